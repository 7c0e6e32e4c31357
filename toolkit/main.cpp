/*
 * main.cpp --
 *
 *	Start-up and main loop of the windowing shell: the toolkit's main
 *	procedure (interpreter, terminal check, command line, script or
 *	start-up file), the toolkit's package initialisation and the loop
 *	that serves events while the application exists.
 */

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "toolkit.h"

static Tcl_Interp *vornInterp = NULL;

/*
 * Finds and sources the library script through tcl_findLibrary. When no
 * folder holds a usable one, the message also says how to name the folder.
 */

static const char initScript[] =
    "proc init {} {\n"
    "    global vorn_library vorn_version\n"
    "    rename init {}\n"
    "    if {[catch {tcl_findLibrary vorn $vorn_version 0 vorn.tcl"
    " VORN_LIBRARY vorn_library} msg opts]} {\n"
    "        if {[string match {Can't find a usable*} $msg]} {\n"
    "            append msg \"\\nVORN_LIBRARY names the folder that holds"
    " vorn.tcl.\"\n"
    "            dict unset opts -errorinfo\n"
    "        }\n"
    "        return -options $opts $msg\n"
    "    }\n"
    "}\n"
    "init";

/*
 *----------------------------------------------------------------------
 * VornPanicProc --
 *	Gives the terminal back before the panic message is written, so
 *	that the message can be read and the terminal stays usable.
 *----------------------------------------------------------------------
 */

static void
VornPanicProc(const char *format, ...)
{
    va_list ap;

    Vc_EmergencyRestore();
    va_start(ap, format);
    vfprintf(stderr, format, ap);
    va_end(ap);
    fputc('\n', stderr);
    fflush(stderr);
    abort();
}

static void
WriteStderr(const char *text)
{
    Tcl_Channel errChannel = Tcl_GetStdChannel(TCL_STDERR);

    if (errChannel != NULL) {
	Tcl_WriteChars(errChannel, text, -1);
	Tcl_WriteChars(errChannel, "\n", 1);
	Tcl_Flush(errChannel);
    }
}

/*
 * Ends the process with status 1 after writing msg (when there is one).
 * While the application exists its screen would hide the message (and
 * clear it on the way out), so the application is torn down first and
 * the message written to the terminal in its normal state.
 */

static void
ErrorEnding(Tcl_Interp *interp, const char *msg)
{
    Tcl_DString copy;

    Tcl_DStringInit(&copy);
    if (msg != NULL) {
	Tcl_DStringAppend(&copy, msg, -1);
    }
    if (vornMainInfoPtr != NULL) {
	vornMainInfoPtr->flags &= ~VORN_NO_CLEAR;
	Vorn_DestroyWindow(vornMainInfoPtr->winPtr);
    }
    if (msg != NULL) {
	WriteStderr(Tcl_DStringValue(&copy));
    }
    Tcl_DStringFree(&copy);
    Tcl_Eval(interp, "exit 1");
    Tcl_Exit(1);
}

/*
 *----------------------------------------------------------------------
 * Vorn_Main --
 *	The toolkit's main procedure. Never returns.
 *----------------------------------------------------------------------
 */

void
Vorn_Main(int argc, char **argv, Tcl_AppInitProc *appInitProc)
{
    Tcl_Interp *interp;
    const char *fileName = NULL;
    char *args;
    char buf[32];

    Tcl_SetPanicProc(VornPanicProc);
    VornInstallNotifier();
    Tcl_FindExecutable(argv[0]);
    interp = Tcl_CreateInterp();
    vornInterp = interp;

    if (!isatty(0) || !isatty(1)) {
	WriteStderr("standard input/output must be terminal");
	Tcl_Eval(interp, "exit 1");
	Tcl_Exit(1);
    }

    if (argc > 1) {
	fileName = argv[1];
	argc--;
	argv++;
    }
    args = Tcl_Merge(argc - 1, (const char **) argv + 1);
    Tcl_SetVar2(interp, "argv", NULL, args, TCL_GLOBAL_ONLY);
    ckfree(args);
    snprintf(buf, sizeof(buf), "%d", argc - 1);
    Tcl_SetVar2(interp, "argc", NULL, buf, TCL_GLOBAL_ONLY);
    Tcl_SetVar2(interp, "argv0", NULL, (fileName != NULL) ? fileName : argv[0],
	    TCL_GLOBAL_ONLY);
    Tcl_SetVar2(interp, "tcl_interactive", NULL,
	    (fileName != NULL) ? "0" : "1", TCL_GLOBAL_ONLY);

    if (appInitProc(interp) != TCL_OK) {
	Tcl_DString msg;
	const char *errorInfo = Tcl_GetVar2(interp, "errorInfo", NULL,
		TCL_GLOBAL_ONLY);

	Tcl_DStringInit(&msg);
	Tcl_DStringAppend(&msg,
		"application-specific initialization failed: ", -1);
	Tcl_DStringAppend(&msg, Tcl_GetStringResult(interp), -1);
	if (errorInfo != NULL) {
	    Tcl_DStringAppend(&msg, "\n", 1);
	    Tcl_DStringAppend(&msg, errorInfo, -1);
	}
	ErrorEnding(interp, Tcl_DStringValue(&msg));
    }

    if (fileName != NULL) {
	Tcl_Obj *cmd[2];
	int code;

	cmd[0] = Tcl_NewStringObj("source", -1);
	cmd[1] = Tcl_NewStringObj(fileName, -1);
	Tcl_IncrRefCount(cmd[0]);
	Tcl_IncrRefCount(cmd[1]);
	code = Tcl_EvalObjv(interp, 2, cmd, TCL_EVAL_GLOBAL);
	Tcl_DecrRefCount(cmd[0]);
	Tcl_DecrRefCount(cmd[1]);
	if (code != TCL_OK) {
	    const char *msg = Tcl_GetVar2(interp, "errorInfo", NULL,
		    TCL_GLOBAL_ONLY);
	    if (msg == NULL) {
		msg = Tcl_GetStringResult(interp);
	    }
	    ErrorEnding(interp, msg);
	}
	Tcl_ResetResult(interp);
    } else {
	const char *rcName = Tcl_GetVar2(interp, "tcl_rcFileName", NULL,
		TCL_GLOBAL_ONLY);

	if (rcName != NULL) {
	    Tcl_DString buffer;
	    const char *fullName = Tcl_TranslateFileName(interp, rcName,
		    &buffer);

	    if (fullName == NULL) {
		WriteStderr(Tcl_GetStringResult(interp));
	    } else {
		Tcl_Channel c = Tcl_OpenFileChannel(NULL, fullName, "r", 0);

		if (c != NULL) {
		    Tcl_Close(NULL, c);
		    if (Tcl_EvalFile(interp, fullName) != TCL_OK) {
			WriteStderr(Tcl_GetStringResult(interp));
		    }
		}
		Tcl_DStringFree(&buffer);
	    }
	}
    }

    Vorn_MainLoop();
    Tcl_Eval(interp, "exit");
    Tcl_Exit(1);
}

/*
 *----------------------------------------------------------------------
 * Vorn_Init --
 *	The toolkit's package initialisation: the application and ".", the
 *	package, and the library script. Returns a Tcl result code.
 *----------------------------------------------------------------------
 */

int
Vorn_Init(Tcl_Interp *interp)
{
    const char *argv0 = Tcl_GetVar2(interp, "argv0", NULL, TCL_GLOBAL_ONLY);
    const char *tail;
    char *className;

    if (argv0 == NULL || argv0[0] == '\0') {
	argv0 = "Vorn";
    }
    tail = strrchr(argv0, '/');
    tail = (tail != NULL) ? tail + 1 : argv0;
    className = (char *) ckalloc(strlen(tail) + 1);
    strcpy(className, tail);
    if (className[0] >= 'a' && className[0] <= 'z') {
	className[0] = (char) (className[0] - 'a' + 'A');
    }
    if (Vorn_CreateMainWindow(interp, className) == NULL
	    && vornMainInfoPtr == NULL) {
	/*
	 * Not a second application: the screen could not start. Say why,
	 * instead of failing later on a missing variable.
	 */

	const char *term = getenv("TERM");

	ckfree(className);
	Tcl_AppendResult(interp, "cannot start the screen on terminal type \"",
		(term != NULL && *term != '\0') ? term : "vt100", "\"", NULL);
	return TCL_ERROR;
    }
    ckfree(className);

    if (Tcl_PkgRequireEx(interp, "Tcl", "8.6", 0, NULL) == NULL) {
	return TCL_ERROR;
    }
    if (Tcl_PkgProvideEx(interp, "Vorn", VORN_VERSION, NULL) != TCL_OK) {
	return TCL_ERROR;
    }
    return Tcl_Eval(interp, initScript);
}

/*
 *----------------------------------------------------------------------
 * Vorn_MainLoop --
 *	Serves events until the application is gone.
 *----------------------------------------------------------------------
 */

void
Vorn_MainLoop(void)
{
    while (vornMainInfoPtr != NULL) {
	Tcl_DoOneEvent(0);
    }
}
