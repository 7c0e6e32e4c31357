/*
 * values.cpp --
 *
 *	Fuzz target of the value parsers: colours, attribute lists,
 *	anchors, justify words, coordinates, graphic-character names and
 *	borders. The first byte of the input picks the parser, the rest is
 *	the value; what parses is printed again and must parse the same.
 */

#include <stdlib.h>

#include "fuzz.h"

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Tcl_Interp *interp = FuzzInterp();
    char *s;
    int value, again;

    if (size < 1) {
	return 0;
    }
    s = FuzzString(data + 1, size - 1);
    switch (data[0] % 7) {
    case 0:
	if (Vorn_GetColor(interp, s, &value) == TCL_OK
		&& (Vorn_GetColor(interp, Vorn_NameOfColor(value), &again)
		    != TCL_OK || again != value)) {
	    abort();
	}
	break;
    case 1:
	if (Vorn_GetAttr(interp, s, &value) == TCL_OK) {
	    char *name = Vorn_NameOfAttr(value);

	    if (Vorn_GetAttr(interp, name, &again) != TCL_OK
		    || again != value) {
		abort();
	    }
	    ckfree(name);
	}
	break;
    case 2: {
	VornAnchor anchor, anchor2;

	if (Vorn_GetAnchor(interp, s, &anchor) == TCL_OK
		&& (Vorn_GetAnchor(interp, Vorn_NameOfAnchor(anchor),
		    &anchor2) != TCL_OK || anchor2 != anchor)) {
	    abort();
	}
	break;
    }
    case 3: {
	VornJustify justify, justify2;

	if (Vorn_GetJustify(interp, s, &justify) == TCL_OK
		&& (Vorn_GetJustify(interp, Vorn_NameOfJustify(justify),
		    &justify2) != TCL_OK || justify2 != justify)) {
	    abort();
	}
	break;
    }
    case 4:
	Vorn_GetCoord(interp, NULL, s, &value);
	break;
    case 5:
	Vorn_GetGChar(interp, s, &value);
	break;
    default: {
	VornBorder *borderPtr = Vorn_GetBorder(interp, s);

	if (borderPtr != NULL) {
	    VornBorder *againPtr = Vorn_GetBorder(interp,
		    Vorn_NameOfBorder(borderPtr));

	    if (againPtr == NULL || memcmp(againPtr->chars, borderPtr->chars,
		    sizeof(borderPtr->chars)) != 0) {
		abort();
	    }
	    Vorn_FreeBorder(againPtr);
	    Vorn_FreeBorder(borderPtr);
	}
	break;
    }
    }
    ckfree(s);
    return 0;
}
