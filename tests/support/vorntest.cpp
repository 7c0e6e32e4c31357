/*
 * vorntest.cpp --
 *
 *	Test-support commands, loaded into vornsh with `load {} Vorntest`:
 *	they reach the window operations, event handlers and screen state
 *	directly, before widgets and geometry managers exist to drive them.
 *	Event handlers registered here append one list element per event to
 *	the global variable vorntest_log.
 */

/* Assertions stay in force in every build, for testassert. */
#undef NDEBUG
#include <assert.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <fcntl.h>
#include <unistd.h>

#include "toolkit.h"

// Registers Tcl commands through which test scripts call the toolkit's window, event, border,
// geometry and option code directly. Vorntest_Init runs the initialisers of the other test topics,
// then creates one command for each row of testCommands. Commands that act on a window first turn
// its path into a VornWindow with GetWin, then call the toolkit and leave a value or a message in
// the interpreter. Events travel the other way: testevents installs LogEventProc, which logs to a
// Tcl variable and may run a script. The testwidget part ties a window, a Tcl command and a record
// together, and depends on a fixed order of teardown among its callbacks.
static VornWindow *
MainWin(Tcl_Interp *interp)
{
    return Vorn_MainWindow(interp);
}

// Looks a path up relative to the application's main window. On TCL_ERROR the output is either
// untouched (no main window) or NULL (no such path), so callers may use it only after TCL_OK.
static int
GetWin(Tcl_Interp *interp, const char *path, VornWindow **winPtrPtr)
{
    VornWindow *mainWin = MainWin(interp);

    if (mainWin == NULL) {
	return TCL_ERROR;
    }
    *winPtrPtr = Vorn_NameToWindow(interp, path, mainWin);
    return (*winPtrPtr == NULL) ? TCL_ERROR : TCL_OK;
}

// Unlisted types give "Unknown" instead of failing, so that the log still gets an element for such
// an event and the count of events stays right.
static const char *
EventName(int type)
{
    switch (type) {
    case VornKeyPress:		return "KeyPress";
    case VornButtonPress:	return "ButtonPress";
    case VornButtonRelease:	return "ButtonRelease";
    case VornUnmap:		return "Unmap";
    case VornMap:		return "Map";
    case VornExpose:		return "Expose";
    case VornDestroy:		return "Destroy";
    case VornFocusIn:		return "FocusIn";
    case VornFocusOut:		return "FocusOut";
    case VornBarCode:		return "BarCode";
    }
    return "Unknown";
}

/*
 * Describes an event as a list and appends it to vorntest_log.
 */

static void
LogEvent(Tcl_Interp *interp, VornEvent *eventPtr)
{
    // The list is fresh and unshared, so the appends below cannot fail and are given no
    // interpreter for messages. No reference is taken here: the variable set at the end takes the
    // list over.
    Tcl_Obj *listPtr = Tcl_NewListObj(0, NULL);
    VornWindow *w = eventPtr->window;
    char buf[16];

    Tcl_ListObjAppendElement(NULL, listPtr,
	    Tcl_NewStringObj(EventName(eventPtr->type), -1));
    // The path is always the second element, empty when the event has no named window, so the
    // positions of the elements after it do not shift.
    Tcl_ListObjAppendElement(NULL, listPtr, Tcl_NewStringObj(
	    (w != NULL && w->pathName != NULL) ? w->pathName : "", -1));
    switch (eventPtr->type) {
    case VornKeyPress: {
	Tcl_UniChar ch = VornEventChar(eventPtr);
	int n;

	Tcl_ListObjAppendElement(NULL, listPtr,
		Tcl_NewIntObj(eventPtr->detail));
	Tcl_ListObjAppendElement(NULL, listPtr,
		Tcl_NewIntObj(VornEventHasChar(eventPtr)));
	Tcl_ListObjAppendElement(NULL, listPtr, Tcl_NewIntObj(ch));
	// Tcl_UniCharToUtf writes no terminating null, so the count must go along with the buffer:
	// U+00E9 is stored as two bytes and n is 2. For a key without a character the text element is
	// empty, though the number before it is still logged.
	n = Tcl_UniCharToUtf(ch, buf);
	Tcl_ListObjAppendElement(NULL, listPtr, Tcl_NewStringObj(
		VornEventHasChar(eventPtr) ? buf : "", VornEventHasChar(eventPtr)
		? n : 0));
	break;
    }
    // Both button events log seven elements: name, path, detail, the x and y taken from the event
    // by the macros, then rootX and rootY.
    case VornButtonPress:
    case VornButtonRelease:
	Tcl_ListObjAppendElement(NULL, listPtr,
		Tcl_NewIntObj(eventPtr->detail));
	Tcl_ListObjAppendElement(NULL, listPtr,
		Tcl_NewIntObj(VornEventX(eventPtr)));
	Tcl_ListObjAppendElement(NULL, listPtr,
		Tcl_NewIntObj(VornEventY(eventPtr)));
	Tcl_ListObjAppendElement(NULL, listPtr, Tcl_NewIntObj(eventPtr->rootX));
	Tcl_ListObjAppendElement(NULL, listPtr, Tcl_NewIntObj(eventPtr->rootY));
	break;
    case VornBarCode: {
	// The scanned text is read from the application's main record, not from the event, so both the
	// window and its mainPtr must be there. Without them, or without data, the element is empty.
	const char *data = (w != NULL && w->mainPtr != NULL)
		? VornGetBarcodeData(w->mainPtr) : NULL;
	Tcl_ListObjAppendElement(NULL, listPtr,
		Tcl_NewStringObj(data != NULL ? data : "", -1));
	break;
    }
    }
    // The two append flags work together: the whole description becomes one nested element, so two
    // events read as {Map .a} {Expose .a}, not as one flat run of words. The global flag is needed
    // because an event can be dispatched while a Tcl procedure is running.
    Tcl_SetVar2Ex(interp, "vorntest_log", NULL, listPtr,
	    TCL_GLOBAL_ONLY | TCL_APPEND_VALUE | TCL_LIST_ELEMENT);
}

/*
 * The logging handler; a script in vorntest_script($path) runs after it,
 * which lets tests act from inside a dispatch.
 */

static void
LogEventProc(ClientData clientData, VornEvent *eventPtr)
{
    Tcl_Interp *interp = (Tcl_Interp *) clientData;
    VornWindow *w = eventPtr->window;
    Tcl_Obj *s;

    // Logging comes before the script, so an event shows up ahead of those that its own script
    // causes.
    LogEvent(interp, eventPtr);
    // The path is the index into vorntest_script, so without one there is no script to look up.
    if (w == NULL || w->pathName == NULL) {
	return;
    }

    /*
     * The variable's own value is run, so that its compiled form is kept
     * from one event to the next; the reference keeps it alive should the
     * script set the variable.
     */

    s = Tcl_GetVar2Ex(interp, "vorntest_script", w->pathName,
	    TCL_GLOBAL_ONLY);
    // An unset element is the usual case and just means that there is nothing to run. The script
    // may destroy the window, so neither w nor eventPtr is used once it has started. An error goes
    // to Tcl's background error handling, as an event handler has no caller to return it to.
    if (s != NULL) {
	Tcl_IncrRefCount(s);
	if (Tcl_EvalObjEx(interp, s, TCL_EVAL_GLOBAL) != TCL_OK) {
	    Tcl_BackgroundError(interp);
	}
	Tcl_DecrRefCount(s);
    }
}

// The two literals join into one string. It has static storage, which is what lets it be passed
// with TCL_STATIC, where Tcl keeps the pointer instead of copying; the casts only drop the const
// that Tcl_SetResult does not accept.
static const char usageWin[] =
    "testwin create|map|unmap|move|resize|raise|lower|attr|fill|geometry"
    "|cursor|class|setclass|at|stack|children path ?args?";

/*
 *----------------------------------------------------------------------
 * TestwinCmd --
 *	testwin option ?args?: drives the window operations directly.
 *----------------------------------------------------------------------
 */

static int
TestwinCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    VornWindow *winPtr, *other = NULL;
    const char *opt;
    char buf[128];
    int a, b, c;

    if (argc < 2) {
	Tcl_SetResult(interp, (char *) usageWin, TCL_STATIC);
	return TCL_ERROR;
    }
    opt = argv[1];
    // "stack" and "at" are dealt with before the check for a third argument and before GetWin,
    // because neither takes a window path: the first has no arguments and the second has
    // coordinates.
    if (strcmp(opt, "stack") == 0) {
	VornWindow *mainWin = MainWin(interp);
	if (mainWin == NULL) {
	    return TCL_ERROR;
	}
	// Follows the application's chain of toplevels from its head, so the order of the result is
	// the order of that chain.
	for (VornWindow *t = mainWin->mainPtr->topLevPtr; t != NULL;
		t = t->nextTopLevPtr) {
	    Tcl_AppendElement(interp, t->pathName);
	}
	return TCL_OK;
    }
    if (strcmp(opt, "at") == 0) {
	VornWindow *mainWin = MainWin(interp);
	// Tcl_GetInt returns TCL_OK, which is 0, on success, so a non-zero value in such a condition
	// means failure, and the parser's message is already in the interpreter.
	if (argc < 4 || mainWin == NULL || Tcl_GetInt(interp, argv[2], &a)
		|| Tcl_GetInt(interp, argv[3], &b)) {
	    return TCL_ERROR;
	}
	// The coordinates are passed by address and printed afterwards, so the result shows the values
	// the call leaves in them, not necessarily those given.
	winPtr = Vorn_GetWindowAt(mainWin->mainPtr, &a, &b,
		argc > 4 && strcmp(argv[4], "top") == 0);
	snprintf(buf, sizeof(buf), "%d %d", a, b);
	// Tcl_AppendElement writes an empty path as {}, which keeps the answer a list of three
	// elements even when no window is found.
	Tcl_AppendElement(interp, winPtr ? winPtr->pathName : "");
	Tcl_AppendResult(interp, " ", buf, NULL);
	return TCL_OK;
    }
    if (argc < 3) {
	Tcl_SetResult(interp, (char *) usageWin, TCL_STATIC);
	return TCL_ERROR;
    }
    // Must come before the GetWin below, since the path names a window that does not exist yet.
    // Only the literal word "toplevel" asks for a toplevel; any other fourth argument is ignored.
    if (strcmp(opt, "create") == 0) {
	VornWindow *mainWin = MainWin(interp);
	if (mainWin == NULL) {
	    return TCL_ERROR;
	}
	winPtr = Vorn_CreateWindowFromPath(interp, mainWin, argv[2],
		argc > 3 && strcmp(argv[3], "toplevel") == 0);
	if (winPtr == NULL) {
	    return TCL_ERROR;
	}
	Tcl_SetResult(interp, winPtr->pathName, TCL_VOLATILE);
	return TCL_OK;
    }
    if (GetWin(interp, argv[2], &winPtr) != TCL_OK) {
	return TCL_ERROR;
    }
    if (strcmp(opt, "map") == 0) {
	Vorn_MapWindow(winPtr);
    } else if (strcmp(opt, "unmap") == 0) {
	Vorn_UnmapWindow(winPtr);
    } else if (strcmp(opt, "move") == 0 || strcmp(opt, "resize") == 0) {
	if (argc != 5 || Tcl_GetInt(interp, argv[3], &a)
		|| Tcl_GetInt(interp, argv[4], &b)) {
	    // The usage is appended, not set, so that after a bad number it follows the message of
	    // Tcl_GetInt.
	    Tcl_AppendResult(interp, " usage: testwin ", opt, " path a b",
		    NULL);
	    return TCL_ERROR;
	}
	// Only "move" and "resize" reach this point, so the first letter tells them apart. The raise
	// and lower branch below does the same with 'l'; another option sharing these branches would
	// need a different test.
	if (opt[0] == 'm') {
	    Vorn_MoveWindow(winPtr, a, b);
	} else {
	    Vorn_ResizeWindow(winPtr, a, b);
	}
    } else if (strcmp(opt, "raise") == 0 || strcmp(opt, "lower") == 0) {
	// Without a fourth argument, other keeps its initial NULL and the call is made with no sibling
	// window.
	if (argc > 3 && GetWin(interp, argv[3], &other) != TCL_OK) {
	    return TCL_ERROR;
	}
	if (Vorn_RestackWindow(winPtr, opt[0] == 'l', other) != TCL_OK) {
	    Tcl_SetResult(interp, (char *) "restack refused", TCL_STATIC);
	    return TCL_ERROR;
	}
    } else if (strcmp(opt, "attr") == 0) {
	// Vorn_GetAttr runs only when a sixth argument is present, so c needs a value of its own for
	// the shorter form.
	c = 0;
	if (argc < 5 || Vorn_GetColor(interp, argv[3], &a)
		|| Vorn_GetColor(interp, argv[4], &b)
		|| (argc > 5 && Vorn_GetAttr(interp, argv[5], &c))) {
	    return TCL_ERROR;
	}
	// The new attributes are set before the window is cleared from its top left corner, and the
	// refresh is requested last, after both changes.
	Vorn_SetWindowAttr(winPtr, a, b, c);
	Vorn_ClearToBot(winPtr, 0, 0);
	Vorn_EventuallyRefresh(winPtr);
    } else if (strcmp(opt, "fill") == 0) {
	/* testwin fill path text ?x y?: draws ASCII text at (x, y). */
	int x = 0, y = 0;
	// The position is read only when both numbers are present; otherwise the text starts at (0,
	// 0).
	if (argc < 4 || (argc > 5 && (Tcl_GetInt(interp, argv[4], &x)
		|| Tcl_GetInt(interp, argv[5], &y)))) {
	    return TCL_ERROR;
	}
	// A window whose window field is NULL has nothing to draw on; the command then succeeds
	// without effect. Vc_WMove takes the row first, hence y before x.
	if (winPtr->window != NULL) {
	    Vc_WMove(winPtr->window, y, x);
	    for (const char *p = argv[3]; *p != '\0'; p++) {
		// The cast stops a char above 127 from being sign-extended to a negative number, which
		// would set unrelated high bits in the value passed on. Each byte is added by itself,
		// which is why the text has to be ASCII.
		Vc_WAddCh(winPtr->window, (unsigned char) *p);
	    }
	    Vorn_EventuallyRefresh(winPtr);
	}
    } else if (strcmp(opt, "cursor") == 0) {
	/* testwin cursor path on|off ?x y? */
	int x = 0, y = 0;
	if (argc < 4 || Tcl_GetBoolean(interp, argv[3], &a)
		|| (argc > 5 && (Tcl_GetInt(interp, argv[4], &x)
		|| Tcl_GetInt(interp, argv[5], &y)))) {
	    return TCL_ERROR;
	}
	// The position changes only when one was given, so "testwin cursor path on" leaves it where
	// the last drawing put it.
	if (winPtr->window != NULL && argc > 5) {
	    Vc_WMove(winPtr->window, y, x);
	}
	Vorn_ShowCursor(winPtr, a);
	Vorn_EventuallyRefresh(winPtr);
    } else if (strcmp(opt, "geometry") == 0) {
	// The answer is width, height, x, y, root x, root y and the mapped flag. Six numbers of at
	// most 11 characters, the flag and six spaces come to 73 characters, which fits buf. The root
	// size is not asked for, hence the two NULLs.
	int rx, ry;
	Vorn_GetRootGeometry(winPtr, &rx, &ry, NULL, NULL);
	snprintf(buf, sizeof(buf), "%d %d %d %d %d %d %d", winPtr->width,
		winPtr->height, winPtr->x, winPtr->y, rx, ry,
		(winPtr->flags & VORN_MAPPED) ? 1 : 0);
	Tcl_SetResult(interp, buf, TCL_VOLATILE);
    } else if (strcmp(opt, "class") == 0) {
	Tcl_SetResult(interp, (char *) winPtr->classUid, TCL_VOLATILE);
    } else if (strcmp(opt, "setclass") == 0) {
	if (argc != 4) {
	    Tcl_SetResult(interp, (char *) "usage: testwin setclass path class",
		    TCL_STATIC);
	    return TCL_ERROR;
	}
	Vorn_SetClass(winPtr, argv[3]);
    } else if (strcmp(opt, "children") == 0) {
	for (VornWindow *ch = winPtr->childList; ch != NULL; ch = ch->nextPtr) {
	    Tcl_AppendElement(interp, ch->pathName);
	}
    } else {
	Tcl_SetResult(interp, (char *) usageWin, TCL_STATIC);
	return TCL_ERROR;
    }
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * TesteventsCmd --
 *	testevents path ?mask?: logs the window's events (all by default) to
 *	vorntest_log; mask 0 removes the handler.
 *----------------------------------------------------------------------
 */

static int
TesteventsCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    VornWindow *winPtr;
    // -1 has all bits set, so leaving the mask out selects every event type.
    int mask = -1;

    if (argc < 2 || argc > 3) {
	Tcl_SetResult(interp, (char *) "usage: testevents path ?mask?",
		TCL_STATIC);
	return TCL_ERROR;
    }
    if (GetWin(interp, argv[1], &winPtr) != TCL_OK
	    || (argc == 3 && Tcl_GetInt(interp, argv[2], &mask) != TCL_OK)) {
	return TCL_ERROR;
    }
    if (mask == 0) {
	// A window can carry handlers of others, so the entry must match both the procedure and this
	// interpreter. The mask stored in the entry is passed back to the delete call. The loop must
	// stop there, since h may no longer be valid; one call therefore removes at most one handler.
	for (VornEventHandler *h = winPtr->handlerList; h != NULL;
		h = h->next) {
	    if (h->proc == LogEventProc && h->clientData == interp) {
		Vorn_DeleteEventHandler(winPtr, h->mask, LogEventProc, interp);
		break;
	    }
	}
    } else {
	Vorn_CreateEventHandler(winPtr, mask, LogEventProc, interp);
    }
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * TestappCmd --
 *	testapp: a dict of the application's screen and refresh state:
 *	width, height, colour and mouse flags, terminal updates so far,
 *	pending refresh requests, whether a delayed refresh is waiting.
 *----------------------------------------------------------------------
 */

static int
TestappCmd(ClientData, Tcl_Interp *interp, int, const char *[])
{
    VornWindow *mainWin = MainWin(interp);
    VornMainInfo *m;
    char buf[256];

    if (mainWin == NULL) {
	return TCL_ERROR;
    }
    m = mainWin->mainPtr;
    // The text is laid out as alternating keys and values for Tcl to read as a dict. A missing
    // focus window or encoding is printed as {}, because an empty string would leave its key
    // without a value and shift the pairs after it.
    snprintf(buf, sizeof(buf), "width %d height %d color %d mouse %d "
	    "updates %lu pending %d timer %d focus %s encoding %s",
	    m->maxWidth, m->maxHeight, (m->flags & VORN_COLOR_SCREEN) ? 1 : 0,
	    (m->flags & VORN_MOUSE_REPORTS) ? 1 : 0, Vc_UpdateCount(),
	    m->refreshCount, (m->flags & VORN_REFRESH_TIMER) ? 1 : 0,
	    m->focusPtr ? m->focusPtr->pathName : "{}",
	    m->encoding ? Tcl_GetEncodingName(m->encoding) : "{}");
    Tcl_SetResult(interp, buf, TCL_VOLATILE);
    return TCL_OK;
}

/*
 * testpair fg bg: the colour pair number the allocator hands out.
 */

static int
TestpairCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    VornWindow *mainWin = MainWin(interp);
    int fg, bg;

    // Takes colour numbers, unlike "testwin attr", which goes through the colour parser.
    if (mainWin == NULL || argc != 3 || Tcl_GetInt(interp, argv[1], &fg)
	    || Tcl_GetInt(interp, argv[2], &bg)) {
	return TCL_ERROR;
    }
    // Vorn_GetPair returns an attribute value; VC_PAIR_NUMBER takes the pair number out of it.
    Tcl_SetObjResult(interp, Tcl_NewIntObj(
	    VC_PAIR_NUMBER(Vorn_GetPair(mainWin, fg, bg))));
    return TCL_OK;
}

/*
 * testpanic message: ends the program through the interpreter's panic.
 */

static int
TestpanicCmd(ClientData, Tcl_Interp *, int argc, const char *argv[])
{
    // The message is passed as an argument to "%s", so percent signs in it are printed and not
    // read as conversions. Tcl_Panic does not come back; the return only satisfies the compiler.
    Tcl_Panic("%s", argc > 1 ? argv[1] : "testpanic");
    return TCL_ERROR;
}

/*
 * testassert: ends the program through a failed assertion, as a broken
 * invariant in a debug build would.
 */

static int
TestassertCmd(ClientData, Tcl_Interp *, int argc, const char *[])
{
    // argc is never negative, so the condition is false on every call. The string literal is a
    // non-null pointer and does not change the outcome; it is there to appear in the text that
    // assert prints.
    assert(argc < 0 && "testassert");
    return TCL_ERROR;
}

/*
 * testdoevent file|window|idle|timer ...: one Tcl_DoOneEvent without
 * waiting, for only the kinds named. Returns whether something was done.
 */

static int
TestdoeventCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    // The kinds are bits and may be combined. If none is named, only TCL_DONT_WAIT is set, and
    // Tcl_DoOneEvent then considers every kind of event.
    int flags = TCL_DONT_WAIT;

    for (int i = 1; i < argc; i++) {
	if (strcmp(argv[i], "file") == 0) {
	    flags |= TCL_FILE_EVENTS;
	} else if (strcmp(argv[i], "window") == 0) {
	    flags |= TCL_WINDOW_EVENTS;
	} else if (strcmp(argv[i], "idle") == 0) {
	    flags |= TCL_IDLE_EVENTS;
	} else if (strcmp(argv[i], "timer") == 0) {
	    flags |= TCL_TIMER_EVENTS;
	} else {
	    Tcl_AppendResult(interp, "bad event kind \"", argv[i], "\"", NULL);
	    return TCL_ERROR;
	}
    }
    Tcl_SetObjResult(interp, Tcl_NewIntObj(Tcl_DoOneEvent(flags)));
    return TCL_OK;
}

/*
 * testhangup: makes standard input a terminal whose other side is gone,
 * as when the user's terminal closes: it stays readable and every read
 * finds nothing. Standard output keeps its terminal.
 */

static int
TesthangupCmd(ClientData, Tcl_Interp *interp, int, const char *[])
{
    // O_NOCTTY, here and on the slave side, keeps the new terminal from becoming the controlling
    // terminal of the process.
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    int slave = -1;

    // The slave can be opened only after grantpt and unlockpt have succeeded on the master. If any
    // step fails, slave stays -1 and the test below reports it.
    if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0) {
	slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    }
    if (slave < 0 || dup2(slave, 0) < 0) {
	Tcl_SetResult(interp, (char *) "cannot make a hung-up terminal",
		TCL_STATIC);
	return TCL_ERROR;
    }
    // Descriptor 0 keeps the slave open after this spare one is closed. Closing the master, whose
    // only descriptor this is, is what hangs the terminal up, so it has to follow the dup2 for
    // standard input to be in place by then.
    close(slave);
    close(master);
    return TCL_OK;
}

/*
 * testborder border: parses a border and answers its printed form and its
 * eight cell values. testborder draw path ?border? ?x y width height?
 * draws it (by default the line-drawing box) over the window's whole
 * area or the area given, and asks for a refresh. Parse errors are the
 * parser's messages.
 */

static int
TestborderCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    static const char usage[] = "usage: testborder border | "
	    "testborder draw path ?border? ?x y width height?";
    VornWindow *winPtr = NULL;
    VornBorder *borderPtr;
    const char *text = "ulcorner hline urcorner vline lrcorner llcorner";
    int area[4];

    // A single argument is always parsed as a border, even the word "draw".
    if (argc == 2) {
	Tcl_Obj *listPtr;

	borderPtr = Vorn_GetBorder(interp, argv[1]);
	if (borderPtr == NULL) {
	    return TCL_ERROR;
	}
	listPtr = Tcl_NewListObj(0, NULL);
	Tcl_ListObjAppendElement(NULL, listPtr,
		Tcl_NewStringObj(Vorn_NameOfBorder(borderPtr), -1));
	for (int i = 0; i < 8; i++) {
	    Tcl_ListObjAppendElement(NULL, listPtr,
		    Tcl_NewIntObj(borderPtr->chars[i]));
	}
	// The name and the eight cells are already copied into the list, so the border can be released
	// before the result is set.
	Vorn_FreeBorder(borderPtr);
	Tcl_SetObjResult(interp, listPtr);
	return TCL_OK;
    }
    // The accepted counts are 3 (path alone), 4 (with a border), 7 (with an area) and 8 (with
    // both). 5 and 6 would be an incomplete area.
    if ((argc != 3 && argc != 4 && argc != 7 && argc != 8)
	    || strcmp(argv[1], "draw") != 0) {
	Tcl_SetResult(interp, (char *) usage, TCL_STATIC);
	return TCL_ERROR;
    }
    if (GetWin(interp, argv[2], &winPtr) != TCL_OK) {
	return TCL_ERROR;
    }
    if (argc == 4 || argc == 8) {
	text = argv[3];
    }
    area[0] = area[1] = 0;
    area[2] = winPtr->width;
    area[3] = winPtr->height;
    if (argc >= 7) {
	for (int i = 0; i < 4; i++) {
	    // The area is always the last four arguments: with argc 7 they start at argv[3], with argc
	    // 8 at argv[4], after the border.
	    if (Tcl_GetInt(interp, argv[argc - 4 + i], &area[i]) != TCL_OK) {
		return TCL_ERROR;
	    }
	}
    }
    // The border is parsed only after the window and the area are known to be good, so none of the
    // error returns above has a border to release.
    borderPtr = Vorn_GetBorder(interp, text);
    if (borderPtr == NULL) {
	return TCL_ERROR;
    }
    Vorn_DrawBorder(winPtr, borderPtr, area[0], area[1], area[2], area[3]);
    Vorn_FreeBorder(borderPtr);
    Vorn_EventuallyRefresh(winPtr);
    return TCL_OK;
}

/*
 * testoptserial number: the serial number that the next option-database
 * entry receives (kept within what a priority can hold).
 */

extern void	VornOptionSetSerial(Tcl_WideInt serial);

static int
TestoptserialCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    Tcl_WideInt serial;
    Tcl_Obj *objPtr;
    int code;

    if (argc != 2) {
	Tcl_SetResult(interp, (char *) "usage: testoptserial number",
		TCL_STATIC);
	return TCL_ERROR;
    }
    // The conversion to a wide integer works on a Tcl object, so the argument is wrapped in one.
    // The reference taken here is dropped straight after the conversion, which frees the object;
    // serial is a plain copy and stays usable.
    objPtr = Tcl_NewStringObj(argv[1], -1);
    Tcl_IncrRefCount(objPtr);
    code = Tcl_GetWideIntFromObj(interp, objPtr, &serial);
    Tcl_DecrRefCount(objPtr);
    if (code != TCL_OK) {
	return TCL_ERROR;
    }
    VornOptionSetSerial(serial);
    return TCL_OK;
}

/*
 * testgeom request path width height: the window asks for a size.
 * testgeom border path 0|1: sets or clears its internal border.
 * testgeom req path: its requested size. testgeom manager path: the name
 * of its geometry manager, empty when it has none. testgeom take path and
 * testgeom release path: a manager of the tests' own takes the window, or
 * it is released without telling its manager. testgeom layouts: the
 * packer's placement passes so far; testgeom gridlayouts: the grid's.
 */

extern int	VornPackLayoutCount(void);
extern int	VornGridLayoutCount(void);

// Static because windows are given its address and may refer to it after the command has returned.
// The name is what "testgeom manager" prints for a window that refers to this record.
static const VornGeomMgr testGeomMgr = {"testgeom", NULL, NULL};

static int
TestgeomCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    static const char usage[] = "usage: testgeom request|border|req|"
	    "manager|take|release path ?args? | testgeom layouts|gridlayouts";
    VornWindow *winPtr;
    const char *opt;
    char buf[64];
    int a, b;

    // The two counters take no path, so they are answered before the argument check and the window
    // lookup.
    if (argc == 2 && strcmp(argv[1], "layouts") == 0) {
	Tcl_SetObjResult(interp, Tcl_NewIntObj(VornPackLayoutCount()));
	return TCL_OK;
    }
    if (argc == 2 && strcmp(argv[1], "gridlayouts") == 0) {
	Tcl_SetObjResult(interp, Tcl_NewIntObj(VornGridLayoutCount()));
	return TCL_OK;
    }
    if (argc < 3) {
	Tcl_SetResult(interp, (char *) usage, TCL_STATIC);
	return TCL_ERROR;
    }
    if (GetWin(interp, argv[2], &winPtr) != TCL_OK) {
	return TCL_ERROR;
    }
    opt = argv[1];
    // Each branch checks its exact argument count as well, so a known option with a wrong count
    // ends in the usage message. The window is looked up first: a bad path is reported even when
    // the option is wrong too.
    if (strcmp(opt, "request") == 0 && argc == 5) {
	if (Tcl_GetInt(interp, argv[3], &a) || Tcl_GetInt(interp, argv[4], &b)) {
	    return TCL_ERROR;
	}
	Vorn_GeometryRequest(winPtr, a, b);
    } else if (strcmp(opt, "border") == 0 && argc == 4) {
	if (Tcl_GetBoolean(interp, argv[3], &a) != TCL_OK) {
	    return TCL_ERROR;
	}
	Vorn_SetInternalBorder(winPtr, a);
    } else if (strcmp(opt, "req") == 0 && argc == 3) {
	snprintf(buf, sizeof(buf), "%d %d", winPtr->reqWidth,
		winPtr->reqHeight);
	Tcl_SetResult(interp, buf, TCL_VOLATILE);
    } else if (strcmp(opt, "manager") == 0 && argc == 3) {
	Tcl_SetResult(interp, (char *) (winPtr->geomMgrPtr != NULL
		? winPtr->geomMgrPtr->name : ""), TCL_VOLATILE);
    } else if (strcmp(opt, "take") == 0 && argc == 3) {
	Vorn_ManageGeometry(winPtr, &testGeomMgr, NULL);
    } else if (strcmp(opt, "release") == 0 && argc == 3) {
	Vorn_ManageGeometry(winPtr, NULL, NULL);
    } else {
	Tcl_SetResult(interp, (char *) usage, TCL_STATIC);
	return TCL_ERROR;
    }
    return TCL_OK;
}

/*
 * testwidget path ?-kind a|b|c|d|none? ?option value ...?: a widget with an
 * option of every type, configured through the configuration engine. Its
 * command answers "cget", "configure" and "record" (whether the string,
 * uid and border fields are NULL, and the number's continuation copy).
 * Kind c adds a row of an unknown type and a synonym without target;
 * kind d a row whose default is not a valid value.
 */

typedef struct TestWidget {
    // Also tells whether teardown has begun: the window's destroy handler and the command's delete
    // callback each set it to NULL before setting off the other, so that neither repeats the work.
    VornWindow *window;
    Tcl_Interp *interp;
    Tcl_Command widgetCmd;
    // One of the TW_ bits, or 0 for "none". It is passed with the flags on every call into the
    // configuration engine, and again when the options are freed.
    int kind;
    int alpha;
    VornAnchor anchor;
    int attr;
    int bg, fg;
    VornBorder *border;
    int borderWidth;
    int broken;
    int count;
    int flag;
    VornJustify justify;
    int level;
    char *noDefault;
    // numberCopy has no option of its own; the nameless row that follows "-number" in
    // testWidgetSpecs refers to it.
    int number, numberCopy;
    double ratio;
    VornUid state;
    VornWindow *target;
    char *text;
    char *textVariable;
    int width;
} TestWidget;

// The kinds are single bits starting at the first one the engine leaves to its users, so they can
// share a flags word with the VORN_CONFIG_ flags. A row lists every kind it belongs to.
#define TW_A	VORN_CONFIG_USER_BIT
#define TW_B	(VORN_CONFIG_USER_BIT << 1)
#define TW_C	(VORN_CONFIG_USER_BIT << 2)
#define TW_D	(VORN_CONFIG_USER_BIT << 3)
#define TW_ALL	(TW_A | TW_B | TW_C | TW_D)
#define TW_OFF(f) ((int) offsetof(TestWidget, f))

// The position of a name is the value stored in the record: low is 0 and high is 1. ParseLevel
// stops at the NULL, while PrintLevel relies on there being exactly these two names.
static const char *levelNames[] = {"low", "high", NULL};

// Stores the index of the matching name in the int at offset within the record; "high" stores 1.
// An unknown name leaves the field as it was. The message spells the names out, so it has to
// change together with levelNames.
static int
ParseLevel(ClientData clientData, Tcl_Interp *interp, VornWindow *,
	const char *value, char *widgRec, int offset)
{
    const char **names = (const char **) clientData;

    for (int i = 0; names[i] != NULL; i++) {
	if (strcmp(names[i], value) == 0) {
	    *(int *) (widgRec + offset) = i;
	    return TCL_OK;
	}
    }
    Tcl_AppendResult(interp, "bad level \"", value,
	    "\": must be low or high", NULL);
    return TCL_ERROR;
}

// Gives ckfree the signature of a Tcl_FreeProc, since ckfree may be a macro and then has no
// address to hand out. It matches the ckalloc in PrintLevel.
static void
FreeLevelText(char *text)
{
    ckfree(text);
}

/* Prints the level as a fresh copy, so that its release is exercised. */

static const char *
PrintLevel(ClientData clientData, VornWindow *, char *widgRec, int offset,
	Tcl_FreeProc **freeProcPtr)
{
    const char **names = (const char **) clientData;
    // Comparing with 0 turns any other number into 1, so the index stays within the two names
    // whatever the field holds.
    const char *name = names[*(int *) (widgRec + offset) != 0];
    char *copy = (char *) ckalloc(strlen(name) + 1);

    strcpy(copy, name);
    *freeProcPtr = FreeLevelText;
    return copy;
}

static VornCustomOption levelOption = {ParseLevel, PrintLevel,
	(ClientData) levelNames};

// Switches may appear twice: "-background" defaults to blue in its colour row and black in its
// mono row, and "-width" to 10 for kind a but 20 for kinds b and c. Synonym rows give the database
// name of their target, so "-bd" holds "borderWidth", not "-borderwidth". The row without a switch
// belongs to the "-number" row and must stay directly after it. The VORN_CONFIG_END row closes the
// table.
static VornConfigSpec testWidgetSpecs[] = {
    {VORN_CONFIG_INT, "-alpha", "alpha", "Alpha", "1", TW_OFF(alpha),
	TW_A, NULL},
    {VORN_CONFIG_ANCHOR, "-anchor", "anchor", "Anchor", "center",
	TW_OFF(anchor), TW_ALL, NULL},
    {VORN_CONFIG_ATTR, "-attributes", "attributes", "Attributes", "normal",
	TW_OFF(attr), TW_ALL, NULL},
    {VORN_CONFIG_COLOR, "-background", "background", "Background", "blue",
	TW_OFF(bg), TW_ALL | VORN_CONFIG_COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-background", "background", "Background", "black",
	TW_OFF(bg), TW_ALL | VORN_CONFIG_MONO_ONLY, NULL},
    {VORN_CONFIG_SYNONYM, "-bd", "borderWidth", NULL, NULL, 0, TW_ALL, NULL},
    {VORN_CONFIG_SYNONYM, "-bg", "background", NULL, NULL, 0, TW_ALL, NULL},
    {VORN_CONFIG_BORDER, "-border", "border", "Border", NULL,
	TW_OFF(border), TW_ALL | VORN_CONFIG_NULL_OK, NULL},
    {VORN_CONFIG_COORD, "-borderwidth", "borderWidth", "BorderWidth", "1",
	TW_OFF(borderWidth), TW_ALL, NULL},
    {99, "-broken", "broken", "Broken", NULL, TW_OFF(broken), TW_C, NULL},
    {VORN_CONFIG_INT, "-count", "count", "Count", "many", TW_OFF(count),
	TW_D, NULL},
    {VORN_CONFIG_SYNONYM, "-fg", "foreground", NULL, NULL, 0, TW_ALL, NULL},
    {VORN_CONFIG_BOOLEAN, "-flag", "flag", "Flag", "0", TW_OFF(flag),
	TW_ALL, NULL},
    {VORN_CONFIG_COLOR, "-foreground", "foreground", "Foreground", "yellow",
	TW_OFF(fg), TW_ALL | VORN_CONFIG_COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-foreground", "foreground", "Foreground", "white",
	TW_OFF(fg), TW_ALL | VORN_CONFIG_MONO_ONLY, NULL},
    {VORN_CONFIG_JUSTIFY, "-justify", "justify", "Justify", "left",
	TW_OFF(justify), TW_ALL, NULL},
    {VORN_CONFIG_CUSTOM, "-level", "level", "Level", "low", TW_OFF(level),
	TW_ALL, &levelOption},
    {VORN_CONFIG_SYNONYM, "-lost", "nowhere", NULL, NULL, 0, TW_C, NULL},
    {VORN_CONFIG_STRING, "-nodefault", "noDefault", "NoDefault", "unused",
	TW_OFF(noDefault),
	TW_ALL | VORN_CONFIG_NULL_OK | VORN_CONFIG_DONT_SET_DEFAULT, NULL},
    {VORN_CONFIG_INT, "-number", "number", "Number", "7", TW_OFF(number),
	TW_ALL, NULL},
    {VORN_CONFIG_INT, NULL, NULL, NULL, NULL, TW_OFF(numberCopy), TW_ALL,
	NULL},
    {VORN_CONFIG_DOUBLE, "-ratio", "ratio", "Ratio", "0.5", TW_OFF(ratio),
	TW_ALL, NULL},
    {VORN_CONFIG_UID, "-state", "state", "State", "normal", TW_OFF(state),
	TW_ALL | VORN_CONFIG_NULL_OK, NULL},
    {VORN_CONFIG_WINDOW, "-target", "target", "Target", NULL,
	TW_OFF(target), TW_ALL | VORN_CONFIG_NULL_OK, NULL},
    {VORN_CONFIG_STRING, "-text", "text", "Text", "", TW_OFF(text),
	TW_ALL, NULL},
    {VORN_CONFIG_STRING, "-textvariable", "textVariable", "Variable", NULL,
	TW_OFF(textVariable), TW_ALL | VORN_CONFIG_NULL_OK, NULL},
    {VORN_CONFIG_COORD, "-width", "width", "Width", "10", TW_OFF(width),
	TW_A, NULL},
    {VORN_CONFIG_COORD, "-width", "width", "Width", "20", TW_OFF(width),
	TW_B | TW_C, NULL},
    {VORN_CONFIG_END, NULL, NULL, NULL, NULL, 0, 0, NULL}
};

// Called through Tcl_EventuallyFree, once nothing preserves the record. The options go first,
// because Vorn_FreeOptions finds them through the record's own fields, and with the kind they were
// configured under.
static void
DestroyTestWidget(char *memPtr)
{
    TestWidget *twPtr = (TestWidget *) memPtr;

    Vorn_FreeOptions(testWidgetSpecs, memPtr, twPtr->kind);
    ckfree(memPtr);
}

static void
TestWidgetEventProc(ClientData clientData, VornEvent *eventPtr)
{
    TestWidget *twPtr = (TestWidget *) clientData;

    if (eventPtr->type != VornDestroy) {
	return;
    }
    // Reached with a window still set when the window is destroyed first. The field must be
    // cleared before the command is deleted, because the deletion calls TestWidgetCmdDeleted,
    // which would otherwise destroy the window a second time.
    if (twPtr->window != NULL) {
	twPtr->window = NULL;
	Tcl_DeleteCommandFromToken(twPtr->interp, twPtr->widgetCmd);
    }
    // Both ways of teardown arrive here through the destroy event, so the record is given up in
    // this one place. The actual release waits while TestWidgetCmd has it preserved.
    Tcl_EventuallyFree(twPtr, DestroyTestWidget);
}

// Covers the other way round, as when a script renames the widget's command to the empty string.
// The pointer is copied first, since the field has to be NULL by the time Vorn_DestroyWindow
// brings the destroy event to TestWidgetEventProc.
static void
TestWidgetCmdDeleted(ClientData clientData)
{
    TestWidget *twPtr = (TestWidget *) clientData;
    VornWindow *winPtr = twPtr->window;

    if (winPtr != NULL) {
	twPtr->window = NULL;
	Vorn_DestroyWindow(winPtr);
    }
}

static int
TestWidgetCmd(ClientData clientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    TestWidget *twPtr = (TestWidget *) clientData;
    int code = TCL_OK;

    if (argc < 2) {
	Tcl_SetResult(interp, (char *) "usage: path cget|configure|record ...",
		TCL_STATIC);
	return TCL_ERROR;
    }
    // Keeps the record in memory until the Tcl_Release at the end, even if the widget is destroyed
    // during the call. Every branch below must therefore set code and fall through instead of
    // returning.
    Tcl_Preserve(twPtr);
    if (strcmp(argv[1], "cget") == 0 && argc == 3) {
	code = Vorn_ConfigureValue(interp, twPtr->window, testWidgetSpecs,
		(char *) twPtr, argv[2], twPtr->kind);
    } else if (strcmp(argv[1], "configure") == 0 && argc <= 3) {
	code = Vorn_ConfigureInfo(interp, twPtr->window, testWidgetSpecs,
		(char *) twPtr, argc == 3 ? argv[2] : NULL, twPtr->kind);
    } else if (strcmp(argv[1], "configure") == 0) {
	// argv + 2 skips the widget path and the word "configure". TestwidgetCmd makes the same call
	// at creation without VORN_CONFIG_ARGV_ONLY; here only the options listed are to change.
	code = Vorn_ConfigureWidget(interp, twPtr->window, testWidgetSpecs,
		argc - 2, argv + 2, (char *) twPtr,
		twPtr->kind | VORN_CONFIG_ARGV_ONLY);
    } else if (strcmp(argv[1], "record") == 0 && argc == 2) {
	char buf[160];

	// The first five numbers are 1 where the field is NULL, which cget cannot tell from an empty
	// string; the last is the value itself.
	snprintf(buf, sizeof(buf), "text %d textvariable %d nodefault %d "
		"state %d border %d numbercopy %d",
		twPtr->text == NULL, twPtr->textVariable == NULL,
		twPtr->noDefault == NULL, twPtr->state == NULL,
		twPtr->border == NULL, twPtr->numberCopy);
	Tcl_SetResult(interp, buf, TCL_VOLATILE);
    } else {
	Tcl_SetResult(interp, (char *) "usage: path cget|configure|record ...",
		TCL_STATIC);
	code = TCL_ERROR;
    }
    Tcl_Release(twPtr);
    return code;
}

static int
TestwidgetCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    VornWindow *mainWin = MainWin(interp), *winPtr;
    TestWidget *twPtr;
    // Options start after the path. For "testwidget .w -kind b -text hi" argc is 6 and nOpts 4;
    // removing the "-kind" pair leaves 2, with opts at "-text". "-kind" is recognised only
    // directly after the path.
    int kind = TW_A, nOpts = argc - 2;
    const char **opts = argv + 2;

    if (argc < 2 || mainWin == NULL) {
	Tcl_SetResult(interp, (char *) "usage: testwidget path "
		"?-kind a|b|c|d|none? ?option value ...?", TCL_STATIC);
	return TCL_ERROR;
    }
    if (argc >= 4 && strcmp(argv[2], "-kind") == 0) {
	static const char *kinds[] = {"none", "a", "b", "c", "d", NULL};
	// Runs parallel to kinds, so the index found in one selects the bit in the other; a new kind
	// has to be added at the same place in both.
	static const int bits[] = {0, TW_A, TW_B, TW_C, TW_D};
	int i;

	for (i = 0; kinds[i] != NULL && strcmp(kinds[i], argv[3]) != 0; i++) {
	}
	if (kinds[i] == NULL) {
	    Tcl_AppendResult(interp, "bad kind \"", argv[3], "\"", NULL);
	    return TCL_ERROR;
	}
	kind = bits[i];
	nOpts -= 2;
	opts += 2;
    }
    winPtr = Vorn_CreateWindowFromPath(interp, mainWin, argv[1], 0);
    if (winPtr == NULL) {
	return TCL_ERROR;
    }
    twPtr = (TestWidget *) ckalloc(sizeof(TestWidget));
    // Pointer fields must start as NULL: if configuring fails halfway, the options are still freed
    // from this record, and "record" reports on fields that were never set.
    memset(twPtr, 0, sizeof(TestWidget));
    twPtr->window = winPtr;
    twPtr->interp = interp;
    twPtr->kind = kind;
    // The command and the destroy handler are both in place before any option is configured, so
    // the failure branch below needs only Vorn_DestroyWindow: its destroy event deletes the
    // command and gives up the record.
    twPtr->widgetCmd = Tcl_CreateCommand(interp, winPtr->pathName,
	    TestWidgetCmd, twPtr, TestWidgetCmdDeleted);
    Vorn_SetClass(winPtr, "Testwidget");
    Vorn_CreateEventHandler(winPtr, VornDestroy, TestWidgetEventProc, twPtr);
    if (Vorn_ConfigureWidget(interp, winPtr, testWidgetSpecs, nOpts, opts,
	    (char *) twPtr, kind) != TCL_OK) {
	Vorn_DestroyWindow(winPtr);
	return TCL_ERROR;
    }
    Tcl_SetResult(interp, winPtr->pathName, TCL_VOLATILE);
    return TCL_OK;
}

/*
 * testmaintain slave master x y width height: keeps slave at (x, y)
 * relative to master. testmaintain forget slave master: stops that.
 */

static int
TestmaintainCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    static const char usage[] = "usage: testmaintain slave master x y "
	    "width height | testmaintain forget slave master";
    VornWindow *slave, *master;
    int v[4];

    // The two forms are told apart by the argument count first, 4 against 7, and then by the word
    // "forget".
    if (argc == 4 && strcmp(argv[1], "forget") == 0) {
	if (GetWin(interp, argv[2], &slave) != TCL_OK
		|| GetWin(interp, argv[3], &master) != TCL_OK) {
	    return TCL_ERROR;
	}
	Vorn_UnmaintainGeometry(slave, master);
	return TCL_OK;
    }
    if (argc != 7) {
	Tcl_SetResult(interp, (char *) usage, TCL_STATIC);
	return TCL_ERROR;
    }
    if (GetWin(interp, argv[1], &slave) != TCL_OK
	    || GetWin(interp, argv[2], &master) != TCL_OK) {
	return TCL_ERROR;
    }
    // Fills v with x, y, width and height from argv[3] to argv[6]. All four are converted before
    // the toolkit is called, so a bad number changes nothing.
    for (int i = 0; i < 4; i++) {
	if (Tcl_GetInt(interp, argv[3 + i], &v[i]) != TCL_OK) {
	    return TCL_ERROR;
	}
    }
    Vorn_MaintainGeometry(slave, master, v[0], v[1], v[2], v[3]);
    return TCL_OK;
}

typedef struct TestCmd {
    const char *name;
    Tcl_CmdProc *proc;
} TestCmd;

// Ends with a NULL name, where the loop in Vorntest_Init stops; new commands go above that row.
static const TestCmd testCommands[] = {
    {"testwin",		TestwinCmd},
    {"testevents",	TesteventsCmd},
    {"testapp",		TestappCmd},
    {"testpair",	TestpairCmd},
    {"testpanic",	TestpanicCmd},
    {"testassert",	TestassertCmd},
    {"testdoevent",	TestdoeventCmd},
    {"testhangup",	TesthangupCmd},
    {"testoptserial",	TestoptserialCmd},
    {"testborder",	TestborderCmd},
    {"testgeom",	TestgeomCmd},
    {"testwidget",	TestwidgetCmd},
    {"testmaintain",	TestmaintainCmd},
    {NULL,		NULL}
};

/* Test commands kept in their own files, one file per topic. */
extern "C" int VorntestBind_Init(Tcl_Interp *interp);
extern "C" int VorntestText_Init(Tcl_Interp *interp);
extern "C" int VorntestReplace_Init(Tcl_Interp *interp);
extern "C" int VorntestWincmd_Init(Tcl_Interp *interp);
extern "C" int VorntestRecorder_Init(Tcl_Interp *interp);
extern "C" int VorntestConfig_Init(Tcl_Interp *interp);
extern "C" int VorntestHeap_Init(Tcl_Interp *interp);

// The first initialiser that fails ends the loading with its message: what earlier ones registered
// stays, but the commands of testCommands are not created. The package is provided last, so that
// it counts as present only when every command exists.
extern "C" int
Vorntest_Init(Tcl_Interp *interp)
{
    if (VorntestBind_Init(interp) != TCL_OK) {
	return TCL_ERROR;
    }
    if (VorntestText_Init(interp) != TCL_OK) {
	return TCL_ERROR;
    }
    if (VorntestReplace_Init(interp) != TCL_OK) {
	return TCL_ERROR;
    }
    if (VorntestWincmd_Init(interp) != TCL_OK) {
	return TCL_ERROR;
    }
    if (VorntestRecorder_Init(interp) != TCL_OK) {
	return TCL_ERROR;
    }
    if (VorntestConfig_Init(interp) != TCL_OK) {
	return TCL_ERROR;
    }
    if (VorntestHeap_Init(interp) != TCL_OK) {
	return TCL_ERROR;
    }
    for (const TestCmd *t = testCommands; t->name != NULL; t++) {
	// The commands get neither client data nor a delete procedure: they find all they need through
	// the interpreter, so nothing has to be released with them.
	Tcl_CreateCommand(interp, t->name, t->proc, NULL, NULL);
    }
    return Tcl_PkgProvideEx(interp, "Vorntest", VORN_VERSION, NULL);
}
