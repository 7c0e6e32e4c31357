/*
 * textMark.cpp --
 *
 *	Marks of text widgets: named zero-size segments in the B-tree that
 *	move with the text around them, with right or left gravity for text
 *	inserted at their position. The widget's mark table owns them; the
 *	B-tree never frees one. This file holds the two mark segment types,
 *	setting marks and finding their positions, the mark subcommand, and
 *	the zero-width display chunk of the insert mark that records where
 *	the terminal cursor goes.
 */

#include <string.h>

#include "text.h"

static int	MarkDeleteProc(TextSegment *segPtr, TextLine *linePtr,
		    int treeGone);
static TextSegment *MarkCleanupProc(TextSegment *segPtr, TextLine *linePtr);
static int	MarkLayoutProc(TextWidget *textPtr, VornTextIndex *indexPtr,
		    TextSegment *segPtr, int offset, int maxX, int maxBytes,
		    int noCharsYet, VornUid wrapMode, TextDispChunk *chunkPtr);
static void	MarkCheckProc(TextSegment *segPtr, TextLine *linePtr);
static void	InsertDisplayProc(TextDispChunk *chunkPtr, int x, int y,
		    int height, int baseline, VcWindow *win, int screenY);
static void	InsertUndisplayProc(TextWidget *textPtr,
		    TextDispChunk *chunkPtr);

const TextSegmentType rightMarkSegType = {
    "mark", 0, NULL, MarkDeleteProc, MarkCleanupProc, NULL, MarkLayoutProc,
    MarkCheckProc
};

const TextSegmentType leftMarkSegType = {
    "mark", 1, NULL, MarkDeleteProc, MarkCleanupProc, NULL, MarkLayoutProc,
    MarkCheckProc
};

/*
 * InsertCharChanged --
 *
 *	Tells the display that the character at the index, where the insert
 *	cursor is or goes, must be drawn again.
 */

static void
InsertCharChanged(TextWidget *textPtr, VornTextIndex *indexPtr)
{
    VornTextIndex nextIndex;

    VornTextIndexForwChars(indexPtr, 1, &nextIndex);
    VornTextChanged(textPtr, indexPtr, &nextIndex);
}

/*
 * VornTextSetMark --
 *
 *	Makes the named mark, or moves it, to the index and returns its
 *	segment. A new mark has right gravity. The insert mark never goes
 *	onto the dummy last line, and moving it redraws its old and new
 *	cells.
 */

TextSegment *
VornTextSetMark(TextWidget *textPtr, const char *name,
	VornTextIndex *indexPtr)
{
    Tcl_HashEntry *hPtr;
    TextSegment *markPtr;
    VornTextIndex index;
    int isNew;

    hPtr = Tcl_CreateHashEntry(&textPtr->markTable, name, &isNew);
    if (!isNew) {
	markPtr = (TextSegment *) Tcl_GetHashValue(hPtr);
	if (markPtr == textPtr->insertMark) {
	    VornTextMarkSegToIndex(textPtr, markPtr, &index);
	    InsertCharChanged(textPtr, &index);
	    if (VornBTreeLineIndex(indexPtr->linePtr)
		    == VornBTreeNumLines(textPtr->tree)) {
		VornTextIndexBackChars(indexPtr, 1, &index);
		indexPtr = &index;
	    }
	}
	VornBTreeUnlinkSegment(textPtr->tree, markPtr,
		markPtr->body.mark.linePtr);
    } else {
	markPtr = (TextSegment *) VornTextAlloc(sizeof(TextSegment));
	markPtr->typePtr = &rightMarkSegType;
	markPtr->size = 0;
	markPtr->body.mark.textPtr = textPtr;
	markPtr->body.mark.linePtr = indexPtr->linePtr;
	markPtr->body.mark.hPtr = hPtr;
	Tcl_SetHashValue(hPtr, markPtr);
    }
    VornBTreeLinkSegment(markPtr, indexPtr);
    if (markPtr == textPtr->insertMark) {
	InsertCharChanged(textPtr, indexPtr);
    }
    return markPtr;
}

/*
 * VornTextMarkSegToIndex --
 *
 *	Fills *indexPtr with the position of the mark segment.
 */

void
VornTextMarkSegToIndex(TextWidget *textPtr, TextSegment *markPtr,
	VornTextIndex *indexPtr)
{
    indexPtr->tree = textPtr->tree;
    indexPtr->linePtr = markPtr->body.mark.linePtr;
    indexPtr->byteIndex = 0;
    for (TextSegment *segPtr = indexPtr->linePtr->segPtr; segPtr != markPtr;
	    segPtr = segPtr->nextPtr) {
	indexPtr->byteIndex += segPtr->size;
    }
}

/*
 * VornTextMarkNameToIndex --
 *
 *	Returns TCL_OK with the position of the named mark in *indexPtr, or
 *	TCL_ERROR, leaving no message, when there is no such mark.
 */

int
VornTextMarkNameToIndex(TextWidget *textPtr, const char *name,
	VornTextIndex *indexPtr)
{
    Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&textPtr->markTable, name);

    if (hPtr == NULL) {
	return TCL_ERROR;
    }
    VornTextMarkSegToIndex(textPtr, (TextSegment *) Tcl_GetHashValue(hPtr),
	    indexPtr);
    return TCL_OK;
}

/*
 * VornTextFreeMarks --
 *
 *	Frees every mark segment of the widget and its mark table; called
 *	when the widget is freed, after its B-tree.
 */

void
VornTextFreeMarks(TextWidget *textPtr)
{
    Tcl_HashSearch search;

    for (Tcl_HashEntry *hPtr = Tcl_FirstHashEntry(&textPtr->markTable,
	    &search); hPtr != NULL; hPtr = Tcl_NextHashEntry(&search)) {
	VornTextFree(Tcl_GetHashValue(hPtr), sizeof(TextSegment));
    }
    Tcl_DeleteHashTable(&textPtr->markTable);
    textPtr->insertMark = NULL;
    textPtr->currentMark = NULL;
}

/*
 * VornTextMarkCmd --
 *
 *	The mark subcommand: "path mark option ?arg ...?" with the options
 *	gravity, names, set and unset. Returns a Tcl code with the result or
 *	message in the interpreter.
 */

int
VornTextMarkCmd(TextWidget *textPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    Tcl_HashEntry *hPtr;
    TextSegment *markPtr;
    VornTextIndex index;
    size_t length;
    int c;

    if (argc < 3) {
	Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		" mark option ?arg arg ...?\"", (char *) NULL);
	return TCL_ERROR;
    }
    c = argv[2][0];
    length = strlen(argv[2]);

    if (c == 'g' && strncmp(argv[2], "gravity", length) == 0) {
	const TextSegmentType *newTypePtr;

	if (argc < 4 || argc > 5) {
	    Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		    " mark gravity markName ?gravity?", (char *) NULL);
	    return TCL_ERROR;
	}
	hPtr = Tcl_FindHashEntry(&textPtr->markTable, argv[3]);
	if (hPtr == NULL) {
	    Tcl_AppendResult(interp, "there is no mark named \"", argv[3],
		    "\"", (char *) NULL);
	    return TCL_ERROR;
	}
	markPtr = (TextSegment *) Tcl_GetHashValue(hPtr);
	if (argc == 4) {
	    Tcl_SetResult(interp, (char *) (markPtr->typePtr->leftGravity
		    ? "left" : "right"), TCL_STATIC);
	    return TCL_OK;
	}
	length = strlen(argv[4]);
	c = argv[4][0];
	if (c == 'l' && strncmp(argv[4], "left", length) == 0) {
	    newTypePtr = &leftMarkSegType;
	} else if (c == 'r' && strncmp(argv[4], "right", length) == 0) {
	    newTypePtr = &rightMarkSegType;
	} else {
	    Tcl_AppendResult(interp, "bad mark gravity \"", argv[4],
		    "\": must be left or right", (char *) NULL);
	    return TCL_ERROR;
	}

	/* Linked again, so that it goes to its side of its neighbours. */
	VornTextMarkSegToIndex(textPtr, markPtr, &index);
	VornBTreeUnlinkSegment(textPtr->tree, markPtr,
		markPtr->body.mark.linePtr);
	markPtr->typePtr = newTypePtr;
	VornBTreeLinkSegment(markPtr, &index);
    } else if (c == 'n' && strncmp(argv[2], "names", length) == 0) {
	Tcl_HashSearch search;

	if (argc != 3) {
	    Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		    " mark names\"", (char *) NULL);
	    return TCL_ERROR;
	}
	for (hPtr = Tcl_FirstHashEntry(&textPtr->markTable, &search);
		hPtr != NULL; hPtr = Tcl_NextHashEntry(&search)) {
	    Tcl_AppendElement(interp,
		    (const char *) Tcl_GetHashKey(&textPtr->markTable, hPtr));
	}
    } else if (c == 's' && strncmp(argv[2], "set", length) == 0) {
	if (argc != 5) {
	    Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		    " mark set markName index\"", (char *) NULL);
	    return TCL_ERROR;
	}
	if (VornTextGetIndex(interp, textPtr, argv[4], &index) != TCL_OK) {
	    return TCL_ERROR;
	}
	VornTextSetMark(textPtr, argv[3], &index);
    } else if (c == 'u' && strncmp(argv[2], "unset", length) == 0) {
	for (int i = 3; i < argc; i++) {
	    hPtr = Tcl_FindHashEntry(&textPtr->markTable, argv[i]);
	    if (hPtr == NULL) {
		continue;
	    }
	    markPtr = (TextSegment *) Tcl_GetHashValue(hPtr);
	    if (markPtr == textPtr->insertMark
		    || markPtr == textPtr->currentMark) {
		continue;
	    }
	    VornBTreeUnlinkSegment(textPtr->tree, markPtr,
		    markPtr->body.mark.linePtr);
	    Tcl_DeleteHashEntry(hPtr);
	    VornTextFree(markPtr, sizeof(TextSegment));
	}
    } else {
	Tcl_AppendResult(interp, "bad mark option \"", argv[2],
		"\":  must be gravity, names, set, or unset", (char *) NULL);
	return TCL_ERROR;
    }
    return TCL_OK;
}

/*
 * MarkDeleteProc --
 *
 *	A mark survives the deletion of the text around it (returns 1, to be
 *	moved to the start of the range); when the whole tree goes it is left
 *	for the mark table to free.
 */

static int
MarkDeleteProc(TextSegment *segPtr, TextLine *linePtr, int treeGone)
{
    (void) segPtr; (void) linePtr; (void) treeGone;
    return 1;
}

/*
 * MarkCleanupProc --
 *
 *	Tells the mark the line that holds it; returns the mark.
 */

static TextSegment *
MarkCleanupProc(TextSegment *segPtr, TextLine *linePtr)
{
    segPtr->body.mark.linePtr = linePtr;
    return segPtr;
}

/*
 * MarkLayoutProc --
 *
 *	The insert mark makes a zero-width chunk that records the cursor's
 *	cell when drawn (returns 1); other marks make none (returns -1).
 */

static int
MarkLayoutProc(TextWidget *textPtr, VornTextIndex *indexPtr,
	TextSegment *segPtr, int offset, int maxX, int maxBytes,
	int noCharsYet, VornUid wrapMode, TextDispChunk *chunkPtr)
{
    (void) indexPtr; (void) offset; (void) maxX; (void) maxBytes;
    (void) noCharsYet; (void) wrapMode;
    if (segPtr != textPtr->insertMark) {
	return -1;
    }
    chunkPtr->displayProc = InsertDisplayProc;
    chunkPtr->undisplayProc = InsertUndisplayProc;
    chunkPtr->measureProc = NULL;
    chunkPtr->bboxProc = NULL;
    chunkPtr->numBytes = 0;
    chunkPtr->minHeight = 0;
    chunkPtr->width = 0;

    /* A display line never breaks right after the cursor. */
    chunkPtr->breakIndex = -1;
    chunkPtr->clientData = textPtr;
    return 1;
}

/*
 * MarkCheckProc --
 *
 *	Checks that the mark knows its line and is in its widget's mark
 *	table; panics on a fault.
 */

static void
MarkCheckProc(TextSegment *segPtr, TextLine *linePtr)
{
    TextWidget *textPtr = segPtr->body.mark.textPtr;
    Tcl_HashSearch search;
    Tcl_HashEntry *hPtr;

    if (segPtr->body.mark.linePtr != linePtr) {
	Tcl_Panic("MarkCheckProc: markPtr->body.mark.linePtr bogus");
    }
    for (hPtr = Tcl_FirstHashEntry(&textPtr->markTable, &search);
	    hPtr != NULL; hPtr = Tcl_NextHashEntry(&search)) {
	if (hPtr == segPtr->body.mark.hPtr) {
	    break;
	}
    }
    if (hPtr == NULL) {
	Tcl_Panic("MarkCheckProc couldn't find hash table entry for mark");
    }
}

/*
 * InsertDisplayProc --
 *
 *	Draws nothing: records the cell of the insert cursor in the widget,
 *	also when it lies outside the window.
 */

static void
InsertDisplayProc(TextDispChunk *chunkPtr, int x, int y, int height,
	int baseline, VcWindow *win, int screenY)
{
    TextWidget *textPtr = (TextWidget *) chunkPtr->clientData;

    (void) y; (void) height; (void) baseline; (void) win;
    textPtr->insertX = x;
    textPtr->insertY = screenY;
}

static void
InsertUndisplayProc(TextWidget *textPtr, TextDispChunk *chunkPtr)
{
    (void) textPtr; (void) chunkPtr;
}
