/*
 * gchar.cpp --
 *
 *	Graphic characters: the line-drawing and symbol characters that
 *	widgets, borders and scripts name instead of using a glyph's code.
 *	A process-wide table maps each of a fixed set of names to a cell
 *	value; it starts with the alternate-character-set characters and
 *	scripts may replace the values (curses gchar), e.g. for a terminal
 *	without line graphics.
 */

#include <stdint.h>

#include "toolkit.h"

typedef struct GCharInit {
    const char *name;
    int value;
} GCharInit;

/*
 * The names and their initial values: the alternate-character-set bit
 * with the VT100 line-drawing letter. No names are ever added.
 */

static const GCharInit gcharInit[] = {
    {"ulcorner",	(int) VC_ACS('l')},
    {"urcorner",	(int) VC_ACS('k')},
    {"llcorner",	(int) VC_ACS('m')},
    {"lrcorner",	(int) VC_ACS('j')},
    {"rtee",		(int) VC_ACS('u')},
    {"ltee",		(int) VC_ACS('t')},
    {"btee",		(int) VC_ACS('v')},
    {"ttee",		(int) VC_ACS('w')},
    {"hline",		(int) VC_ACS('q')},
    {"vline",		(int) VC_ACS('x')},
    {"plus",		(int) VC_ACS('n')},
    {"s1",		(int) VC_ACS('o')},
    {"s9",		(int) VC_ACS('s')},
    {"diamond",		(int) VC_ACS('`')},
    {"ckboard",		(int) VC_ACS('a')},
    {"degree",		(int) VC_ACS('f')},
    {"plminus",		(int) VC_ACS('g')},
    {"bullet",		(int) VC_ACS('~')},
    {"larrow",		(int) VC_ACS(',')},
    {"rarrow",		(int) VC_ACS('+')},
    {"darrow",		(int) VC_ACS('.')},
    {"uarrow",		(int) VC_ACS('-')},
    {"board",		(int) VC_ACS('h')},
    {"lantern",		(int) VC_ACS('i')},
    {"block",		(int) VC_ACS('0')},
    {NULL,		0}
};

static Tcl_HashTable gcharTable;
static int gcharTableInit = 0;

/*
 *----------------------------------------------------------------------
 * FindGChar --
 *	Returns the table entry of a graphic-character name, creating and
 *	filling the table on first use; NULL for an unknown name, with the
 *	message left in interp when one is given.
 *----------------------------------------------------------------------
 */

static Tcl_HashEntry *
FindGChar(Tcl_Interp *interp, const char *name)
{
    Tcl_HashEntry *hPtr;

    if (!gcharTableInit) {
	int isNew;

	Tcl_InitHashTable(&gcharTable, TCL_STRING_KEYS);
	for (const GCharInit *g = gcharInit; g->name != NULL; g++) {
	    hPtr = Tcl_CreateHashEntry(&gcharTable, g->name, &isNew);
	    Tcl_SetHashValue(hPtr, (ClientData) (intptr_t) g->value);
	}
	gcharTableInit = 1;
    }
    hPtr = Tcl_FindHashEntry(&gcharTable, name);
    if (hPtr == NULL && interp != NULL) {
	Tcl_AppendResult(interp, "bad gchar \"", name, "\"", NULL);
    }
    return hPtr;
}

/*
 *----------------------------------------------------------------------
 * Vorn_GetGChar --
 *	Stores the current value of the named graphic character in
 *	*valuePtr (when not NULL). Returns TCL_OK, or TCL_ERROR for an
 *	unknown name (message in interp, if given).
 *----------------------------------------------------------------------
 */

int
Vorn_GetGChar(Tcl_Interp *interp, const char *name, int *valuePtr)
{
    Tcl_HashEntry *hPtr = FindGChar(interp, name);

    if (hPtr == NULL) {
	return TCL_ERROR;
    }
    if (valuePtr != NULL) {
	*valuePtr = (int) (intptr_t) Tcl_GetHashValue(hPtr);
    }
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * Vorn_SetGChar --
 *	Replaces the value of an existing graphic character; it applies
 *	wherever the character is drawn next. Returns TCL_OK, or TCL_ERROR
 *	for an unknown name (message in interp).
 *----------------------------------------------------------------------
 */

int
Vorn_SetGChar(Tcl_Interp *interp, const char *name, int value)
{
    Tcl_HashEntry *hPtr = FindGChar(interp, name);

    if (hPtr == NULL) {
	return TCL_ERROR;
    }
    Tcl_SetHashValue(hPtr, (ClientData) (intptr_t) value);
    return TCL_OK;
}
