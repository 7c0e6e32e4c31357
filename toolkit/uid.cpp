/*
 * uid.cpp --
 *
 *	The uid table: one process-wide copy of every interned string, so
 *	that two uids are equal exactly when their addresses are. Uids are
 *	never freed; the table is made on first use and lives until the
 *	process ends.
 */

#include "toolkit.h"

static Tcl_HashTable uidTable;
static int uidTableReady = 0;

/*
 *----------------------------------------------------------------------
 * Vorn_GetUid --
 *	Returns the uid of the text: the table's own copy of it, the same
 *	pointer for every call with equal text. The caller's string is not
 *	kept. Creates the table and the entry as needed.
 *----------------------------------------------------------------------
 */

VornUid
Vorn_GetUid(const char *string)
{
    Tcl_HashEntry *hPtr;
    int isNew;

    if (!uidTableReady) {
	Tcl_InitHashTable(&uidTable, TCL_STRING_KEYS);
	uidTableReady = 1;
    }
    hPtr = Tcl_CreateHashEntry(&uidTable, string, &isNew);
    return (VornUid) Tcl_GetHashKey(&uidTable, hPtr);
}
