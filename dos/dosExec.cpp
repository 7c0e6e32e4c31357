/*
 * dosExec.cpp --
 *
 *	The exec command of a system that runs one program at a time and
 *	has no pipes between processes: the words become one command line
 *	for the command processor, a here-document reaches the program
 *	through the file "_tclexe_._in", and the program's standard output
 *	comes back through the file "_tclexe_.out", both in the current
 *	directory. Redirections and pipes written in the words are the
 *	command processor's business. The host services come from
 *	doshostExec.h.
 */

#include <errno.h>
#include <stdio.h>

#include "dos.h"
#include "doshostExec.h"

#define EXEC_IN_FILE	"_tclexe_._in"
#define EXEC_OUT_FILE	"_tclexe_.out"

static const char *const execSwitches[] = {
    "-ignorestderr", "-keepnewline", "--", NULL
};
enum ExecSwitch {
    EXEC_IGNORESTDERR, EXEC_KEEPNEWLINE, EXEC_LAST
};

static int	WriteHereDocument(FILE *f, const char *text, int length);
static void	ReadOutput(Tcl_Interp *interp, FILE *f, int keepNewline);

/*
 *----------------------------------------------------------------------
 * DosExecObjCmd --
 *	"exec ?switches? arg ?arg ...?": joins the words into one command
 *	line, runs it through the command processor with DosSystem and
 *	returns what the program wrote to its standard output, less one
 *	final newline unless -keepnewline is given. The program's exit
 *	status is not looked at. Writes and removes the two temporary files
 *	in the current directory.
 *----------------------------------------------------------------------
 */

int
DosExecObjCmd(ClientData, Tcl_Interp *interp, int objc,
	Tcl_Obj *const objv[])
{
    Tcl_DString line;
    const char *hereText = NULL;	/* Text of the last here-document. */
    int hereLength = 0;
    FILE *f;
    int i, first, index, keepNewline = 0, redirected = 0, status, err;
    unsigned int savedFlags;

    for (i = 1; i < objc; i++) {
	if (Tcl_GetString(objv[i])[0] != '-') {
	    break;
	}
	if (Tcl_GetIndexFromObjStruct(interp, objv[i], execSwitches,
		sizeof(char *), "switch", TCL_EXACT, &index) != TCL_OK) {
	    return TCL_ERROR;
	}
	if (index == EXEC_KEEPNEWLINE) {
	    keepNewline = 1;
	} else if (index == EXEC_LAST) {
	    i++;
	    break;
	}
    }
    if (i >= objc) {
	Tcl_WrongNumArgs(interp, 1, objv, "?switches? arg ?arg ...?");
	return TCL_ERROR;
    }

    /*
     * Join the words with one blank between each two. A here-document
     * word and its text add nothing, but the blanks at their place stay.
     */

    Tcl_DStringInit(&line);
    for (first = i; i < objc; i++) {
	const char *word = Tcl_GetString(objv[i]);

	if (i > first) {
	    Tcl_DStringAppend(&line, " ", 1);
	}
	if (word[0] == '<' && word[1] == '<') {
	    if (word[2] != '\0') {
		hereText = Tcl_GetStringFromObj(objv[i], &hereLength) + 2;
		hereLength -= 2;
	    } else if (i + 1 < objc) {
		i++;
		hereText = Tcl_GetStringFromObj(objv[i], &hereLength);
	    } else {
		hereText = "";
		hereLength = 0;
	    }
	    continue;
	}
	if (word[0] == '>') {
	    redirected = 1;
	}
	Tcl_DStringAppend(&line, word, -1);
    }

    if (hereText != NULL) {
	f = DosCreateTempFile(EXEC_IN_FILE);
	if (f == NULL || WriteHereDocument(f, hereText, hereLength) != TCL_OK) {
	    Tcl_DStringFree(&line);
	    Tcl_AppendResult(interp, Tcl_GetString(objv[0]),
		    " cannot create exec stdin here ", EXEC_IN_FILE, NULL);
	    return TCL_ERROR;
	}
	Tcl_DStringAppend(&line, " < " EXEC_IN_FILE, -1);
    }
    if (!redirected) {
	/*
	 * The output file is made here, not by the command processor, so
	 * that whatever stood under its name is not written through.
	 */

	f = DosCreateTempFile(EXEC_OUT_FILE);
	if (f == NULL) {
	    Tcl_DStringFree(&line);
	    if (hereText != NULL) {
		remove(EXEC_IN_FILE);
	    }
	    Tcl_AppendResult(interp, Tcl_GetString(objv[0]),
		    " cannot read exec stdout from ", EXEC_OUT_FILE, NULL);
	    return TCL_ERROR;
	}
	fclose(f);
	Tcl_DStringAppend(&line, " > " EXEC_OUT_FILE, -1);
    }

    savedFlags = dosSystemFlags;
    dosSystemFlags &= ~DOS_SYSTEM_REDIRECT;
    status = DosSystem(Tcl_DStringValue(&line));
    err = errno;
    dosSystemFlags = savedFlags;
    Tcl_DStringFree(&line);
    if (hereText != NULL) {
	remove(EXEC_IN_FILE);
    }

    if (status == -1) {
	/* The host could not run the line at all (see DosSystem). */

	if (!redirected) {
	    remove(EXEC_OUT_FILE);
	}
	Tcl_SetErrno(err);
	Tcl_AppendResult(interp, Tcl_GetString(objv[0]),
		" cannot run exec command line: ", Tcl_PosixError(interp),
		NULL);
	return TCL_ERROR;
    }
    if (redirected) {
	return TCL_OK;
    }

    f = DosOpenTempFile(EXEC_OUT_FILE);
    if (f == NULL) {
	Tcl_AppendResult(interp, Tcl_GetString(objv[0]),
		" cannot read exec stdout from ", EXEC_OUT_FILE, NULL);
	return TCL_ERROR;
    }
    ReadOutput(interp, f, keepNewline);
    fclose(f);
    remove(EXEC_OUT_FILE);
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * WriteHereDocument --
 *	Writes the length bytes of text to f and closes f. The interpreter
 *	keeps the character U+0000 as the two bytes C0 80; the program gets
 *	it as a zero byte. Returns TCL_OK, or TCL_ERROR when the file could
 *	not be written in full, in which case it is removed.
 *----------------------------------------------------------------------
 */

static int
WriteHereDocument(FILE *f, const char *text, int length)
{
    int i, failed = 0;

    for (i = 0; i < length && !failed; i++) {
	unsigned char c = (unsigned char) text[i];

	if (c == 0xC0 && i + 1 < length && (unsigned char) text[i + 1] == 0x80) {
	    c = 0;
	    i++;
	}
	failed = (fputc(c, f) == EOF);
    }
    if (fclose(f) != 0) {
	failed = 1;
    }
    if (failed) {
	remove(EXEC_IN_FILE);
	return TCL_ERROR;
    }
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * ReadOutput --
 *	Reads f to its end and makes the bytes the interpreter's result,
 *	less one final newline unless keepNewline. Only the end of the file
 *	(or a read error) ends the reading. The bytes are taken as UTF-8
 *	once they are all in, so that a character split between two reads
 *	stays whole; a zero byte becomes U+0000 and a byte that is not UTF-8
 *	the character of its value, as the interpreter reads such bytes
 *	anyway, but in the form it keeps strings in.
 *----------------------------------------------------------------------
 */

static void
ReadOutput(Tcl_Interp *interp, FILE *f, int keepNewline)
{
    char buf[4096];
    Tcl_DString bytes, text;
    Tcl_Encoding utf8;
    size_t n;
    int length;

    Tcl_DStringInit(&bytes);
    while ((n = fread(buf, 1, sizeof(buf), f)) > 0) {
	Tcl_DStringAppend(&bytes, buf, (int) n);
    }
    length = Tcl_DStringLength(&bytes);
    if (!keepNewline && length > 0
	    && Tcl_DStringValue(&bytes)[length - 1] == '\n') {
	Tcl_DStringSetLength(&bytes, length - 1);
    }
    utf8 = Tcl_GetEncoding(NULL, "utf-8");
    Tcl_ExternalToUtfDString(utf8, Tcl_DStringValue(&bytes),
	    Tcl_DStringLength(&bytes), &text);
    Tcl_FreeEncoding(utf8);
    Tcl_DStringFree(&bytes);
    Tcl_DStringResult(interp, &text);
}

/*
 *----------------------------------------------------------------------
 * DosInstallExec --
 *	Makes DosExecObjCmd the interpreter's exec, in place of the
 *	library's own; a safe interpreter gets none.
 *----------------------------------------------------------------------
 */

void
DosInstallExec(Tcl_Interp *interp)
{
    if (Tcl_IsSafe(interp)) {
	return;
    }
    Tcl_CreateObjCommand(interp, "exec", DosExecObjCmd, NULL, NULL);
}
