/*
 * frame.cpp --
 *
 *	The frame widget, which "." is. For now a frame has no options of
 *	its own and no widget command: its window shows the window's own
 *	colours, which the window core clears it to.
 */

#include "toolkit.h"

/*
 *----------------------------------------------------------------------
 * InitFrame --
 *	Makes an existing window a frame. Returns TCL_OK with the path name
 *	as result.
 *----------------------------------------------------------------------
 */

int
InitFrame(Tcl_Interp *interp, VornWindow *winPtr, int, const char *[])
{
    Tcl_SetResult(interp, winPtr->pathName, TCL_VOLATILE);
    return TCL_OK;
}
