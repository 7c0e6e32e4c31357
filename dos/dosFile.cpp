/* Placeholder: file attributes and volumes are being written. */
#include "dos.h"
void DosInstallFileCmds(Tcl_Interp *) {}
