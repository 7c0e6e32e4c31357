/*
 * menubutton.cpp --
 *
 *	Placeholder for the menubutton widget until it is built.
 */

#include "toolkit.h"

int
Vorn_MenubuttonCmd(ClientData, Tcl_Interp *interp, int, const char *[])
{
    Tcl_SetResult(interp, (char *) "menubutton: not built yet", TCL_STATIC);
    return TCL_ERROR;
}
