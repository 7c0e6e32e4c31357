/*
 * scroll.cpp --
 *
 *	Parsing of the scroll requests that scrollable widgets accept in
 *	their xview and yview subcommands: "moveto fraction" and
 *	"scroll number units|pages".
 */

#include <string.h>

#include "toolkit.h"

/*
 * True when word is a non-empty prefix of name (over the word's whole
 * length) and starts with name's first letter.
 */

static int
IsPrefix(const char *word, const char *name)
{
    size_t length = strlen(word);

    return length > 0 && word[0] == name[0]
	    && strncmp(word, name, length) == 0;
}

/*
 *----------------------------------------------------------------------
 * Vorn_GetScrollInfo --
 *	Parses argv = {widget, "xview" or "yview", request ...}. Returns
 *	VORN_SCROLL_TO_FRACTION with *dblPtr set, VORN_SCROLL_BY_PAGES or
 *	VORN_SCROLL_BY_UNITS with *intPtr set, or VORN_SCROLL_BAD with a
 *	message in the interpreter result.
 *----------------------------------------------------------------------
 */

int
Vorn_GetScrollInfo(Tcl_Interp *interp, int argc, const char *argv[],
	double *dblPtr, int *intPtr)
{
    if (argc < 3) {
	/* Callers pass at least one word of request; be safe anyway. */
	Tcl_AppendResult(interp, "unknown option \"\": must be moveto or scroll",
		NULL);
	return VORN_SCROLL_BAD;
    }
    if (IsPrefix(argv[2], "moveto")) {
	if (argc != 4) {
	    Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		    " ", argv[1], " moveto fraction\"", NULL);
	    return VORN_SCROLL_BAD;
	}
	if (Tcl_GetDouble(interp, argv[3], dblPtr) != TCL_OK) {
	    return VORN_SCROLL_BAD;
	}
	return VORN_SCROLL_TO_FRACTION;
    }
    if (IsPrefix(argv[2], "scroll")) {
	if (argc != 5) {
	    Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		    " ", argv[1], " scroll number units|pages\"", NULL);
	    return VORN_SCROLL_BAD;
	}
	if (Vorn_GetInt(interp, argv[3], intPtr) != TCL_OK) {
	    return VORN_SCROLL_BAD;
	}
	if (IsPrefix(argv[4], "pages")) {
	    return VORN_SCROLL_BY_PAGES;
	}
	if (IsPrefix(argv[4], "units")) {
	    return VORN_SCROLL_BY_UNITS;
	}
	Tcl_AppendResult(interp, "bad argument \"", argv[4],
		"\": must be units or pages", NULL);
	return VORN_SCROLL_BAD;
    }
    Tcl_AppendResult(interp, "unknown option \"", argv[2],
	    "\": must be moveto or scroll", NULL);
    return VORN_SCROLL_BAD;
}
