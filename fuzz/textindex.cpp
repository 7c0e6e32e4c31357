/*
 * textindex.cpp --
 *
 *	Fuzz target of text indices. Each line of the input is an index
 *	into a small text of four lines with the tags "hot" and "none"
 *	(which is on no character) and the marks "insert", "current" and
 *	"m1"; the text is laid out in a display of 20 by 3 cells for the
 *	"@x,y" forms. An index that parses is printed and must parse again
 *	to the same place.
 */

#include <stdlib.h>

#include "fuzz.h"
#include "widgets/text/text.h"

static TextWidget *
FuzzText(void)
{
    static TextWidget text;
    VornTextIndex i1, i2;

    if (text.tree != NULL) {
	return &text;
    }
    if (textCharUid == NULL) {
	textCharUid = Vorn_GetUid("char");
	textNoneUid = Vorn_GetUid("none");
	textWordUid = Vorn_GetUid("word");
    }
    Tcl_InitHashTable(&text.tagTable, TCL_STRING_KEYS);
    Tcl_InitHashTable(&text.markTable, TCL_STRING_KEYS);
    text.tree = VornBTreeCreate();
    text.wrapMode = textCharUid;
    text.foreground = 7;
    VornBTreeInsertChars(VornTextMakeIndex(text.tree, 0, 0, &i1),
	    "first line, words_and more\n  second\t\xc3\xa9t\xc3\xa9 x\n\n"
	    "last line with a long tail that wraps");
    VornBTreeTag(VornTextMakeIndex(text.tree, 0, 6, &i1),
	    VornTextMakeIndex(text.tree, 1, 4, &i2),
	    VornTextCreateTag(&text, "hot"), 1);
    VornBTreeTag(VornTextMakeIndex(text.tree, 3, 2, &i1),
	    VornTextMakeIndex(text.tree, 3, 8, &i2),
	    VornTextCreateTag(&text, "hot"), 1);
    VornTextCreateTag(&text, "none");
    VornTextSetMark(&text, "insert", VornTextMakeIndex(text.tree, 1, 3, &i1));
    VornTextSetMark(&text, "current", VornTextMakeIndex(text.tree, 0, 0,
	    &i1));
    VornTextSetMark(&text, "m1", VornTextMakeIndex(text.tree, 3, 5, &i1));
    VornTextMakeIndex(text.tree, 0, 0, &text.topIndex);
    VornTextCreateDisplayInfo(&text);
    text.dInfo->maxX = 20;
    text.dInfo->maxY = 3;
    return &text;
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Tcl_Interp *interp = FuzzInterp();
    TextWidget *textPtr = FuzzText();
    char *text = FuzzString(data, size), *p = text;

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
		abort();
	    }
	}
	Tcl_ResetResult(interp);
	if (nl == NULL) {
	    break;
	}
	p = nl + 1;
    }
    ckfree(text);
    return 0;
}
