/*
 * tclsh.cpp --
 *
 *	The plain shells tclsh and tclsh-nonet: Tcl's own main procedure
 *	with SQLite's Tcl interface and the MS-DOS additions. The two
 *	programs differ only in the socket layer they link.
 */

#include <tcl.h>

#include "dos.h"

/* SQLite's Tcl interface ships without a header. */

extern "C" int Sqlite3_Init(Tcl_Interp *interp);

static int	Tclsh_AppInit(Tcl_Interp *interp);

int
main(int argc, char **argv)
{
    Tcl_Interp *interp;

    Tcl_FindExecutable(argv[0]);
    interp = Tcl_CreateInterp();
    Tcl_MainEx(argc, argv, Tclsh_AppInit, interp);
    return 0;
}

/*
 *----------------------------------------------------------------------
 * Tclsh_AppInit --
 *	Initialises the interpreter: the MS-DOS additions, Tcl's library,
 *	SQLite (also as the static package "Sqlite3") and the start-up
 *	file name. Returns TCL_OK or TCL_ERROR.
 *----------------------------------------------------------------------
 */

static int
Tclsh_AppInit(Tcl_Interp *interp)
{
    Dos_InitInterp(interp);
    if (Tcl_Init(interp) == TCL_ERROR) {
	return TCL_ERROR;
    }
    if (Sqlite3_Init(interp) == TCL_ERROR) {
	return TCL_ERROR;
    }
    Tcl_StaticPackage(interp, "Sqlite3", Sqlite3_Init, NULL);
    Tcl_ObjSetVar2(interp, Tcl_NewStringObj("tcl_rcFileName", -1), NULL,
	    Tcl_NewStringObj("~/tclsh.rc", -1), TCL_GLOBAL_ONLY);
    return TCL_OK;
}
