/*
 * vorntestText.cpp --
 *
 *	Test-support commands for text measuring and drawing.
 */

#include "toolkit.h"

extern "C" int
VorntestText_Init(Tcl_Interp *)
{
    return TCL_OK;
}
