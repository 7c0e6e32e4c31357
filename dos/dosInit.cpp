/*
 * dosInit.cpp --
 *
 *	Installs the MS-DOS additions into an interpreter. The programs call
 *	this first thing in their application-init procedures, before the
 *	interpreter's library is initialised, so that the system encoding
 *	and the commands are in place for everything that follows.
 */

#include "dos.h"

void
Dos_InitInterp(Tcl_Interp *interp)
{
    DosSetSystemEncoding();
    DosInstallExec(interp);
    DosInstallFileCmds(interp);
}
