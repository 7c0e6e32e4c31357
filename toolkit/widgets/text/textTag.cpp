/*
 * textTag.cpp --
 *
 *	Tags of a text widget: the tag record and its option table, the
 *	widget's tag table, priorities, and the "tag" subcommand (add, bind,
 *	cget, configure, delete, lower, names, nextrange, raise, ranges,
 *	remove). Tag bindings are kept but never run: the widget's KeyPress
 *	handler and its pick hook do nothing.
 */

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include "text.h"

#define TAG_OFF(field)		((int) offsetof(TextTag, field))
#define NULL_OK			VORN_CONFIG_NULL_OK

/*
 * No database names, classes or defaults: a tag gets only what it is
 * given.
 */

static VornConfigSpec tagConfigSpecs[] = {
    {VORN_CONFIG_ATTR, "-attributes", NULL, NULL, NULL,
	TAG_OFF(attributes), 0, NULL},
    {VORN_CONFIG_COLOR, "-background", NULL, NULL, NULL,
	TAG_OFF(background), 0, NULL},
    {VORN_CONFIG_COLOR, "-foreground", NULL, NULL, NULL,
	TAG_OFF(foreground), 0, NULL},
    {VORN_CONFIG_STRING, "-justify", NULL, NULL, NULL,
	TAG_OFF(justifyString), NULL_OK, NULL},
    {VORN_CONFIG_STRING, "-lmargin1", NULL, NULL, NULL,
	TAG_OFF(lMargin1String), NULL_OK, NULL},
    {VORN_CONFIG_STRING, "-lmargin2", NULL, NULL, NULL,
	TAG_OFF(lMargin2String), NULL_OK, NULL},
    {VORN_CONFIG_STRING, "-rmargin", NULL, NULL, NULL,
	TAG_OFF(rMarginString), NULL_OK, NULL},
    {VORN_CONFIG_STRING, "-tabs", NULL, NULL, NULL,
	TAG_OFF(tabString), NULL_OK, NULL},
    {VORN_CONFIG_UID, "-wrap", NULL, NULL, NULL,
	TAG_OFF(wrapMode), NULL_OK, NULL},
    {VORN_CONFIG_END, NULL, NULL, NULL, NULL, 0, 0, NULL}
};

typedef int (TagSubcmdProc) (TextWidget *textPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);

static TagSubcmdProc TagAddRemoveCmd, TagBindCmd, TagCgetCmd,
	TagConfigureCmd, TagDeleteCmd, TagLowerRaiseCmd, TagNamesCmd,
	TagNextrangeCmd, TagRangesCmd;

/* The subcommands in the order in which they are tried. */

static const struct {
    const char *name;
    size_t minLength;
    TagSubcmdProc *proc;
} tagSubcommands[] = {
    {"add",		1,	TagAddRemoveCmd},
    {"bind",		1,	TagBindCmd},
    {"cget",		2,	TagCgetCmd},
    {"configure",	2,	TagConfigureCmd},
    {"delete",		1,	TagDeleteCmd},
    {"lower",		1,	TagLowerRaiseCmd},
    {"names",		2,	TagNamesCmd},
    {"nextrange",	2,	TagNextrangeCmd},
    {"raise",		3,	TagLowerRaiseCmd},
    {"ranges",		3,	TagRangesCmd},
    {"remove",		2,	TagAddRemoveCmd},
    {NULL,		0,	NULL}
};

/*
 *----------------------------------------------------------------------
 * VornTextTagCmd --
 *	The "tag" subcommand: argv[0] is the widget, argv[1] "tag".
 *----------------------------------------------------------------------
 */

int
VornTextTagCmd(TextWidget *textPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    size_t length;

    if (argc < 3) {
	return Vorn_WidgetWrongArgs(interp, argv, " tag option ?arg arg ...?");
    }
    length = strlen(argv[2]);
    for (int i = 0; tagSubcommands[i].name != NULL; i++) {
	if (argv[2][0] == tagSubcommands[i].name[0]
		&& length >= tagSubcommands[i].minLength
		&& strncmp(argv[2], tagSubcommands[i].name, length) == 0) {
	    return tagSubcommands[i].proc(textPtr, interp, argc, argv);
	}
    }
    Tcl_AppendResult(interp, "bad tag option \"", argv[2],
	    "\":  must be add, bind, cget, configure, delete, lower, ",
	    "names, nextrange, raise, ranges, or remove", NULL);
    return TCL_ERROR;
}

/*
 *----------------------------------------------------------------------
 * VornTextCreateTag --
 *	Returns the tag of that name, made with no options and the highest
 *	priority if it does not exist yet.
 *----------------------------------------------------------------------
 */

TextTag *
VornTextCreateTag(TextWidget *textPtr, const char *name)
{
    Tcl_HashEntry *hPtr;
    TextTag *tagPtr;
    int isNew;

    hPtr = Tcl_CreateHashEntry(&textPtr->tagTable, name, &isNew);
    if (!isNew) {
	return (TextTag *) Tcl_GetHashValue(hPtr);
    }
    tagPtr = (TextTag *) ckalloc(sizeof(TextTag));
    memset(tagPtr, 0, sizeof(TextTag));
    tagPtr->name = (const char *) Tcl_GetHashKey(&textPtr->tagTable, hPtr);
    tagPtr->priority = textPtr->numTags;
    tagPtr->background = -1;
    tagPtr->foreground = -1;
    tagPtr->attributes = -1;
    textPtr->numTags++;
    Tcl_SetHashValue(hPtr, tagPtr);
    return tagPtr;
}

/*
 *----------------------------------------------------------------------
 * LookupTag --
 *	Returns the tag of that name, or NULL; then, with an interpreter,
 *	leaves the message that it is not defined.
 *----------------------------------------------------------------------
 */

TextTag *
LookupTag(Tcl_Interp *interp, TextWidget *textPtr, const char *name)
{
    Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&textPtr->tagTable, name);

    if (hPtr != NULL) {
	return (TextTag *) Tcl_GetHashValue(hPtr);
    }
    if (interp != NULL) {
	Tcl_AppendResult(interp, "tag \"", name,
		"\" isn't defined in text widget", NULL);
    }
    return NULL;
}

/*
 *----------------------------------------------------------------------
 * VornTextFreeTag --
 *	Frees a tag's option strings, its tab stops and the record; its
 *	hash entry stays.
 *----------------------------------------------------------------------
 */

void
VornTextFreeTag(TextWidget *textPtr, TextTag *tagPtr)
{
    (void) textPtr;
    Vorn_FreeOptions(tagConfigSpecs, (char *) tagPtr, 0);
    if (tagPtr->tabArray != NULL) {
	ckfree(tagPtr->tabArray);
    }
    ckfree(tagPtr);
}

static int
TagSortProc(const void *first, const void *second)
{
    const TextTag *tag1 = *(TextTag *const *) first;
    const TextTag *tag2 = *(TextTag *const *) second;

    return tag1->priority - tag2->priority;
}

/*
 *----------------------------------------------------------------------
 * SortTagsByPriority --
 *	Sorts an array of tags by ascending priority, in place.
 *----------------------------------------------------------------------
 */

void
SortTagsByPriority(int numTags, TextTag **tagArrayPtr)
{
    if (numTags < 2) {
	return;
    }
    if (numTags >= 20) {
	qsort(tagArrayPtr, (size_t) numTags, sizeof(TextTag *), TagSortProc);
	return;
    }
    for (int i = 0; i < numTags - 1; i++) {
	int low = i;

	for (int j = i + 1; j < numTags; j++) {
	    if (tagArrayPtr[j]->priority < tagArrayPtr[low]->priority) {
		low = j;
	    }
	}
	TextTag *tmp = tagArrayPtr[i];

	tagArrayPtr[i] = tagArrayPtr[low];
	tagArrayPtr[low] = tmp;
    }
}

/*
 *----------------------------------------------------------------------
 * SetTagPriority --
 *	Gives the tag a new priority (clamped to 0 .. numTags-1), shifting
 *	the tags in between by one, so that the priorities stay 0 ..
 *	numTags-1.
 *----------------------------------------------------------------------
 */

static void
SetTagPriority(TextWidget *textPtr, TextTag *tagPtr, int priority)
{
    Tcl_HashSearch search;
    int low, high, delta;

    if (priority < 0) {
	priority = 0;
    }
    if (priority >= textPtr->numTags) {
	priority = textPtr->numTags - 1;
    }
    if (priority == tagPtr->priority) {
	return;
    }
    if (priority < tagPtr->priority) {
	low = priority;
	high = tagPtr->priority - 1;
	delta = 1;
    } else {
	low = tagPtr->priority + 1;
	high = priority;
	delta = -1;
    }
    for (Tcl_HashEntry *hPtr = Tcl_FirstHashEntry(&textPtr->tagTable,
	    &search); hPtr != NULL; hPtr = Tcl_NextHashEntry(&search)) {
	TextTag *otherPtr = (TextTag *) Tcl_GetHashValue(hPtr);

	if (otherPtr->priority >= low && otherPtr->priority <= high) {
	    otherPtr->priority += delta;
	}
    }
    tagPtr->priority = priority;
}

/* The first and the last position of the text: 1.0 and "end". */

static void
TextBounds(TextWidget *textPtr, VornTextIndex *firstPtr,
	VornTextIndex *lastPtr)
{
    VornTextMakeIndex(textPtr->tree, 0, 0, firstPtr);
    VornTextMakeIndex(textPtr->tree, VornBTreeNumLines(textPtr->tree), 0,
	    lastPtr);
}

/* Appends an index to the interpreter result as a list element. */

static void
AppendIndex(Tcl_Interp *interp, const VornTextIndex *indexPtr)
{
    char buf[TEXT_INDEX_SPACE];

    VornTextPrintIndex(indexPtr, buf);
    Tcl_AppendElement(interp, buf);
}

/*
 *----------------------------------------------------------------------
 * TagAddRemoveCmd --
 *	"tag add|remove tagName index1 ?index2 index1 index2 ...?". The tag
 *	is made if needed. An empty range ends the command; a bad index
 *	ends it with the pairs before it applied.
 *----------------------------------------------------------------------
 */

static int
TagAddRemoveCmd(TextWidget *textPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    int add = (argv[2][0] == 'a');
    TextTag *tagPtr;

    if (argc < 5) {
	Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		" tag ", add ? "add" : "remove",
		" tagName index1 ?index2 index1 index2 ...?\"", NULL);
	return TCL_ERROR;
    }
    tagPtr = VornTextCreateTag(textPtr, argv[3]);
    for (int i = 4; i < argc; i += 2) {
	VornTextIndex index1, index2;

	if (VornTextGetIndex(interp, textPtr, argv[i], &index1) != TCL_OK) {
	    return TCL_ERROR;
	}
	if (i + 1 < argc) {
	    if (VornTextGetIndex(interp, textPtr, argv[i + 1], &index2)
		    != TCL_OK) {
		return TCL_ERROR;
	    }
	    if (VornTextIndexCmp(&index1, &index2) >= 0) {
		return TCL_OK;
	    }
	} else {
	    VornTextIndexForwChars(&index1, 1, &index2);
	}
	if (tagPtr->hasDisplayOptions) {
	    VornTextRedrawTag(textPtr, &index1, &index2, tagPtr, !add);
	} else {
	    VornTextEventuallyRepick(textPtr);
	}
	VornBTreeTag(&index1, &index2, tagPtr, add);
    }
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * TagBindCmd --
 *	"tag bind tagName ?sequence? ?command?": lists, reads, sets,
 *	appends to or deletes the tag's bindings.
 *----------------------------------------------------------------------
 */

static int
TagBindCmd(TextWidget *textPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    TextTag *tagPtr;

    if (argc < 4 || argc > 6) {
	return Vorn_WidgetWrongArgs(interp, argv,
		" tag bind tagName ?sequence? ?command?");
    }
    tagPtr = VornTextCreateTag(textPtr, argv[3]);
    if (textPtr->bindingTable == NULL) {
	textPtr->bindingTable = Vorn_CreateBindingTable(interp);
    }
    if (argc == 4) {
	Vorn_GetAllBindings(interp, textPtr->bindingTable, tagPtr);
	return TCL_OK;
    }
    if (argc == 5) {
	const char *script = Vorn_GetBinding(interp, textPtr->bindingTable,
		tagPtr, argv[4]);

	if (script == NULL) {
	    return TCL_ERROR;
	}
	Tcl_SetResult(interp, (char *) script, TCL_VOLATILE);
	return TCL_OK;
    }
    if (argv[5][0] == '\0') {
	return Vorn_DeleteBinding(interp, textPtr->bindingTable, tagPtr,
		argv[4]);
    }
    if (argv[5][0] == '+') {
	return Vorn_CreateBinding(interp, textPtr->bindingTable, tagPtr,
		argv[4], argv[5] + 1, 1);
    }
    return Vorn_CreateBinding(interp, textPtr->bindingTable, tagPtr,
	    argv[4], argv[5], 0);
}

/*
 *----------------------------------------------------------------------
 * TagCgetCmd --
 *	"tag cget tagName option": the option's value; the tag must exist.
 *----------------------------------------------------------------------
 */

static int
TagCgetCmd(TextWidget *textPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    TextTag *tagPtr;

    if (argc != 5) {
	return Vorn_WidgetWrongArgs(interp, argv, " tag cget tagName option");
    }
    tagPtr = LookupTag(interp, textPtr, argv[3]);
    if (tagPtr == NULL) {
	return TCL_ERROR;
    }
    return Vorn_ConfigureValue(interp, textPtr->widget.window,
	    tagConfigSpecs, (char *) tagPtr, argv[4], 0);
}

/*
 * Parses a set margin option into its field; returns a Tcl code.
 */

static int
ParseMargin(Tcl_Interp *interp, TextWidget *textPtr, const char *string,
	int *valuePtr)
{
    if (string == NULL) {
	return TCL_OK;
    }
    return Vorn_GetCoord(interp, textPtr->widget.window, string, valuePtr);
}

/*
 *----------------------------------------------------------------------
 * TagConfigureCmd --
 *	"tag configure tagName ?option? ?value? ?option value ...?": makes
 *	the tag if needed, describes its options or applies some, parses
 *	the derived fields and has the tag's ranges drawn again. After a
 *	failed option the fields are still brought up to date, and the
 *	failure is the result.
 *----------------------------------------------------------------------
 */

static int
TagConfigureCmd(TextWidget *textPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    VornWindow *winPtr = textPtr->widget.window;
    TextTag *tagPtr;
    int code;

    if (argc < 4) {
	return Vorn_WidgetWrongArgs(interp, argv,
		" tag configure tagName ?option? ?value? ?option value ...?");
    }
    tagPtr = VornTextCreateTag(textPtr, argv[3]);
    if (argc <= 5) {
	return Vorn_ConfigureInfo(interp, winPtr, tagConfigSpecs,
		(char *) tagPtr, (argc == 5) ? argv[4] : NULL, 0);
    }
    code = Vorn_ConfigureWidget(interp, winPtr, tagConfigSpecs, argc - 4,
	    argv + 4, (char *) tagPtr, 0);

    if (tagPtr->justifyString != NULL) {
	VornJustify justify;

	if (Vorn_GetJustify(interp, tagPtr->justifyString, &justify)
		!= TCL_OK) {
	    return TCL_ERROR;
	}
	tagPtr->justify = justify;
    }
    if (ParseMargin(interp, textPtr, tagPtr->lMargin1String,
	    &tagPtr->lMargin1) != TCL_OK
	    || ParseMargin(interp, textPtr, tagPtr->lMargin2String,
	    &tagPtr->lMargin2) != TCL_OK
	    || ParseMargin(interp, textPtr, tagPtr->rMarginString,
	    &tagPtr->rMargin) != TCL_OK) {
	return TCL_ERROR;
    }
    if (tagPtr->tabArray != NULL) {
	ckfree(tagPtr->tabArray);
	tagPtr->tabArray = NULL;
    }
    if (tagPtr->tabString != NULL) {
	tagPtr->tabArray = VornTextGetTabs(interp, winPtr, tagPtr->tabString);
	if (tagPtr->tabArray == NULL) {
	    return TCL_ERROR;
	}
    }
    if (tagPtr->wrapMode != NULL && tagPtr->wrapMode != textCharUid
	    && tagPtr->wrapMode != textNoneUid
	    && tagPtr->wrapMode != textWordUid) {
	Tcl_ResetResult(interp);
	Tcl_AppendResult(interp, "bad wrap mode \"", tagPtr->wrapMode,
		"\":  must be char, none, or word", NULL);
	tagPtr->wrapMode = NULL;
	return TCL_ERROR;
    }
    if (tagPtr == textPtr->selTag) {
	textPtr->selBackground = tagPtr->background;
	textPtr->selForeground = tagPtr->foreground;
	textPtr->selAttributes = tagPtr->attributes;
    }
    tagPtr->hasDisplayOptions = 1;
    VornTextRedrawTag(textPtr, NULL, NULL, tagPtr, 1);
    return code;
}

/*
 *----------------------------------------------------------------------
 * TagDeleteCmd --
 *	"tag delete tagName ?tagName ...?": takes each tag off the text
 *	and deletes it with its bindings; "sel" and names that are not
 *	tags are passed over.
 *----------------------------------------------------------------------
 */

static int
TagDeleteCmd(TextWidget *textPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    if (argc < 4) {
	return Vorn_WidgetWrongArgs(interp, argv,
		" tag delete tagName tagName ...");
    }
    for (int i = 3; i < argc; i++) {
	Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&textPtr->tagTable, argv[i]);
	TextTag *tagPtr;
	VornTextIndex first, last;

	if (hPtr == NULL) {
	    continue;
	}
	tagPtr = (TextTag *) Tcl_GetHashValue(hPtr);
	if (tagPtr == textPtr->selTag) {
	    continue;
	}
	if (tagPtr->hasDisplayOptions) {
	    VornTextRedrawTag(textPtr, NULL, NULL, tagPtr, 1);
	}
	TextBounds(textPtr, &first, &last);
	VornBTreeTag(&first, &last, tagPtr, 0);
	Tcl_DeleteHashEntry(hPtr);
	if (textPtr->bindingTable != NULL) {
	    Vorn_DeleteAllBindings(textPtr->bindingTable, tagPtr);
	}
	SetTagPriority(textPtr, tagPtr, textPtr->numTags - 1);
	textPtr->numTags--;
	VornTextFreeTag(textPtr, tagPtr);
    }
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * TagLowerRaiseCmd --
 *	"tag lower tagName ?belowThis?" and "tag raise tagName ?aboveThis?":
 *	puts the tag directly below or above the other, or at the bottom or
 *	the top, and has its ranges drawn again.
 *----------------------------------------------------------------------
 */

static int
TagLowerRaiseCmd(TextWidget *textPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    int raise = (argv[2][0] == 'r');
    TextTag *tagPtr, *otherPtr;
    int priority = raise ? textPtr->numTags - 1 : 0;

    if (argc < 4 || argc > 5) {
	return Vorn_WidgetWrongArgs(interp, argv, raise
		? " tag raise tagName ?aboveThis?"
		: " tag lower tagName ?belowThis?");
    }
    tagPtr = LookupTag(interp, textPtr, argv[3]);
    if (tagPtr == NULL) {
	return TCL_ERROR;
    }
    if (argc == 5) {
	otherPtr = LookupTag(interp, textPtr, argv[4]);
	if (otherPtr == NULL) {
	    return TCL_ERROR;
	}

	/* Moving past the other tag takes its place; the rest shift. */
	priority = otherPtr->priority;
	if (raise && otherPtr->priority < tagPtr->priority) {
	    priority++;
	} else if (!raise && tagPtr->priority < otherPtr->priority) {
	    priority--;
	}
    }
    SetTagPriority(textPtr, tagPtr, priority);
    VornTextRedrawTag(textPtr, NULL, NULL, tagPtr, 1);
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * TagNamesCmd --
 *	"tag names ?index?": every tag, or the tags of the character at the
 *	index, lowest priority first.
 *----------------------------------------------------------------------
 */

static int
TagNamesCmd(TextWidget *textPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    TextTag **tags;
    int numTags;

    if (argc > 4) {
	return Vorn_WidgetWrongArgs(interp, argv, " tag names ?index?");
    }
    if (argc == 3) {
	Tcl_HashSearch search;
	int i = 0;

	numTags = textPtr->tagTable.numEntries;
	tags = (TextTag **) ckalloc(sizeof(TextTag *) * (numTags + 1));
	for (Tcl_HashEntry *hPtr = Tcl_FirstHashEntry(&textPtr->tagTable,
		&search); hPtr != NULL; hPtr = Tcl_NextHashEntry(&search)) {
	    tags[i++] = (TextTag *) Tcl_GetHashValue(hPtr);
	}
    } else {
	VornTextIndex index;

	if (VornTextGetIndex(interp, textPtr, argv[3], &index) != TCL_OK) {
	    return TCL_ERROR;
	}
	tags = VornBTreeGetTags(&index, &numTags);
    }
    if (tags == NULL) {
	return TCL_OK;
    }
    SortTagsByPriority(numTags, tags);
    for (int i = 0; i < numTags; i++) {
	Tcl_AppendElement(interp, tags[i]->name);
    }
    ckfree(tags);
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * TagNextrangeCmd --
 *	"tag nextrange tagName index1 ?index2?": the first range of the tag
 *	that starts at or after index1 and before index2 (default "end"),
 *	as a list of its start and end; empty when there is none or the tag
 *	does not exist.
 *----------------------------------------------------------------------
 */

static int
TagNextrangeCmd(TextWidget *textPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    TextTag *tagPtr;
    VornTextIndex index1, index2, first, last;
    TagSearch search;
    int atStart = 0;

    if (argc < 5 || argc > 6) {
	return Vorn_WidgetWrongArgs(interp, argv,
		" tag nextrange tagName index1 ?index2?");
    }
    tagPtr = LookupTag(NULL, textPtr, argv[3]);
    if (tagPtr == NULL) {
	return TCL_OK;
    }
    TextBounds(textPtr, &first, &last);
    if (VornTextGetIndex(interp, textPtr, argv[4], &index1) != TCL_OK) {
	return TCL_ERROR;
    }
    if (argc == 6) {
	if (VornTextGetIndex(interp, textPtr, argv[5], &index2) != TCL_OK) {
	    return TCL_ERROR;
	}
    } else {
	index2 = last;
    }

    VornBTreeStartSearch(&index1, &last, tagPtr, &search);
    if (VornBTreeCharTagged(&index1, tagPtr)) {
	int offset = 0;

	/* A range that begins exactly at index1 is the answer. */
	for (TextSegment *segPtr = index1.linePtr->segPtr;
		offset <= index1.byteIndex && segPtr != NULL;
		offset += segPtr->size, segPtr = segPtr->nextPtr) {
	    if (offset == index1.byteIndex
		    && segPtr->typePtr == &toggleOnSegType
		    && segPtr->body.toggle.tagPtr == tagPtr) {
		atStart = 1;
		break;
	    }
	}
	if (!atStart && !VornBTreeNextTag(&search)) {
	    return TCL_OK;
	}
    }
    if (atStart) {
	search.curIndex = index1;
    } else if (!VornBTreeNextTag(&search)) {
	return TCL_OK;
    }
    if (VornTextIndexCmp(&search.curIndex, &index2) >= 0) {
	return TCL_OK;
    }
    AppendIndex(interp, &search.curIndex);
    VornBTreeNextTag(&search);
    AppendIndex(interp, &search.curIndex);
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * TagRangesCmd --
 *	"tag ranges tagName": the start and end of every range of the tag;
 *	empty when the tag does not exist.
 *----------------------------------------------------------------------
 */

static int
TagRangesCmd(TextWidget *textPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    TextTag *tagPtr;
    VornTextIndex first, last;
    TagSearch search;

    if (argc != 4) {
	return Vorn_WidgetWrongArgs(interp, argv, " tag ranges tagName");
    }
    tagPtr = LookupTag(NULL, textPtr, argv[3]);
    if (tagPtr == NULL) {
	return TCL_OK;
    }
    TextBounds(textPtr, &first, &last);
    VornBTreeStartSearch(&first, &last, tagPtr, &search);
    if (VornBTreeCharTagged(&first, tagPtr)) {
	AppendIndex(interp, &first);
    }
    while (VornBTreeNextTag(&search)) {
	AppendIndex(interp, &search.curIndex);
    }
    return TCL_OK;
}

/*
 * The widget's KeyPress handler and its pick hook: nothing picks the
 * character under the pointer and no tag binding is ever run.
 */

void
TextKeyEventProc(ClientData clientData, VornEvent *eventPtr)
{
    (void) clientData;
    (void) eventPtr;
}

void
VornTextPickCurrent(TextWidget *textPtr, VornEvent *eventPtr)
{
    (void) textPtr;
    (void) eventPtr;
}
