/*
 * entry.cpp --
 *
 *	Placeholder for the entry widget until it is built.
 */

#include "toolkit.h"

int
Vorn_EntryCmd(ClientData, Tcl_Interp *interp, int, const char *[])
{
    Tcl_SetResult(interp, (char *) "entry: not built yet", TCL_STATIC);
    return TCL_ERROR;
}
