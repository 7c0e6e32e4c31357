/* Placeholder: the exec command is being written. */
#include "dos.h"
void DosInstallExec(Tcl_Interp *) {}
