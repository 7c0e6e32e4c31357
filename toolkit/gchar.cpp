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

#include "toolkit.h"

typedef struct GChar {
    const char *name;
    int value;
} GChar;

/*
 * The names with their current values, which start as the
 * alternate-character-set bit with the VT100 line-drawing letter. No
 * names are ever added. The order is that of the graphic bytes 0x81 to
 * 0x99 of the "ISO8859" display encoding, which draw these characters
 * (VornGCharByIndex).
 */

static GChar gchars[] = {
    {"ulcorner",	(int) VC_ACS('l')},
    {"llcorner",	(int) VC_ACS('m')},
    {"urcorner",	(int) VC_ACS('k')},
    {"lrcorner",	(int) VC_ACS('j')},
    {"ltee",		(int) VC_ACS('t')},
    {"rtee",		(int) VC_ACS('u')},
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
    {"block",		(int) VC_ACS('0')}
};

#define NUM_GCHARS	((int) (sizeof(gchars) / sizeof(gchars[0])))

/* Name -> its GChar entry; filled on first use. */

static Tcl_HashTable gcharTable;
static int gcharTableInit = 0;

/*
 *----------------------------------------------------------------------
 * FindGChar --
 *	Returns the entry of a graphic-character name, creating and
 *	filling the name table on first use; NULL for an unknown name, with
 *	the message left in interp when one is given.
 *----------------------------------------------------------------------
 */

static GChar *
FindGChar(Tcl_Interp *interp, const char *name)
{
    Tcl_HashEntry *hPtr;

    if (!gcharTableInit) {
	int isNew;

	Tcl_InitHashTable(&gcharTable, TCL_STRING_KEYS);
	for (int i = 0; i < NUM_GCHARS; i++) {
	    hPtr = Tcl_CreateHashEntry(&gcharTable, gchars[i].name, &isNew);
	    Tcl_SetHashValue(hPtr, &gchars[i]);
	}
	gcharTableInit = 1;
    }
    hPtr = Tcl_FindHashEntry(&gcharTable, name);
    if (hPtr == NULL) {
	if (interp != NULL) {
	    Tcl_AppendResult(interp, "bad gchar \"", name, "\"", NULL);
	}
	return NULL;
    }
    return (GChar *) Tcl_GetHashValue(hPtr);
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
    GChar *gPtr = FindGChar(interp, name);

    if (gPtr == NULL) {
	return TCL_ERROR;
    }
    if (valuePtr != NULL) {
	*valuePtr = gPtr->value;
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
    GChar *gPtr = FindGChar(interp, name);

    if (gPtr == NULL) {
	return TCL_ERROR;
    }
    gPtr->value = value;
    return TCL_OK;
}

/*
 * Returns the current value of the graphic character at index (from 0)
 * of the table above, for the display byte 0x81 + index.
 */

int
VornGCharByIndex(int index)
{
    VORN_ASSERT(index >= 0 && index < NUM_GCHARS, "VornGCharByIndex");
    return gchars[index].value;
}
