/*
 * replaceCmds.cpp --
 *
 *	The interpreter commands that the toolkit puts its own in place of
 *	while it owns the terminal (exec, puts, close, flush, read, gets),
 *	and the side doors to the console next to them: fileevent, fcopy and
 *	the chan subcommands puts, read, gets, close, flush, event and copy.
 *	The interpreter's command stays reachable under "____" and its name
 *	(the side doors' under ::tcl::chan::____ and theirs); each
 *	replacement checks or rewrites its arguments and calls it.
 *	When "." dies the interpreter's commands get their names back, so
 *	that the terminal is the script's again and a later application can
 *	install its own. Also holds the command that stands in for the
 *	toolkit's commands once the application is gone.
 */

#include <signal.h>
#include <string.h>

#include "toolkit.h"

typedef struct VornReplacedCmd {
    VornMainInfo *mainPtr;	/* The application that installed it. */
    const char *savedName;	/* Where the interpreter's command went. */
} VornReplacedCmd;

typedef struct ReplacementRow {
    const char *name;
    const char *savedName;
    Tcl_CmdProc *proc;
} ReplacementRow;

static Tcl_CmdProc ExecCmd, PutsCmd, CloseCmd, FlushCmd, ReadCmd, GetsCmd,
	FileeventCmd, FcopyCmd;

/*
 * The chan subcommands are the commands of the ::tcl::chan namespace
 * that the ensemble maps them to; each takes the same words as the
 * command of the same name, so that one replacement serves both. Their
 * originals, and that of fileevent, chan event's twin, are kept in that
 * namespace, where they do not join the "____" commands of the global
 * one.
 */

#define CHAN_NS "::tcl::chan::"

static const ReplacementRow vornReplacementTable[] = {
    {"exec",		"____exec",			ExecCmd},
    {"puts",		"____puts",			PutsCmd},
    {"close",		"____close",			CloseCmd},
    {"flush",		"____flush",			FlushCmd},
    {"read",		"____read",			ReadCmd},
    {"gets",		"____gets",			GetsCmd},
    {"fileevent",	CHAN_NS "____fileevent",	FileeventCmd},
    {"fcopy",		CHAN_NS "____fcopy",		FcopyCmd},
    {CHAN_NS "puts",	CHAN_NS "____puts",		PutsCmd},
    {CHAN_NS "close",	CHAN_NS "____close",		CloseCmd},
    {CHAN_NS "flush",	CHAN_NS "____flush",		FlushCmd},
    {CHAN_NS "read",	CHAN_NS "____read",		ReadCmd},
    {CHAN_NS "gets",	CHAN_NS "____gets",		GetsCmd},
    {CHAN_NS "event",	CHAN_NS "____event",		FileeventCmd},
    {CHAN_NS "copy",	CHAN_NS "____copy",		FcopyCmd},
    {NULL,		NULL,				NULL}
};

/* The console channels under their two names each. */

static int
IsConsoleIn(const char *name)
{
    return strcmp(name, "stdin") == 0 || strcmp(name, "file0") == 0;
}

static int
IsConsoleOut(const char *name)
{
    return strcmp(name, "stdout") == 0 || strcmp(name, "file1") == 0;
}

/* Whether word is a prefix of name, as an abbreviation; "" is none. */

static int
IsAbbreviation(const char *word, const char *name)
{
    return word[0] != '\0' && strncmp(word, name, strlen(word)) == 0;
}

/*
 *----------------------------------------------------------------------
 * CallOriginal --
 *	Calls the saved command with the given arguments; its result and
 *	code are the replacement's. The saved command is looked up again on
 *	every call: a script may have deleted or redefined it, and the
 *	information taken earlier would then point at a freed command.
 *----------------------------------------------------------------------
 */

static int
CallOriginal(VornReplacedCmd *rPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    Tcl_CmdInfo info;

    if (!Tcl_GetCommandInfo(interp, rPtr->savedName, &info)) {
	Tcl_ResetResult(interp);
	Tcl_AppendResult(interp, "invalid command name \"", rPtr->savedName,
		"\"", NULL);
	return TCL_ERROR;
    }
    return info.proc(info.clientData, interp, argc, argv);
}

/*
 * Does nothing: while a child program owns the terminal, an interrupt is
 * the child's. A handler, unlike SIG_IGN, is not inherited by the child,
 * which can still be stopped with the interrupt key.
 */

static void
QuietInterrupt(int)
{
}

/*
 *----------------------------------------------------------------------
 * CallWithoutConsoleInput --
 *	Calls the saved exec with "<" and "NUL" put in front of the first
 *	word of the command line (after the switches), so that the line
 *	reads the null device unless it names an input of its own: a
 *	redirection or a here-document later in the line counts instead.
 *	The keys typed meanwhile stay the toolkit's. A call without a word
 *	after the switches goes unchanged, for exec's own message.
 *----------------------------------------------------------------------
 */

static int
CallWithoutConsoleInput(VornReplacedCmd *rPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    const char **args;
    int i, first, code;

    for (first = 1; first < argc && argv[first][0] == '-'; first++) {
	if (strcmp(argv[first], "--") == 0) {
	    first++;
	    break;
	}
    }
    if (first >= argc) {
	return CallOriginal(rPtr, interp, argc, argv);
    }
    args = (const char **) ckalloc((argc + 3) * sizeof(char *));
    for (i = 0; i < first; i++) {
	args[i] = argv[i];
    }
    args[first] = "<";
    args[first + 1] = "NUL";
    for (i = first; i < argc; i++) {
	args[i + 2] = argv[i];
    }
    args[argc + 2] = NULL;
    code = CallOriginal(rPtr, interp, argc + 2, args);
    ckfree(args);
    return code;
}

/*
 *----------------------------------------------------------------------
 * ExecCmd --
 *	exec ?-endwin? arg ...: a first word that begins with "-endwin" is
 *	taken out and the terminal handed to the program while it runs (the
 *	cursor shown, input waiting, curses mode left with mouse reporting
 *	off, the shell's tty modes back, interrupts kept from this process);
 *	afterwards all of it is put back and, while the application exists,
 *	a screen update requested, which repaints the whole screen. Other
 *	calls reach the saved exec with an input other than the terminal,
 *	which belongs to the toolkit (CallWithoutConsoleInput).
 *----------------------------------------------------------------------
 */

static int
ExecCmd(ClientData clientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    VornReplacedCmd *rPtr = (VornReplacedCmd *) clientData;
    VornMainInfo *mainPtr = rPtr->mainPtr;
    struct sigaction quiet, oldInt;
    const char **args;
    int i, code, handOver;

    if (argc < 2 || strncmp(argv[1], "-endwin", 7) != 0) {
	return CallWithoutConsoleInput(rPtr, interp, argc, argv);
    }
    args = (const char **) ckalloc(argc * sizeof(char *));
    args[0] = argv[0];
    for (i = 2; i < argc; i++) {
	args[i - 1] = argv[i];
    }
    args[argc - 1] = NULL;

    Tcl_Preserve(rPtr);
    handOver = (mainPtr != NULL && mainPtr == vornMainInfoPtr);
    if (handOver) {
	Vc_CursSet(1);
	Vc_NoDelay(Vc_Stdscr(), 0);
	Vc_Suspend();
    }
    memset(&quiet, 0, sizeof(quiet));
    quiet.sa_handler = QuietInterrupt;
    quiet.sa_flags = SA_RESTART;
    sigfillset(&quiet.sa_mask);
    sigaction(SIGINT, &quiet, &oldInt);

    code = CallOriginal(rPtr, interp, argc - 1, args);

    sigaction(SIGINT, &oldInt, NULL);
    ckfree(args);
    if (handOver && mainPtr == vornMainInfoPtr) {
	Vc_NoDelay(Vc_Stdscr(), 1);
	Vorn_EventuallyRefresh(mainPtr->winPtr);
    }
    Tcl_Release(rPtr);
    return code;
}

/*
 *----------------------------------------------------------------------
 * PutsCmd --
 *	Sends what puts would write to standard output to standard error
 *	instead; every other form reaches the saved puts unchanged. The
 *	forms are read as the saved puts reads them: "puts string",
 *	"puts -nonewline string", "puts channel string",
 *	"puts -nonewline channel string" and the old "puts channel string
 *	nonewline".
 *----------------------------------------------------------------------
 */

static int
PutsCmd(ClientData clientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    VornReplacedCmd *rPtr = (VornReplacedCmd *) clientData;
    const char *args[5];
    int noNewline = (argc > 2 && strcmp(argv[1], "-nonewline") == 0);
    int at, insert = 0, n = 0;

    /*
     * at is the place of the channel: "stderr" goes in there, or in
     * front of the string when no channel is named.
     */

    if (argc == 2 || (argc == 3 && noNewline)) {
	at = argc - 1;
	insert = 1;
    } else if (argc == 3 && IsConsoleOut(argv[1])) {
	at = 1;
    } else if (argc == 4 && noNewline && IsConsoleOut(argv[2])) {
	at = 2;
    } else if (argc == 4 && !noNewline && IsConsoleOut(argv[1])
	    && strcmp(argv[3], "nonewline") == 0) {
	at = 1;
    } else {
	return CallOriginal(rPtr, interp, argc, argv);
    }
    for (int i = 0; i < argc; i++) {
	if (i == at) {
	    args[n++] = "stderr";
	    if (!insert) {
		continue;
	    }
	}
	args[n++] = argv[i];
    }
    args[n] = NULL;
    return CallOriginal(rPtr, interp, n, args);
}

/*
 * Leaves "may not <verb> fileId "<name>" while in toolkit" in interp and
 * returns TCL_ERROR.
 */

static int
Refuse(Tcl_Interp *interp, const char *verb, const char *name)
{
    Tcl_ResetResult(interp);
    Tcl_AppendResult(interp, "may not ", verb, " fileId \"", name,
	    "\" while in toolkit", NULL);
    return TCL_ERROR;
}

/*
 * close fileId and flush fileId are refused for the console channels;
 * so is closing the one side that a console channel has (close stdin
 * read, close stdout write), which closes all of it. Every other form
 * reaches the saved command.
 */

static int
CloseCmd(ClientData clientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    if ((argc == 2 && (IsConsoleIn(argv[1]) || IsConsoleOut(argv[1])))
	    || (argc == 3 && IsConsoleIn(argv[1])
		&& IsAbbreviation(argv[2], "read"))
	    || (argc == 3 && IsConsoleOut(argv[1])
		&& IsAbbreviation(argv[2], "write"))) {
	return Refuse(interp, "close", argv[1]);
    }
    return CallOriginal((VornReplacedCmd *) clientData, interp, argc, argv);
}

static int
FlushCmd(ClientData clientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    if (argc == 2 && (IsConsoleIn(argv[1]) || IsConsoleOut(argv[1]))) {
	return Refuse(interp, "flush", argv[1]);
    }
    return CallOriginal((VornReplacedCmd *) clientData, interp, argc, argv);
}

/*
 * read refuses standard input named first or second (after -nonewline,
 * or before a count); gets refuses it named first.
 */

static int
ReadCmd(ClientData clientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    if (argc > 1 && IsConsoleIn(argv[1])) {
	return Refuse(interp, "read from", argv[1]);
    }
    if (argc > 2 && IsConsoleIn(argv[2])) {
	return Refuse(interp, "read from", argv[2]);
    }
    return CallOriginal((VornReplacedCmd *) clientData, interp, argc, argv);
}

static int
GetsCmd(ClientData clientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    if (argc > 1 && IsConsoleIn(argv[1])) {
	return Refuse(interp, "gets from", argv[1]);
    }
    return CallOriginal((VornReplacedCmd *) clientData, interp, argc, argv);
}

/*
 * fileevent channelId readable script with a script that is not empty is
 * refused for standard input: the channel's handler would take the
 * console's descriptor from the toolkit's input handler. The event name
 * may be abbreviated, as fileevent allows. Asking for the script and
 * removing it, and every other channel and event, reach the saved
 * command.
 */

static int
FileeventCmd(ClientData clientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    if (argc == 4 && IsConsoleIn(argv[1])
	    && IsAbbreviation(argv[2], "readable") && argv[3][0] != '\0') {
	return Refuse(interp, "fileevent", argv[1]);
    }
    return CallOriginal((VornReplacedCmd *) clientData, interp, argc, argv);
}

/*
 * fcopy and chan copy refuse standard input as the channel to copy from:
 * the copy would read the keys, in the background too with -command.
 * Every other channel reaches the saved command.
 */

static int
FcopyCmd(ClientData clientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    if (argc > 1 && IsConsoleIn(argv[1])) {
	return Refuse(interp, "copy from", argv[1]);
    }
    return CallOriginal((VornReplacedCmd *) clientData, interp, argc, argv);
}

static void
FreeReplacedCmd(ClientData clientData)
{
    Tcl_EventuallyFree(clientData, TCL_DYNAMIC);
}

/*
 * Renames a command through the interpreter's rename, at global level.
 * Returns a Tcl result code; the interpreter's result is changed.
 */

static int
RenameCommand(Tcl_Interp *interp, const char *from, const char *to)
{
    Tcl_Obj *objv[3];
    int code;

    objv[0] = Tcl_NewStringObj("::rename", -1);
    objv[1] = Tcl_NewStringObj(from, -1);
    objv[2] = Tcl_NewStringObj(to, -1);
    for (int i = 0; i < 3; i++) {
	Tcl_IncrRefCount(objv[i]);
    }
    code = Tcl_EvalObjv(interp, 3, objv, TCL_EVAL_GLOBAL);
    for (int i = 0; i < 3; i++) {
	Tcl_DecrRefCount(objv[i]);
    }
    return code;
}

/*
 *----------------------------------------------------------------------
 * RestoreOriginals --
 *	Destroy handler of ".": deletes each replacement that still stands
 *	under its name and gives the saved command its name back. A name
 *	that a script has meanwhile given to a command of its own, or whose
 *	saved command is gone, is left as it is. The interpreter's result
 *	is kept.
 *----------------------------------------------------------------------
 */

static void
RestoreOriginals(ClientData clientData, VornEvent *eventPtr)
{
    Tcl_Interp *interp = (Tcl_Interp *) clientData;
    Tcl_InterpState state;

    if (eventPtr->type != VornDestroy) {
	return;
    }
    state = Tcl_SaveInterpState(interp, TCL_OK);
    for (const ReplacementRow *row = vornReplacementTable; row->name != NULL;
	    row++) {
	Tcl_CmdInfo info, savedInfo;

	if (!Tcl_GetCommandInfo(interp, row->name, &info)
		|| info.proc != row->proc
		|| !Tcl_GetCommandInfo(interp, row->savedName, &savedInfo)) {
	    continue;
	}
	Tcl_DeleteCommand(interp, row->name);
	RenameCommand(interp, row->savedName, row->name);
    }
    Tcl_RestoreInterpState(interp, state);
}

/*
 *----------------------------------------------------------------------
 * VornInstallReplacements --
 *	Renames each command of the table to its saved name and puts the
 *	replacement in its place; arranges for the names to be given
 *	back when "." dies. A command that is missing or cannot be renamed
 *	(the "____" name is taken) keeps its place. The interpreter's
 *	result is reset.
 *----------------------------------------------------------------------
 */

void
VornInstallReplacements(Tcl_Interp *interp, VornMainInfo *mainPtr)
{
    for (const ReplacementRow *row = vornReplacementTable; row->name != NULL;
	    row++) {
	VornReplacedCmd *rPtr;
	Tcl_CmdInfo info;

	rPtr = (VornReplacedCmd *) ckalloc(sizeof(VornReplacedCmd));
	rPtr->mainPtr = mainPtr;
	rPtr->savedName = row->savedName;
	if (!Tcl_GetCommandInfo(interp, row->name, &info)
		|| RenameCommand(interp, row->name, rPtr->savedName)
		!= TCL_OK) {
	    ckfree(rPtr);
	    continue;
	}
	Tcl_CreateCommand(interp, row->name, row->proc, rPtr, FreeReplacedCmd);
    }
    Vorn_CreateEventHandler(mainPtr->winPtr, VornDestroy, RestoreOriginals,
	    interp);
    Tcl_ResetResult(interp);
}

/*
 *----------------------------------------------------------------------
 * UninstalledCmd --
 *	Stands in for every toolkit command but exit after "." is gone.
 *----------------------------------------------------------------------
 */

int
UninstalledCmd(ClientData, Tcl_Interp *interp, int, const char *[])
{
    Tcl_SetResult(interp, (char *) "toolkit uninstalled", TCL_STATIC);
    return TCL_ERROR;
}
