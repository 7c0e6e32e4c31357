/*
 * menubutton.cpp --
 *
 *	The menubutton widget: one line of text that stands for a menu. It
 *	draws its text (or its text variable's value) in the colours of its
 *	state, one underlined character and, with -indicatoron, a mark
 *	behind the text. It only keeps the path name of its menu: posting
 *	and unposting are done by the bindings of the library script.
 */

#include <limits.h>
#include <stddef.h>
#include <string.h>

#include "widget.h"

/*
 * One record per menubutton. Every string belongs to the record. Freed
 * through Tcl_EventuallyFree by DestroyMenubutton.
 */

typedef struct MenubuttonWidget {
    VornWidget widget;
    char *menuName;		/* -menu; read only by scripts. */
    char *text;			/* NULL: no text. */
    int numBytes;		/* Length of text in bytes. */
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
    int underlineFg;
    int underlineAttributes;
    int indicatorFg;		/* Colour of the indicator mark. */
    int underline;		/* Index of the underlined character; -1
				 * none. */
    int width;			/* In cells; 0: the text's. */
    int height;			/* In lines; 0: 1. */
    VornAnchor anchor;
    int indicatorOn;
    char *takeFocus;		/* Kept for scripts only. */
} MenubuttonWidget;

/* Text layout: newlines as escapes, tabs without width. */

#define TEXT_FLAGS		(VORN_NEWLINE_PLAIN | VORN_TABS_ZERO)

/* Columns the indicator takes behind the text: a blank and the mark. */

#define INDICATOR_WIDTH		2

#define MB_OFF(field)		((int) offsetof(MenubuttonWidget, field))

#define COLOR_ONLY		VORN_CONFIG_COLOR_ONLY
#define MONO_ONLY		VORN_CONFIG_MONO_ONLY
#define NULL_OK			VORN_CONFIG_NULL_OK

static VornConfigSpec configSpecs[] = {
    {VORN_CONFIG_ATTR, "-activeattributes", "activeAttributes",
	"ActiveAttributes", "normal", MB_OFF(activeAttributes), COLOR_ONLY,
	NULL},
    {VORN_CONFIG_ATTR, "-activeattributes", "activeAttributes",
	"ActiveAttributes", "reverse", MB_OFF(activeAttributes), MONO_ONLY,
	NULL},
    {VORN_CONFIG_ATTR, "-attributes", "attributes", "Attributes",
	"normal", MB_OFF(attributes), 0, NULL},
    {VORN_CONFIG_COLOR, "-activebackground", "activeBackground",
	"Foreground", "white", MB_OFF(activeBg), COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-activebackground", "activeBackground",
	"Foreground", "black", MB_OFF(activeBg), MONO_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-activeforeground", "activeForeground",
	"Background", "black", MB_OFF(activeFg), COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-activeforeground", "activeForeground",
	"Background", "white", MB_OFF(activeFg), MONO_ONLY, NULL},
    {VORN_CONFIG_ANCHOR, "-anchor", "anchor", "Anchor", "center",
	MB_OFF(anchor), 0, NULL},
    {VORN_CONFIG_COLOR, "-background", "background", "Background",
	"black", MB_OFF(bg), COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-background", "background", "Background",
	"black", MB_OFF(bg), MONO_ONLY, NULL},
    {VORN_CONFIG_SYNONYM, "-bg", "background", NULL, NULL, 0, 0, NULL},
    {VORN_CONFIG_ATTR, "-disabledattributes", "disabledAttributes",
	"DisabledAttributes", "dim", MB_OFF(disabledAttributes), 0, NULL},
    {VORN_CONFIG_COLOR, "-disabledbackground", "disabledBackground",
	"DisabledBackground", "white", MB_OFF(disabledBg), COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-disabledbackground", "disabledBackground",
	"DisabledBackground", "black", MB_OFF(disabledBg), MONO_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-disabledforeground", "disabledForeground",
	"DisabledForeground", "black", MB_OFF(disabledFg), COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-disabledforeground", "disabledForeground",
	"DisabledForeground", "white", MB_OFF(disabledFg), MONO_ONLY, NULL},
    {VORN_CONFIG_SYNONYM, "-fg", "foreground", NULL, NULL, 0, 0, NULL},
    {VORN_CONFIG_COLOR, "-foreground", "foreground", "Foreground",
	"white", MB_OFF(fg), 0, NULL},
    {VORN_CONFIG_COORD, "-height", "height", "Height", "0",
	MB_OFF(height), 0, NULL},
    {VORN_CONFIG_COLOR, "-indicatorforeground", "indicatorForeground",
	"Foreground", "red", MB_OFF(indicatorFg), COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-indicatorforeground", "indicatorForeground",
	"Foreground", "white", MB_OFF(indicatorFg), MONO_ONLY, NULL},
    {VORN_CONFIG_BOOLEAN, "-indicatoron", "indicatorOn", "IndicatorOn",
	"0", MB_OFF(indicatorOn), 0, NULL},
    {VORN_CONFIG_STRING, "-menu", "menu", "Menu", NULL,
	MB_OFF(menuName), NULL_OK, NULL},
    {VORN_CONFIG_UID, "-state", "state", "State", "normal",
	MB_OFF(state), 0, NULL},
    {VORN_CONFIG_STRING, "-takefocus", "takeFocus", "TakeFocus", "0",
	MB_OFF(takeFocus), NULL_OK, NULL},
    {VORN_CONFIG_STRING, "-text", "text", "Text", NULL,
	MB_OFF(text), 0, NULL},
    {VORN_CONFIG_STRING, "-textvariable", "textVariable", "Variable", NULL,
	MB_OFF(textVarName), NULL_OK, NULL},
    {VORN_CONFIG_INT, "-underline", "underline", "Underline", "-1",
	MB_OFF(underline), 0, NULL},
    {VORN_CONFIG_ATTR, "-underlineattributes", "underlineAttributes",
	"UnderlineAttributes", "reverse", MB_OFF(underlineAttributes), 0,
	NULL},
    {VORN_CONFIG_COLOR, "-underlineforeground", "underlineForeground",
	"UnderlineForeground", "white", MB_OFF(underlineFg), COLOR_ONLY,
	NULL},
    {VORN_CONFIG_COLOR, "-underlineforeground", "underlineForeground",
	"UnderlineForeground", "white", MB_OFF(underlineFg), MONO_ONLY,
	NULL},
    {VORN_CONFIG_COORD, "-width", "width", "Width", "0",
	MB_OFF(width), 0, NULL},
    {VORN_CONFIG_END, NULL, NULL, NULL, NULL, 0, 0, NULL}
};

static int	ConfigureMenubutton(Tcl_Interp *interp, VornWidget *widgetPtr,
		    int argc, const char *argv[], int flags);
static void	RequestMenubuttonSize(VornWidget *widgetPtr);
static void	DisplayMenubutton(ClientData clientData);
static void	DestroyMenubutton(char *memPtr);

static const VornSubcommand menubuttonSubcommands[] = {
    {"cget",		2, 0,	Vorn_WidgetCgetCmd},
    {"configure",	2, 0,	Vorn_WidgetConfigureCmd},
    {NULL,		0, 0,	NULL}
};

static const VornWidgetType menubuttonType = {
    "wrong # args: should be \"%.50s option ?arg arg ...?\"",
    "bad option \"%.50s\":  must be %s",
    menubuttonSubcommands, configSpecs, ConfigureMenubutton,
    DisplayMenubutton, DestroyMenubutton, MB_OFF(text), MB_OFF(textVarName),
    RequestMenubuttonSize, NULL
};

/*
 *----------------------------------------------------------------------
 * Vorn_MenubuttonCmd --
 *	The "menubutton" command. Returns TCL_OK with the path name, or
 *	TCL_ERROR with a message and nothing created.
 *----------------------------------------------------------------------
 */

int
Vorn_MenubuttonCmd(ClientData clientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    VornWindow *winPtr;
    MenubuttonWidget *mbPtr;

    winPtr = Vorn_CreateWidgetWindow(interp, clientData, argc, argv,
	    "wrong # args:  should be \"", 0);
    if (winPtr == NULL) {
	return TCL_ERROR;
    }
    mbPtr = (MenubuttonWidget *) Vorn_CreateWidget(interp, winPtr,
	    &menubuttonType, sizeof(MenubuttonWidget), 0);
    mbPtr->state = vornNormalUid;
    mbPtr->underline = -1;
    mbPtr->anchor = VORN_ANCHOR_CENTER;
    Vorn_SetClass(winPtr, "Menubutton");
    return Vorn_FinishWidget(interp, &mbPtr->widget, argc - 2, argv + 2);
}

/*
 *----------------------------------------------------------------------
 * ConfigureMenubutton --
 *	Applies option words, checks the state, follows the text variable
 *	and brings the size request and the display up to date. After an
 *	error in a configure subcommand the widget is still brought up to
 *	date with what was applied, so that it keeps following its text
 *	variable; at creation the error is returned at once. Returns a Tcl
 *	code; the first error's message is the one left in interp.
 *----------------------------------------------------------------------
 */

static int
ConfigureMenubutton(Tcl_Interp *interp, VornWidget *widgetPtr, int argc,
	const char *argv[], int flags)
{
    MenubuttonWidget *mbPtr = (MenubuttonWidget *) widgetPtr;
    Tcl_InterpState errorState = NULL;
    char *keptVar;
    int code;

    /* A new variable that cannot be traced gives way to the old one. */
    Vorn_UntraceTextVar(widgetPtr);
    keptVar = (flags & VORN_CONFIG_ARGV_ONLY) ? Vorn_KeepTextVar(widgetPtr)
	    : NULL;
    code = Vorn_ConfigureWidget(interp, widgetPtr->window, configSpecs,
	    argc, argv, (char *) mbPtr, flags);
    if (code != TCL_OK && !(flags & VORN_CONFIG_ARGV_ONLY)) {
	return TCL_ERROR;
    }
    if (code == TCL_OK && mbPtr->state != vornNormalUid
	    && mbPtr->state != vornActiveUid
	    && mbPtr->state != vornDisabledUid) {
	Tcl_SetObjResult(interp, Tcl_ObjPrintf("bad state value \"%s\":  "
		"must be normal, active, or disabled", mbPtr->state));
	mbPtr->state = vornNormalUid;
	code = TCL_ERROR;
	if (!(flags & VORN_CONFIG_ARGV_ONLY)) {
	    return TCL_ERROR;
	}
    }
    if (mbPtr->state != vornActiveUid && mbPtr->state != vornDisabledUid) {
	mbPtr->state = vornNormalUid;
    }
    if (code != TCL_OK) {
	errorState = Tcl_SaveInterpState(interp, code);
    }
    if (Vorn_TraceTextVar(widgetPtr, keptVar) != TCL_OK
	    && errorState == NULL) {
	code = TCL_ERROR;
    }
    if (errorState != NULL) {
	code = Tcl_RestoreInterpState(interp, errorState);
    }

    /* Traces of the script's own may have destroyed the widget. */
    if (widgetPtr->window != NULL) {
	RequestMenubuttonSize(widgetPtr);
    }
    return code;
}

/*
 *----------------------------------------------------------------------
 * RequestMenubuttonSize --
 *	Requests the width of the text (or -width) and one line (or
 *	-height), plus the indicator's columns; schedules a display.
 *	Updates numBytes.
 *----------------------------------------------------------------------
 */

static void
RequestMenubuttonSize(VornWidget *widgetPtr)
{
    MenubuttonWidget *mbPtr = (MenubuttonWidget *) widgetPtr;
    VornWindow *winPtr = widgetPtr->window;
    int width = 0, height, bytes;

    mbPtr->numBytes = (mbPtr->text != NULL) ? (int) strlen(mbPtr->text) : 0;
    if (mbPtr->width >= 1) {
	width = mbPtr->width;
    } else {
	Vorn_MeasureChars(winPtr->mainPtr, mbPtr->text != NULL ? mbPtr->text
		: "", -1, 0, 100000, 0, TEXT_FLAGS, &width, &bytes);
    }
    if (mbPtr->indicatorOn) {
	/* Without overflow for a huge -width. */
	width = (width > INT_MAX - INDICATOR_WIDTH) ? INT_MAX
		: width + INDICATOR_WIDTH;
    }
    height = (mbPtr->height >= 1) ? mbPtr->height : 1;
    Vorn_GeometryRequest(winPtr, width, height);
    Vorn_ScheduleDisplay(widgetPtr);
}

/*
 *----------------------------------------------------------------------
 * DisplayMenubutton --
 *	Idle procedure: fills the window in the colours of the state, draws
 *	the text where the anchor puts it, the underlined character (only
 *	in the normal state) and the indicator mark behind the text, and
 *	asks for a refresh.
 *----------------------------------------------------------------------
 */

static void
DisplayMenubutton(ClientData clientData)
{
    MenubuttonWidget *mbPtr = (MenubuttonWidget *) clientData;
    VornWindow *winPtr = Vorn_BeginDisplay(&mbPtr->widget);
    VornMainInfo *mainPtr;
    VcWindow *win;
    int fg, bg, attr, width, height, textWidth = 0, textBytes = 0, x, y;
    int cursorX;

    if (winPtr == NULL) {
	return;
    }
    mainPtr = winPtr->mainPtr;
    win = winPtr->window;
    width = winPtr->width;
    height = winPtr->height;

    if (mbPtr->state == vornDisabledUid) {
	fg = mbPtr->disabledFg;
	bg = mbPtr->disabledBg;
	attr = mbPtr->disabledAttributes;
    } else if (mbPtr->state == vornActiveUid) {
	fg = mbPtr->activeFg;
	bg = mbPtr->activeBg;
	attr = mbPtr->activeAttributes;
    } else {
	fg = mbPtr->fg;
	bg = mbPtr->bg;
	attr = mbPtr->attributes;
    }
    if (mbPtr->text != NULL) {
	Vorn_MeasureChars(mainPtr, mbPtr->text, mbPtr->numBytes, 0, width, 0,
		TEXT_FLAGS, &textWidth, &textBytes);
    }

    switch (mbPtr->anchor) {
    case VORN_ANCHOR_SW:
    case VORN_ANCHOR_W:
    case VORN_ANCHOR_NW:
	x = 0;
	break;
    case VORN_ANCHOR_NE:
    case VORN_ANCHOR_E:
    case VORN_ANCHOR_SE:
	x = width - textWidth - (mbPtr->indicatorOn ? INDICATOR_WIDTH : 0);
	break;
    default:
	x = (width - textWidth) / 2 - (mbPtr->indicatorOn ? 1 : 0);
	break;
    }
    y = Vorn_AnchorLine(mbPtr->anchor, height);

    Vorn_SetWindowAttr(winPtr, fg, bg, attr);
    Vorn_ClearToBot(winPtr, 0, 0);
    if (mbPtr->text != NULL) {
	Vorn_DisplayChars(mainPtr, win, mbPtr->text, textBytes, x, y, 0,
		TEXT_FLAGS);
	if (mbPtr->underline >= 0 && mbPtr->state == vornNormalUid) {
	    Vorn_SetWindowAttr(winPtr, mbPtr->underlineFg, bg,
		    mbPtr->underlineAttributes);
	    Vorn_UnderlineChars(mainPtr, win, mbPtr->text, textBytes, x, y,
		    0, TEXT_FLAGS, mbPtr->underline, mbPtr->underline);
	    Vorn_SetWindowAttr(winPtr, fg, bg, attr);
	}
    }
    cursorX = x;
    if (mbPtr->indicatorOn && width > 0) {
	int mark = '*';

	/*
	 * The mark follows the blank behind the text, and stays in the
	 * window when the text fills it.
	 */

	cursorX = x + textWidth + 1;
	if (cursorX > width - 1) {
	    cursorX = width - 1;
	}
	if (cursorX < 0) {
	    cursorX = 0;
	}
	Vorn_GetGChar(NULL, "diamond", &mark);
	Vorn_SetWindowAttr(winPtr, mbPtr->indicatorFg, bg, attr);
	Vc_WMove(win, y, cursorX);
	Vc_WAddCh(win, (VcCell) mark);
	Vorn_SetWindowAttr(winPtr, fg, bg, attr);
    }
    Vc_WMove(win, y, cursorX < 0 ? 0 : cursorX);
    Vorn_EventuallyRefresh(winPtr);
}

/*
 *----------------------------------------------------------------------
 * DestroyMenubutton --
 *	Deferred-free procedure: frees the option values and the record.
 *	The text-variable trace was removed at the Destroy event.
 *----------------------------------------------------------------------
 */

static void
DestroyMenubutton(char *memPtr)
{
    MenubuttonWidget *mbPtr = (MenubuttonWidget *) memPtr;

    Vorn_FreeOptions(configSpecs, (char *) mbPtr, 0);
    ckfree(mbPtr);
}
