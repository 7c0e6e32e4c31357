/*
 * updateCmd.cpp --
 *
 *	The update command: serves pending events, or only idle callbacks,
 *	or repaints the whole terminal.
 */

#include <string.h>

#include "toolkit.h"

/*
 *----------------------------------------------------------------------
 * Vorn_UpdateCmd --
 *	update ?idletasks|screen?. Without an argument every pending event
 *	is served without waiting; "idletasks" serves idle callbacks only;
 *	"screen" (also an empty argument) rewrites the terminal from curses'
 *	picture of it and asks for a screen update, serving no events.
 *----------------------------------------------------------------------
 */

int
Vorn_UpdateCmd(ClientData clientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    VornWindow *mainWin = (VornWindow *) clientData;
    size_t length;

    if (argc > 2) {
	Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		" ?idletasks|screen?\"", NULL);
	return TCL_ERROR;
    }
    if (argc == 1) {
	while (Tcl_DoOneEvent(TCL_DONT_WAIT)) {
	    /* Serve everything that is ready. */
	}
	Tcl_ResetResult(interp);
	return TCL_OK;
    }
    length = strlen(argv[1]);
    if (strncmp(argv[1], "screen", length) == 0) {
	Vc_RepaintAll();
	Vorn_EventuallyRefresh(mainWin);
	return TCL_OK;
    }
    if (strncmp(argv[1], "idletasks", length) == 0) {
	while (Tcl_DoOneEvent(TCL_IDLE_EVENTS)) {
	    /* Serve the idle callbacks, including those they schedule. */
	}
	Tcl_ResetResult(interp);
	return TCL_OK;
    }
    Tcl_AppendResult(interp, "bad argument \"", argv[1],
	    "\": must be idletasks or screen", NULL);
    return TCL_ERROR;
}
