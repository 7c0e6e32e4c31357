/*
 * message.cpp --
 *
 *	The message widget: a read-only text of several lines, broken at
 *	word boundaries, either at a given line length (-width) or at one
 *	chosen so that the block of lines has a given ratio of width to
 *	height (-aspect). The block stands in the window by -anchor and
 *	each line in the block by -justify. The widget command, the text
 *	variable and the widget's life are the shared core's (widget.cpp).
 */

#include <limits.h>
#include <stddef.h>
#include <string.h>

#include "widget.h"

/*
 * One record per widget. Every string belongs to the record. Freed
 * through Tcl_EventuallyFree by DestroyMessage.
 */

typedef struct MessageWidget {
    VornWidget widget;
    char *text;			/* Never NULL once configured. */
    int numBytes;
    char *textVarName;
    int bg;
    int fg;
    int attributes;
    VornAnchor anchor;		/* Where the block stands in the window. */
    int width;			/* Line length in cells; 0: by the aspect. */
    int aspect;			/* 100 x width / height wanted. */
    int lineLength;		/* The limit the lines were broken at, so
				 * that drawing breaks them alike. */
    int msgWidth;		/* The widest line. */
    int msgHeight;		/* Number of lines. */
    VornJustify justify;	/* Of each line within the block. */
    char *takeFocus;		/* Kept for scripts only. */
} MessageWidget;

#define MSG_OFF(field)		((int) offsetof(MessageWidget, field))

static VornConfigSpec configSpecs[] = {
    {VORN_CONFIG_ANCHOR, "-anchor", "anchor", "Anchor", "center",
	MSG_OFF(anchor), 0, NULL},
    {VORN_CONFIG_INT, "-aspect", "aspect", "Aspect", "320",
	MSG_OFF(aspect), 0, NULL},
    {VORN_CONFIG_ATTR, "-attributes", "attributes", "Attributes", "normal",
	MSG_OFF(attributes), 0, NULL},
    {VORN_CONFIG_COLOR, "-background", "background", "Background",
	"black", MSG_OFF(bg), VORN_CONFIG_COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-background", "background", "Background",
	"black", MSG_OFF(bg), VORN_CONFIG_MONO_ONLY, NULL},
    {VORN_CONFIG_SYNONYM, "-bg", "background", NULL, NULL, 0, 0, NULL},
    {VORN_CONFIG_SYNONYM, "-fg", "foreground", NULL, NULL, 0, 0, NULL},
    {VORN_CONFIG_COLOR, "-foreground", "foreground", "Foreground",
	"white", MSG_OFF(fg), VORN_CONFIG_COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-foreground", "foreground", "Foreground",
	"white", MSG_OFF(fg), VORN_CONFIG_MONO_ONLY, NULL},
    {VORN_CONFIG_JUSTIFY, "-justify", "justify", "Justify", "left",
	MSG_OFF(justify), 0, NULL},
    {VORN_CONFIG_STRING, "-takefocus", "takeFocus", "TakeFocus", "0",
	MSG_OFF(takeFocus), VORN_CONFIG_NULL_OK, NULL},
    {VORN_CONFIG_STRING, "-text", "text", "Text", NULL,
	MSG_OFF(text), 0, NULL},
    {VORN_CONFIG_STRING, "-textvariable", "textVariable", "Variable", NULL,
	MSG_OFF(textVarName), VORN_CONFIG_NULL_OK, NULL},
    {VORN_CONFIG_COORD, "-width", "width", "Width", "0",
	MSG_OFF(width), 0, NULL},
    {VORN_CONFIG_END, NULL, NULL, NULL, NULL, 0, 0, NULL}
};

static int	ConfigureMessage(Tcl_Interp *interp, VornWidget *widgetPtr,
		    int argc, const char *argv[], int flags);
static void	ComputeMessageGeometry(MessageWidget *msgPtr);
static void	TextChanged(VornWidget *widgetPtr);
static void	DisplayMessage(ClientData clientData);
static void	DestroyMessage(char *memPtr);

static const VornSubcommand messageSubcommands[] = {
    {"cget",		2, 0,	Vorn_WidgetCgetCmd},
    {"configure",	2, 0,	Vorn_WidgetConfigureCmd},
    {NULL,		0, 0,	NULL}
};

static const VornWidgetType messageType = {
    "wrong # args: should be \"%s option ?arg arg ...?\"",
    "bad option \"%s\":  must be %s",
    messageSubcommands, configSpecs, ConfigureMessage, DisplayMessage,
    DestroyMessage, MSG_OFF(text), MSG_OFF(textVarName), TextChanged, NULL
};

/*
 *----------------------------------------------------------------------
 * Vorn_MessageCmd --
 *	The "message" command. Returns TCL_OK with the path name, or
 *	TCL_ERROR with a message and nothing created.
 *----------------------------------------------------------------------
 */

int
Vorn_MessageCmd(ClientData clientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    VornWindow *winPtr;
    MessageWidget *msgPtr;

    winPtr = Vorn_CreateWidgetWindow(interp, clientData, argc, argv,
	    "wrong # args:  should be \"", 0);
    if (winPtr == NULL) {
	return TCL_ERROR;
    }
    msgPtr = (MessageWidget *) Vorn_CreateWidget(interp, winPtr,
	    &messageType, sizeof(MessageWidget), 0);
    msgPtr->anchor = VORN_ANCHOR_CENTER;
    msgPtr->justify = VORN_JUSTIFY_LEFT;
    Vorn_SetClass(winPtr, "Message");
    return Vorn_FinishWidget(interp, &msgPtr->widget, argc - 2, argv + 2);
}

/*
 *----------------------------------------------------------------------
 * ConfigureMessage --
 *	Applies option words, follows the text variable and lays the text
 *	out again. After an error in a configure subcommand the widget is
 *	still brought up to date with what was applied, so that it keeps
 *	following its variable; at creation the error is returned at once.
 *	Returns a Tcl code, with the first error's message.
 *----------------------------------------------------------------------
 */

static int
ConfigureMessage(Tcl_Interp *interp, VornWidget *widgetPtr, int argc,
	const char *argv[], int flags)
{
    MessageWidget *msgPtr = (MessageWidget *) widgetPtr;
    Tcl_InterpState errorState = NULL;
    char *keptVar;
    int code;

    /* A new variable that cannot be traced gives way to the old one. */
    Vorn_UntraceTextVar(widgetPtr);
    keptVar = (flags & VORN_CONFIG_ARGV_ONLY) ? Vorn_KeepTextVar(widgetPtr)
	    : NULL;
    code = Vorn_ConfigureWidget(interp, widgetPtr->window, configSpecs,
	    argc, argv, (char *) msgPtr, flags);
    if (code != TCL_OK) {
	if (!(flags & VORN_CONFIG_ARGV_ONLY)) {
	    return TCL_ERROR;
	}
	errorState = Tcl_SaveInterpState(interp, code);
    }
    if (Vorn_TraceTextVar(widgetPtr, keptVar) != TCL_OK) {
	code = TCL_ERROR;
    }
    if (errorState != NULL) {
	code = Tcl_RestoreInterpState(interp, errorState);
    }
    if (msgPtr->text == NULL) {
	msgPtr->text = (char *) ckalloc(1);
	msgPtr->text[0] = '\0';
    }

    /* A trace on the variable may have destroyed the widget. */
    if (widgetPtr->window != NULL) {
	ComputeMessageGeometry(msgPtr);
	Vorn_ScheduleDisplay(widgetPtr);
    }
    return code;
}

/*
 * The white space that ends a line: blank, tab, newline, vertical tab,
 * form feed and carriage return.
 */

static int
IsBreakSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

/*
 *----------------------------------------------------------------------
 * BreakLine --
 *	Breaks off the line that starts at p: as many whole words as fit
 *	in limit cells, at least one (cut at the limit when it is wider),
 *	or an empty line at a newline. Stores the line's length in bytes
 *	and its width. Returns where the next line starts, after the white
 *	space that follows up to and including its first newline; or NULL
 *	when the text ends with this line.
 *----------------------------------------------------------------------
 */

static const char *
BreakLine(VornMainInfo *mainPtr, const char *p, int limit, int *bytesPtr,
	int *widthPtr)
{
    const char *q;

    if (*p == '\n') {
	*bytesPtr = 0;
	*widthPtr = 0;
	return p + 1;
    }
    Vorn_MeasureChars(mainPtr, p, -1, 0, limit, 0,
	    VORN_BREAK_WORDS | VORN_TAKE_ONE, widthPtr, bytesPtr);
    q = p + *bytesPtr;
    if (*q == '\0') {
	return NULL;
    }
    while (IsBreakSpace(*q)) {
	if (*q++ == '\n') {
	    break;
	}
    }
    return q;
}

/*
 *----------------------------------------------------------------------
 * MeasureBlock --
 *	Breaks text at limit cells and stores the widest line's width and
 *	the number of lines (an empty text is one empty line, and a text
 *	that ends in a newline has an empty last line).
 *----------------------------------------------------------------------
 */

static void
MeasureBlock(VornMainInfo *mainPtr, const char *text, int limit,
	int *widthPtr, int *heightPtr)
{
    const char *p = text;
    int width = 0, height = 1, lineBytes, lineWidth;

    while (p != NULL && *p != '\0') {
	p = BreakLine(mainPtr, p, limit, &lineBytes, &lineWidth);
	if (lineWidth > width) {
	    width = lineWidth;
	}
	if (p != NULL) {
	    height++;
	}
    }
    *widthPtr = width;
    *heightPtr = height;
}

/*
 *----------------------------------------------------------------------
 * ComputeMessageGeometry --
 *	Lays the text out at -width, or searches for the line length whose
 *	block comes within a tenth of -aspect (at least 5 percent points),
 *	starting at the screen's width and moving by halving steps. Stores
 *	the limit and the block's size and requests that size. The
 *	arithmetic is done in 64 bits and clamped, so that any -aspect or
 *	screen width is safe.
 *----------------------------------------------------------------------
 */

static void
ComputeMessageGeometry(MessageWidget *msgPtr)
{
    VornMainInfo *mainPtr = msgPtr->widget.window->mainPtr;
    long long aspect = msgPtr->aspect;
    long long inc = aspect / 10;
    long long limit, step;
    int width, height;

    if (inc < 5) {
	inc = 5;
    }
    if (msgPtr->width >= 1) {
	limit = msgPtr->width;
	step = 0;
    } else {
	limit = (mainPtr->winPtr->width > 0) ? mainPtr->winPtr->width : 0;
	step = limit / 2;
    }
    for (;;) {
	long long ratio;

	MeasureBlock(mainPtr, msgPtr->text, (int) limit, &width, &height);
	if (step < 3) {
	    break;
	}
	ratio = (long long) width * 100 / height;
	if (ratio < aspect - inc) {
	    limit += step;
	} else if (ratio > aspect + inc) {
	    limit -= step;
	} else {
	    break;
	}
	if (limit > INT_MAX) {
	    limit = INT_MAX;
	}
	step /= 2;
    }
    msgPtr->numBytes = (int) strlen(msgPtr->text);
    msgPtr->lineLength = (int) limit;
    msgPtr->msgWidth = width;
    msgPtr->msgHeight = height;
    Vorn_GeometryRequest(msgPtr->widget.window, width, height);
}

/*
 * The text variable changed the text: lay out and draw again.
 */

static void
TextChanged(VornWidget *widgetPtr)
{
    ComputeMessageGeometry((MessageWidget *) widgetPtr);
    Vorn_ScheduleDisplay(widgetPtr);
}

/*
 *----------------------------------------------------------------------
 * AnchorOffset --
 *	Returns where a block of size cells starts in a space of space
 *	cells, across (vertical 0) or down (vertical 1), as the anchor
 *	puts it: at the start, at the end or centred (the division
 *	truncating towards zero). Negative when the block is larger.
 *----------------------------------------------------------------------
 */

static int
AnchorOffset(VornAnchor anchor, int space, int size, int vertical)
{
    /*
     * Per anchor, in the order n ne e se s sw w nw center: -1 at the
     * start, 1 at the end, 0 centred; across, then down.
     */

    static const signed char sides[2][9] = {
	{0, 1, 1, 1, 0, -1, -1, -1, 0},
	{-1, -1, 0, 1, 1, 1, 0, -1, 0}
    };
    int side;

    VORN_ASSERT(anchor >= 0 && anchor <= 8, "AnchorOffset");
    side = sides[vertical][anchor];
    if (side < 0) {
	return 0;
    }
    return (side > 0) ? space - size : (space - size) / 2;
}

/*
 *----------------------------------------------------------------------
 * DisplayMessage --
 *	Idle procedure: clears the window and draws the lines, broken as
 *	the layout broke them, the block placed by the anchor and each line
 *	by the justification. Lines wider than the window are cut at its
 *	right edge; the lines after them follow as usual.
 *----------------------------------------------------------------------
 */

static void
DisplayMessage(ClientData clientData)
{
    MessageWidget *msgPtr = (MessageWidget *) clientData;
    VornWindow *winPtr = Vorn_BeginDisplay(&msgPtr->widget);
    VornMainInfo *mainPtr;
    const char *p;
    long long x0, y;
    int width, height;

    if (winPtr == NULL) {
	return;
    }
    mainPtr = winPtr->mainPtr;
    width = winPtr->width;
    height = winPtr->height;
    Vorn_SetWindowAttr(winPtr, msgPtr->fg, msgPtr->bg, msgPtr->attributes);
    Vorn_ClearToBot(winPtr, 0, 0);

    y = AnchorOffset(msgPtr->anchor, height, msgPtr->msgHeight, 1);
    if (y < 0) {
	y = 0;
    }
    x0 = AnchorOffset(msgPtr->anchor, width, msgPtr->msgWidth, 0);

    /* Lines below the window are not broken off at all. */
    for (p = msgPtr->text; p != NULL && *p != '\0' && y < height; y++) {
	const char *line = p;
	int lineBytes, lineWidth;
	long long x = x0;

	p = BreakLine(mainPtr, p, msgPtr->lineLength, &lineBytes,
		&lineWidth);
	if (lineBytes == 0) {
	    continue;
	}
	if (msgPtr->justify == VORN_JUSTIFY_CENTER) {
	    x += (msgPtr->msgWidth - lineWidth) / 2;
	} else if (msgPtr->justify == VORN_JUSTIFY_RIGHT) {
	    x += msgPtr->msgWidth - lineWidth;
	}
	if (x < 0) {
	    x = 0;
	}
	if (x < width) {
	    Vorn_DisplayChars(mainPtr, winPtr->window, line, lineBytes,
		    (int) x, (int) y, (int) x, 0);
	}
    }
    Vorn_EventuallyRefresh(winPtr);
}

/*
 *----------------------------------------------------------------------
 * DestroyMessage --
 *	Deferred-free procedure: frees the option values and the record.
 *	The text variable's trace was removed at the Destroy event.
 *----------------------------------------------------------------------
 */

static void
DestroyMessage(char *memPtr)
{
    MessageWidget *msgPtr = (MessageWidget *) memPtr;

    Vorn_FreeOptions(configSpecs, (char *) msgPtr, 0);
    ckfree(msgPtr);
}
