/*
 * place.cpp --
 *
 *	Placeholder for the place command until it is built.
 */

#include "toolkit.h"

int
Vorn_PlaceCmd(ClientData, Tcl_Interp *interp, int, const char *[])
{
    Tcl_SetResult(interp, (char *) "place: not built yet", TCL_STATIC);
    return TCL_ERROR;
}
