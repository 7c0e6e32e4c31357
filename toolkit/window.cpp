/*
 * window.cpp --
 *
 *	The window records and the one application record of the process:
 *	creating the application (screen, console input, commands, the main
 *	window "."), creating and naming windows, mapping, unmapping,
 *	moving, resizing, restacking and destroying them, and tearing the
 *	application down when "." dies.
 */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "toolkit.h"

VornMainInfo *vornMainInfoPtr = NULL;
VornUid vornNormalUid = NULL;
VornUid vornDisabledUid = NULL;
VornUid vornActiveUid = NULL;

/*
 * The toolkit's commands, registered with the main window as client
 * data. When "." dies every row but exit is replaced by UninstalledCmd.
 */

typedef struct VornCmd {
    const char *name;
    Tcl_CmdProc *proc;
} VornCmd;

static const VornCmd vornCommandTable[] = {
    {"bell",		Vorn_BellCmd},
    {"bind",		Vorn_BindCmd},
    {"bindtags",	Vorn_BindtagsCmd},
    {"curses",		Vorn_CursesCmd},
    {"destroy",		Vorn_DestroyCmd},
    {"exit",		Vorn_ExitCmd},
    {"focus",		Vorn_FocusCmd},
    {"grid",		Vorn_GridCmd},
    {"lower",		Vorn_LowerCmd},
    {"option",		Vorn_OptionCmd},
    {"pack",		Vorn_PackCmd},
    {"place",		Vorn_PlaceCmd},
    {"raise",		Vorn_RaiseCmd},
    {"recorder",	Vorn_RecorderCmd},
    {"tkwait",		Vorn_TkwaitCmd},
    {"update",		Vorn_UpdateCmd},
    {"winfo",		Vorn_WinfoCmd},
    {"frame",		Vorn_FrameCmd},
    {"toplevel",	Vorn_FrameCmd},
    {"label",		Vorn_ButtonCmd},
    {"button",		Vorn_ButtonCmd},
    {"checkbutton",	Vorn_ButtonCmd},
    {"radiobutton",	Vorn_ButtonCmd},
    {"entry",		Vorn_EntryCmd},
    {"message",		Vorn_MessageCmd},
    {"scrollbar",	Vorn_ScrollbarCmd},
    {"listbox",		Vorn_ListboxCmd},
    {"text",		Vorn_TextCmd},
    {"tree",		Vorn_TreeCmd},
    {"menu",		Vorn_MenuCmd},
    {"menubutton",	Vorn_MenubuttonCmd},
    {NULL,		NULL}
};

static void	RealizeWindow(VornWindow *winPtr);
static void	LinkWindow(VornWindow *winPtr, VornWindow *prevPtr);
static void	UnlinkWindow(VornWindow *winPtr);
static void	UnlinkToplevel(VornWindow *winPtr);
static void	TearDownApplication(VornMainInfo *mainPtr);
static void	ResizeFileProc(ClientData clientData, int mask);
static int	AppAlive(VornMainInfo *mainPtr);

static void EventSetupProc(ClientData, int) {}
static void EventCheckProc(ClientData, int) {}

static void
EventSourceExitProc(ClientData clientData)
{
    Tcl_DeleteEventSource(EventSetupProc, EventCheckProc, clientData);
}

/*
 * Sends a structure event (type and window only) at once.
 */

static void
SendEvent(VornWindow *winPtr, int type)
{
    VornEvent event;

    if (!AppAlive(winPtr->mainPtr)) {
	return;
    }
    memset(&event, 0, sizeof(event));
    event.type = type;
    event.window = winPtr;
    Vorn_HandleEvent(winPtr->mainPtr, &event);
}

/*
 *----------------------------------------------------------------------
 * AllocWindow --
 *	Returns a new window record with every field at its default.
 *----------------------------------------------------------------------
 */

static VornWindow *
AllocWindow(void)
{
    VornWindow *winPtr = (VornWindow *) ckalloc(sizeof(VornWindow));

    memset(winPtr, 0, sizeof(VornWindow));
    winPtr->reqWidth = 1;
    winPtr->reqHeight = 1;
    winPtr->optionLevel = -1;
    winPtr->width = 1;
    winPtr->height = 1;
    winPtr->fg = VC_COLOR_WHITE;
    winPtr->bg = VC_COLOR_BLACK;
    return winPtr;
}

/*
 * Screen position of a window: its own for a toplevel, else its
 * position plus that of every ancestor up to the nearest toplevel.
 */

static void
ScreenPosition(VornWindow *winPtr, VornCells *xPtr, VornCells *yPtr)
{
    VornCells x = 0, y = 0;

    for (VornWindow *w = winPtr; w != NULL; w = w->parentPtr) {
	x += w->x;
	y += w->y;
	if (w->flags & VORN_TOPLEVEL) {
	    break;
	}
    }
    *xPtr = x;
    *yPtr = y;
}

/*
 * A walk over windows whose handlers may destroy any of them keeps
 * references instead of preserving each window: the interpreter searches
 * its list of preserved records, so holding n of them would cost n
 * squared. The window table maps each live window to a serial number of
 * its own; a reference holds both, and the window is touched again only
 * while the table still maps it to that number. So a dead window is
 * never dereferenced, and a new one that got a dead one's address is not
 * taken for it.
 */

typedef struct WindowRef {
    VornWindow *winPtr;
    ClientData serial;		/* Its value in the window table. */
} WindowRef;

static uintptr_t windowSerial = 0;

/*
 * Enters a new window into the application's window table under a serial
 * number of its own.
 */

static void
EnterLiveWindow(VornMainInfo *mainPtr, VornWindow *winPtr)
{
    int isNew;
    Tcl_HashEntry *hPtr = Tcl_CreateHashEntry(&mainPtr->winTable,
	    (char *) winPtr, &isNew);

    Tcl_SetHashValue(hPtr, (ClientData) ++windowSerial);
}

/*
 * Fills *refPtr for a live window. Returns 0, leaving it unset, when the
 * window is not in the window table.
 */

static int
TakeWindowRef(VornMainInfo *mainPtr, VornWindow *winPtr, WindowRef *refPtr)
{
    Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&mainPtr->winTable,
	    (char *) winPtr);

    if (hPtr == NULL) {
	return 0;
    }
    refPtr->winPtr = winPtr;
    refPtr->serial = Tcl_GetHashValue(hPtr);
    return 1;
}

/*
 * Returns the window of a reference if it is still alive in the
 * application mainPtr (which may itself be gone), else NULL.
 */

static VornWindow *
LiveWindow(VornMainInfo *mainPtr, const WindowRef *refPtr)
{
    Tcl_HashEntry *hPtr;

    if (!AppAlive(mainPtr)) {
	return NULL;
    }
    hPtr = Tcl_FindHashEntry(&mainPtr->winTable, (char *) refPtr->winPtr);
    if (hPtr == NULL || Tcl_GetHashValue(hPtr) != refPtr->serial) {
	return NULL;
    }
    return refPtr->winPtr;
}

/*
 *----------------------------------------------------------------------
 * ForEachChild --
 *	Applies proc to every child that is not a toplevel, in child-list
 *	order. A handler that proc runs may destroy windows, this one
 *	included: the children are taken into a list of references first,
 *	and each is visited only while it is still a live child of winPtr.
 *----------------------------------------------------------------------
 */

static void
ForEachChild(VornWindow *winPtr, void (*proc)(VornWindow *))
{
    VornMainInfo *mainPtr = winPtr->mainPtr;
    WindowRef fixed[16], *list = fixed;
    int n = 0, i;

    for (VornWindow *c = winPtr->childList; c != NULL; c = c->nextPtr) {
	n++;
    }
    if (n == 0 || !AppAlive(mainPtr)) {
	return;
    }
    if (n > (int) (sizeof(fixed) / sizeof(fixed[0]))) {
	list = (WindowRef *) ckalloc(n * sizeof(WindowRef));
    }
    i = 0;
    for (VornWindow *c = winPtr->childList; c != NULL; c = c->nextPtr) {
	if (!(c->flags & VORN_TOPLEVEL)
		&& TakeWindowRef(mainPtr, c, &list[i])) {
	    i++;
	}
    }
    n = i;
    Tcl_Preserve(winPtr);
    for (i = 0; i < n; i++) {
	VornWindow *c = LiveWindow(mainPtr, &list[i]);

	if (c != NULL && !(c->flags & VORN_ALREADY_DEAD)
		&& !(winPtr->flags & VORN_ALREADY_DEAD)
		&& c->parentPtr == winPtr) {
	    proc(c);
	}
    }
    Tcl_Release(winPtr);
    if (list != fixed) {
	ckfree(list);
    }
}

static void
RecheckChildSize(VornWindow *winPtr)
{
    Vorn_ResizeWindow(winPtr, VORN_RESIZE_RECHECK, VORN_RESIZE_RECHECK);
}

/*
 *----------------------------------------------------------------------
 * VornToplevelOf --
 *	Returns the window itself if it is a toplevel, else its nearest
 *	toplevel ancestor.
 *----------------------------------------------------------------------
 */

VornWindow *
VornToplevelOf(VornWindow *winPtr)
{
    while (winPtr != NULL && !(winPtr->flags & VORN_TOPLEVEL)) {
	winPtr = winPtr->parentPtr;
    }
    return winPtr;
}

/*
 *----------------------------------------------------------------------
 * Vorn_CreateMainWindow --
 *	Creates the application and its main window ".": starts curses,
 *	switches on mouse reporting on xterm-like terminals, registers the
 *	console input handler and the toolkit's commands, replaces the
 *	console-disturbing commands and makes "." a frame. Returns ".", or
 *	NULL when an application exists already or the screen cannot start.
 *----------------------------------------------------------------------
 */

VornWindow *
Vorn_CreateMainWindow(Tcl_Interp *interp, const char *className)
{
    VornMainInfo *mainPtr;
    VornWindow *winPtr;
    Tcl_HashEntry *hPtr;
    Tcl_Encoding encoding;
    const char *term;
    int isNew;

    if (vornMainInfoPtr != NULL) {
	return NULL;
    }
    winPtr = AllocWindow();
    mainPtr = (VornMainInfo *) ckalloc(sizeof(VornMainInfo));
    memset(mainPtr, 0, sizeof(VornMainInfo));
    mainPtr->winPtr = winPtr;
    mainPtr->interp = interp;
    Tcl_InitHashTable(&mainPtr->nameTable, TCL_STRING_KEYS);
    Tcl_InitHashTable(&mainPtr->winTable, TCL_ONE_WORD_KEYS);
    mainPtr->focusPtr = winPtr;
    mainPtr->bindingTable = Vorn_CreateBindingTable(interp);
    vornMainInfoPtr = mainPtr;

    winPtr->mainPtr = mainPtr;
    winPtr->nameUid = Vorn_GetUid(".");
    winPtr->classUid = Vorn_GetUid("Main");
    winPtr->flags |= VORN_TOPLEVEL;
    hPtr = Tcl_CreateHashEntry(&mainPtr->nameTable, ".", &isNew);
    Tcl_SetHashValue(hPtr, winPtr);
    winPtr->pathName = (char *) Tcl_GetHashKey(&mainPtr->nameTable, hPtr);
    EnterLiveWindow(mainPtr, winPtr);

    vornNormalUid = Vorn_GetUid("normal");
    vornDisabledUid = Vorn_GetUid("disabled");
    vornActiveUid = Vorn_GetUid("active");

    /*
     * Terminal encoding: an unknown name falls back to the system
     * encoding; UTF-8 means no conversion at all.
     */

    encoding = Tcl_GetEncoding(NULL, getenv("VORN_USE_ENCODING"));
    if (encoding == NULL) {
	encoding = Tcl_GetEncoding(NULL, NULL);
    }
    if (encoding == NULL) {
	Tcl_Panic("standard encoding not found");
    }
    if (strcmp(Tcl_GetEncodingName(encoding), "utf-8") == 0) {
	Tcl_FreeEncoding(encoding);
	encoding = NULL;
    }
    mainPtr->encoding = encoding;

    Vc_SetByteTerminal(encoding != NULL);
    if (Vc_Start() != VC_OK) {
	if (encoding != NULL) {
	    Tcl_FreeEncoding(encoding);
	}
	Vorn_DeleteBindingTable(mainPtr->bindingTable);
	Tcl_DeleteHashTable(&mainPtr->nameTable);
	Tcl_DeleteHashTable(&mainPtr->winTable);
	ckfree(mainPtr);
	ckfree(winPtr);
	vornMainInfoPtr = NULL;
	return NULL;
    }
    Vc_Raw();
    Vc_NoEcho();
    Vc_SetWindowModes(Vc_Stdscr());
    Vc_NoNl();

    mainPtr->maxWidth = Vc_Cols();
    mainPtr->maxHeight = Vc_Lines();
    winPtr->x = winPtr->y = 0;
    winPtr->width = mainPtr->maxWidth;
    winPtr->height = mainPtr->maxHeight;
    winPtr->window = Vc_NewWin(mainPtr->maxHeight, mainPtr->maxWidth, 0, 0);

    if (Vc_HasColors()) {
	Vc_StartColor();
	mainPtr->flags |= VORN_COLOR_SCREEN;
    }

    /*
     * Mouse reporting on xterm-like terminals, also when one letter comes
     * before "xterm".
     */

    term = getenv("TERM");
    if (term != NULL && (strncmp(term, "xterm", 5) == 0
	    || strncmp(term, "rxvt", 4) == 0 || strncmp(term, "kterm", 5) == 0
	    || strncmp(term, "color_xterm", 11) == 0
	    || (term[0] != '\0' && strncmp(term + 1, "xterm", 5) == 0))) {
	mainPtr->flags |= VORN_MOUSE_ON | VORN_MOUSE_REPORTS;
	Vc_SetMouseReporting(1);
    }

    Tcl_CreateFileHandler(0, TCL_READABLE, VornInputProc, mainPtr);
    if (Vc_ResizeFd() >= 0) {
	Tcl_CreateFileHandler(Vc_ResizeFd(), TCL_READABLE, ResizeFileProc,
		mainPtr);
    }
    Tcl_CreateEventSource(EventSetupProc, EventCheckProc, mainPtr);
    Tcl_CreateExitHandler(EventSourceExitProc, mainPtr);

    Vc_SetWindowModes(winPtr->window);
    Vc_CursSet(0);
    while (Vc_GetKey() != VC_ERR) {
	/* Discard pending input. */
    }

    winPtr->flags |= VORN_MAPPED;
    Vorn_SetWindowAttr(winPtr, winPtr->fg, winPtr->bg, winPtr->attr);
    Vorn_ClearToBot(winPtr, 0, 0);
    Vorn_EventuallyRefresh(winPtr);

    for (const VornCmd *cmdPtr = vornCommandTable; cmdPtr->name != NULL;
	    cmdPtr++) {
	Tcl_CreateCommand(interp, cmdPtr->name, cmdPtr->proc, winPtr, NULL);
    }
    VornInstallReplacements(interp, mainPtr);
    Tcl_SetVar2(interp, "vorn_version", NULL, VORN_VERSION, TCL_GLOBAL_ONLY);
    Vorn_SetClass(winPtr, className);
    InitFrame(interp, winPtr, 0, NULL);
    Tcl_ResetResult(interp);

    mainPtr->topLevPtr = winPtr;
    winPtr->nextTopLevPtr = NULL;
    winPtr->focusPtr = winPtr;
    return winPtr;
}

/*
 *----------------------------------------------------------------------
 * Vorn_MainWindow --
 *	Returns the main window of the application of interp, or NULL with
 *	a message in interp (when given).
 *----------------------------------------------------------------------
 */

VornWindow *
Vorn_MainWindow(Tcl_Interp *interp)
{
    if (vornMainInfoPtr != NULL && vornMainInfoPtr->interp == interp) {
	return vornMainInfoPtr->winPtr;
    }
    if (interp != NULL) {
	Tcl_SetResult(interp, (char *) "no main window for application.",
		TCL_STATIC);
    }
    return NULL;
}

/*
 *----------------------------------------------------------------------
 * NameWindow --
 *	Links a new window under its parent and enters it into the path
 *	name and window tables. Returns TCL_OK, or TCL_ERROR with a message
 *	(the window stays linked; the caller destroys it).
 *----------------------------------------------------------------------
 */

static int
NameWindow(Tcl_Interp *interp, VornWindow *winPtr, VornWindow *parentPtr,
	const char *name)
{
    VornMainInfo *mainPtr = parentPtr->mainPtr;
    Tcl_DString path;
    Tcl_HashEntry *hPtr;
    int isNew;

    winPtr->parentPtr = parentPtr;
    LinkWindow(winPtr, parentPtr->lastChildPtr);
    winPtr->mainPtr = mainPtr;
    winPtr->nameUid = Vorn_GetUid(name);

    if (name[0] >= 'A' && name[0] <= 'Z') {
	Tcl_AppendResult(interp,
		"window name starts with an upper-case letter: \"", name,
		"\"", NULL);
	return TCL_ERROR;
    }

    Tcl_DStringInit(&path);
    if (parentPtr->parentPtr != NULL) {
	Tcl_DStringAppend(&path, parentPtr->pathName, -1);
    }
    Tcl_DStringAppend(&path, ".", 1);
    Tcl_DStringAppend(&path, name, -1);
    hPtr = Tcl_CreateHashEntry(&mainPtr->nameTable, Tcl_DStringValue(&path),
	    &isNew);
    Tcl_DStringFree(&path);
    if (!isNew) {
	Tcl_AppendResult(interp, "window name \"", name,
		"\" already exists in parent", NULL);
	return TCL_ERROR;
    }
    Tcl_SetHashValue(hPtr, winPtr);
    winPtr->pathName = (char *) Tcl_GetHashKey(&mainPtr->nameTable, hPtr);
    EnterLiveWindow(mainPtr, winPtr);
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * Vorn_CreateWindow --
 *	Creates an unmapped child of parent; a toplevel goes to the bottom
 *	of the toplevel stack. Returns it, or NULL with a message.
 *----------------------------------------------------------------------
 */

VornWindow *
Vorn_CreateWindow(Tcl_Interp *interp, VornWindow *parentPtr, const char *name,
	int toplevel)
{
    VornWindow *winPtr = AllocWindow();

    if (NameWindow(interp, winPtr, parentPtr, name) != TCL_OK) {
	Vorn_DestroyWindow(winPtr);
	return NULL;
    }
    if (toplevel) {
	VornWindow **pp = &winPtr->mainPtr->topLevPtr;

	winPtr->flags |= VORN_TOPLEVEL;
	winPtr->focusPtr = winPtr;
	while (*pp != NULL) {
	    pp = &(*pp)->nextTopLevPtr;
	}
	*pp = winPtr;
	winPtr->nextTopLevPtr = NULL;
    }
    return winPtr;
}

/*
 *----------------------------------------------------------------------
 * Vorn_CreateWindowFromPath --
 *	Creates the window of a full path name whose parent exists.
 *----------------------------------------------------------------------
 */

VornWindow *
Vorn_CreateWindowFromPath(Tcl_Interp *interp, VornWindow *anyWindow,
	const char *pathName, int toplevel)
{
    const char *dot = strrchr(pathName, '.');
    VornWindow *parentPtr;
    Tcl_DString parent;

    if (dot == NULL) {
	Tcl_AppendResult(interp, "bad window path name \"", pathName, "\"",
		NULL);
	return NULL;
    }
    Tcl_DStringInit(&parent);
    if (dot == pathName) {
	Tcl_DStringAppend(&parent, ".", 1);
    } else {
	Tcl_DStringAppend(&parent, pathName, (int) (dot - pathName));
    }
    parentPtr = Vorn_NameToWindow(interp, Tcl_DStringValue(&parent),
	    anyWindow);
    Tcl_DStringFree(&parent);
    if (parentPtr == NULL) {
	return NULL;
    }
    return Vorn_CreateWindow(interp, parentPtr, dot + 1, toplevel);
}

/*
 *----------------------------------------------------------------------
 * Vorn_NameToWindow --
 *	Returns the window of a path name, or NULL with the path error
 *	appended to interp's result.
 *----------------------------------------------------------------------
 */

VornWindow *
Vorn_NameToWindow(Tcl_Interp *interp, const char *pathName,
	VornWindow *anyWindow)
{
    Tcl_HashEntry *hPtr = NULL;

    if (anyWindow != NULL && anyWindow->mainPtr != NULL
	    && anyWindow->mainPtr == vornMainInfoPtr) {
	hPtr = Tcl_FindHashEntry(&anyWindow->mainPtr->nameTable, pathName);
    }
    if (hPtr == NULL) {
	if (interp != NULL) {
	    Tcl_AppendResult(interp, "bad window path name \"", pathName,
		    "\"", NULL);
	}
	return NULL;
    }
    return (VornWindow *) Tcl_GetHashValue(hPtr);
}

/*
 * The application record is gone once "." died, possibly from inside a
 * handler that an operation here called.
 */

static int
AppAlive(VornMainInfo *mainPtr)
{
    return mainPtr != NULL && mainPtr == vornMainInfoPtr;
}

/*
 *----------------------------------------------------------------------
 * DetachDyingChild --
 *	Unlinks a child whose destruction started in an outer call, so that
 *	its parent can die first; the child's own call finishes it later.
 *	A focus held by the child passes to the parent, whose destruction
 *	then moves it on.
 *----------------------------------------------------------------------
 */

static void
DetachDyingChild(VornWindow *parentPtr, VornWindow *childPtr)
{
    VornMainInfo *mainPtr = parentPtr->mainPtr;
    VornWindow *topPtr = VornToplevelOf(parentPtr);

    UnlinkWindow(childPtr);
    childPtr->parentPtr = NULL;
    if (mainPtr->focusPtr == childPtr) {
	mainPtr->focusPtr = parentPtr;
    }
    if (topPtr != NULL && topPtr->focusPtr == childPtr) {
	topPtr->focusPtr = parentPtr;
    }
}

/*
 *----------------------------------------------------------------------
 * DiscardWindow --
 *	Frees a window (and what is left of its subtree) after the
 *	application was torn down under it: no events, no tables, no
 *	curses calls (the screen and its windows are gone). Every window
 *	had its Destroy event before the teardown.
 *----------------------------------------------------------------------
 */

static void
DiscardWindow(VornWindow *winPtr)
{
    while (winPtr->childList != NULL) {
	VornWindow *childPtr = winPtr->childList;

	winPtr->childList = childPtr->nextPtr;
	childPtr->parentPtr = NULL;
	childPtr->nextPtr = childPtr->prevPtr = NULL;
	if (!(childPtr->flags & VORN_ALREADY_DEAD)) {
	    childPtr->flags |= VORN_ALREADY_DEAD;
	    DiscardWindow(childPtr);
	}
    }
    winPtr->lastChildPtr = NULL;
    winPtr->window = NULL;
    winPtr->pathName = NULL;
    winPtr->mainPtr = NULL;
    if (winPtr->tagPtr != NULL) {
	VornFreeBindTags(winPtr);
    }
    VornEventDeadWindow(winPtr);
    VornOptionDeadWindow(winPtr);
    Tcl_EventuallyFree(winPtr, TCL_DYNAMIC);
}

/*
 *----------------------------------------------------------------------
 * SendDestroyEvents --
 *	The part of a window's destruction that scripts see, done once per
 *	window: FocusOut if it has the focus, its curses window deleted,
 *	the option cache told, the Destroy event. Returns 0 when the
 *	application died meanwhile.
 *----------------------------------------------------------------------
 */

static int
SendDestroyEvents(VornWindow *winPtr, VornMainInfo *mainPtr)
{
    if (winPtr->flags & VORN_DESTROY_SENT) {
	return AppAlive(mainPtr);
    }
    winPtr->flags |= VORN_DESTROY_SENT;
    if (mainPtr->focusPtr == winPtr) {
	SendEvent(winPtr, VornFocusOut);
	if (!AppAlive(mainPtr)) {
	    return 0;
	}
    }
    if (winPtr->window != NULL) {
	Vc_DelWin(winPtr->window);
	winPtr->window = NULL;
    }
    winPtr->flags &= ~VORN_MAPPED;
    VornOptionDeadWindow(winPtr);
    SendEvent(winPtr, VornDestroy);
    return AppAlive(mainPtr);
}

/*
 *----------------------------------------------------------------------
 * DestroyChildren --
 *	Destroys every child of a dying window. A child already dying in
 *	an outer call (a handler of it destroyed this window) first has
 *	its own subtree destroyed and its events sent, so that every window
 *	gets its Destroy event before its parent does, and is then
 *	detached. Returns 0 when the application died meanwhile.
 *----------------------------------------------------------------------
 */

static int
DestroyChildren(VornWindow *winPtr, VornMainInfo *mainPtr)
{
    while (winPtr->childList != NULL) {
	VornWindow *childPtr = winPtr->childList;

	if (childPtr->flags & VORN_ALREADY_DEAD) {
	    int alive;

	    Tcl_Preserve(childPtr);
	    alive = DestroyChildren(childPtr, mainPtr)
		    && SendDestroyEvents(childPtr, mainPtr);
	    if (alive && childPtr->parentPtr == winPtr) {
		DetachDyingChild(winPtr, childPtr);
	    }
	    Tcl_Release(childPtr);
	    if (!alive) {
		return 0;
	    }
	    continue;
	}
	Vorn_DestroyWindow(childPtr);
	if (!AppAlive(mainPtr)) {
	    return 0;
	}
    }
    return 1;
}

/*
 *----------------------------------------------------------------------
 * Vorn_DestroyWindow --
 *	Destroys a window and its descendants, children first, sending
 *	FocusOut and Destroy; destroying "." tears the application down.
 *	Nested calls for a window already dying return at once. The record
 *	is freed through Tcl_EventuallyFree, so callers that preserved it
 *	may still read it.
 *----------------------------------------------------------------------
 */

void
Vorn_DestroyWindow(VornWindow *winPtr)
{
    VornMainInfo *mainPtr = winPtr->mainPtr;
    Tcl_HashEntry *hPtr;

    if (winPtr->flags & VORN_ALREADY_DEAD) {
	return;
    }
    winPtr->flags |= VORN_ALREADY_DEAD;
    if (!AppAlive(mainPtr)) {
	DiscardWindow(winPtr);
	return;
    }
    Tcl_Preserve(winPtr);
    if (!DestroyChildren(winPtr, mainPtr)
	    || !SendDestroyEvents(winPtr, mainPtr)) {
	goto orphaned;
    }

    /*
     * A Destroy handler may have made new children.
     */

    if (!DestroyChildren(winPtr, mainPtr)) {
	goto orphaned;
    }
    if (winPtr->tagPtr != NULL) {
	VornFreeBindTags(winPtr);
    }
    UnlinkWindow(winPtr);
    VornEventDeadWindow(winPtr);
    hPtr = Tcl_FindHashEntry(&mainPtr->winTable, (char *) winPtr);
    if (hPtr != NULL) {
	Tcl_DeleteHashEntry(hPtr);
    }
    VornBindDeadWindow(mainPtr->bindingTable, winPtr);
    if (winPtr->pathName != NULL) {
	Vorn_DeleteAllBindings(mainPtr->bindingTable, winPtr->pathName);
	hPtr = Tcl_FindHashEntry(&mainPtr->nameTable, winPtr->pathName);
	if (hPtr != NULL) {
	    Tcl_DeleteHashEntry(hPtr);
	}
	winPtr->pathName = NULL;
    }

    /*
     * Scripts run by the Destroy event may have looked the window up in
     * the option database after the cache was told of its death: it
     * leaves the cache again before it is freed.
     */

    VornOptionDeadWindow(winPtr);

    if (winPtr == mainPtr->winPtr) {
	TearDownApplication(mainPtr);
	winPtr->mainPtr = NULL;
	Tcl_EventuallyFree(winPtr, TCL_DYNAMIC);
	Tcl_Release(winPtr);
	return;
    }

    if (winPtr->flags & VORN_TOPLEVEL) {
	UnlinkToplevel(winPtr);
	UpdateToplevelFocus(mainPtr->topLevPtr);
    } else {
	VornWindow *parentPtr = winPtr->parentPtr;
	VornWindow *topPtr = VornToplevelOf(parentPtr);

	if (topPtr != NULL && topPtr->focusPtr == winPtr) {
	    topPtr->focusPtr = parentPtr;
	}
	if (mainPtr->focusPtr == winPtr) {
	    mainPtr->focusPtr = parentPtr;
	    if (parentPtr != NULL && (parentPtr->flags & VORN_MAPPED)) {
		SendEvent(parentPtr, VornFocusIn);
	    }
	}
    }
    if (AppAlive(mainPtr)) {
	Vorn_EventuallyRefresh(mainPtr->winPtr);
    }
    Tcl_EventuallyFree(winPtr, TCL_DYNAMIC);
    Tcl_Release(winPtr);
    return;

  orphaned:
    UnlinkWindow(winPtr);
    DiscardWindow(winPtr);
    Tcl_Release(winPtr);
}

/*
 *----------------------------------------------------------------------
 * TearDownApplication --
 *	Runs when "." dies: uninstalls the toolkit's commands, cancels
 *	everything that still holds the application record (console and
 *	resize handlers, queued events, refresh and barcode timers), gives
 *	the terminal back and frees the record.
 *----------------------------------------------------------------------
 */

static void
TearDownApplication(VornMainInfo *mainPtr)
{
    Tcl_Interp *interp = mainPtr->interp;
    VcWindow *stdscrPtr = Vc_Stdscr();

    for (const VornCmd *cmdPtr = vornCommandTable; cmdPtr->name != NULL;
	    cmdPtr++) {
	if (strcmp(cmdPtr->name, "exit") != 0) {
	    Tcl_CreateCommand(interp, cmdPtr->name, UninstalledCmd, NULL, NULL);
	}
    }
    Tcl_DeleteHashTable(&mainPtr->nameTable);
    Tcl_DeleteHashTable(&mainPtr->winTable);
    Vorn_DeleteBindingTable(mainPtr->bindingTable);
    mainPtr->bindingTable = NULL;

    Tcl_DeleteFileHandler(0);
    if (Vc_ResizeFd() >= 0) {
	Tcl_DeleteFileHandler(Vc_ResizeFd());
    }
    Tcl_DeleteEventSource(EventSetupProc, EventCheckProc, mainPtr);
    Tcl_DeleteExitHandler(EventSourceExitProc, mainPtr);
    VornCancelRefresh(mainPtr);
    VornBarcodeOff(mainPtr);
    VornDropQueuedEvents(mainPtr);
    VornInputReset(mainPtr);

    if ((mainPtr->flags & VORN_MOUSE_ON)
	    && (mainPtr->flags & VORN_MOUSE_REPORTS)) {
	Vc_SetMouseReporting(0);
    }
    Vc_CursSet(1);
    if (mainPtr->flags & VORN_NO_CLEAR) {
	Vc_WAttrSet(stdscrPtr, 0);
    } else {
	Vc_WClear(stdscrPtr);
	Vc_WRefresh(stdscrPtr);
    }
    Vc_End();

    if (mainPtr->encoding != NULL) {
	Tcl_FreeEncoding(mainPtr->encoding);
    }
    ckfree(mainPtr);
    vornMainInfoPtr = NULL;
}

/*
 *----------------------------------------------------------------------
 * Vorn_MapWindow --
 *	Maps an unmapped window whose parent is mapped; its children are
 *	left to their geometry managers.
 *----------------------------------------------------------------------
 */

void
Vorn_MapWindow(VornWindow *winPtr)
{
    if (winPtr == NULL || (winPtr->flags & (VORN_MAPPED | VORN_ALREADY_DEAD))) {
	return;
    }
    if (winPtr->parentPtr != NULL
	    && !(winPtr->parentPtr->flags & VORN_MAPPED)) {
	return;
    }
    if (winPtr->window == NULL) {
	RealizeWindow(winPtr);
    }
}

/*
 *----------------------------------------------------------------------
 * CutToScreen --
 *	Gives a window at screen position (sx, sy), which lies on the
 *	screen, a size of at least one cell that ends at the screen's edge
 *	at the latest, so that curses can make its window.
 *----------------------------------------------------------------------
 */

static void
CutToScreen(VornWindow *winPtr, VornCells sx, VornCells sy)
{
    VornMainInfo *mainPtr = winPtr->mainPtr;

    if (winPtr->width < 1) winPtr->width = 1;
    if (winPtr->height < 1) winPtr->height = 1;
    if (sx + winPtr->width > mainPtr->maxWidth) {
	winPtr->width = VornClampCells(mainPtr->maxWidth - sx);
    }
    if (sy + winPtr->height > mainPtr->maxHeight) {
	winPtr->height = VornClampCells(mainPtr->maxHeight - sy);
    }
}

/*
 *----------------------------------------------------------------------
 * RealizeWindow --
 *	Gives a window its curses window, kept on the screen and, unless it
 *	is a toplevel, inside its parent; then sends Map and Expose, and
 *	FocusIn when it has the focus.
 *----------------------------------------------------------------------
 */

static void
RealizeWindow(VornWindow *winPtr)
{
    VornMainInfo *mainPtr = winPtr->mainPtr;
    VornWindow *parentPtr = winPtr->parentPtr;
    VornCells sx, sy;

    if (winPtr->window != NULL) {
	return;
    }
    if (winPtr->x >= mainPtr->maxWidth) winPtr->x = mainPtr->maxWidth - 1;
    if (winPtr->x < 0) winPtr->x = 0;
    if (winPtr->y >= mainPtr->maxHeight) winPtr->y = mainPtr->maxHeight - 1;
    if (winPtr->y < 0) winPtr->y = 0;
    if (!(winPtr->flags & VORN_TOPLEVEL) && parentPtr != NULL) {
	VornCells pw = parentPtr->width, ph = parentPtr->height;

	if (winPtr->x > pw - 1) {
	    winPtr->x = VornClampCells(pw - 1);
	}
	if (winPtr->y > ph - 1) {
	    winPtr->y = VornClampCells(ph - 1);
	}
	if (winPtr->width > pw - winPtr->x) {
	    winPtr->width = VornClampCells(pw - winPtr->x);
	}
	if (winPtr->height > ph - winPtr->y) {
	    winPtr->height = VornClampCells(ph - winPtr->y);
	}
    }
    if (winPtr->width < 1) winPtr->width = 1;
    if (winPtr->height < 1) winPtr->height = 1;

    ScreenPosition(winPtr, &sx, &sy);
    if (winPtr->flags & VORN_TOPLEVEL) {
	/*
	 * A toplevel is cut to the screen as a resize would cut it, so
	 * that curses can always make its window.
	 */

	CutToScreen(winPtr, sx, sy);
    }
    winPtr->window = Vc_NewWin(winPtr->height, winPtr->width,
	    VornClampCells(sy), VornClampCells(sx));
    if (winPtr->window == NULL) {
	/*
	 * Curses refuses windows that leave the screen; such a window
	 * simply stays unmapped.
	 */

	return;
    }
    Vc_SetWindowModes(winPtr->window);
    winPtr->flags |= VORN_MAPPED;
    Vorn_SetWindowAttr(winPtr, winPtr->fg, winPtr->bg, winPtr->attr);
    Vorn_ClearToBot(winPtr, 0, 0);
    Vorn_EventuallyRefresh(winPtr);

    Tcl_Preserve(winPtr);
    SendEvent(winPtr, VornMap);
    if (!(winPtr->flags & VORN_ALREADY_DEAD)) {
	SendEvent(winPtr, VornExpose);
    }
    if (!(winPtr->flags & VORN_ALREADY_DEAD) && AppAlive(mainPtr)
	    && mainPtr->focusPtr == winPtr) {
	SendEvent(winPtr, VornFocusIn);
    }
    Tcl_Release(winPtr);
}

/*
 *----------------------------------------------------------------------
 * Vorn_UnmapWindow --
 *	Unmaps a window and its non-toplevel descendants (children first),
 *	moving the focus to the nearest toplevel ancestor when it leaves.
 *----------------------------------------------------------------------
 */

void
Vorn_UnmapWindow(VornWindow *winPtr)
{
    VornMainInfo *mainPtr;

    if (winPtr == NULL) {
	return;
    }
    Tcl_Preserve(winPtr);
    ForEachChild(winPtr, Vorn_UnmapWindow);
    mainPtr = winPtr->mainPtr;
    if (!(winPtr->flags & VORN_MAPPED) || (winPtr->flags & VORN_ALREADY_DEAD)
	    || !AppAlive(mainPtr)) {
	Tcl_Release(winPtr);
	return;
    }
    winPtr->flags &= ~VORN_MAPPED;
    Vc_DelWin(winPtr->window);
    winPtr->window = NULL;
    Vorn_EventuallyRefresh(winPtr);
    if (mainPtr->focusPtr == winPtr) {
	VornWindow *topPtr = VornToplevelOf(winPtr->parentPtr);

	if (topPtr != NULL) {
	    mainPtr->focusPtr = topPtr;
	}
	SendEvent(winPtr, VornFocusOut);
    }
    if (!(winPtr->flags & VORN_ALREADY_DEAD)) {
	SendEvent(winPtr, VornUnmap);
    }
    Tcl_Release(winPtr);
}

/*
 *----------------------------------------------------------------------
 * Vorn_MoveWindow --
 *	Moves a window (relative to its parent; a toplevel on the screen),
 *	shifting it back onto the screen when it would leave it; mapped
 *	children follow. Sends no event.
 *----------------------------------------------------------------------
 */

void
Vorn_MoveWindow(VornWindow *winPtr, int x, int y)
{
    VornMainInfo *mainPtr = winPtr->mainPtr;
    VornCells sx, sy, shift, newX = x, newY = y;

    winPtr->x = x;
    winPtr->y = y;
    if (winPtr->window == NULL) {
	return;
    }
    ScreenPosition(winPtr, &sx, &sy);
    if (sx + winPtr->width > mainPtr->maxWidth) {
	shift = sx + winPtr->width - mainPtr->maxWidth;
	sx -= shift;
	newX -= shift;
    }
    if (sy + winPtr->height > mainPtr->maxHeight) {
	shift = sy + winPtr->height - mainPtr->maxHeight;
	sy -= shift;
	newY -= shift;
    }
    if (sx < 0) {
	newX -= sx;
	sx = 0;
    }
    if (sy < 0) {
	newY -= sy;
	sy = 0;
    }
    winPtr->x = VornClampCells(newX);
    winPtr->y = VornClampCells(newY);
    Vc_MvWin(winPtr->window, VornClampCells(sy), VornClampCells(sx));
    for (VornWindow *c = winPtr->childList; c != NULL; c = c->nextPtr) {
	if (!(c->flags & VORN_TOPLEVEL)) {
	    Vorn_MoveWindow(c, c->x, c->y);
	}
    }
    Vorn_EventuallyRefresh(winPtr);
}

/*
 *----------------------------------------------------------------------
 * RebuildWindow --
 *	Replaces a mapped window's curses window by one of its current
 *	size at its screen position, cut to the screen; rechecks the
 *	children and sends Map and Expose so that the widget redraws.
 *----------------------------------------------------------------------
 */

static void
RebuildWindow(VornWindow *winPtr)
{
    VornMainInfo *mainPtr = winPtr->mainPtr;
    VcWindow *newWin;
    VornCells sx, sy, shift;

    ScreenPosition(winPtr, &sx, &sy);

    /*
     * Only a terminal that shrank leaves a window's corner off the
     * screen; the correction is kept in the record, like a move's.
     */

    if (sx >= mainPtr->maxWidth) {
	shift = sx - (mainPtr->maxWidth - 1);
	sx -= shift;
	winPtr->x = VornClampCells(winPtr->x - shift);
    }
    if (sy >= mainPtr->maxHeight) {
	shift = sy - (mainPtr->maxHeight - 1);
	sy -= shift;
	winPtr->y = VornClampCells(winPtr->y - shift);
    }
    CutToScreen(winPtr, sx, sy);
    newWin = Vc_NewWin(winPtr->height, winPtr->width, VornClampCells(sy),
	    VornClampCells(sx));
    if (newWin == NULL) {
	return;
    }
    Vc_DelWin(winPtr->window);
    winPtr->window = newWin;
    Vc_SetWindowModes(newWin);
    Vorn_SetWindowAttr(winPtr, winPtr->fg, winPtr->bg, winPtr->attr);
    Vorn_ClearToBot(winPtr, 0, 0);
    Tcl_Preserve(winPtr);
    ForEachChild(winPtr, RecheckChildSize);
    if (!(winPtr->flags & VORN_ALREADY_DEAD) && AppAlive(mainPtr)) {
	Vorn_EventuallyRefresh(winPtr);
	SendEvent(winPtr, VornMap);
	if (!(winPtr->flags & VORN_ALREADY_DEAD)) {
	    SendEvent(winPtr, VornExpose);
	}
    }
    Tcl_Release(winPtr);
}

/*
 *----------------------------------------------------------------------
 * Vorn_ResizeWindow --
 *	Gives a window a new size; a child is kept inside its parent. A
 *	mapped window gets a new curses window. "." keeps the screen size.
 *----------------------------------------------------------------------
 */

void
Vorn_ResizeWindow(VornWindow *winPtr, int width, int height)
{
    VornWindow *parentPtr;
    int changed = 0;

    if (winPtr == NULL || winPtr->parentPtr == NULL) {
	return;
    }
    if (!(width == VORN_RESIZE_RECHECK && height == VORN_RESIZE_RECHECK)) {
	winPtr->width = width;
	winPtr->height = height;
	changed = 1;
    }
    parentPtr = winPtr->parentPtr;
    if (!(winPtr->flags & VORN_TOPLEVEL)) {
	if ((VornCells) winPtr->x + winPtr->width >= parentPtr->width) {
	    winPtr->width = VornClampCells(
		    (VornCells) parentPtr->width - winPtr->x);
	    changed = 1;
	}
	if ((VornCells) winPtr->y + winPtr->height >= parentPtr->height) {
	    winPtr->height = VornClampCells(
		    (VornCells) parentPtr->height - winPtr->y);
	    changed = 1;
	}
    }
    if (!changed || winPtr->window == NULL) {
	return;
    }
    RebuildWindow(winPtr);
}

/*
 *----------------------------------------------------------------------
 * VornFitMainWindow --
 *	Follows a change of the terminal's size: the screen size of the
 *	application and "." take the new size, and every mapped window is
 *	rebuilt within it.
 *----------------------------------------------------------------------
 */

void
VornFitMainWindow(VornMainInfo *mainPtr)
{
    VornWindow *winPtr;

    if (mainPtr == NULL || mainPtr != vornMainInfoPtr) {
	return;
    }
    winPtr = mainPtr->winPtr;
    if (Vc_Lines() == mainPtr->maxHeight && Vc_Cols() == mainPtr->maxWidth) {
	return;
    }
    mainPtr->maxWidth = Vc_Cols();
    mainPtr->maxHeight = Vc_Lines();
    winPtr->width = mainPtr->maxWidth;
    winPtr->height = mainPtr->maxHeight;

    /*
     * Rebuilding sends Map and Expose, whose handlers may restack or
     * destroy toplevels: take the stack as it is now.
     */

    int n = 0, i = 0;
    WindowRef *list;

    for (VornWindow *t = mainPtr->topLevPtr; t != NULL; t = t->nextTopLevPtr) {
	n++;
    }
    list = (WindowRef *) ckalloc((n + 1) * sizeof(WindowRef));
    if (TakeWindowRef(mainPtr, winPtr, &list[i])) {
	i++;
    }
    for (VornWindow *t = mainPtr->topLevPtr; t != NULL; t = t->nextTopLevPtr) {
	if (t != winPtr && TakeWindowRef(mainPtr, t, &list[i])) {
	    i++;
	}
    }
    n = i;
    for (i = 0; i < n; i++) {
	VornWindow *t = LiveWindow(mainPtr, &list[i]);

	if (t != NULL && t->window != NULL
		&& !(t->flags & VORN_ALREADY_DEAD)) {
	    RebuildWindow(t);
	}
    }
    ckfree(list);
    if (AppAlive(mainPtr)) {
	Vorn_EventuallyRefresh(mainPtr->winPtr);
    }
}

static void
ResizeFileProc(ClientData clientData, int)
{
    VornMainInfo *mainPtr = (VornMainInfo *) clientData;

    switch (Vc_HandleResize()) {
    case 1:
	VornFitMainWindow(mainPtr);
	break;
    case 2:
	Vorn_EventuallyRefresh(mainPtr->winPtr);
	break;
    }
}

/*
 *----------------------------------------------------------------------
 * Vorn_RestackWindow --
 *	Moves a window above or below another (NULL: all) in its stacking
 *	order: a toplevel in the toplevel stack, any other window among its
 *	siblings. Returns TCL_ERROR (no message) when other is not in the
 *	window's parent's subtree.
 *----------------------------------------------------------------------
 */

int
Vorn_RestackWindow(VornWindow *winPtr, int aboveBelow, VornWindow *other)
{
    VornMainInfo *mainPtr = winPtr->mainPtr;

    if (winPtr->flags & VORN_TOPLEVEL) {
	VornWindow **pp;

	if (other != NULL) {
	    other = VornToplevelOf(other);
	}
	if (other == winPtr) {
	    return TCL_OK;
	}
	UnlinkToplevel(winPtr);
	if (aboveBelow == 0) {
	    if (other == NULL || other == mainPtr->topLevPtr) {
		winPtr->nextTopLevPtr = mainPtr->topLevPtr;
		mainPtr->topLevPtr = winPtr;
	    } else {
		for (pp = &mainPtr->topLevPtr; *pp != NULL && *pp != other;
			pp = &(*pp)->nextTopLevPtr) {
		    /* Find other. */
		}
		winPtr->nextTopLevPtr = *pp;
		*pp = winPtr;
	    }
	} else {
	    for (pp = &mainPtr->topLevPtr; *pp != NULL && *pp != other;
		    pp = &(*pp)->nextTopLevPtr) {
		/* Find other, or the end. */
	    }
	    if (*pp != NULL) {
		pp = &(*pp)->nextTopLevPtr;
	    }
	    winPtr->nextTopLevPtr = *pp;
	    *pp = winPtr;
	}
	Vorn_EventuallyRefresh(winPtr);
	UpdateToplevelFocus(mainPtr->topLevPtr);
	return TCL_OK;
    }

    VornWindow *parentPtr = winPtr->parentPtr;

    if (other == NULL) {
	other = aboveBelow ? parentPtr->lastChildPtr : parentPtr->childList;
    } else {
	while (other != NULL && other->parentPtr != parentPtr) {
	    other = other->parentPtr;
	}
	if (other == NULL) {
	    return TCL_ERROR;
	}
    }
    if (other == winPtr) {
	return TCL_OK;
    }
    UnlinkWindow(winPtr);
    LinkWindow(winPtr, aboveBelow ? other : other->prevPtr);
    Vorn_EventuallyRefresh(winPtr);
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * Vorn_SetWindowAttr --
 *	Stores a window's colours and attributes and applies them to its
 *	curses window; with the reverse kludge on a colour screen, reverse
 *	video is drawn by exchanging the colours.
 *----------------------------------------------------------------------
 */

void
Vorn_SetWindowAttr(VornWindow *winPtr, int fg, int bg, int attr)
{
    winPtr->fg = fg;
    winPtr->bg = bg;
    winPtr->attr = attr;
    if (winPtr->window == NULL) {
	return;
    }
    if ((winPtr->mainPtr->flags & VORN_COLOR_SCREEN)
	    && (winPtr->mainPtr->flags & VORN_REVERSE_KLUDGE)
	    && (attr & VC_A_REVERSE)) {
	int t = fg;
	fg = bg;
	bg = t;
	attr &= ~VC_A_REVERSE;
    }
    Vc_WAttrSet(winPtr->window,
	    (VcCell) Vorn_GetPair(winPtr, fg, bg) | (VcCell) attr);
}

/*
 *----------------------------------------------------------------------
 * Vorn_GetRootGeometry --
 *	Stores a window's screen position, cut into the int range, and its
 *	size through the pointers that are not NULL.
 *----------------------------------------------------------------------
 */

void
Vorn_GetRootGeometry(VornWindow *winPtr, int *xPtr, int *yPtr,
	int *widthPtr, int *heightPtr)
{
    VornCells x, y;

    ScreenPosition(winPtr, &x, &y);
    if (xPtr != NULL) *xPtr = VornClampCells(x);
    if (yPtr != NULL) *yPtr = VornClampCells(y);
    if (widthPtr != NULL) *widthPtr = winPtr->width;
    if (heightPtr != NULL) *heightPtr = winPtr->height;
}

void
Vorn_SetClass(VornWindow *winPtr, const char *className)
{
    winPtr->classUid = Vorn_GetUid(className);
    VornOptionClassChanged(winPtr);
}

/*
 * Links a window into its parent's child list right after prevPtr, or
 * first when prevPtr is NULL. The list is linked both ways, so that
 * unlinking any child costs the same.
 */

static void
LinkWindow(VornWindow *winPtr, VornWindow *prevPtr)
{
    VornWindow *parentPtr = winPtr->parentPtr;
    VornWindow *nextPtr = prevPtr ? prevPtr->nextPtr : parentPtr->childList;

    VORN_ASSERT(prevPtr == NULL || prevPtr->parentPtr == parentPtr,
	    "LinkWindow");
    winPtr->prevPtr = prevPtr;
    winPtr->nextPtr = nextPtr;
    if (prevPtr == NULL) {
	parentPtr->childList = winPtr;
    } else {
	prevPtr->nextPtr = winPtr;
    }
    if (nextPtr == NULL) {
	parentPtr->lastChildPtr = winPtr;
    } else {
	nextPtr->prevPtr = winPtr;
    }
}

/*
 * Removes a window from its parent's child list; nothing for ".".
 */

static void
UnlinkWindow(VornWindow *winPtr)
{
    VornWindow *parentPtr = winPtr->parentPtr;
    VornWindow *prevPtr = winPtr->prevPtr, *nextPtr = winPtr->nextPtr;

    if (parentPtr == NULL) {
	return;
    }
    if ((prevPtr == NULL ? parentPtr->childList : prevPtr->nextPtr)
	    != winPtr
	    || (nextPtr == NULL ? parentPtr->lastChildPtr : nextPtr->prevPtr)
	    != winPtr) {
	Tcl_Panic("UnlinkWindow couldn't find child in parent");
    }
    if (prevPtr == NULL) {
	parentPtr->childList = nextPtr;
    } else {
	prevPtr->nextPtr = nextPtr;
    }
    if (nextPtr == NULL) {
	parentPtr->lastChildPtr = prevPtr;
    } else {
	nextPtr->prevPtr = prevPtr;
    }
    winPtr->nextPtr = winPtr->prevPtr = NULL;
}

static void
UnlinkToplevel(VornWindow *winPtr)
{
    VornWindow **pp;

    for (pp = &winPtr->mainPtr->topLevPtr; *pp != winPtr;
	    pp = &(*pp)->nextTopLevPtr) {
	if (*pp == NULL) {
	    Tcl_Panic("UnlinkToplevel couldn't find toplevel");
	}
    }
    *pp = winPtr->nextTopLevPtr;
    winPtr->nextTopLevPtr = NULL;
}
