/*
 * winfoCmd.cpp --
 *
 *	The winfo command: answers questions about windows (tree, names,
 *	class, geometry and mapping, manager, screen size and depth).
 */

#include <stdio.h>
#include <string.h>

#include "toolkit.h"

// Answers a script's question about one window by reading fields the toolkit already keeps. The
// table turns the subcommand word, possibly abbreviated, into a WinfoOption, and the argument
// count is checked against that option. Containing and exists are answered first, because neither
// may fail on an unknown path name; the other options share one window lookup and then a switch.
// Answers go into the interpreter's result through two small helpers or Tcl's own append calls. An
// answer that does not exist, such as the parent of a parentless window, leaves the result unset
// and still returns TCL_OK.
typedef enum {
    WINFO_CHILDREN, WINFO_CONTAINING, WINFO_DEPTH, WINFO_EXISTS,
    WINFO_GEOMETRY, WINFO_HEIGHT, WINFO_ISMAPPED, WINFO_MANAGER,
    WINFO_NAME, WINFO_CLASS, WINFO_PARENT, WINFO_REQHEIGHT, WINFO_REQWIDTH,
    WINFO_ROOTX, WINFO_ROOTY, WINFO_SCREENHEIGHT, WINFO_SCREENWIDTH,
    WINFO_TOPLEVEL, WINFO_WIDTH, WINFO_X, WINFO_Y
} WinfoOption;

/*
 * The subcommands in the order they are tried: a word matches the first
 * row whose name begins with it and that it spells out over at least
 * minLength characters. So "c" is class, "root" is rootx.
 */

typedef struct WinfoSubcmd {
    const char *name;
    size_t minLength;
    WinfoOption option;
} WinfoSubcmd;

// Row order and minLength settle ambiguous abbreviations together: "c" is too short for children
// and containing, so it falls through to class, while "screen" has 6 characters where 7 are needed
// and matches nothing. The row with a NULL name ends the search loop and must stay last.
static const WinfoSubcmd winfoSubcmds[] = {
    {"children",	2, WINFO_CHILDREN},
    {"containing",	2, WINFO_CONTAINING},
    {"depth",		1, WINFO_DEPTH},
    {"exists",		1, WINFO_EXISTS},
    {"geometry",	1, WINFO_GEOMETRY},
    {"height",		1, WINFO_HEIGHT},
    {"ismapped",	2, WINFO_ISMAPPED},
    {"manager",		1, WINFO_MANAGER},
    {"name",		1, WINFO_NAME},
    {"class",		1, WINFO_CLASS},
    {"parent",		1, WINFO_PARENT},
    {"reqheight",	4, WINFO_REQHEIGHT},
    {"reqwidth",	4, WINFO_REQWIDTH},
    {"rootx",		4, WINFO_ROOTX},
    {"rooty",		5, WINFO_ROOTY},
    {"screenheight",	7, WINFO_SCREENHEIGHT},
    {"screenwidth",	7, WINFO_SCREENWIDTH},
    {"toplevel",	1, WINFO_TOPLEVEL},
    {"width",		1, WINFO_WIDTH},
    {"x",		1, WINFO_X},
    {"y",		1, WINFO_Y},
    {NULL,		0, WINFO_CHILDREN}
};

static void
SetIntResult(Tcl_Interp *interp, int value)
{
    char buf[TCL_INTEGER_SPACE];

    snprintf(buf, sizeof(buf), "%d", value);
    // TCL_VOLATILE makes Tcl copy the text, which is needed because buf disappears when this
    // function returns.
    Tcl_SetResult(interp, buf, TCL_VOLATILE);
}

static void
SetStringResult(Tcl_Interp *interp, const char *string)
{
    // A NULL string becomes an empty result, so callers can pass window fields that may be unset.
    Tcl_SetResult(interp, (char *) (string != NULL ? string : ""),
	    TCL_VOLATILE);
}

/*
 *----------------------------------------------------------------------
 * Vorn_WinfoCmd --
 *	winfo option ?arg ...?. Leaves the answer in the interpreter's
 *	result; changes nothing.
 *----------------------------------------------------------------------
 */

int
Vorn_WinfoCmd(ClientData clientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    VornWindow *mainWin = (VornWindow *) clientData;
    const WinfoSubcmd *subPtr;
    VornWindow *winPtr;
    size_t length;
    char buf[4 * TCL_INTEGER_SPACE + 4];
    int x, y;

    if (argc < 2) {
	Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		" option ?arg?\"", NULL);
	return TCL_ERROR;
    }
    length = strlen(argv[1]);
    // Comparing over the length of the typed word accepts prefixes but not longer words: "geo"
    // finds geometry, while "xy" fails against "x" at its second character. An empty word matches
    // no row, since its first character is the terminator.
    for (subPtr = winfoSubcmds; subPtr->name != NULL; subPtr++) {
	if (argv[1][0] == subPtr->name[0] && length >= subPtr->minLength
		&& strncmp(argv[1], subPtr->name, length) == 0) {
	    break;
	}
    }
    if (subPtr->name == NULL) {
	Tcl_AppendResult(interp, "bad option \"", argv[1],
		"\": must be children, class, containing, depth ",
		"exists, geometry, height, ",
		"ismapped, manager, name, parent, ",
		"reqheight, reqwidth, rootx, rooty, ",
		"screenheight, screenwidth, ",
		"toplevel, width, x, or y", NULL);
	return TCL_ERROR;
    }
    // The count includes the command and subcommand words: containing takes two coordinates,
    // making 4, and the others take one window, making 3.
    if (argc != ((subPtr->option == WINFO_CONTAINING) ? 4 : 3)) {
	Tcl_AppendResult(interp, "wrong # arguments: must be \"", argv[0],
		" ", subPtr->name, " window\"", NULL);
	return TCL_ERROR;
    }

    if (subPtr->option == WINFO_CONTAINING) {
	if (Vorn_GetInt(interp, argv[2], &x) != TCL_OK
		|| Vorn_GetInt(interp, argv[3], &y) != TCL_OK) {
	    return TCL_ERROR;
	}
	winPtr = Vorn_GetWindowAt(mainWin->mainPtr, &x, &y, 0);
	if (winPtr != NULL) {
	    SetStringResult(interp, winPtr->pathName);
	}
	return TCL_OK;
    }
    if (subPtr->option == WINFO_EXISTS) {
	// The NULL interpreter keeps a failed lookup from leaving an error message, since a missing
	// window is a valid answer here, "0".
	winPtr = Vorn_NameToWindow(NULL, argv[2], mainWin);
	SetStringResult(interp, (winPtr != NULL) ? "1" : "0");
	return TCL_OK;
    }
    winPtr = Vorn_NameToWindow(interp, argv[2], mainWin);
    if (winPtr == NULL) {
	return TCL_ERROR;
    }

    switch (subPtr->option) {
    case WINFO_CHILDREN:
	for (VornWindow *c = winPtr->childList; c != NULL; c = c->nextPtr) {
	    // Children without a path name are left out, as a script would have no name to use for
	    // them.
	    if (c->pathName != NULL) {
		Tcl_AppendElement(interp, c->pathName);
	    }
	}
	break;
    case WINFO_DEPTH:
	SetStringResult(interp,
		(mainWin->mainPtr->flags & VORN_COLOR_SCREEN) ? "3" : "1");
	break;
    case WINFO_GEOMETRY:
	// buf has room for four integers plus the separators and terminator. The plus signs are
	// literal, so a window at x -3, y 0 sized 80 by 24 reads 80x24+-3+0.
	snprintf(buf, sizeof(buf), "%dx%d+%d+%d", winPtr->width,
		winPtr->height, winPtr->x, winPtr->y);
	SetStringResult(interp, buf);
	break;
    case WINFO_HEIGHT:
	SetIntResult(interp, winPtr->height);
	break;
    case WINFO_ISMAPPED:
	SetStringResult(interp, (winPtr->flags & VORN_MAPPED) ? "1" : "0");
	break;
    case WINFO_MANAGER:
	if (winPtr->geomMgrPtr != NULL) {
	    SetStringResult(interp, winPtr->geomMgrPtr->name);
	}
	break;
    case WINFO_NAME:
	SetStringResult(interp, winPtr->nameUid);
	break;
    case WINFO_CLASS:
	SetStringResult(interp, winPtr->classUid);
	break;
    case WINFO_PARENT:
	if (winPtr->parentPtr != NULL) {
	    SetStringResult(interp, winPtr->parentPtr->pathName);
	}
	break;
    case WINFO_REQHEIGHT:
	SetIntResult(interp, winPtr->reqHeight);
	break;
    case WINFO_REQWIDTH:
	SetIntResult(interp, winPtr->reqWidth);
	break;
    case WINFO_ROOTX:
	Vorn_GetRootGeometry(winPtr, &x, NULL, NULL, NULL);
	SetIntResult(interp, x);
	break;
    case WINFO_ROOTY:
	Vorn_GetRootGeometry(winPtr, NULL, &y, NULL, NULL);
	SetIntResult(interp, y);
	break;
    case WINFO_SCREENHEIGHT:
	// The size comes from mainWin, so the window named in the command does not affect the answer,
	// though it must exist to get this far.
	SetIntResult(interp, mainWin->height);
	break;
    case WINFO_SCREENWIDTH:
	SetIntResult(interp, mainWin->width);
	break;
    case WINFO_TOPLEVEL:
	// winPtr is reused for the toplevel found and may become NULL, hence the test before its path
	// name is read.
	winPtr = VornToplevelOf(winPtr);
	if (winPtr != NULL) {
	    SetStringResult(interp, winPtr->pathName);
	}
	break;
    case WINFO_WIDTH:
	SetIntResult(interp, winPtr->width);
	break;
    case WINFO_X:
	SetIntResult(interp, winPtr->x);
	break;
    case WINFO_Y:
	SetIntResult(interp, winPtr->y);
	break;
    // Both options returned before the switch; they are listed so that each WinfoOption value has
    // a case.
    case WINFO_CONTAINING:
    case WINFO_EXISTS:
	break;
    }
    return TCL_OK;
}
