/*
 * focus.cpp --
 *
 *	The keyboard focus. The application has one focus window, which
 *	receives key presses and barcodes and alone may show the terminal
 *	cursor; each toplevel remembers the window inside it that last had
 *	the focus, so that the focus returns there when the toplevel comes
 *	to the top again. Also the focus command.
 */

#include "toolkit.h"

#include <string.h>

/*
 * A bound on FocusOut handlers that keep moving the focus elsewhere.
 */

#define MAX_FOCUS_ROUNDS 100

/*
 * Sends a FocusIn or FocusOut event to winPtr at once.
 */

static void
SendFocusEvent(
    VornWindow *winPtr,
    int type)
{
    VornEvent event;

    memset(&event, 0, sizeof(event));
    event.type = type;
    event.window = winPtr;
    Vorn_HandleEvent(winPtr->mainPtr, &event);
}

/*
 * Returns 1 when winPtr is still a live window of mainPtr, which is
 * still the application. Focus events run handlers and bindings, which
 * may destroy windows or the whole application.
 */

static int
IsLive(
    VornMainInfo *mainPtr,
    VornWindow *winPtr)
{
    return mainPtr == vornMainInfoPtr && winPtr != NULL
	    && Tcl_FindHashEntry(&mainPtr->winTable, (char *) winPtr) != NULL;
}

/*
 *----------------------------------------------------------------------
 *
 * Vorn_SetFocus --
 *
 *	Gives the focus to winPtr. The old focus window receives
 *	FocusOut; when the focus moves into another toplevel, the old
 *	toplevel remembers its focus window and the new one is raised to
 *	the top. A mapped window receives FocusIn now, an unmapped one when
 *	it is mapped.
 *
 * Results:
 *	None.
 *
 * Side effects:
 *	Changes the focus, may restack toplevels, requests a screen
 *	update, runs the focus handlers and bindings.
 *
 *----------------------------------------------------------------------
 */

void
Vorn_SetFocus(
    VornWindow *winPtr)
{
    VornMainInfo *mainPtr = winPtr->mainPtr;
    VornWindow *lost = NULL, *lostTop = NULL, *newTop;
    int rounds = 0;

    if (mainPtr->focusPtr == winPtr) {
	return;
    }

    /*
     * A FocusOut handler may move the focus itself; whichever window
     * holds it once the handlers are done is the one that loses it.
     */

    while (mainPtr->focusPtr != NULL && mainPtr->focusPtr != winPtr
	    && rounds++ < MAX_FOCUS_ROUNDS) {
	lost = mainPtr->focusPtr;
	lostTop = VornToplevelOf(lost);
	SendFocusEvent(lost, VornFocusOut);
	if (!IsLive(mainPtr, winPtr)) {
	    return;
	}
	if (mainPtr->focusPtr == lost) {
	    break;
	}
    }
    if (mainPtr->focusPtr == winPtr) {
	return;
    }

    mainPtr->focusPtr = winPtr;

    newTop = VornToplevelOf(winPtr);
    if (newTop != lostTop) {
	if (lostTop != NULL && IsLive(mainPtr, lostTop)
		&& IsLive(mainPtr, lost)) {
	    lostTop->focusPtr = lost;
	}
	Vorn_RestackWindow(newTop, 0, NULL);
	Vorn_EventuallyRefresh(mainPtr->winPtr);
    }

    if (winPtr->flags & VORN_MAPPED) {
	Vorn_EventuallyRefresh(winPtr);
	SendFocusEvent(winPtr, VornFocusIn);
    }
}

/*
 *----------------------------------------------------------------------
 *
 * UpdateToplevelFocus --
 *
 *	Called after the toplevel stack changed, with its new top-most
 *	toplevel: unless the focus is inside that toplevel already, the
 *	focus window's toplevel remembers it, it receives FocusOut, and
 *	the focus passes to the window topMost remembers, which receives
 *	FocusIn.
 *
 * Results:
 *	None.
 *
 * Side effects:
 *	Changes the focus and runs the focus handlers and bindings.
 *
 *----------------------------------------------------------------------
 */

void
UpdateToplevelFocus(
    VornWindow *topMost)
{
    VornMainInfo *mainPtr;
    VornWindow *focusPtr, *newFocus, *topPtr;
    int rounds = 0;

    if (topMost == NULL) {
	return;
    }
    mainPtr = topMost->mainPtr;
    while ((focusPtr = mainPtr->focusPtr) != NULL
	    && rounds++ < MAX_FOCUS_ROUNDS) {
	topPtr = VornToplevelOf(focusPtr);
	if (topPtr == topMost) {
	    return;
	}
	if (topPtr != NULL) {
	    topPtr->focusPtr = focusPtr;
	}
	SendFocusEvent(focusPtr, VornFocusOut);
	if (!IsLive(mainPtr, topMost)) {
	    return;
	}
	if (mainPtr->focusPtr == focusPtr) {
	    break;
	}
    }

    newFocus = topMost->focusPtr;
    if (newFocus == NULL) {
	newFocus = topMost;
    }
    mainPtr->focusPtr = newFocus;
    SendFocusEvent(newFocus, VornFocusIn);
}

/*
 *----------------------------------------------------------------------
 *
 * Vorn_FocusCmd --
 *
 *	The focus command: "focus" answers the focus window's path name,
 *	"focus pathName" gives the focus to that window ("focus {}" does
 *	nothing).
 *
 * Results:
 *	A standard Tcl result.
 *
 * Side effects:
 *	See Vorn_SetFocus.
 *
 *----------------------------------------------------------------------
 */

int
Vorn_FocusCmd(
    ClientData clientData,
    Tcl_Interp *interp,
    int argc,
    const char *argv[])
{
    VornWindow *mainWin = (VornWindow *) clientData;
    VornWindow *winPtr;

    if (argc == 1) {
	winPtr = mainWin->mainPtr->focusPtr;
	if (winPtr != NULL) {
	    Tcl_SetResult(interp, winPtr->pathName, TCL_VOLATILE);
	}
	return TCL_OK;
    }
    if (argc == 2 && argv[1][0] == '\0') {
	return TCL_OK;
    }
    if (argc == 2 && argv[1][0] == '.') {
	winPtr = Vorn_NameToWindow(interp, argv[1], mainWin);
	if (winPtr == NULL) {
	    return TCL_ERROR;
	}
	if (!(winPtr->flags & VORN_ALREADY_DEAD)) {
	    Vorn_SetFocus(winPtr);
	    Tcl_ResetResult(interp);
	}
	return TCL_OK;
    }
    Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
	    " ?pathName?\"", (char *) NULL);
    return TCL_ERROR;
}
