/*
 * textLayout.cpp --
 *
 *	Styles and the layout of one display line of a text widget: the
 *	widget's display record, the style of a character from the widget's
 *	and its tags' options, wrapping, tab stops, justification, margins,
 *	and the procedures of character chunks.
 *
 *	For now only the display record is made and freed; the layout comes
 *	with the redisplay.
 */

#include <string.h>

#include "text.h"

/*
 * VornTextCreateDisplayInfo --
 *
 *	Gives the widget its display record: no display lines, nothing
 *	scrolled, nothing reported yet, the layout stale.
 */

void
VornTextCreateDisplayInfo(TextWidget *textPtr)
{
    TextDisplayInfo *dInfoPtr = (TextDisplayInfo *) ckalloc(sizeof(TextDisplayInfo));

    memset(dInfoPtr, 0, sizeof(TextDisplayInfo));
    Tcl_InitHashTable(&dInfoPtr->styleTable,
	    sizeof(TextStyleValues) / sizeof(int));
    dInfoPtr->xFirstReported = dInfoPtr->xLastReported = -1.0;
    dInfoPtr->yFirstReported = dInfoPtr->yLastReported = -1.0;
    dInfoPtr->flags = LAYOUT_STALE;
    textPtr->dInfo = dInfoPtr;
}

/*
 * VornTextFreeDisplayInfo --
 *
 *	Frees the widget's display record.
 */

void
VornTextFreeDisplayInfo(TextWidget *textPtr)
{
    TextDisplayInfo *dInfoPtr = textPtr->dInfo;

    if (dInfoPtr == NULL) {
	return;
    }
    Tcl_DeleteHashTable(&dInfoPtr->styleTable);
    ckfree(dInfoPtr);
    textPtr->dInfo = NULL;
}

/*
 * CharLayoutProc --
 *
 *	The layout procedure of character segments. Until the layout is
 *	built, no segment makes a chunk.
 */

int
CharLayoutProc(TextWidget *textPtr, VornTextIndex *indexPtr,
	TextSegment *segPtr, int offset, int maxX, int maxBytes,
	int noCharsYet, VornUid wrapMode, TextDispChunk *chunkPtr)
{
    (void) textPtr; (void) indexPtr; (void) segPtr; (void) offset;
    (void) maxX; (void) maxBytes; (void) noCharsYet; (void) wrapMode;
    (void) chunkPtr;
    return -1;
}
