/*
 * console.cpp --
 *
 *	Fuzz target of the console-input decoder: bytes to key, mouse and
 *	resize events. The first byte of the input sets the mode: bit 0
 *	mouse reports, bit 1 barcode mode, bit 2 wide values. The rest are
 *	the values the curses layer gives: one byte each, or with wide
 *	values two bytes each (high byte first, signed), which also reach
 *	the special key codes, "no code" and a size change. The events
 *	queued are dropped unserved.
 */

#include "fuzz.h"

#define MAX_VALUES 4096

/* Tcl_DeleteEvents filter: every event. */

static int
AnyEvent(Tcl_Event *evPtr, ClientData clientData)
{
    (void) evPtr;
    (void) clientData;
    return 1;
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int values[MAX_VALUES];
    FuzzApp *appPtr = FuzzApplication();
    VornMainInfo *mainPtr = &appPtr->main;
    int n = 0, wide;

    if (size < 1) {
	return 0;
    }
    mainPtr->flags = 0;
    if (data[0] & 1) {
	mainPtr->flags |= VORN_MOUSE_REPORTS;
    }
    if (data[0] & 2) {
	mainPtr->flags |= VORN_BARCODE_MODE;
    }
    if (data[0] & 8) {
	static Tcl_Encoding cp437 = NULL;

	if (cp437 == NULL) {
	    cp437 = Tcl_GetEncoding(NULL, "cp437");
	}
	mainPtr->encoding = cp437;
    } else {
	mainPtr->encoding = NULL;
    }
    wide = data[0] & 4;
    for (size_t i = 1; i < size && n < MAX_VALUES; i += wide ? 2 : 1) {
	if (!wide) {
	    values[n++] = data[i];
	} else if (i + 1 < size) {
	    values[n++] = (int16_t) ((data[i] << 8) | data[i + 1]);
	}
    }

    /* A size change finds the screen's size unchanged. */
    mainPtr->maxWidth = Vc_Cols();
    mainPtr->maxHeight = Vc_Lines();

    Vc_FeedKeys(values, n);
    VornInputProc((ClientData) mainPtr, TCL_READABLE);
    Vc_FeedKeys(NULL, 0);

    Tcl_DeleteEvents(AnyEvent, NULL);
    if (appPtr->barcode.timer != NULL) {
	Tcl_DeleteTimerHandler(appPtr->barcode.timer);
	appPtr->barcode.timer = NULL;
    }
    appPtr->barcode.pos = -1;
    VornInputReset(mainPtr);
    return 0;
}
