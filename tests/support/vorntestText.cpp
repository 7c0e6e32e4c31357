/*
 * vorntestText.cpp --
 *
 *	Test-support commands for text measuring and drawing:
 *
 *	testchars measure string maxBytes startX maxX tabOrigin flags
 *		-> {count nextX nextBytes}
 *	testchars display path x y tabOrigin flags string ?numBytes?
 *	testchars underline path x y tabOrigin flags first last string
 *		?numBytes?   (drawn with the underline attribute)
 *	testchars termencoding	-> the terminal encoding's name, or {}
 *	testchars evalcopy script  -> runs the script with
 *		Vorn_GlobalEvalCopy from a slot that "testchars setslot value"
 *		replaces (and frees) while it runs
 *	testscroll word ...	-> {code fraction count} or {code message}
 *	testchars bench measure string times
 *	testchars bench display path string times
 *		-> {microseconds mallocBytes}: measures all of the string, or
 *		draws it on the window's rows in turn, times times; the
 *		change of the C library's heap in use over the loop
 *
 *	flags is a list of: break one partial plain tabszero fill.
 */

#include <limits.h>
#include <malloc.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "toolkit.h"

// Owned ckalloc copy of the script that evalcopy runs. It stays allocated after the script ends,
// until the next evalcopy or setslot replaces it.
static char *evalSlot = NULL;

typedef struct FlagName {
    const char *name;
    int flag;
} FlagName;

// Searched from the top by GetFlags, which stops at the NULL name, so new flags go above that row.
static const FlagName flagNames[] = {
    {"break",	 VORN_BREAK_WORDS},
    {"one",	 VORN_TAKE_ONE},
    {"partial",	 VORN_TAKE_PARTIAL},
    {"plain",	 VORN_NEWLINE_PLAIN},
    {"tabszero", VORN_TABS_ZERO},
    {"fill",	 VORN_FILL_REST},
    {NULL,	 0}
};

// Turns a Tcl list of flag words into one mask by OR-ing the table's values. An empty list gives
// 0, and a repeated word changes nothing. After a bad word *flagsPtr may already hold the flags
// before it, so callers use it only on TCL_OK.
static int
GetFlags(Tcl_Interp *interp, const char *list, int *flagsPtr)
{
    int argc;
    const char **argv;

    if (Tcl_SplitList(interp, list, &argc, &argv) != TCL_OK) {
	return TCL_ERROR;
    }
    *flagsPtr = 0;
    for (int i = 0; i < argc; i++) {
	const FlagName *f;

	for (f = flagNames; f->name != NULL; f++) {
	    if (strcmp(f->name, argv[i]) == 0) {
		*flagsPtr |= f->flag;
		break;
	    }
	}
	if (f->name == NULL) {
	    Tcl_AppendResult(interp, "bad flag \"", argv[i], "\"", NULL);
	    // Tcl_SplitList returns the pointers and their strings in one block, so a single free
	    // releases both. The message has to be built first, because argv[i] lies in that block.
	    Tcl_Free((char *) argv);
	    return TCL_ERROR;
	}
    }
    Tcl_Free((char *) argv);
    return TCL_OK;
}

// Parses n arguments in order and stops at the first bad one, whose message Tcl_GetInt leaves in
// the interpreter. The caller makes sure that argv holds n entries and values has room for them.
static int
GetInts(Tcl_Interp *interp, const char *argv[], int n, int *values)
{
    for (int i = 0; i < n; i++) {
	if (Tcl_GetInt(interp, argv[i], &values[i]) != TCL_OK) {
	    return TCL_ERROR;
	}
    }
    return TCL_OK;
}

static int
Usage(Tcl_Interp *interp, const char *form)
{
    Tcl_AppendResult(interp, "wrong # args: should be \"testchars ", form,
	    "\"", NULL);
    return TCL_ERROR;
}

static int
CharsMeasure(Tcl_Interp *interp, int argc, const char *argv[])
{
    // nextX and nextBytes start at -1, so a value that the measuring call does not store shows up
    // as -1 in the answer.
    int v[4], flags, count, nextX = -1, nextBytes = -1;
    char buf[64];

    if (argc != 8) {
	return Usage(interp, "measure string maxBytes startX maxX tabOrigin flags");
    }
    // The numbers sit in argv[3] to argv[6], so v holds maxBytes, startX, maxX and tabOrigin in
    // that order, and argv[7] is the flag list.
    if (GetInts(interp, argv + 3, 4, v) != TCL_OK
	    || GetFlags(interp, argv[7], &flags) != TCL_OK) {
	return TCL_ERROR;
    }
    count = Vorn_MeasureChars(vornMainInfoPtr, argv[2], v[0], v[1], v[2],
	    v[3], flags, &nextX, &nextBytes);
    snprintf(buf, sizeof(buf), "%d %d %d", count, nextX, nextBytes);
    Tcl_SetResult(interp, buf, TCL_VOLATILE);
    return TCL_OK;
}

/*
 * testchars display|underline: draws into a mapped window and asks for a
 * screen update.
 */

static int
CharsDraw(Tcl_Interp *interp, int argc, const char *argv[], int underline)
{
    VornWindow *mainWin = Vorn_MainWindow(interp), *winPtr;
    int v[5] = {0, 0, 0, 0, 0}, flags, numBytes = -1;
    // The underline form has first and last in argv[7] and argv[8], which moves the string from
    // index 7 to 9. For display, argc must therefore be 8, or 9 with numBytes; for underline it is
    // 10 or 11.
    int strIndex = underline ? 9 : 7;

    if (argc != strIndex + 1 && argc != strIndex + 2) {
	return Usage(interp, underline
		? "underline path x y tabOrigin flags first last string ?numBytes?"
		: "display path x y tabOrigin flags string ?numBytes?");
    }
    if (mainWin == NULL) {
	return TCL_ERROR;
    }
    winPtr = Vorn_NameToWindow(interp, argv[2], mainWin);
    if (winPtr == NULL) {
	return TCL_ERROR;
    }
    // The checks run left to right and end at the first failure, so its message is the one
    // reported. x, y and tabOrigin fill v[0] to v[2]; first and last go to v[3] and v[4] for
    // underline only. Without the optional argument numBytes stays -1, which stands for the whole
    // string.
    if (GetInts(interp, argv + 3, 3, v) != TCL_OK
	    || GetFlags(interp, argv[6], &flags) != TCL_OK
	    || (underline && GetInts(interp, argv + 7, 2, v + 3) != TCL_OK)
	    || (argc == strIndex + 2
		&& Tcl_GetInt(interp, argv[strIndex + 1], &numBytes) != TCL_OK)) {
	return TCL_ERROR;
    }
    // A window has no screen window to draw into until it is mapped, so this test must come before
    // the drawing calls below.
    if (winPtr->window == NULL) {
	Tcl_AppendResult(interp, "window \"", argv[2], "\" is not mapped", NULL);
	return TCL_ERROR;
    }
    if (underline) {
	// The underline bit is switched on around this one call and cleared after it; the colours are
	// passed through unchanged.
	Vorn_SetWindowAttr(winPtr, winPtr->fg, winPtr->bg,
		winPtr->attr | (int) VC_A_UNDERLINE);
	Vorn_UnderlineChars(winPtr->mainPtr, winPtr->window, argv[strIndex],
		numBytes, v[0], v[1], v[2], flags, v[3], v[4]);
	Vorn_SetWindowAttr(winPtr, winPtr->fg, winPtr->bg,
		winPtr->attr & ~(int) VC_A_UNDERLINE);
    } else {
	Vorn_DisplayChars(winPtr->mainPtr, winPtr->window, argv[strIndex],
		numBytes, v[0], v[1], v[2], flags);
    }
    Vorn_EventuallyRefresh(winPtr);
    return TCL_OK;
}

// Replaces the slot's text. The old block is released before the new one is filled, so value must
// not point into evalSlot.
static int
CharsSetSlot(const char *value)
{
    /* Frees the text a running evalcopy script came from. */
    if (evalSlot != NULL) {
	// Overwrites the old script before freeing it, so that an evaluator still reading the slot's
	// text would meet exclamation marks instead of a script that looks intact. The terminating
	// null byte is left alone.
	memset(evalSlot, '!', strlen(evalSlot));
	ckfree(evalSlot);
    }
    evalSlot = (char *) ckalloc(strlen(value) + 1);
    strcpy(evalSlot, value);
    return TCL_OK;
}

static int
CharsEvalCopy(Tcl_Interp *interp, const char *script)
{
    CharsSetSlot(script);
    // Passes the slot's own pointer rather than script, so that a nested "testchars setslot" frees
    // the very text this call was given.
    return Vorn_GlobalEvalCopy(interp, evalSlot);
}

// Reads the monotonic clock, which setting the system time does not move. Only the difference of
// two readings means anything: 2 s and 500000 ns give 2000500.
static double
Microseconds(void)
{
    struct timespec ts;

    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e6 + ts.tv_nsec / 1e3;
}

static int
CharsBench(Tcl_Interp *interp, int argc, const char *argv[])
{
    VornWindow *winPtr = NULL;
    const char *string;
    int times, display, rows = 1, nextX, nextBytes;
    double t0, t1;
    size_t heap0;
    long heapDelta;
    char buf[64];

    // The argument count is tested before argv[2] is read, so a short command never reaches past
    // its arguments. Any other combination ends in the usage message.
    display = (argc == 6 && strcmp(argv[2], "display") == 0);
    if (!display && !(argc == 5 && strcmp(argv[2], "measure") == 0)) {
	return Usage(interp, "bench measure string times | bench display path string times");
    }
    if (display) {
	VornWindow *mainWin = Vorn_MainWindow(interp);

	if (mainWin == NULL) {
	    return TCL_ERROR;
	}
	winPtr = Vorn_NameToWindow(interp, argv[3], mainWin);
	if (winPtr == NULL) {
	    return TCL_ERROR;
	}
	if (winPtr->window == NULL) {
	    Tcl_AppendResult(interp, "window not mapped", NULL);
	    return TCL_ERROR;
	}
	rows = Vc_GetMaxY(winPtr->window);
    }
    // String and times are the last two arguments in both forms: argv[3] and argv[4] for measure,
    // argv[4] and argv[5] for display.
    string = argv[argc - 2];
    if (Tcl_GetInt(interp, argv[argc - 1], &times) != TCL_OK) {
	return TCL_ERROR;
    }
    // The heap is read before the first clock reading and again after the last one, which keeps
    // the cost of mallinfo2 out of the measured time.
    heap0 = mallinfo2().uordblks;
    t0 = Microseconds();
    for (int i = 0; i < times; i++) {
	if (display) {
	    // Cycles through the rows: with 3 rows the passes draw on 0, 1, 2, 0 and so on.
	    Vorn_DisplayChars(winPtr->mainPtr, winPtr->window, string, -1, 0,
		    i % rows, 0, 0);
	} else {
	    Vorn_MeasureChars(vornMainInfoPtr, string, -1, 0, INT_MAX / 2, 0, 0,
		    &nextX, &nextBytes);
	}
    }
    t1 = Microseconds();
    // Both readings are converted to long first, because the heap may shrink over the loop and an
    // unsigned difference would wrap instead of going negative.
    heapDelta = (long) mallinfo2().uordblks - (long) heap0;
    if (display) {
	Vorn_EventuallyRefresh(winPtr);
    }
    snprintf(buf, sizeof(buf), "%.0f %ld", t1 - t0, heapDelta);
    Tcl_SetResult(interp, buf, TCL_VOLATILE);
    return TCL_OK;
}

// Dispatches on the subcommand. measure, display, underline and bench check their own argument
// counts; the others are checked here, so a wrong count for them falls through to "bad option".
static int
TestcharsCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    if (argc < 2) {
	return Usage(interp, "option ?arg ...?");
    }
    if (strcmp(argv[1], "measure") == 0) {
	return CharsMeasure(interp, argc, argv);
    }
    if (strcmp(argv[1], "display") == 0) {
	return CharsDraw(interp, argc, argv, 0);
    }
    if (strcmp(argv[1], "underline") == 0) {
	return CharsDraw(interp, argc, argv, 1);
    }
    if (strcmp(argv[1], "termencoding") == 0 && argc == 2) {
	// Without an application or an encoding the result is left empty, which the caller sees as {}.
	if (vornMainInfoPtr != NULL && vornMainInfoPtr->encoding != NULL) {
	    Tcl_SetResult(interp,
		    (char *) Tcl_GetEncodingName(vornMainInfoPtr->encoding),
		    TCL_VOLATILE);
	}
	return TCL_OK;
    }
    if (strcmp(argv[1], "bench") == 0) {
	return CharsBench(interp, argc, argv);
    }
    if (strcmp(argv[1], "evalcopy") == 0 && argc == 3) {
	return CharsEvalCopy(interp, argv[2]);
    }
    if (strcmp(argv[1], "setslot") == 0 && argc == 3) {
	return CharsSetSlot(argv[2]);
    }
    Tcl_AppendResult(interp, "bad option \"", argv[1], "\"", NULL);
    return TCL_ERROR;
}

static int
TestscrollCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    // Unlikely starting values, so that the answer shows which of the two Vorn_GetScrollInfo left
    // unset.
    double fraction = 7.5;
    int count = -99, code;
    char buf[TCL_DOUBLE_SPACE + 32];

    code = Vorn_GetScrollInfo(interp, argc - 1, argv + 1, &fraction, &count);
    // A parse failure is returned as data with TCL_OK, so the test script can compare code and
    // message without a catch.
    if (code == VORN_SCROLL_BAD) {
	Tcl_Obj *list = Tcl_NewObj();

	Tcl_ListObjAppendElement(NULL, list, Tcl_NewIntObj(code));
	// The message object must join the list before Tcl_SetObjResult replaces the result; the
	// list's reference then keeps it alive.
	Tcl_ListObjAppendElement(NULL, list, Tcl_GetObjResult(interp));
	Tcl_SetObjResult(interp, list);
	return TCL_OK;
    }
    snprintf(buf, sizeof(buf), "%d %g %d", code, fraction, count);
    Tcl_SetResult(interp, buf, TCL_VOLATILE);
    return TCL_OK;
}

extern "C" int
VorntestText_Init(Tcl_Interp *interp)
{
    Tcl_CreateCommand(interp, "testchars", TestcharsCmd, NULL, NULL);
    Tcl_CreateCommand(interp, "testscroll", TestscrollCmd, NULL, NULL);
    return TCL_OK;
}
