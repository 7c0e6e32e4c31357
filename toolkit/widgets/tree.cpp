/*
 * tree.cpp --
 *
 *	Placeholder for the tree widget until it is built.
 */

#include "toolkit.h"

int
Vorn_TreeCmd(ClientData, Tcl_Interp *interp, int, const char *[])
{
    Tcl_SetResult(interp, (char *) "tree: not built yet", TCL_STATIC);
    return TCL_ERROR;
}
