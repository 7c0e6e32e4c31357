/*
 * vornsh.cpp --
 *
 *	The windowing shell: Tcl with SQLite and the Vorn toolkit, started
 *	through the toolkit's main procedure.
 */

#include "toolkit.h"
#include "dos.h"

/* SQLite's Tcl interface ships without a header. */

extern "C" int Sqlite3_Init(Tcl_Interp *interp);
#ifndef VORN_NO_TEST_COMMANDS
extern "C" int Vorntest_Init(Tcl_Interp *interp);
#endif

static int	Vornsh_AppInit(Tcl_Interp *interp);

int
main(int argc, char **argv)
{
    Vorn_Main(argc, argv, Vornsh_AppInit);
    return 0;
}

/*
 *----------------------------------------------------------------------
 * Vornsh_AppInit --
 *	Initialises the MS-DOS additions, Tcl, SQLite and the toolkit in
 *	interp. The test-support commands are only registered, for
 *	`load {} Vorntest`, and left out of the installed program. Returns
 *	TCL_OK or TCL_ERROR.
 *----------------------------------------------------------------------
 */

static int
Vornsh_AppInit(Tcl_Interp *interp)
{
    Dos_InitInterp(interp);
    if (Tcl_Init(interp) == TCL_ERROR) {
	return TCL_ERROR;
    }
    if (Sqlite3_Init(interp) == TCL_ERROR) {
	return TCL_ERROR;
    }
    Tcl_StaticPackage(interp, "Sqlite3", Sqlite3_Init, NULL);
    if (Vorn_Init(interp) == TCL_ERROR) {
	return TCL_ERROR;
    }
    Tcl_StaticPackage(interp, "Vorn", Vorn_Init, NULL);
#ifndef VORN_NO_TEST_COMMANDS
    Tcl_StaticPackage(NULL, "Vorntest", Vorntest_Init, NULL);
#endif
    Tcl_SetVar2(interp, "tcl_rcFileName", NULL, "~/.vornshrc",
	    TCL_GLOBAL_ONLY);
    return TCL_OK;
}
