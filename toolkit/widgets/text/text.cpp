/*
 * text.cpp --
 *
 *	The text widget: its record, the creation command "text", the
 *	option table and configuration, the widget command with insert,
 *	delete, get, index, compare and debug (mark, search, see, tag, xview
 *	and yview are dispatched to their own files), the widget's events
 *	and its destruction.
 */

#include <stddef.h>
#include <string.h>

#include "text.h"

VornUid textCharUid = NULL;
VornUid textDisabledUid = NULL;
VornUid textNoneUid = NULL;
VornUid textNormalUid = NULL;
VornUid textWordUid = NULL;

#define TX_OFF(field)		((int) offsetof(TextWidget, field))

#define COLOR_ONLY		VORN_CONFIG_COLOR_ONLY
#define MONO_ONLY		VORN_CONFIG_MONO_ONLY
#define NULL_OK			VORN_CONFIG_NULL_OK

static VornConfigSpec configSpecs[] = {
    {VORN_CONFIG_ATTR, "-attributes", "attributes", "Attributes",
	"normal", TX_OFF(attributes), 0, NULL},
    {VORN_CONFIG_COLOR, "-background", "background", "Background",
	"black", TX_OFF(background), COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-background", "background", "Background",
	"black", TX_OFF(background), MONO_ONLY, NULL},
    {VORN_CONFIG_SYNONYM, "-bg", "background", NULL, NULL, 0, 0, NULL},
    {VORN_CONFIG_SYNONYM, "-fg", "foreground", NULL, NULL, 0, 0, NULL},
    {VORN_CONFIG_COLOR, "-foreground", "foreground", "Foreground",
	"white", TX_OFF(foreground), 0, NULL},
    {VORN_CONFIG_COORD, "-height", "height", "Height", "10",
	TX_OFF(height), 0, NULL},
    {VORN_CONFIG_ATTR, "-selectattributes", "selectAttributes",
	"SelectAttributes", "normal", TX_OFF(selAttributes), COLOR_ONLY,
	NULL},
    {VORN_CONFIG_ATTR, "-selectattributes", "selectAttributes",
	"SelectAttributes", "reverse", TX_OFF(selAttributes), MONO_ONLY,
	NULL},
    {VORN_CONFIG_COLOR, "-selectbackground", "selectBackground",
	"Foreground", "white", TX_OFF(selBackground), COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-selectbackground", "selectBackground",
	"Foreground", "black", TX_OFF(selBackground), MONO_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-selectforeground", "selectForeground",
	"Background", "black", TX_OFF(selForeground), COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-selectforeground", "selectForeground",
	"Background", "white", TX_OFF(selForeground), MONO_ONLY, NULL},
    {VORN_CONFIG_UID, "-state", "state", "State", "normal",
	TX_OFF(state), 0, NULL},
    {VORN_CONFIG_STRING, "-tabs", "tabs", "Tabs", "",
	TX_OFF(tabOptionString), NULL_OK, NULL},
    {VORN_CONFIG_STRING, "-takefocus", "takeFocus", "TakeFocus", "1",
	TX_OFF(takeFocus), NULL_OK, NULL},
    {VORN_CONFIG_COORD, "-width", "width", "Width", "40",
	TX_OFF(width), 0, NULL},
    {VORN_CONFIG_UID, "-wrap", "wrap", "Wrap", "char",
	TX_OFF(wrapMode), 0, NULL},
    {VORN_CONFIG_STRING, "-xscrollcommand", "xScrollCommand",
	"ScrollCommand", NULL, TX_OFF(xScrollCmd), NULL_OK, NULL},
    {VORN_CONFIG_STRING, "-yscrollcommand", "yScrollCommand",
	"ScrollCommand", NULL, TX_OFF(yScrollCmd), NULL_OK, NULL},
    {VORN_CONFIG_END, NULL, NULL, NULL, NULL, 0, 0, NULL}
};

static int	ConfigureText(Tcl_Interp *interp, VornWidget *widgetPtr,
		    int argc, const char *argv[], int flags);
static void	TextCoreDisplay(ClientData clientData);
static void	DestroyText(char *memPtr);
static void	TextEventProc(ClientData clientData, VornEvent *eventPtr);
static int	BboxCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	CompareCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	DebugCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	DeleteCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	DlineinfoCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	GetCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	IndexCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	InsertCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	MarkCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	SearchCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	SeeCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	TagCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	XviewCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	YviewCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);

/*
 * Minimum lengths make "c", "co", "d", "de", "i", "in" and "y" ambiguous;
 * search, see and tag must be typed in full.
 */

static const VornSubcommand textSubcommands[] = {
    {"bbox",		1, 0,	BboxCmd},
    {"cget",		2, 0,	Vorn_WidgetCgetCmd},
    {"compare",		3, 0,	CompareCmd},
    {"configure",	3, 0,	Vorn_WidgetConfigureCmd},
    {"debug",		3, 0,	DebugCmd},
    {"delete",		3, 0,	DeleteCmd},
    {"dlineinfo",	2, 0,	DlineinfoCmd},
    {"get",		1, 0,	GetCmd},
    {"index",		3, 0,	IndexCmd},
    {"insert",		3, 0,	InsertCmd},
    {"mark",		1, 0,	MarkCmd},
    {"search",		6, 0,	SearchCmd},
    {"see",		3, 0,	SeeCmd},
    {"tag",		3, 0,	TagCmd},
    {"xview",		1, 0,	XviewCmd},
    {"yview",		2, 0,	YviewCmd},
    {NULL,		0, 0,	NULL}
};

static const VornWidgetType textType = {
    "wrong # args: should be \"%s option ?arg arg ...?\"",
    "bad option \"%s\":  must be %s",
    textSubcommands, configSpecs, ConfigureText, TextCoreDisplay,
    DestroyText, -1, -1, NULL, NULL
};

/*
 *----------------------------------------------------------------------
 * Vorn_TextCmd --
 *	The "text" command. Returns TCL_OK with the path name, or TCL_ERROR
 *	with a message and nothing created.
 *----------------------------------------------------------------------
 */

int
Vorn_TextCmd(ClientData clientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    VornWindow *winPtr;
    TextWidget *textPtr;
    VornTextIndex start;

    winPtr = Vorn_CreateWidgetWindow(interp, clientData, argc, argv,
	    "wrong # args: should be \"", 0);
    if (winPtr == NULL) {
	return TCL_ERROR;
    }
    if (textNormalUid == NULL) {
	textCharUid = Vorn_GetUid("char");
	textDisabledUid = Vorn_GetUid("disabled");
	textNoneUid = Vorn_GetUid("none");
	textNormalUid = Vorn_GetUid("normal");
	textWordUid = Vorn_GetUid("word");
    }
    textPtr = (TextWidget *) Vorn_CreateWidget(interp, winPtr, &textType,
	    sizeof(TextWidget), 0);
    textPtr->tree = VornBTreeCreate();
    Tcl_InitHashTable(&textPtr->tagTable, TCL_STRING_KEYS);
    Tcl_InitHashTable(&textPtr->markTable, TCL_STRING_KEYS);
    textPtr->state = textNormalUid;
    textPtr->wrapMode = textCharUid;
    textPtr->prevWidth = winPtr->width;
    textPtr->prevHeight = winPtr->height;
    textPtr->insertX = textPtr->insertY = -1;
    textPtr->pickEvent.type = -1;
    VornTextCreateDisplayInfo(textPtr);
    VornTextMakeIndex(textPtr->tree, 0, 0, &start);
    VornTextSetYView(textPtr, &start, 0);

    textPtr->selTag = VornTextCreateTag(textPtr, "sel");
    textPtr->currentMark = VornTextSetMark(textPtr, "current", &start);
    textPtr->insertMark = VornTextSetMark(textPtr, "insert", &start);

    Vorn_SetClass(winPtr, "Text");
    Vorn_CreateEventHandler(winPtr, VornExpose | VornFocusIn | VornFocusOut,
	    TextEventProc, textPtr);
    Vorn_CreateEventHandler(winPtr, VornKeyPress, TextKeyEventProc,
	    textPtr);
    return Vorn_FinishWidget(interp, &textPtr->widget, argc - 2, argv + 2);
}

/*
 *----------------------------------------------------------------------
 * ConfigureText --
 *	Applies option words (VORN_CONFIG_ARGV_ONLY in flags: only those),
 *	checks the state and wrap mode (a bad one is reset and reported),
 *	parses the tab stops, copies the selection options into the "sel"
 *	tag, requests the size and lays the window out again. Returns a Tcl
 *	code; the values applied before an error stay.
 *----------------------------------------------------------------------
 */

static int
ConfigureText(Tcl_Interp *interp, VornWidget *widgetPtr, int argc,
	const char *argv[], int flags)
{
    TextWidget *textPtr = (TextWidget *) widgetPtr;

    if (Vorn_ConfigureWidget(interp, widgetPtr->window, configSpecs, argc,
	    argv, (char *) textPtr, flags) != TCL_OK) {
	return TCL_ERROR;
    }
    if (textPtr->state != textNormalUid && textPtr->state != textDisabledUid) {
	Tcl_AppendResult(interp, "bad state value \"", textPtr->state,
		"\":  must be normal or disabled", NULL);
	textPtr->state = textNormalUid;
	return TCL_ERROR;
    }
    if (textPtr->wrapMode != textCharUid && textPtr->wrapMode != textNoneUid
	    && textPtr->wrapMode != textWordUid) {
	Tcl_AppendResult(interp, "bad wrap mode \"", textPtr->wrapMode,
		"\":  must be char, none, or word", NULL);
	textPtr->wrapMode = textCharUid;
	return TCL_ERROR;
    }
    if (textPtr->tabArray != NULL) {
	ckfree(textPtr->tabArray);
	textPtr->tabArray = NULL;
    }
    if (textPtr->tabOptionString != NULL) {
	textPtr->tabArray = VornTextGetTabs(interp, widgetPtr->window,
		textPtr->tabOptionString);
	if (textPtr->tabArray == NULL) {
	    Tcl_AddErrorInfo(interp, "\n    (while processing -tabs option)");
	    return TCL_ERROR;
	}
    }

    textPtr->selTag->background = textPtr->selBackground;
    textPtr->selTag->foreground = textPtr->selForeground;
    textPtr->selTag->attributes = textPtr->selAttributes;
    textPtr->selTag->hasDisplayOptions = 1;
    VornTextRedrawTag(textPtr, NULL, NULL, textPtr->selTag, 1);

    if (textPtr->width < 1) {
	textPtr->width = 1;
    }
    if (textPtr->height < 1) {
	textPtr->height = 1;
    }
    Vorn_GeometryRequest(widgetPtr->window, textPtr->width, textPtr->height);
    VornTextRelayoutWindow(textPtr);
    return TCL_OK;
}

/*
 * The core schedules this for Map and Expose; the text's own display is
 * scheduled by its display code, so there is nothing left to do here.
 */

static void
TextCoreDisplay(ClientData clientData)
{
    Vorn_BeginDisplay((VornWidget *) clientData);
}

/*
 *----------------------------------------------------------------------
 * InsertText --
 *	Inserts a UTF-8 string at an index; an index on the dummy last line
 *	becomes the newline of the last real line, and *indexPtr names the
 *	first inserted character afterwards. The view is not moved: when
 *	the text goes in before the top of the view on its line, the top
 *	index moves with the character it named.
 *----------------------------------------------------------------------
 */

void
InsertText(TextWidget *textPtr, VornTextIndex *indexPtr, const char *string)
{
    TextBTree *tree = textPtr->tree;
    VornTextIndex *topPtr = &textPtr->topIndex;
    int lineIndex = VornBTreeLineIndex(indexPtr->linePtr);
    int shiftTop = 0, topDelta = 0;

    if (lineIndex == VornBTreeNumLines(tree)) {
	lineIndex--;
	VornTextMakeIndex(tree, lineIndex, 1000000, indexPtr);
    }
    if (topPtr->linePtr == indexPtr->linePtr
	    && indexPtr->byteIndex < topPtr->byteIndex) {
	shiftTop = 1;
	topDelta = topPtr->byteIndex - indexPtr->byteIndex;
    }
    VornTextChanged(textPtr, indexPtr, indexPtr);
    VornBTreeInsertChars(indexPtr, string);

    /* The segments changed; the line and byte offset still hold. */
    VornTextMakeIndex(tree, lineIndex, indexPtr->byteIndex, indexPtr);
    if (shiftTop) {
	VornTextIndex top;

	VornTextIndexForwBytes(indexPtr, (int) strlen(string) + topDelta,
		&top);
	*topPtr = top;
    }
}

/*
 * Removes from [index1, index2) every tag that the character at index1
 * carries.
 */

static void
UntagLikeFirst(VornTextIndex *index1Ptr, VornTextIndex *index2Ptr)
{
    int numTags;
    TextTag **tags = VornBTreeGetTags(index1Ptr, &numTags);

    for (int i = 0; i < numTags; i++) {
	VornBTreeTag(index1Ptr, index2Ptr, tags[i], 0);
    }
    if (tags != NULL) {
	ckfree(tags);
    }
}

/*
 *----------------------------------------------------------------------
 * DeleteText --
 *	Deletes from index1 up to index2 (default: one character). The
 *	final newline stays and loses the tags of the newline deleted in
 *	its place; the view keeps its first character when it can, or
 *	moves to the start of the deleted range. Returns TCL_OK, or
 *	TCL_ERROR with an index message.
 *----------------------------------------------------------------------
 */

int
DeleteText(TextWidget *textPtr, const char *index1String,
	const char *index2String)
{
    Tcl_Interp *interp = textPtr->widget.interp;
    TextBTree *tree = textPtr->tree;
    VornTextIndex index1, index2, top;
    int line1, line2, topLine = 0, topByte = 0, resetView = 0;

    if (VornTextGetIndex(interp, textPtr, index1String, &index1) != TCL_OK) {
	return TCL_ERROR;
    }
    if (index2String != NULL) {
	if (VornTextGetIndex(interp, textPtr, index2String, &index2)
		!= TCL_OK) {
	    return TCL_ERROR;
	}
    } else {
	VornTextIndexForwChars(&index1, 1, &index2);
    }
    if (VornTextIndexCmp(&index1, &index2) >= 0) {
	return TCL_OK;
    }

    line1 = VornBTreeLineIndex(index1.linePtr);
    line2 = VornBTreeLineIndex(index2.linePtr);
    if (line2 == VornBTreeNumLines(tree)) {
	VornTextIndex oldIndex2 = index2;

	VornTextIndexBackChars(&oldIndex2, 1, &index2);
	line2--;
	if (index1.byteIndex == 0 && line1 != 0) {
	    VornTextIndexBackChars(&index1, 1, &index1);
	    line1--;
	}
	UntagLikeFirst(&index2, &oldIndex2);
    }

    VornTextChanged(textPtr, &index1, &index2);

    top = textPtr->topIndex;
    if (VornTextIndexCmp(&index2, &top) >= 0) {
	if (VornTextIndexCmp(&index1, &top) <= 0) {
	    resetView = 1;
	    topLine = line1;
	    topByte = index1.byteIndex;
	} else if (index1.linePtr == top.linePtr) {
	    resetView = 1;
	    topLine = line1;
	    topByte = top.byteIndex;
	}
    } else if (index2.linePtr == top.linePtr) {
	/* The first character of the view moves back by what goes. */
	resetView = 1;
	topLine = line1;
	topByte = index1.byteIndex + top.byteIndex - index2.byteIndex;
    }

    VornBTreeDeleteChars(&index1, &index2);

    if (resetView) {
	VornTextMakeIndex(tree, topLine, topByte, &top);
	VornTextSetYView(textPtr, &top, 0);
    }
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * BboxCmd --
 *	"bbox index": column, row, width and height of the character's
 *	cells, or empty when it is not visible.
 *----------------------------------------------------------------------
 */

static int
BboxCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    TextWidget *textPtr = (TextWidget *) widgetPtr;
    VornTextIndex index;
    int x, y, width, height;

    if (argc != 3) {
	return Vorn_WidgetWrongArgs(interp, argv, " bbox index");
    }
    if (VornTextGetIndex(interp, textPtr, argv[2], &index) != TCL_OK) {
	return TCL_ERROR;
    }
    if (VornTextCharBbox(textPtr, &index, &x, &y, &width, &height) == 0) {
	Tcl_SetObjResult(interp, Tcl_ObjPrintf("%d %d %d %d", x, y, width,
		height));
    }
    return TCL_OK;
}

/* The comparison operators and what they accept of VornTextIndexCmp. */

typedef struct CompareOp {
    const char *name;
    int less, equal, greater;
} CompareOp;

static const CompareOp compareOps[] = {
    {"<",	1, 0, 0},
    {"<=",	1, 1, 0},
    {"==",	0, 1, 0},
    {">=",	0, 1, 1},
    {">",	0, 0, 1},
    {"!=",	1, 0, 1},
    {NULL,	0, 0, 0}
};

/*
 *----------------------------------------------------------------------
 * CompareCmd --
 *	"compare index1 op index2": "1" or "0".
 *----------------------------------------------------------------------
 */

static int
CompareCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    TextWidget *textPtr = (TextWidget *) widgetPtr;
    VornTextIndex index1, index2;
    const CompareOp *opPtr;
    int cmp, value;

    if (argc != 5) {
	return Vorn_WidgetWrongArgs(interp, argv, " compare index1 op index2");
    }
    if (VornTextGetIndex(interp, textPtr, argv[2], &index1) != TCL_OK
	    || VornTextGetIndex(interp, textPtr, argv[4], &index2) != TCL_OK) {
	return TCL_ERROR;
    }
    for (opPtr = compareOps; opPtr->name != NULL; opPtr++) {
	if (strcmp(argv[3], opPtr->name) == 0) {
	    break;
	}
    }
    if (opPtr->name == NULL) {
	Tcl_AppendResult(interp, "bad comparison operator \"", argv[3],
		"\": must be <, <=, ==, >=, >, or !=", NULL);
	return TCL_ERROR;
    }
    cmp = VornTextIndexCmp(&index1, &index2);
    value = (cmp < 0) ? opPtr->less : (cmp == 0) ? opPtr->equal
	    : opPtr->greater;
    Tcl_SetObjResult(interp, Tcl_NewIntObj(value));
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * DebugCmd --
 *	"debug ?boolean?": reports the B-tree check flag, or sets it and the
 *	display's debug flag.
 *----------------------------------------------------------------------
 */

static int
DebugCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    int value;

    (void) widgetPtr;
    if (argc > 3) {
	return Vorn_WidgetWrongArgs(interp, argv, " debug boolean");
    }
    if (argc == 2) {
	Tcl_SetObjResult(interp, Tcl_NewIntObj(textBTreeDebug != 0));
	return TCL_OK;
    }
    if (Tcl_GetBoolean(interp, argv[2], &value) != TCL_OK) {
	return TCL_ERROR;
    }
    textBTreeDebug = value;
    textDisplayDebug = value;
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * DeleteCmd --
 *	"delete index1 ?index2?"; a disabled widget parses nothing and
 *	changes nothing.
 *----------------------------------------------------------------------
 */

static int
DeleteCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    TextWidget *textPtr = (TextWidget *) widgetPtr;

    if (argc < 3 || argc > 4) {
	return Vorn_WidgetWrongArgs(interp, argv, " delete index1 ?index2?");
    }
    if (textPtr->state != textNormalUid) {
	return TCL_OK;
    }
    return DeleteText(textPtr, argv[2], (argc == 4) ? argv[3] : NULL);
}

/*
 *----------------------------------------------------------------------
 * DlineinfoCmd --
 *	"dlineinfo index": the geometry of the index's display line, or
 *	empty when it is not visible.
 *----------------------------------------------------------------------
 */

static int
DlineinfoCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    TextWidget *textPtr = (TextWidget *) widgetPtr;
    VornTextIndex index;
    int x, y, width, height, base;

    if (argc != 3) {
	return Vorn_WidgetWrongArgs(interp, argv, " dlineinfo index");
    }
    if (VornTextGetIndex(interp, textPtr, argv[2], &index) != TCL_OK) {
	return TCL_ERROR;
    }
    if (VornTextDLineInfo(textPtr, &index, &x, &y, &width, &height, &base)
	    == 0) {
	Tcl_SetObjResult(interp, Tcl_ObjPrintf("%d %d %d %d %d", x, y, width,
		height, base));
    }
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * GetCmd --
 *	"get index1 ?index2?": the text between the indices (default: one
 *	character), newlines included; empty unless index1 is before
 *	index2.
 *----------------------------------------------------------------------
 */

static int
GetCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    TextWidget *textPtr = (TextWidget *) widgetPtr;
    VornTextIndex index1, index2;
    Tcl_DString text;

    if (argc < 3 || argc > 4) {
	return Vorn_WidgetWrongArgs(interp, argv, " get index1 ?index2?");
    }
    if (VornTextGetIndex(interp, textPtr, argv[2], &index1) != TCL_OK) {
	return TCL_ERROR;
    }
    if (argc == 4) {
	if (VornTextGetIndex(interp, textPtr, argv[3], &index2) != TCL_OK) {
	    return TCL_ERROR;
	}
    } else {
	VornTextIndexForwChars(&index1, 1, &index2);
    }
    if (VornTextIndexCmp(&index1, &index2) >= 0) {
	return TCL_OK;
    }

    Tcl_DStringInit(&text);
    while (index1.linePtr != index2.linePtr
	    || index1.byteIndex != index2.byteIndex) {
	int offset, last;
	TextSegment *segPtr = VornTextIndexToSeg(&index1, &offset);

	last = segPtr->size;
	if (index1.linePtr == index2.linePtr
		&& index2.byteIndex - index1.byteIndex + offset < last) {
	    last = index2.byteIndex - index1.byteIndex + offset;
	}
	VORN_ASSERT(last > offset, "GetCmd");
	if (segPtr->typePtr == &charSegType) {
	    Tcl_DStringAppend(&text, TSEG_CHARS(segPtr) + offset,
		    last - offset);
	}
	VornTextIndexForwBytes(&index1, last - offset, &index1);
    }
    Tcl_DStringResult(interp, &text);
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * IndexCmd --
 *	"index index": the index printed as line.char.
 *----------------------------------------------------------------------
 */

static int
IndexCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    TextWidget *textPtr = (TextWidget *) widgetPtr;
    VornTextIndex index;
    char buf[TEXT_INDEX_SPACE];

    if (argc != 3) {
	return Vorn_WidgetWrongArgs(interp, argv, " index index");
    }
    if (VornTextGetIndex(interp, textPtr, argv[2], &index) != TCL_OK) {
	return TCL_ERROR;
    }
    VornTextPrintIndex(&index, buf);
    Tcl_SetObjResult(interp, Tcl_NewStringObj(buf, -1));
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * InsertCmd --
 *	"insert index chars ?tagList chars tagList ...?". The index is
 *	parsed even when the widget is disabled, which then changes
 *	nothing. Text followed by a tag list carries exactly those tags; a
 *	bad tag list ends the command with what was inserted so far.
 *----------------------------------------------------------------------
 */

static int
InsertCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    TextWidget *textPtr = (TextWidget *) widgetPtr;
    VornTextIndex index1, index2;

    if (argc < 4) {
	return Vorn_WidgetWrongArgs(interp, argv,
		" insert index chars ?tagList chars tagList ...?");
    }
    if (VornTextGetIndex(interp, textPtr, argv[2], &index1) != TCL_OK) {
	return TCL_ERROR;
    }
    if (textPtr->state != textNormalUid) {
	return TCL_OK;
    }
    for (int j = 3; j < argc; j += 2) {
	const char **names;
	int numTags;

	InsertText(textPtr, &index1, argv[j]);
	if (j + 1 >= argc) {
	    break;
	}
	VornTextIndexForwChars(&index1, Tcl_NumUtfChars(argv[j], -1),
		&index2);
	UntagLikeFirst(&index1, &index2);
	if (Tcl_SplitList(interp, argv[j + 1], &numTags, &names) != TCL_OK) {
	    return TCL_ERROR;
	}
	for (int i = 0; i < numTags; i++) {
	    VornBTreeTag(&index1, &index2,
		    VornTextCreateTag(textPtr, names[i]), 1);
	}
	ckfree(names);
	index1 = index2;
    }
    return TCL_OK;
}

/* The subcommands that belong to the other files of the widget. */

static int
MarkCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    return VornTextMarkCmd((TextWidget *) widgetPtr, interp, argc, argv);
}

static int
SearchCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    return VornTextSearchCmd((TextWidget *) widgetPtr, interp, argc, argv);
}

static int
SeeCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    return VornTextSeeCmd((TextWidget *) widgetPtr, interp, argc, argv);
}

static int
TagCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    return VornTextTagCmd((TextWidget *) widgetPtr, interp, argc, argv);
}

static int
XviewCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    return VornTextXviewCmd((TextWidget *) widgetPtr, interp, argc, argv);
}

static int
YviewCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    return VornTextYviewCmd((TextWidget *) widgetPtr, interp, argc, argv);
}

/*
 *----------------------------------------------------------------------
 * TextEventProc --
 *	Expose: lays the window out again when its size changed, then has
 *	it all drawn again. FocusIn and FocusOut: the cursor's character
 *	and the window are drawn again. The core looks after Map and
 *	Destroy.
 *----------------------------------------------------------------------
 */

static void
TextEventProc(ClientData clientData, VornEvent *eventPtr)
{
    TextWidget *textPtr = (TextWidget *) clientData;
    VornWindow *winPtr = textPtr->widget.window;

    if (winPtr == NULL) {
	return;
    }
    if (eventPtr->type == VornExpose) {
	if (winPtr->width != textPtr->prevWidth
		|| winPtr->height != textPtr->prevHeight) {
	    VornTextRelayoutWindow(textPtr);
	    textPtr->prevWidth = winPtr->width;
	    textPtr->prevHeight = winPtr->height;
	}
    } else if (eventPtr->type == VornFocusIn
	    || eventPtr->type == VornFocusOut) {
	VornTextIndex index1, index2;

	VornTextMarkSegToIndex(textPtr, textPtr->insertMark, &index1);
	VornTextIndexForwChars(&index1, 1, &index2);
	VornTextChanged(textPtr, &index1, &index2);
    } else {
	return;
    }
    VornTextRedrawRegion(textPtr, 0, 0, winPtr->width, winPtr->height);
}

/*
 *----------------------------------------------------------------------
 * VornTextFreeContents --
 *	Frees the display information, the B-tree, the tags and the marks
 *	of a text record.
 *----------------------------------------------------------------------
 */

void
VornTextFreeContents(TextWidget *textPtr)
{
    Tcl_HashSearch search;

    VornTextFreeDisplayInfo(textPtr);
    VornBTreeDestroy(textPtr->tree);
    for (Tcl_HashEntry *hPtr = Tcl_FirstHashEntry(&textPtr->tagTable,
	    &search); hPtr != NULL; hPtr = Tcl_NextHashEntry(&search)) {
	VornTextFreeTag(textPtr, (TextTag *) Tcl_GetHashValue(hPtr));
    }
    Tcl_DeleteHashTable(&textPtr->tagTable);
    VornTextFreeMarks(textPtr);
}

/*
 *----------------------------------------------------------------------
 * DestroyText --
 *	Deferred-free procedure: frees the contents, the tab stops, the tag
 *	bindings, the option values and the record.
 *----------------------------------------------------------------------
 */

static void
DestroyText(char *memPtr)
{
    TextWidget *textPtr = (TextWidget *) memPtr;

    VornTextFreeContents(textPtr);
    if (textPtr->tabArray != NULL) {
	ckfree(textPtr->tabArray);
    }
    if (textPtr->bindingTable != NULL) {
	Vorn_DeleteBindingTable(textPtr->bindingTable);
    }
    Vorn_FreeOptions(configSpecs, (char *) textPtr, 0);
    ckfree(textPtr);
}
