/*
 * listbox.cpp --
 *
 *	Placeholder for the listbox widget until it is built.
 */

#include "toolkit.h"

int
Vorn_ListboxCmd(ClientData, Tcl_Interp *interp, int, const char *[])
{
    Tcl_SetResult(interp, (char *) "listbox: not built yet", TCL_STATIC);
    return TCL_ERROR;
}
