/*
 * recorder.cpp --
 *
 *	The recorder command: writes the user's input events (keys, mouse
 *	buttons, barcodes), optionally with the pauses between them, to a
 *	text file, and plays such a file back as if the user were typing.
 *	Recording is a generic handler, so it sees every dispatched event
 *	first, replayed ones too; replay reads the file a line at a time
 *	from idle callbacks and timers and hands each event to the
 *	dispatcher.
 *
 *	A file begins with the line "# VORN-RECORDER" and two more comment
 *	lines (the date, argv0 and argv). Then each line is an event, a
 *	pause ("<Delay> ms"), a comment ("#...") or a Tcl script evaluated
 *	at global level; a line ending in a backslash continues on the
 *	next one. Lines the recorder writes never hold a raw line break
 *	and never end in a backslash, so each stays one line on replay.
 */

#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include "toolkit.h"

#define RECORDER_HEADER	"# VORN-RECORDER"

/* Pauses up to this long are not written; longer ones are cut. */

#define MIN_DELAY	50
#define MAX_DELAY	3600000

/*
 * The one recorder of the process, made by the first recorder command and
 * never freed. Times are milliseconds.
 */

typedef struct RecorderState {
    VornMainInfo *mainPtr;	/* Application of the command; compared,
				 * never used once it is gone. */
    Tcl_Interp *replayInterp;	/* Preserved while replayChannel is open. */
    int timerPending;
    Tcl_TimerToken timer;
    int haveLast;		/* 1 once a line has been recorded. */
    Tcl_WideInt lastTime;	/* When the last line was recorded. */
    Tcl_Channel recordChannel;
    Tcl_Channel replayChannel;
    int withDelay;
    char *replayName;		/* File name as given, for messages. */
    int lineNumber;		/* Physical lines of the replay file read. */
    unsigned int replayGen;	/* Changes whenever a replay starts or ends. */
    VornEvent replayEvent;	/* Event read, waiting to be dispatched... */
    char *replayPath;		/* ...to the window of this path. */
} RecorderState;

static RecorderState *recorderPtr = NULL;

Tcl_WideInt (*vornRecorderClock)(void) = NULL;

static int	RecorderEventProc(ClientData clientData, VornEvent *eventPtr);
static void	ReplayNextLine(ClientData clientData);
static void	ReplayEventProc(ClientData clientData);

/*
 * The time in milliseconds, from the test clock when one is set.
 */

static Tcl_WideInt
RecorderNow(void)
{
    Tcl_Time now;

    if (vornRecorderClock != NULL) {
	return vornRecorderClock();
    }
    Tcl_GetTime(&now);
    return (Tcl_WideInt) now.sec * 1000 + now.usec / 1000;
}

/*
 * 1 while the application the recorder belongs to is alive.
 */

static int
AppAlive(RecorderState *statePtr)
{
    return statePtr->mainPtr != NULL && statePtr->mainPtr == vornMainInfoPtr;
}

/*
 *----------------------------------------------------------------------
 * StopReplay --
 *	Ends the running replay, if any: cancels its timer and its idle
 *	callbacks, closes its file and releases its interpreter. A replay
 *	step still running notices through replayGen.
 *----------------------------------------------------------------------
 */

static void
StopReplay(RecorderState *statePtr)
{
    if (statePtr->replayChannel == NULL) {
	return;
    }
    statePtr->replayGen++;
    if (statePtr->timerPending) {
	Tcl_DeleteTimerHandler(statePtr->timer);
	statePtr->timerPending = 0;
    }
    Tcl_CancelIdleCall(ReplayNextLine, statePtr);
    Tcl_CancelIdleCall(ReplayEventProc, statePtr);
    Tcl_Close(NULL, statePtr->replayChannel);
    statePtr->replayChannel = NULL;
    Tcl_Release(statePtr->replayInterp);
    statePtr->replayInterp = NULL;
    ckfree(statePtr->replayName);
    statePtr->replayName = NULL;
    if (statePtr->replayPath != NULL) {
	ckfree(statePtr->replayPath);
	statePtr->replayPath = NULL;
    }
}

/*
 *----------------------------------------------------------------------
 * OpenFile --
 *	Opens a file named as the user gave it (a leading ~ is expanded)
 *	in the given mode. Returns the channel, or NULL with the
 *	interpreter's message in its result.
 *----------------------------------------------------------------------
 */

static Tcl_Channel
OpenFile(Tcl_Interp *interp, const char *fileName, const char *mode,
	int permissions)
{
    Tcl_DString buffer;
    const char *nativeName;
    Tcl_Channel chan;

    nativeName = Tcl_TranslateFileName(interp, fileName, &buffer);
    if (nativeName == NULL) {
	return NULL;
    }
    chan = Tcl_OpenFileChannel(interp, nativeName, mode, permissions);
    Tcl_DStringFree(&buffer);
    return chan;
}

/*
 *----------------------------------------------------------------------
 * RestrictToOwner --
 *	Takes the group and other permissions off a regular file that was
 *	opened for recording: it gets every key typed, the text of hidden
 *	entries included. A new file is already created that way; this
 *	covers an existing file that was truncated. Devices and pipes are
 *	left alone, and a failure (a file of another owner) is ignored.
 *----------------------------------------------------------------------
 */

static void
RestrictToOwner(Tcl_Channel chan)
{
    ClientData handle;
    struct stat st;
    int fd;

    if (Tcl_GetChannelHandle(chan, TCL_WRITABLE, &handle) != TCL_OK) {
	return;
    }
    fd = (int) (intptr_t) handle;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)
	    && (st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
	(void) fchmod(fd, st.st_mode & S_IRWXU);
    }
}

/*
 *----------------------------------------------------------------------
 * AppendLineText --
 *	Appends text to a header line with its line breaks written as \n
 *	and \r, so that the line stays one line (the rest of it would
 *	otherwise be a script on replay).
 *----------------------------------------------------------------------
 */

static void
AppendLineText(Tcl_DString *dsPtr, const char *text)
{
    const char *p, *start = text;

    for (p = text; *p != '\0'; p++) {
	if (*p == '\n' || *p == '\r') {
	    Tcl_DStringAppend(dsPtr, start, (int) (p - start));
	    Tcl_DStringAppend(dsPtr, (*p == '\n') ? "\\n" : "\\r", 2);
	    start = p + 1;
	}
    }
    Tcl_DStringAppend(dsPtr, start, (int) (p - start));
}

/*
 *----------------------------------------------------------------------
 * AppendListLine --
 *	Appends the words as a Tcl list. A word with a line break is
 *	quoted with backslashes instead of braces, so that the break is
 *	written as \n or \r and the list stays on one line.
 *----------------------------------------------------------------------
 */

static void
AppendListLine(Tcl_DString *dsPtr, int argc, const char *argv[])
{
    for (int i = 0; i < argc; i++) {
	int flags, length = (int) strlen(argv[i]);
	int size = Tcl_ScanElement(argv[i], &flags);
	char *buf;

	if (strpbrk(argv[i], "\n\r") != NULL) {
	    flags |= TCL_DONT_USE_BRACES;
	}

	/* Backslash quoting doubles each byte at most. */
	if (size < 2 * length + 2) {
	    size = 2 * length + 2;
	}
	buf = (char *) ckalloc(size + 1);
	size = Tcl_ConvertElement(argv[i], buf, flags);
	if (i > 0) {
	    Tcl_DStringAppend(dsPtr, " ", 1);
	}
	Tcl_DStringAppend(dsPtr, buf, size);
	ckfree(buf);
    }
}

/*
 *----------------------------------------------------------------------
 * WriteLine --
 *	Writes a line and its line feed to the record file. A line that
 *	ends in a backslash gets a blank after it, or replay would join
 *	the next line to it. Write errors are not reported.
 *----------------------------------------------------------------------
 */

static void
WriteLine(Tcl_Channel chan, Tcl_DString *dsPtr)
{
    int length = Tcl_DStringLength(dsPtr);

    if (length > 0 && Tcl_DStringValue(dsPtr)[length - 1] == '\\') {
	Tcl_DStringAppend(dsPtr, " ", 1);
    }
    Tcl_DStringAppend(dsPtr, "\n", 1);
    Tcl_WriteChars(chan, Tcl_DStringValue(dsPtr), Tcl_DStringLength(dsPtr));
}

/*
 *----------------------------------------------------------------------
 * WriteHeader --
 *	Writes the three header lines: the file's mark, the date, and the
 *	values of argv0 and argv (empty when unset).
 *----------------------------------------------------------------------
 */

static void
WriteHeader(Tcl_Interp *interp, Tcl_Channel chan, const char *date)
{
    Tcl_DString line;
    const char *value;

    Tcl_DStringInit(&line);
    Tcl_DStringAppend(&line, RECORDER_HEADER, -1);
    WriteLine(chan, &line);

    Tcl_DStringSetLength(&line, 0);
    Tcl_DStringAppend(&line, "# ", 2);
    AppendLineText(&line, date);
    WriteLine(chan, &line);

    Tcl_DStringSetLength(&line, 0);
    Tcl_DStringAppend(&line, "# ", 2);
    value = Tcl_GetVar(interp, "argv0", TCL_GLOBAL_ONLY);
    AppendLineText(&line, value != NULL ? value : "");
    Tcl_DStringAppend(&line, " ", 1);
    value = Tcl_GetVar(interp, "argv", TCL_GLOBAL_ONLY);
    AppendLineText(&line, value != NULL ? value : "");
    WriteLine(chan, &line);
    Tcl_DStringFree(&line);
}

/*
 *----------------------------------------------------------------------
 * ReplayCmd --
 *	"recorder replay fileName": checks the file's first line and
 *	starts replaying it in place of a replay that runs.
 *----------------------------------------------------------------------
 */

static int
ReplayCmd(RecorderState *statePtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    Tcl_Channel chan;
    Tcl_DString line;
    int ok;

    if (argc != 3) {
	Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		" replay fileName\"", (char *) NULL);
	return TCL_ERROR;
    }
    chan = OpenFile(interp, argv[2], "r", 0);
    if (chan == NULL) {
	return TCL_ERROR;
    }
    Tcl_DStringInit(&line);
    ok = Tcl_Gets(chan, &line) >= 0 && strncmp(Tcl_DStringValue(&line),
	    RECORDER_HEADER, sizeof(RECORDER_HEADER) - 1) == 0;
    Tcl_DStringFree(&line);
    if (!ok) {
	Tcl_Close(NULL, chan);
	Tcl_SetResult(interp, (char *) "invalid file for replay", TCL_STATIC);
	return TCL_ERROR;
    }

    StopReplay(statePtr);
    statePtr->replayChannel = chan;
    statePtr->replayInterp = interp;
    Tcl_Preserve(interp);
    statePtr->replayName = (char *) ckalloc(strlen(argv[2]) + 1);
    strcpy(statePtr->replayName, argv[2]);
    statePtr->lineNumber = 1;
    statePtr->replayGen++;
    Tcl_DoWhenIdle(ReplayNextLine, statePtr);
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * StartCmd --
 *	"recorder start ?-withdelay? fileName": starts recording into a
 *	new file, or switches a running recording to it (keeping the time
 *	of its last line).
 *----------------------------------------------------------------------
 */

static int
StartCmd(RecorderState *statePtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    Tcl_Channel chan;
    Tcl_DString date;

    if ((argc != 3 && argc != 4)
	    || (argc == 4 && strcmp(argv[2], "-withdelay") != 0)) {
	Tcl_AppendResult(interp, "wrong # or bad args: should be \"",
		argv[0], " start ?-withdelay? fileName\"", (char *) NULL);
	return TCL_ERROR;
    }
    chan = OpenFile(interp, argv[argc - 1], "w", 0600);
    if (chan == NULL) {
	return TCL_ERROR;
    }
    RestrictToOwner(chan);

    /*
     * The date comes first: a clock command of the user's may do
     * anything, even start or stop a recording, before this one is
     * set up.
     */

    Tcl_DStringInit(&date);
    Tcl_Eval(interp, "clock format [clock seconds]");
    Tcl_DStringAppend(&date, Tcl_GetStringResult(interp), -1);
    Tcl_ResetResult(interp);

    if (statePtr->recordChannel == NULL) {
	statePtr->haveLast = 0;
	Vorn_CreateGenericHandler(RecorderEventProc, statePtr);
    } else {
	Tcl_Close(NULL, statePtr->recordChannel);
    }
    statePtr->recordChannel = chan;
    statePtr->withDelay = (argc == 4);
    WriteHeader(interp, chan, Tcl_DStringValue(&date));
    Tcl_Flush(chan);
    Tcl_DStringFree(&date);
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * StopCmd --
 *	"recorder stop ?replay?": ends the recording, or the replay.
 *	Stopping what does not run does nothing.
 *----------------------------------------------------------------------
 */

static int
StopCmd(RecorderState *statePtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    if (argc > 3 || (argc == 3 && strcmp(argv[2], "replay") != 0)) {
	Tcl_AppendResult(interp, "wrong # or bad args: should be \"",
		argv[0], " stop ?replay?\"", (char *) NULL);
	return TCL_ERROR;
    }
    if (argc == 3) {
	StopReplay(statePtr);
    } else if (statePtr->recordChannel != NULL) {
	Tcl_Close(NULL, statePtr->recordChannel);
	statePtr->recordChannel = NULL;
	Vorn_DeleteGenericHandler(RecorderEventProc, statePtr);
    }
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * Vorn_RecorderCmd --
 *	The recorder command: "replay fileName", "start ?-withdelay?
 *	fileName", "stop ?replay?". The first call makes the recorder,
 *	which then belongs to the application of the latest call.
 *----------------------------------------------------------------------
 */

int
Vorn_RecorderCmd(ClientData clientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    VornWindow *mainWin = (VornWindow *) clientData;
    size_t length;

    if (recorderPtr == NULL) {
	recorderPtr = (RecorderState *) ckalloc(sizeof(RecorderState));
	memset(recorderPtr, 0, sizeof(RecorderState));
    }

    /*
     * A later application (the first one was torn down) takes the
     * recorder over; a replay of the old one ends.
     */

    if (recorderPtr->mainPtr != mainWin->mainPtr) {
	StopReplay(recorderPtr);
	recorderPtr->mainPtr = mainWin->mainPtr;
    }
    if (argc < 2) {
	Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		" option ?arg?\"", (char *) NULL);
	return TCL_ERROR;
    }
    length = strlen(argv[1]);
    if (argv[1][0] == 'r' && strncmp(argv[1], "replay", length) == 0) {
	return ReplayCmd(recorderPtr, interp, argc, argv);
    }
    if (argv[1][0] == 's' && length >= 2) {
	if (strncmp(argv[1], "start", length) == 0) {
	    return StartCmd(recorderPtr, interp, argc, argv);
	}
	if (strncmp(argv[1], "stop", length) == 0) {
	    return StopCmd(recorderPtr, interp, argc, argv);
	}
    }
    Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
	    " replay, start, or stop\"", (char *) NULL);
    return TCL_ERROR;
}

/*
 *----------------------------------------------------------------------
 * KeyName --
 *	Returns the name under which a key code is recorded: its key
 *	symbol, "Control-" and a letter for 0..31, "0x%2x" in buf for
 *	other codes up to 255; NULL for a code that cannot be written.
 *----------------------------------------------------------------------
 */

static const char *
KeyName(int code, char *buf, size_t size)
{
    const char *name = Vorn_KeysymToString(code, 1);

    if (strcmp(name, "NoSymbol") != 0) {
	return name;
    }
    if (code >= 1 && code <= 255) {
	snprintf(buf, size, "0x%2x", code);
	return buf;
    }
    return NULL;
}

/*
 *----------------------------------------------------------------------
 * RecorderEventProc --
 *	Generic handler of a recording: writes key, button and barcode
 *	events, with the pause before each when recording with delays.
 *	Returns 0: the event goes on to its window.
 *----------------------------------------------------------------------
 */

static int
RecorderEventProc(ClientData clientData, VornEvent *eventPtr)
{
    RecorderState *statePtr = (RecorderState *) clientData;
    VornMainInfo *mainPtr = vornMainInfoPtr;
    VornWindow *winPtr = eventPtr->window;
    const char *words[7];
    char numbers[5][TCL_INTEGER_SPACE], keyBuf[8];
    Tcl_DString line;
    Tcl_WideInt now;
    int count = 0, wrote = 0;

    if (statePtr->recordChannel == NULL) {
	Vorn_DeleteGenericHandler(RecorderEventProc, statePtr);
	return 0;
    }
    if (!(eventPtr->type & (VornKeyPress | VornButtonPress
	    | VornButtonRelease | VornBarCode))) {
	return 0;
    }
    now = RecorderNow();

    /* A window that is not (or no longer) alive counts as none. */
    if (winPtr != NULL && (mainPtr == NULL || !AppAlive(statePtr)
	    || Tcl_FindHashEntry(&mainPtr->winTable, (char *) winPtr) == NULL)) {
	winPtr = NULL;
    }
    words[1] = (winPtr != NULL) ? winPtr->pathName : "";

    switch (eventPtr->type) {
    case VornKeyPress:
	words[0] = "<Key>";
	words[2] = KeyName(eventPtr->detail, keyBuf, sizeof(keyBuf));
	if (words[2] != NULL) {
	    count = 3;
	}
	break;
    case VornButtonPress:
    case VornButtonRelease: {
	int values[5];

	words[0] = (eventPtr->type == VornButtonPress)
		? "<ButtonPress>" : "<ButtonRelease>";
	values[0] = eventPtr->detail;
	values[1] = VornEventX(eventPtr);
	values[2] = VornEventY(eventPtr);
	values[3] = eventPtr->rootX;
	values[4] = eventPtr->rootY;
	for (int i = 0; i < 5; i++) {
	    snprintf(numbers[i], sizeof(numbers[i]), "%d", values[i]);
	    words[2 + i] = numbers[i];
	}
	count = 7;
	break;
    }
    case VornBarCode:
	words[0] = "<BarCode>";
	words[2] = AppAlive(statePtr) ? VornGetBarcodeData(mainPtr) : NULL;
	if (words[2] != NULL) {
	    count = 3;
	}
	break;
    }

    Tcl_DStringInit(&line);
    if (statePtr->withDelay && statePtr->haveLast) {
	Tcl_WideInt pause = now - statePtr->lastTime;

	if (pause > MIN_DELAY) {
	    char buf[32];

	    snprintf(buf, sizeof(buf), "<Delay> %d",
		    (int) (pause > MAX_DELAY ? MAX_DELAY : pause));
	    Tcl_DStringAppend(&line, buf, -1);
	    WriteLine(statePtr->recordChannel, &line);
	    wrote = 1;
	}
    }
    if (count > 0) {
	Tcl_DStringSetLength(&line, 0);
	AppendListLine(&line, count, words);
	WriteLine(statePtr->recordChannel, &line);
	wrote = 1;
    }
    Tcl_DStringFree(&line);
    if (wrote) {
	Tcl_Flush(statePtr->recordChannel);
	statePtr->lastTime = now;
	statePtr->haveLast = 1;
    }
    return 0;
}

/*
 *----------------------------------------------------------------------
 * ReadLogicalLine --
 *	Reads one line of the replay file into dsPtr (emptied first),
 *	joining the next line to one that ends in a backslash (the
 *	backslash becomes a blank). Returns 1 when a line was read, 0 at
 *	the end of the file.
 *----------------------------------------------------------------------
 */

static int
ReadLogicalLine(RecorderState *statePtr, Tcl_DString *dsPtr)
{
    int length;

    Tcl_DStringSetLength(dsPtr, 0);
    if (Tcl_Gets(statePtr->replayChannel, dsPtr) < 0) {
	return Tcl_DStringLength(dsPtr) > 0;
    }
    statePtr->lineNumber++;
    while ((length = Tcl_DStringLength(dsPtr)) > 0
	    && Tcl_DStringValue(dsPtr)[length - 1] == '\\') {
	Tcl_DStringValue(dsPtr)[length - 1] = ' ';
	if (Tcl_Gets(statePtr->replayChannel, dsPtr) < 0) {
	    break;
	}
	statePtr->lineNumber++;
    }
    return 1;
}

/*
 *----------------------------------------------------------------------
 * KeyCodeOfName --
 *	Returns the key code of a recorded key name: "Control-" and one
 *	byte, "0x" and two hexadecimal places (blanks before the digits
 *	allowed), or a key symbol. -1 for a name that gives no key,
 *	"Control-" names outside the control codes 0..31 included.
 *----------------------------------------------------------------------
 */

static int
KeyCodeOfName(const char *name)
{
    size_t length = strlen(name);
    int code;

    if (length == 9 && strncmp(name, "Control-", 8) == 0) {
	int c = (unsigned char) name[8];

	code = c - 64;
	if (code > 32) {
	    code = c - 96;
	}
	return (code >= 0 && code <= 31) ? code : -1;
    }
    if (length == 4 && name[0] == '0' && name[1] == 'x') {
	int digits = 0;

	code = 0;
	for (int i = 2; i < 4; i++) {
	    char c = name[i];

	    if (c == ' ' && digits == 0) {
		continue;
	    }
	    if (c >= '0' && c <= '9') {
		code = code * 16 + (c - '0');
	    } else if (c >= 'a' && c <= 'f') {
		code = code * 16 + (c - 'a' + 10);
	    } else if (c >= 'A' && c <= 'F') {
		code = code * 16 + (c - 'A' + 10);
	    } else {
		return -1;
	    }
	    digits++;
	}
	return (digits > 0) ? code : -1;
    }
    code = Vorn_StringToKeysym(name);
    return (code < 0) ? -1 : code;
}

/* What one event or delay line of a replay file asks for (the values
 * that VornParseReplayLine returns, as toolkit.h gives them). */

#define LINE_ERROR	0
#define LINE_NONE	1	/* Nothing to replay. */
#define LINE_DELAY	2
#define LINE_EVENT	3

/*
 *----------------------------------------------------------------------
 * ParseEventLine --
 *	Reads a line that begins with "<". For an event, fills *eventPtr
 *	(the window is left to be found by *pathPtr, owned by the line's
 *	split words, when the event is dispatched); for a pause, *delayPtr.
 *	Nothing is filled unless the whole line is good. Returns one of
 *	the LINE_ values; LINE_ERROR leaves a message in interp.
 *----------------------------------------------------------------------
 */

static int
ParseEventLine(Tcl_Interp *interp, VornMainInfo *mainPtr, int argc,
	const char *argv[], VornEvent *eventPtr, int *delayPtr)
{
    static const struct {
	const char *name;
	int type;
	int words;
    } kinds[] = {
	{"<Delay>", 0, 2},
	{"<Key>", VornKeyPress, 3},
	{"<ButtonPress>", VornButtonPress, 7},
	{"<ButtonRelease>", VornButtonRelease, 7},
	{"<BarCode>", VornBarCode, 3},
	{NULL, 0, 0}
    };
    VornEvent event;
    int k, values[5];

    for (k = 0; kinds[k].name != NULL; k++) {
	if (strcmp(argv[0], kinds[k].name) == 0) {
	    break;
	}
    }
    if (kinds[k].name == NULL) {
	return LINE_NONE;
    }
    if (argc != kinds[k].words) {
	Tcl_AppendResult(interp, "wrong # args for ", argv[0], (char *) NULL);
	return LINE_ERROR;
    }
    if (kinds[k].type == 0) {
	return (Vorn_GetInt(interp, argv[1], delayPtr) != TCL_OK)
		? LINE_ERROR : LINE_DELAY;
    }
    if (kinds[k].type == VornBarCode) {
	return LINE_NONE;
    }

    if (argv[1][0] != '\0' && Vorn_NameToWindow(interp, argv[1],
	    mainPtr->winPtr) == NULL) {
	return LINE_ERROR;
    }
    memset(&event, 0, sizeof(event));
    event.type = kinds[k].type;
    if (event.type == VornKeyPress) {
	event.detail = KeyCodeOfName(argv[2]);
	if (event.detail < 0) {
	    return LINE_NONE;
	}
    } else {
	for (int i = 0; i < 5; i++) {
	    if (Vorn_GetInt(interp, argv[2 + i], &values[i]) != TCL_OK) {
		return LINE_ERROR;
	    }
	}
	event.detail = values[0];
	event.u3.x = values[1];
	event.u4.y = values[2];
	event.rootX = values[3];
	event.rootY = values[4];
    }
    if (argv[1][0] == '\0') {
	return LINE_NONE;
    }
    *eventPtr = event;
    return LINE_EVENT;
}

/*
 *----------------------------------------------------------------------
 * VornParseReplayLine --
 *	Reads a replay line that begins with "<" (split as a list, then as
 *	ParseEventLine does). For an event, *pathPtr receives a copy of the
 *	window's path, which the caller frees. Returns one of the LINE_
 *	values; LINE_ERROR leaves a message in interp.
 *----------------------------------------------------------------------
 */

int
VornParseReplayLine(Tcl_Interp *interp, VornMainInfo *mainPtr,
	const char *line, VornEvent *eventPtr, int *delayPtr, char **pathPtr)
{
    int argc, result;
    const char **argv;

    if (Tcl_SplitList(interp, line, &argc, &argv) != TCL_OK) {
	return LINE_ERROR;
    }
    if (argc == 0) {
	Tcl_Free((char *) argv);
	return LINE_NONE;
    }
    result = ParseEventLine(interp, mainPtr, argc, argv, eventPtr,
	    delayPtr);
    if (result == LINE_EVENT) {
	*pathPtr = (char *) ckalloc(strlen(argv[1]) + 1);
	strcpy(*pathPtr, argv[1]);
    }
    Tcl_Free((char *) argv);
    return result;
}

/*
 *----------------------------------------------------------------------
 * ReplayNextLine --
 *	Idle and timer procedure of a replay: evaluates script lines and
 *	skips comments until an event or a pause line. An event waits for
 *	ReplayEventProc at idle; a pause sets a timer for the next line.
 *	An error (reported as a background error naming the line) and
 *	the end of the file end the replay.
 *----------------------------------------------------------------------
 */

static void
ReplayNextLine(ClientData clientData)
{
    RecorderState *statePtr = (RecorderState *) clientData;
    Tcl_Interp *interp = statePtr->replayInterp;
    unsigned int gen = statePtr->replayGen;
    Tcl_DString line;
    VornEvent event;
    int result = LINE_NONE, delay = 0, firstLine = 0, atEnd = 0;

    statePtr->timerPending = 0;
    if (statePtr->replayChannel == NULL) {
	return;
    }
    if (!AppAlive(statePtr) || Tcl_InterpDeleted(interp)) {
	StopReplay(statePtr);
	return;
    }

    Tcl_Preserve(interp);
    Tcl_DStringInit(&line);
    for (;;) {
	const char *p;

	firstLine = statePtr->lineNumber + 1;
	if (!ReadLogicalLine(statePtr, &line)) {
	    atEnd = 1;
	    break;
	}
	for (p = Tcl_DStringValue(&line); *p == ' ' || *p == '\t'; p++) {
	    /* Leading blanks do not count. */
	}
	if (*p == '#') {
	    continue;
	}
	if (*p == '<') {
	    char *path = NULL;

	    result = VornParseReplayLine(interp, statePtr->mainPtr, p,
		    &event, &delay, &path);
	    if (result == LINE_EVENT) {
		VORN_ASSERT(statePtr->replayPath == NULL, "ReplayNextLine");
		statePtr->replayPath = path;
		statePtr->replayEvent = event;
	    }
	    break;
	}
	if (Tcl_EvalEx(interp, Tcl_DStringValue(&line), -1, TCL_EVAL_GLOBAL)
		!= TCL_OK) {
	    result = LINE_ERROR;
	    break;
	}
	Tcl_ResetResult(interp);

	/*
	 * The script may have stopped or replaced this replay, or torn
	 * the application down.
	 */

	if (statePtr->replayGen != gen) {
	    goto done;
	}
	if (!AppAlive(statePtr)) {
	    StopReplay(statePtr);
	    goto done;
	}
    }

    if (atEnd) {
	StopReplay(statePtr);
    } else if (result == LINE_ERROR) {
	char msg[64 + TCL_INTEGER_SPACE];

	snprintf(msg, sizeof(msg), "\n    (line %d of replay file \"",
		firstLine);
	Tcl_AddErrorInfo(interp, msg);
	Tcl_AddErrorInfo(interp, statePtr->replayName);
	Tcl_AddErrorInfo(interp, "\")");
	Tcl_BackgroundError(interp);
	Tcl_ResetResult(interp);
	StopReplay(statePtr);
    } else if (result == LINE_EVENT) {
	Tcl_DoWhenIdle(ReplayEventProc, statePtr);
    } else if (result == LINE_DELAY && delay > 0) {
	statePtr->timerPending = 1;
	statePtr->timer = Tcl_CreateTimerHandler(delay, ReplayNextLine,
		statePtr);
    } else {
	Tcl_DoWhenIdle(ReplayNextLine, statePtr);
    }

  done:
    Tcl_DStringFree(&line);
    Tcl_Release(interp);
}

/*
 *----------------------------------------------------------------------
 * ReplayEventProc --
 *	Idle procedure: dispatches the event read by ReplayNextLine to the
 *	window of its path as it is now (an event for a window that has
 *	gone meanwhile is skipped), and has the next line read at the
 *	idle time after it.
 *----------------------------------------------------------------------
 */

static void
ReplayEventProc(ClientData clientData)
{
    RecorderState *statePtr = (RecorderState *) clientData;
    VornMainInfo *mainPtr = statePtr->mainPtr;
    VornEvent event = statePtr->replayEvent;

    if (statePtr->replayChannel == NULL || statePtr->replayPath == NULL) {
	return;
    }
    if (!AppAlive(statePtr)) {
	StopReplay(statePtr);
	return;
    }
    Tcl_DoWhenIdle(ReplayNextLine, statePtr);
    event.window = Vorn_NameToWindow(NULL, statePtr->replayPath,
	    mainPtr->winPtr);
    ckfree(statePtr->replayPath);
    statePtr->replayPath = NULL;
    if (event.window != NULL) {
	Vorn_HandleEvent(mainPtr, &event);
    }
}
