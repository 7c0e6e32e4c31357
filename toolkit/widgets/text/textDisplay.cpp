/*
 * textDisplay.cpp --
 *
 *	Keeps a text widget's window showing its text: the list of display
 *	lines from the top index down, their invalidation when text, tags,
 *	marks or the window change, the idle redisplay that lays out and
 *	draws only what is invalid or has moved, the terminal cursor at the
 *	insert mark, and the geometry queries behind bbox, dlineinfo and the
 *	index form that names a window cell.
 */

#include <limits.h>
#include <string.h>

#include "text.h"

int textDisplayDebug = 0;

static void	DisplayText(ClientData clientData);

/*
 * Appends an index to one of the debug variables, as a list element.
 */

static void
LogIndex(TextWidget *textPtr, const char *varName,
	const VornTextIndex *indexPtr)
{
    char buf[TEXT_INDEX_SPACE];

    VornTextPrintIndex(indexPtr, buf);
    Tcl_SetVar2(textPtr->widget.interp, varName, NULL, buf,
	    TCL_GLOBAL_ONLY | TCL_APPEND_VALUE | TCL_LIST_ELEMENT);
}

/*
 *----------------------------------------------------------------------
 * LayoutLogged --
 *	Lays out the display line at the index for the window, noting it
 *	in "vorn_textRelayout" while debugging is on. Returns the line.
 *----------------------------------------------------------------------
 */

static DLine *
LayoutLogged(TextWidget *textPtr, VornTextIndex *indexPtr)
{
    if (textDisplayDebug) {
	LogIndex(textPtr, "vorn_textRelayout", indexPtr);
    }
    return LayoutDLine(textPtr, indexPtr);
}

/*
 *----------------------------------------------------------------------
 * ScheduleTextRedisplay, CancelTextRedisplay --
 *	Sets the display flags given (LAYOUT_STALE, REPICK_WANTED) and
 *	registers the idle redisplay unless it is registered already;
 *	respectively takes the registration back.
 *----------------------------------------------------------------------
 */

void
ScheduleTextRedisplay(TextWidget *textPtr, int flags)
{
    TextDisplayInfo *dInfoPtr = textPtr->dInfo;

    dInfoPtr->flags |= flags;
    if (!(dInfoPtr->flags & REDRAW_SCHEDULED)) {
	Tcl_DoWhenIdle(DisplayText, textPtr);
	dInfoPtr->flags |= REDRAW_SCHEDULED;
    }
}

void
CancelTextRedisplay(TextWidget *textPtr)
{
    Tcl_CancelIdleCall(DisplayText, textPtr);
    textPtr->dInfo->flags &= ~REDRAW_SCHEDULED;
}

/* The dummy last line is the only one without a successor. */

int
TextIsDummyLine(TextLine *linePtr)
{
    return VornBTreeNextLine(linePtr) == NULL;
}

/*
 *----------------------------------------------------------------------
 * FindDLine --
 *	Returns the display line of the list starting at dlPtr that holds
 *	the index, or the first one after it, or NULL when the list ends
 *	first.
 *----------------------------------------------------------------------
 */

DLine *
FindDLine(DLine *dlPtr, const VornTextIndex *indexPtr)
{
    TextLine *linePtr;

    if (dlPtr == NULL) {
	return NULL;
    }
    if (VornBTreeLineIndex(indexPtr->linePtr)
	    < VornBTreeLineIndex(dlPtr->index.linePtr)) {
	return dlPtr;
    }

    /*
     * Walk the text lines down to the index's, passing the display lines
     * of each; the list covers only the window, so the walk is short.
     */

    linePtr = dlPtr->index.linePtr;
    while (linePtr != indexPtr->linePtr) {
	while (dlPtr->index.linePtr == linePtr) {
	    dlPtr = dlPtr->nextPtr;
	    if (dlPtr == NULL) {
		return NULL;
	    }
	}
	linePtr = VornBTreeNextLine(linePtr);
	if (linePtr == NULL) {
	    Tcl_Panic("FindDLine reached end of text");
	}
    }
    while (dlPtr->index.linePtr == linePtr) {
	if ((VornCells) dlPtr->index.byteIndex + dlPtr->byteCount
		> indexPtr->byteIndex) {
	    return dlPtr;
	}
	dlPtr = dlPtr->nextPtr;
	if (dlPtr == NULL) {
	    return NULL;
	}
    }
    return dlPtr;
}

/*
 *----------------------------------------------------------------------
 * FreeDisplayLines --
 *	Frees the display lines from firstPtr up to but not including
 *	lastPtr (NULL: to the end of the chain), with their chunks. With
 *	unlink they are first cut out of the window's list.
 *----------------------------------------------------------------------
 */

void
FreeDisplayLines(TextWidget *textPtr, DLine *firstPtr, DLine *lastPtr,
	int unlink)
{
    TextDisplayInfo *dInfoPtr = textPtr->dInfo;

    if (unlink) {
	if (dInfoPtr->firstDLine == firstPtr) {
	    dInfoPtr->firstDLine = lastPtr;
	} else {
	    DLine *prevPtr = dInfoPtr->firstDLine;

	    while (prevPtr != NULL && prevPtr->nextPtr != firstPtr) {
		prevPtr = prevPtr->nextPtr;
	    }
	    VORN_ASSERT(prevPtr != NULL, "FreeDisplayLines");
	    if (prevPtr != NULL) {
		prevPtr->nextPtr = lastPtr;
	    }
	}
    }
    while (firstPtr != lastPtr) {
	DLine *nextPtr = firstPtr->nextPtr;

	FreeChunks(textPtr, firstPtr->chunkPtr);
	ckfree(firstPtr);
	firstPtr = nextPtr;
    }
}

/*
 *----------------------------------------------------------------------
 * LayoutLineBackwards --
 *	Lays out the display lines of a text line that start before byte
 *	offset stopByte, noting each in "vorn_textRelayout" when logged is
 *	set and debugging is on. Returns them chained bottom first.
 *----------------------------------------------------------------------
 */

DLine *
LayoutLineBackwards(TextWidget *textPtr, TextLine *linePtr, int stopByte,
	int logged)
{
    VornTextIndex index;
    DLine *chainPtr = NULL;

    index.tree = textPtr->tree;
    index.linePtr = linePtr;
    index.byteIndex = 0;
    do {
	DLine *dlPtr = logged ? LayoutLogged(textPtr, &index)
		: LayoutDLine(textPtr, &index);

	dlPtr->nextPtr = chainPtr;
	chainPtr = dlPtr;
	VornTextIndexForwBytes(&index, dlPtr->byteCount, &index);
    } while (index.linePtr == linePtr && index.byteIndex < stopByte);
    return chainPtr;
}

/*
 *----------------------------------------------------------------------
 * FillFromAbove --
 *	When the text ends before the window does: puts the display lines
 *	of the text lines above the top into the spaceLeft rows at the top,
 *	the nearest first, and moves the top index to the new first line.
 *----------------------------------------------------------------------
 */

static void
FillFromAbove(TextWidget *textPtr, int spaceLeft)
{
    TextDisplayInfo *dInfoPtr = textPtr->dInfo;
    TextLine *linePtr;
    int stopByte;

    if (textPtr->topIndex.byteIndex == 0) {
	linePtr = VornBTreePreviousLine(textPtr->topIndex.linePtr);
	stopByte = INT_MAX;
    } else {
	linePtr = textPtr->topIndex.linePtr;
	stopByte = textPtr->topIndex.byteIndex;
    }
    while (linePtr != NULL && spaceLeft > 0) {
	DLine *chainPtr = LayoutLineBackwards(textPtr, linePtr, stopByte, 1);

	while (chainPtr != NULL) {
	    DLine *lowPtr = chainPtr;

	    chainPtr = chainPtr->nextPtr;
	    if (lowPtr->height <= spaceLeft) {
		spaceLeft -= lowPtr->height;
		lowPtr->nextPtr = dInfoPtr->firstDLine;
		dInfoPtr->firstDLine = lowPtr;
	    } else {
		lowPtr->nextPtr = NULL;
		FreeDisplayLines(textPtr, lowPtr, NULL, 0);
		spaceLeft = 0;
	    }
	}
	linePtr = VornBTreePreviousLine(linePtr);
	stopByte = INT_MAX;
    }
}

/*
 *----------------------------------------------------------------------
 * UpdateDisplayInfo --
 *	When the layout is stale: makes the window's display lines start
 *	at the top index and fill the window, keeping every line that is
 *	still valid and laying out the rest, renumbers their rows, and
 *	brings the horizontal offset within the longest line's reach. A
 *	line whose row changed keeps its old row in oldY, so that it is
 *	drawn again.
 *----------------------------------------------------------------------
 */

void
UpdateDisplayInfo(TextWidget *textPtr)
{
    TextDisplayInfo *dInfoPtr = textPtr->dInfo;
    DLine *dlPtr, *prevPtr;
    VornTextIndex index;
    int y, excess;

    if (!(dInfoPtr->flags & LAYOUT_STALE)) {
	return;
    }
    dInfoPtr->flags &= ~LAYOUT_STALE;

    /* The lines above the top are no longer shown. */
    dlPtr = FindDLine(dInfoPtr->firstDLine, &textPtr->topIndex);
    if (dlPtr != dInfoPtr->firstDLine) {
	FreeDisplayLines(textPtr, dInfoPtr->firstDLine, dlPtr, 1);
    }

    index = textPtr->topIndex;
    y = dInfoPtr->y;
    prevPtr = NULL;
    dlPtr = dInfoPtr->firstDLine;
    while (!TextIsDummyLine(index.linePtr)) {
	if (dlPtr == NULL || dlPtr->index.linePtr != index.linePtr
		|| dlPtr->index.byteIndex > index.byteIndex) {
	    DLine *newPtr = LayoutLogged(textPtr, &index);

	    newPtr->nextPtr = dlPtr;
	    if (prevPtr == NULL) {
		dInfoPtr->firstDLine = newPtr;
	    } else {
		prevPtr->nextPtr = newPtr;
	    }
	    dlPtr = newPtr;
	} else if (dlPtr->index.byteIndex < index.byteIndex) {
	    /* It was laid out for another break of the line. */
	    DLine *nextPtr = dlPtr->nextPtr;

	    FreeDisplayLines(textPtr, dlPtr, nextPtr, 1);
	    dlPtr = nextPtr;
	    continue;
	}
	dlPtr->y = y;
	y += dlPtr->height;
	VornTextIndexForwBytes(&index, dlPtr->byteCount, &index);
	prevPtr = dlPtr;
	dlPtr = dlPtr->nextPtr;
	if (index.linePtr != prevPtr->index.linePtr) {
	    /* Old lines left over from the text line just finished. */
	    while (dlPtr != NULL
		    && dlPtr->index.linePtr == prevPtr->index.linePtr) {
		DLine *nextPtr = dlPtr->nextPtr;

		FreeDisplayLines(textPtr, dlPtr, nextPtr, 1);
		dlPtr = nextPtr;
	    }
	}
	if (y >= dInfoPtr->maxY) {
	    break;
	}
    }
    if (dlPtr != NULL) {
	FreeDisplayLines(textPtr, dlPtr, NULL, 1);
    }

    if (y < dInfoPtr->maxY) {
	FillFromAbove(textPtr, dInfoPtr->maxY - y);
	if (dInfoPtr->firstDLine != NULL) {
	    textPtr->topIndex = dInfoPtr->firstDLine->index;
	}
	y = dInfoPtr->y;
	for (dlPtr = dInfoPtr->firstDLine; dlPtr != NULL;
		dlPtr = dlPtr->nextPtr) {
	    if (y > dInfoPtr->maxY) {
		Tcl_Panic("Added too many new lines in UpdateDisplayInfo");
	    }
	    dlPtr->y = y;
	    y += dlPtr->height;
	}
    }
    textPtr->widget.flags |= SCROLL_REPORT_DUE;

    /*
     * The view may go one column past the end of the longest line on the
     * screen, no further.
     */

    dInfoPtr->maxLineLength = 0;
    for (dlPtr = dInfoPtr->firstDLine; dlPtr != NULL; dlPtr = dlPtr->nextPtr) {
	if (dlPtr->length > dInfoPtr->maxLineLength) {
	    dInfoPtr->maxLineLength = dlPtr->length;
	}
    }
    excess = VornClampCells((VornCells) dInfoPtr->maxLineLength
	    - (dInfoPtr->maxX - dInfoPtr->x));
    if (dInfoPtr->wantXOffset >= excess) {
	dInfoPtr->wantXOffset = (excess == 0) ? 0 : excess + 1;
    }
    if (dInfoPtr->wantXOffset < 0) {
	dInfoPtr->wantXOffset = 0;
    }
    if (dInfoPtr->wantXOffset != dInfoPtr->xOffset) {
	dInfoPtr->xOffset = dInfoPtr->wantXOffset;
	for (dlPtr = dInfoPtr->firstDLine; dlPtr != NULL;
		dlPtr = dlPtr->nextPtr) {
	    dlPtr->oldY = -1;
	}
    }
}

/*
 *----------------------------------------------------------------------
 * DrawDisplayLine --
 *	Blanks the line's row and draws its chunks at their window columns.
 *	Chunks that lie wholly outside the window are called with minus
 *	their width, so that they draw nothing; chunks without width (the
 *	insert mark's) always get their real column, so that the cursor
 *	cell recorded for them lies outside the window when they do.
 *----------------------------------------------------------------------
 */

static void
DrawDisplayLine(TextWidget *textPtr, DLine *dlPtr, VcWindow *win)
{
    TextDisplayInfo *dInfoPtr = textPtr->dInfo;
    VornWindow *winPtr = textPtr->widget.window;

    Vorn_SetWindowAttr(winPtr, textPtr->foreground, textPtr->background,
	    textPtr->attributes);
    Vorn_ClearToEol(winPtr, 0, dlPtr->y);
    for (TextDispChunk *chunkPtr = dlPtr->chunkPtr; chunkPtr != NULL;
	    chunkPtr = chunkPtr->nextPtr) {
	VornCells x = (VornCells) chunkPtr->x + dInfoPtr->x
		- dInfoPtr->xOffset;

	if (chunkPtr->width > 0 && (x + chunkPtr->width <= 0
		|| x >= dInfoPtr->maxX)) {
	    x = -chunkPtr->width;
	}
	chunkPtr->displayProc(chunkPtr, VornClampCells(x), 0, dlPtr->height,
		0, win, dlPtr->y);
    }
}

/*
 *----------------------------------------------------------------------
 * InsertCursorShown --
 *	Returns 1 when a display line on the screen holds the insert mark's
 *	chunk, the only chunk whose client data is the widget itself: the
 *	cell recorded when it was drawn last is then current. Otherwise the
 *	mark has left the screen and the recorded cell shows other text.
 *----------------------------------------------------------------------
 */

static int
InsertCursorShown(TextWidget *textPtr)
{
    TextDisplayInfo *dInfoPtr = textPtr->dInfo;

    for (DLine *dlPtr = dInfoPtr->firstDLine; dlPtr != NULL;
	    dlPtr = dlPtr->nextPtr) {
	for (TextDispChunk *chunkPtr = dlPtr->chunkPtr; chunkPtr != NULL;
		chunkPtr = chunkPtr->nextPtr) {
	    if (chunkPtr->clientData == (ClientData) textPtr) {
		return dlPtr->y < dInfoPtr->maxY;
	    }
	}
    }
    return 0;
}

/*
 *----------------------------------------------------------------------
 * PlaceCursor --
 *	Puts the window's curses cursor on the cell where the insert mark
 *	was drawn and asks for the terminal cursor there; hides it when the
 *	mark is not on the screen or its cell lies outside the window. A
 *	cell just past the right edge stands for the next row's start.
 *----------------------------------------------------------------------
 */

static void
PlaceCursor(TextWidget *textPtr, int shown)
{
    VornWindow *winPtr = textPtr->widget.window;
    int x = textPtr->insertX, y = textPtr->insertY;

    if (!shown || x < 0 || x > winPtr->width || y < 0
	    || y >= winPtr->height || winPtr->window == NULL) {
	Vorn_ShowCursor(winPtr, 0);
	return;
    }
    if (x == winPtr->width) {
	x = 0;
	y++;
	if (y == winPtr->height) {
	    x = winPtr->width - 1;
	    y = winPtr->height - 1;
	}
    }
    Vc_WMove(winPtr->window, y, x);
    Vorn_ShowCursor(winPtr, 1);
}

/*
 *----------------------------------------------------------------------
 * DisplayText --
 *	The idle redisplay: runs the pick hook if one is due, brings the
 *	display lines up to date, draws those whose row changed or that
 *	were invalidated, blanks the rows below the text when they may
 *	hold something else, reports the scroll fractions, places the
 *	terminal cursor and asks for a screen update. The record is held
 *	across the hook and the scroll commands, which may destroy the
 *	widget; the redisplay stops when the window is gone.
 *----------------------------------------------------------------------
 */

static void
DisplayText(ClientData clientData)
{
    TextWidget *textPtr = (TextWidget *) clientData;
    TextDisplayInfo *dInfoPtr = textPtr->dInfo;
    Tcl_Interp *interp = textPtr->widget.interp;
    VornWindow *winPtr = textPtr->widget.window;
    int drawn = 0;

    if (winPtr == NULL) {
	dInfoPtr->flags &= ~REDRAW_SCHEDULED;
	return;
    }
    Tcl_Preserve(textPtr);
    if (textDisplayDebug) {
	Tcl_SetVar2(interp, "vorn_textRelayout", NULL, "", TCL_GLOBAL_ONLY);
    }
    if (!(winPtr->flags & VORN_MAPPED) || winPtr->window == NULL
	    || dInfoPtr->maxX <= dInfoPtr->x
	    || dInfoPtr->maxY <= dInfoPtr->y) {
	UpdateDisplayInfo(textPtr);
	dInfoPtr->flags &= ~REDRAW_SCHEDULED;
	goto reports;
    }
    if (textDisplayDebug) {
	Tcl_SetVar2(interp, "vorn_textRedraw", NULL, "", TCL_GLOBAL_ONLY);
    }
    while (dInfoPtr->flags & REPICK_WANTED) {
	dInfoPtr->flags &= ~REPICK_WANTED;
	VornTextPickCurrent(textPtr, &textPtr->pickEvent);
	if (textPtr->widget.window == NULL) {
	    goto done;
	}
    }
    winPtr = textPtr->widget.window;
    if (!(winPtr->flags & VORN_MAPPED) || winPtr->window == NULL) {
	UpdateDisplayInfo(textPtr);
	dInfoPtr->flags &= ~REDRAW_SCHEDULED;
	goto reports;
    }
    UpdateDisplayInfo(textPtr);
    dInfoPtr->flags &= ~REDRAW_SCHEDULED;

    {
	DLine *dlPtr, *lastPtr = NULL;
	int bottom;

	for (dlPtr = dInfoPtr->firstDLine; dlPtr != NULL;
		dlPtr = dlPtr->nextPtr) {
	    lastPtr = dlPtr;
	    if (dlPtr->y >= dInfoPtr->maxY || dlPtr->oldY == dlPtr->y) {
		continue;
	    }
	    if (textDisplayDebug) {
		LogIndex(textPtr, "vorn_textRedraw", &dlPtr->index);
	    }
	    DrawDisplayLine(textPtr, dlPtr, winPtr->window);
	    dlPtr->oldY = dlPtr->y;
	}

	bottom = (lastPtr == NULL) ? dInfoPtr->y : lastPtr->y + lastPtr->height;
	if (dInfoPtr->clearedFromY > dInfoPtr->maxY) {
	    dInfoPtr->clearedFromY = dInfoPtr->maxY;
	}
	if (bottom < dInfoPtr->clearedFromY) {
	    if (textDisplayDebug) {
		Tcl_SetVar2(interp, "vorn_textRedraw", NULL, "eof",
			TCL_GLOBAL_ONLY | TCL_APPEND_VALUE
			| TCL_LIST_ELEMENT);
	    }
	    Vorn_SetWindowAttr(winPtr, textPtr->foreground,
		    textPtr->background, textPtr->attributes);
	    Vorn_ClearToBot(winPtr, 0, bottom);
	}
	dInfoPtr->clearedFromY = bottom;
	drawn = 1;
    }

  reports:
    if (textPtr->widget.flags & SCROLL_REPORT_DUE) {
	textPtr->widget.flags &= ~SCROLL_REPORT_DUE;
	if (textPtr->yScrollCmd != NULL) {
	    ReportYView(textPtr, 1);
	    if (textPtr->widget.window == NULL) {
		goto done;
	    }
	}
	if (textPtr->xScrollCmd != NULL) {
	    ReportXView(textPtr, 1);
	    if (textPtr->widget.window == NULL) {
		goto done;
	    }
	}
    }
    /* Looked at after the reports, which may have scrolled the view. */
    PlaceCursor(textPtr, drawn && InsertCursorShown(textPtr));
    Vorn_EventuallyRefresh(textPtr->widget.window);

  done:
    Tcl_Release(textPtr);
}

/*
 *----------------------------------------------------------------------
 * VornTextChanged --
 *	The text between the two indices is about to change: every display
 *	line of the text lines concerned goes, to be laid out again.
 *----------------------------------------------------------------------
 */

void
VornTextChanged(TextWidget *textPtr, VornTextIndex *index1Ptr,
	VornTextIndex *index2Ptr)
{
    TextDisplayInfo *dInfoPtr = textPtr->dInfo;
    VornTextIndex rounded = *index1Ptr;
    DLine *firstPtr, *lastPtr;

    ScheduleTextRedisplay(textPtr, LAYOUT_STALE | REPICK_WANTED);
    rounded.byteIndex = 0;
    firstPtr = FindDLine(dInfoPtr->firstDLine, &rounded);
    if (firstPtr == NULL) {
	return;
    }
    lastPtr = FindDLine(firstPtr, index2Ptr);
    while (lastPtr != NULL && lastPtr->index.linePtr == index2Ptr->linePtr) {
	lastPtr = lastPtr->nextPtr;
    }
    FreeDisplayLines(textPtr, firstPtr, lastPtr, 1);
}

/*
 *----------------------------------------------------------------------
 * VornTextRedrawRegion --
 *	Rows y to y + height - 1 of the window must be drawn again (x and
 *	width are not used: whole rows are drawn).
 *----------------------------------------------------------------------
 */

void
VornTextRedrawRegion(TextWidget *textPtr, int x, int y, int width, int height)
{
    TextDisplayInfo *dInfoPtr = textPtr->dInfo;
    VornCells end = (VornCells) y + height;

    (void) x; (void) width;
    for (DLine *dlPtr = dInfoPtr->firstDLine; dlPtr != NULL;
	    dlPtr = dlPtr->nextPtr) {
	if (dlPtr->y < end && (VornCells) dlPtr->y + dlPtr->height > y) {
	    dlPtr->oldY = -1;
	}
    }
    if (dInfoPtr->clearedFromY < end) {
	dInfoPtr->clearedFromY = VornClampCells(end);
    }
    ScheduleTextRedisplay(textPtr, 0);
}

/*
 *----------------------------------------------------------------------
 * VornTextRedrawTag --
 *	The parts of the range from index1 (NULL: the top of the window) to
 *	index2 (NULL: the end of the text) whose state of the tag equals
 *	withTag are about to change their look: their display lines go, to
 *	be laid out again.
 *----------------------------------------------------------------------
 */

void
VornTextRedrawTag(TextWidget *textPtr, VornTextIndex *index1Ptr,
	VornTextIndex *index2Ptr, TextTag *tagPtr, int withTag)
{
    TextDisplayInfo *dInfoPtr = textPtr->dInfo;
    VornTextIndex i1, i2, start;
    TagSearch search;
    DLine *dlPtr;

    if (dInfoPtr->firstDLine == NULL) {
	return;
    }
    if (index1Ptr == NULL
	    || VornTextIndexCmp(index1Ptr, &dInfoPtr->firstDLine->index) < 0) {
	i1 = dInfoPtr->firstDLine->index;
    } else {
	i1 = *index1Ptr;
    }
    if (index2Ptr == NULL) {
	VornTextMakeIndex(textPtr->tree, VornBTreeNumLines(textPtr->tree), 0,
		&i2);
    } else {
	i2 = *index2Ptr;
    }

    VornBTreeStartSearch(&i1, &i2, tagPtr, &search);
    start = i1;
    if (VornBTreeCharTagged(&i1, tagPtr) != withTag) {
	if (!VornBTreeNextTag(&search)) {
	    return;
	}
	start = search.curIndex;
    }
    ScheduleTextRedisplay(textPtr, LAYOUT_STALE | REPICK_WANTED);

    dlPtr = dInfoPtr->firstDLine;
    for (;;) {
	VornTextIndex probe = start, end;
	DLine *endPtr;
	int more;

	/* The line before may break differently once the tag changes. */
	if (probe.byteIndex > 0) {
	    probe.byteIndex--;
	}
	dlPtr = FindDLine(dlPtr, &probe);
	if (dlPtr == NULL) {
	    return;
	}
	more = VornBTreeNextTag(&search);
	end = more ? search.curIndex : i2;
	endPtr = FindDLine(dlPtr, &end);
	if (endPtr != NULL && endPtr->index.linePtr == end.linePtr
		&& endPtr->index.byteIndex < end.byteIndex) {
	    endPtr = endPtr->nextPtr;
	}
	FreeDisplayLines(textPtr, dlPtr, endPtr, 1);
	dlPtr = endPtr;
	if (!more || !VornBTreeNextTag(&search)) {
	    return;
	}
	start = search.curIndex;
    }
}

/*
 *----------------------------------------------------------------------
 * VornTextRelayoutWindow --
 *	The window's size or the widget's layout options changed: every
 *	display line goes, the text area takes the window's size, and a top
 *	index inside a text line moves to the start of the display line
 *	that holds it under the new layout.
 *----------------------------------------------------------------------
 */

void
VornTextRelayoutWindow(TextWidget *textPtr)
{
    TextDisplayInfo *dInfoPtr = textPtr->dInfo;
    VornWindow *winPtr = textPtr->widget.window;

    ScheduleTextRedisplay(textPtr, LAYOUT_STALE | REPICK_WANTED);
    FreeDisplayLines(textPtr, dInfoPtr->firstDLine, NULL, 1);
    dInfoPtr->x = 0;
    dInfoPtr->y = 0;
    dInfoPtr->maxX = (winPtr != NULL) ? winPtr->width : 0;
    dInfoPtr->maxY = (winPtr != NULL) ? winPtr->height : 0;
    dInfoPtr->clearedFromY = dInfoPtr->maxY;
    if (textPtr->topIndex.byteIndex != 0) {
	LineStartAbove(textPtr, &textPtr->topIndex, 0, &textPtr->topIndex);
    }
}

void
VornTextEventuallyRepick(TextWidget *textPtr)
{
    ScheduleTextRedisplay(textPtr, REPICK_WANTED);
}

/*
 *----------------------------------------------------------------------
 * VornTextPixelIndex --
 *	Fills *indexPtr with the character shown at window cell (x, y):
 *	above the text area the first character, below the last display
 *	line the last character of that line, past a line's end its last
 *	character.
 *----------------------------------------------------------------------
 */

void
VornTextPixelIndex(TextWidget *textPtr, int x, int y, VornTextIndex *indexPtr)
{
    TextDisplayInfo *dInfoPtr = textPtr->dInfo;
    DLine *dlPtr;
    TextDispChunk *chunkPtr;
    VornCells column;

    UpdateDisplayInfo(textPtr);
    dlPtr = dInfoPtr->firstDLine;
    if (dlPtr == NULL) {
	*indexPtr = textPtr->topIndex;
	return;
    }
    if (y < dInfoPtr->y) {
	y = dInfoPtr->y;
	x = dInfoPtr->x;
    }
    if (x >= dInfoPtr->maxX) {
	x = dInfoPtr->maxX - 1;
    }
    if (x < dInfoPtr->x) {
	x = dInfoPtr->x;
    }
    while ((VornCells) dlPtr->y + dlPtr->height <= y) {
	if (dlPtr->nextPtr == NULL) {
	    x = (dInfoPtr->maxX - 1 < dInfoPtr->x) ? dInfoPtr->x
		    : dInfoPtr->maxX - 1;
	    break;
	}
	dlPtr = dlPtr->nextPtr;
    }

    column = (VornCells) x - dInfoPtr->x + dInfoPtr->xOffset;
    *indexPtr = dlPtr->index;
    for (chunkPtr = dlPtr->chunkPtr; chunkPtr != NULL;
	    chunkPtr = chunkPtr->nextPtr) {
	if (column < (VornCells) chunkPtr->x + chunkPtr->width) {
	    if (chunkPtr->numBytes > 1) {
		VornTextIndexForwBytes(indexPtr,
			chunkPtr->measureProc(chunkPtr,
			VornClampCells(column)), indexPtr);
	    }
	    return;
	}
	VornTextIndexForwBytes(indexPtr, chunkPtr->numBytes, indexPtr);
    }
    VornTextIndexBackChars(indexPtr, 1, indexPtr);
}

/*
 * Finds the chunk of the display line that holds the byte at the index
 * and sets *offsetPtr to the byte's offset in it. Returns NULL when the
 * line does not hold it.
 */

static TextDispChunk *
ChunkAt(DLine *dlPtr, const VornTextIndex *indexPtr, int *offsetPtr)
{
    int offset = indexPtr->byteIndex - dlPtr->index.byteIndex;

    for (TextDispChunk *chunkPtr = dlPtr->chunkPtr; chunkPtr != NULL;
	    chunkPtr = chunkPtr->nextPtr) {
	if (offset < chunkPtr->numBytes) {
	    *offsetPtr = offset;
	    return chunkPtr;
	}
	offset -= chunkPtr->numBytes;
    }
    return NULL;
}

/*
 * Returns the display line on the screen that holds the index, or NULL.
 */

static DLine *
DLineHolding(TextWidget *textPtr, const VornTextIndex *indexPtr)
{
    DLine *dlPtr;

    UpdateDisplayInfo(textPtr);
    dlPtr = FindDLine(textPtr->dInfo->firstDLine, indexPtr);
    if (dlPtr == NULL || VornTextIndexCmp(&dlPtr->index, indexPtr) > 0) {
	return NULL;
    }
    return dlPtr;
}

/*
 *----------------------------------------------------------------------
 * VornTextCharBbox --
 *	Gives the window cells of the character at the index, clipped to
 *	the text area. The last character of a display line reaches to the
 *	right edge. Returns 0, or -1 when no cell of it is visible.
 *----------------------------------------------------------------------
 */

int
VornTextCharBbox(TextWidget *textPtr, VornTextIndex *indexPtr, int *xPtr,
	int *yPtr, int *widthPtr, int *heightPtr)
{
    TextDisplayInfo *dInfoPtr = textPtr->dInfo;
    DLine *dlPtr = DLineHolding(textPtr, indexPtr);
    TextDispChunk *chunkPtr, *laterPtr;
    int offset;
    VornCells x;

    if (dlPtr == NULL || (chunkPtr = ChunkAt(dlPtr, indexPtr, &offset)) == NULL
	    || chunkPtr->bboxProc == NULL) {
	return -1;
    }
    chunkPtr->bboxProc(chunkPtr, offset, dlPtr->y, dlPtr->height, 0, xPtr,
	    yPtr, widthPtr, heightPtr);
    x = (VornCells) *xPtr + dInfoPtr->x - dInfoPtr->xOffset;

    for (laterPtr = chunkPtr->nextPtr; laterPtr != NULL
	    && laterPtr->numBytes == 0; laterPtr = laterPtr->nextPtr) {
    }
    if (laterPtr == NULL && offset == chunkPtr->numBytes - 1) {
	/* Beyond the right edge it has no cell in the window at all. */
	if (x >= dInfoPtr->maxX) {
	    return -1;
	}
	*widthPtr = VornClampCells(dInfoPtr->maxX - x);
    }
    *xPtr = VornClampCells(x);
    if (x + *widthPtr <= dInfoPtr->x) {
	return -1;
    }
    if (x + *widthPtr > dInfoPtr->maxX) {
	*widthPtr = VornClampCells(dInfoPtr->maxX - x);
	if (*widthPtr <= 0) {
	    return -1;
	}
    }
    if ((VornCells) *yPtr + *heightPtr > dInfoPtr->maxY) {
	*heightPtr = dInfoPtr->maxY - *yPtr;
	if (*heightPtr <= 0) {
	    return -1;
	}
    }
    return 0;
}

/*
 *----------------------------------------------------------------------
 * VornTextDLineInfo --
 *	Gives the window cells of the display line that holds the index:
 *	from its first chunk to its end, its row and height (cut at the
 *	window's bottom), baseline 0. Returns 0, or -1 when that line is
 *	not on the screen.
 *----------------------------------------------------------------------
 */

int
VornTextDLineInfo(TextWidget *textPtr, VornTextIndex *indexPtr, int *xPtr,
	int *yPtr, int *widthPtr, int *heightPtr, int *basePtr)
{
    TextDisplayInfo *dInfoPtr = textPtr->dInfo;
    DLine *dlPtr = DLineHolding(textPtr, indexPtr);
    int firstX;

    if (dlPtr == NULL) {
	return -1;
    }
    firstX = (dlPtr->chunkPtr != NULL) ? dlPtr->chunkPtr->x : 0;
    *xPtr = VornClampCells((VornCells) dInfoPtr->x - dInfoPtr->xOffset
	    + firstX);
    *widthPtr = VornClampCells((VornCells) dlPtr->length - firstX);
    *yPtr = dlPtr->y;
    *heightPtr = dlPtr->height;
    if ((VornCells) dlPtr->y + dlPtr->height > dInfoPtr->maxY) {
	*heightPtr = dInfoPtr->maxY - dlPtr->y;
    }
    *basePtr = 0;
    return 0;
}
