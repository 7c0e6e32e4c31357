/*
 * button.cpp --
 *
 *	The button family: label, button, checkbutton and radiobutton. The
 *	four kinds share one record, one option table and one set of
 *	procedures. Each draws its text in the colours of its state, one
 *	underlined character, and, for checkbuttons and radiobuttons, an
 *	indicator that follows a variable. Keys and the mouse reach these
 *	widgets only through the bindings of the library script.
 */

#include <limits.h>
#include <stddef.h>
#include <string.h>

#include "widget.h"

/* Kinds, in the order of the kind masks. */

#define TYPE_LABEL		0
#define TYPE_BUTTON		1
#define TYPE_CHECK_BUTTON	2
#define TYPE_RADIO_BUTTON	3

#define LABEL_MASK		VORN_CONFIG_USER_BIT
#define BUTTON_MASK		(VORN_CONFIG_USER_BIT << 1)
#define CHECK_BUTTON_MASK	(VORN_CONFIG_USER_BIT << 2)
#define RADIO_BUTTON_MASK	(VORN_CONFIG_USER_BIT << 3)
#define ALL_MASK		(LABEL_MASK | BUTTON_MASK | CHECK_BUTTON_MASK \
				| RADIO_BUTTON_MASK)
#define ACTIVE_MASK		(BUTTON_MASK | CHECK_BUTTON_MASK \
				| RADIO_BUTTON_MASK)
#define SELECT_MASK		(CHECK_BUTTON_MASK | RADIO_BUTTON_MASK)

static const int kindMasks[] = {
    LABEL_MASK, BUTTON_MASK, CHECK_BUTTON_MASK, RADIO_BUTTON_MASK
};

static const char *const classNames[] = {
    "Label", "Button", "Checkbutton", "Radiobutton"
};

/*
 * One record per widget of the family. Every string belongs to the
 * record. Freed through Tcl_EventuallyFree by DestroyButton.
 */

typedef struct ButtonWidget {
    VornWidget widget;
    int type;			/* TYPE_LABEL ... TYPE_RADIO_BUTTON. */
    char *text;			/* NULL: no text. */
    char *textVarName;
    VornUid state;		/* vornNormalUid, vornActiveUid or
				 * vornDisabledUid. */
    int fg;
    int bg;
    int attributes;
    int activeFg;
    int activeBg;
    int activeAttributes;
    int disabledBg;
    int disabledFg;
    int disabledAttributes;
    int underline;		/* Index of the underlined character; -1
				 * none. */
    int underlineFg;
    int underlineAttributes;
    int selectFg;		/* Colour of the indicator's mark. */
    int width;			/* In cells; 0 or less: the text's. */
    int height;			/* In lines; 0 or less: 1. */
    VornAnchor anchor;
    char *selVarName;		/* -variable. */
    char *onValue;		/* -onvalue, or -value of a radiobutton. */
    char *offValue;
    char *command;
    char *takeFocus;		/* Kept for scripts only. */
} ButtonWidget;

/* Widget flag besides REDRAW_PENDING: the indicator is on. */

#define SELECTED		0x2

/* Text layout of the family: newlines as escapes, tabs without width. */

#define TEXT_FLAGS		(VORN_NEWLINE_PLAIN | VORN_TABS_ZERO)

#define BUT_OFF(field)		((int) offsetof(ButtonWidget, field))

#define COLOR_ONLY		VORN_CONFIG_COLOR_ONLY
#define MONO_ONLY		VORN_CONFIG_MONO_ONLY
#define NULL_OK			VORN_CONFIG_NULL_OK

static VornConfigSpec configSpecs[] = {
    {VORN_CONFIG_ATTR, "-activeattributes", "activeAttributes",
	"ActiveAttributes", "normal", BUT_OFF(activeAttributes),
	ACTIVE_MASK | COLOR_ONLY, NULL},
    {VORN_CONFIG_ATTR, "-activeattributes", "activeAttributes",
	"ActiveAttributes", "reverse", BUT_OFF(activeAttributes),
	ACTIVE_MASK | MONO_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-activebackground", "activeBackground",
	"Foreground", "white", BUT_OFF(activeBg),
	ACTIVE_MASK | COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-activebackground", "activeBackground",
	"Foreground", "black", BUT_OFF(activeBg),
	ACTIVE_MASK | MONO_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-activeforeground", "activeForeground",
	"Background", "black", BUT_OFF(activeFg),
	ACTIVE_MASK | COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-activeforeground", "activeForeground",
	"Background", "white", BUT_OFF(activeFg),
	ACTIVE_MASK | MONO_ONLY, NULL},
    {VORN_CONFIG_ANCHOR, "-anchor", "anchor", "Anchor", "center",
	BUT_OFF(anchor), ALL_MASK, NULL},
    {VORN_CONFIG_ATTR, "-attributes", "attributes", "Attributes",
	"normal", BUT_OFF(attributes), ACTIVE_MASK, NULL},
    {VORN_CONFIG_ATTR, "-attributes", "attributes", "Attributes",
	"normal", BUT_OFF(attributes), LABEL_MASK, NULL},
    {VORN_CONFIG_COLOR, "-background", "background", "Background",
	"black", BUT_OFF(bg), ALL_MASK | COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-background", "background", "Background",
	"black", BUT_OFF(bg), ALL_MASK | MONO_ONLY, NULL},
    {VORN_CONFIG_SYNONYM, "-bg", "background", NULL, NULL, 0, ALL_MASK,
	NULL},
    {VORN_CONFIG_STRING, "-command", "command", "Command", NULL,
	BUT_OFF(command), ACTIVE_MASK | NULL_OK, NULL},
    {VORN_CONFIG_ATTR, "-disabledattributes", "disabledAttributes",
	"DisabledAttributes", "dim", BUT_OFF(disabledAttributes),
	ACTIVE_MASK, NULL},
    {VORN_CONFIG_COLOR, "-disabledbackground", "disabledBackground",
	"DisabledBackground", "black", BUT_OFF(disabledBg),
	ACTIVE_MASK | COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-disabledbackground", "disabledBackground",
	"DisabledBackground", "black", BUT_OFF(disabledBg),
	ACTIVE_MASK | MONO_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-disabledforeground", "disabledForeground",
	"DisabledForeground", "white", BUT_OFF(disabledFg),
	ACTIVE_MASK | COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-disabledforeground", "disabledForeground",
	"DisabledForeground", "white", BUT_OFF(disabledFg),
	ACTIVE_MASK | MONO_ONLY, NULL},
    {VORN_CONFIG_SYNONYM, "-fg", "foreground", NULL, NULL, 0, ALL_MASK,
	NULL},
    {VORN_CONFIG_COLOR, "-foreground", "foreground", "Foreground",
	"white", BUT_OFF(fg), ALL_MASK, NULL},
    {VORN_CONFIG_INT, "-height", "height", "Height", "0",
	BUT_OFF(height), ALL_MASK, NULL},
    {VORN_CONFIG_STRING, "-offvalue", "offValue", "Value", "0",
	BUT_OFF(offValue), CHECK_BUTTON_MASK, NULL},
    {VORN_CONFIG_STRING, "-onvalue", "onValue", "Value", "1",
	BUT_OFF(onValue), CHECK_BUTTON_MASK, NULL},
    {VORN_CONFIG_COLOR, "-selectcolor", "selectColor", "Background",
	"red", BUT_OFF(selectFg), SELECT_MASK | COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-selectcolor", "selectColor", "Background",
	"white", BUT_OFF(selectFg), SELECT_MASK | MONO_ONLY, NULL},
    {VORN_CONFIG_UID, "-state", "state", "State", "normal",
	BUT_OFF(state), ACTIVE_MASK, NULL},
    {VORN_CONFIG_STRING, "-takefocus", "takeFocus", "TakeFocus", "1",
	BUT_OFF(takeFocus), ACTIVE_MASK | NULL_OK, NULL},
    {VORN_CONFIG_STRING, "-takefocus", "takeFocus", "TakeFocus", "0",
	BUT_OFF(takeFocus), LABEL_MASK | NULL_OK, NULL},
    {VORN_CONFIG_STRING, "-text", "text", "Text", NULL,
	BUT_OFF(text), ALL_MASK, NULL},
    {VORN_CONFIG_STRING, "-textvariable", "textVariable", "Variable", NULL,
	BUT_OFF(textVarName), ALL_MASK | NULL_OK, NULL},
    {VORN_CONFIG_INT, "-underline", "underline", "Underline", "-1",
	BUT_OFF(underline), ALL_MASK, NULL},
    {VORN_CONFIG_ATTR, "-underlineattributes", "underlineAttributes",
	"UnderlineAttributes", "bold", BUT_OFF(underlineAttributes),
	ALL_MASK, NULL},
    {VORN_CONFIG_COLOR, "-underlineforeground", "underlineForeground",
	"UnderlineForeground", "white", BUT_OFF(underlineFg),
	ALL_MASK | COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-underlineforeground", "underlineForeground",
	"UnderlineForeground", "white", BUT_OFF(underlineFg),
	ALL_MASK | MONO_ONLY, NULL},
    {VORN_CONFIG_STRING, "-value", "value", "Value", NULL,
	BUT_OFF(onValue), RADIO_BUTTON_MASK | NULL_OK, NULL},
    {VORN_CONFIG_STRING, "-variable", "variable", "Variable", NULL,
	BUT_OFF(selVarName), CHECK_BUTTON_MASK | NULL_OK, NULL},
    {VORN_CONFIG_STRING, "-variable", "variable", "Variable", NULL,
	BUT_OFF(selVarName), RADIO_BUTTON_MASK, NULL},
    {VORN_CONFIG_INT, "-width", "width", "Width", "0",
	BUT_OFF(width), ALL_MASK, NULL},
    {VORN_CONFIG_END, NULL, NULL, NULL, NULL, 0, 0, NULL}
};

static int	ConfigureButton(Tcl_Interp *interp, VornWidget *widgetPtr,
		    int argc, const char *argv[], int flags);
static void	ComputeButtonGeometry(ButtonWidget *butPtr);
static void	TextChanged(VornWidget *widgetPtr);
static int	InvokeButton(ButtonWidget *butPtr);
static void	DisplayButton(ClientData clientData);
static void	DestroyButton(char *memPtr);
static void	UntraceSelVar(VornWidget *widgetPtr);
static char *	ButtonVarProc(ClientData clientData, Tcl_Interp *interp,
		    const char *name1, const char *name2, int flags);
static int	ActivateCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	DeactivateCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	DeselectCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	InvokeCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	SelectCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	ToggleCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);

static const VornSubcommand buttonSubcommands[] = {
    {"activate",	1, ACTIVE_MASK,		ActivateCmd},
    {"cget",		2, 0,			Vorn_WidgetCgetCmd},
    {"configure",	1, 0,			Vorn_WidgetConfigureCmd},
    {"deactivate",	3, ACTIVE_MASK,		DeactivateCmd},
    {"deselect",	3, SELECT_MASK,		DeselectCmd},
    {"invoke",		1, ACTIVE_MASK,		InvokeCmd},
    {"select",		1, SELECT_MASK,		SelectCmd},
    {"toggle",		2, CHECK_BUTTON_MASK,	ToggleCmd},
    {NULL,		0, 0,			NULL}
};

static const VornWidgetType buttonType = {
    "wrong # args: should be \"%.50s option [arg arg ...]\"",
    "bad option \"%.50s\":  must be %s",
    buttonSubcommands, configSpecs, ConfigureButton, DisplayButton,
    DestroyButton, BUT_OFF(text), BUT_OFF(textVarName), TextChanged,
    UntraceSelVar
};

/*
 *----------------------------------------------------------------------
 * Vorn_ButtonCmd --
 *	The "label", "button", "checkbutton" and "radiobutton" commands,
 *	told apart by the first letter of the command name as invoked
 *	(after any namespace qualifiers). Returns TCL_OK with the path
 *	name, or TCL_ERROR with a message and nothing created.
 *----------------------------------------------------------------------
 */

int
Vorn_ButtonCmd(ClientData clientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    VornWindow *winPtr;
    ButtonWidget *butPtr;
    int type;

    if (argc < 2) {
	Tcl_AppendResult(interp, "wrong # args:  should be \"", argv[0],
		" pathName ?options?\"", NULL);
	return TCL_ERROR;
    }
    switch (Vorn_CommandTail(argv[0])[0]) {
    case 'l':
	type = TYPE_LABEL;
	break;
    case 'b':
	type = TYPE_BUTTON;
	break;
    case 'c':
	type = TYPE_CHECK_BUTTON;
	break;
    case 'r':
	type = TYPE_RADIO_BUTTON;
	break;
    default:
	Tcl_SetObjResult(interp, Tcl_ObjPrintf(
		"unknown button-creation command \"%.50s\"", argv[0]));
	return TCL_ERROR;
    }

    winPtr = Vorn_CreateWindowFromPath(interp, (VornWindow *) clientData,
	    argv[1], 0);
    if (winPtr == NULL) {
	return TCL_ERROR;
    }
    butPtr = (ButtonWidget *) Vorn_CreateWidget(interp, winPtr, &buttonType,
	    sizeof(ButtonWidget), kindMasks[type]);
    butPtr->type = type;
    butPtr->state = vornNormalUid;
    butPtr->underline = -1;
    butPtr->anchor = VORN_ANCHOR_CENTER;
    Vorn_SetClass(winPtr, classNames[type]);
    return Vorn_FinishWidget(interp, &butPtr->widget, argc - 2, argv + 2);
}

/*
 * Removes the trace on the -variable of a checkbutton or radiobutton.
 */

static void
UntraceSelVar(VornWidget *widgetPtr)
{
    ButtonWidget *butPtr = (ButtonWidget *) widgetPtr;

    if (butPtr->selVarName != NULL) {
	Vorn_UntraceWidgetVar(widgetPtr, butPtr->selVarName, ButtonVarProc);
    }
}

/*
 *----------------------------------------------------------------------
 * ConfigureButton --
 *	Applies option words, then brings the state, the variables, the
 *	size request and the display up to date. After an error in a
 *	configure subcommand the widget is still brought up to date with
 *	what was applied, so that it keeps following its variables; at
 *	creation the error is returned at once. A new -variable or
 *	-textvariable that cannot be traced fails, and the old one is
 *	followed again. Returns a Tcl code.
 *----------------------------------------------------------------------
 */

static int
ConfigureButton(Tcl_Interp *interp, VornWidget *widgetPtr, int argc,
	const char *argv[], int flags)
{
    ButtonWidget *butPtr = (ButtonWidget *) widgetPtr;
    Tcl_InterpState errorState = NULL;
    char *keptSelVar = NULL, *keptTextVar = NULL;
    int code;

    /* New variables that cannot be traced give way to the old ones. */
    UntraceSelVar(widgetPtr);
    Vorn_UntraceTextVar(widgetPtr);
    if (flags & VORN_CONFIG_ARGV_ONLY) {
	keptSelVar = Vorn_CopyString(butPtr->selVarName);
	keptTextVar = Vorn_KeepTextVar(widgetPtr);
    }
    code = Vorn_ConfigureWidget(interp, widgetPtr->window, configSpecs,
	    argc, argv, (char *) butPtr, flags | widgetPtr->kindMask);
    if (code != TCL_OK && !(flags & VORN_CONFIG_ARGV_ONLY)) {
	return TCL_ERROR;
    }
    if (butPtr->state != vornActiveUid && butPtr->state != vornDisabledUid) {
	butPtr->state = vornNormalUid;
    }

    /*
     * After a failed option the variables are still followed again; the
     * first error's message is the one returned.
     */

    if (code != TCL_OK) {
	errorState = Tcl_SaveInterpState(interp, code);
    }

    while (butPtr->type >= TYPE_CHECK_BUTTON) {
	const char *value;

	if (butPtr->selVarName == NULL) {
	    butPtr->selVarName = Vorn_CopyString(widgetPtr->window->nameUid);
	}
	if (butPtr->onValue == NULL) {
	    butPtr->onValue = Vorn_CopyString(widgetPtr->window->nameUid);
	}
	widgetPtr->flags &= ~SELECTED;
	value = Tcl_GetVar2(interp, butPtr->selVarName, NULL,
		TCL_GLOBAL_ONLY);
	if (value == NULL) {
	    const char *initial = "";

	    if (butPtr->type == TYPE_CHECK_BUTTON
		    && butPtr->offValue != NULL) {
		initial = butPtr->offValue;
	    }
	    Tcl_SetVar2(interp, butPtr->selVarName, NULL, initial,
		    TCL_GLOBAL_ONLY);
	} else if (strcmp(value, butPtr->onValue) == 0) {
	    widgetPtr->flags |= SELECTED;
	}

	/* Traces of the script's own may have destroyed the widget. */
	if (widgetPtr->window == NULL || Vorn_TraceWidgetVar(widgetPtr,
		butPtr->selVarName, ButtonVarProc) == TCL_OK) {
	    break;
	}
	if (errorState == NULL) {
	    code = TCL_ERROR;
	    errorState = Tcl_SaveInterpState(interp, code);
	}
	if (!Vorn_TakeBackVarName(&butPtr->selVarName, &keptSelVar)) {
	    break;
	}
    }
    if (keptSelVar != NULL) {
	ckfree(keptSelVar);
    }
    if (Vorn_TraceTextVar(widgetPtr, keptTextVar) != TCL_OK) {
	code = TCL_ERROR;
    }
    if (errorState != NULL) {
	code = Tcl_RestoreInterpState(interp, errorState);
    }
    if (widgetPtr->window != NULL) {
	ComputeButtonGeometry(butPtr);
	Vorn_ScheduleDisplay(widgetPtr);
    }
    return code;
}

/*
 *----------------------------------------------------------------------
 * ComputeButtonGeometry --
 *	Requests the widget's size: the width of its text (or -width) and
 *	one line (or -height), plus 4 columns for the indicator of a
 *	checkbutton or radiobutton.
 *----------------------------------------------------------------------
 */

static void
ComputeButtonGeometry(ButtonWidget *butPtr)
{
    VornWindow *winPtr = butPtr->widget.window;
    int width = 0, height, bytes;

    if (butPtr->width >= 1) {
	width = butPtr->width;
    } else if (butPtr->text != NULL) {
	Vorn_MeasureChars(winPtr->mainPtr, butPtr->text, -1, 0, 100000, 0,
		TEXT_FLAGS, &width, &bytes);
    }
    height = (butPtr->height >= 1) ? butPtr->height : 1;
    if (butPtr->type >= TYPE_CHECK_BUTTON) {
	/* The indicator's columns, without overflow for a huge -width. */
	width = (width > INT_MAX - 4) ? INT_MAX : width + 4;
    }
    Vorn_GeometryRequest(winPtr, width, height);
}

/*
 * The text variable changed the text: lay out and draw again.
 */

static void
TextChanged(VornWidget *widgetPtr)
{
    ComputeButtonGeometry((ButtonWidget *) widgetPtr);
    Vorn_ScheduleDisplay(widgetPtr);
}

/*
 * Sets the widget's -variable at global level; failures are not reported.
 */

static void
SetSelVar(ButtonWidget *butPtr, const char *value)
{
    Tcl_SetVar2(butPtr->widget.interp, butPtr->selVarName, NULL, value,
	    TCL_GLOBAL_ONLY);
}

/*
 *----------------------------------------------------------------------
 * InvokeButton --
 *	Sets a checkbutton's or radiobutton's variable, then runs -command
 *	at global level from a private copy, so that the script may
 *	reconfigure or destroy the widget. Returns the script's code (its
 *	result in interp), or TCL_OK without a command.
 *----------------------------------------------------------------------
 */

static int
InvokeButton(ButtonWidget *butPtr)
{
    if (butPtr->type == TYPE_CHECK_BUTTON) {
	SetSelVar(butPtr, (butPtr->widget.flags & SELECTED) ? butPtr->offValue
		: butPtr->onValue);
    } else if (butPtr->type == TYPE_RADIO_BUTTON) {
	SetSelVar(butPtr, butPtr->onValue);
    }
    if (butPtr->type != TYPE_LABEL && butPtr->command != NULL) {
	return Vorn_GlobalEvalCopy(butPtr->widget.interp, butPtr->command);
    }
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * ButtonVarProc --
 *	Trace on the -variable of a checkbutton or radiobutton: a write
 *	turns the indicator on exactly when the value is the on-value; an
 *	unset turns it off and, when the variable is gone, traces the name
 *	again. Returns NULL.
 *----------------------------------------------------------------------
 */

static char *
ButtonVarProc(ClientData clientData, Tcl_Interp *interp, const char *name1,
	const char *name2, int flags)
{
    ButtonWidget *butPtr = (ButtonWidget *) clientData;
    const char *value;
    int selected;

    if (clientData == vornTraceSentinel) {
	return NULL;
    }
    if (flags & TCL_TRACE_UNSETS) {
	butPtr->widget.flags &= ~SELECTED;
	Vorn_ScheduleDisplay(&butPtr->widget);
	if (flags & TCL_TRACE_DESTROYED) {
	    /*
	     * The trace is gone and releases the record; a widget that
	     * lives on follows the same name again.
	     */

	    if (!(flags & TCL_INTERP_DESTROYED)
		    && butPtr->widget.window != NULL) {
		Vorn_TraceWidgetVar(&butPtr->widget, butPtr->selVarName,
			ButtonVarProc);
	    }
	    Tcl_Release(butPtr);
	}
	return NULL;
    }

    /* Reading may run other traces, which may destroy the widget. */
    Tcl_Preserve(butPtr);
    value = Tcl_GetVar2(interp, name1, name2, TCL_GLOBAL_ONLY);
    selected = (value != NULL && strcmp(value, butPtr->onValue) == 0);
    if (selected != ((butPtr->widget.flags & SELECTED) != 0)) {
	butPtr->widget.flags ^= SELECTED;
	Vorn_ScheduleDisplay(&butPtr->widget);
    }
    Tcl_Release(butPtr);
    return NULL;
}

/*
 *----------------------------------------------------------------------
 * DisplayButton --
 *	Idle procedure: fills the window in the colours of the state, draws
 *	the text where the anchor puts it, the underlined character (only
 *	in the normal state) and the indicator, and asks for a refresh.
 *----------------------------------------------------------------------
 */

static void
DisplayButton(ClientData clientData)
{
    ButtonWidget *butPtr = (ButtonWidget *) clientData;
    VornWindow *winPtr = Vorn_BeginDisplay(&butPtr->widget);
    VornMainInfo *mainPtr;
    VcWindow *win;
    int fg, bg, attr, width, height, textWidth = 0, textBytes = 0, x, y;
    int indicator = (butPtr->type >= TYPE_CHECK_BUTTON);

    if (winPtr == NULL) {
	return;
    }
    mainPtr = winPtr->mainPtr;
    win = winPtr->window;
    width = winPtr->width;
    height = winPtr->height;

    if (butPtr->state == vornDisabledUid) {
	fg = butPtr->disabledFg;
	bg = butPtr->disabledBg;
	attr = butPtr->disabledAttributes;
    } else if (butPtr->state == vornActiveUid) {
	fg = butPtr->activeFg;
	bg = butPtr->activeBg;
	attr = butPtr->activeAttributes;
    } else {
	fg = butPtr->fg;
	bg = butPtr->bg;
	attr = butPtr->attributes;
    }
    if (butPtr->text != NULL) {
	Vorn_MeasureChars(mainPtr, butPtr->text, -1, 0, width, 0, TEXT_FLAGS,
		&textWidth, &textBytes);
    }

    switch (butPtr->anchor) {
    case VORN_ANCHOR_SW:
    case VORN_ANCHOR_W:
    case VORN_ANCHOR_NW:
	x = indicator ? 4 : 0;
	break;
    case VORN_ANCHOR_NE:
    case VORN_ANCHOR_E:
    case VORN_ANCHOR_SE:
	x = width - textWidth;
	if (indicator && x < 4) {
	    x = 4;
	}
	break;
    default:
	x = (width - textWidth) / 2 + (indicator ? 2 : 0);
	break;
    }
    y = Vorn_AnchorLine(butPtr->anchor, height);

    Vorn_SetWindowAttr(winPtr, fg, bg, attr);
    Vorn_ClearToBot(winPtr, 0, 0);
    if (butPtr->text != NULL) {
	Vorn_DisplayChars(mainPtr, win, butPtr->text, textBytes, x, y, 0,
		TEXT_FLAGS);
	if (butPtr->underline >= 0 && butPtr->state == vornNormalUid) {
	    Vorn_SetWindowAttr(winPtr, butPtr->underlineFg, bg,
		    butPtr->underlineAttributes);
	    Vorn_UnderlineChars(mainPtr, win, butPtr->text, textBytes, x, y,
		    0, TEXT_FLAGS, butPtr->underline, butPtr->underline);
	    Vorn_SetWindowAttr(winPtr, fg, bg, attr);
	}
    }
    if (indicator) {
	const char *frame = (butPtr->type == TYPE_CHECK_BUTTON) ? "[ ]"
		: "( )";
	int mark = ' ';

	for (int i = 0; i < 3 && i < width; i++) {
	    Vc_WMove(win, y, i);
	    Vc_WAddCh(win, (VcCell) (unsigned char) frame[i]);
	}
	if ((butPtr->widget.flags & SELECTED) && Vorn_GetGChar(NULL,
		(butPtr->type == TYPE_CHECK_BUTTON) ? "diamond" : "bullet",
		&mark) != TCL_OK) {
	    mark = '*';
	}
	if (width > 1) {
	    Vorn_SetWindowAttr(winPtr, butPtr->selectFg, bg, attr);
	    Vc_WMove(win, y, 1);
	    Vc_WAddCh(win, (VcCell) mark);
	}
	Vorn_SetWindowAttr(winPtr, fg, bg, attr);
    }
    Vc_WMove(win, y, indicator ? 1 : x);
    Vorn_EventuallyRefresh(winPtr);
}

/*
 *----------------------------------------------------------------------
 * DestroyButton --
 *	Deferred-free procedure: frees the option values and the record.
 *	The variable traces were removed at the Destroy event; each of them
 *	held the record.
 *----------------------------------------------------------------------
 */

static void
DestroyButton(char *memPtr)
{
    ButtonWidget *butPtr = (ButtonWidget *) memPtr;

    Vorn_FreeOptions(configSpecs, (char *) butPtr, butPtr->widget.kindMask);
    ckfree(butPtr);
}

/*
 * Subcommands without arguments: Returns TCL_OK, or TCL_ERROR with the
 * message that names the subcommand when more words follow.
 */

static int
CheckNoArgs(Tcl_Interp *interp, int argc, const char *argv[],
	const char *name)
{
    if (argc == 2) {
	return TCL_OK;
    }
    Tcl_SetObjResult(interp, Tcl_ObjPrintf(
	    "wrong # args: should be \"%.50s %s\"", argv[0], name));
    return TCL_ERROR;
}

/*
 *----------------------------------------------------------------------
 * ActivateCmd, DeactivateCmd --
 *	Put a widget that is not disabled into the active or the normal
 *	state and redisplay it.
 *----------------------------------------------------------------------
 */

static int
SetActive(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[], const char *name, VornUid state)
{
    ButtonWidget *butPtr = (ButtonWidget *) widgetPtr;

    if (CheckNoArgs(interp, argc, argv, name) != TCL_OK) {
	return TCL_ERROR;
    }
    if (butPtr->state != vornDisabledUid) {
	butPtr->state = state;
	Vorn_ScheduleDisplay(widgetPtr);
    }
    return TCL_OK;
}

static int
ActivateCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    return SetActive(widgetPtr, interp, argc, argv, "activate",
	    vornActiveUid);
}

static int
DeactivateCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    return SetActive(widgetPtr, interp, argc, argv, "deactivate",
	    vornNormalUid);
}

/*
 *----------------------------------------------------------------------
 * DeselectCmd --
 *	A checkbutton's variable becomes its off-value; a radiobutton that
 *	is on empties its variable.
 *----------------------------------------------------------------------
 */

static int
DeselectCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    ButtonWidget *butPtr = (ButtonWidget *) widgetPtr;

    if (CheckNoArgs(interp, argc, argv, "deselect") != TCL_OK) {
	return TCL_ERROR;
    }
    if (butPtr->type == TYPE_CHECK_BUTTON) {
	SetSelVar(butPtr, butPtr->offValue);
    } else if (widgetPtr->flags & SELECTED) {
	SetSelVar(butPtr, "");
    }
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * InvokeCmd --
 *	Invokes a widget that is not disabled; the result and code are
 *	those of its command.
 *----------------------------------------------------------------------
 */

static int
InvokeCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    ButtonWidget *butPtr = (ButtonWidget *) widgetPtr;

    if (CheckNoArgs(interp, argc, argv, "invoke") != TCL_OK) {
	return TCL_ERROR;
    }
    if (butPtr->state == vornDisabledUid) {
	return TCL_OK;
    }
    return InvokeButton(butPtr);
}

/*
 *----------------------------------------------------------------------
 * SelectCmd, ToggleCmd --
 *	Set the variable to the on-value, or flip a checkbutton between
 *	its on- and off-values.
 *----------------------------------------------------------------------
 */

static int
SelectCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    ButtonWidget *butPtr = (ButtonWidget *) widgetPtr;

    if (CheckNoArgs(interp, argc, argv, "select") != TCL_OK) {
	return TCL_ERROR;
    }
    SetSelVar(butPtr, butPtr->onValue);
    return TCL_OK;
}

static int
ToggleCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    ButtonWidget *butPtr = (ButtonWidget *) widgetPtr;

    if (CheckNoArgs(interp, argc, argv, "toggle") != TCL_OK) {
	return TCL_ERROR;
    }
    SetSelVar(butPtr, (widgetPtr->flags & SELECTED) ? butPtr->offValue
	    : butPtr->onValue);
    return TCL_OK;
}
