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

typedef struct SearchState {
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
} SearchState;

/*
 * Loads the text of a line into the search state: the bytes of its character
 * segments, without the final newline in regexp mode, lowered in exact
 * mode with -nocase.
 */

static void
LoadLine(SearchState *statePtr, TextLine *linePtr)
{
    Tcl_DString *dsPtr = &statePtr->original;

    Tcl_DStringSetLength(dsPtr, 0);
    for (TextSegment *segPtr = linePtr->segPtr; segPtr != NULL;
	    segPtr = segPtr->nextPtr) {
	if (segPtr->typePtr == &charSegType) {
	    Tcl_DStringAppend(dsPtr, TSEG_CHARS(segPtr), segPtr->size);
	}
    }
    if (!statePtr->exact && Tcl_DStringLength(dsPtr) > 0) {
	Tcl_DStringSetLength(dsPtr, Tcl_DStringLength(dsPtr) - 1);
    }
    if (statePtr->exact && statePtr->noCase) {
	Tcl_DString *lowPtr = &statePtr->lowered;

	Tcl_DStringSetLength(lowPtr, 0);
	Tcl_DStringAppend(lowPtr, Tcl_DStringValue(dsPtr),
		Tcl_DStringLength(dsPtr));
	Tcl_DStringSetLength(lowPtr,
		Tcl_UtfToLower(Tcl_DStringValue(lowPtr)));
	dsPtr = lowPtr;
    }
    statePtr->text = Tcl_DStringValue(dsPtr);
    statePtr->length = Tcl_DStringLength(dsPtr);
}

/*
 * Lowering may shorten characters: an offset into the line's own text
 * (toMatched 1) or into the text matched (toMatched 0) is carried to the
 * other by counting characters.
 */

static int
MapOffset(SearchState *statePtr, int offset, int toMatched)
{
    const char *orig = Tcl_DStringValue(&statePtr->original);
    int origLength = Tcl_DStringLength(&statePtr->original);

    if (statePtr->text == orig || statePtr->length == origLength) {
	return offset;
    }
    if (toMatched) {
	if (offset > origLength) {
	    offset = origLength;
	}
	return (int) (Tcl_UtfAtIndex(statePtr->text,
		Tcl_NumUtfChars(orig, offset)) - statePtr->text);
    }
    return (int) (Tcl_UtfAtIndex(orig, Tcl_NumUtfChars(statePtr->text, offset))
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
MatchFrom(Tcl_Interp *interp, SearchState *statePtr, int start, int *firstPtr,
	int *lastPtr)
{
    if (statePtr->exact) {
	const char *p = strstr(statePtr->text + start, statePtr->pattern);

	if (p == NULL) {
	    return 0;
	}
	*firstPtr = (int) (p - statePtr->text);
	*lastPtr = *firstPtr + statePtr->patLength;
	return 1;
    }

    const char *first, *last;
    int code = Tcl_RegExpExec(interp, statePtr->regexp, statePtr->text + start,
	    statePtr->text);

    if (code <= 0) {
	return code;
    }
    Tcl_RegExpRange(statePtr->regexp, 0, &first, &last);
    *firstPtr = (int) (first - statePtr->text);
    *lastPtr = (int) (last - statePtr->text);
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
SearchLine(Tcl_Interp *interp, SearchState *statePtr, int lower, int upper,
	int *firstPtr, int *lastPtr)
{
    int first, last, found = 0, code;

    if (!statePtr->backwards) {
	code = MatchFrom(interp, statePtr, lower, &first, &last);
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
    while (lower <= statePtr->length) {
	code = MatchFrom(interp, statePtr, lower, &first, &last);
	if (code < 0) {
	    return code;
	}
	if (code == 0 || first >= upper) {
	    break;
	}
	*firstPtr = first;
	*lastPtr = last;
	found = 1;
	if (first >= statePtr->length) {
	    break;
	}
	lower = (int) (Tcl_UtfNext(statePtr->text + first) - statePtr->text);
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
    SearchState state;
    const char *varName = NULL;
    Tcl_DString pattern;
    Tcl_Obj *patObj = NULL;
    VornTextIndex index, stopIndex;
    TextLine *linePtr;
    int i, numLines, lineNum, startLine, startByte, stopLine = -1;
    int haveStop = 0, visits = 0, code = TCL_OK;
    char indexBuf[TEXT_INDEX_SPACE];

    memset(&state, 0, sizeof(state));
    state.exact = 1;
    for (i = 2; i < argc && argv[i][0] == '-'; i++) {
	const char *arg = argv[i];
	size_t length = strlen(arg);

	if (length >= 2 && arg[1] == 'b'
		&& strncmp(arg, "-backwards", length) == 0) {
	    state.backwards = 1;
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
	    state.exact = 1;
	} else if (length >= 2 && arg[1] == 'f'
		&& strncmp(arg, "-forwards", length) == 0) {
	    state.backwards = 0;
	} else if (length >= 2 && arg[1] == 'n'
		&& strncmp(arg, "-nocase", length) == 0) {
	    state.noCase = 1;
	} else if (length >= 2 && arg[1] == 'r'
		&& strncmp(arg, "-regexp", length) == 0) {
	    state.exact = 0;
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
	if (state.backwards) {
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
	if (!state.backwards && stopLine == numLines) {
	    stopLine = numLines - 1;
	}
    }

    Tcl_DStringInit(&pattern);
    Tcl_DStringAppend(&pattern, argv[i], -1);
    if (state.exact) {
	if (state.noCase) {
	    Tcl_DStringSetLength(&pattern,
		    Tcl_UtfToLower(Tcl_DStringValue(&pattern)));
	}
	state.pattern = Tcl_DStringValue(&pattern);
	state.patLength = Tcl_DStringLength(&pattern);
    } else {
	/* The no-case flag, not a lowered pattern: \W must stay \W. */
	patObj = Tcl_NewStringObj(argv[i], -1);
	Tcl_IncrRefCount(patObj);
	state.regexp = Tcl_GetRegExpFromObj(interp, patObj,
		TCL_REG_ADVANCED | (state.noCase ? TCL_REG_NOCASE : 0));
	if (state.regexp == NULL) {
	    Tcl_DecrRefCount(patObj);
	    Tcl_DStringFree(&pattern);
	    return TCL_ERROR;
	}
    }
    Tcl_DStringInit(&state.original);
    Tcl_DStringInit(&state.lowered);

    lineNum = startLine;
    linePtr = VornBTreeFindLine(tree, lineNum);
    while (1) {
	int lower = 0, upper, first, last, found;

	LoadLine(&state, linePtr);
	upper = state.length + 1;
	if (lineNum == startLine) {
	    int fromStart = (visits == 0) != state.backwards;
	    int split = MapOffset(&state, startByte, 1);

	    visits++;
	    if (fromStart) {
		lower = split;
	    } else {
		upper = split;
	    }
	    if (fromStart && split >= state.length) {
		goto nextLine;
	    }
	}
	found = SearchLine(interp, &state, lower, upper, &first, &last);
	if (found < 0) {
	    code = TCL_ERROR;
	    break;
	}
	if (found) {
	    VornTextIndex matchIndex;
	    char countBuf[TCL_INTEGER_SPACE];

	    VornTextMakeIndex(tree, lineNum, MapOffset(&state, first, 0),
		    &matchIndex);
	    if (haveStop && (state.backwards
		    ? VornTextIndexCmp(&matchIndex, &stopIndex) < 0
		    : VornTextIndexCmp(&matchIndex, &stopIndex) >= 0)) {
		break;
	    }
	    VornTextPrintIndex(&matchIndex, indexBuf);
	    if (varName != NULL) {
		snprintf(countBuf, sizeof(countBuf), "%d",
			Tcl_NumUtfChars(state.text + first, last - first));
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
	if (state.backwards) {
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

    Tcl_DStringFree(&state.original);
    Tcl_DStringFree(&state.lowered);
    Tcl_DStringFree(&pattern);
    if (patObj != NULL) {
	Tcl_DecrRefCount(patObj);
    }
    return code;
}
