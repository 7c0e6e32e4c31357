/*
 * cursesCmd.cpp --
 *
 *	The curses command: settings and services of the terminal as a
 *	whole (barcode reading, line speed, display encoding, graphic
 *	characters, key list, input purging, refresh delay, reverse-video
 *	workaround, screen dumps, suspending).
 */

#include <stdio.h>
#include <string.h>

#include "toolkit.h"

typedef int (CursesSubProc) (VornWindow *mainWin, Tcl_Interp *interp,
	int argc, const char *argv[]);

static CursesSubProc CursesEncoding;
static CursesSubProc CursesBarcode, CursesBaudrate, CursesGchar,
	CursesHaskey, CursesPurgeinput, CursesRefreshdelay, CursesReversekludge,
	CursesScreendump, CursesSuspend;

/*
 * Subcommands in matching order: first letter, then a prefix of the full
 * name over the length typed.
 */

typedef struct CursesSubCmd {
    const char *name;
    CursesSubProc *proc;
} CursesSubCmd;

static const CursesSubCmd cursesSubCmds[] = {
    {"barcode",		CursesBarcode},
    {"baudrate",	CursesBaudrate},
    {"encoding",	CursesEncoding},
    {"gchar",		CursesGchar},
    {"haskey",		CursesHaskey},
    {"purgeinput",	CursesPurgeinput},
    {"refreshdelay",	CursesRefreshdelay},
    {"reversekludge",	CursesReversekludge},
    {"screendump",	CursesScreendump},
    {"suspend",		CursesSuspend},
    {NULL,		NULL}
};

/*
 *----------------------------------------------------------------------
 * Vorn_CursesCmd --
 *	Dispatches "curses option ?arg ...?" to its subcommand.
 *----------------------------------------------------------------------
 */

int
Vorn_CursesCmd(ClientData clientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    VornWindow *mainWin = (VornWindow *) clientData;
    size_t length;

    if (argc < 2) {
	Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		" option ?arg?\"", NULL);
	return TCL_ERROR;
    }
    length = strlen(argv[1]);
    if (length > 0) {
	for (const CursesSubCmd *s = cursesSubCmds; s->name != NULL; s++) {
	    if (s->name[0] == argv[1][0]
		    && strncmp(s->name, argv[1], length) == 0) {
		return s->proc(mainWin, interp, argc, argv);
	    }
	}
    }
    Tcl_AppendResult(interp, "bad option \"", argv[1],
	    "\": must be barcode, baudrate, encoding, gchar, haskey, ",
	    "purgeinput, refreshdelay, reversekludge, screendump or suspend",
	    NULL);
    return TCL_ERROR;
}

/*
 * The usage message of the subcommands that take a fixed form.
 */

static int
WrongArgs(Tcl_Interp *interp, const char *argv[], const char *tail)
{
    Tcl_AppendResult(interp, "wrong # args: must be \"", argv[0], " ",
	    argv[1], tail, NULL);
    return TCL_ERROR;
}

static int
CursesBarcode(VornWindow *mainWin, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    return CursesBarcodeCmd(mainWin, interp, argc, argv);
}

static int
CursesBaudrate(VornWindow *, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    char buf[32];

    if (argc != 2) {
	return WrongArgs(interp, argv, "\"");
    }
    snprintf(buf, sizeof(buf), "%d", Vc_BaudRate());
    Tcl_SetResult(interp, buf, TCL_VOLATILE);
    return TCL_OK;
}

/*
 * curses encoding ?name?: answers the display encoding, or selects one.
 */

static int
CursesEncoding(VornWindow *, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    if (argc > 3) {
	return WrongArgs(interp, argv, " ?name?\"");
    }
    if (argc == 2) {
	return VornGetEncoding(interp);
    }
    return VornSetEncoding(interp, argv[2]);
}

/*
 * curses gchar charName ?value?: answers the graphic character's cell
 * value, or gives the name a new one.
 */

static int
CursesGchar(VornWindow *, Tcl_Interp *interp, int argc, const char *argv[])
{
    int value;

    if (argc != 3 && argc != 4) {
	return WrongArgs(interp, argv, " charName ?value?\"");
    }
    if (argc == 3) {
	char buf[32];

	if (Vorn_GetGChar(interp, argv[2], &value) != TCL_OK) {
	    return TCL_ERROR;
	}
	snprintf(buf, sizeof(buf), "%ld", (long) value);
	Tcl_SetResult(interp, buf, TCL_VOLATILE);
	return TCL_OK;
    }
    if (Vorn_GetInt(interp, argv[3], &value) != TCL_OK) {
	return TCL_ERROR;
    }
    return Vorn_SetGChar(interp, argv[2], value);
}

/*
 * curses haskey ?keySym?: without a key symbol the list of all key
 * names; with one, whether the terminal can deliver that key.
 */

static int
CursesHaskey(VornWindow *, Tcl_Interp *interp, int argc, const char *argv[])
{
    if (argc > 3) {
	Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		" haskey ?keySym?\"", NULL);
	return TCL_ERROR;
    }
    if (argc == 2) {
	return CursesListKeys(interp);
    }
    return CursesHasKey(interp, argv[2]);
}

static int
CursesPurgeinput(VornWindow *, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    if (argc != 2) {
	Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		" purgeinput\"", NULL);
	return TCL_ERROR;
    }
    while (Vc_GetKey() != VC_ERR) {
	/* Drop waiting input. */
    }
    return TCL_OK;
}

static int
CursesRefreshdelay(VornWindow *mainWin, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    VornMainInfo *mainPtr = mainWin->mainPtr;
    int delay;

    if (argc > 3) {
	return WrongArgs(interp, argv, " ?milliseconds?\"");
    }
    if (argc == 2) {
	char buf[32];
	snprintf(buf, sizeof(buf), "%d", mainPtr->refreshDelay);
	Tcl_SetResult(interp, buf, TCL_VOLATILE);
	return TCL_OK;
    }
    if (Vorn_GetInt(interp, argv[2], &delay) != TCL_OK) {
	return TCL_ERROR;
    }
    mainPtr->refreshDelay = (delay < 0) ? 0 : delay;
    return TCL_OK;
}

static int
CursesReversekludge(VornWindow *mainWin, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    VornMainInfo *mainPtr = mainWin->mainPtr;
    int on;

    if (argc > 3) {
	return WrongArgs(interp, argv, " ?bool?\"");
    }
    if (argc == 2) {
	Tcl_SetResult(interp,
		(char *) ((mainPtr->flags & VORN_REVERSE_KLUDGE) ? "1" : "0"),
		TCL_STATIC);
	return TCL_OK;
    }
    if (Tcl_GetBoolean(interp, argv[2], &on) != TCL_OK) {
	return TCL_ERROR;
    }
    if (on) {
	mainPtr->flags |= VORN_REVERSE_KLUDGE;
    } else {
	mainPtr->flags &= ~VORN_REVERSE_KLUDGE;
    }
    return TCL_OK;
}

static int
CursesScreendump(VornWindow *, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    Tcl_DString name;

    if (argc != 3) {
	return WrongArgs(interp, argv, " filename\"");
    }
    if (Tcl_TranslateFileName(interp, argv[2], &name) == NULL) {
	return TCL_ERROR;
    }
    Tcl_DStringFree(&name);
    Tcl_SetResult(interp, (char *) "screen dump not supported by this curses",
	    TCL_STATIC);
    return TCL_ERROR;
}

static int
CursesSuspend(VornWindow *mainWin, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    if (argc != 2) {
	return WrongArgs(interp, argv, "\"");
    }
    Vc_CursSet(1);
    Vc_Suspend();
    Vorn_EventuallyRefresh(mainWin);
    return TCL_OK;
}
