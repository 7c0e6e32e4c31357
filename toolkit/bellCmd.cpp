/*
 * bellCmd.cpp --
 *
 *	The bell command: rings the terminal bell.
 */

#include "toolkit.h"

/*
 *----------------------------------------------------------------------
 * Vorn_BellCmd --
 *	bell ?anything ...?: sounds the terminal bell and writes the
 *	terminal at once, so the sound is not held back until the next
 *	screen update. Arguments are ignored.
 *----------------------------------------------------------------------
 */

int
Vorn_BellCmd(ClientData, Tcl_Interp *, int, const char *[])
{
    Vc_Beep();
    Vc_DoUpdate();
    return TCL_OK;
}
