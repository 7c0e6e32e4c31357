/*
 * text.cpp --
 *
 *	The text widget: its record, the creation command "text", the
 *	option table and configuration, the widget command with insert,
 *	delete, get, index, compare and debug, the widget's events and its
 *	destruction.
 */

#include "text.h"

int
Vorn_TextCmd(ClientData clientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    (void) clientData; (void) argc; (void) argv;
    Tcl_SetResult(interp, (char *) "the text widget is not built yet",
	    TCL_STATIC);
    return TCL_ERROR;
}
