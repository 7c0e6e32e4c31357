/*
 * border.cpp --
 *
 *	Borders: the eight characters of a box (corners and edges) parsed
 *	from a list of 1, 3, 6 or 8 characters or graphic-character names,
 *	printed back as the text given, and drawn around an area of a
 *	window.
 */

#include <string.h>

#include "toolkit.h"

/* Positions in VornBorder.chars. */

enum {
    UL, TOP, UR, RIGHT, LR, BOTTOM, LL, LEFT
};

/*
 *----------------------------------------------------------------------
 * Vorn_GetBorder --
 *	Parses a border option text. Returns a new record (free it with
 *	Vorn_FreeBorder), or NULL with a message in interp.
 *
 *	An element of exactly one byte is that character; any other element
 *	(empty, longer, or one character of several bytes) must name a
 *	graphic character. So a border character is always a single cell
 *	with a code below 256; other characters are reached through the
 *	graphic-character table.
 *----------------------------------------------------------------------
 */

VornBorder *
Vorn_GetBorder(Tcl_Interp *interp, const char *string)
{
    int argc;
    const char **argv;
    int given[8];
    VornBorder *borderPtr;
    size_t length;

    if (Tcl_SplitList(interp, string, &argc, &argv) != TCL_OK) {
	return NULL;
    }
    if (argc != 1 && argc != 3 && argc != 6 && argc != 8) {
	Tcl_SetResult(interp, (char *) "illegal number of box characters",
		TCL_STATIC);
	ckfree((char *) argv);
	return NULL;
    }
    for (int i = 0; i < 8; i++) {
	given[i] = ' ';
    }
    for (int i = 0; i < argc; i++) {
	if (strlen(argv[i]) == 1) {
	    given[i] = (unsigned char) argv[i][0];
	} else if (Vorn_GetGChar(interp, argv[i], &given[i]) != TCL_OK) {
	    ckfree((char *) argv);
	    return NULL;
	}
    }
    ckfree((char *) argv);

    borderPtr = (VornBorder *) ckalloc(sizeof(VornBorder));
    length = strlen(string);
    borderPtr->name = (char *) ckalloc(length + 1);
    memcpy(borderPtr->name, string, length + 1);
    switch (argc) {
    case 1:
	for (int i = 0; i < 8; i++) {
	    borderPtr->chars[i] = given[0];
	}
	break;
    case 3:
	borderPtr->chars[UL] = borderPtr->chars[UR] = given[0];
	borderPtr->chars[LR] = borderPtr->chars[LL] = given[0];
	borderPtr->chars[TOP] = borderPtr->chars[BOTTOM] = given[1];
	borderPtr->chars[RIGHT] = borderPtr->chars[LEFT] = given[2];
	break;
    case 6:
	borderPtr->chars[UL] = given[0];
	borderPtr->chars[TOP] = borderPtr->chars[BOTTOM] = given[1];
	borderPtr->chars[UR] = given[2];
	borderPtr->chars[RIGHT] = borderPtr->chars[LEFT] = given[3];
	borderPtr->chars[LR] = given[4];
	borderPtr->chars[LL] = given[5];
	break;
    default:
	memcpy(borderPtr->chars, given, sizeof(given));
	break;
    }
    return borderPtr;
}

/*
 * Vorn_FreeBorder --
 *	Releases a record made by Vorn_GetBorder and its name.
 */

void
Vorn_FreeBorder(VornBorder *borderPtr)
{
    if (borderPtr != NULL) {
	ckfree(borderPtr->name);
	ckfree((char *) borderPtr);
    }
}

/*
 * Vorn_NameOfBorder --
 *	Returns the text the border was parsed from (owned by the record).
 */

const char *
Vorn_NameOfBorder(VornBorder *borderPtr)
{
    return borderPtr->name;
}

/*
 * Writes one border character at (row, col) with the window's current
 * attributes; a position outside the window is skipped. Positions are
 * 64-bit, since a box given near the int limits has edges beyond them.
 */

static void
PutBorderChar(VcWindow *win, VornCells row, VornCells col, int ch)
{
    if (row >= 0 && row < Vc_GetMaxY(win) && col >= 0
	    && col < Vc_GetMaxX(win) && Vc_WMove(win, (int) row, (int) col)
	    == VC_OK) {
	Vc_WAddCh(win, (VcCell) ch);
    }
}

/*
 * Writes ch from col1 to col2 of a row, respectively from row1 to row2
 * of a column, visiting only the cells that lie inside the window.
 */

static void
PutRow(VcWindow *win, VornCells row, VornCells col1, VornCells col2, int ch)
{
    VornCells last = Vc_GetMaxX(win) - 1;

    for (VornCells col = (col1 < 0) ? 0 : col1;
	    col <= ((col2 < last) ? col2 : last); col++) {
	PutBorderChar(win, row, col, ch);
    }
}

static void
PutColumn(VcWindow *win, VornCells col, VornCells row1, VornCells row2, int ch)
{
    VornCells last = Vc_GetMaxY(win) - 1;

    for (VornCells row = (row1 < 0) ? 0 : row1;
	    row <= ((row2 < last) ? row2 : last); row++) {
	PutBorderChar(win, row, col, ch);
    }
}

/*
 *----------------------------------------------------------------------
 * Vorn_DrawBorder --
 *	Draws the border's box into the window's curses window with the
 *	upper-left corner at column x, row y. An area one cell wide gets
 *	right edges, one cell high top edges; two cells wide or high, the
 *	corners meet without edges between them. Nothing is drawn for an
 *	unmapped window or an empty area.
 *----------------------------------------------------------------------
 */

void
Vorn_DrawBorder(VornWindow *winPtr, VornBorder *borderPtr, int x, int y,
	int width, int height)
{
    VcWindow *win = winPtr->window;
    const int *c;
    VornCells R = (VornCells) y + height - 1;
    VornCells C = (VornCells) x + width - 1;

    if (win == NULL || borderPtr == NULL || width <= 0 || height <= 0) {
	return;
    }
    c = borderPtr->chars;
    if (width == 1) {
	PutColumn(win, x, y, R, c[RIGHT]);
    } else if (height == 1) {
	PutRow(win, y, x, C, c[TOP]);
    } else if (width == 2) {
	PutBorderChar(win, y, x, c[UL]);
	PutBorderChar(win, y, (VornCells) x + 1, c[UR]);
	PutColumn(win, x, (VornCells) y + 1, R - 1, c[LEFT]);
	PutColumn(win, (VornCells) x + 1, (VornCells) y + 1, R - 1, c[RIGHT]);
	PutBorderChar(win, R, x, c[LL]);
	PutBorderChar(win, R, (VornCells) x + 1, c[LR]);
    } else if (height == 2) {
	PutBorderChar(win, y, x, c[UL]);
	PutBorderChar(win, (VornCells) y + 1, x, c[LL]);
	PutRow(win, y, (VornCells) x + 1, C - 1, c[TOP]);
	PutRow(win, (VornCells) y + 1, (VornCells) x + 1, C - 1, c[BOTTOM]);
	PutBorderChar(win, y, C, c[UR]);
	PutBorderChar(win, (VornCells) y + 1, C, c[LR]);
    } else {
	PutBorderChar(win, y, x, c[UL]);
	PutRow(win, y, (VornCells) x + 1, C - 1, c[TOP]);
	PutBorderChar(win, y, C, c[UR]);
	PutColumn(win, C, (VornCells) y + 1, R - 1, c[RIGHT]);
	PutBorderChar(win, R, C, c[LR]);
	PutRow(win, R, (VornCells) x + 1, C - 1, c[BOTTOM]);
	PutBorderChar(win, R, x, c[LL]);
	PutColumn(win, x, (VornCells) y + 1, R - 1, c[LEFT]);
    }
}
