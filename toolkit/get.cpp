/*
 * get.cpp --
 *
 *	Parsers and printers of the toolkit's small option values: colour
 *	names, attribute lists, anchor positions, justification styles,
 *	whole numbers and coordinates. Each parser takes the interpreter,
 *	the text and a pointer to the result, returns TCL_OK or TCL_ERROR,
 *	and leaves its message in the interpreter result on failure.
 */

#include <limits.h>
#include <string.h>

#include "toolkit.h"

typedef struct NamedValue {
    const char *name;
    int value;
} NamedValue;

/*
 * Names are matched as prefixes in table order, so the order decides
 * what an abbreviation means (b is black, g green, ...).
 */

static const NamedValue colorTable[] = {
    {"black",	VC_COLOR_BLACK},
    {"blue",	VC_COLOR_BLUE},
    {"cyan",	VC_COLOR_CYAN},
    {"green",	VC_COLOR_GREEN},
    {"magenta",	VC_COLOR_MAGENTA},
    {"red",	VC_COLOR_RED},
    {"white",	VC_COLOR_WHITE},
    {"yellow",	VC_COLOR_YELLOW},
    {NULL,	0}
};

/*
 * Attribute bits. "dim" has no bit of its own on this terminal layer;
 * "standout" is bold and reverse together, so it prints after both.
 */

static const NamedValue attrTable[] = {
    {"blink",	  (int) VC_A_BLINK},
    {"bold",	  (int) VC_A_BOLD},
    {"dim",	  0},
    {"normal",	  (int) VC_A_NORMAL},
    {"reverse",	  (int) VC_A_REVERSE},
    {"standout",  (int) VC_A_STANDOUT},
    {"underline", (int) VC_A_UNDERLINE},
    {NULL,	  0}
};

/* Indexed by VornAnchor and VornJustify. */

static const char *const anchorNames[] = {
    "n", "ne", "e", "se", "s", "sw", "w", "nw", "center"
};

static const char *const justifyNames[] = {
    "left", "right", "center", "fill"
};

/*
 * Leaves a message made of three parts in the interpreter result, when
 * there is an interpreter.
 */

static void
SetMessage(Tcl_Interp *interp, const char *before, const char *string,
	const char *after)
{
    if (interp != NULL) {
	Tcl_Obj *objPtr = Tcl_NewStringObj(before, -1);

	Tcl_AppendToObj(objPtr, string, -1);
	Tcl_AppendToObj(objPtr, after, -1);
	Tcl_SetObjResult(interp, objPtr);
    }
}

/*
 *----------------------------------------------------------------------
 * Vorn_GetColor --
 *	Parses a colour name or any abbreviation of one; the first name of
 *	the table that begins with the text wins. Stores the colour number
 *	in *colorPtr (when not NULL) on success.
 *----------------------------------------------------------------------
 */

int
Vorn_GetColor(Tcl_Interp *interp, const char *string, int *colorPtr)
{
    size_t length = strlen(string);
    const NamedValue *p;

    if (length > 0) {
	for (p = colorTable; p->name != NULL; p++) {
	    if (strncmp(p->name, string, length) == 0) {
		if (colorPtr != NULL) {
		    *colorPtr = p->value;
		}
		return TCL_OK;
	    }
	}
    }
    SetMessage(interp, "bad color \"", string, "\"");
    return TCL_ERROR;
}

/*
 *----------------------------------------------------------------------
 * Vorn_NameOfColor --
 *	Returns the static name of a colour number, or NULL when the number
 *	is not a colour of the table.
 *----------------------------------------------------------------------
 */

const char *
Vorn_NameOfColor(int color)
{
    const NamedValue *p;

    for (p = colorTable; p->name != NULL; p++) {
	if (p->value == color) {
	    return p->name;
	}
    }
    return NULL;
}

/*
 *----------------------------------------------------------------------
 * Vorn_GetAttr --
 *	Parses a list of attribute names, each possibly abbreviated, into
 *	the OR of their bits; empty elements are skipped. The output word
 *	(when not NULL) is cleared once the list is split and collects the
 *	bits name by name, so on a bad name it keeps the bits of the names
 *	before it. A list syntax error leaves it untouched.
 *----------------------------------------------------------------------
 */

int
Vorn_GetAttr(Tcl_Interp *interp, const char *string, int *attrPtr)
{
    int argc, i, scratch;
    const char **argv;
    const NamedValue *p;

    if (Tcl_SplitList(interp, string, &argc, &argv) != TCL_OK) {
	return TCL_ERROR;
    }
    if (attrPtr == NULL) {
	attrPtr = &scratch;
    }
    *attrPtr = 0;
    for (i = 0; i < argc; i++) {
	size_t length = strlen(argv[i]);

	if (length == 0) {
	    continue;
	}
	for (p = attrTable; p->name != NULL; p++) {
	    if (strncmp(p->name, argv[i], length) == 0) {
		break;
	    }
	}
	if (p->name == NULL) {
	    SetMessage(interp, "bad attribute \"", string, "\"");
	    Tcl_Free((char *) argv);
	    return TCL_ERROR;
	}
	*attrPtr |= p->value;
    }
    Tcl_Free((char *) argv);
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * Vorn_NameOfAttr --
 *	Returns a list of the names whose bits are all set in attr, in
 *	table order, or "normal" for 0 and -1. Bits that no name carries
 *	are ignored. The string is newly allocated; the caller frees it
 *	with ckfree.
 *----------------------------------------------------------------------
 */

char *
Vorn_NameOfAttr(int attr)
{
    Tcl_DString ds;
    const NamedValue *p;
    char *result;

    Tcl_DStringInit(&ds);
    if (attr == 0 || attr == -1) {
	Tcl_DStringAppend(&ds, "normal", -1);
    } else {
	for (p = attrTable; p->name != NULL; p++) {
	    if (p->value != 0 && (attr & p->value) == p->value) {
		Tcl_DStringAppendElement(&ds, p->name);
	    }
	}
    }
    result = (char *) ckalloc(Tcl_DStringLength(&ds) + 1);
    memcpy(result, Tcl_DStringValue(&ds), Tcl_DStringLength(&ds) + 1);
    Tcl_DStringFree(&ds);
    return result;
}

/*
 *----------------------------------------------------------------------
 * Vorn_GetAnchor --
 *	Parses an anchor position. Only "center" may be abbreviated; the
 *	compass points must be given exactly. Stores the anchor on success.
 *----------------------------------------------------------------------
 */

int
Vorn_GetAnchor(Tcl_Interp *interp, const char *string, VornAnchor *anchorPtr)
{
    VornAnchor anchor = -1;

    switch (string[0]) {
    case 'c':
	if (strncmp("center", string, strlen(string)) == 0) {
	    anchor = VORN_ANCHOR_CENTER;
	}
	break;
    case 'e':
	if (string[1] == '\0') {
	    anchor = VORN_ANCHOR_E;
	}
	break;
    case 'w':
	if (string[1] == '\0') {
	    anchor = VORN_ANCHOR_W;
	}
	break;
    case 'n':
	if (string[1] == '\0') {
	    anchor = VORN_ANCHOR_N;
	} else if (string[2] == '\0') {
	    if (string[1] == 'e') {
		anchor = VORN_ANCHOR_NE;
	    } else if (string[1] == 'w') {
		anchor = VORN_ANCHOR_NW;
	    }
	}
	break;
    case 's':
	if (string[1] == '\0') {
	    anchor = VORN_ANCHOR_S;
	} else if (string[2] == '\0') {
	    if (string[1] == 'e') {
		anchor = VORN_ANCHOR_SE;
	    } else if (string[1] == 'w') {
		anchor = VORN_ANCHOR_SW;
	    }
	}
	break;
    }
    if (anchor < 0) {
	SetMessage(interp, "bad anchor position \"", string,
		"\": must be n, ne, e, se, s, sw, w, nw, or center");
	return TCL_ERROR;
    }
    *anchorPtr = anchor;
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * Vorn_NameOfAnchor --
 *	Returns the static name of an anchor position.
 *----------------------------------------------------------------------
 */

const char *
Vorn_NameOfAnchor(VornAnchor anchor)
{
    if (anchor < VORN_ANCHOR_N || anchor > VORN_ANCHOR_CENTER) {
	return "unknown anchor position";
    }
    return anchorNames[anchor];
}

/*
 *----------------------------------------------------------------------
 * Vorn_GetJustify --
 *	Parses a justification style, any non-empty abbreviation allowed.
 *	Stores the style on success.
 *----------------------------------------------------------------------
 */

int
Vorn_GetJustify(Tcl_Interp *interp, const char *string,
	VornJustify *justifyPtr)
{
    size_t length = strlen(string);
    VornJustify justify = -1;

    if (length > 0) {
	switch (string[0]) {
	case 'l':
	    if (strncmp("left", string, length) == 0) {
		justify = VORN_JUSTIFY_LEFT;
	    }
	    break;
	case 'r':
	    if (strncmp("right", string, length) == 0) {
		justify = VORN_JUSTIFY_RIGHT;
	    }
	    break;
	case 'c':
	    if (strncmp("center", string, length) == 0) {
		justify = VORN_JUSTIFY_CENTER;
	    }
	    break;
	case 'f':
	    if (strncmp("fill", string, length) == 0) {
		justify = VORN_JUSTIFY_FILL;
	    }
	    break;
	}
    }
    if (justify < 0) {
	SetMessage(interp, "bad justification \"", string,
		"\": must be left, right, center, or fill");
	return TCL_ERROR;
    }
    *justifyPtr = justify;
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * Vorn_NameOfJustify --
 *	Returns the static name of a justification style.
 *----------------------------------------------------------------------
 */

const char *
Vorn_NameOfJustify(VornJustify justify)
{
    if (justify < VORN_JUSTIFY_LEFT || justify > VORN_JUSTIFY_FILL) {
	return "unknown justification style";
    }
    return justifyNames[justify];
}

/*
 *----------------------------------------------------------------------
 * Vorn_GetInt --
 *	Parses a whole number as Tcl_GetInt does, with its messages, but
 *	refuses the numbers beyond the range of an int that Tcl_GetInt
 *	takes and wraps (4294967295 would be -1) with Tcl's own message for
 *	numbers too large. Stores the number on success.
 *----------------------------------------------------------------------
 */

int
Vorn_GetInt(Tcl_Interp *interp, const char *string, int *intPtr)
{
    Tcl_Obj *objPtr = Tcl_NewStringObj(string, -1);
    double d;
    int value, code;

    Tcl_IncrRefCount(objPtr);
    code = Tcl_GetIntFromObj(interp, objPtr, &value);

    /* Any text that is an integer reads as a double too, unwrapped. */
    if (code == TCL_OK && (Tcl_GetDoubleFromObj(NULL, objPtr, &d) != TCL_OK
	    || d < (double) INT_MIN || d > (double) INT_MAX)) {
	if (interp != NULL) {
	    Tcl_SetObjResult(interp, Tcl_NewStringObj(
		    "integer value too large to represent", -1));
	}
	code = TCL_ERROR;
    }
    Tcl_DecrRefCount(objPtr);
    if (code == TCL_OK) {
	*intPtr = value;
    }
    return code;
}

/*
 *----------------------------------------------------------------------
 * Vorn_GetCoord --
 *	Parses a distance in character cells: a whole number within the
 *	range of an int, not negative. The window is not consulted.
 *	Stores it on success.
 *----------------------------------------------------------------------
 */

int
Vorn_GetCoord(Tcl_Interp *interp, VornWindow *winPtr, const char *string,
	int *intPtr)
{
    int value;

    (void) winPtr;
    if (Vorn_GetInt(interp, string, &value) != TCL_OK) {
	return TCL_ERROR;
    }
    if (value < 0) {
	if (interp != NULL) {
	    Tcl_SetObjResult(interp,
		    Tcl_NewStringObj("coordinate may not be negative", -1));
	}
	return TCL_ERROR;
    }
    *intPtr = value;
    return TCL_OK;
}
