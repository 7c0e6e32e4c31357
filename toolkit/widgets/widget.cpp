/*
 * widget.cpp --
 *
 *	The parts that all widgets share: creating the record and the widget
 *	command, running the widget command (subcommands by first letter
 *	and prefix, cget, configure), scheduling the display at idle,
 *	tracing a widget's variables (its text variable among them) so that
 *	the record outlives every call of their traces, and the Destroy
 *	event, the deletion of the command and the deferred free that take
 *	a widget down.
 */

#include <string.h>

#include "widget.h"

static int	WidgetCmd(ClientData clientData, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static void	WidgetEventProc(ClientData clientData, VornEvent *eventPtr);
static void	WidgetCmdDeletedProc(ClientData clientData);
static char *	TextVarProc(ClientData clientData, Tcl_Interp *interp,
		    const char *name1, const char *name2, int flags);

#define VAR_TRACE_FLAGS	(TCL_GLOBAL_ONLY | TCL_TRACE_WRITES | TCL_TRACE_UNSETS)

/*
 *----------------------------------------------------------------------
 * Vorn_CreateWidget --
 *	Allocates a widget record of size bytes (all zero but the head),
 *	registers its widget command under the window's path name and its
 *	handler for Map, Expose and Destroy. Returns the record; the caller
 *	fills its own fields and then calls Vorn_FinishWidget.
 *----------------------------------------------------------------------
 */

VornWidget *
Vorn_CreateWidget(Tcl_Interp *interp, VornWindow *winPtr,
	const VornWidgetType *typePtr, size_t size, int kindMask)
{
    VornWidget *widgetPtr = (VornWidget *) ckalloc(size);

    memset(widgetPtr, 0, size);
    widgetPtr->window = winPtr;
    widgetPtr->interp = interp;
    widgetPtr->typePtr = typePtr;
    widgetPtr->kindMask = kindMask;
    widgetPtr->widgetCmd = Tcl_CreateCommand(interp, winPtr->pathName,
	    WidgetCmd, widgetPtr, WidgetCmdDeletedProc);
    Vorn_CreateEventHandler(winPtr, VornMap | VornExpose | VornDestroy,
	    WidgetEventProc, widgetPtr);
    return widgetPtr;
}

/*
 *----------------------------------------------------------------------
 * Vorn_FinishWidget --
 *	Applies the creation options through the type's configure
 *	procedure. Returns TCL_OK with the path name as result; on an error
 *	destroys the window (the Destroy event frees the record) and returns
 *	TCL_ERROR with the configuration message. A widget that the
 *	configuration destroyed is an error too.
 *----------------------------------------------------------------------
 */

int
Vorn_FinishWidget(Tcl_Interp *interp, VornWidget *widgetPtr, int argc,
	const char *argv[])
{
    Tcl_Obj *pathPtr = Tcl_NewStringObj(widgetPtr->window->pathName, -1);
    int code;

    /*
     * A trace on a variable that the options name may destroy the widget
     * while it is configured; the path name is kept for the message.
     */

    Tcl_IncrRefCount(pathPtr);
    Tcl_Preserve(widgetPtr);
    code = widgetPtr->typePtr->configureProc(interp, widgetPtr, argc, argv,
	    0);
    if (code != TCL_OK) {
	if (widgetPtr->window != NULL) {
	    Tcl_Obj *msgPtr = Tcl_GetObjResult(interp);

	    Tcl_IncrRefCount(msgPtr);
	    Vorn_DestroyWindow(widgetPtr->window);
	    Tcl_SetObjResult(interp, msgPtr);
	    Tcl_DecrRefCount(msgPtr);
	}
    } else if (widgetPtr->window == NULL) {
	Tcl_SetObjResult(interp, Tcl_ObjPrintf(
		"window \"%s\" was destroyed while it was being created",
		Tcl_GetString(pathPtr)));
	code = TCL_ERROR;
    } else {
	Tcl_SetObjResult(interp, pathPtr);
    }
    Tcl_Release(widgetPtr);
    Tcl_DecrRefCount(pathPtr);
    return code;
}

/*
 *----------------------------------------------------------------------
 * Vorn_CommandTail --
 *	Returns the part of a command name after its last "::", by which
 *	creation commands tell the kinds they make apart.
 *----------------------------------------------------------------------
 */

const char *
Vorn_CommandTail(const char *name)
{
    const char *p;

    for (p = strstr(name, "::"); p != NULL; p = strstr(name, "::")) {
	name = p + 2;
    }
    return name;
}

/*
 * A subcommand row belongs to a widget when it names no kinds or one of
 * the widget's.
 */

static int
SubcommandVisible(const VornSubcommand *subPtr, int kindMask)
{
    return subPtr->kinds == 0 || (subPtr->kinds & kindMask) != 0;
}

/*
 *----------------------------------------------------------------------
 * FindSubcommand --
 *	Returns the first row of the widget's subcommands that word
 *	selects, or NULL.
 *----------------------------------------------------------------------
 */

static const VornSubcommand *
FindSubcommand(const VornSubcommand *table, int kindMask, const char *word)
{
    size_t length = strlen(word);

    for (const VornSubcommand *subPtr = table; subPtr->name != NULL;
	    subPtr++) {
	if (subPtr->name[0] == word[0] && length >= (size_t) subPtr->minLength
		&& strncmp(word, subPtr->name, length) == 0
		&& SubcommandVisible(subPtr, kindMask)) {
	    return subPtr;
	}
    }
    return NULL;
}

/*
 *----------------------------------------------------------------------
 * BadSubcommand --
 *	Leaves the type's message for an unknown subcommand in interp, with
 *	the widget's subcommands listed as "a or b" or "a, b, or c".
 *----------------------------------------------------------------------
 */

static void
BadSubcommand(VornWidget *widgetPtr, Tcl_Interp *interp, const char *word)
{
    const VornSubcommand *table = widgetPtr->typePtr->subcommands;
    Tcl_DString list;
    int count = 0, seen = 0;

    for (const VornSubcommand *subPtr = table; subPtr->name != NULL;
	    subPtr++) {
	count += SubcommandVisible(subPtr, widgetPtr->kindMask);
    }
    Tcl_DStringInit(&list);
    for (const VornSubcommand *subPtr = table; subPtr->name != NULL;
	    subPtr++) {
	if (!SubcommandVisible(subPtr, widgetPtr->kindMask)) {
	    continue;
	}
	seen++;
	if (seen > 1) {
	    Tcl_DStringAppend(&list, count > 2 ? ", " : " ", -1);
	}
	if (seen == count && count > 1) {
	    Tcl_DStringAppend(&list, "or ", -1);
	}
	Tcl_DStringAppend(&list, subPtr->name, -1);
    }
    Tcl_SetObjResult(interp, Tcl_ObjPrintf(widgetPtr->typePtr->badOption,
	    word, Tcl_DStringValue(&list)));
    Tcl_DStringFree(&list);
}

/*
 *----------------------------------------------------------------------
 * WidgetCmd --
 *	The widget command of every widget: runs the subcommand that
 *	argv[1] selects, with the record preserved. Returns its code.
 *----------------------------------------------------------------------
 */

static int
WidgetCmd(ClientData clientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    VornWidget *widgetPtr = (VornWidget *) clientData;
    const VornSubcommand *subPtr;
    int result;

    if (widgetPtr->window == NULL) {
	/* Called while Tcl is still deleting the command. */
	Tcl_AppendResult(interp, "invalid command name \"", argv[0], "\"",
		NULL);
	return TCL_ERROR;
    }
    if (argc < 2) {
	Tcl_SetObjResult(interp,
		Tcl_ObjPrintf(widgetPtr->typePtr->usage, argv[0]));
	return TCL_ERROR;
    }
    subPtr = FindSubcommand(widgetPtr->typePtr->subcommands,
	    widgetPtr->kindMask, argv[1]);
    if (subPtr == NULL) {
	BadSubcommand(widgetPtr, interp, argv[1]);
	return TCL_ERROR;
    }
    Tcl_Preserve(widgetPtr);
    result = subPtr->proc(widgetPtr, interp, argc, argv);
    Tcl_Release(widgetPtr);
    return result;
}

/*
 *----------------------------------------------------------------------
 * Vorn_WidgetCgetCmd --
 *	The cget subcommand: the current value of one option.
 *----------------------------------------------------------------------
 */

int
Vorn_WidgetCgetCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    if (argc != 3) {
	Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		" cget option\"", NULL);
	return TCL_ERROR;
    }
    return Vorn_ConfigureValue(interp, widgetPtr->window,
	    widgetPtr->typePtr->configSpecs, (char *) widgetPtr, argv[2],
	    widgetPtr->kindMask);
}

/*
 *----------------------------------------------------------------------
 * Vorn_WidgetConfigureCmd --
 *	The configure subcommand: lists all options, describes one, or
 *	applies option/value pairs through the type's configure procedure.
 *----------------------------------------------------------------------
 */

int
Vorn_WidgetConfigureCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
	int argc, const char *argv[])
{
    if (argc <= 3) {
	return Vorn_ConfigureInfo(interp, widgetPtr->window,
		widgetPtr->typePtr->configSpecs, (char *) widgetPtr,
		argc == 3 ? argv[2] : NULL, widgetPtr->kindMask);
    }
    return widgetPtr->typePtr->configureProc(interp, widgetPtr, argc - 2,
	    argv + 2, VORN_CONFIG_ARGV_ONLY);
}

/*
 *----------------------------------------------------------------------
 * Vorn_ScheduleDisplay --
 *	Registers the widget's display at idle if its window is mapped and
 *	no display is pending yet.
 *----------------------------------------------------------------------
 */

void
Vorn_ScheduleDisplay(VornWidget *widgetPtr)
{
    if (widgetPtr->window != NULL && (widgetPtr->window->flags & VORN_MAPPED)
	    && !(widgetPtr->flags & REDRAW_PENDING)) {
	Tcl_DoWhenIdle(widgetPtr->typePtr->displayProc, widgetPtr);
	widgetPtr->flags |= REDRAW_PENDING;
    }
}

/*
 *----------------------------------------------------------------------
 * Vorn_BeginDisplay --
 *	Starts a display procedure: clears REDRAW_PENDING and returns the
 *	window to draw into, or NULL when it is gone or not mapped.
 *----------------------------------------------------------------------
 */

VornWindow *
Vorn_BeginDisplay(VornWidget *widgetPtr)
{
    VornWindow *winPtr = widgetPtr->window;

    widgetPtr->flags &= ~REDRAW_PENDING;
    if (winPtr == NULL || !(winPtr->flags & VORN_MAPPED)
	    || winPtr->window == NULL) {
	return NULL;
    }
    return winPtr;
}

/*
 *----------------------------------------------------------------------
 * Vorn_DisplayReport --
 *	For a display procedure: runs proc, which evaluates a script, with
 *	the record held, since the script may destroy the widget or unmap
 *	it. Returns the window to draw into afterwards, or NULL when it is
 *	gone or not mapped (the record may then be freed).
 *----------------------------------------------------------------------
 */

VornWindow *
Vorn_DisplayReport(VornWidget *widgetPtr, VornReportProc *proc)
{
    VornWindow *winPtr;

    Tcl_Preserve(widgetPtr);
    proc(widgetPtr);
    winPtr = widgetPtr->window;
    if (winPtr != NULL && (!(winPtr->flags & VORN_MAPPED)
	    || winPtr->window == NULL)) {
	winPtr = NULL;
    }
    Tcl_Release(widgetPtr);
    return winPtr;
}

/*
 *----------------------------------------------------------------------
 * WidgetEventProc --
 *	Map and Expose schedule a display; Destroy deletes the widget
 *	command, cancels a pending display, removes the variable traces
 *	(each of which holds the record) and hands the record to the
 *	deferred free.
 *----------------------------------------------------------------------
 */

static void
WidgetEventProc(ClientData clientData, VornEvent *eventPtr)
{
    VornWidget *widgetPtr = (VornWidget *) clientData;

    if (eventPtr->type == VornMap || eventPtr->type == VornExpose) {
	Vorn_ScheduleDisplay(widgetPtr);
    } else if (eventPtr->type == VornDestroy) {
	if (widgetPtr->window != NULL) {
	    widgetPtr->window = NULL;
	    Tcl_DeleteCommandFromToken(widgetPtr->interp,
		    widgetPtr->widgetCmd);
	}
	if (widgetPtr->flags & REDRAW_PENDING) {
	    Tcl_CancelIdleCall(widgetPtr->typePtr->displayProc, widgetPtr);
	    widgetPtr->flags &= ~REDRAW_PENDING;
	}
	if (widgetPtr->typePtr->textVarOffset >= 0) {
	    Vorn_UntraceTextVar(widgetPtr);
	}
	if (widgetPtr->typePtr->untraceProc != NULL) {
	    widgetPtr->typePtr->untraceProc(widgetPtr);
	}
	Tcl_EventuallyFree(widgetPtr, widgetPtr->typePtr->destroyProc);
    }
}

/*
 *----------------------------------------------------------------------
 * WidgetCmdDeletedProc --
 *	Runs when the widget command is deleted. If the window still exists
 *	(a script deleted or renamed the command away), it is destroyed too.
 *----------------------------------------------------------------------
 */

static void
WidgetCmdDeletedProc(ClientData clientData)
{
    VornWidget *widgetPtr = (VornWidget *) clientData;
    VornWindow *winPtr = widgetPtr->window;

    /*
     * Until Tcl has finished deleting it, the command can still be
     * called, by a <Destroy> binding say: the record must outlive the
     * Destroy event.
     */

    if (winPtr != NULL) {
	Tcl_Preserve(widgetPtr);
	widgetPtr->window = NULL;
	Vorn_DestroyWindow(winPtr);
	Tcl_Release(widgetPtr);
    }
}

/*
 * The text and -textvariable fields of a record, by the type's offsets.
 */

static char **
TextField(VornWidget *widgetPtr)
{
    VORN_ASSERT(widgetPtr->typePtr->textOffset >= 0, "TextField");
    return (char **) ((char *) widgetPtr + widgetPtr->typePtr->textOffset);
}

static char **
TextVarField(VornWidget *widgetPtr)
{
    VORN_ASSERT(widgetPtr->typePtr->textVarOffset >= 0, "TextVarField");
    return (char **) ((char *) widgetPtr + widgetPtr->typePtr->textVarOffset);
}

static void
SetText(VornWidget *widgetPtr, const char *value)
{
    char **textPtr = TextField(widgetPtr);
    char *copy = Vorn_CopyString(value);

    if (*textPtr != NULL) {
	ckfree(*textPtr);
    }
    *textPtr = copy;
}

/*
 * Before the first widget's trace of a trace procedure on a variable,
 * the variable gets one of the same procedure for this sentinel. Being
 * the oldest there, it comes after every widget's trace, so that
 * Tcl_VarTraceInfo2, which answers the trace after a given one, tells at
 * once whether a widget's trace is on the variable. The trace procedures
 * ignore it.
 */

static char traceSentinel;
ClientData vornTraceSentinel = &traceSentinel;

/*
 * True when the widget's trace of proc is on the global variable name.
 */

static int
WidgetVarTraced(VornWidget *widgetPtr, const char *name,
	Tcl_VarTraceProc *proc)
{
    return Tcl_VarTraceInfo2(widgetPtr->interp, name, NULL, TCL_GLOBAL_ONLY,
	    proc, widgetPtr) != NULL;
}

/*
 *----------------------------------------------------------------------
 * Vorn_TraceWidgetVar, Vorn_UntraceWidgetVar --
 *	Put a trace of proc for the widget on the global variable name
 *	(writes and unsets), once however often asked, or take it off.
 *	Each trace holds the record with Tcl_Preserve, so that the record
 *	outlives every call of its trace procedure: while a variable is
 *	unset, Tcl calls the traces that were on it even when one of them
 *	has destroyed the widget, and Tcl_UntraceVar2 no longer reaches
 *	them. A trace procedure called for the destruction of its trace
 *	(TCL_TRACE_DESTROYED) must release the record when done with it.
 *	Vorn_TraceWidgetVar returns TCL_ERROR, with Tcl's message, when
 *	the variable cannot be traced (its namespace does not exist, say).
 *----------------------------------------------------------------------
 */

int
Vorn_TraceWidgetVar(VornWidget *widgetPtr, const char *name,
	Tcl_VarTraceProc *proc)
{
    Tcl_Interp *interp = widgetPtr->interp;

    if (WidgetVarTraced(widgetPtr, name, proc)) {
	return TCL_OK;
    }
    if (Tcl_VarTraceInfo2(interp, name, NULL, TCL_GLOBAL_ONLY, proc, NULL)
	    == NULL && Tcl_TraceVar2(interp, name, NULL,
	    TCL_GLOBAL_ONLY | TCL_TRACE_UNSETS, proc, vornTraceSentinel)
	    != TCL_OK) {
	return TCL_ERROR;
    }
    if (Tcl_TraceVar2(interp, name, NULL, VAR_TRACE_FLAGS, proc, widgetPtr)
	    != TCL_OK) {
	return TCL_ERROR;
    }
    Tcl_Preserve(widgetPtr);
    return TCL_OK;
}

void
Vorn_UntraceWidgetVar(VornWidget *widgetPtr, const char *name,
	Tcl_VarTraceProc *proc)
{
    /*
     * A trace that an unset has already taken off is not found; its trace
     * procedure releases the record.
     */

    if (WidgetVarTraced(widgetPtr, name, proc)) {
	Tcl_UntraceVar2(widgetPtr->interp, name, NULL, VAR_TRACE_FLAGS, proc,
		widgetPtr);
	Tcl_Release(widgetPtr);
    }
}

/*
 * Returns a copy of string in the interpreter's memory; NULL for NULL.
 */

char *
Vorn_CopyString(const char *string)
{
    char *copy;

    if (string == NULL) {
	return NULL;
    }
    copy = (char *) ckalloc(strlen(string) + 1);
    strcpy(copy, string);
    return copy;
}

/*
 *----------------------------------------------------------------------
 * Vorn_KeepTextVar, Vorn_TakeBackVarName --
 *	A widget's variable name is kept (Vorn_CopyString of it, or
 *	Vorn_KeepTextVar for its -textvariable) before a configure, so
 *	that a new name that cannot be traced (its namespace does not
 *	exist) is refused without a change. Vorn_TakeBackVarName
 *	then frees the new name in *namePtr and puts the kept one back,
 *	taking it over; it returns 1 when there was one, which the caller
 *	is to follow again, else 0, leaving *namePtr alone. A kept name
 *	that is not taken back is freed by the caller with ckfree.
 *----------------------------------------------------------------------
 */

char *
Vorn_KeepTextVar(VornWidget *widgetPtr)
{
    return Vorn_CopyString(*TextVarField(widgetPtr));
}

int
Vorn_TakeBackVarName(char **namePtr, char **keptPtr)
{
    if (*keptPtr == NULL) {
	return 0;
    }
    if (*namePtr != NULL) {
	ckfree(*namePtr);
    }
    *namePtr = *keptPtr;
    *keptPtr = NULL;
    return 1;
}

/*
 *----------------------------------------------------------------------
 * Vorn_TraceTextVar --
 *	With a -textvariable: the text becomes the variable's value, or the
 *	variable is created with the text (empty without one); then the
 *	variable is traced. Does not lay the widget out. kept is the name
 *	from before the configure (Vorn_KeepTextVar), which it takes over.
 *	Returns TCL_ERROR with Tcl's message when the variable cannot be
 *	traced; the widget then follows the kept variable again, or none
 *	when there was none, and -textvariable reads that name.
 *----------------------------------------------------------------------
 */

int
Vorn_TraceTextVar(VornWidget *widgetPtr, char *kept)
{
    Tcl_Interp *interp = widgetPtr->interp;
    char **namePtr = TextVarField(widgetPtr);
    Tcl_InterpState errorState = NULL;
    const char *value;

    /*
     * Other traces on the variable may configure the widget anew: the
     * name is read again after each access.
     */

    while (*namePtr != NULL) {
	value = Tcl_GetVar2(interp, *namePtr, NULL, TCL_GLOBAL_ONLY);
	if (value != NULL) {
	    SetText(widgetPtr, value);
	} else if (*namePtr != NULL) {
	    const char *text = *TextField(widgetPtr);

	    Tcl_SetVar2(interp, *namePtr, NULL, text != NULL ? text : "",
		    TCL_GLOBAL_ONLY);
	}
	if (*namePtr == NULL || widgetPtr->window == NULL
		|| Vorn_TraceWidgetVar(widgetPtr, *namePtr, TextVarProc)
		== TCL_OK) {
	    break;
	}
	if (errorState == NULL) {
	    errorState = Tcl_SaveInterpState(interp, TCL_ERROR);
	}
	if (!Vorn_TakeBackVarName(namePtr, &kept)) {
	    ckfree(*namePtr);
	    *namePtr = NULL;
	}
    }
    if (kept != NULL) {
	ckfree(kept);
    }
    if (errorState != NULL) {
	return Tcl_RestoreInterpState(interp, errorState);
    }
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * Vorn_UntraceTextVar --
 *	Removes the trace on the -textvariable, if there is one.
 *----------------------------------------------------------------------
 */

void
Vorn_UntraceTextVar(VornWidget *widgetPtr)
{
    const char *name = *TextVarField(widgetPtr);

    if (name != NULL) {
	Vorn_UntraceWidgetVar(widgetPtr, name, TextVarProc);
    }
}

/*
 *----------------------------------------------------------------------
 * Vorn_RestoreWidgetVar --
 *	For the trace procedure proc of a widget variable that was unset
 *	(the trace is gone, and with it its hold on the record): sets the
 *	variable again to text and traces it again under the name in
 *	*namePtr, unless the interpreter or the widget is going away, then
 *	releases the record. Setting the variable runs other traces (one on
 *	the whole array, say), which may destroy or configure the widget.
 *----------------------------------------------------------------------
 */

void
Vorn_RestoreWidgetVar(VornWidget *widgetPtr, Tcl_Interp *interp,
	const char *name1, const char *name2, int flags, const char *text,
	char **namePtr, Tcl_VarTraceProc *proc)
{
    if (!(flags & TCL_INTERP_DESTROYED) && widgetPtr->window != NULL) {
	Tcl_SetVar2(interp, name1, name2, text, TCL_GLOBAL_ONLY);
	if (widgetPtr->window != NULL && *namePtr != NULL) {
	    Vorn_TraceWidgetVar(widgetPtr, *namePtr, proc);
	}
    }
    Tcl_Release(widgetPtr);
}

/*
 *----------------------------------------------------------------------
 * TextVarProc --
 *	Trace on a widget's -textvariable. A write copies the value into
 *	the text and lets the widget lay itself out again; an unset sets
 *	the variable again from the text and traces it again. Returns NULL.
 *----------------------------------------------------------------------
 */

static char *
TextVarProc(ClientData clientData, Tcl_Interp *interp, const char *name1,
	const char *name2, int flags)
{
    VornWidget *widgetPtr = (VornWidget *) clientData;
    const char *value;

    if (clientData == vornTraceSentinel) {
	return NULL;
    }
    if (flags & TCL_TRACE_UNSETS) {
	if (!(flags & TCL_TRACE_DESTROYED)) {
	    return NULL;
	}

	const char *text = *TextField(widgetPtr);

	Vorn_RestoreWidgetVar(widgetPtr, interp, name1, name2, flags,
		text != NULL ? text : "", TextVarField(widgetPtr), TextVarProc);
	return NULL;
    }

    /* Reading runs other traces too. */
    Tcl_Preserve(widgetPtr);
    value = Tcl_GetVar2(interp, name1, name2, TCL_GLOBAL_ONLY);
    SetText(widgetPtr, value != NULL ? value : "");
    if (widgetPtr->window != NULL) {
	widgetPtr->typePtr->textChangedProc(widgetPtr);
    }
    Tcl_Release(widgetPtr);
    return NULL;
}

/*
 *----------------------------------------------------------------------
 * Vorn_WidgetWrongArgs --
 *	Leaves "wrong # args: should be "<widget> <form>"" in the
 *	interpreter for a subcommand of the widget argv[0], form beginning
 *	with a blank. Returns TCL_ERROR.
 *----------------------------------------------------------------------
 */

int
Vorn_WidgetWrongArgs(Tcl_Interp *interp, const char *argv[], const char *form)
{
    Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], form,
	    "\"", NULL);
    return TCL_ERROR;
}

/*
 *----------------------------------------------------------------------
 * Vorn_AnchorLine --
 *	Returns the line on which an anchor puts one line of text in a
 *	window of height lines: the top, the middle or the bottom (never
 *	above line 0).
 *----------------------------------------------------------------------
 */

int
Vorn_AnchorLine(VornAnchor anchor, int height)
{
    switch (anchor) {
    case VORN_ANCHOR_N:
    case VORN_ANCHOR_NE:
    case VORN_ANCHOR_NW:
	return 0;
    case VORN_ANCHOR_SE:
    case VORN_ANCHOR_S:
    case VORN_ANCHOR_SW:
	return (height > 0) ? height - 1 : 0;
    default:
	return (height - 1) / 2;
    }
}

/*
 *----------------------------------------------------------------------
 * Vorn_CreateWidgetWindow --
 *	The first step of a widget creation command "cmd pathName
 *	?options?": checks the word count (too few: usage, the text
 *	wrongArgs, the command name and " pathName ?options?"") and creates
 *	the window, a toplevel when toplevel is 1. Returns the window, or
 *	NULL with a message.
 *----------------------------------------------------------------------
 */

VornWindow *
Vorn_CreateWidgetWindow(Tcl_Interp *interp, ClientData clientData, int argc,
	const char *argv[], const char *wrongArgs, int toplevel)
{
    if (argc < 2) {
	Tcl_AppendResult(interp, wrongArgs, argv[0], " pathName ?options?\"",
		NULL);
	return NULL;
    }
    return Vorn_CreateWindowFromPath(interp, (VornWindow *) clientData,
	    argv[1], toplevel);
}

/*
 *----------------------------------------------------------------------
 * Vorn_MarkReport, Vorn_ReportChanged --
 *	A scroll report's command may configure its widget, which asks for
 *	another report; if that one found the same view it would run the
 *	command again, forever. Vorn_MarkReport notes the command and the
 *	view before the command runs; Vorn_ReportChanged, called after it
 *	with the widget's command and view then, answers 1 when either
 *	changed (the request for a new report stands) and 0 when neither
 *	did (the caller drops it). Vorn_ReportChanged frees what
 *	Vorn_MarkReport kept; call it exactly once, with NULLs when the
 *	widget is gone.
 *----------------------------------------------------------------------
 */

void
Vorn_MarkReport(VornReportMark *markPtr, const char *command,
	const char *view)
{
    Tcl_DStringInit(&markPtr->command);
    Tcl_DStringAppend(&markPtr->command, command, -1);
    snprintf(markPtr->view, sizeof(markPtr->view), "%s", view);
}

int
Vorn_ReportChanged(VornReportMark *markPtr, const char *command,
	const char *view)
{
    int changed = (command == NULL || view == NULL
	    || strcmp(command, Tcl_DStringValue(&markPtr->command)) != 0
	    || strcmp(view, markPtr->view) != 0);

    Tcl_DStringFree(&markPtr->command);
    return changed;
}
