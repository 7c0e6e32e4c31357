/*
 * textLayout.cpp --
 *
 *	Styles and the layout of one display line of a text widget: the
 *	widget's display record, the style of a character from the widget's
 *	and its tags' options, wrapping, tab stops, justification, margins,
 *	and the procedures of character chunks.
 *
 *	Layout works in line coordinates: column 0 is the left edge of the
 *	text area before horizontal scrolling. The redisplay turns them into
 *	window columns.
 */

#include <limits.h>
#include <string.h>

#include "text.h"

/*
 * The client data of a character chunk: what it draws and a copy of the
 * bytes it covers (numBytes of the chunk, not NUL-terminated).
 */

typedef struct CharChunkInfo {
    int numShown;		/* Bytes drawn: the final newline left out. */
    VornWindow *winPtr;		/* The widget's window. */
    char bytes[1];		/* numBytes bytes and a NUL (allocated to
				 * fit). */
} CharChunkInfo;

/*
 * Style keys are compared as arrays of ints, so the record must be a
 * whole number of them; it holds pointers, so its size is not nine ints
 * on every machine.
 */

static_assert(sizeof(TextStyleValues) % sizeof(int) == 0,
	"TextStyleValues is not a whole number of ints");

#define STYLE_KEY_INTS	((int) (sizeof(TextStyleValues) / sizeof(int)))

static Vorn_ChunkDisplayProc CharDisplayProc;
static Vorn_ChunkUndisplayProc CharUndisplayProc;
static Vorn_ChunkMeasureProc CharMeasureProc;
static Vorn_ChunkBboxProc CharBboxProc;

/* Cell functions take the application record, NULL once the window went. */

static VornMainInfo *
ChunkMainInfo(const CharChunkInfo *ciPtr)
{
    return (ciPtr->winPtr != NULL) ? ciPtr->winPtr->mainPtr : NULL;
}

/*
 *----------------------------------------------------------------------
 * VornTextCreateDisplayInfo --
 *	Gives the widget its display record: no display lines, nothing
 *	scrolled, nothing reported yet, the layout stale.
 *----------------------------------------------------------------------
 */

void
VornTextCreateDisplayInfo(TextWidget *textPtr)
{
    TextDisplayInfo *dInfoPtr =
	    (TextDisplayInfo *) ckalloc(sizeof(TextDisplayInfo));

    memset(dInfoPtr, 0, sizeof(TextDisplayInfo));
    Tcl_InitHashTable(&dInfoPtr->styleTable, STYLE_KEY_INTS);
    dInfoPtr->xFirstReported = dInfoPtr->xLastReported = -1.0;
    dInfoPtr->yFirstReported = dInfoPtr->yLastReported = -1.0;
    dInfoPtr->flags = LAYOUT_STALE;
    textPtr->dInfo = dInfoPtr;
}

/*
 *----------------------------------------------------------------------
 * VornTextFreeDisplayInfo --
 *	Frees the widget's display lines, its styles and its display
 *	record, and cancels a scheduled redisplay.
 *----------------------------------------------------------------------
 */

void
VornTextFreeDisplayInfo(TextWidget *textPtr)
{
    TextDisplayInfo *dInfoPtr = textPtr->dInfo;

    if (dInfoPtr == NULL) {
	return;
    }
    FreeDisplayLines(textPtr, dInfoPtr->firstDLine, NULL, 1);
    VORN_ASSERT(dInfoPtr->styleTable.numEntries == 0,
	    "VornTextFreeDisplayInfo");
    Tcl_DeleteHashTable(&dInfoPtr->styleTable);
    if (dInfoPtr->flags & REDRAW_SCHEDULED) {
	CancelTextRedisplay(textPtr);
    }
    ckfree(dInfoPtr);
    textPtr->dInfo = NULL;
}

/*
 *----------------------------------------------------------------------
 * GetStyle --
 *	Returns the style of the character at the index, with one more
 *	reference: the widget's values, each overridden by the tag of
 *	highest priority among the character's tags that sets it.
 *----------------------------------------------------------------------
 */

static TextStyle *
GetStyle(TextWidget *textPtr, VornTextIndex *indexPtr)
{
    TextStyleValues values;
    TextTag **tagPtrs;
    Tcl_HashEntry *hPtr;
    TextStyle *stylePtr;
    int numTags, isNew;
    int fgPrio = -1, bgPrio = -1, attrPrio = -1, justifyPrio = -1;
    int lMargin1Prio = -1, lMargin2Prio = -1, rMarginPrio = -1;
    int tabPrio = -1, wrapPrio = -1;

    /* The whole record is the key: its padding must always be zero. */
    memset(&values, 0, sizeof(values));
    values.fg = textPtr->foreground;
    values.bg = textPtr->background;
    values.attr = textPtr->attributes;
    values.justify = VORN_JUSTIFY_LEFT;
    values.tabArrayPtr = textPtr->tabArray;
    values.wrapMode = textPtr->wrapMode;

    tagPtrs = VornBTreeGetTags(indexPtr, &numTags);
    for (int i = 0; i < numTags; i++) {
	TextTag *tagPtr = tagPtrs[i];
	int prio = tagPtr->priority;

	if (tagPtr->background != -1 && prio > bgPrio) {
	    values.bg = tagPtr->background;
	    bgPrio = prio;
	}
	if (tagPtr->foreground != -1 && prio > fgPrio) {
	    values.fg = tagPtr->foreground;
	    fgPrio = prio;
	}
	if (tagPtr->attributes != -1 && prio > attrPrio) {
	    values.attr = tagPtr->attributes;
	    attrPrio = prio;
	}
	if (tagPtr->justifyString != NULL && prio > justifyPrio) {
	    values.justify = tagPtr->justify;
	    justifyPrio = prio;
	}
	if (tagPtr->lMargin1String != NULL && prio > lMargin1Prio) {
	    values.lMargin1 = tagPtr->lMargin1;
	    lMargin1Prio = prio;
	}
	if (tagPtr->lMargin2String != NULL && prio > lMargin2Prio) {
	    values.lMargin2 = tagPtr->lMargin2;
	    lMargin2Prio = prio;
	}
	if (tagPtr->rMarginString != NULL && prio > rMarginPrio) {
	    values.rMargin = tagPtr->rMargin;
	    rMarginPrio = prio;
	}
	if (tagPtr->tabString != NULL && prio > tabPrio) {
	    values.tabArrayPtr = tagPtr->tabArray;
	    tabPrio = prio;
	}
	if (tagPtr->wrapMode != NULL && prio > wrapPrio) {
	    values.wrapMode = tagPtr->wrapMode;
	    wrapPrio = prio;
	}
    }
    if (tagPtrs != NULL) {
	ckfree(tagPtrs);
    }

    hPtr = Tcl_CreateHashEntry(&textPtr->dInfo->styleTable,
	    (const char *) &values, &isNew);
    if (!isNew) {
	stylePtr = (TextStyle *) Tcl_GetHashValue(hPtr);
	stylePtr->refCount++;
	return stylePtr;
    }
    stylePtr = (TextStyle *) ckalloc(sizeof(TextStyle));
    stylePtr->refCount = 1;
    stylePtr->valuesPtr = (TextStyleValues *)
	    Tcl_GetHashKey(&textPtr->dInfo->styleTable, hPtr);
    stylePtr->hPtr = hPtr;
    Tcl_SetHashValue(hPtr, stylePtr);
    return stylePtr;
}

/*
 *----------------------------------------------------------------------
 * FreeStyle --
 *	Drops one reference to a style; the last one deletes it from the
 *	style table and frees it.
 *----------------------------------------------------------------------
 */

void
FreeStyle(TextWidget *textPtr, TextStyle *stylePtr)
{
    (void) textPtr;
    VORN_ASSERT(stylePtr->refCount > 0, "FreeStyle");
    if (--stylePtr->refCount == 0) {
	Tcl_DeleteHashEntry(stylePtr->hPtr);
	ckfree(stylePtr);
    }
}

/*
 * The default tab stop after column x: the next multiple of 8 strictly to
 * its right.
 */

static int
NextDefaultStop(int x)
{
    VornCells rem = ((VornCells) x % 8 + 8) % 8;

    return VornClampCells((VornCells) x + 8 - rem);
}

/*
 *----------------------------------------------------------------------
 * TabStop --
 *	Returns the column of stop i of a non-empty tab array and sets
 *	*alignPtr to its alignment. Past the array, stops go on at the
 *	distance between its last two (the last one's column when it has
 *	only one) with the last one's alignment.
 *----------------------------------------------------------------------
 */

static int
TabStop(const TextTabArray *tabArrayPtr, int i, int *alignPtr)
{
    int n = tabArrayPtr->numTabs;
    VornCells last, prev;

    if (i < n) {
	*alignPtr = tabArrayPtr->tabs[i].alignment;
	return tabArrayPtr->tabs[i].location;
    }
    last = tabArrayPtr->tabs[n - 1].location;
    prev = (n >= 2) ? tabArrayPtr->tabs[n - 2].location : 0;
    *alignPtr = tabArrayPtr->tabs[n - 1].alignment;
    return VornClampCells(last + (VornCells) (i + 1 - n) * (last - prev));
}

static int
HasTabs(const TextTabArray *tabArrayPtr)
{
    return tabArrayPtr != NULL && tabArrayPtr->numTabs > 0;
}

/*
 *----------------------------------------------------------------------
 * MeasureTabSpace --
 *	Returns the columns that the layout keeps free on the line for the
 *	text after tab i, whose chunk ends at column x, when the line may
 *	not pass maxX.
 *----------------------------------------------------------------------
 */

static int
MeasureTabSpace(const TextTabArray *tabArrayPtr, int i, int x, int maxX)
{
    VornCells stop, space = 0;
    int align;

    if (!HasTabs(tabArrayPtr)) {
	return NextDefaultStop(x) - x;
    }
    stop = TabStop(tabArrayPtr, i, &align);
    if (align == TEXT_TAB_CENTER) {
	if ((VornCells) maxX - stop < stop - x) {
	    space = 2 * stop - maxX - x;
	}
    } else if (align != TEXT_TAB_RIGHT) {
	if (stop > x) {
	    space = stop - x;
	}
    }
    return (space < 1) ? 1 : VornClampCells(space);
}

/*
 *----------------------------------------------------------------------
 * NumericOffset --
 *	For a numeric tab: finds the decimal point among the character
 *	chunks after tabChunkPtr (a "." or ",", the last one seen, or the
 *	first other byte after a digit). Returns its line column, or -1 when
 *	there is none.
 *----------------------------------------------------------------------
 */

static int
NumericOffset(TextDispChunk *tabChunkPtr)
{
    TextDispChunk *pointChunkPtr = NULL;
    int pointByte = 0, gotDigit = 0, x, bytes;

    for (TextDispChunk *chunkPtr = tabChunkPtr->nextPtr; chunkPtr != NULL;
	    chunkPtr = chunkPtr->nextPtr) {
	const CharChunkInfo *ciPtr;

	if (chunkPtr->displayProc != CharDisplayProc) {
	    continue;
	}
	ciPtr = (const CharChunkInfo *) chunkPtr->clientData;
	for (int b = 0; b < chunkPtr->numBytes; b++) {
	    char c = ciPtr->bytes[b];

	    if (c >= '0' && c <= '9') {
		gotDigit = 1;
	    } else if (c == '.' || c == ',') {
		pointChunkPtr = chunkPtr;
		pointByte = b;
	    } else if (gotDigit) {
		if (pointChunkPtr == NULL) {
		    pointChunkPtr = chunkPtr;
		    pointByte = b;
		}
		goto found;
	    }
	}
    }
  found:
    if (pointChunkPtr == NULL) {
	return -1;
    }
    Vorn_MeasureChars(ChunkMainInfo((const CharChunkInfo *)
	    pointChunkPtr->clientData),
	    ((const CharChunkInfo *) pointChunkPtr->clientData)->bytes,
	    pointByte, pointChunkPtr->x, INT_MAX, 0, VORN_TABS_ZERO, &x,
	    &bytes);
    return x;
}

/*
 *----------------------------------------------------------------------
 * AlignAtTabStop --
 *	Moves the chunks after tabChunkPtr, the chunk that holds tab i, so
 *	that the text after the tab sits at the tab's stop as its alignment
 *	says, at least one column on; the tab chunk grows by the move.
 *----------------------------------------------------------------------
 */

static void
AlignAtTabStop(const TextTabArray *tabArrayPtr, int i,
	TextDispChunk *tabChunkPtr)
{
    TextDispChunk *chunkPtr;
    VornCells desired, delta, sum = 0;
    int x, align;

    if (tabChunkPtr->nextPtr == NULL) {
	return;
    }
    x = tabChunkPtr->nextPtr->x;
    if (!HasTabs(tabArrayPtr)) {
	desired = NextDefaultStop(x);
    } else {
	VornCells stop = TabStop(tabArrayPtr, i, &align);

	for (chunkPtr = tabChunkPtr->nextPtr; chunkPtr != NULL;
		chunkPtr = chunkPtr->nextPtr) {
	    sum += chunkPtr->width;
	}
	if (align == TEXT_TAB_LEFT) {
	    desired = stop;
	} else if (align == TEXT_TAB_CENTER) {
	    desired = stop - sum / 2;
	} else if (align == TEXT_TAB_NUMERIC
		&& (desired = NumericOffset(tabChunkPtr)) >= 0) {
	    desired = stop - (desired - x);
	} else {
	    desired = stop - sum;
	}
    }
    delta = desired - x;
    if (delta < 1) {
	delta = 1;
    }
    for (chunkPtr = tabChunkPtr->nextPtr; chunkPtr != NULL;
	    chunkPtr = chunkPtr->nextPtr) {
	chunkPtr->x = VornClampCells(chunkPtr->x + delta);
    }
    tabChunkPtr->width = VornClampCells(tabChunkPtr->width + delta);
}

/*
 *----------------------------------------------------------------------
 * FreeChunks --
 *	Frees a chain of chunks: their own data, their style references and
 *	the records.
 *----------------------------------------------------------------------
 */

void
FreeChunks(TextWidget *textPtr, TextDispChunk *chunkPtr)
{
    while (chunkPtr != NULL) {
	TextDispChunk *nextPtr = chunkPtr->nextPtr;

	if (chunkPtr->undisplayProc != NULL) {
	    chunkPtr->undisplayProc(textPtr, chunkPtr);
	}
	FreeStyle(textPtr, chunkPtr->stylePtr);
	ckfree(chunkPtr);
	chunkPtr = nextPtr;
    }
}

static int
ChunkInLine(const DLine *dlPtr, const TextDispChunk *wantedPtr)
{
    for (const TextDispChunk *chunkPtr = dlPtr->chunkPtr; chunkPtr != NULL;
	    chunkPtr = chunkPtr->nextPtr) {
	if (chunkPtr == wantedPtr) {
	    return 1;
	}
    }
    return 0;
}

/*
 *----------------------------------------------------------------------
 * LayoutDLine --
 *	Lays out the display line that starts at the index (the start of a
 *	text line or of a continuation line): wraps it to the text area's
 *	width as the wrap mode says, places its tabs, margins and
 *	justification. Returns the new line, not yet drawn (oldY -1) and at
 *	row 0; the caller owns it.
 *----------------------------------------------------------------------
 */

DLine *
LayoutDLine(TextWidget *textPtr, VornTextIndex *indexPtr)
{
    TextDisplayInfo *dInfoPtr = textPtr->dInfo;
    DLine *dlPtr = (DLine *) ckalloc(sizeof(DLine));
    VornTextIndex curIndex = *indexPtr, breakIndex = *indexPtr;
    TextDispChunk *chunkPtr = NULL, *lastChunkPtr = NULL;
    TextDispChunk *breakChunkPtr = NULL, *tabChunkPtr = NULL;
    TextTabArray *tabArrayPtr = NULL;
    TextSegment *segPtr;
    VornUid wrapMode = textCharUid;
    int x = 0, maxX = 0, noCharsYet = 1, justify = VORN_JUSTIFY_LEFT;
    int rMargin = 0, breakByteOffset = 0, tabIndex = -1, tabSize = 0;
    int byteOffset, indent, maxHeight;

    memset(dlPtr, 0, sizeof(DLine));
    dlPtr->index = *indexPtr;
    dlPtr->oldY = -1;

    /* Zero-size segments at the index (the insert mark) are not passed. */
    byteOffset = curIndex.byteIndex;
    for (segPtr = curIndex.linePtr->segPtr;
	    byteOffset > 0 && byteOffset >= segPtr->size;
	    segPtr = segPtr->nextPtr) {
	byteOffset -= segPtr->size;
    }

    while (segPtr != NULL) {
	int maxBytes, gotTab = 0, code;

	if (segPtr->typePtr->layoutProc == NULL) {
	    segPtr = segPtr->nextPtr;
	    byteOffset = 0;
	    continue;
	}
	if (chunkPtr == NULL) {
	    chunkPtr = (TextDispChunk *) ckalloc(sizeof(TextDispChunk));
	}
	memset(chunkPtr, 0, sizeof(TextDispChunk));
	chunkPtr->stylePtr = GetStyle(textPtr, &curIndex);

	if (noCharsYet) {
	    /* The first text of the line decides its layout settings. */
	    const TextStyleValues *valuesPtr = chunkPtr->stylePtr->valuesPtr;

	    tabArrayPtr = valuesPtr->tabArrayPtr;
	    justify = valuesPtr->justify;
	    rMargin = valuesPtr->rMargin;
	    wrapMode = valuesPtr->wrapMode;
	    x = (curIndex.byteIndex == 0) ? valuesPtr->lMargin1
		    : valuesPtr->lMargin2;
	    if (wrapMode == textNoneUid) {
		maxX = INT_MAX;
	    } else {
		maxX = VornClampCells((VornCells) dInfoPtr->maxX
			- dInfoPtr->x - rMargin);
		if (maxX < x) {
		    maxX = x;
		}
	    }
	}

	maxBytes = segPtr->size - byteOffset;
	if (justify == VORN_JUSTIFY_LEFT && segPtr->typePtr == &charSegType) {
	    const char *p = TSEG_CHARS(segPtr) + byteOffset;
	    const char *tab = (const char *) memchr(p, '\t', maxBytes);

	    if (tab != NULL) {
		maxBytes = (int) (tab - p) + 1;
		gotTab = 1;
	    }
	}

	chunkPtr->x = x;
	code = segPtr->typePtr->layoutProc(textPtr, &curIndex, segPtr,
		byteOffset, maxX - tabSize, maxBytes, noCharsYet, wrapMode,
		chunkPtr);
	if (code <= 0) {
	    FreeStyle(textPtr, chunkPtr->stylePtr);
	    if (code < 0) {
		/* No chunk: the record is kept for the next segment. */
		segPtr = segPtr->nextPtr;
		byteOffset = 0;
		continue;
	    }
	    ckfree(chunkPtr);
	    chunkPtr = NULL;
	    break;
	}

	if (chunkPtr->numBytes > 0) {
	    noCharsYet = 0;
	}
	if (lastChunkPtr == NULL) {
	    dlPtr->chunkPtr = chunkPtr;
	} else {
	    lastChunkPtr->nextPtr = chunkPtr;
	}
	lastChunkPtr = chunkPtr;
	chunkPtr = NULL;
	x = VornClampCells((VornCells) x + lastChunkPtr->width);
	if (lastChunkPtr->breakIndex > 0) {
	    breakByteOffset = lastChunkPtr->breakIndex;
	    breakIndex = curIndex;
	    breakChunkPtr = lastChunkPtr;
	}
	if (lastChunkPtr->numBytes != maxBytes) {
	    break;
	}
	if (gotTab) {
	    if (tabIndex >= 0) {
		AlignAtTabStop(tabArrayPtr, tabIndex, tabChunkPtr);
		x = VornClampCells((VornCells) lastChunkPtr->x
			+ lastChunkPtr->width);
	    }
	    tabIndex++;
	    tabChunkPtr = lastChunkPtr;
	    tabSize = MeasureTabSpace(tabArrayPtr, tabIndex, x, maxX);
	    if ((VornCells) tabSize >= (VornCells) maxX - x) {
		break;
	    }
	}
	curIndex.byteIndex += lastChunkPtr->numBytes;
	byteOffset += lastChunkPtr->numBytes;
	if (byteOffset >= segPtr->size) {
	    segPtr = segPtr->nextPtr;
	    byteOffset = 0;
	}
    }
    if (chunkPtr != NULL) {
	ckfree(chunkPtr);
    }
    if (noCharsYet) {
	Tcl_Panic("LayoutDLine couldn't place any characters on a line");
    }

    /*
     * A word break: the chunks after the one holding the last break go,
     * and that one is laid out again up to the break.
     */

    if (breakChunkPtr != NULL && (lastChunkPtr != breakChunkPtr
	    || breakByteOffset != lastChunkPtr->numBytes)) {
	FreeChunks(textPtr, breakChunkPtr->nextPtr);
	breakChunkPtr->nextPtr = NULL;
	if (tabChunkPtr != NULL && !ChunkInLine(dlPtr, tabChunkPtr)) {
	    /*
	     * The tab chunk went with the others; the chunks before it were
	     * aligned when it was laid out.
	     */
	    tabChunkPtr = NULL;
	}
	if (breakByteOffset != breakChunkPtr->numBytes) {
	    int offset;

	    if (breakChunkPtr->undisplayProc != NULL) {
		breakChunkPtr->undisplayProc(textPtr, breakChunkPtr);
	    }
	    segPtr = VornTextIndexToSeg(&breakIndex, &offset);
	    segPtr->typePtr->layoutProc(textPtr, &breakIndex, segPtr, offset,
		    maxX, breakByteOffset, 0, wrapMode, breakChunkPtr);
	}
	lastChunkPtr = breakChunkPtr;
    }
    if (tabChunkPtr != NULL) {
	AlignAtTabStop(tabArrayPtr, tabIndex, tabChunkPtr);
    }

    /* Justification moves every chunk by one indent. */
    if (wrapMode == textNoneUid) {
	maxX = VornClampCells((VornCells) dInfoPtr->maxX - dInfoPtr->x
		- rMargin);
    }
    dlPtr->length = VornClampCells((VornCells) lastChunkPtr->x
	    + lastChunkPtr->width);
    if (justify == VORN_JUSTIFY_LEFT) {
	indent = 0;
    } else if (justify == VORN_JUSTIFY_RIGHT) {
	indent = VornClampCells((VornCells) maxX - dlPtr->length);
    } else {
	indent = VornClampCells(((VornCells) maxX - dlPtr->length) / 2);
    }
    maxHeight = 0;
    for (chunkPtr = dlPtr->chunkPtr; chunkPtr != NULL;
	    chunkPtr = chunkPtr->nextPtr) {
	chunkPtr->x = VornClampCells((VornCells) chunkPtr->x + indent);
	dlPtr->byteCount += chunkPtr->numBytes;
	if (chunkPtr->minHeight > maxHeight) {
	    maxHeight = chunkPtr->minHeight;
	}
    }
    dlPtr->height = maxHeight;
    dlPtr->length = VornClampCells((VornCells) lastChunkPtr->x
	    + lastChunkPtr->width);
    return dlPtr;
}

/*
 *----------------------------------------------------------------------
 * CharLayoutProc --
 *	The layout procedure of character segments: fills the chunk with
 *	as much of the segment from offset on (at most maxBytes) as fits up
 *	to column maxX, the line's newline included. A line that has no
 *	text yet takes its first character even when it does not fit.
 *	Returns 1, or 0 when nothing fits.
 *----------------------------------------------------------------------
 */

int
CharLayoutProc(TextWidget *textPtr, VornTextIndex *indexPtr,
	TextSegment *segPtr, int offset, int maxX, int maxBytes,
	int noCharsYet, VornUid wrapMode, TextDispChunk *chunkPtr)
{
    VornWindow *winPtr = textPtr->widget.window;
    VornMainInfo *mainPtr = (winPtr != NULL) ? winPtr->mainPtr : NULL;
    const char *p = TSEG_CHARS(segPtr) + offset;
    CharChunkInfo *ciPtr;
    int n, nextX;

    (void) indexPtr;
    Vorn_MeasureChars(mainPtr, p, maxBytes, chunkPtr->x, maxX, 0,
	    VORN_TABS_ZERO, &nextX, &n);
    if (n < maxBytes) {
	if (n == 0 && noCharsYet && p[0] != '\n') {
	    int length = (int) (Tcl_UtfNext(p) - p);

	    if (length > maxBytes) {
		length = maxBytes;
	    }
	    Vorn_MeasureChars(mainPtr, p, length, chunkPtr->x, INT_MAX, 0,
		    VORN_TABS_ZERO, &nextX, &n);

	    /*
	     * A margin so large that the character would end past the
	     * last int column: it is taken all the same, with no width,
	     * far out of sight.
	     */
	    if (n == 0) {
		n = length;
		nextX = chunkPtr->x;
	    }
	}
	if (n < maxBytes && p[n] == '\n') {
	    n++;
	}
	if (n == 0) {
	    return 0;
	}
    }

    ciPtr = (CharChunkInfo *) ckalloc(offsetof(CharChunkInfo, bytes) + n + 1);
    ciPtr->numShown = (p[n - 1] == '\n') ? n - 1 : n;
    ciPtr->winPtr = winPtr;
    memcpy(ciPtr->bytes, p, n);
    ciPtr->bytes[n] = '\0';

    chunkPtr->displayProc = CharDisplayProc;
    chunkPtr->undisplayProc = CharUndisplayProc;
    chunkPtr->measureProc = CharMeasureProc;
    chunkPtr->bboxProc = CharBboxProc;
    chunkPtr->numBytes = n;
    chunkPtr->minHeight = 1;
    chunkPtr->width = nextX - chunkPtr->x;
    chunkPtr->clientData = ciPtr;
    if (wrapMode == textWordUid) {
	chunkPtr->breakIndex = -1;
	for (int b = n - 1; b >= 0; b--) {
	    char c = p[b];

	    if (c == ' ' || (c >= '\t' && c <= '\r')) {
		chunkPtr->breakIndex = b + 1;
		break;
	    }
	}
    } else {
	chunkPtr->breakIndex = n;
    }
    return 1;
}

/*
 *----------------------------------------------------------------------
 * CharDisplayProc --
 *	Draws a character chunk from window column x of row screenY in its
 *	style. Characters wholly or partly left of column 0 are left out,
 *	counted in cells, so that the rest starts where it belongs and may
 *	use the whole width of the window. The cells a tab spans are not
 *	written: the line's clearing put blanks there.
 *----------------------------------------------------------------------
 */

static void
CharDisplayProc(TextDispChunk *chunkPtr, int x, int y, int height,
	int baseline, VcWindow *win, int screenY)
{
    CharChunkInfo *ciPtr = (CharChunkInfo *) chunkPtr->clientData;
    const TextStyleValues *valuesPtr = chunkPtr->stylePtr->valuesPtr;
    VornMainInfo *mainPtr = ChunkMainInfo(ciPtr);
    int skip = 0;

    (void) y; (void) height; (void) baseline;
    if ((VornCells) x + chunkPtr->width <= 0 || ciPtr->numShown == 0
	    || ciPtr->winPtr == NULL) {
	return;
    }
    if (x < 0) {
	int nextX;

	Vorn_MeasureChars(mainPtr, ciPtr->bytes, ciPtr->numShown, x, 0, 0,
		VORN_TABS_ZERO | VORN_TAKE_PARTIAL, &nextX, &skip);
	x = nextX;
	if (skip >= ciPtr->numShown) {
	    return;
	}
    }
    Vorn_SetWindowAttr(ciPtr->winPtr, valuesPtr->fg, valuesPtr->bg,
	    valuesPtr->attr);
    Vorn_DisplayChars(mainPtr, win, ciPtr->bytes + skip,
	    ciPtr->numShown - skip, x, screenY, 0, VORN_TABS_ZERO);
}

static void
CharUndisplayProc(TextWidget *textPtr, TextDispChunk *chunkPtr)
{
    (void) textPtr;
    ckfree(chunkPtr->clientData);
    chunkPtr->clientData = NULL;
}

/*
 *----------------------------------------------------------------------
 * CharMeasureProc --
 *	Returns the byte offset within the chunk of the character at line
 *	column x; at most the offset of the chunk's last character. The
 *	measure stops before that character, whole: a character cut short
 *	would be measured as its first byte alone, and an offset inside a
 *	wide character or an escape would come back.
 *----------------------------------------------------------------------
 */

static int
CharMeasureProc(TextDispChunk *chunkPtr, int x)
{
    CharChunkInfo *ciPtr = (CharChunkInfo *) chunkPtr->clientData;
    const char *end = ciPtr->bytes + chunkPtr->numBytes;
    int endX, bytes;

    Vorn_MeasureChars(ChunkMainInfo(ciPtr), ciPtr->bytes,
	    (int) (Tcl_UtfPrev(end, ciPtr->bytes) - ciPtr->bytes), chunkPtr->x,
	    x, 0, VORN_TABS_ZERO, &endX, &bytes);
    return bytes;
}

/*
 *----------------------------------------------------------------------
 * CharBboxProc --
 *	Gives the cells of the character at byte offset b of the chunk, in
 *	line coordinates. The newline, and a tab that ends the shown text,
 *	reach to the chunk's end.
 *----------------------------------------------------------------------
 */

static void
CharBboxProc(TextDispChunk *chunkPtr, int b, int lineY, int lineHeight,
	int baseline, int *xPtr, int *yPtr, int *widthPtr, int *heightPtr)
{
    CharChunkInfo *ciPtr = (CharChunkInfo *) chunkPtr->clientData;
    VornMainInfo *mainPtr = ChunkMainInfo(ciPtr);
    int chunkEnd = VornClampCells((VornCells) chunkPtr->x + chunkPtr->width);
    int bytes, endX;

    (void) lineHeight; (void) baseline;
    Vorn_MeasureChars(mainPtr, ciPtr->bytes, b, chunkPtr->x, INT_MAX, 0,
	    VORN_TABS_ZERO, xPtr, &bytes);
    if (b == ciPtr->numShown || (b == ciPtr->numShown - 1
	    && ciPtr->bytes[b] == '\t')) {
	*widthPtr = chunkEnd - *xPtr;
    } else {
	int length = (int) (Tcl_UtfNext(ciPtr->bytes + b)
		- (ciPtr->bytes + b));

	if (length > chunkPtr->numBytes - b) {
	    length = chunkPtr->numBytes - b;
	}
	Vorn_MeasureChars(mainPtr, ciPtr->bytes + b, length, *xPtr, INT_MAX,
		0, VORN_TABS_ZERO | VORN_NEWLINE_PLAIN, &endX, &bytes);
	if (endX > chunkEnd) {
	    endX = chunkEnd;
	}
	*widthPtr = endX - *xPtr;
    }
    *yPtr = lineY;
    *heightPtr = 1;
}
