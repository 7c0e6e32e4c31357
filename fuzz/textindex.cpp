/*
 * textindex.cpp --
 *
 *	Fuzz target of text indices. Each line of the input is an index
 *	into a small text, by default of four lines, with the tags "hot"
 *	and "none" (which is on no character) and the marks "insert",
 *	"current" and "m1"; the text is laid out in a display of 20 by 3
 *	cells for the "@x,y" forms. Input with a record separator (0x1e)
 *	gives the text's contents before it and the indices after it; the
 *	length of the contents then picks the wrap mode and the display's
 *	width (3 to 25). An
 *	index that parses is printed and must parse again to the same
 *	place.
 */

#include <stdio.h>
#include <stdlib.h>

#include "fuzz.h"
#include "widgets/text/text.h"

static const char *defaultText =
	"first line, words_and more\n  second\t\xc3\xa9t\xc3\xa9 x\n\n"
	"last line with a long tail that wraps";

/*
 * Makes the text with the given contents (as UTF-8 text that a script
 * could insert), its tags and marks and its display.
 */

static void
MakeText(TextWidget *textPtr, const char *contents, int length)
{
    static Tcl_Encoding utf8 = NULL;
    Tcl_DString utf;
    VornTextIndex i1, i2;
    TextTag *hotPtr;

    memset(textPtr, 0, sizeof(TextWidget));
    if (textCharUid == NULL) {
	textCharUid = Vorn_GetUid("char");
	textNoneUid = Vorn_GetUid("none");
	textWordUid = Vorn_GetUid("word");
    }
    Tcl_InitHashTable(&textPtr->tagTable, TCL_STRING_KEYS);
    Tcl_InitHashTable(&textPtr->markTable, TCL_STRING_KEYS);
    textPtr->tree = VornBTreeCreate();
    textPtr->wrapMode = (length < 0 || length % 3 == 0) ? textCharUid
	    : (length % 3 == 1) ? textWordUid : textNoneUid;
    textPtr->foreground = 7;
    if (utf8 == NULL) {
	utf8 = Tcl_GetEncoding(NULL, "utf-8");
    }
    Tcl_ExternalToUtfDString(utf8, contents, length, &utf);
    VornBTreeInsertChars(VornTextMakeIndex(textPtr->tree, 0, 0, &i1),
	    Tcl_DStringValue(&utf));
    Tcl_DStringFree(&utf);

    hotPtr = VornTextCreateTag(textPtr, "hot");
    VornBTreeTag(VornTextMakeCharIndex(textPtr->tree, 0, 6, &i1),
	    VornTextMakeCharIndex(textPtr->tree, 1, 4, &i2), hotPtr, 1);
    VornBTreeTag(VornTextMakeCharIndex(textPtr->tree, 3, 2, &i1),
	    VornTextMakeCharIndex(textPtr->tree, 3, 8, &i2), hotPtr, 1);
    VornTextCreateTag(textPtr, "none");
    VornTextSetMark(textPtr, "insert",
	    VornTextMakeCharIndex(textPtr->tree, 1, 3, &i1));
    VornTextSetMark(textPtr, "current",
	    VornTextMakeIndex(textPtr->tree, 0, 0, &i1));
    VornTextSetMark(textPtr, "m1",
	    VornTextMakeCharIndex(textPtr->tree, 3, 5, &i1));
    VornTextMakeIndex(textPtr->tree, 0, 0, &textPtr->topIndex);
    VornTextCreateDisplayInfo(textPtr);
    textPtr->dInfo->maxX = (length < 0) ? 20 : 3 + length % 23;
    textPtr->dInfo->maxY = 3;
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Tcl_Interp *interp = FuzzInterp();
    TextWidget textRec, *textPtr = &textRec;
    char *text = FuzzString(data, size), *p = text;
    char *sep = strchr(text, '\x1e');

    if (sep != NULL) {
	MakeText(textPtr, text, (int) (sep - text));
	p = sep + 1;
    } else {
	MakeText(textPtr, defaultText, -1);
    }

    for (;;) {
	char *nl = strchr(p, '\n');
	VornTextIndex index, again;
	char printed[TCL_INTEGER_SPACE * 2 + 2];

	if (nl != NULL) {
	    *nl = '\0';
	}
	if (VornTextGetIndex(interp, textPtr, p, &index) == TCL_OK) {
	    VornTextPrintIndex(&index, printed);
	    if (VornTextGetIndex(interp, textPtr, printed, &again) != TCL_OK
		    || VornTextIndexCmp(&index, &again) != 0) {
		fprintf(stderr, "index \"%s\" printed as %s is elsewhere\n",
			p, printed);
		abort();
	    }
	}
	Tcl_ResetResult(interp);
	if (nl == NULL) {
	    break;
	}
	p = nl + 1;
    }
    VornTextFreeContents(textPtr);
    ckfree(text);
    return 0;
}
