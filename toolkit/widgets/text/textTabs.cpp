/*
 * textTabs.cpp --
 *
 *	Tab-stop lists of the text widget and its tags: a list of columns,
 *	each optionally followed by its alignment (left, right, center or
 *	numeric, abbreviated at will).
 */

#include <string.h>

#include "text.h"

/* The alignment keywords, indexed by TEXT_TAB_LEFT ... TEXT_TAB_NUMERIC. */

static const char *const alignNames[] = {"left", "right", "center", "numeric"};

/* True when an element names an alignment rather than a column. */

static int
IsAlignWord(const char *element)
{
    return element[0] == 'l' || element[0] == 'r' || element[0] == 'c'
	    || element[0] == 'n';
}

/*
 *----------------------------------------------------------------------
 * VornTextGetTabs --
 *	Parses a tab-stop list. Returns a new array (freed with one ckfree),
 *	or NULL with a message in interp.
 *----------------------------------------------------------------------
 */

TextTabArray *
VornTextGetTabs(Tcl_Interp *interp, VornWindow *winPtr, const char *string)
{
    const char **elements;
    int count, numStops = 0;
    TextTabArray *tabArrayPtr;

    if (Tcl_SplitList(interp, string, &count, &elements) != TCL_OK) {
	return NULL;
    }
    for (int i = 0; i < count; i++) {
	if (!IsAlignWord(elements[i])) {
	    numStops++;
	}
    }
    tabArrayPtr = (TextTabArray *) ckalloc(sizeof(TextTabArray)
	    + (numStops > 0 ? numStops - 1 : 0) * sizeof(TextTab));
    tabArrayPtr->numTabs = 0;
    for (int i = 0; i < count; i++) {
	TextTab *tabPtr;
	Tcl_UniChar ch = 0;
	size_t length;
	int a;

	if (IsAlignWord(elements[i])) {
	    continue;
	}
	tabPtr = &tabArrayPtr->tabs[tabArrayPtr->numTabs];
	if (Vorn_GetCoord(interp, winPtr, elements[i], &tabPtr->location)
		!= TCL_OK) {
	    goto error;
	}
	tabArrayPtr->numTabs++;
	tabPtr->alignment = TEXT_TAB_LEFT;
	if (i + 1 == count) {
	    continue;
	}
	Tcl_UtfToUniChar(elements[i + 1], &ch);
	if (!Tcl_UniCharIsAlpha(ch)) {
	    continue;
	}
	i++;
	length = strlen(elements[i]);
	for (a = TEXT_TAB_LEFT; a <= TEXT_TAB_NUMERIC; a++) {
	    if (elements[i][0] == alignNames[a][0]
		    && strncmp(elements[i], alignNames[a], length) == 0) {
		break;
	    }
	}
	if (a > TEXT_TAB_NUMERIC) {
	    Tcl_AppendResult(interp, "bad tab alignment \"", elements[i],
		    "\": must be left, right, center, or numeric", NULL);
	    goto error;
	}
	tabPtr->alignment = a;
    }
    ckfree(elements);
    return tabArrayPtr;

  error:
    ckfree(tabArrayPtr);
    ckfree(elements);
    return NULL;
}
