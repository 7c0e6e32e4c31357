/*
 * scrollbar.cpp --
 *
 *	The scrollbar widget: a bar one cell thick with an arrow at each end
 *	and a slider in the trough between them that shows the part of a
 *	document another widget displays. The scrolled widget tells it the
 *	view through "set"; the bindings of the library script turn keys
 *	and mouse presses into calls of -command, which this code keeps but
 *	never evaluates, helped by "identify" and "fraction".
 */

#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "widget.h"

/*
 * One record per scrollbar. Freed through Tcl_EventuallyFree by
 * DestroyScrollbar.
 */

typedef struct ScrollbarWidget {
    VornWidget widget;
    VornUid orient;		/* -orient, the word as given. */
    int vertical;		/* 1 vertical, 0 horizontal. */
    char *command;		/* -command, for the scripts; may be NULL. */
    int bg;
    int fg;
    int attributes;
    int activeBg;
    int activeFg;
    int activeAttributes;
    int sliderFirst;		/* First cell of the slider along the bar;
				 * cell 0 is the first arrow. */
    int sliderLast;		/* Cell after the slider's last one. */
    double firstFraction;	/* Document before the view, 0 .. 1. */
    double lastFraction;	/* Up to the view's end, firstFraction .. 1. */
    char *takeFocus;		/* Kept for scripts only. */
} ScrollbarWidget;

/* Widget flag besides REDRAW_PENDING: drawn in the active colours. */

#define ACTIVE			0x2

#define SB_OFF(field)		((int) offsetof(ScrollbarWidget, field))

#define COLOR_ONLY		VORN_CONFIG_COLOR_ONLY
#define MONO_ONLY		VORN_CONFIG_MONO_ONLY
#define NULL_OK			VORN_CONFIG_NULL_OK

static VornConfigSpec configSpecs[] = {
    {VORN_CONFIG_ATTR, "-activeattributes", "activeAttributes",
	"Attributes", "normal", SB_OFF(activeAttributes), COLOR_ONLY, NULL},
    {VORN_CONFIG_ATTR, "-activeattributes", "activeAttributes",
	"Attributes", "reverse", SB_OFF(activeAttributes), MONO_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-activebackground", "activeBackground",
	"Foreground", "white", SB_OFF(activeBg), COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-activebackground", "activeBackground",
	"Foreground", "black", SB_OFF(activeBg), MONO_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-activeforeground", "activeForeground",
	"Background", "black", SB_OFF(activeFg), COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-activeforeground", "activeForeground",
	"Background", "white", SB_OFF(activeFg), MONO_ONLY, NULL},
    {VORN_CONFIG_ATTR, "-attributes", "attributes", "Attributes",
	"normal", SB_OFF(attributes), 0, NULL},
    {VORN_CONFIG_COLOR, "-background", "background", "Background",
	"black", SB_OFF(bg), COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-background", "background", "Background",
	"black", SB_OFF(bg), MONO_ONLY, NULL},
    {VORN_CONFIG_SYNONYM, "-bg", "background", NULL, NULL, 0, 0, NULL},
    {VORN_CONFIG_STRING, "-command", "command", "Command", NULL,
	SB_OFF(command), NULL_OK, NULL},
    {VORN_CONFIG_COLOR, "-foreground", "foreground", "Foreground",
	"white", SB_OFF(fg), COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-foreground", "foreground", "Foreground",
	"white", SB_OFF(fg), MONO_ONLY, NULL},
    {VORN_CONFIG_SYNONYM, "-fg", "foreground", NULL, NULL, 0, 0, NULL},
    {VORN_CONFIG_UID, "-orient", "orient", "Orient", "vertical",
	SB_OFF(orient), 0, NULL},
    {VORN_CONFIG_STRING, "-takefocus", "takeFocus", "TakeFocus", "1",
	SB_OFF(takeFocus), NULL_OK, NULL},
    {VORN_CONFIG_END, NULL, NULL, NULL, NULL, 0, 0, NULL}
};

static int	ConfigureScrollbar(Tcl_Interp *interp, VornWidget *widgetPtr,
		    int argc, const char *argv[], int flags);
static void	LayoutScrollbar(ScrollbarWidget *sbPtr);
static void	ScrollbarExposeProc(ClientData clientData,
		    VornEvent *eventPtr);
static void	DisplayScrollbar(ClientData clientData);
static void	DestroyScrollbar(char *memPtr);
static int	ActivateCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	DeactivateCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	FractionCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	GetCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	IdentifyCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	SetCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);

static const VornSubcommand scrollbarSubcommands[] = {
    {"activate",	1, 0, ActivateCmd},
    {"cget",		2, 0, Vorn_WidgetCgetCmd},
    {"configure",	2, 0, Vorn_WidgetConfigureCmd},
    {"deactivate",	1, 0, DeactivateCmd},
    {"fraction",	1, 0, FractionCmd},
    {"get",		1, 0, GetCmd},
    {"identify",	1, 0, IdentifyCmd},
    {"set",		1, 0, SetCmd},
    {NULL,		0, 0, NULL}
};

static const VornWidgetType scrollbarType = {
    "wrong # args: should be \"%s option ?arg arg ...?\"",
    "bad option \"%s\": must be %s",
    scrollbarSubcommands, configSpecs, ConfigureScrollbar, DisplayScrollbar,
    DestroyScrollbar, -1, -1, NULL, NULL
};

/*
 *----------------------------------------------------------------------
 * Vorn_ScrollbarCmd --
 *	The "scrollbar" command: creates a scrollbar with the given path
 *	name and options. Returns TCL_OK with the path name, or TCL_ERROR
 *	with a message and nothing created.
 *----------------------------------------------------------------------
 */

int
Vorn_ScrollbarCmd(ClientData clientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    VornWindow *winPtr;
    ScrollbarWidget *sbPtr;

    winPtr = Vorn_CreateWidgetWindow(interp, clientData, argc, argv,
	    "wrong # args:  should be \"", 0);
    if (winPtr == NULL) {
	return TCL_ERROR;
    }
    sbPtr = (ScrollbarWidget *) Vorn_CreateWidget(interp, winPtr,
	    &scrollbarType, sizeof(ScrollbarWidget), 0);
    Vorn_SetClass(winPtr, "Scrollbar");

    /*
     * The slider follows the window's size: a resize sends Expose, after
     * which the bar is laid out again. The handler goes with the window.
     */

    Vorn_CreateEventHandler(winPtr, VornExpose, ScrollbarExposeProc, sbPtr);
    return Vorn_FinishWidget(interp, &sbPtr->widget, argc - 2, argv + 2);
}

/*
 * Whether word agrees with name over the word's whole length.
 */

static int
AgreesWith(const char *word, const char *name)
{
    return strncmp(word, name, strlen(word)) == 0;
}

/*
 *----------------------------------------------------------------------
 * ConfigureScrollbar --
 *	Applies option words, then the orientation, the layout and the
 *	display. A bad -orient fails with the other options applied and
 *	the old orientation kept. Returns a Tcl code.
 *----------------------------------------------------------------------
 */

static int
ConfigureScrollbar(Tcl_Interp *interp, VornWidget *widgetPtr, int argc,
	const char *argv[], int flags)
{
    ScrollbarWidget *sbPtr = (ScrollbarWidget *) widgetPtr;
    const char *orient;

    if (Vorn_ConfigureWidget(interp, widgetPtr->window, configSpecs, argc,
	    argv, (char *) sbPtr, flags) != TCL_OK) {
	return TCL_ERROR;
    }
    orient = (sbPtr->orient != NULL) ? sbPtr->orient : "";
    if (AgreesWith(orient, "vertical")) {
	sbPtr->vertical = 1;
    } else if (AgreesWith(orient, "horizontal")) {
	sbPtr->vertical = 0;
    } else {
	Tcl_AppendResult(interp, "bad orientation \"", orient,
		"\": must be vertical or horizontal", NULL);
	return TCL_ERROR;
    }
    LayoutScrollbar(sbPtr);
    Vorn_ScheduleDisplay(widgetPtr);
    return TCL_OK;
}

/*
 * The bar's length (L) and thickness, in cells, for the current size.
 */

static int
BarLength(ScrollbarWidget *sbPtr)
{
    VornWindow *winPtr = sbPtr->widget.window;

    return sbPtr->vertical ? winPtr->height : winPtr->width;
}

static int
BarThickness(ScrollbarWidget *sbPtr)
{
    VornWindow *winPtr = sbPtr->widget.window;

    return sbPtr->vertical ? winPtr->width : winPtr->height;
}

/*
 *----------------------------------------------------------------------
 * FractionToCell --
 *	Returns fraction times cells, truncated toward zero, with the
 *	product kept to 0 .. cells in double arithmetic so that no value
 *	(NaN, infinity) reaches the conversion to int out of range.
 *----------------------------------------------------------------------
 */

static int
FractionToCell(double fraction, int cells)
{
    double product = fraction * (double) cells;

    if (!(product > 0.0)) {
	return 0;
    }
    if (product >= (double) cells) {
	return cells;
    }
    return (int) product;
}

/*
 *----------------------------------------------------------------------
 * LayoutScrollbar --
 *	Places the slider in the trough for the view and the window's
 *	length (sliderFirst, sliderLast) and requests the bar's size.
 *----------------------------------------------------------------------
 */

static void
LayoutScrollbar(ScrollbarWidget *sbPtr)
{
    VornWindow *winPtr = sbPtr->widget.window;
    int trough = BarLength(sbPtr) - 2;

    if (trough < 0) {
	trough = 0;
    }
    sbPtr->sliderFirst = FractionToCell(sbPtr->firstFraction, trough);
    sbPtr->sliderLast = FractionToCell(sbPtr->lastFraction, trough);
    if (sbPtr->sliderLast <= sbPtr->sliderFirst) {
	sbPtr->sliderLast = sbPtr->sliderFirst + 1;
    }
    if (sbPtr->sliderLast > trough) {
	sbPtr->sliderLast = trough;
    }

    /* Past the first arrow's cell. */
    sbPtr->sliderFirst++;
    sbPtr->sliderLast++;

    if (sbPtr->vertical) {
	Vorn_GeometryRequest(winPtr, 1, 3);
    } else {
	Vorn_GeometryRequest(winPtr, 3, 1);
    }
}

/*
 * Expose: the size may have changed, so the slider is placed again. The
 * core's own handler schedules the display.
 */

static void
ScrollbarExposeProc(ClientData clientData, VornEvent *)
{
    ScrollbarWidget *sbPtr = (ScrollbarWidget *) clientData;

    if (sbPtr->widget.window != NULL) {
	LayoutScrollbar(sbPtr);
	Vorn_ScheduleDisplay(&sbPtr->widget);
    }
}

/*
 * Writes ch at cell along the bar's first row or column.
 */

static void
PutCell(ScrollbarWidget *sbPtr, VcWindow *win, int cell, VcCell ch)
{
    if (sbPtr->vertical) {
	Vc_WMove(win, cell, 0);
    } else {
	Vc_WMove(win, 0, cell);
    }
    Vc_WAddCh(win, ch);
}

/*
 * Returns the current value of the graphic character name.
 */

static VcCell
GChar(ScrollbarWidget *sbPtr, const char *name)
{
    int ch = '?';

    Vorn_GetGChar(sbPtr->widget.interp, name, &ch);
    return (VcCell) ch;
}

/*
 *----------------------------------------------------------------------
 * DisplayScrollbar --
 *	Idle procedure: draws the bar along its first row or column in the
 *	colours of its state: blanks, the slider, the two arrows; then asks
 *	for a refresh. Cells beyond the first row or column are left alone.
 *----------------------------------------------------------------------
 */

static void
DisplayScrollbar(ClientData clientData)
{
    ScrollbarWidget *sbPtr = (ScrollbarWidget *) clientData;
    VornWindow *winPtr = Vorn_BeginDisplay(&sbPtr->widget);
    VcWindow *win;
    VcCell slider;
    int length, cell;

    if (winPtr == NULL) {
	return;
    }
    win = winPtr->window;
    length = BarLength(sbPtr);
    if (sbPtr->widget.flags & ACTIVE) {
	Vorn_SetWindowAttr(winPtr, sbPtr->activeFg, sbPtr->activeBg,
		sbPtr->activeAttributes);
    } else {
	Vorn_SetWindowAttr(winPtr, sbPtr->fg, sbPtr->bg, sbPtr->attributes);
    }
    for (cell = 0; cell < length; cell++) {
	PutCell(sbPtr, win, cell, (VcCell) ' ');
    }
    slider = GChar(sbPtr, "ckboard");
    for (cell = sbPtr->sliderFirst; cell < sbPtr->sliderLast
	    && cell < length; cell++) {
	PutCell(sbPtr, win, cell, slider);
    }
    if (length > 0) {
	PutCell(sbPtr, win, 0, GChar(sbPtr,
		sbPtr->vertical ? "uarrow" : "larrow"));
	PutCell(sbPtr, win, length - 1, GChar(sbPtr,
		sbPtr->vertical ? "darrow" : "rarrow"));
    }
    Vorn_EventuallyRefresh(winPtr);
}

/*
 * Deferred-free procedure: frees the option values and the record.
 */

static void
DestroyScrollbar(char *memPtr)
{
    ScrollbarWidget *sbPtr = (ScrollbarWidget *) memPtr;

    Vorn_FreeOptions(configSpecs, (char *) sbPtr, 0);
    ckfree(sbPtr);
}

/*
 *----------------------------------------------------------------------
 * CheckArgCount --
 *	Returns TCL_OK when the command has count words, else TCL_ERROR
 *	with the message that shows form after the command name.
 *----------------------------------------------------------------------
 */

static int
CheckArgCount(Tcl_Interp *interp, int argc, const char *argv[], int count,
	const char *form)
{
    if (argc == count) {
	return TCL_OK;
    }
    Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " ",
	    form, "\"", NULL);
    return TCL_ERROR;
}

/*
 *----------------------------------------------------------------------
 * GetPoint --
 *	Reads the x and y words of fraction and identify, after checking
 *	the count. Returns a Tcl code.
 *----------------------------------------------------------------------
 */

static int
GetPoint(Tcl_Interp *interp, int argc, const char *argv[], const char *form,
	int *xPtr, int *yPtr)
{
    if (CheckArgCount(interp, argc, argv, 4, form) != TCL_OK
	    || Vorn_GetInt(interp, argv[2], xPtr) != TCL_OK
	    || Vorn_GetInt(interp, argv[3], yPtr) != TCL_OK) {
	return TCL_ERROR;
    }
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * ActivateCmd, DeactivateCmd --
 *	Set or clear ACTIVE, which selects the colours, and redisplay on a
 *	change. Empty result.
 *----------------------------------------------------------------------
 */

static int
SetActive(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[], const char *form, int active)
{
    if (CheckArgCount(interp, argc, argv, 2, form) != TCL_OK) {
	return TCL_ERROR;
    }
    if (((widgetPtr->flags & ACTIVE) != 0) != active) {
	widgetPtr->flags ^= ACTIVE;
	Vorn_ScheduleDisplay(widgetPtr);
    }
    return TCL_OK;
}

static int
ActivateCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    return SetActive(widgetPtr, interp, argc, argv, "activate", 1);
}

static int
DeactivateCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    return SetActive(widgetPtr, interp, argc, argv, "deactivate", 0);
}

/*
 *----------------------------------------------------------------------
 * FractionCmd --
 *	"fraction x y": the view's first fraction that a slider starting at
 *	the point stands for, 0 .. 1, as "%g". Computed in double, so that
 *	no coordinate overflows.
 *----------------------------------------------------------------------
 */

static int
FractionCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    ScrollbarWidget *sbPtr = (ScrollbarWidget *) widgetPtr;
    int x, y, range;
    double fraction = 0.0;
    char buffer[TCL_DOUBLE_SPACE];

    if (GetPoint(interp, argc, argv, "fraction x y", &x, &y) != TCL_OK) {
	return TCL_ERROR;
    }

    /* Cells 1 .. L - 2 of the trough give 0 .. 1. */
    range = BarLength(sbPtr) - 3;
    if (range > 0) {
	fraction = ((double) (sbPtr->vertical ? y : x) - 1.0) / range;
	if (!(fraction > 0.0)) {
	    fraction = 0.0;
	} else if (fraction > 1.0) {
	    fraction = 1.0;
	}
    }
    snprintf(buffer, sizeof(buffer), "%g", fraction);
    Tcl_SetResult(interp, buffer, TCL_VOLATILE);
    return TCL_OK;
}

/*
 * "get": the two fractions of the view.
 */

static int
GetCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    ScrollbarWidget *sbPtr = (ScrollbarWidget *) widgetPtr;
    char first[TCL_DOUBLE_SPACE], last[TCL_DOUBLE_SPACE];

    if (CheckArgCount(interp, argc, argv, 2, "get") != TCL_OK) {
	return TCL_ERROR;
    }
    Tcl_PrintDouble(NULL, sbPtr->firstFraction, first);
    Tcl_PrintDouble(NULL, sbPtr->lastFraction, last);
    Tcl_AppendResult(interp, first, " ", last, NULL);
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * ScrollbarElementAt --
 *	Returns the name of the element under a (along the bar) and c
 *	(across it), or "" outside the bar.
 *----------------------------------------------------------------------
 */

static const char *
ScrollbarElementAt(ScrollbarWidget *sbPtr, int a, int c)
{
    int length = BarLength(sbPtr);

    if (a < 0 || a >= length || c < 0 || c >= BarThickness(sbPtr)) {
	return "";
    }
    if (a == 0) {
	return "arrow1";
    }
    if (a < sbPtr->sliderFirst) {
	return "trough1";
    }
    if (a < sbPtr->sliderLast) {
	return "slider";
    }
    if (a == length - 1) {
	return "arrow2";
    }
    return "trough2";
}

/*
 * "identify x y": the element at a point in window coordinates.
 */

static int
IdentifyCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    ScrollbarWidget *sbPtr = (ScrollbarWidget *) widgetPtr;
    int x, y;

    if (GetPoint(interp, argc, argv, "identify x y", &x, &y) != TCL_OK) {
	return TCL_ERROR;
    }
    Tcl_SetResult(interp, (char *) (sbPtr->vertical
	    ? ScrollbarElementAt(sbPtr, y, x) : ScrollbarElementAt(sbPtr, x, y)),
	    TCL_STATIC);
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * SetCmd --
 *	"set first last": stores the view, first kept to 0 .. 1 and last
 *	to first .. 1 (a NaN counts as the lower bound), lays the bar out
 *	and redisplays it. Empty result.
 *----------------------------------------------------------------------
 */

static int
SetCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    ScrollbarWidget *sbPtr = (ScrollbarWidget *) widgetPtr;
    double first, last;

    if (CheckArgCount(interp, argc, argv, 4,
	    "set firstFraction lastFraction") != TCL_OK
	    || Tcl_GetDouble(interp, argv[2], &first) != TCL_OK
	    || Tcl_GetDouble(interp, argv[3], &last) != TCL_OK) {
	return TCL_ERROR;
    }
    if (!(first > 0.0)) {
	first = 0.0;
    } else if (first > 1.0) {
	first = 1.0;
    }
    if (!(last >= first)) {
	last = first;
    } else if (last > 1.0) {
	last = 1.0;
    }
    sbPtr->firstFraction = first;
    sbPtr->lastFraction = last;
    LayoutScrollbar(sbPtr);
    Vorn_ScheduleDisplay(widgetPtr);
    return TCL_OK;
}
