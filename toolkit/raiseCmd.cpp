/*
 * raiseCmd.cpp --
 *
 *	The raise and lower commands: move a window to the top or bottom of
 *	its stacking order, or just above or below another window. A
 *	toplevel moves in the toolkit's toplevel stack, any other window
 *	among its siblings.
 */

#include "toolkit.h"

/*
 *----------------------------------------------------------------------
 * RestackCmd --
 *	The body of raise (aboveBelow 0) and lower (aboveBelow 1): checks
 *	the arguments, looks both windows up and restacks. Returns a Tcl
 *	code; nothing changes on an error.
 *----------------------------------------------------------------------
 */

static int
RestackCmd(VornWindow *mainWin, Tcl_Interp *interp, int argc,
	const char *argv[], int aboveBelow)
{
    VornWindow *winPtr, *other = NULL;

    if (argc != 2 && argc != 3) {
	Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		aboveBelow ? " window ?belowThis?\"" : " window ?aboveThis?\"",
		NULL);
	return TCL_ERROR;
    }
    winPtr = Vorn_NameToWindow(interp, argv[1], mainWin);
    if (winPtr == NULL) {
	return TCL_ERROR;
    }
    if (argc == 3) {
	other = Vorn_NameToWindow(interp, argv[2], mainWin);
	if (other == NULL) {
	    return TCL_ERROR;
	}
    }
    if (winPtr->parentPtr == NULL && !(winPtr->flags & VORN_TOPLEVEL)) {
	/*
	 * A dying window already cut from its dead parent (a Destroy
	 * script of its own may name it): it has no siblings left.
	 */

	return TCL_OK;
    }
    if (Vorn_RestackWindow(winPtr, aboveBelow, other) != TCL_OK) {
	/* Only a given other window can be refused. */
	Tcl_AppendResult(interp, aboveBelow ? "can't lower \"" : "can't raise \"",
		argv[1], aboveBelow ? "\" below \"" : "\" above \"",
		(argc == 3) ? argv[2] : "", "\"", NULL);
	return TCL_ERROR;
    }
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * Vorn_RaiseCmd --
 *	raise window ?aboveThis?: the window goes to the top, or just above
 *	aboveThis.
 *----------------------------------------------------------------------
 */

int
Vorn_RaiseCmd(ClientData clientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    return RestackCmd((VornWindow *) clientData, interp, argc, argv, 0);
}

/*
 *----------------------------------------------------------------------
 * Vorn_LowerCmd --
 *	lower window ?belowThis?: the window goes to the bottom, or just
 *	below belowThis.
 *----------------------------------------------------------------------
 */

int
Vorn_LowerCmd(ClientData clientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    return RestackCmd((VornWindow *) clientData, interp, argc, argv, 1);
}
