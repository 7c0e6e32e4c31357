/*
 * entry.cpp --
 *
 *	The entry widget: a one-line text field that shows the part of its
 *	text that fits in its window, scrolled horizontally when the text
 *	is longer, with a selection drawn in its own colours and the insert
 *	cursor on the terminal cursor. It can mirror a global variable,
 *	mask its text with one repeated character and report its view to a
 *	scroll command. Editing keys come from the library script's
 *	bindings; this file holds the record, the index forms, the
 *	subcommands, the layout and the drawing.
 *
 *	Drawing, "@x" indices and the view fractions look only at the
 *	visible part of the text, from the byte offset of the first visible
 *	character kept in the record, so that their cost follows the
 *	window's width and not the text's length.
 */

#include <limits.h>
#include <math.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "widget.h"

/*
 * One record per entry. Indices count characters and lie between 0 and
 * numChars. Freed through Tcl_EventuallyFree by DestroyEntry.
 */

typedef struct EntryWidget {
    VornWidget widget;
    int numBytes;		/* Length of string in bytes. */
    int numChars;		/* Length of string in characters. */
    char *string;		/* The text; never NULL. */
    char *textVarName;		/* -textvariable; NULL: none. */
    VornUid state;		/* vornNormalUid or vornDisabledUid. */
    int bg;
    int fg;
    int attributes;
    int selBg;
    int selFg;
    int selAttributes;
    VornJustify justify;
    int leftX;			/* Column where the visible text starts. */
    int leftIndex;		/* First visible character. */
    int leftByte;		/* Its byte offset in the displayed text. */
    int tabOrigin;		/* leftX minus the width of the characters
				 * before leftIndex. */
    int insertPos;		/* The cursor stands before this character. */
    char *showChar;		/* -show; NULL: the text itself shows. */
    char *displayString;	/* With -show: its first character repeated
				 * numChars times; else NULL. */
    int showBytes;		/* Bytes of that character; 0 without. */
    int width;			/* -width in cells; 0 or less: the text's. */
    int selectFirst;		/* First selected character; -1: none. */
    int selectLast;		/* After the last selected one; -1: none. */
    int selectAnchor;		/* Fixed end for "selection adjust/to". */
    char *takeFocus;		/* Kept for scripts only. */
    char *scrollCmd;		/* -xscrollcommand; NULL: none. */
} EntryWidget;

/* Widget flag besides REDRAW_PENDING: report the view at the next display. */

#define UPDATE_SCROLLBAR	0x4

/* Newlines show as escapes and do not end the line. */

#define TEXT_FLAGS		VORN_NEWLINE_PLAIN

#define ENT_OFF(field)		((int) offsetof(EntryWidget, field))

#define COLOR_ONLY		VORN_CONFIG_COLOR_ONLY
#define MONO_ONLY		VORN_CONFIG_MONO_ONLY
#define NULL_OK			VORN_CONFIG_NULL_OK

static VornConfigSpec configSpecs[] = {
    {VORN_CONFIG_ATTR, "-attributes", "attributes", "Attributes",
	"normal", ENT_OFF(attributes), 0, NULL},
    {VORN_CONFIG_COLOR, "-background", "background", "Background",
	"black", ENT_OFF(bg), COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-background", "background", "Background",
	"black", ENT_OFF(bg), MONO_ONLY, NULL},
    {VORN_CONFIG_SYNONYM, "-bg", "background", NULL, NULL, 0, 0, NULL},
    {VORN_CONFIG_SYNONYM, "-fg", "foreground", NULL, NULL, 0, 0, NULL},
    {VORN_CONFIG_COLOR, "-foreground", "foreground", "Foreground",
	"white", ENT_OFF(fg), 0, NULL},
    {VORN_CONFIG_JUSTIFY, "-justify", "justify", "Justify", "left",
	ENT_OFF(justify), 0, NULL},
    {VORN_CONFIG_ATTR, "-selectattributes", "selectAttributes",
	"SelectAttributes", "normal", ENT_OFF(selAttributes), COLOR_ONLY,
	NULL},
    {VORN_CONFIG_ATTR, "-selectattributes", "selectAttributes",
	"SelectAttributes", "reverse", ENT_OFF(selAttributes), MONO_ONLY,
	NULL},
    {VORN_CONFIG_COLOR, "-selectbackground", "selectBackground",
	"Foreground", "white", ENT_OFF(selBg), COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-selectbackground", "selectBackground",
	"Foreground", "black", ENT_OFF(selBg), MONO_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-selectforeground", "selectForeground",
	"Background", "black", ENT_OFF(selFg), COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-selectforeground", "selectForeground",
	"Background", "black", ENT_OFF(selFg), MONO_ONLY, NULL},
    {VORN_CONFIG_STRING, "-show", "show", "Show", NULL,
	ENT_OFF(showChar), NULL_OK, NULL},
    {VORN_CONFIG_UID, "-state", "state", "State", "normal",
	ENT_OFF(state), 0, NULL},
    {VORN_CONFIG_STRING, "-takefocus", "takeFocus", "TakeFocus", "1",
	ENT_OFF(takeFocus), NULL_OK, NULL},
    {VORN_CONFIG_STRING, "-textvariable", "textVariable", "Variable", NULL,
	ENT_OFF(textVarName), NULL_OK, NULL},
    {VORN_CONFIG_INT, "-width", "width", "Width", "16",
	ENT_OFF(width), 0, NULL},
    {VORN_CONFIG_STRING, "-xscrollcommand", "xScrollCommand",
	"ScrollCommand", NULL, ENT_OFF(scrollCmd), NULL_OK, NULL},
    {VORN_CONFIG_END, NULL, NULL, NULL, NULL, 0, 0, NULL}
};

static int	ConfigureEntry(Tcl_Interp *interp, VornWidget *widgetPtr,
		    int argc, const char *argv[], int flags);
static void	ComputeEntryGeometry(EntryWidget *entryPtr);
static void	DisplayEntry(ClientData clientData);
static void	DestroyEntry(char *memPtr);
static void	EntryExposeProc(ClientData clientData, VornEvent *eventPtr);
static void	UntraceTextVar(VornWidget *widgetPtr);
static char *	EntryTextVarProc(ClientData clientData, Tcl_Interp *interp,
		    const char *name1, const char *name2, int flags);
static int	DeleteCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	GetCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	IcursorCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	IndexCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	InsertCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	SelectionCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	XviewCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);

static const VornSubcommand entrySubcommands[] = {
    {"cget",		2, 0,	Vorn_WidgetCgetCmd},
    {"configure",	2, 0,	Vorn_WidgetConfigureCmd},
    {"delete",		1, 0,	DeleteCmd},
    {"get",		1, 0,	GetCmd},
    {"icursor",		2, 0,	IcursorCmd},
    {"index",		3, 0,	IndexCmd},
    {"insert",		3, 0,	InsertCmd},
    {"selection",	2, 0,	SelectionCmd},
    {"xview",		1, 0,	XviewCmd},
    {NULL,		0, 0,	NULL}
};

/*
 * The entry follows its text variable itself (textVarOffset -1): its own
 * writes must not move the cursor, so a write changes the text only when
 * the value differs from it.
 */

static const VornWidgetType entryType = {
    "wrong # args: should be \"%s option ?arg arg ...?\"",
    "bad option \"%s\": must be %s",
    entrySubcommands, configSpecs, ConfigureEntry, DisplayEntry,
    DestroyEntry, -1, -1, NULL, UntraceTextVar
};

/*
 *----------------------------------------------------------------------
 * Vorn_EntryCmd --
 *	The "entry" command. Returns TCL_OK with the path name, or
 *	TCL_ERROR with a message and nothing created.
 *----------------------------------------------------------------------
 */

int
Vorn_EntryCmd(ClientData clientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    VornWindow *winPtr;
    EntryWidget *entryPtr;

    winPtr = Vorn_CreateWidgetWindow(interp, clientData, argc, argv,
	    "wrong # args:  should be \"", 0);
    if (winPtr == NULL) {
	return TCL_ERROR;
    }
    entryPtr = (EntryWidget *) Vorn_CreateWidget(interp, winPtr, &entryType,
	    sizeof(EntryWidget), 0);
    entryPtr->string = (char *) ckalloc(1);
    entryPtr->string[0] = '\0';
    entryPtr->state = vornNormalUid;
    entryPtr->width = 1;
    entryPtr->selectFirst = -1;
    entryPtr->selectLast = -1;
    Vorn_SetClass(winPtr, "Entry");
    Vorn_CreateEventHandler(winPtr, VornExpose, EntryExposeProc, entryPtr);
    return Vorn_FinishWidget(interp, &entryPtr->widget, argc - 2, argv + 2);
}

/*
 * The text as it shows: the -show string or the text itself, and its
 * length in bytes.
 */

static const char *
DisplayedText(EntryWidget *entryPtr, int *numBytesPtr)
{
    if (entryPtr->displayString != NULL) {
	*numBytesPtr = entryPtr->numChars * entryPtr->showBytes;
	return entryPtr->displayString;
    }
    *numBytesPtr = entryPtr->numBytes;
    return entryPtr->string;
}

/*
 * Byte offset in the displayed text of the character count characters
 * after the one at byte offset start.
 */

static int
DisplayedOffset(EntryWidget *entryPtr, int start, int count)
{
    int numBytes;
    const char *text = DisplayedText(entryPtr, &numBytes);

    if (entryPtr->displayString != NULL) {
	return start + count * entryPtr->showBytes;
    }
    return (int) (Tcl_UtfAtIndex(text + start, count) - text);
}

/*
 * Number of characters in the first numBytes bytes of the displayed text
 * from byte offset start.
 */

static int
DisplayedChars(EntryWidget *entryPtr, int start, int numBytes)
{
    if (entryPtr->displayString != NULL) {
	return numBytes / entryPtr->showBytes;
    }
    return Tcl_NumUtfChars(entryPtr->string + start, numBytes);
}

/*
 * Marks the view changed and lays the entry out and draws it again, if
 * it still has its window.
 */

static void
EntryChanged(EntryWidget *entryPtr)
{
    if (entryPtr->widget.window == NULL) {
	return;
    }
    entryPtr->widget.flags |= UPDATE_SCROLLBAR;
    ComputeEntryGeometry(entryPtr);
    Vorn_ScheduleDisplay(&entryPtr->widget);
}

/*
 *----------------------------------------------------------------------
 * EntryReplaceValue --
 *	The text becomes a copy of value: no selection, the view at the
 *	start, the cursor at the end. An anchor past the new end is pulled
 *	back to it, so that every index stays inside the text.
 *----------------------------------------------------------------------
 */

static void
EntryReplaceValue(EntryWidget *entryPtr, const char *value)
{
    size_t length = strlen(value);
    char *copy = (char *) ckalloc(length + 1);

    memcpy(copy, value, length + 1);
    ckfree(entryPtr->string);
    entryPtr->string = copy;
    entryPtr->numBytes = (int) length;
    entryPtr->numChars = Tcl_NumUtfChars(copy, (int) length);
    entryPtr->selectFirst = entryPtr->selectLast = -1;
    entryPtr->leftIndex = 0;
    entryPtr->insertPos = entryPtr->numChars;
    if (entryPtr->selectAnchor > entryPtr->numChars) {
	entryPtr->selectAnchor = entryPtr->numChars;
    }
    EntryChanged(entryPtr);
}

/*
 * Writes the text to the text variable, if there is one. Other traces on
 * the variable may reconfigure or destroy the entry.
 */

static void
WriteTextVar(EntryWidget *entryPtr)
{
    if (entryPtr->textVarName != NULL) {
	Tcl_SetVar2(entryPtr->widget.interp, entryPtr->textVarName, NULL,
		entryPtr->string, TCL_GLOBAL_ONLY);
    }
}

/*
 *----------------------------------------------------------------------
 * EntryInsertText --
 *	Inserts text before character index and moves the cursor, the
 *	selection, the anchor and the view past the new characters where
 *	they lay after the index. Text that would make the string longer
 *	than a Tcl string can be is not inserted.
 *----------------------------------------------------------------------
 */

static void
EntryInsertText(EntryWidget *entryPtr, int index, const char *text)
{
    size_t length = strlen(text);
    int offset, n;
    char *newString;

    VORN_ASSERT(index >= 0 && index <= entryPtr->numChars, "EntryInsertText");
    if (length == 0 || length > (size_t) (INT_MAX - 1 - entryPtr->numBytes)) {
	return;
    }
    offset = (int) (Tcl_UtfAtIndex(entryPtr->string, index)
	    - entryPtr->string);
    newString = (char *) ckalloc(entryPtr->numBytes + length + 1);
    memcpy(newString, entryPtr->string, offset);
    memcpy(newString + offset, text, length);
    memcpy(newString + offset + length, entryPtr->string + offset,
	    entryPtr->numBytes - offset + 1);
    ckfree(entryPtr->string);
    entryPtr->string = newString;
    n = Tcl_NumUtfChars(text, (int) length);
    entryPtr->numBytes += (int) length;
    entryPtr->numChars += n;

    if (index <= entryPtr->selectFirst) {
	entryPtr->selectFirst += n;
    }
    if (index < entryPtr->selectLast) {
	entryPtr->selectLast += n;
    }
    if (index < entryPtr->selectAnchor || index <= entryPtr->selectFirst) {
	entryPtr->selectAnchor += n;
    }
    if (index < entryPtr->leftIndex) {
	entryPtr->leftIndex += n;
    }
    if (index <= entryPtr->insertPos) {
	entryPtr->insertPos += n;
    }
    WriteTextVar(entryPtr);
    EntryChanged(entryPtr);
}

/*
 * A position at or after index moves to index if it lay in the count
 * characters deleted there, else back by count.
 */

static int
PositionAfterDelete(int pos, int index, int count)
{
    if (pos < index) {
	return pos;
    }
    return (pos < index + count) ? index : pos - count;
}

/*
 *----------------------------------------------------------------------
 * EntryDeleteText --
 *	Deletes count characters from index (fewer at the end of the text)
 *	and moves the positions after them back.
 *----------------------------------------------------------------------
 */

static void
EntryDeleteText(EntryWidget *entryPtr, int index, int count)
{
    int first, last;
    char *newString;

    if (count > entryPtr->numChars - index) {
	count = entryPtr->numChars - index;
    }
    if (count <= 0) {
	return;
    }
    first = (int) (Tcl_UtfAtIndex(entryPtr->string, index)
	    - entryPtr->string);
    last = first + (int) (Tcl_UtfAtIndex(entryPtr->string + first, count)
	    - (entryPtr->string + first));
    newString = (char *) ckalloc(entryPtr->numBytes - (last - first) + 1);
    memcpy(newString, entryPtr->string, first);
    memcpy(newString + first, entryPtr->string + last,
	    entryPtr->numBytes - last + 1);
    ckfree(entryPtr->string);
    entryPtr->string = newString;
    entryPtr->numBytes -= last - first;
    entryPtr->numChars -= count;

    entryPtr->selectFirst = PositionAfterDelete(entryPtr->selectFirst,
	    index, count);
    entryPtr->selectLast = PositionAfterDelete(entryPtr->selectLast, index,
	    count);
    entryPtr->selectAnchor = PositionAfterDelete(entryPtr->selectAnchor,
	    index, count);
    entryPtr->insertPos = PositionAfterDelete(entryPtr->insertPos, index,
	    count);
    if (entryPtr->leftIndex > index) {
	entryPtr->leftIndex = PositionAfterDelete(entryPtr->leftIndex, index,
		count);
    }
    if (entryPtr->selectLast <= entryPtr->selectFirst) {
	entryPtr->selectFirst = entryPtr->selectLast = -1;
    }
    WriteTextVar(entryPtr);
    EntryChanged(entryPtr);
}

/*
 * Removes the trace on the text variable, if there is one.
 */

static void
UntraceTextVar(VornWidget *widgetPtr)
{
    EntryWidget *entryPtr = (EntryWidget *) widgetPtr;

    if (entryPtr->textVarName != NULL) {
	Vorn_UntraceWidgetVar(widgetPtr, entryPtr->textVarName,
		EntryTextVarProc);
    }
}

/*
 *----------------------------------------------------------------------
 * ConfigureEntry --
 *	Applies option words, takes the text from the text variable (or
 *	creates the variable with the text), traces it, checks the state
 *	and lays the entry out. After an error in a configure subcommand
 *	the entry is still brought up to date with what was applied, so
 *	that it keeps following its variable; at creation the error is
 *	returned at once. A new -textvariable that cannot be traced fails,
 *	and the old one is followed again. Returns a Tcl code.
 *----------------------------------------------------------------------
 */

static int
ConfigureEntry(Tcl_Interp *interp, VornWidget *widgetPtr, int argc,
	const char *argv[], int flags)
{
    EntryWidget *entryPtr = (EntryWidget *) widgetPtr;
    Tcl_InterpState errorState = NULL;
    char *keptVar = NULL;
    int code;

    /* A new variable that cannot be traced gives way to the old one. */
    UntraceTextVar(widgetPtr);
    if (flags & VORN_CONFIG_ARGV_ONLY) {
	keptVar = Vorn_CopyString(entryPtr->textVarName);
    }
    code = Vorn_ConfigureWidget(interp, widgetPtr->window, configSpecs, argc,
	    argv, (char *) entryPtr, flags);
    if (code != TCL_OK && !(flags & VORN_CONFIG_ARGV_ONLY)) {
	return TCL_ERROR;
    }

    /* The first error's message is the one returned. */
    if (code != TCL_OK) {
	errorState = Tcl_SaveInterpState(interp, code);
    }
    while (entryPtr->textVarName != NULL) {
	const char *value = Tcl_GetVar2(interp, entryPtr->textVarName, NULL,
		TCL_GLOBAL_ONLY);

	/* Traces of the script's own may reconfigure or destroy it. */
	if (value != NULL) {
	    EntryReplaceValue(entryPtr, value);
	} else if (entryPtr->textVarName != NULL) {
	    WriteTextVar(entryPtr);
	}
	if (widgetPtr->window == NULL || entryPtr->textVarName == NULL
		|| Vorn_TraceWidgetVar(widgetPtr, entryPtr->textVarName,
		EntryTextVarProc) == TCL_OK) {
	    break;
	}

	/* The name cannot be traced: its namespace is missing. */
	if (errorState == NULL) {
	    errorState = Tcl_SaveInterpState(interp, TCL_ERROR);
	}
	code = TCL_ERROR;
	if (!Vorn_TakeBackVarName(&entryPtr->textVarName, &keptVar)) {
	    ckfree(entryPtr->textVarName);
	    entryPtr->textVarName = NULL;
	}
    }
    if (keptVar != NULL) {
	ckfree(keptVar);
    }
    if (errorState != NULL) {
	Tcl_RestoreInterpState(interp, errorState);
    }
    if (widgetPtr->window == NULL) {
	return code;
    }
    if (entryPtr->state != vornNormalUid
	    && entryPtr->state != vornDisabledUid) {
	if (code == TCL_OK) {
	    Tcl_ResetResult(interp);
	    Tcl_AppendResult(interp, "bad state value \"", entryPtr->state,
		    "\":  must be normal or disabled", NULL);
	    code = TCL_ERROR;
	}
	entryPtr->state = vornNormalUid;
    }
    EntryChanged(entryPtr);
    return code;
}

/*
 *----------------------------------------------------------------------
 * ComputeEntryGeometry --
 *	Builds the -show text, places the visible text (the view scrolled
 *	back as far as a longer text needs, or the whole text placed by
 *	-justify) and requests the entry's size: -width, or the text's
 *	width plus the cell of a cursor at the end, by one line.
 *----------------------------------------------------------------------
 */

static void
ComputeEntryGeometry(EntryWidget *entryPtr)
{
    VornWindow *winPtr = entryPtr->widget.window;
    VornMainInfo *mainPtr = winPtr->mainPtr;
    const char *text;
    int numBytes, total, overflow, x, bytes, width;

    if (entryPtr->displayString != NULL) {
	ckfree(entryPtr->displayString);
	entryPtr->displayString = NULL;
	entryPtr->showBytes = 0;
    }
    if (entryPtr->showChar != NULL && entryPtr->showChar[0] != '\0') {
	int unit = (int) (Tcl_UtfNext(entryPtr->showChar)
		- entryPtr->showChar);
	size_t size = (size_t) entryPtr->numChars * (size_t) unit + 1;
	char *p;

	/* One character of at most TCL_UTF_MAX bytes per text character. */
	p = entryPtr->displayString = (char *) ckalloc(size);
	for (int i = 0; i < entryPtr->numChars; i++, p += unit) {
	    memcpy(p, entryPtr->showChar, unit);
	}
	*p = '\0';
	entryPtr->showBytes = unit;
    }
    text = DisplayedText(entryPtr, &numBytes);

    Vorn_MeasureChars(mainPtr, text, numBytes, 0, INT_MAX, 0, TEXT_FLAGS,
	    &total, &bytes);
    if (entryPtr->insertPos == entryPtr->numChars && total < INT_MAX) {
	total++;
    }
    width = winPtr->width;
    overflow = total - width;
    if (overflow < 0) {
	entryPtr->leftIndex = 0;
	switch (entryPtr->justify) {
	case VORN_JUSTIFY_RIGHT:
	    entryPtr->leftX = width - total;
	    break;
	case VORN_JUSTIFY_CENTER:
	case VORN_JUSTIFY_FILL:
	    entryPtr->leftX = (width - total) / 2;
	    break;
	default:
	    entryPtr->leftX = 0;
	    break;
	}
	entryPtr->tabOrigin = entryPtr->leftX;
	entryPtr->leftByte = 0;
    } else {
	int maxLeft;

	/*
	 * Scrolling further left than the first character whose end
	 * reaches the overflow would leave cells empty at the right.
	 */

	Vorn_MeasureChars(mainPtr, text, numBytes, 0, overflow, 0,
		TEXT_FLAGS | VORN_TAKE_PARTIAL, &x, &bytes);
	maxLeft = DisplayedChars(entryPtr, 0, bytes);
	if (x < overflow) {
	    maxLeft++;
	}
	if (maxLeft > entryPtr->numChars) {
	    maxLeft = entryPtr->numChars;
	}
	if (entryPtr->leftIndex > maxLeft) {
	    entryPtr->leftIndex = maxLeft;
	}
	entryPtr->leftX = 0;
	entryPtr->leftByte = DisplayedOffset(entryPtr, 0, entryPtr->leftIndex);
	Vorn_MeasureChars(mainPtr, text, entryPtr->leftByte, 0, INT_MAX, 0,
		TEXT_FLAGS, &x, &bytes);
	entryPtr->tabOrigin = -x;
    }
    VORN_ASSERT(entryPtr->leftIndex >= 0
	    && entryPtr->leftIndex <= entryPtr->numChars,
	    "ComputeEntryGeometry");
    Vorn_GeometryRequest(winPtr,
	    (entryPtr->width >= 1) ? entryPtr->width : total, 1);
}

/*
 * Number of characters of the visible text, from leftIndex, that end at
 * or before column maxX when drawn from startX with tab origin
 * tabOrigin; flags as for Vorn_MeasureChars.
 */

static int
VisibleChars(EntryWidget *entryPtr, int startX, int maxX, int tabOrigin,
	int flags)
{
    int numBytes, x, bytes;
    const char *text = DisplayedText(entryPtr, &numBytes);

    Vorn_MeasureChars(entryPtr->widget.window->mainPtr,
	    text + entryPtr->leftByte, numBytes - entryPtr->leftByte, startX,
	    maxX, tabOrigin, flags, &x, &bytes);
    return DisplayedChars(entryPtr, entryPtr->leftByte, bytes);
}

/*
 *----------------------------------------------------------------------
 * EntryVisibleFractions --
 *	The view as the fractions of the text before the first and after
 *	the last visible character.
 *----------------------------------------------------------------------
 */

static void
EntryVisibleFractions(EntryWidget *entryPtr, double *firstPtr,
	double *lastPtr)
{
    int n;

    if (entryPtr->numChars == 0) {
	*firstPtr = 0.0;
	*lastPtr = 1.0;
	return;
    }
    n = VisibleChars(entryPtr, 0, entryPtr->widget.window->width, 0,
	    TEXT_FLAGS | VORN_TAKE_ONE);
    *firstPtr = (double) entryPtr->leftIndex / entryPtr->numChars;
    *lastPtr = ((double) entryPtr->leftIndex + n) / entryPtr->numChars;
}

/*
 * Formats the view as "%g %g" into buf, with a leading blank when lead is
 * set.
 */

static void
FormatView(EntryWidget *entryPtr, char *buf, size_t size, int lead)
{
    double first, last;

    EntryVisibleFractions(entryPtr, &first, &last);
    snprintf(buf, size, lead ? " %g %g" : "%g %g", first, last);
}

/*
 *----------------------------------------------------------------------
 * ReportEntryScroll --
 *	Evaluates the scroll command with the view appended. Errors go to
 *	the background error handler; the interpreter result is reset. The
 *	command may destroy the entry: the caller holds the record. A
 *	command that changed neither the view nor itself asks for no new
 *	report.
 *----------------------------------------------------------------------
 */

static void
ReportEntryScroll(VornWidget *widgetPtr)
{
    EntryWidget *entryPtr = (EntryWidget *) widgetPtr;
    Tcl_Interp *interp = entryPtr->widget.interp;
    char view[TCL_DOUBLE_SPACE * 2 + 4];
    VornReportMark mark;

    if (entryPtr->scrollCmd == NULL) {
	return;
    }
    FormatView(entryPtr, view, sizeof(view), 1);
    Vorn_MarkReport(&mark, entryPtr->scrollCmd, view);

    /* Tcl_VarEval evaluates a copy: the command may change the option. */
    if (Tcl_VarEval(interp, entryPtr->scrollCmd, view, NULL) != TCL_OK) {
	Tcl_AddErrorInfo(interp,
		"\n    (horizontal scrolling command executed by entry)");
	Tcl_BackgroundError(interp);
    }
    Tcl_ResetResult(interp);
    if (entryPtr->widget.window == NULL || entryPtr->scrollCmd == NULL) {
	Vorn_ReportChanged(&mark, NULL, NULL);
	return;
    }
    FormatView(entryPtr, view, sizeof(view), 1);
    if (!Vorn_ReportChanged(&mark, entryPtr->scrollCmd, view)) {
	entryPtr->widget.flags &= ~UPDATE_SCROLLBAR;
    }
}

/*
 *----------------------------------------------------------------------
 * DisplayEntry --
 *	Idle procedure: reports a changed view, draws the visible text,
 *	the visible part of the selection in its colours, and places the
 *	curses cursor at the insert point, asking for the terminal cursor
 *	while the entry is normal and the point is in view.
 *----------------------------------------------------------------------
 */

static void
DisplayEntry(ClientData clientData)
{
    EntryWidget *entryPtr = (EntryWidget *) clientData;
    VornWindow *winPtr = Vorn_BeginDisplay(&entryPtr->widget);
    VornMainInfo *mainPtr;
    VcWindow *win;
    const char *text;
    int numBytes, y, visible;

    if (winPtr == NULL) {
	return;
    }
    if (entryPtr->widget.flags & UPDATE_SCROLLBAR) {
	entryPtr->widget.flags &= ~UPDATE_SCROLLBAR;
	winPtr = Vorn_DisplayReport(&entryPtr->widget, ReportEntryScroll);
	if (winPtr == NULL) {
	    return;
	}
    }
    mainPtr = winPtr->mainPtr;
    win = winPtr->window;
    text = DisplayedText(entryPtr, &numBytes);
    y = winPtr->height / 2;

    Vorn_SetWindowAttr(winPtr, entryPtr->fg, entryPtr->bg,
	    entryPtr->attributes);
    Vorn_ClearToBot(winPtr, 0, 0);
    Vorn_DisplayChars(mainPtr, win, text + entryPtr->leftByte,
	    numBytes - entryPtr->leftByte, entryPtr->leftX, y,
	    entryPtr->tabOrigin, TEXT_FLAGS);

    if (entryPtr->selectFirst >= 0
	    && entryPtr->selectLast > entryPtr->leftIndex) {
	int first = entryPtr->selectFirst;

	if (first < entryPtr->leftIndex) {
	    first = entryPtr->leftIndex;
	}
	Vorn_SetWindowAttr(winPtr, entryPtr->selFg, entryPtr->selBg,
		entryPtr->selAttributes);
	Vorn_UnderlineChars(mainPtr, win, text + entryPtr->leftByte,
		numBytes - entryPtr->leftByte, entryPtr->leftX, y,
		entryPtr->tabOrigin, TEXT_FLAGS, first - entryPtr->leftIndex,
		entryPtr->selectLast - 1 - entryPtr->leftIndex);
	Vorn_SetWindowAttr(winPtr, entryPtr->fg, entryPtr->bg,
		entryPtr->attributes);
    }

    /*
     * The cursor shows when every character before it, from the first
     * visible one, ends inside the window.
     */

    visible = 0;
    if (entryPtr->insertPos >= entryPtr->leftIndex
	    && entryPtr->leftX < winPtr->width) {
	int before = entryPtr->insertPos - entryPtr->leftIndex;

	if (before <= VisibleChars(entryPtr, entryPtr->leftX,
		winPtr->width - 1, entryPtr->tabOrigin, TEXT_FLAGS)) {
	    const char *start = text + entryPtr->leftByte;
	    int x, bytes, length;

	    length = DisplayedOffset(entryPtr, entryPtr->leftByte, before)
		    - entryPtr->leftByte;
	    Vorn_MeasureChars(mainPtr, start, length, entryPtr->leftX,
		    INT_MAX, entryPtr->tabOrigin, TEXT_FLAGS, &x, &bytes);
	    Vc_WMove(win, y, x);
	    visible = 1;
	}
    }
    if (!visible) {
	Vc_WMove(win, y, 0);
    }
    Vorn_ShowCursor(winPtr, visible && entryPtr->state == vornNormalUid);
    Vorn_EventuallyRefresh(winPtr);
}

/*
 *----------------------------------------------------------------------
 * EntryExposeProc --
 *	A new or resized window: lay the entry out for its width and report
 *	the view again.
 *----------------------------------------------------------------------
 */

static void
EntryExposeProc(ClientData clientData, VornEvent *)
{
    EntryWidget *entryPtr = (EntryWidget *) clientData;

    Tcl_Preserve(entryPtr);
    EntryChanged(entryPtr);
    Tcl_Release(entryPtr);
}

/*
 *----------------------------------------------------------------------
 * EntryTextVarProc --
 *	Trace on the text variable. A write whose value differs from the
 *	text replaces the text; the entry's own writes thus change nothing
 *	further. An unset sets the variable again from the text and traces
 *	it again. Returns NULL.
 *----------------------------------------------------------------------
 */

static char *
EntryTextVarProc(ClientData clientData, Tcl_Interp *interp,
	const char *name1, const char *name2, int flags)
{
    EntryWidget *entryPtr = (EntryWidget *) clientData;
    const char *value;

    if (clientData == vornTraceSentinel) {
	return NULL;
    }
    if (flags & TCL_TRACE_UNSETS) {
	if (!(flags & TCL_TRACE_DESTROYED)) {
	    return NULL;
	}

	Vorn_RestoreWidgetVar(&entryPtr->widget, interp, name1, name2, flags,
		entryPtr->string, &entryPtr->textVarName, EntryTextVarProc);
	return NULL;
    }

    /* Reading runs other traces too. */
    Tcl_Preserve(entryPtr);
    value = Tcl_GetVar2(interp, name1, name2, TCL_GLOBAL_ONLY);
    if (value == NULL) {
	value = "";
    }
    if (entryPtr->widget.window != NULL
	    && strcmp(value, entryPtr->string) != 0) {
	EntryReplaceValue(entryPtr, value);
    }
    Tcl_Release(entryPtr);
    return NULL;
}

/*
 *----------------------------------------------------------------------
 * DestroyEntry --
 *	Deferred-free procedure: frees the text, the -show text, the option
 *	values and the record. The variable trace was removed at the
 *	Destroy event.
 *----------------------------------------------------------------------
 */

static void
DestroyEntry(char *memPtr)
{
    EntryWidget *entryPtr = (EntryWidget *) memPtr;

    ckfree(entryPtr->string);
    if (entryPtr->displayString != NULL) {
	ckfree(entryPtr->displayString);
    }
    Vorn_FreeOptions(configSpecs, (char *) entryPtr, 0);
    ckfree(entryPtr);
}

/*
 * Word is a prefix of name (and not empty).
 */

static int
IsPrefix(const char *word, const char *name)
{
    size_t length = strlen(word);

    return length > 0 && strncmp(word, name, length) == 0;
}

/*
 *----------------------------------------------------------------------
 * ParseEntryIndex --
 *	Reads an index of the entry: anchor, end, insert, sel.first,
 *	sel.last, @x (the character under column x) or a number, clamped to
 *	the text. Returns TCL_OK with *indexPtr set, or TCL_ERROR with a
 *	message.
 *----------------------------------------------------------------------
 */

static int
ParseEntryIndex(Tcl_Interp *interp, EntryWidget *entryPtr, const char *word,
	int *indexPtr)
{
    int value;

    switch (word[0]) {
    case 'a':
	if (IsPrefix(word, "anchor")) {
	    *indexPtr = entryPtr->selectAnchor;
	    return TCL_OK;
	}
	break;
    case 'e':
	if (IsPrefix(word, "end")) {
	    *indexPtr = entryPtr->numChars;
	    return TCL_OK;
	}
	break;
    case 'i':
	if (IsPrefix(word, "insert")) {
	    *indexPtr = entryPtr->insertPos;
	    return TCL_OK;
	}
	break;
    case 's':
	if (entryPtr->selectFirst == -1) {
	    Tcl_ResetResult(interp);
	    Tcl_SetResult(interp, (char *) "selection isn't in entry",
		    TCL_STATIC);
	    return TCL_ERROR;
	}
	if (strlen(word) >= 5) {
	    if (IsPrefix(word, "sel.first")) {
		*indexPtr = entryPtr->selectFirst;
		return TCL_OK;
	    }
	    if (IsPrefix(word, "sel.last")) {
		*indexPtr = entryPtr->selectLast;
		return TCL_OK;
	    }
	}
	break;
    case '@': {
	int width;

	if (Vorn_GetInt(interp, word + 1, &value) != TCL_OK) {
	    break;
	}
	width = entryPtr->widget.window->width;
	if (value >= width) {
	    value = width - 1;
	}
	if (value < 0) {
	    value = 0;
	}
	if (entryPtr->numChars == 0) {
	    *indexPtr = 0;
	    return TCL_OK;
	}

	/* The characters before leftIndex end exactly at leftX. */
	value = entryPtr->leftIndex + VisibleChars(entryPtr, entryPtr->leftX,
		value, entryPtr->tabOrigin, TEXT_FLAGS);
	*indexPtr = (value > entryPtr->numChars) ? entryPtr->numChars : value;
	return TCL_OK;
    }
    default:
	if (Vorn_GetInt(interp, word, &value) == TCL_OK) {
	    if (value < 0) {
		value = 0;
	    } else if (value > entryPtr->numChars) {
		value = entryPtr->numChars;
	    }
	    *indexPtr = value;
	    return TCL_OK;
	}
	break;
    }
    Tcl_ResetResult(interp);
    Tcl_AppendResult(interp, "bad entry index \"", word, "\"", NULL);
    return TCL_ERROR;
}

/*
 *----------------------------------------------------------------------
 * DeleteCmd --
 *	"delete first ?last?": deletes the characters from first up to
 *	last (default first + 1) of a normal entry.
 *----------------------------------------------------------------------
 */

static int
DeleteCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    EntryWidget *entryPtr = (EntryWidget *) widgetPtr;
    int first, last;

    if (argc != 3 && argc != 4) {
	return Vorn_WidgetWrongArgs(interp, argv, " delete firstIndex ?lastIndex?");
    }
    if (ParseEntryIndex(interp, entryPtr, argv[2], &first) != TCL_OK) {
	return TCL_ERROR;
    }
    if (argc == 3) {
	last = first + 1;
    } else if (ParseEntryIndex(interp, entryPtr, argv[3], &last) != TCL_OK) {
	return TCL_ERROR;
    }
    if (first <= last && entryPtr->state == vornNormalUid) {
	EntryDeleteText(entryPtr, first, last - first);
    }
    return TCL_OK;
}

/*
 * "get": the text.
 */

static int
GetCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    if (argc != 2) {
	return Vorn_WidgetWrongArgs(interp, argv, " get");
    }
    Tcl_SetObjResult(interp, Tcl_NewStringObj(
	    ((EntryWidget *) widgetPtr)->string, -1));
    return TCL_OK;
}

/*
 * "icursor pos": moves the cursor.
 */

static int
IcursorCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    EntryWidget *entryPtr = (EntryWidget *) widgetPtr;

    if (argc != 3) {
	return Vorn_WidgetWrongArgs(interp, argv, " icursor pos");
    }
    if (ParseEntryIndex(interp, entryPtr, argv[2], &entryPtr->insertPos)
	    != TCL_OK) {
	return TCL_ERROR;
    }
    Vorn_ScheduleDisplay(widgetPtr);
    return TCL_OK;
}

/*
 * "index string": the index as a number.
 */

static int
IndexCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    int index;

    if (argc != 3) {
	return Vorn_WidgetWrongArgs(interp, argv, " index string");
    }
    if (ParseEntryIndex(interp, (EntryWidget *) widgetPtr, argv[2], &index)
	    != TCL_OK) {
	return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Tcl_NewIntObj(index));
    return TCL_OK;
}

/*
 * "insert index text": inserts into a normal entry.
 */

static int
InsertCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    EntryWidget *entryPtr = (EntryWidget *) widgetPtr;
    int index;

    if (argc != 4) {
	return Vorn_WidgetWrongArgs(interp, argv, " insert index text");
    }
    if (ParseEntryIndex(interp, entryPtr, argv[2], &index) != TCL_OK) {
	return TCL_ERROR;
    }
    if (entryPtr->state == vornNormalUid) {
	EntryInsertText(entryPtr, index, argv[3]);
    }
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * EntrySelectToIndex --
 *	Selects from the anchor to index, in either direction.
 *----------------------------------------------------------------------
 */

static void
EntrySelectToIndex(EntryWidget *entryPtr, int index)
{
    int first, last;

    if (entryPtr->selectAnchor > entryPtr->numChars) {
	entryPtr->selectAnchor = entryPtr->numChars;
    }
    if (entryPtr->selectAnchor <= index) {
	first = entryPtr->selectAnchor;
	last = index;
    } else {
	first = index;
	last = entryPtr->selectAnchor;
    }
    if (first != entryPtr->selectFirst || last != entryPtr->selectLast) {
	entryPtr->selectFirst = first;
	entryPtr->selectLast = last;
	Vorn_ScheduleDisplay(&entryPtr->widget);
    }
}

/*
 * The options of "selection", in the order of their message, with the
 * number of words each takes (those with an index take 4 or more) and
 * the form that its wrong-count message shows.
 */

enum {
    SEL_ADJUST, SEL_CLEAR, SEL_FROM, SEL_PRESENT, SEL_RANGE, SEL_TO, SEL_BAD
};

static const struct {
    const char *name;
    int argc;
    const char *form;
} selectionOptions[] = {
    {"adjust",	4, " selection adjust index"},
    {"clear",	3, " selection clear"},
    {"from",	4, " selection from index"},
    {"present",	3, " selection present"},
    {"range",	5, " selection range start end"},
    {"to",	4, " selection to index"}
};

/*
 *----------------------------------------------------------------------
 * SelectionCmd --
 *	"selection option ?arg ...?": adjust, clear, from, present, range
 *	and to, in every state.
 *----------------------------------------------------------------------
 */

static int
SelectionCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    EntryWidget *entryPtr = (EntryWidget *) widgetPtr;
    int option = SEL_BAD, index = 0;

    if (argc < 3) {
	return Vorn_WidgetWrongArgs(interp, argv, " select option ?index?");
    }
    for (int i = 0; i < SEL_BAD; i++) {
	if (IsPrefix(argv[2], selectionOptions[i].name)) {
	    option = i;
	    break;
	}
    }
    if (option == SEL_BAD) {
	Tcl_AppendResult(interp, "bad selection option \"", argv[2],
		"\": must be adjust, clear, from, present, range, or to",
		NULL);
	return TCL_ERROR;
    }

    /* The index is read before the number of words is judged. */
    if (selectionOptions[option].argc >= 4 && argc >= 4
	    && ParseEntryIndex(interp, entryPtr, argv[3], &index) != TCL_OK) {
	return TCL_ERROR;
    }
    if (argc != selectionOptions[option].argc) {
	return Vorn_WidgetWrongArgs(interp, argv, selectionOptions[option].form);
    }

    switch (option) {
    case SEL_ADJUST:
	if (entryPtr->selectFirst >= 0) {
	    /* In 64 bits: the sum of two indices may pass INT_MAX. */
	    long long sum = (long long) entryPtr->selectFirst
		    + entryPtr->selectLast;

	    if (index < sum / 2) {
		entryPtr->selectAnchor = entryPtr->selectLast;
	    } else if (index > (sum + 1) / 2) {
		entryPtr->selectAnchor = entryPtr->selectFirst;
	    }
	}
	EntrySelectToIndex(entryPtr, index);
	break;
    case SEL_CLEAR:
	if (entryPtr->selectFirst != -1) {
	    entryPtr->selectFirst = entryPtr->selectLast = -1;
	    Vorn_ScheduleDisplay(widgetPtr);
	}
	break;
    case SEL_FROM:
	entryPtr->selectAnchor = index;
	break;
    case SEL_PRESENT:
	Tcl_SetResult(interp, (char *) (entryPtr->selectFirst != -1 ? "1"
		: "0"), TCL_STATIC);
	break;
    case SEL_RANGE: {
	int end;

	if (ParseEntryIndex(interp, entryPtr, argv[4], &end) != TCL_OK) {
	    return TCL_ERROR;
	}
	if (index < end) {
	    entryPtr->selectFirst = index;
	    entryPtr->selectLast = end;
	} else {
	    entryPtr->selectFirst = entryPtr->selectLast = -1;
	}
	Vorn_ScheduleDisplay(widgetPtr);
	break;
    }
    case SEL_TO:
	EntrySelectToIndex(entryPtr, index);
	break;
    }
    return TCL_OK;
}

/*
 * A requested left index, in 64 bits, clamped to the text: at most the
 * last character, at least 0.
 */

static int
ClampLeftIndex(EntryWidget *entryPtr, long long index)
{
    if (index > (long long) entryPtr->numChars - 1) {
	index = (long long) entryPtr->numChars - 1;
    }
    return (index < 0) ? 0 : (int) index;
}

/*
 *----------------------------------------------------------------------
 * XviewCmd --
 *	"xview": the view as two fractions; "xview index": that character
 *	first; "xview moveto fraction" and "xview scroll n units|pages":
 *	the view moved, with every product and sum formed in double or
 *	64-bit arithmetic and clamped to the text before it becomes an int.
 *----------------------------------------------------------------------
 */

static int
XviewCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    EntryWidget *entryPtr = (EntryWidget *) widgetPtr;
    long long left;
    double fraction;
    int count, index;

    if (argc == 2) {
	char view[TCL_DOUBLE_SPACE * 2 + 4];

	FormatView(entryPtr, view, sizeof(view), 0);
	Tcl_SetResult(interp, view, TCL_VOLATILE);
	return TCL_OK;
    }
    if (argc == 3) {
	if (ParseEntryIndex(interp, entryPtr, argv[2], &index) != TCL_OK) {
	    return TCL_ERROR;
	}
	left = index;
    } else {
	switch (Vorn_GetScrollInfo(interp, argc, argv, &fraction, &count)) {
	case VORN_SCROLL_TO_FRACTION: {
	    double chars = fraction * entryPtr->numChars;

	    if (isnan(chars) || chars < 0.0) {
		left = 0;
	    } else if (chars > entryPtr->numChars) {
		left = entryPtr->numChars;
	    } else {
		left = (long long) chars;
	    }
	    break;
	}
	case VORN_SCROLL_BY_PAGES: {
	    int page = widgetPtr->window->width - 2;

	    left = entryPtr->leftIndex + (long long) count * (page < 1 ? 1
		    : page);
	    break;
	}
	case VORN_SCROLL_BY_UNITS:
	    left = entryPtr->leftIndex + (long long) count;
	    break;
	default:
	    return TCL_ERROR;
	}
    }
    entryPtr->leftIndex = ClampLeftIndex(entryPtr, left);
    EntryChanged(entryPtr);
    return TCL_OK;
}
