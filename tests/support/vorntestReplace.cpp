/*
 * vorntestReplace.cpp --
 *
 *	Test-support commands for the replaced channel and exec commands:
 *	standard error caught in a file, the process's interrupt action, and
 *	a new application started in the same interpreter.
 */

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "toolkit.h"

/* The process's own standard error while it is sent to a file. */

static int savedStderr = -1;

/*
 *----------------------------------------------------------------------
 * TestreplaceCmd --
 *	testreplace stderr ?file?: with a file, sends the process's standard
 *	error (descriptor 2) to it, emptied first; without, puts the real
 *	one back.
 *	testreplace sigint: the current action of the interrupt signal:
 *	"default", "ignore" or "handler" and the handler's address.
 *	testreplace init: runs the toolkit's package initialisation in this
 *	interpreter again, which starts a new application once "." is gone.
 *----------------------------------------------------------------------
 */

static int
TestreplaceCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    if (argc >= 2 && strcmp(argv[1], "stderr") == 0 && argc <= 3) {
	Tcl_Channel errChan = Tcl_GetStdChannel(TCL_STDERR);

	if (errChan != NULL) {
	    Tcl_Flush(errChan);
	}
	if (argc == 3) {
	    int fd = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0600);

	    if (fd < 0) {
		Tcl_AppendResult(interp, "cannot open \"", argv[2], "\"", NULL);
		return TCL_ERROR;
	    }
	    if (savedStderr < 0) {
		savedStderr = dup(2);
	    }
	    dup2(fd, 2);
	    close(fd);
	} else if (savedStderr >= 0) {
	    dup2(savedStderr, 2);
	    close(savedStderr);
	    savedStderr = -1;
	}
	return TCL_OK;
    }
    if (argc == 2 && strcmp(argv[1], "sigint") == 0) {
	struct sigaction sa;
	char buf[64];

	sigaction(SIGINT, NULL, &sa);
	if (sa.sa_handler == SIG_DFL) {
	    Tcl_SetResult(interp, (char *) "default", TCL_STATIC);
	} else if (sa.sa_handler == SIG_IGN) {
	    Tcl_SetResult(interp, (char *) "ignore", TCL_STATIC);
	} else {
	    snprintf(buf, sizeof(buf), "handler %p", (void *) sa.sa_handler);
	    Tcl_SetResult(interp, buf, TCL_VOLATILE);
	}
	return TCL_OK;
    }
    if (argc == 2 && strcmp(argv[1], "init") == 0) {
	return Vorn_Init(interp);
    }
    Tcl_AppendResult(interp, "usage: testreplace stderr ?file? | sigint | init",
	    NULL);
    return TCL_ERROR;
}

extern "C" int
VorntestReplace_Init(Tcl_Interp *interp)
{
    Tcl_CreateCommand(interp, "testreplace", TestreplaceCmd, NULL, NULL);
    return TCL_OK;
}
