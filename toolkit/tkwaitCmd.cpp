/*
 * tkwaitCmd.cpp --
 *
 *	The tkwait command: runs the event loop until a global variable is
 *	written or unset, until a window is mapped, unmapped, exposed or
 *	destroyed, or until a window is destroyed.
 */

#include <string.h>

#include "toolkit.h"

/*
 * What one wait watches for, on the command's stack: the handler or
 * trace procedure sets done; destroyed records that the window's Destroy
 * event arrived, after which the window record must not be used.
 */

typedef struct WaitRecord {
    int done;
    int destroyed;
} WaitRecord;

#define VISIBILITY_MASK	(VornUnmap | VornMap | VornExpose | VornDestroy)

static char *
WaitVariableProc(ClientData clientData, Tcl_Interp *, const char *,
	const char *, int)
{
    ((WaitRecord *) clientData)->done = 1;
    return NULL;
}

static void
WaitVisibilityProc(ClientData clientData, VornEvent *eventPtr)
{
    WaitRecord *waitPtr = (WaitRecord *) clientData;

    if (eventPtr->type == VornDestroy) {
	waitPtr->destroyed = 1;
    }
    waitPtr->done = 1;
}

static void
WaitWindowProc(ClientData clientData, VornEvent *eventPtr)
{
    WaitRecord *waitPtr = (WaitRecord *) clientData;

    if (eventPtr->type == VornDestroy) {
	waitPtr->destroyed = 1;
	waitPtr->done = 1;
    }
}

/*
 * Serves events, waiting for them, until the wait is over.
 */

static void
WaitUntilDone(WaitRecord *waitPtr)
{
    while (!waitPtr->done) {
	Tcl_DoOneEvent(0);
    }
}

/*
 * A window still has its name while its Destroy event is being
 * dispatched (a Destroy binding of its own may wait on it). That event
 * will not come again, so a wait on such a window is over before it
 * starts.
 */

static int
DestroyDelivered(VornWindow *winPtr)
{
    return (winPtr->flags & VORN_DESTROY_SENT) != 0;
}

/*
 *----------------------------------------------------------------------
 * Vorn_TkwaitCmd --
 *	tkwait variable|visibility|window name. Returns once the awaited
 *	change happened, with an empty result; scripts and further waits
 *	run meanwhile. A bad kind, window or variable returns an error
 *	before any wait. A wait on a window whose Destroy event has been
 *	delivered already returns at once.
 *----------------------------------------------------------------------
 */

int
Vorn_TkwaitCmd(ClientData clientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    VornWindow *mainWin = (VornWindow *) clientData;
    VornWindow *winPtr;
    WaitRecord wait;
    size_t length;
    char c;

    if (argc != 3) {
	Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		" variable|visible|window name\"", NULL);
	return TCL_ERROR;
    }
    wait.done = 0;
    wait.destroyed = 0;
    c = argv[1][0];
    length = strlen(argv[1]);
    if (c == 'v' && length >= 2
	    && strncmp(argv[1], "variable", length) == 0) {
	if (Tcl_TraceVar2(interp, argv[2], NULL,
		TCL_GLOBAL_ONLY | TCL_TRACE_WRITES | TCL_TRACE_UNSETS,
		WaitVariableProc, &wait) != TCL_OK) {
	    return TCL_ERROR;
	}
	WaitUntilDone(&wait);
	Tcl_UntraceVar2(interp, argv[2], NULL,
		TCL_GLOBAL_ONLY | TCL_TRACE_WRITES | TCL_TRACE_UNSETS,
		WaitVariableProc, &wait);
    } else if (c == 'v' && length >= 2
	    && strncmp(argv[1], "visibility", length) == 0) {
	winPtr = Vorn_NameToWindow(interp, argv[2], mainWin);
	if (winPtr == NULL) {
	    return TCL_ERROR;
	}

	/*
	 * The record stays readable through the wait. Its handlers are
	 * freed with it only once its Destroy event was sent; until then
	 * the handler, which points into this stack frame, must be taken
	 * off here.
	 */

	if (!DestroyDelivered(winPtr)) {
	    Tcl_Preserve(winPtr);
	    Vorn_CreateEventHandler(winPtr, VISIBILITY_MASK,
		    WaitVisibilityProc, &wait);
	    WaitUntilDone(&wait);
	    if (!wait.destroyed) {
		Vorn_DeleteEventHandler(winPtr, VISIBILITY_MASK,
			WaitVisibilityProc, &wait);
	    }
	    Tcl_Release(winPtr);
	}
    } else if (c == 'w' && strncmp(argv[1], "window", length) == 0) {
	winPtr = Vorn_NameToWindow(interp, argv[2], mainWin);
	if (winPtr == NULL) {
	    return TCL_ERROR;
	}
	if (!DestroyDelivered(winPtr)) {
	    Vorn_CreateEventHandler(winPtr, VornDestroy, WaitWindowProc,
		    &wait);
	    WaitUntilDone(&wait);
	}
    } else {
	Tcl_AppendResult(interp, "bad option \"", argv[1],
		"\": must be variable, visibility, or window", NULL);
	return TCL_ERROR;
    }
    Tcl_ResetResult(interp);
    return TCL_OK;
}
