/*
 * vorntestBind.cpp --
 *
 *	Test-support commands for bindings and key symbols.
 *
 *	testbindevent path type ?detail? ?-char c? ?-x n? ?-y n? ?-rootx n?
 *		?-rooty n? ?-count n? ?-keys string?
 *	    Dispatches an event of type (KeyPress, ButtonPress,
 *	    ButtonRelease, Unmap, Map, Expose, Destroy, FocusIn, FocusOut,
 *	    BarCode) for the window path at once, count times (default 1),
 *	    as the console input would after reading it. -char gives a key
 *	    event the character code c (hasChar set). -keys string makes
 *	    each count one KeyPress per byte of string, each with that
 *	    byte as detail and character. Sets the result to
 *	    "kept" before the first dispatch and leaves whatever the
 *	    dispatch left there, so that tests see whether bound scripts
 *	    disturb the result of the work they interrupt.
 *
 *	testkeysym name | testkeysym -code code ?fallback?
 *	    Vorn_StringToKeysym of name, or Vorn_KeysymToString of code
 *	    ("NULL" when it gives none).
 */

#include <stdio.h>
#include <string.h>

#include "toolkit.h"

typedef struct TypeName {
    const char *name;
    int type;
} TypeName;

static const TypeName typeNames[] = {
    {"KeyPress", VornKeyPress},		{"ButtonPress", VornButtonPress},
    {"ButtonRelease", VornButtonRelease}, {"Unmap", VornUnmap},
    {"Map", VornMap},			{"Expose", VornExpose},
    {"Destroy", VornDestroy},		{"FocusIn", VornFocusIn},
    {"FocusOut", VornFocusOut},		{"BarCode", VornBarCode},
    {NULL, 0}
};

static int
TestbindeventCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    VornWindow *mainWin = Vorn_MainWindow(interp);
    VornWindow *winPtr;
    VornEvent event;
    const char *keys = NULL;
    int count = 1, i = 3;

    if (argc < 3) {
	Tcl_SetResult(interp, (char *) "usage: testbindevent path type "
		"?detail? ?-option value ...?", TCL_STATIC);
	return TCL_ERROR;
    }
    if (mainWin == NULL) {
	return TCL_ERROR;
    }
    winPtr = Vorn_NameToWindow(interp, argv[1], mainWin);
    if (winPtr == NULL) {
	return TCL_ERROR;
    }
    memset(&event, 0, sizeof(event));
    for (const TypeName *t = typeNames; t->name != NULL; t++) {
	if (strcmp(t->name, argv[2]) == 0) {
	    event.type = t->type;
	}
    }
    if (event.type == 0) {
	Tcl_AppendResult(interp, "bad event type \"", argv[2], "\"", NULL);
	return TCL_ERROR;
    }
    event.window = winPtr;
    if (argc > 3 && argv[3][0] != '-') {
	if (Tcl_GetInt(interp, argv[3], &event.detail) != TCL_OK) {
	    return TCL_ERROR;
	}
	if (event.type == VornKeyPress) {
	    event.u4.ch = event.detail;
	}
	i = 4;
    }
    for (; i + 1 < argc; i += 2) {
	int value;

	if (strcmp(argv[i], "-keys") == 0) {
	    keys = argv[i + 1];
	    continue;
	}
	if (Tcl_GetInt(interp, argv[i + 1], &value) != TCL_OK) {
	    return TCL_ERROR;
	}
	if (strcmp(argv[i], "-char") == 0) {
	    event.u3.hasChar = 1;
	    event.u4.ch = value;
	} else if (strcmp(argv[i], "-x") == 0) {
	    event.u3.x = value;
	} else if (strcmp(argv[i], "-y") == 0) {
	    event.u4.y = value;
	} else if (strcmp(argv[i], "-rootx") == 0) {
	    event.rootX = value;
	} else if (strcmp(argv[i], "-rooty") == 0) {
	    event.rootY = value;
	} else if (strcmp(argv[i], "-count") == 0) {
	    count = value;
	} else {
	    Tcl_AppendResult(interp, "bad option \"", argv[i], "\"", NULL);
	    return TCL_ERROR;
	}
    }
    if (i < argc) {
	Tcl_AppendResult(interp, "value for \"", argv[i], "\" missing", NULL);
	return TCL_ERROR;
    }
    Tcl_SetResult(interp, (char *) "kept", TCL_STATIC);
    for (int n = 0; n < count && vornMainInfoPtr != NULL; n++) {
	if (keys == NULL) {
	    Vorn_HandleEvent(vornMainInfoPtr, &event);
	    continue;
	}
	for (const char *k = keys; *k != '\0' && vornMainInfoPtr != NULL;
		k++) {
	    event.detail = event.u4.ch = (unsigned char) *k;
	    event.u3.hasChar = 1;
	    Vorn_HandleEvent(vornMainInfoPtr, &event);
	}
    }
    return TCL_OK;
}

static int
TestkeysymCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    char buf[32];

    if (argc == 2) {
	snprintf(buf, sizeof(buf), "%d", Vorn_StringToKeysym(argv[1]));
	Tcl_SetResult(interp, buf, TCL_VOLATILE);
	return TCL_OK;
    }
    if ((argc == 3 || argc == 4) && strcmp(argv[1], "-code") == 0) {
	int code, fallback = 0;
	const char *name;

	if (Tcl_GetInt(interp, argv[2], &code) != TCL_OK
		|| (argc == 4 && Tcl_GetBoolean(interp, argv[3], &fallback)
		!= TCL_OK)) {
	    return TCL_ERROR;
	}
	name = Vorn_KeysymToString(code, fallback);
	Tcl_SetResult(interp, (char *) (name ? name : "NULL"), TCL_VOLATILE);
	return TCL_OK;
    }
    Tcl_SetResult(interp, (char *) "usage: testkeysym name | testkeysym "
	    "-code code ?fallback?", TCL_STATIC);
    return TCL_ERROR;
}

extern "C" int
VorntestBind_Init(Tcl_Interp *interp)
{
    Tcl_CreateCommand(interp, "testbindevent", TestbindeventCmd, NULL, NULL);
    Tcl_CreateCommand(interp, "testkeysym", TestkeysymCmd, NULL, NULL);
    return TCL_OK;
}
