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
