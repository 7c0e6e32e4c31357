/*
 * bindpattern.cpp --
 *
 *	Fuzz target of the event patterns of bind. Each line of the input
 *	is a pattern bound to an object of its own in a fresh table; the
 *	bindings are read back, a fixed run of events is offered to all
 *	objects, in turn without a window and for the window ".b", and the
 *	bindings are deleted again.
 */

#include <stdio.h>

#include "fuzz.h"

#define MAX_PATTERNS 8

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const struct {
	int type, detail;
    } events[] = {
	{VornKeyPress, 'a'}, {VornKeyPress, 'x'}, {VornKeyPress, 1},
	{VornKeyPress, 0x1b}, {VornKeyPress, 0x7f}, {VornKeyPress, 0xe9},
	{VornKeyPress, 0x102}, {VornKeyPress, 0x109},
	{VornButtonPress, 1}, {VornButtonRelease, 1},
	{VornButtonPress, 3}, {VornKeyPress, 'a'}, {VornKeyPress, 'a'},
	{VornButtonPress, 1}, {VornButtonPress, 1}, {VornKeyPress, 0},
	{VornMap, 0}, {VornUnmap, 0}, {VornExpose, 0}, {VornFocusIn, 0},
	{VornFocusOut, 0}, {VornDestroy, 0}, {VornBarCode, 0},
    };
    FuzzApp *appPtr = FuzzApplication();
    Tcl_Interp *interp = appPtr->main.interp;
    VornBindingTable *table = Vorn_CreateBindingTable(interp);
    ClientData objects[MAX_PATTERNS];
    char *patterns[MAX_PATTERNS];
    char *text = FuzzString(data, size), *p = text;
    int n = 0;

    while (n < MAX_PATTERNS) {
	char name[16], *nl = strchr(p, '\n');

	if (nl != NULL) {
	    *nl = '\0';
	}
	snprintf(name, sizeof(name), "obj%d", n);
	objects[n] = (ClientData) Vorn_GetUid(name);
	patterns[n] = p;
	if (Vorn_CreateBinding(interp, table, objects[n], p,
		"append ::fuzzRan {%K %A %b %x %y %W %#}", n & 1) == TCL_OK) {
	    Vorn_GetBinding(interp, table, objects[n], p);
	    Vorn_GetAllBindings(interp, table, objects[n]);
	}
	Tcl_ResetResult(interp);
	n++;
	if (nl == NULL) {
	    break;
	}
	p = nl + 1;
    }

    for (size_t i = 0; i < sizeof(events) / sizeof(events[0]); i++) {
	VornEvent event;

	memset(&event, 0, sizeof(event));
	event.type = events[i].type;
	event.detail = events[i].detail;
	if (event.type == VornKeyPress && event.detail >= 0x20
		&& event.detail <= 0xff) {
	    event.u3.hasChar = 1;
	    event.u4.ch = event.detail;
	}
	event.window = (i & 1) ? &appPtr->child : NULL;
	if (event.type & (VornButtonPress | VornButtonRelease)) {
	    event.rootX = event.u3.x = (int) i;
	    event.rootY = event.u4.y = (int) i - 3;
	}
	Vorn_BindEvent(table, &event, event.window, n, objects);
    }
    Tcl_UnsetVar(interp, "::fuzzRan", TCL_GLOBAL_ONLY);

    for (int i = 0; i < n; i++) {
	Vorn_DeleteBinding(interp, table, objects[i], patterns[i]);
    }
    Vorn_DeleteBindingTable(table);
    ckfree(text);
    return 0;
}
