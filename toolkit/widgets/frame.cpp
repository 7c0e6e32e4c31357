/*
 * frame.cpp --
 *
 *	The frame and toplevel widgets: plain containers filled with their
 *	colours and optionally outlined by a border. The main window "." is
 *	a frame too. A toplevel is the same widget on a toplevel window.
 */

#include <stddef.h>
#include <string.h>

#include "widget.h"

/*
 * One record per frame, toplevel or main window. Freed through
 * Tcl_EventuallyFree once its window is gone and no command uses it.
 */

typedef struct FrameWidget {
    VornWidget widget;
    VornBorder *border;		/* NULL: no border. */
    int fg;
    int bg;
    int attr;
    int width;			/* Requested size in cells; 0 asks for */
    int height;			/* nothing. */
    char *takeFocus;		/* Kept for scripts only. */
} FrameWidget;

#define FRAME_OFF(field)	((int) offsetof(FrameWidget, field))

static VornConfigSpec configSpecs[] = {
    {VORN_CONFIG_ATTR, "-attributes", "attributes", "Attributes",
	"normal", FRAME_OFF(attr), 0, NULL},
    {VORN_CONFIG_COLOR, "-background", "background", "Background",
	"black", FRAME_OFF(bg), VORN_CONFIG_COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-background", "background", "Background",
	"black", FRAME_OFF(bg), VORN_CONFIG_MONO_ONLY, NULL},
    {VORN_CONFIG_SYNONYM, "-bg", "background", NULL, NULL, 0, 0, NULL},
    {VORN_CONFIG_COLOR, "-foreground", "foreground", "Foreground",
	"white", FRAME_OFF(fg), VORN_CONFIG_COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-foreground", "foreground", "Foreground",
	"white", FRAME_OFF(fg), VORN_CONFIG_MONO_ONLY, NULL},
    {VORN_CONFIG_SYNONYM, "-fg", "foreground", NULL, NULL, 0, 0, NULL},
    {VORN_CONFIG_BORDER, "-border", "border", "Border", NULL,
	FRAME_OFF(border), VORN_CONFIG_NULL_OK, NULL},
    {VORN_CONFIG_COORD, "-height", "height", "Height", "0",
	FRAME_OFF(height), 0, NULL},
    {VORN_CONFIG_STRING, "-takefocus", "takeFocus", "TakeFocus", "0",
	FRAME_OFF(takeFocus), VORN_CONFIG_NULL_OK, NULL},
    {VORN_CONFIG_COORD, "-width", "width", "Width", "0",
	FRAME_OFF(width), 0, NULL},
    {VORN_CONFIG_END, NULL, NULL, NULL, NULL, 0, 0, NULL}
};

static int	ConfigureFrame(Tcl_Interp *interp, VornWidget *widgetPtr,
		    int argc, const char *argv[], int flags);
static void	DisplayFrame(ClientData clientData);
static void	DestroyFrame(char *memPtr);

static const VornSubcommand frameSubcommands[] = {
    {"cget",		2, 0, Vorn_WidgetCgetCmd},
    {"configure",	1, 0, Vorn_WidgetConfigureCmd},
    {NULL,		0, 0, NULL}
};

static const VornWidgetType frameType = {
    "wrong # args: should be \"%s option ?arg arg ...?\"",
    "bad option \"%s\":  must be %s",
    frameSubcommands, configSpecs, ConfigureFrame, DisplayFrame,
    DestroyFrame, -1, -1, NULL, NULL
};

/*
 *----------------------------------------------------------------------
 * Vorn_FrameCmd --
 *	The "frame" and "toplevel" commands, told apart by the command name
 *	(after any namespace qualifiers). Creates the window, gives it its
 *	class (from -class, the option database or the kind) and makes it
 *	a frame. Returns TCL_OK with the path name, or TCL_ERROR with a
 *	message and nothing created.
 *----------------------------------------------------------------------
 */

int
Vorn_FrameCmd(ClientData clientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    VornWindow *mainWin = (VornWindow *) clientData;
    VornWindow *winPtr;
    const char *className = NULL;
    const char **rest;
    int toplevel, count, i, code;

    if (argc < 2) {
	Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		" pathName ?options?\"", NULL);
	return TCL_ERROR;
    }
    toplevel = (Vorn_CommandTail(argv[0])[0] == 't');

    /*
     * Take the -class pairs out; the class must be set before any other
     * option is looked up in the database.
     */

    rest = (const char **) ckalloc((argc + 1) * sizeof(char *));
    count = 0;
    for (i = 2; i < argc; i += 2) {
	size_t length = strlen(argv[i]);

	if (length >= 2 && argv[i][1] == 'c'
		&& strncmp(argv[i], "-class", length) == 0) {
	    if (i + 1 < argc) {
		className = argv[i + 1];
	    }
	    continue;
	}
	rest[count++] = argv[i];
	if (i + 1 < argc) {
	    rest[count++] = argv[i + 1];
	}
    }
    rest[count] = NULL;

    winPtr = Vorn_CreateWindowFromPath(interp, mainWin, argv[1], toplevel);
    if (winPtr == NULL) {
	ckfree(rest);
	return TCL_ERROR;
    }
    if (className == NULL) {
	className = Vorn_GetOption(winPtr, "class", "Class");
    }
    if (className == NULL) {
	className = toplevel ? "Toplevel" : "Frame";
    }
    Vorn_SetClass(winPtr, className);
    code = InitFrame(interp, winPtr, count, rest);
    ckfree(rest);
    return code;
}

/*
 *----------------------------------------------------------------------
 * InitFrame --
 *	Makes an existing window a frame widget: record, widget command,
 *	event handler, options. Returns TCL_OK with the path name as
 *	result; on a configuration error destroys the window and returns
 *	TCL_ERROR with the message.
 *----------------------------------------------------------------------
 */

int
InitFrame(Tcl_Interp *interp, VornWindow *winPtr, int argc,
	const char *argv[])
{
    VornWidget *widgetPtr = Vorn_CreateWidget(interp, winPtr, &frameType,
	    sizeof(FrameWidget), 0);

    return Vorn_FinishWidget(interp, widgetPtr, argc, argv);
}

/*
 *----------------------------------------------------------------------
 * ConfigureFrame --
 *	Applies option/value pairs (and, without VORN_CONFIG_ARGV_ONLY, the
 *	database and defaults for the rest), then the colours, the internal
 *	border and the size request, and schedules a redisplay. Returns a
 *	Tcl code; values applied before an error stay.
 *----------------------------------------------------------------------
 */

static int
ConfigureFrame(Tcl_Interp *interp, VornWidget *widgetPtr, int argc,
	const char *argv[], int flags)
{
    FrameWidget *framePtr = (FrameWidget *) widgetPtr;
    VornWindow *winPtr = widgetPtr->window;

    if (Vorn_ConfigureWidget(interp, winPtr, configSpecs, argc, argv,
	    (char *) framePtr, flags) != TCL_OK) {
	return TCL_ERROR;
    }
    Vorn_SetWindowAttr(winPtr, framePtr->fg, framePtr->bg, framePtr->attr);
    Vorn_SetInternalBorder(winPtr, framePtr->border != NULL);
    if (framePtr->width > 0 || framePtr->height > 0) {
	Vorn_GeometryRequest(winPtr, framePtr->width, framePtr->height);
    }
    Vorn_ScheduleDisplay(widgetPtr);
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * DisplayFrame --
 *	Idle procedure: fills the window with the frame's colours, draws the
 *	border and asks for a screen refresh.
 *----------------------------------------------------------------------
 */

static void
DisplayFrame(ClientData clientData)
{
    FrameWidget *framePtr = (FrameWidget *) clientData;
    VornWindow *winPtr = Vorn_BeginDisplay(&framePtr->widget);

    if (winPtr == NULL) {
	return;
    }
    Vorn_ClearToBot(winPtr, 0, 0);
    if (framePtr->border != NULL) {
	Vorn_DrawBorder(winPtr, framePtr->border, 0, 0, winPtr->width,
		winPtr->height);
    }
    Vorn_EventuallyRefresh(winPtr);
}

/*
 *----------------------------------------------------------------------
 * DestroyFrame --
 *	Deferred-free procedure: frees the option values and the record.
 *----------------------------------------------------------------------
 */

static void
DestroyFrame(char *memPtr)
{
    FrameWidget *framePtr = (FrameWidget *) memPtr;

    Vorn_FreeOptions(configSpecs, (char *) framePtr, 0);
    ckfree(framePtr);
}
