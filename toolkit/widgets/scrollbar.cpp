/*
 * scrollbar.cpp --
 *
 *	Placeholder for the scrollbar widget until it is built.
 */

#include "toolkit.h"

int
Vorn_ScrollbarCmd(ClientData, Tcl_Interp *interp, int, const char *[])
{
    Tcl_SetResult(interp, (char *) "scrollbar: not built yet", TCL_STATIC);
    return TCL_ERROR;
}
