/*
 * text.h --
 *
 *	The records and procedures shared by the files of the text widget:
 *	the widget record, the B-tree of lines and segments that holds the
 *	text, indices, tags and their toggles, marks, and the display lines,
 *	chunks and styles of the layout. Nothing outside the text widget's
 *	own files includes this header.
 *
 *	The files:
 *	    text.cpp		record, creation, options, widget command,
 *				insert, delete, get, events, destruction
 *	    textSearch.cpp	the search subcommand
 *	    textTabs.cpp	tab-stop lists (-tabs of the widget and tags)
 *	    textBTree.cpp	the B-tree: lines, segments, rebalancing,
 *				character segments, the consistency check
 *	    textAlloc.cpp	storage of lines and segments
 *	    textToggle.cpp	tag toggles: tagging ranges, summaries, the
 *				toggle search, the tags of a character
 *	    textIndex.cpp	indices: making, parsing, printing, moving
 *	    textTag.cpp		tag records, priorities, the tag subcommand
 *	    textMark.cpp	marks and the mark subcommand
 *	    textLayout.cpp	styles and the layout of one display line
 *	    textDisplay.cpp	the display-line list, redisplay, invalidation
 *				and geometry queries
 *	    textScroll.cpp	see, xview, yview and the scroll fractions
 */

#ifndef VORN_TEXT_H
#define VORN_TEXT_H

#include <stddef.h>

#include "../widget.h"

struct TextWidget;
struct TextLine;
struct TextSegment;
struct TextTag;
struct TextDispChunk;
struct BTreeNode;

/*
 * ------------------------------------------------------------------------
 * The B-tree (textBTree.cpp).
 * ------------------------------------------------------------------------
 */

typedef struct TextBTree {
    struct BTreeNode *rootPtr;
} TextBTree;

/*
 * A position in the text: a line and a byte offset into the bytes of its
 * segments (zero-size segments count 0), from 0 to the line's length
 * minus 1. Valid only until the text changes.
 */

typedef struct VornTextIndex {
    TextBTree *tree;
    struct TextLine *linePtr;
    int byteIndex;
} VornTextIndex;

/* Procedures of a segment type; see TextSegmentType. */

typedef struct TextSegment *(Vorn_SegSplitProc) (struct TextSegment *segPtr,
		    int index);
typedef int (Vorn_SegDeleteProc) (struct TextSegment *segPtr,
		    struct TextLine *linePtr, int treeGone);
typedef struct TextSegment *(Vorn_SegCleanupProc) (
		    struct TextSegment *segPtr, struct TextLine *linePtr);
typedef void (Vorn_SegLineChangeProc) (struct TextSegment *segPtr,
		    struct TextLine *linePtr);
typedef int (Vorn_SegLayoutProc) (struct TextWidget *textPtr,
		    VornTextIndex *indexPtr, struct TextSegment *segPtr,
		    int offset, int maxX, int maxBytes, int noCharsYet,
		    VornUid wrapMode, struct TextDispChunk *chunkPtr);
typedef void (Vorn_SegCheckProc) (struct TextSegment *segPtr,
		    struct TextLine *linePtr);

/*
 * A kind of segment. Static records; a segment behaves only as its type
 * says.
 */

typedef struct TextSegmentType {
    const char *name;
    int leftGravity;		/* 1: a zero-size segment stays left of
				 * text inserted at its position. */
    Vorn_SegSplitProc *splitProc;	/* NULL: cannot be split. */
    Vorn_SegDeleteProc *deleteProc;	/* 0: freed itself; 1: refuses to
					 * go and is moved to the start of
					 * the deleted range. */
    Vorn_SegCleanupProc *cleanupProc;	/* NULL: nothing to tidy. */
    Vorn_SegLineChangeProc *lineChangeProc;	/* NULL: nothing to do. */
    Vorn_SegLayoutProc *layoutProc;	/* NULL: never shows. */
    Vorn_SegCheckProc *checkProc;
} TextSegmentType;

/* Body of a toggle segment. */

typedef struct TextToggle {
    struct TextTag *tagPtr;
    int inNodeCounts;		/* 1: counted in the summaries of its
				 * line's node and every ancestor. */
} TextToggle;

/* Body of a mark segment; the mark's name is its hash entry's key. */

typedef struct TextMark {
    struct TextWidget *textPtr;
    struct TextLine *linePtr;	/* Kept right by the cleanup procedure. */
    Tcl_HashEntry *hPtr;	/* Entry in the widget's markTable. */
} TextMark;

/*
 * A segment: a run of characters, a toggle or a mark. A character
 * segment's body is its size bytes of UTF-8 text and a NUL, allocated
 * with the header (TSEG_SIZE); reach the bytes through TSEG_CHARS, never
 * through an array member, since the allocation is shorter or longer
 * than the union.
 */

typedef struct TextSegment {
    const TextSegmentType *typePtr;
    struct TextSegment *nextPtr;	/* NULL for the line's last. */
    int size;			/* Bytes of text; 0 for toggles and marks. */
    union {
	TextToggle toggle;
	TextMark mark;
    } body;
} TextSegment;

#define TSEG_HEADER_SIZE	offsetof(TextSegment, body)
#define TSEG_CHARS(segPtr)	((char *) &(segPtr)->body)
#define TSEG_SIZE(numBytes) \
    (TSEG_HEADER_SIZE + (size_t) (numBytes) + 1 > sizeof(TextSegment) \
	? TSEG_HEADER_SIZE + (size_t) (numBytes) + 1 : sizeof(TextSegment))

typedef struct TextLine {
    struct BTreeNode *parentPtr;	/* The level-0 node holding it. */
    struct TextLine *nextPtr;	/* Next line of the node; NULL for its
				 * last. */
    TextSegment *segPtr;	/* First segment; never NULL. */
} TextLine;

/* Count of a tag's counted toggles in a node's subtree; always above 0. */

typedef struct TagSummary {
    struct TextTag *tagPtr;
    int toggleCount;
    struct TagSummary *nextPtr;
} TagSummary;

typedef struct BTreeNode {
    struct BTreeNode *parentPtr;	/* NULL for the root. */
    struct BTreeNode *nextPtr;	/* Next sibling; NULL for the last. */
    TagSummary *summaryPtr;
    int level;			/* 0: the children are lines. */
    union {
	struct BTreeNode *nodePtr;	/* Level above 0. */
	TextLine *linePtr;		/* Level 0. */
    } children;
    int numChildren;
    int numLines;		/* Lines in the subtree. */
} BTreeNode;

/* Set by the widget's debug subcommand: check the tree after changes. */

extern int textBTreeDebug;

extern const TextSegmentType charSegType;
extern const TextSegmentType toggleOnSegType;
extern const TextSegmentType toggleOffSegType;
extern const TextSegmentType rightMarkSegType;
extern const TextSegmentType leftMarkSegType;

extern TextBTree *VornBTreeCreate(void);
extern void	VornBTreeDestroy(TextBTree *tree);
extern void	VornBTreeInsertChars(VornTextIndex *indexPtr,
		    const char *string);
extern void	VornBTreeDeleteChars(VornTextIndex *index1Ptr,
		    VornTextIndex *index2Ptr);
extern TextLine *VornBTreeFindLine(TextBTree *tree, int line);
extern TextLine *VornBTreeNextLine(TextLine *linePtr);
extern TextLine *VornBTreePreviousLine(TextLine *linePtr);
extern int	VornBTreeLineIndex(TextLine *linePtr);
extern int	VornBTreeNumLines(TextBTree *tree);
extern int	VornBTreeCharsInLine(TextLine *linePtr);
extern int	VornBTreeBytesInLine(TextLine *linePtr);
extern void	VornBTreeLinkSegment(TextSegment *segPtr,
		    VornTextIndex *indexPtr);
extern void	VornBTreeUnlinkSegment(TextBTree *tree, TextSegment *segPtr,
		    TextLine *linePtr);
extern void	VornBTreeCheck(TextBTree *tree);
extern TextSegment *SplitSeg(VornTextIndex *indexPtr);
extern void	LinkSegmentAfter(TextLine *linePtr, TextSegment *prevPtr,
		    TextSegment *segPtr);
extern void	CleanupLineSegments(TextLine *linePtr);

/* Nodes, lines and segments come from here (textAlloc.cpp), freed by size. */

extern void	*VornTextAlloc(size_t size);
extern void	VornTextFree(void *ptr, size_t size);

/*
 * ------------------------------------------------------------------------
 * Tag toggles (textToggle.cpp).
 * ------------------------------------------------------------------------
 */

/* State of one search for toggles, kept on the caller's stack. */

typedef struct TagSearch {
    VornTextIndex curIndex;	/* Position of the toggle found last. */
    TextSegment *segPtr;	/* Toggle found last; NULL when over. */
    TextSegment *nextPtr;	/* Where the search goes on. */
    TextSegment *lastPtr;	/* Stop here (not looked at). */
    struct TextTag *tagPtr;	/* The tag; with allTags, the last found. */
    int linesLeft;		/* Lines still to look at; 0 when over. */
    int allTags;		/* 1: toggles of every tag. */
} TagSearch;

/* 1 if the segment is a toggle-on or a toggle-off. */

#define TSEG_IS_TOGGLE(segPtr) \
    ((segPtr)->typePtr == &toggleOnSegType \
	|| (segPtr)->typePtr == &toggleOffSegType)

extern void	VornBTreeTag(VornTextIndex *index1Ptr,
		    VornTextIndex *index2Ptr, struct TextTag *tagPtr,
		    int add);
extern void	VornBTreeStartSearch(VornTextIndex *index1Ptr,
		    VornTextIndex *index2Ptr, struct TextTag *tagPtr,
		    TagSearch *searchPtr);
extern int	VornBTreeNextTag(TagSearch *searchPtr);
extern int	VornBTreeCharTagged(VornTextIndex *indexPtr,
		    struct TextTag *tagPtr);
extern struct TextTag **VornBTreeGetTags(VornTextIndex *indexPtr,
		    int *numTagsPtr);
extern void	ChangeNodeToggleCount(BTreeNode *nodePtr,
		    struct TextTag *tagPtr, int delta);

/*
 * ------------------------------------------------------------------------
 * Indices (textIndex.cpp).
 * ------------------------------------------------------------------------
 */

/* Room for a printed index: two ints, a point and a NUL. */

#define TEXT_INDEX_SPACE	32

extern VornTextIndex *VornTextMakeIndex(TextBTree *tree, int lineIndex,
		    int byteIndex, VornTextIndex *indexPtr);
extern VornTextIndex *VornTextMakeCharIndex(TextBTree *tree, int lineIndex,
		    int charIndex, VornTextIndex *indexPtr);
extern TextSegment *VornTextIndexToSeg(const VornTextIndex *indexPtr,
		    int *offsetPtr);
extern int	VornTextGetIndex(Tcl_Interp *interp, struct TextWidget *textPtr,
		    const char *string, VornTextIndex *indexPtr);
extern void	VornTextPrintIndex(const VornTextIndex *indexPtr,
		    char *string);
extern int	VornTextIndexCmp(const VornTextIndex *index1Ptr,
		    const VornTextIndex *index2Ptr);
extern void	VornTextIndexForwBytes(const VornTextIndex *srcPtr, int count,
		    VornTextIndex *dstPtr);
extern void	VornTextIndexBackBytes(const VornTextIndex *srcPtr, int count,
		    VornTextIndex *dstPtr);
extern void	VornTextIndexForwChars(const VornTextIndex *srcPtr, int count,
		    VornTextIndex *dstPtr);
extern void	VornTextIndexBackChars(const VornTextIndex *srcPtr, int count,
		    VornTextIndex *dstPtr);

/*
 * ------------------------------------------------------------------------
 * Tab stops (textTabs.cpp).
 * ------------------------------------------------------------------------
 */

typedef struct TextTab {
    int location;		/* Column of the stop. */
    int alignment;		/* TEXT_TAB_LEFT ... TEXT_TAB_NUMERIC. */
} TextTab;

#define TEXT_TAB_LEFT		0
#define TEXT_TAB_RIGHT		1
#define TEXT_TAB_CENTER		2
#define TEXT_TAB_NUMERIC	3

/* Parsed tab stops; one allocation, freed with one ckfree. */

typedef struct TextTabArray {
    int numTabs;
    TextTab tabs[1];		/* numTabs stops (allocated to fit). */
} TextTabArray;

extern TextTabArray *VornTextGetTabs(Tcl_Interp *interp,
		    VornWindow *winPtr, const char *string);

/*
 * ------------------------------------------------------------------------
 * Tags (textTag.cpp).
 * ------------------------------------------------------------------------
 */

typedef struct TextTag {
    const char *name;		/* The tag table entry's key. */
    int priority;		/* 0 .. numTags-1; 0 is lowest. */
    int background;		/* -1: not set. */
    int foreground;		/* -1: not set. */
    int attributes;		/* -1: not set. */
    char *justifyString;	/* NULL: not set. */
    int justify;		/* VornJustify. */
    char *lMargin1String;
    int lMargin1;
    char *lMargin2String;
    int lMargin2;
    char *rMarginString;
    int rMargin;
    char *tabString;
    TextTabArray *tabArray;	/* NULL: none. */
    VornUid wrapMode;		/* NULL: not set. */
    int hasDisplayOptions;	/* 1: a change of its ranges redraws. */
} TextTag;

extern TextTag *VornTextCreateTag(struct TextWidget *textPtr,
		    const char *name);
extern TextTag *LookupTag(Tcl_Interp *interp, struct TextWidget *textPtr,
		    const char *name);
extern void	VornTextFreeTag(struct TextWidget *textPtr, TextTag *tagPtr);
extern void	SortTagsByPriority(int numTags, TextTag **tagArrayPtr);
extern int	VornTextTagCmd(struct TextWidget *textPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
extern void	TextKeyEventProc(ClientData clientData, VornEvent *eventPtr);
extern void	VornTextPickCurrent(struct TextWidget *textPtr,
		    VornEvent *eventPtr);

/*
 * ------------------------------------------------------------------------
 * Marks (textMark.cpp).
 * ------------------------------------------------------------------------
 */

extern int	VornTextMarkCmd(struct TextWidget *textPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
extern TextSegment *VornTextSetMark(struct TextWidget *textPtr,
		    const char *name, VornTextIndex *indexPtr);
extern void	VornTextMarkSegToIndex(struct TextWidget *textPtr,
		    TextSegment *markPtr, VornTextIndex *indexPtr);
extern int	VornTextMarkNameToIndex(struct TextWidget *textPtr,
		    const char *name, VornTextIndex *indexPtr);
extern void	VornTextFreeMarks(struct TextWidget *textPtr);

/*
 * ------------------------------------------------------------------------
 * Layout (textLayout.cpp): display lines, chunks and styles.
 * ------------------------------------------------------------------------
 */

/* The nine values that make a style, compared as a whole. */

typedef struct TextStyleValues {
    int fg;
    int bg;
    int attr;
    int justify;
    int lMargin1;
    int lMargin2;
    int rMargin;
    TextTabArray *tabArrayPtr;	/* NULL: the default stops. */
    VornUid wrapMode;
} TextStyleValues;

typedef struct TextStyle {
    int refCount;		/* Chunks that use it. */
    TextStyleValues *valuesPtr;	/* The key of its hash entry. */
    Tcl_HashEntry *hPtr;
} TextStyle;

typedef void (Vorn_ChunkDisplayProc) (struct TextDispChunk *chunkPtr,
		    int x, int y, int height, int baseline, VcWindow *win,
		    int screenY);
typedef void (Vorn_ChunkUndisplayProc) (struct TextWidget *textPtr,
		    struct TextDispChunk *chunkPtr);
typedef int (Vorn_ChunkMeasureProc) (struct TextDispChunk *chunkPtr, int x);
typedef void (Vorn_ChunkBboxProc) (struct TextDispChunk *chunkPtr,
		    int index, int lineY, int lineHeight, int baseline,
		    int *xPtr, int *yPtr, int *widthPtr, int *heightPtr);

typedef struct TextDispChunk {
    int x;			/* First column, in line coordinates. */
    struct TextDispChunk *nextPtr;
    TextStyle *stylePtr;	/* One reference held. */
    Vorn_ChunkDisplayProc *displayProc;
    Vorn_ChunkUndisplayProc *undisplayProc;
    Vorn_ChunkMeasureProc *measureProc;	/* NULL: no text. */
    Vorn_ChunkBboxProc *bboxProc;	/* NULL: no text. */
    int numBytes;
    int minHeight;
    int width;
    int breakIndex;		/* -1 or 0: no break inside or after. */
    ClientData clientData;
} TextDispChunk;

typedef struct DLine {
    VornTextIndex index;	/* First byte shown. */
    int byteCount;		/* Bytes covered, a final newline included. */
    int y;			/* Row where it belongs now. */
    int oldY;			/* Row where it was drawn; -1: draw it. */
    int height;
    int length;			/* Column just past its last chunk. */
    TextDispChunk *chunkPtr;
    struct DLine *nextPtr;
} DLine;

/* TextDisplayInfo flags. */

#define LAYOUT_STALE		0x1
#define REDRAW_SCHEDULED	0x2
#define REPICK_WANTED		0x8

typedef struct TextDisplayInfo {
    Tcl_HashTable styleTable;	/* TextStyleValues -> TextStyle. */
    DLine *firstDLine;		/* NULL: none laid out. */
    int x, y;			/* Top-left cell of the text area. */
    int maxX, maxY;		/* Just past the text area. */
    int clearedFromY;
    int wantXOffset;
    int xOffset;
    int maxLineLength;
    double xFirstReported, xLastReported;
    double yFirstReported, yLastReported;
    int flags;
} TextDisplayInfo;

extern void	VornTextCreateDisplayInfo(struct TextWidget *textPtr);
extern void	VornTextFreeDisplayInfo(struct TextWidget *textPtr);
extern Vorn_SegLayoutProc CharLayoutProc;

/*
 * ------------------------------------------------------------------------
 * Redisplay and scrolling (textDisplay.cpp).
 * ------------------------------------------------------------------------
 */

extern int textDisplayDebug;

extern void	VornTextChanged(struct TextWidget *textPtr,
		    VornTextIndex *index1Ptr, VornTextIndex *index2Ptr);
extern void	VornTextRedrawRegion(struct TextWidget *textPtr, int x, int y,
		    int width, int height);
extern void	VornTextRedrawTag(struct TextWidget *textPtr,
		    VornTextIndex *index1Ptr, VornTextIndex *index2Ptr,
		    TextTag *tagPtr, int withTag);
extern void	VornTextRelayoutWindow(struct TextWidget *textPtr);
extern void	VornTextEventuallyRepick(struct TextWidget *textPtr);
extern void	VornTextSetYView(struct TextWidget *textPtr,
		    VornTextIndex *indexPtr, int pickPlace);
extern int	VornTextSeeCmd(struct TextWidget *textPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
extern int	VornTextXviewCmd(struct TextWidget *textPtr,
		    Tcl_Interp *interp, int argc, const char *argv[]);
extern int	VornTextYviewCmd(struct TextWidget *textPtr,
		    Tcl_Interp *interp, int argc, const char *argv[]);
extern void	VornTextPixelIndex(struct TextWidget *textPtr, int x, int y,
		    VornTextIndex *indexPtr);
extern int	VornTextCharBbox(struct TextWidget *textPtr,
		    VornTextIndex *indexPtr, int *xPtr, int *yPtr,
		    int *widthPtr, int *heightPtr);
extern int	VornTextDLineInfo(struct TextWidget *textPtr,
		    VornTextIndex *indexPtr, int *xPtr, int *yPtr,
		    int *widthPtr, int *heightPtr, int *basePtr);

/*
 * Shared by the layout (textLayout.cpp), the redisplay (textDisplay.cpp)
 * and the scrolling subcommands (textScroll.cpp).
 */

extern DLine *	LayoutDLine(struct TextWidget *textPtr,
		    VornTextIndex *indexPtr);
extern void	FreeStyle(struct TextWidget *textPtr, TextStyle *stylePtr);
extern void	FreeChunks(struct TextWidget *textPtr,
		    TextDispChunk *chunkPtr);
extern void	FreeDisplayLines(struct TextWidget *textPtr, DLine *firstPtr,
		    DLine *lastPtr, int unlink);
extern DLine *	FindDLine(DLine *dlPtr, const VornTextIndex *indexPtr);
extern void	UpdateDisplayInfo(struct TextWidget *textPtr);
extern DLine *	LayoutLineBackwards(struct TextWidget *textPtr,
		    TextLine *linePtr, int stopByte, int logged);
extern void	ScheduleTextRedisplay(struct TextWidget *textPtr, int flags);
extern void	CancelTextRedisplay(struct TextWidget *textPtr);
extern int	TextIsDummyLine(TextLine *linePtr);
extern void	LineStartAbove(struct TextWidget *textPtr,
		    const VornTextIndex *srcPtr, int distance,
		    VornTextIndex *dstPtr);
extern void	ReportXView(struct TextWidget *textPtr, int report);
extern void	ReportYView(struct TextWidget *textPtr, int report);

/*
 * ------------------------------------------------------------------------
 * The widget (text.cpp).
 * ------------------------------------------------------------------------
 */

/* TextWidget flags, after the core's REDRAW_PENDING. */

#define SCROLL_REPORT_DUE	0x10

typedef struct TextWidget {
    VornWidget widget;		/* window, interp, widgetCmd, ... flags. */
    TextBTree *tree;
    Tcl_HashTable tagTable;	/* Name -> TextTag. */
    int numTags;
    Tcl_HashTable markTable;	/* Name -> mark segment. */
    VornUid state;		/* "normal" or "disabled". */
    int background;
    int foreground;
    int attributes;
    char *tabOptionString;	/* NULL: none. */
    TextTabArray *tabArray;	/* NULL: the default stops. */
    VornUid wrapMode;		/* "char", "none" or "word". */
    int width;			/* Cells; at least 1 after configure. */
    int height;			/* Lines; at least 1 after configure. */
    int prevWidth;
    int prevHeight;
    VornTextIndex topIndex;	/* First character shown at the top. */
    TextDisplayInfo *dInfo;
    int selForeground;
    int selBackground;
    int selAttributes;
    TextTag *selTag;
    int insertX;		/* Cursor cell drawn last; -1: none. */
    int insertY;
    TextSegment *insertMark;
    VornBindingTable *bindingTable;	/* NULL until the first tag bind. */
    TextSegment *currentMark;
    VornEvent pickEvent;	/* Type -1: no event. */
    char *takeFocus;
    char *xScrollCmd;		/* NULL: none. */
    char *yScrollCmd;		/* NULL: none. */
} TextWidget;

/* Uids made by the first text widget; compared by address. */

extern VornUid textCharUid;
extern VornUid textDisabledUid;
extern VornUid textNoneUid;
extern VornUid textNormalUid;
extern VornUid textWordUid;

extern void	VornTextFreeContents(TextWidget *textPtr);
extern void	InsertText(TextWidget *textPtr, VornTextIndex *indexPtr,
		    const char *string);
extern int	DeleteText(TextWidget *textPtr, const char *index1String,
		    const char *index2String);
extern int	VornTextSearchCmd(TextWidget *textPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);

#endif /* VORN_TEXT_H */
