/*
 * exitCmd.cpp --
 *
 *	The toolkit's exit command: tears the application down (clearing
 *	the screen unless -noclear is given), leaves curses and ends the
 *	process. It is the one toolkit command that stays after "." dies.
 */

#include <string.h>

#include "toolkit.h"

/*
 *----------------------------------------------------------------------
 * Vorn_ExitCmd --
 *	exit ?-noclear? ?returnCode?. Does not return unless the code is
 *	not an integer.
 *----------------------------------------------------------------------
 */

int
Vorn_ExitCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    int noClear = 0, code = 0;
    const char *codeArg = NULL;

    if (argc > 3) {
	Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		" ?-noclear? ?returnCode?\"", NULL);
	return TCL_ERROR;
    }
    if (argc > 1 && strcmp(argv[1], "-noclear") == 0) {
	noClear = 1;
	if (argc > 2) {
	    codeArg = argv[2];
	}
    } else if (argc > 1) {
	codeArg = argv[1];
    }
    if (codeArg != NULL && Tcl_GetInt(interp, codeArg, &code) != TCL_OK) {
	return TCL_ERROR;
    }
    if (vornMainInfoPtr != NULL) {
	if (noClear) {
	    vornMainInfoPtr->flags |= VORN_NO_CLEAR;
	} else {
	    vornMainInfoPtr->flags &= ~VORN_NO_CLEAR;
	}
	Vc_KeepScreenAtEnd(noClear);
	Vorn_DestroyWindow(vornMainInfoPtr->winPtr);
    }
    Vc_End();
    Tcl_Exit(code);
    return TCL_OK;
}
