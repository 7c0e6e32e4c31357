/*
 * menu.cpp --
 *
 *	Placeholder for the menu widget until it is built.
 */

#include "toolkit.h"

int
Vorn_MenuCmd(ClientData, Tcl_Interp *interp, int, const char *[])
{
    Tcl_SetResult(interp, (char *) "menu: not built yet", TCL_STATIC);
    return TCL_ERROR;
}
