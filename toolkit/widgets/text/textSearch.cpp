/*
 * textSearch.cpp --
 *
 *	The search subcommand of the text widget: an exact string or a
 *	regular expression, forwards or backwards from an index, line by
 *	line, wrapping around the text or up to a stop index, with or
 *	without case.
 */

#include <stdio.h>
#include <string.h>

#include "text.h"

/* What one search looks for, and the text of the line being searched. */

typedef struct SearchSpec {
    int backwards;
    int exact;
    int noCase;
    const char *pattern;	/* Exact mode: lowered with -nocase. */
    int patLength;
    Tcl_RegExp regexp;		/* Regexp mode. */
    Tcl_DString original;	/* The line's text, as it is. */
    Tcl_DString lowered;	/* Exact mode with -nocase: lowered. */
    const char *text;		/* The text matched against. */
    int length;			/* Its length in bytes. */
} SearchSpec;

/*
 * Loads the text of a line into the spec: the bytes of its character
 * segments, without the final newline in regexp mode, lowered in exact
 * mode with -nocase.
 */

static void
LoadLine(SearchSpec *specPtr, TextLine *linePtr)
{
    Tcl_DString *dsPtr = &specPtr->original;

    Tcl_DStringSetLength(dsPtr, 0);
    for (TextSegment *segPtr = linePtr->segPtr; segPtr != NULL;
	    segPtr = segPtr->nextPtr) {
	if (segPtr->typePtr == &charSegType) {
	    Tcl_DStringAppend(dsPtr, TSEG_CHARS(segPtr), segPtr->size);
	}
    }
    if (!specPtr->exact && Tcl_DStringLength(dsPtr) > 0) {
	Tcl_DStringSetLength(dsPtr, Tcl_DStringLength(dsPtr) - 1);
    }
    if (specPtr->exact && specPtr->noCase) {
	Tcl_DString *lowPtr = &specPtr->lowered;

	Tcl_DStringSetLength(lowPtr, 0);
	Tcl_DStringAppend(lowPtr, Tcl_DStringValue(dsPtr),
		Tcl_DStringLength(dsPtr));
	Tcl_DStringSetLength(lowPtr,
		Tcl_UtfToLower(Tcl_DStringValue(lowPtr)));
	dsPtr = lowPtr;
    }
    specPtr->text = Tcl_DStringValue(dsPtr);
    specPtr->length = Tcl_DStringLength(dsPtr);
}

/*
 * Lowering may shorten characters: an offset into the line's own text
 * (toMatched 1) or into the text matched (toMatched 0) is carried to the
 * other by counting characters.
 */

static int
MapOffset(SearchSpec *specPtr, int offset, int toMatched)
{
    const char *orig = Tcl_DStringValue(&specPtr->original);
    int origLength = Tcl_DStringLength(&specPtr->original);

    if (specPtr->text == orig || specPtr->length == origLength) {
	return offset;
    }
    if (toMatched) {
	if (offset > origLength) {
	    offset = origLength;
	}
	return (int) (Tcl_UtfAtIndex(specPtr->text,
		Tcl_NumUtfChars(orig, offset)) - specPtr->text);
    }
    return (int) (Tcl_UtfAtIndex(orig, Tcl_NumUtfChars(specPtr->text, offset))
	    - orig);
}

/*
 *----------------------------------------------------------------------
 * MatchFrom --
 *	Looks for the first match at or after byte start of the loaded
 *	text. Returns 1 with its start and end offsets, 0 when there is
 *	none, or -1 with the regular expression's message.
 *----------------------------------------------------------------------
 */

static int
MatchFrom(Tcl_Interp *interp, SearchSpec *specPtr, int start, int *firstPtr,
	int *lastPtr)
{
    if (specPtr->exact) {
	const char *p = strstr(specPtr->text + start, specPtr->pattern);

	if (p == NULL) {
	    return 0;
	}
	*firstPtr = (int) (p - specPtr->text);
	*lastPtr = *firstPtr + specPtr->patLength;
	return 1;
    }

    const char *first, *last;
    int code = Tcl_RegExpExec(interp, specPtr->regexp, specPtr->text + start,
	    specPtr->text);

    if (code <= 0) {
	return code;
    }
    Tcl_RegExpRange(specPtr->regexp, 0, &first, &last);
    *firstPtr = (int) (first - specPtr->text);
    *lastPtr = (int) (last - specPtr->text);
    return 1;
}

/*
 *----------------------------------------------------------------------
 * SearchLine --
 *	Searches the loaded text for a match that starts in [lower, upper):
 *	forwards the first, backwards the last. Returns 1 with its offsets,
 *	0 when there is none, -1 on a regular expression error.
 *----------------------------------------------------------------------
 */

static int
SearchLine(Tcl_Interp *interp, SearchSpec *specPtr, int lower, int upper,
	int *firstPtr, int *lastPtr)
{
    int first, last, found = 0, code;

    if (!specPtr->backwards) {
	code = MatchFrom(interp, specPtr, lower, &first, &last);
	if (code <= 0) {
	    return code;
	}
	if (first >= upper) {
	    return 0;
	}
	*firstPtr = first;
	*lastPtr = last;
	return 1;
    }
    while (lower <= specPtr->length) {
	code = MatchFrom(interp, specPtr, lower, &first, &last);
	if (code < 0) {
	    return code;
	}
	if (code == 0 || first >= upper) {
	    break;
	}
	*firstPtr = first;
	*lastPtr = last;
	found = 1;
	if (first >= specPtr->length) {
	    break;
	}
	lower = (int) (Tcl_UtfNext(specPtr->text + first) - specPtr->text);
    }
    return found;
}

/*
 *----------------------------------------------------------------------
 * VornTextSearchCmd --
 *	"search ?switches? pattern index ?stopIndex?": the index of the
 *	first match met, or empty. With -count the match's length in
 *	characters goes into the variable, after the index is printed,
 *	since a trace on the variable may change the text.
 *----------------------------------------------------------------------
 */

int
VornTextSearchCmd(TextWidget *textPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    TextBTree *tree = textPtr->tree;
    SearchSpec spec;
    const char *varName = NULL;
    Tcl_DString pattern;
    Tcl_Obj *patObj = NULL;
    VornTextIndex index, stopIndex;
    TextLine *linePtr;
    int i, numLines, lineNum, startLine, startByte, stopLine = -1;
    int haveStop = 0, visits = 0, code = TCL_OK;
    char indexBuf[TEXT_INDEX_SPACE];

    memset(&spec, 0, sizeof(spec));
    spec.exact = 1;
    for (i = 2; i < argc && argv[i][0] == '-'; i++) {
	const char *arg = argv[i];
	size_t length = strlen(arg);

	if (length >= 2 && arg[1] == 'b'
		&& strncmp(arg, "-backwards", length) == 0) {
	    spec.backwards = 1;
	} else if (length >= 2 && arg[1] == 'c'
		&& strncmp(arg, "-count", length) == 0) {
	    if (i + 1 >= argc) {
		Tcl_SetResult(interp,
			(char *) "no value given for \"-count\" option",
			TCL_STATIC);
		return TCL_ERROR;
	    }
	    varName = argv[++i];
	} else if (length >= 2 && arg[1] == 'e'
		&& strncmp(arg, "-exact", length) == 0) {
	    spec.exact = 1;
	} else if (length >= 2 && arg[1] == 'f'
		&& strncmp(arg, "-forwards", length) == 0) {
	    spec.backwards = 0;
	} else if (length >= 2 && arg[1] == 'n'
		&& strncmp(arg, "-nocase", length) == 0) {
	    spec.noCase = 1;
	} else if (length >= 2 && arg[1] == 'r'
		&& strncmp(arg, "-regexp", length) == 0) {
	    spec.exact = 0;
	} else if (strcmp(arg, "--") == 0) {
	    i++;
	    break;
	} else {
	    Tcl_AppendResult(interp, "bad switch \"", arg,
		    "\": must be -forward, -backward, -exact, -regexp, ",
		    "-nocase, -count, or --", NULL);
	    return TCL_ERROR;
	}
    }
    if (argc - i != 2 && argc - i != 3) {
	Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		" search ?switches? pattern index ?stopIndex?", NULL);
	return TCL_ERROR;
    }

    if (VornTextGetIndex(interp, textPtr, argv[i + 1], &index) != TCL_OK) {
	return TCL_ERROR;
    }
    numLines = VornBTreeNumLines(tree);
    startLine = VornBTreeLineIndex(index.linePtr);
    startByte = index.byteIndex;
    if (startLine >= numLines) {
	if (spec.backwards) {
	    startLine = numLines - 1;
	    startByte = VornBTreeBytesInLine(VornBTreeFindLine(tree,
		    startLine));
	} else {
	    startLine = 0;
	    startByte = 0;
	}
    }
    if (argc - i == 3) {
	if (VornTextGetIndex(interp, textPtr, argv[i + 2], &stopIndex)
		!= TCL_OK) {
	    return TCL_ERROR;
	}
	haveStop = 1;
	stopLine = VornBTreeLineIndex(stopIndex.linePtr);
	if (!spec.backwards && stopLine == numLines) {
	    stopLine = numLines - 1;
	}
    }

    Tcl_DStringInit(&pattern);
    Tcl_DStringAppend(&pattern, argv[i], -1);
    if (spec.exact) {
	if (spec.noCase) {
	    Tcl_DStringSetLength(&pattern,
		    Tcl_UtfToLower(Tcl_DStringValue(&pattern)));
	}
	spec.pattern = Tcl_DStringValue(&pattern);
	spec.patLength = Tcl_DStringLength(&pattern);
    } else {
	/* The no-case flag, not a lowered pattern: \W must stay \W. */
	patObj = Tcl_NewStringObj(argv[i], -1);
	Tcl_IncrRefCount(patObj);
	spec.regexp = Tcl_GetRegExpFromObj(interp, patObj,
		TCL_REG_ADVANCED | (spec.noCase ? TCL_REG_NOCASE : 0));
	if (spec.regexp == NULL) {
	    Tcl_DecrRefCount(patObj);
	    Tcl_DStringFree(&pattern);
	    return TCL_ERROR;
	}
    }
    Tcl_DStringInit(&spec.original);
    Tcl_DStringInit(&spec.lowered);

    lineNum = startLine;
    linePtr = VornBTreeFindLine(tree, lineNum);
    while (1) {
	int lower = 0, upper, first, last, found;

	LoadLine(&spec, linePtr);
	upper = spec.length + 1;
	if (lineNum == startLine) {
	    int fromStart = (visits == 0) != spec.backwards;
	    int split = MapOffset(&spec, startByte, 1);

	    visits++;
	    if (fromStart) {
		lower = split;
	    } else {
		upper = split;
	    }
	    if (fromStart && split >= spec.length) {
		goto nextLine;
	    }
	}
	found = SearchLine(interp, &spec, lower, upper, &first, &last);
	if (found < 0) {
	    code = TCL_ERROR;
	    break;
	}
	if (found) {
	    VornTextIndex matchIndex;
	    char countBuf[TCL_INTEGER_SPACE];

	    VornTextMakeIndex(tree, lineNum, MapOffset(&spec, first, 0),
		    &matchIndex);
	    if (haveStop && (spec.backwards
		    ? VornTextIndexCmp(&matchIndex, &stopIndex) < 0
		    : VornTextIndexCmp(&matchIndex, &stopIndex) >= 0)) {
		break;
	    }
	    VornTextPrintIndex(&matchIndex, indexBuf);
	    if (varName != NULL) {
		snprintf(countBuf, sizeof(countBuf), "%d",
			Tcl_NumUtfChars(spec.text + first, last - first));
		if (Tcl_SetVar2(interp, varName, NULL, countBuf,
			TCL_LEAVE_ERR_MSG) == NULL) {
		    code = TCL_ERROR;
		    break;
		}
	    }
	    Tcl_SetObjResult(interp, Tcl_NewStringObj(indexBuf, -1));
	    break;
	}

      nextLine:
	if (lineNum == startLine && visits >= 2) {
	    break;
	}
	if (spec.backwards) {
	    lineNum--;
	    if (haveStop && lineNum < stopLine) {
		break;
	    }
	    if (lineNum < 0) {
		lineNum = numLines - 1;
		linePtr = VornBTreeFindLine(tree, lineNum);
	    } else {
		linePtr = VornBTreePreviousLine(linePtr);
	    }
	} else {
	    lineNum++;
	    if (haveStop && lineNum > stopLine) {
		break;
	    }
	    if (lineNum >= numLines) {
		lineNum = 0;
		linePtr = VornBTreeFindLine(tree, lineNum);
	    } else {
		linePtr = VornBTreeNextLine(linePtr);
	    }
	}
    }

    Tcl_DStringFree(&spec.original);
    Tcl_DStringFree(&spec.lowered);
    Tcl_DStringFree(&pattern);
    if (patObj != NULL) {
	Tcl_DecrRefCount(patObj);
    }
    return code;
}
