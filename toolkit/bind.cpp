/*
 * bind.cpp --
 *
 *	Binding tables: sets of bindings from event patterns to scripts for
 *	binding objects. For now a table holds no bindings; the pattern
 *	matcher and the bind command fill this file in.
 */

#include "toolkit.h"

struct VornBindingTable {
    Tcl_Interp *interp;
};

/*
 *----------------------------------------------------------------------
 * Vorn_CreateBindingTable --
 *	Returns a new, empty binding table for interp.
 *----------------------------------------------------------------------
 */

VornBindingTable *
Vorn_CreateBindingTable(Tcl_Interp *interp)
{
    VornBindingTable *bindPtr =
	    (VornBindingTable *) ckalloc(sizeof(VornBindingTable));

    bindPtr->interp = interp;
    return bindPtr;
}

void
Vorn_DeleteBindingTable(VornBindingTable *bindPtr)
{
    if (bindPtr != NULL) {
	ckfree(bindPtr);
    }
}

void
Vorn_DeleteAllBindings(VornBindingTable *, ClientData)
{
}
