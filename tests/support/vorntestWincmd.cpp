/*
 * vorntestWincmd.cpp --
 *
 *	Test-support commands for the window commands: testwincmd handlers
 *	path answers how many event handlers the window has, so that tests
 *	can tell that a wait took its handler away again.
 */

#include <string.h>

#include "toolkit.h"

static int
TestwincmdCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    VornWindow *mainWin, *winPtr;
    int count = 0;

    if (argc != 3 || strcmp(argv[1], "handlers") != 0) {
	Tcl_SetResult(interp, (char *) "usage: testwincmd handlers path",
		TCL_STATIC);
	return TCL_ERROR;
    }
    mainWin = Vorn_MainWindow(interp);
    if (mainWin == NULL) {
	return TCL_ERROR;
    }
    winPtr = Vorn_NameToWindow(interp, argv[2], mainWin);
    if (winPtr == NULL) {
	return TCL_ERROR;
    }
    for (VornEventHandler *h = winPtr->handlerList; h != NULL; h = h->next) {
	count++;
    }
    Tcl_SetObjResult(interp, Tcl_NewIntObj(count));
    return TCL_OK;
}

extern "C" int
VorntestWincmd_Init(Tcl_Interp *interp)
{
    Tcl_CreateCommand(interp, "testwincmd", TestwincmdCmd, NULL, NULL);
    return TCL_OK;
}
