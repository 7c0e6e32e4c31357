/*
 * destroyCmd.cpp --
 *
 *	The destroy command: destroys windows with their descendants.
 */

#include <string.h>

#include "toolkit.h"

/*
 *----------------------------------------------------------------------
 * Vorn_DestroyCmd --
 *	destroy ?window ...?, left to right. A bad name stops the command
 *	with the path error (windows named before it stay destroyed);
 *	destroying "." ends the application and ignores the rest.
 *----------------------------------------------------------------------
 */

int
Vorn_DestroyCmd(ClientData clientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    VornWindow *mainWin = (VornWindow *) clientData;

    for (int i = 1; i < argc; i++) {
	VornWindow *winPtr = Vorn_NameToWindow(interp, argv[i], mainWin);

	if (winPtr == NULL) {
	    return TCL_ERROR;
	}
	if (winPtr == mainWin) {
	    Vorn_DestroyWindow(winPtr);
	    Tcl_ResetResult(interp);
	    return TCL_OK;
	}
	Vorn_DestroyWindow(winPtr);
	Tcl_ResetResult(interp);
	if (vornMainInfoPtr == NULL) {
	    /* A Destroy handler took "." with it. */
	    return TCL_OK;
	}
    }
    return TCL_OK;
}
