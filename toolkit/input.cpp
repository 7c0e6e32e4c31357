/*
 * input.cpp --
 *
 *	Console input. VornInputProc is the file handler on standard input:
 *	it reads what the curses layer has, decodes UTF-8 sequences on a
 *	UTF-8 terminal, recognises xterm mouse reports, gathers barcodes in
 *	barcode mode and queues key and button events. Also the barcode
 *	time-out, the barcode text for %A and the recorder, and the
 *	"barcode" subcommand of curses.
 */

#include "toolkit.h"

#include <limits.h>
#include <stdio.h>
#include <string.h>

/*
 * Consecutive reads of standard input that found nothing, and the mouse
 * button held down according to the mouse reports (0 for none).
 */

static int emptyReads = 0;
static int pressedButton = 0;

#define MAX_EMPTY_READS	100

/*
 * A completed barcode waiting in the event queue, with its text.
 */

typedef struct BarcodeEvent {
    Tcl_Event header;
    VornMainInfo *mainPtr;
    char text[VORN_BARCODE_SIZE];
} BarcodeEvent;

/*
 * The text of the barcode being dispatched, NULL when none.
 */

static const char *deliveringText = NULL;

static int	BarcodeEventProc(Tcl_Event *evPtr, int flags);

/*
 * Tcl_DeleteEvents filter: a queued barcode of the application given as
 * clientData.
 */

static int
QueuedBarcodeOfApp(Tcl_Event *evPtr, ClientData clientData)
{
    return evPtr->proc == BarcodeEventProc
	    && ((BarcodeEvent *) evPtr)->mainPtr == (VornMainInfo *) clientData;
}
static void	BarcodeTimeoutProc(ClientData clientData);
static int	BarcodeInput(VornMainInfo *mainPtr, int c, int decoded,
		    Tcl_UniChar uc);
static Tcl_UniChar DecodeUtf8(int lead);
static int	MouseReport(VornMainInfo *mainPtr, int c);
static int	ReadReportByte(void);

/*
 *----------------------------------------------------------------------
 *
 * VornInputProc --
 *
 *	File handler on descriptor 0. Reads values from the curses layer
 *	until none is left and turns each into an event: a queued
 *	KeyPress for the window focused when it is dispatched, a queued
 *	button event from an xterm mouse report, or, in barcode mode, a
 *	queued BarCode event, which also goes to the window focused when
 *	it is dispatched. A call that finds nothing at all counts as an
 *	empty read; more than MAX_EMPTY_READS of those in a row (a closed
 *	terminal) end the program with status 99.
 *
 * Results:
 *	None.
 *
 * Side effects:
 *	Queues events, dispatches barcodes, may resize "." or exit.
 *
 *----------------------------------------------------------------------
 */

void
VornInputProc(
    ClientData clientData,
    int mask)
{
    VornMainInfo *mainPtr = (VornMainInfo *) clientData;
    int first = 1;

    if (!(mask & TCL_READABLE)) {
	return;
    }

    for (;;) {
	VornEvent event;
	Tcl_UniChar uc = 0;
	int c, decoded = 0;

	/*
	 * A barcode script or a resize handler may have torn the
	 * application down.
	 */

	if (mainPtr == NULL || mainPtr != vornMainInfoPtr) {
	    return;
	}

	c = Vc_GetKey();
	if (c == VC_ERR) {
	    if (first && ++emptyReads > MAX_EMPTY_READS) {
		Tcl_Interp *interp = mainPtr->interp;

		Tcl_Eval(interp, "exit 99");
		Tcl_Exit(99);
	    }
	    return;
	}
	first = 0;
	emptyReads = 0;

	if (c == VC_KEY_RESIZE) {
	    VornFitMainWindow(mainPtr);
	    continue;
	}
	if (c == VC_KEY_NONE) {
	    continue;
	}

	if (mainPtr->encoding == NULL && c >= 0xC0 && c <= 0xFF) {
	    uc = DecodeUtf8(c);
	    decoded = 1;
	}

	if ((mainPtr->flags & VORN_BARCODE_MODE)
		&& BarcodeInput(mainPtr, c, decoded, uc)) {
	    continue;
	}

	if (!decoded && (mainPtr->flags & VORN_MOUSE_REPORTS)
		&& (c == 0x1B || c == 0x9B) && MouseReport(mainPtr, c)) {
	    continue;
	}

	/*
	 * The key goes to the focus window of the moment it is dispatched:
	 * a key read together with the Tab before it must reach the
	 * window that Tab moves the focus to.
	 */

	memset(&event, 0, sizeof(event));
	event.type = VornKeyPress;
	if (decoded) {
	    event.detail = 0;
	    event.u3.hasChar = 1;
	    event.u4.ch = uc;
	} else {
	    event.detail = c;
	    event.u3.hasChar = (mainPtr->encoding == NULL
		    && c >= 0x20 && c <= 0xFF);
	    event.u4.ch = c;
	}
	VornQueueFocusEvent(mainPtr, &event);
    }
}

/*
 *----------------------------------------------------------------------
 *
 * DecodeUtf8 --
 *
 *	Collects the rest of a UTF-8 sequence whose lead byte was read and
 *	decodes it. Reads do not wait: the sequence ends at an empty read,
 *	at a value that is no continuation byte (pushed back for the next
 *	read) or at its full length (one more continuation byte read then
 *	is dropped).
 *
 * Results:
 *	The decoded character; a short or broken sequence decodes as the
 *	interpreter's rules for malformed UTF-8 give.
 *
 * Side effects:
 *	Reads from the curses layer, may push one value back.
 *
 *----------------------------------------------------------------------
 */

static Tcl_UniChar
DecodeUtf8(
    int lead)
{
    char buf[8];
    int len, n = 0, v;
    Tcl_UniChar uc = 0;

    if (lead <= 0xDF) {
	len = 2;
    } else if (lead <= 0xEF) {
	len = 3;
    } else if (lead <= 0xF7) {
	len = 4;
    } else if (lead <= 0xFB) {
	len = 5;
    } else {
	len = 6;
    }

    buf[n++] = (char) lead;
    for (;;) {
	v = Vc_GetKey();
	if (v == VC_ERR) {
	    break;
	}
	if (v < 0x80 || v > 0xBF) {
	    if (v != VC_KEY_NONE) {
		Vc_UngetKey(v);
	    }
	    break;
	}
	if (n >= len) {
	    break;
	}
	buf[n++] = (char) v;
    }
    buf[n] = '\0';
    Tcl_UtfToUniChar(buf, &uc);
    return uc;
}

/*
 *----------------------------------------------------------------------
 *
 * BarcodeInput --
 *
 *	Offers one input value to the barcode reader. The start character
 *	begins a barcode and starts its time-out; the end character
 *	dispatches the BarCode event for the focus window; anything in
 *	between is collected. A decoded character never counts as a start
 *	or end character.
 *
 * Results:
 *	1 when the reader took the value, 0 when it is ordinary input.
 *
 * Side effects:
 *	Changes the barcode record, starts or stops its timer, dispatches
 *	a BarCode event (which may do anything, including tearing the
 *	application down).
 *
 *----------------------------------------------------------------------
 */

static int
BarcodeInput(
    VornMainInfo *mainPtr,
    int c,
    int decoded,
    Tcl_UniChar uc)
{
    VornBarcode *bPtr = mainPtr->barcodePtr;

    if (bPtr->pos < 0 && (decoded || c != bPtr->startChar)) {
	return 0;
    }

    if (!decoded && c == bPtr->startChar) {
	if (bPtr->timer != NULL) {
	    Tcl_DeleteTimerHandler(bPtr->timer);
	}
	bPtr->timer = Tcl_CreateTimerHandler(bPtr->timeout,
		BarcodeTimeoutProc, (ClientData) mainPtr);
	bPtr->pos = 0;
	bPtr->len = 0;
	return 1;
    }

    if (!decoded && c == bPtr->endChar) {
	BarcodeEvent *bevPtr;

	if (bPtr->timer != NULL) {
	    Tcl_DeleteTimerHandler(bPtr->timer);
	    bPtr->timer = NULL;
	}

	/*
	 * The barcode is queued with the keys, so that it keeps its place
	 * among the keys read before and after it, and the reader is ready
	 * for the next one at once.
	 */

	bevPtr = (BarcodeEvent *) ckalloc(sizeof(BarcodeEvent));
	bevPtr->header.proc = BarcodeEventProc;
	bevPtr->header.nextPtr = NULL;
	bevPtr->mainPtr = mainPtr;
	memcpy(bevPtr->text, bPtr->buf, (size_t) bPtr->len);
	bevPtr->text[bPtr->len] = '\0';
	Tcl_QueueEvent((Tcl_Event *) bevPtr, TCL_QUEUE_TAIL);
	bPtr->pos = -1;
	return 1;
    }

    if (bPtr->pos >= VORN_BARCODE_MAX) {
	if (bPtr->pos < INT_MAX) {
	    bPtr->pos++;
	}
	return 1;
    }
    if (mainPtr->encoding != NULL) {
	/*
	 * The terminal's byte as UTF-8; the limit counts the bytes stored,
	 * and a character that does not fit ends the text.
	 */

	char byte = (char) (c & 0xff);
	char utf[8 + TCL_UTF_MAX];
	int n = 0;

	Tcl_ExternalToUtf(NULL, mainPtr->encoding, &byte, 1, 0, NULL,
		utf, 8, NULL, &n, NULL);
	if (bPtr->pos + n < VORN_BARCODE_MAX) {
	    memcpy(bPtr->buf + bPtr->len, utf, (size_t) n);
	    bPtr->len += n;
	}
	bPtr->pos += n;
    } else {
	/*
	 * A byte, or a decoded character up to 0xFF, is one character in
	 * the interpreter's encoding; wider ones are dropped, and so is a
	 * NUL, which would cut the text short.
	 */

	int ch = decoded ? uc : (c & 0xff);

	if (ch != 0 && ch <= 0xFF) {
	    bPtr->len += Tcl_UniCharToUtf(ch, bPtr->buf + bPtr->len);
	    bPtr->pos++;
	}
    }
    return 1;
}

/*
 *----------------------------------------------------------------------
 *
 * MouseReport --
 *
 *	Called with an escape or CSI read while mouse reports are on.
 *	Reads the rest of an xterm report (ESC [ M or CSI M, then button,
 *	column and line bytes) and queues a button event for the window
 *	under the pointer in the top-most toplevel. Only one button may be
 *	held at a time: a second press before the release is dropped.
 *
 * Results:
 *	1 when the value began a report (queued or dropped), 0 when c is
 *	to be delivered as a key. A value read after c that did not fit
 *	is pushed back, except the "[" of an ESC [ that was not followed
 *	by "M", which is lost.
 *
 * Side effects:
 *	Reads from the curses layer, counts empty reads, changes
 *	pressedButton, queues an event.
 *
 *----------------------------------------------------------------------
 */

static int
MouseReport(
    VornMainInfo *mainPtr,
    int c)
{
    VornEvent event;
    int v, bb, col, line, button, x, y;

    if (c == 0x1B) {
	v = Vc_GetKey();
	if (v == VC_ERR) {
	    emptyReads++;
	    return 0;
	}
	if (v != '[') {
	    Vc_UngetKey(v);
	    return 0;
	}
    }
    v = Vc_GetKey();
    if (v == VC_ERR) {
	emptyReads++;
	return 0;
    }
    if (v != 'M') {
	Vc_UngetKey(v);
	return 0;
    }

    if ((bb = ReadReportByte()) < 0 || (col = ReadReportByte()) < 0
	    || (line = ReadReportByte()) < 0) {
	return 1;
    }

    if (bb & 0x40) {
	/*
	 * Wheel reports (bit 64) come as presses without a release; taken
	 * as presses they would leave a button held and swallow the next
	 * real click, so they are dropped.
	 */

	return 1;
    }

    memset(&event, 0, sizeof(event));
    event.rootX = x = col - 33;
    event.rootY = y = line - 33;
    button = (bb & 3) + 1;
    if (button == 4) {
	event.type = VornButtonRelease;
	event.detail = pressedButton;
	pressedButton = 0;
    } else {
	if (pressedButton != 0) {
	    return 1;
	}
	pressedButton = button;
	event.type = VornButtonPress;
	event.detail = button;
    }
    event.window = Vorn_GetWindowAt(mainPtr, &x, &y, 1);
    event.u3.x = x;
    event.u4.y = y;
    VornQueueEvent(mainPtr, &event);
    return 1;
}

/*
 * Reads one byte of a mouse report, turning a key code that the curses
 * layer made from a single byte back into that byte. Returns -1 when the
 * report is cut short: an empty read (counted), or a value that is no
 * byte. A size change is pushed back so that it is still served.
 */

static int
ReadReportByte(void)
{
    int v = Vc_GetKey();

    if (v == VC_ERR) {
	emptyReads++;
	return -1;
    }
    if (v == VC_KEY_RESIZE) {
	Vc_UngetKey(v);
	return -1;
    }
    v = Vc_KeyToByte(v);
    if (v < 0 || v > 0xFF) {
	return -1;
    }
    return v;
}

/*
 *----------------------------------------------------------------------
 *
 * VornInputReset --
 *
 *	Forgets the input state kept between calls of the input handler;
 *	called when the application is torn down.
 *
 * Results:
 *	None.
 *
 * Side effects:
 *	Clears the empty-read count and the pressed button.
 *
 *----------------------------------------------------------------------
 */

void
VornInputReset(
    VornMainInfo *mainPtr)
{
    (void) mainPtr;
    emptyReads = 0;
    pressedButton = 0;
}

/*
 *----------------------------------------------------------------------
 *
 * BarcodeTimeoutProc --
 *
 *	Timer procedure: the barcode being read took too long and is
 *	abandoned; what was collected is discarded.
 *
 * Results:
 *	None.
 *
 * Side effects:
 *	The reader goes back to waiting for a start character.
 *
 *----------------------------------------------------------------------
 */

static void
BarcodeTimeoutProc(
    ClientData clientData)
{
    VornMainInfo *mainPtr = (VornMainInfo *) clientData;

    if (mainPtr != NULL && mainPtr == vornMainInfoPtr
	    && (mainPtr->flags & VORN_BARCODE_MODE)) {
	mainPtr->barcodePtr->pos = -1;
	mainPtr->barcodePtr->timer = NULL;
    }
}

/*
 *----------------------------------------------------------------------
 *
 * BarcodeEventProc --
 *
 *	Tcl event procedure of a queued barcode: dispatches the BarCode
 *	event for the focus window while barcode mode is still on, with
 *	its text available through VornGetBarcodeData.
 *
 * Results:
 *	0 when window events are not being served (the event stays
 *	queued), else 1.
 *
 * Side effects:
 *	Whatever the event's handlers and bindings do.
 *
 *----------------------------------------------------------------------
 */

static int
BarcodeEventProc(
    Tcl_Event *evPtr,
    int flags)
{
    BarcodeEvent *bevPtr = (BarcodeEvent *) evPtr;
    VornMainInfo *mainPtr = bevPtr->mainPtr;
    const char *saved = deliveringText;
    VornEvent event;

    if (!(flags & TCL_WINDOW_EVENTS)) {
	return 0;
    }
    if (mainPtr != vornMainInfoPtr || !(mainPtr->flags & VORN_BARCODE_MODE)) {
	return 1;
    }
    memset(&event, 0, sizeof(event));
    event.type = VornBarCode;
    event.window = mainPtr->focusPtr;
    deliveringText = bevPtr->text;
    Vorn_HandleEvent(mainPtr, &event);
    deliveringText = saved;
    return 1;
}

/*
 *----------------------------------------------------------------------
 *
 * VornGetBarcodeData --
 *
 *	Gives the text of the barcode being read or dispatched.
 *
 * Results:
 *	The NUL-terminated text, owned by the barcode record; NULL when
 *	barcode mode is off or no barcode is being read.
 *
 * Side effects:
 *	Terminates the collected text.
 *
 *----------------------------------------------------------------------
 */

const char *
VornGetBarcodeData(
    VornMainInfo *mainPtr)
{
    VornBarcode *bPtr;

    if (deliveringText != NULL && mainPtr == vornMainInfoPtr) {
	return deliveringText;
    }
    if (mainPtr == NULL || !(mainPtr->flags & VORN_BARCODE_MODE)
	    || (bPtr = mainPtr->barcodePtr) == NULL || bPtr->pos < 0) {
	return NULL;
    }
    bPtr->buf[bPtr->len] = '\0';
    return bPtr->buf;
}

/*
 *----------------------------------------------------------------------
 *
 * VornBarcodeOff --
 *
 *	Switches barcode mode off, in whatever state the reader is.
 *
 * Results:
 *	None.
 *
 * Side effects:
 *	Cancels the time-out, frees the barcode record, clears the flag.
 *
 *----------------------------------------------------------------------
 */

void
VornBarcodeOff(
    VornMainInfo *mainPtr)
{
    VornBarcode *bPtr;

    if (mainPtr == NULL || !(mainPtr->flags & VORN_BARCODE_MODE)) {
	return;
    }
    Tcl_DeleteEvents(QueuedBarcodeOfApp, (ClientData) mainPtr);
    bPtr = mainPtr->barcodePtr;
    mainPtr->flags &= ~VORN_BARCODE_MODE;
    mainPtr->barcodePtr = NULL;
    if (bPtr != NULL) {
	if (bPtr->timer != NULL) {
	    Tcl_DeleteTimerHandler(bPtr->timer);
	}
	ckfree((char *) bPtr);
    }
}

/*
 *----------------------------------------------------------------------
 *
 * CursesBarcodeCmd --
 *
 *	The "barcode" subcommand of curses; argv[1] is "barcode".
 *	Without more words it reports "start end timeout" (empty when
 *	barcode mode is off); "off" switches barcode mode off; a start
 *	character, an end character and an optional time-out switch it on
 *	or change it. Time-outs of 50 milliseconds or less are ignored.
 *
 * Results:
 *	A standard Tcl result.
 *
 * Side effects:
 *	May create, change or free the barcode record.
 *
 *----------------------------------------------------------------------
 */

int
CursesBarcodeCmd(
    ClientData clientData,
    Tcl_Interp *interp,
    int argc,
    const char *argv[])
{
    VornWindow *mainWin = (VornWindow *) clientData;
    VornMainInfo *mainPtr = mainWin->mainPtr;
    VornBarcode *bPtr;
    int startChar, endChar, timeout = 0;

    if (argc == 2) {
	if (mainPtr->flags & VORN_BARCODE_MODE) {
	    char buf[3 * (TCL_INTEGER_SPACE + 1)];

	    bPtr = mainPtr->barcodePtr;
	    snprintf(buf, sizeof(buf), "%d %d %d", bPtr->startChar,
		    bPtr->endChar, bPtr->timeout);
	    Tcl_SetResult(interp, buf, TCL_VOLATILE);
	}
	return TCL_OK;
    }
    if (argc == 3 && strcmp(argv[2], "off") == 0) {
	VornBarcodeOff(mainPtr);
	return TCL_OK;
    }
    if (argc != 4 && argc != 5) {
	Tcl_AppendResult(interp, "bad or wrong # args: should be \"",
		argv[0], " barcode ?off?\" or \"", argv[0],
		" barcode startChar endChar ?timeout?\"", (char *) NULL);
	return TCL_ERROR;
    }

    if (Vorn_GetInt(interp, argv[2], &startChar) != TCL_OK
	    || Vorn_GetInt(interp, argv[3], &endChar) != TCL_OK
	    || (argc == 5 && Vorn_GetInt(interp, argv[4], &timeout) != TCL_OK)) {
	return TCL_ERROR;
    }

    if (!(mainPtr->flags & VORN_BARCODE_MODE)) {
	bPtr = (VornBarcode *) ckalloc(sizeof(VornBarcode));
	memset(bPtr, 0, sizeof(VornBarcode));
	bPtr->timer = NULL;
	bPtr->timeout = 1000;
	bPtr->pos = -1;
	mainPtr->barcodePtr = bPtr;
	mainPtr->flags |= VORN_BARCODE_MODE;
    }
    bPtr = mainPtr->barcodePtr;
    if (argc == 5 && timeout > 50) {
	bPtr->timeout = timeout;
    }
    bPtr->startChar = startChar;
    bPtr->endChar = endChar;
    return TCL_OK;
}
