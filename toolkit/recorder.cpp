/*
 * recorder.cpp --
 *
 *	Placeholder for the recorder command until it is built.
 */

#include "toolkit.h"

int
Vorn_RecorderCmd(ClientData, Tcl_Interp *interp, int, const char *[])
{
    Tcl_SetResult(interp, (char *) "recorder: not built yet", TCL_STATIC);
    return TCL_ERROR;
}
