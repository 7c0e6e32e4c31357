/*
 * textScroll.cpp --
 *
 *	Scrolling a text widget: the top index moved to show an index, by
 *	display lines, by pages and to a fraction; the see, xview and yview
 *	subcommands; the fractions of the text in view and their reports to
 *	the scroll commands.
 */

#include <limits.h>
#include <stdio.h>
#include <string.h>

#include "text.h"

/*
 *----------------------------------------------------------------------
 * LineStartAbove --
 *	Sets *dstPtr to the start of the highest display line such that the
 *	display lines from it down to the one holding *srcPtr take no more
 *	than distance rows (0 and 1 both give the start of src's own); 1.0
 *	when the text's start comes first. The layouts made on the way are
 *	thrown away.
 *----------------------------------------------------------------------
 */

void
LineStartAbove(TextWidget *textPtr, const VornTextIndex *srcPtr, int distance,
	VornTextIndex *dstPtr)
{
    TextLine *linePtr = srcPtr->linePtr;
    VornTextIndex src = *srcPtr, below = *srcPtr;
    int first = 1;

    while (linePtr != NULL) {
	/* Of src's own line, the display lines down to the one holding it. */
	DLine *chainPtr = LayoutLineBackwards(textPtr, linePtr,
		(linePtr == src.linePtr) ? src.byteIndex + 1 : INT_MAX, 0);

	for (DLine *dlPtr = chainPtr; dlPtr != NULL; dlPtr = dlPtr->nextPtr) {
	    distance -= dlPtr->height;
	    if (distance < 0) {
		*dstPtr = first ? dlPtr->index : below;
		FreeDisplayLines(textPtr, chainPtr, NULL, 0);
		return;
	    }
	    below = dlPtr->index;
	    first = 0;
	}
	FreeDisplayLines(textPtr, chainPtr, NULL, 0);
	linePtr = VornBTreePreviousLine(linePtr);
    }
    VornTextMakeIndex(textPtr->tree, 0, 0, dstPtr);
}

/*
 *----------------------------------------------------------------------
 * ScrollForward --
 *	Moves the top index down over display lines until they have taken
 *	rows rows (at least one line), never onto the dummy last line.
 *----------------------------------------------------------------------
 */

static void
ScrollForward(TextWidget *textPtr, VornCells rows)
{
    do {
	DLine *dlPtr = LayoutDLine(textPtr, &textPtr->topIndex);
	VornTextIndex next;

	rows -= dlPtr->height;
	VornTextIndexForwBytes(&textPtr->topIndex, dlPtr->byteCount, &next);
	FreeDisplayLines(textPtr, dlPtr, NULL, 0);
	if (TextIsDummyLine(next.linePtr)) {
	    break;
	}
	textPtr->topIndex = next;
    } while (rows > 0);
}

/*
 *----------------------------------------------------------------------
 * ScrollDisplayLines --
 *	Scrolls the view by n display lines, back for n < 0, as far as the
 *	text's start or its last display line.
 *----------------------------------------------------------------------
 */

static void
ScrollDisplayLines(TextWidget *textPtr, int n)
{
    if (n < 0) {
	VornCells distance = -(VornCells) n + 1;

	LineStartAbove(textPtr, &textPtr->topIndex, VornClampCells(distance),
		&textPtr->topIndex);
    } else if (n > 0) {
	for (int i = 0; i < n; i++) {
	    DLine *dlPtr = LayoutDLine(textPtr, &textPtr->topIndex);
	    VornTextIndex next;

	    VornTextIndexForwBytes(&textPtr->topIndex, dlPtr->byteCount,
		    &next);
	    FreeDisplayLines(textPtr, dlPtr, NULL, 0);
	    if (TextIsDummyLine(next.linePtr)) {
		break;
	    }
	    textPtr->topIndex = next;
	}
    }
    ScheduleTextRedisplay(textPtr, LAYOUT_STALE | REPICK_WANTED);
}

/*
 *----------------------------------------------------------------------
 * VornTextSetYView --
 *	Scrolls so that the index is shown. Without pickPlace its display
 *	line goes to the top. With pickPlace nothing moves when it is fully
 *	visible; near the bottom its line goes to the bottom row, near the
 *	top to the top row, and otherwise to the middle.
 *----------------------------------------------------------------------
 */

void
VornTextSetYView(TextWidget *textPtr, VornTextIndex *indexPtr, int pickPlace)
{
    TextDisplayInfo *dInfoPtr = textPtr->dInfo;
    VornTextIndex index = *indexPtr, near;
    DLine *dlPtr;
    int middle, close;

    if (TextIsDummyLine(index.linePtr)) {
	VornTextIndexBackChars(&index, 1, &index);
    }
    if (!pickPlace) {
	if (index.byteIndex == 0) {
	    textPtr->topIndex = index;
	} else {
	    LineStartAbove(textPtr, &index, 0, &textPtr->topIndex);
	}
	ScheduleTextRedisplay(textPtr, LAYOUT_STALE | REPICK_WANTED);
	return;
    }

    UpdateDisplayInfo(textPtr);
    dlPtr = FindDLine(dInfoPtr->firstDLine, &index);
    if (dlPtr != NULL && (VornCells) dlPtr->y + dlPtr->height
	    > dInfoPtr->maxY) {
	dlPtr = NULL;
    }
    if (dlPtr != NULL && VornTextIndexCmp(&dlPtr->index, &index) <= 0) {
	return;
    }

    middle = (dInfoPtr->maxY + dInfoPtr->y) / 2;
    close = (dInfoPtr->maxY - dInfoPtr->y) / 3;
    if (dlPtr == NULL) {
	/* Below the window: near the bottom, it goes on the bottom row. */
	DLine *nearPtr;

	LineStartAbove(textPtr, &index, close, &near);
	nearPtr = FindDLine(dInfoPtr->firstDLine, &near);
	if (nearPtr != NULL && VornTextIndexCmp(&nearPtr->index, &near) <= 0) {
	    middle = dInfoPtr->maxY - dInfoPtr->y;
	}
    } else {
	/* Above the window: near the top, it goes on the top row. */
	LineStartAbove(textPtr, &textPtr->topIndex, close, &near);
	if (VornTextIndexCmp(&near, &index) <= 0) {
	    LineStartAbove(textPtr, &index, 0, &textPtr->topIndex);
	    ScheduleTextRedisplay(textPtr, LAYOUT_STALE | REPICK_WANTED);
	    return;
	}
    }
    LineStartAbove(textPtr, &index, middle, &textPtr->topIndex);
    ScheduleTextRedisplay(textPtr, LAYOUT_STALE | REPICK_WANTED);
}

/*
 * The characters of a line before byte offset byteIndex (the line's end
 * when past it).
 */

static int
CharsBefore(const TextLine *linePtr, int byteIndex)
{
    int count = 0;

    for (const TextSegment *segPtr = linePtr->segPtr;
	    segPtr != NULL && byteIndex > 0; segPtr = segPtr->nextPtr) {
	int bytes = (byteIndex < segPtr->size) ? byteIndex : segPtr->size;

	if (segPtr->typePtr == &charSegType) {
	    count += Tcl_NumUtfChars(TSEG_CHARS(segPtr), bytes);
	} else {
	    count += bytes;
	}
	byteIndex -= bytes;
    }
    return count;
}

/*
 * The fraction of the text that lies before byte offset byteIndex of a
 * line.
 */

static double
TextFraction(TextWidget *textPtr, TextLine *linePtr, int byteIndex)
{
    int chars = VornBTreeCharsInLine(linePtr);
    double within = (chars > 0)
	    ? (double) CharsBefore(linePtr, byteIndex) / chars : 0.0;

    return (VornBTreeLineIndex(linePtr) + within)
	    / VornBTreeNumLines(textPtr->tree);
}

/*
 *----------------------------------------------------------------------
 * GetXView, GetYView --
 *	The fractions of the longest line, respectively of the text, that
 *	lie before the view's first and after its last column or character.
 *----------------------------------------------------------------------
 */

static void
GetXView(TextWidget *textPtr, double *firstPtr, double *lastPtr)
{
    TextDisplayInfo *dInfoPtr = textPtr->dInfo;

    if (dInfoPtr->maxLineLength < 1) {
	*firstPtr = 0.0;
	*lastPtr = 1.0;
	return;
    }
    *firstPtr = (double) dInfoPtr->xOffset / dInfoPtr->maxLineLength;
    *lastPtr = *firstPtr + (double) (dInfoPtr->maxX - dInfoPtr->x)
	    / dInfoPtr->maxLineLength;
    if (*lastPtr > 1.0) {
	*lastPtr = 1.0;
    }
}

static void
GetYView(TextWidget *textPtr, double *firstPtr, double *lastPtr)
{
    TextDisplayInfo *dInfoPtr = textPtr->dInfo;
    DLine *dlPtr = dInfoPtr->firstDLine;
    int counted;

    if (dlPtr == NULL) {
	*firstPtr = 0.0;
	*lastPtr = 1.0;
	return;
    }
    *firstPtr = TextFraction(textPtr, dlPtr->index.linePtr,
	    dlPtr->index.byteIndex);

    /* The first line cut by the bottom counts none of its bytes. */
    while ((VornCells) dlPtr->y + dlPtr->height <= dInfoPtr->maxY
	    && dlPtr->nextPtr != NULL) {
	dlPtr = dlPtr->nextPtr;
    }
    counted = ((VornCells) dlPtr->y + dlPtr->height > dInfoPtr->maxY)
	    ? 0 : dlPtr->byteCount;
    *lastPtr = TextFraction(textPtr, dlPtr->index.linePtr,
	    VornClampCells((VornCells) dlPtr->index.byteIndex + counted));
}

/*
 *----------------------------------------------------------------------
 * Report --
 *	Without report: leaves the fractions as "%g %g" in the result.
 *	With report: when they differ from those reported last, stores
 *	them and evaluates the scroll command with them appended; an error
 *	goes to the background with the context line. The command may
 *	destroy the widget: the caller holds the record.
 *----------------------------------------------------------------------
 */

static void
Report(TextWidget *textPtr, int report, int vertical)
{
    TextDisplayInfo *dInfoPtr = textPtr->dInfo;
    Tcl_Interp *interp = textPtr->widget.interp;
    double first, last, *firstRepPtr, *lastRepPtr;
    const char *command;
    char buf[TCL_DOUBLE_SPACE * 2 + 4];

    if (vertical) {
	GetYView(textPtr, &first, &last);
	firstRepPtr = &dInfoPtr->yFirstReported;
	lastRepPtr = &dInfoPtr->yLastReported;
	command = textPtr->yScrollCmd;
    } else {
	GetXView(textPtr, &first, &last);
	firstRepPtr = &dInfoPtr->xFirstReported;
	lastRepPtr = &dInfoPtr->xLastReported;
	command = textPtr->xScrollCmd;
    }
    if (!report) {
	snprintf(buf, sizeof(buf), "%g %g", first, last);
	Tcl_SetResult(interp, buf, TCL_VOLATILE);
	return;
    }
    if (command == NULL || (first == *firstRepPtr && last == *lastRepPtr)) {
	return;
    }
    *firstRepPtr = first;
    *lastRepPtr = last;
    snprintf(buf, sizeof(buf), " %g %g", first, last);

    /* Tcl_VarEval evaluates a copy: the command may change the option. */
    if (Tcl_VarEval(interp, command, buf, NULL) != TCL_OK) {
	Tcl_AddErrorInfo(interp, vertical
		? "\n    (vertical scrolling command executed by text)"
		: "\n    (horizontal scrolling command executed by text)");
	Tcl_BackgroundError(interp);
    }
    Tcl_ResetResult(interp);
}

void
ReportXView(TextWidget *textPtr, int report)
{
    Report(textPtr, report, 0);
}

void
ReportYView(TextWidget *textPtr, int report)
{
    Report(textPtr, report, 1);
}

/*
 *----------------------------------------------------------------------
 * VornTextSeeCmd --
 *	"path see index": scrolls vertically so that the index is shown,
 *	then sideways when the character lies outside the columns in view:
 *	a little way by as little as it takes, a long way so that it lands
 *	in the middle.
 *----------------------------------------------------------------------
 */

int
VornTextSeeCmd(TextWidget *textPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    TextDisplayInfo *dInfoPtr = textPtr->dInfo;
    VornTextIndex index;
    DLine *dlPtr;
    int w;

    if (argc != 3) {
	Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		" see index\"", NULL);
	return TCL_ERROR;
    }
    if (VornTextGetIndex(interp, textPtr, argv[2], &index) != TCL_OK) {
	return TCL_ERROR;
    }
    if (TextIsDummyLine(index.linePtr)) {
	VornTextIndexBackChars(&index, 1, &index);
    }
    VornTextSetYView(textPtr, &index, 1);
    UpdateDisplayInfo(textPtr);

    w = dInfoPtr->maxX - dInfoPtr->x;
    if (dInfoPtr->maxLineLength < w) {
	return TCL_OK;
    }
    dlPtr = FindDLine(dInfoPtr->firstDLine, &index);
    if (dlPtr != NULL && VornTextIndexCmp(&dlPtr->index, &index) <= 0) {
	int offset = index.byteIndex - dlPtr->index.byteIndex;
	TextDispChunk *chunkPtr;

	for (chunkPtr = dlPtr->chunkPtr; chunkPtr != NULL;
		chunkPtr = chunkPtr->nextPtr) {
	    if (offset < chunkPtr->numBytes) {
		break;
	    }
	    offset -= chunkPtr->numBytes;
	}
	if (chunkPtr != NULL && chunkPtr->bboxProc != NULL) {
	    int cx, cy, cw, ch, third = w / 3;
	    VornCells delta, want = dInfoPtr->wantXOffset;

	    chunkPtr->bboxProc(chunkPtr, offset, dlPtr->y, dlPtr->height, 0,
		    &cx, &cy, &cw, &ch);
	    delta = (VornCells) cx - dInfoPtr->xOffset;
	    if (delta < 0) {
		want = (delta < -third) ? cx - w / 2 : want + delta;
	    } else {
		delta -= w - cw;
		if (delta < 0) {
		    return TCL_OK;
		}
		want = (delta > third) ? cx - w / 2 : want + delta + 1;
	    }
	    dInfoPtr->wantXOffset = VornClampCells(want);
	    ScheduleTextRedisplay(textPtr, LAYOUT_STALE);
	}
    }
    return TCL_OK;
}

/* A fraction of a view, 0 to 1; NaN counts as 0. */

static double
ClampFraction(double fraction)
{
    return !(fraction >= 0.0) ? 0.0 : (fraction > 1.0) ? 1.0 : fraction;
}

/*
 *----------------------------------------------------------------------
 * VornTextXviewCmd --
 *	"path xview ?moveto fraction | scroll n units|pages?": the
 *	horizontal fractions, or a new horizontal offset, which the next
 *	update brings within the longest line's reach.
 *----------------------------------------------------------------------
 */

int
VornTextXviewCmd(TextWidget *textPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    TextDisplayInfo *dInfoPtr = textPtr->dInfo;
    VornCells want = dInfoPtr->wantXOffset, page;
    double fraction;
    int count;

    UpdateDisplayInfo(textPtr);
    if (argc == 2) {
	ReportXView(textPtr, 0);
	return TCL_OK;
    }
    switch (Vorn_GetScrollInfo(interp, argc, argv, &fraction, &count)) {
    case VORN_SCROLL_TO_FRACTION:
	/* The update clamps the offset, so the fraction may be too. */
	want = (VornCells) (ClampFraction(fraction) * dInfoPtr->maxLineLength);
	break;
    case VORN_SCROLL_BY_PAGES:
	page = (VornCells) dInfoPtr->maxX - dInfoPtr->x - 2;
	if (page < 1) {
	    page = 1;
	}
	want += count * page;
	break;
    case VORN_SCROLL_BY_UNITS:
	want += count;
	break;
    default:
	return TCL_ERROR;
    }
    dInfoPtr->wantXOffset = VornClampCells(want);
    ScheduleTextRedisplay(textPtr, LAYOUT_STALE);
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * YviewToFraction --
 *	Puts at the top the display line that holds the character lying at
 *	the fraction (clamped to 0..1) of the text.
 *----------------------------------------------------------------------
 */

static void
YviewToFraction(TextWidget *textPtr, double fraction)
{
    VornTextIndex index;
    double v;
    int line, chars, c;

    v = ClampFraction(fraction) * VornBTreeNumLines(textPtr->tree);
    line = (int) v;
    chars = VornBTreeCharsInLine(VornBTreeFindLine(textPtr->tree, line));
    c = (int) ((v - line) * chars + 0.5);
    if (c >= chars) {
	VornTextMakeIndex(textPtr->tree, line + 1, 0, &index);
    } else {
	VornTextMakeCharIndex(textPtr->tree, line, c, &index);
    }
    VornTextSetYView(textPtr, &index, 0);
}

/*
 *----------------------------------------------------------------------
 * YviewByPages --
 *	Scrolls by n pages of the window's height less two rows (at least
 *	one row).
 *----------------------------------------------------------------------
 */

static void
YviewByPages(TextWidget *textPtr, int n)
{
    TextDisplayInfo *dInfoPtr = textPtr->dInfo;
    VornCells page = (VornCells) dInfoPtr->maxY - dInfoPtr->y - 2;

    if (page < 1) {
	page = 1;
    }
    if (n < 0) {
	VornTextIndex newTop;

	LineStartAbove(textPtr, &textPtr->topIndex,
		VornClampCells(page * -(VornCells) n + 1), &newTop);
	if (VornTextIndexCmp(&newTop, &textPtr->topIndex) == 0) {
	    ScrollDisplayLines(textPtr, -1);
	    return;
	}
	textPtr->topIndex = newTop;
    } else if (n > 0) {
	ScrollForward(textPtr, page * n);
    }
    ScheduleTextRedisplay(textPtr, LAYOUT_STALE | REPICK_WANTED);
}

/*
 *----------------------------------------------------------------------
 * VornTextYviewCmd --
 *	"path yview ?args?": the vertical fractions; a line number or an
 *	index to put at the top (or, with -pickplace, to show where it fits
 *	best); moveto fraction; scroll n units|pages.
 *----------------------------------------------------------------------
 */

int
VornTextYviewCmd(TextWidget *textPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    int pickPlace = 0, lineNum, count;
    VornTextIndex index;
    double fraction;

    UpdateDisplayInfo(textPtr);
    if (argc == 2) {
	ReportYView(textPtr, 0);
	return TCL_OK;
    }
    if (argv[2][0] == '-') {
	size_t length = strlen(argv[2]);

	if (length > 1 && strncmp(argv[2], "-pickplace", length) == 0) {
	    pickPlace = 1;
	    if (argc != 4) {
		Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
			" yview -pickplace lineNum|index\"", NULL);
		return TCL_ERROR;
	    }
	}
    }
    if (argc == 3 || pickPlace) {
	const char *word = argv[2 + pickPlace];

	if (Vorn_GetInt(interp, word, &lineNum) == TCL_OK) {
	    VornTextMakeIndex(textPtr->tree, lineNum, 0, &index);
	    VornTextSetYView(textPtr, &index, 0);
	    return TCL_OK;
	}
	Tcl_ResetResult(interp);
	if (VornTextGetIndex(interp, textPtr, word, &index) != TCL_OK) {
	    return TCL_ERROR;
	}
	VornTextSetYView(textPtr, &index, pickPlace);
	return TCL_OK;
    }

    switch (Vorn_GetScrollInfo(interp, argc, argv, &fraction, &count)) {
    case VORN_SCROLL_TO_FRACTION:
	YviewToFraction(textPtr, fraction);
	break;
    case VORN_SCROLL_BY_PAGES:
	YviewByPages(textPtr, count);
	break;
    case VORN_SCROLL_BY_UNITS:
	ScrollDisplayLines(textPtr, count);
	break;
    default:
	return TCL_ERROR;
    }
    return TCL_OK;
}
