/*
 * message.cpp --
 *
 *	Placeholder for the message widget until it is built.
 */

#include "toolkit.h"

int
Vorn_MessageCmd(ClientData, Tcl_Interp *interp, int, const char *[])
{
    Tcl_SetResult(interp, (char *) "message: not built yet", TCL_STATIC);
    return TCL_ERROR;
}
