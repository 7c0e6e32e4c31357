/*
 * grid.cpp --
 *
 *	Placeholder for the grid command until it is built.
 */

#include "toolkit.h"

int
Vorn_GridCmd(ClientData, Tcl_Interp *interp, int, const char *[])
{
    Tcl_SetResult(interp, (char *) "grid: not built yet", TCL_STATIC);
    return TCL_ERROR;
}
