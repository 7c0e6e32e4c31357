/*
 * vorntestConfig.cpp --
 *
 *	Test-support command for the option tables of the widgets:
 *
 *	testoptiontype path option
 *		-> the type of the option's row in the table of the widget
 *		   named by path ("boolean", "int", "coord", "color", ...),
 *		   followed by "null" when the row takes an empty value as
 *		   NULL. The option must be given by its full name.
 *
 *	so that a test can pick the bad values and messages of each option
 *	by its type, from the widget's own table.
 */

#include <string.h>

#include "toolkit.h"
#include "widgets/widget.h"

/* Indexed by the type codes. */

static const char *const typeNames[] = {
    "unknown", "boolean", "int", "double", "string", "uid", "color",
    "border", "justify", "anchor", "synonym", "window", "coord", "attr",
    "custom", "end"
};

/*
 * Returns the widget record behind a widget command, or NULL with a
 * message. Every widget command runs the same procedure as the one of
 * the main window, which is how a widget is told from other commands.
 */

static VornWidget *
GetWidget(Tcl_Interp *interp, const char *path)
{
    Tcl_CmdInfo mainInfo, info;

    if (!Tcl_GetCommandInfo(interp, ".", &mainInfo)
	    || !Tcl_GetCommandInfo(interp, path, &info)
	    || info.proc != mainInfo.proc) {
	Tcl_AppendResult(interp, "no widget \"", path, "\"", NULL);
	return NULL;
    }
    return (VornWidget *) info.clientData;
}

static int
TestoptiontypeCmd(ClientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    VornWidget *widgetPtr;
    const VornConfigSpec *rowPtr;
    int kind, hate;

    if (argc != 3) {
	Tcl_SetResult(interp, (char *) "usage: testoptiontype path option",
		TCL_STATIC);
	return TCL_ERROR;
    }
    widgetPtr = GetWidget(interp, argv[1]);
    if (widgetPtr == NULL) {
	return TCL_ERROR;
    }
    kind = widgetPtr->kindMask & ~0xff;
    hate = (widgetPtr->window->mainPtr->flags & VORN_COLOR_SCREEN)
	    ? VORN_CONFIG_MONO_ONLY : VORN_CONFIG_COLOR_ONLY;
    for (rowPtr = widgetPtr->typePtr->configSpecs;
	    rowPtr->type != VORN_CONFIG_END; rowPtr++) {
	if (rowPtr->optionName == NULL
		|| strcmp(rowPtr->optionName, argv[2]) != 0
		|| (rowPtr->rowFlags & kind) != kind
		|| (rowPtr->rowFlags & hate) != 0) {
	    continue;
	}
	Tcl_AppendElement(interp, (rowPtr->type > 0
		&& rowPtr->type <= VORN_CONFIG_END)
		? typeNames[rowPtr->type] : "unknown");
	if (rowPtr->rowFlags & VORN_CONFIG_NULL_OK) {
	    Tcl_AppendElement(interp, "null");
	}
	return TCL_OK;
    }
    Tcl_AppendResult(interp, "no option \"", argv[2], "\"", NULL);
    return TCL_ERROR;
}

extern "C" int
VorntestConfig_Init(Tcl_Interp *interp)
{
    Tcl_CreateCommand(interp, "testoptiontype", TestoptiontypeCmd, NULL,
	    NULL);
    return TCL_OK;
}
