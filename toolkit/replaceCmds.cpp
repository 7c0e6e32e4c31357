/*
 * replaceCmds.cpp --
 *
 *	The interpreter commands that the toolkit puts its own in place of
 *	while it owns the terminal (exec, puts, close, flush, read, gets),
 *	each keeping the interpreter's command under "____" and its name,
 *	and the command that stands in for the toolkit's commands once the
 *	application is gone. For now each replacement hands its arguments
 *	to the saved command unchanged.
 */

#include <stdio.h>
#include <string.h>

#include "toolkit.h"

typedef struct VornReplacedCmd {
    VornMainInfo *mainPtr;
    Tcl_CmdInfo origInfo;
    char savedName[16];		/* "____" and the command's name. */
} VornReplacedCmd;

/*
 * Calls the saved command with the same arguments; its result and code
 * are the replacement's. The saved command is looked up again on every
 * call: a script may have deleted or redefined it, and the information
 * taken at installation would then point at a freed command.
 */

static int
CallOriginal(ClientData clientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    VornReplacedCmd *rPtr = (VornReplacedCmd *) clientData;

    if (!Tcl_GetCommandInfo(interp, rPtr->savedName, &rPtr->origInfo)) {
	Tcl_AppendResult(interp, "invalid command name \"", rPtr->savedName,
		"\"", NULL);
	return TCL_ERROR;
    }
    return rPtr->origInfo.proc(rPtr->origInfo.clientData, interp, argc, argv);
}

static int ExecCmd(ClientData c, Tcl_Interp *i, int n, const char *v[])
	{ return CallOriginal(c, i, n, v); }
static int PutsCmd(ClientData c, Tcl_Interp *i, int n, const char *v[])
	{ return CallOriginal(c, i, n, v); }
static int CloseCmd(ClientData c, Tcl_Interp *i, int n, const char *v[])
	{ return CallOriginal(c, i, n, v); }
static int FlushCmd(ClientData c, Tcl_Interp *i, int n, const char *v[])
	{ return CallOriginal(c, i, n, v); }
static int ReadCmd(ClientData c, Tcl_Interp *i, int n, const char *v[])
	{ return CallOriginal(c, i, n, v); }
static int GetsCmd(ClientData c, Tcl_Interp *i, int n, const char *v[])
	{ return CallOriginal(c, i, n, v); }

typedef struct ReplacementRow {
    const char *name;
    Tcl_CmdProc *proc;
} ReplacementRow;

static const ReplacementRow vornReplacementTable[] = {
    {"exec",	ExecCmd},
    {"puts",	PutsCmd},
    {"close",	CloseCmd},
    {"flush",	FlushCmd},
    {"read",	ReadCmd},
    {"gets",	GetsCmd},
    {NULL,	NULL}
};

static void
FreeReplacedCmd(ClientData clientData)
{
    ckfree(clientData);
}

/*
 *----------------------------------------------------------------------
 * VornInstallReplacements --
 *	Renames each command of the table to "____" and its name and puts
 *	the replacement in its place. A command that cannot be renamed
 *	keeps its place.
 *----------------------------------------------------------------------
 */

void
VornInstallReplacements(Tcl_Interp *interp, VornMainInfo *mainPtr)
{
    for (const ReplacementRow *row = vornReplacementTable; row->name != NULL;
	    row++) {
	VornReplacedCmd *rPtr;
	Tcl_DString saved;

	rPtr = (VornReplacedCmd *) ckalloc(sizeof(VornReplacedCmd));
	rPtr->mainPtr = mainPtr;
	if (!Tcl_GetCommandInfo(interp, row->name, &rPtr->origInfo)) {
	    ckfree(rPtr);
	    continue;
	}
	Tcl_DStringInit(&saved);
	Tcl_DStringAppend(&saved, "____", 4);
	Tcl_DStringAppend(&saved, row->name, -1);
	if (Tcl_VarEval(interp, "rename ", row->name, " ",
		Tcl_DStringValue(&saved), NULL) != TCL_OK) {
	    Tcl_DStringFree(&saved);
	    ckfree(rPtr);
	    continue;
	}
	snprintf(rPtr->savedName, sizeof(rPtr->savedName), "%s",
		Tcl_DStringValue(&saved));
	Tcl_DStringFree(&saved);
	Tcl_CreateCommand(interp, row->name, row->proc, rPtr, FreeReplacedCmd);
    }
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
