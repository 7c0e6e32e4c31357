/*
 * menuDraw.cpp --
 *
 *	The menu's layout (label, indicator and accelerator columns and
 *	the requested size), its drawing, and posting and unposting the
 *	menu and its cascades.
 */

#include <string.h>

#include "menu.h"

/*
 * Registers the layout at idle unless it is already pending.
 */

void
VornMenuScheduleGeometry(MenuWidget *menuPtr)
{
    if (!(menuPtr->widget.flags & RESIZE_PENDING)) {
	menuPtr->widget.flags |= RESIZE_PENDING;
	Tcl_DoWhenIdle(VornMenuComputeGeometry, menuPtr);
    }
}

/*
 *----------------------------------------------------------------------
 * VornMenuScheduleDisplay --
 *	Marks one entry (NULL: all) to be drawn and schedules the display
 *	when the menu is on the screen.
 *----------------------------------------------------------------------
 */

void
VornMenuScheduleDisplay(MenuWidget *menuPtr, MenuEntry *entryPtr)
{
    if (menuPtr->widget.window == NULL) {
	return;
    }
    if (entryPtr != NULL) {
	entryPtr->flags |= ENTRY_NEEDS_REDISPLAY;
    } else {
	for (int i = 0; i < menuPtr->numEntries; i++) {
	    menuPtr->entries[i]->flags |= ENTRY_NEEDS_REDISPLAY;
	}
    }
    Vorn_ScheduleDisplay(&menuPtr->widget);
}

/* Returns the width in cells of a label or accelerator (0 for NULL). */

static int
TextWidth(VornMainInfo *mainPtr, const char *text)
{
    int width = 0, bytes;

    if (text != NULL) {
	Vorn_MeasureChars(mainPtr, text, -1, 0, 100000, 0,
		VORN_NEWLINE_PLAIN, &width, &bytes);
    }
    return width;
}

/*
 *----------------------------------------------------------------------
 * VornMenuComputeGeometry --
 *	Idle procedure: finds the indicator, label and accelerator columns
 *	and each entry's line, and requests the menu's size. The window
 *	takes the size at the next post.
 *----------------------------------------------------------------------
 */

void
VornMenuComputeGeometry(ClientData clientData)
{
    MenuWidget *menuPtr = (MenuWidget *) clientData;
    VornWindow *winPtr = menuPtr->widget.window;
    int maxLabel = 0, maxIndicator = 0, maxAccel = 0, width, height;

    menuPtr->widget.flags &= ~RESIZE_PENDING;
    if (winPtr == NULL) {
	return;
    }
    for (int i = 0; i < menuPtr->numEntries; i++) {
	MenuEntry *entryPtr = menuPtr->entries[i];
	int w;

	w = TextWidth(winPtr->mainPtr, entryPtr->label);
	maxLabel = (w > maxLabel) ? w : maxLabel;
	if ((entryPtr->type == CHECK_BUTTON_ENTRY
		|| entryPtr->type == RADIO_BUTTON_ENTRY)
		&& entryPtr->indicatorOn) {
	    maxIndicator = 4;
	}
	w = (entryPtr->type == CASCADE_ENTRY) ? 2
		: TextWidth(winPtr->mainPtr, entryPtr->accel);
	maxAccel = (w > maxAccel) ? w : maxAccel;
	entryPtr->y = i;
    }
    menuPtr->indicatorSpace = maxIndicator;
    menuPtr->labelWidth = maxLabel;
    width = maxAccel + maxIndicator + maxLabel;
    height = menuPtr->numEntries;
    width = (width < 1) ? 1 : width;
    height = (height < 1) ? 1 : height;
    if (menuPtr->border != NULL) {
	width += 2;
	height += 2;
    }
    if (winPtr->reqWidth != width || winPtr->reqHeight != height) {
	Vorn_GeometryRequest(winPtr, width, height);
    }

    /*
     * A posted menu shows changed entries at once, in its old size;
     * the columns may have moved for all of them.
     */
    VornMenuScheduleDisplay(menuPtr, NULL);
}

/* Writes one cell at line y, column x. */

static void
PutCell(VcWindow *win, int y, int x, int c)
{
    Vc_WMove(win, y, x);
    Vc_WAddCh(win, (VcCell) c);
}

/* Returns value, or the menu's fallback when it is below 0. */

static int
Resolve(int value, int fallback)
{
    return (value < 0) ? fallback : value;
}

/*
 *----------------------------------------------------------------------
 * DrawEntry --
 *	Draws entry i on its line of the window, W columns wide, with b
 *	the border's width. Nothing is written outside the window.
 *----------------------------------------------------------------------
 */

static void
DrawEntry(MenuWidget *menuPtr, VornWindow *winPtr, MenuEntry *entryPtr,
	int line, int b)
{
    VornMainInfo *mainPtr = winPtr->mainPtr;
    VcWindow *win = winPtr->window;
    int W = winPtr->width, x0 = b + menuPtr->indicatorSpace;
    int fg = Resolve(entryPtr->fg, menuPtr->fg);
    int bg = Resolve(entryPtr->bg, menuPtr->bg);
    int attr = Resolve(entryPtr->attributes, menuPtr->attributes);
    int F = fg, B = bg, A = attr, c;

    if (entryPtr->state == vornActiveUid) {
	F = Resolve(entryPtr->activeFg, menuPtr->activeFg);
	B = Resolve(entryPtr->activeBg, menuPtr->activeBg);
	A = Resolve(entryPtr->activeAttributes, menuPtr->activeAttributes);
    } else if (entryPtr->state == vornDisabledUid) {
	F = menuPtr->disabledFg;
	B = menuPtr->disabledBg;
	A = menuPtr->disabledAttributes;
    }
    Vorn_SetWindowAttr(winPtr, F, B, A);
    Vorn_ClearToEol(winPtr, b, line);
    if (entryPtr->label != NULL && x0 < W) {
	Vorn_DisplayChars(mainPtr, win, entryPtr->label,
		entryPtr->labelLength, x0, line, x0,
		VORN_NEWLINE_PLAIN | VORN_TABS_ZERO);
	if (entryPtr->underline >= 0 && entryPtr->state == vornNormalUid) {
	    Vorn_SetWindowAttr(winPtr,
		    Resolve(entryPtr->underlineFg, menuPtr->underlineFg), B,
		    Resolve(entryPtr->underlineAttributes,
			menuPtr->underlineAttributes));
	    Vorn_UnderlineChars(mainPtr, win, entryPtr->label,
		    entryPtr->labelLength, x0, line, x0,
		    VORN_NEWLINE_PLAIN | VORN_TABS_ZERO, entryPtr->underline,
		    entryPtr->underline);
	    Vorn_SetWindowAttr(winPtr, F, B, A);
	}
    }
    if (entryPtr->type == CASCADE_ENTRY) {
	if (W - b - 1 >= b && Vorn_GetGChar(NULL, "rarrow", &c) == TCL_OK) {
	    PutCell(win, line, W - b - 1, c);
	}
    } else if (entryPtr->accel != NULL && x0 + menuPtr->labelWidth < W) {
	int xa = x0 + menuPtr->labelWidth;

	Vorn_DisplayChars(mainPtr, win, entryPtr->accel,
		entryPtr->accelLength, xa, line, xa,
		VORN_NEWLINE_PLAIN | VORN_TABS_ZERO);
    }
    if ((entryPtr->type == CHECK_BUTTON_ENTRY
	    || entryPtr->type == RADIO_BUTTON_ENTRY)
	    && entryPtr->indicatorOn && b + 3 <= W) {
	int check = (entryPtr->type == CHECK_BUTTON_ENTRY);

	Vorn_SetWindowAttr(winPtr, fg, bg, attr);
	for (int i = 0; i < 3; i++) {
	    PutCell(win, line, b + i, (check ? "[ ]" : "( )")[i]);
	}
	if ((entryPtr->flags & ENTRY_SELECTED) && Vorn_GetGChar(NULL,
		check ? "diamond" : "bullet", &c) == TCL_OK) {
	    Vorn_SetWindowAttr(winPtr,
		    Resolve(entryPtr->selectFg, menuPtr->selectFg), bg, attr);
	    PutCell(win, line, b + 1, c);
	}
    }
    if (entryPtr->type == SEPARATOR_ENTRY
	    && Vorn_GetGChar(NULL, "hline", &c) == TCL_OK) {
	Vorn_SetWindowAttr(winPtr, fg, bg, attr);
	for (int x = b; x <= W - b - 1; x++) {
	    PutCell(win, line, x, c);
	}
    }
}

/*
 *----------------------------------------------------------------------
 * VornMenuDisplay --
 *	Idle procedure: draws the entries marked for it, then the border,
 *	and leaves the cursor on the active entry. Entries below the
 *	window (a menu cut at the screen's edge) are not drawn.
 *----------------------------------------------------------------------
 */

void
VornMenuDisplay(ClientData clientData)
{
    MenuWidget *menuPtr = (MenuWidget *) clientData;
    VornWindow *winPtr = Vorn_BeginDisplay(&menuPtr->widget);
    int b, cx, cy;

    if (winPtr == NULL) {
	return;
    }
    b = (menuPtr->border != NULL) ? 1 : 0;
    cx = cy = b;
    for (int i = 0; i < menuPtr->numEntries; i++) {
	MenuEntry *entryPtr = menuPtr->entries[i];
	int line = b + i;

	if (entryPtr->state == vornActiveUid) {
	    cy = line;
	    cx = (entryPtr->type == CASCADE_ENTRY) ? winPtr->width - b - 1
		    : (entryPtr->type == CHECK_BUTTON_ENTRY
		    || entryPtr->type == RADIO_BUTTON_ENTRY) ? b + 1 : b;
	}
	if (!(entryPtr->flags & ENTRY_NEEDS_REDISPLAY)) {
	    continue;
	}
	entryPtr->flags &= ~ENTRY_NEEDS_REDISPLAY;
	if (line < winPtr->height - b && b < winPtr->width - b) {
	    DrawEntry(menuPtr, winPtr, entryPtr, line, b);
	}
    }
    if (menuPtr->border != NULL) {
	Vorn_SetWindowAttr(winPtr, menuPtr->fg, menuPtr->bg,
		menuPtr->attributes);
	Vorn_DrawBorder(winPtr, menuPtr->border, 0, 0, winPtr->width,
		winPtr->height);
    }
    if (cx >= 0 && cx < winPtr->width && cy < winPtr->height) {
	Vc_WMove(winPtr->window, cy, cx);
    }
    Vorn_EventuallyRefresh(winPtr);
}

/*
 * Returns whether the focus is in the menu's window.
 */

static int
HasFocus(VornWindow *winPtr)
{
    VornWindow *focusPtr = winPtr->mainPtr->focusPtr;

    return focusPtr != NULL && VornToplevelOf(focusPtr) == winPtr;
}

/*
 * Keeps the name of the window that has the focus as the menu is
 * posted, unless the focus is in the menu already.
 */

static void
RememberFocus(MenuWidget *menuPtr)
{
    VornWindow *focusPtr = menuPtr->widget.window->mainPtr->focusPtr;

    if (focusPtr == NULL || HasFocus(menuPtr->widget.window)) {
	return;
    }
    if (menuPtr->prevFocus != NULL) {
	ckfree(menuPtr->prevFocus);
    }
    menuPtr->prevFocus = (char *) ckalloc(strlen(focusPtr->pathName) + 1);
    strcpy(menuPtr->prevFocus, focusPtr->pathName);
}

/*
 *----------------------------------------------------------------------
 * VornMenuPostCmd --
 *	post x y: runs the post command, then places the menu at its
 *	requested size within the screen, maps it and raises it above the
 *	other windows. Returns a Tcl code.
 *----------------------------------------------------------------------
 */

int
VornMenuPostCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    MenuWidget *menuPtr = (MenuWidget *) widgetPtr;
    VornWindow *winPtr;
    VornMainInfo *mainPtr;
    int x, y;

    if (argc != 4) {
	return Vorn_WidgetWrongArgs(interp, argv, " post x y");
    }
    if (Vorn_GetInt(interp, argv[2], &x) != TCL_OK
	    || Vorn_GetInt(interp, argv[3], &y) != TCL_OK) {
	return TCL_ERROR;
    }
    VornMenuSetActive(menuPtr, -1);
    if (menuPtr->postCommand != NULL) {
	if (Vorn_GlobalEvalCopy(interp, menuPtr->postCommand) != TCL_OK) {
	    return TCL_ERROR;
	}
	if (widgetPtr->window == NULL) {
	    return TCL_OK;
	}
    }

    /* Entries changed just before the post count at once. */
    if (widgetPtr->flags & RESIZE_PENDING) {
	Tcl_CancelIdleCall(VornMenuComputeGeometry, menuPtr);
	VornMenuComputeGeometry(menuPtr);
    }
    winPtr = widgetPtr->window;
    mainPtr = winPtr->mainPtr;
    if (menuPtr->border != NULL) {
	x--;
    }
    x = VornClampCells((VornCells) x > (VornCells) mainPtr->maxWidth
	    - winPtr->reqWidth ? (VornCells) mainPtr->maxWidth
	    - winPtr->reqWidth : x);
    y = VornClampCells((VornCells) y > (VornCells) mainPtr->maxHeight
	    - winPtr->reqHeight ? (VornCells) mainPtr->maxHeight
	    - winPtr->reqHeight : y);
    x = (x < 0) ? 0 : x;
    y = (y < 0) ? 0 : y;
    if (winPtr->x != x || winPtr->y != y) {
	Vorn_MoveWindow(winPtr, x, y);
    }
    if (winPtr->width != winPtr->reqWidth
	    || winPtr->height != winPtr->reqHeight) {
	Vorn_ResizeWindow(winPtr, winPtr->reqWidth, winPtr->reqHeight);
    }
    RememberFocus(menuPtr);
    Vorn_RestackWindow(winPtr, 0, NULL);
    if (!(winPtr->flags & VORN_MAPPED)) {
	Vorn_MapWindow(winPtr);
    }
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * VornMenuPostCascade --
 *	Makes entryPtr (NULL: none) the posted cascade: unposts the one
 *	posted now and posts entryPtr's menu beside it. The scripts are
 *	built as lists, so that any path name works. Returns a Tcl code.
 *----------------------------------------------------------------------
 */

int
VornMenuPostCascade(Tcl_Interp *interp, MenuWidget *menuPtr,
	MenuEntry *entryPtr)
{
    VornWindow *winPtr, *subPtr;
    Tcl_Obj *scriptPtr;
    int code;

    if (entryPtr == menuPtr->postedCascade) {
	return TCL_OK;
    }
    if (menuPtr->postedCascade != NULL) {
	MenuEntry *oldPtr = menuPtr->postedCascade;

	VornMenuScheduleDisplay(menuPtr, NULL);
	menuPtr->postedCascade = NULL;
	if (oldPtr->name == NULL || Tcl_InterpDeleted(interp)) {
	    code = TCL_OK;
	} else {
	    scriptPtr = Tcl_NewListObj(0, NULL);
	    Tcl_ListObjAppendElement(NULL, scriptPtr,
		    Tcl_NewStringObj(oldPtr->name, -1));
	    Tcl_ListObjAppendElement(NULL, scriptPtr,
		    Tcl_NewStringObj("unpost", -1));
	    Tcl_IncrRefCount(scriptPtr);
	    Tcl_Preserve(menuPtr);
	    code = Tcl_EvalObjEx(interp, scriptPtr, 0);
	    Tcl_DecrRefCount(scriptPtr);
	    Tcl_Release(menuPtr);
	}
	if (code != TCL_OK) {
	    return code;
	}
    }
    winPtr = menuPtr->widget.window;
    if (entryPtr == NULL || entryPtr->name == NULL || winPtr == NULL
	    || !(winPtr->flags & VORN_MAPPED)) {
	return TCL_OK;
    }
    subPtr = Vorn_NameToWindow(interp, entryPtr->name, winPtr);
    if (subPtr == NULL) {
	return TCL_ERROR;
    }
    if (subPtr->parentPtr != winPtr) {
	Tcl_AppendResult(interp, "cascaded sub-menu ", subPtr->pathName,
		" must be a child of ", winPtr->pathName, NULL);
	return TCL_ERROR;
    }
    scriptPtr = Tcl_NewListObj(0, NULL);
    Tcl_ListObjAppendElement(NULL, scriptPtr,
	    Tcl_NewStringObj(entryPtr->name, -1));
    Tcl_ListObjAppendElement(NULL, scriptPtr, Tcl_NewStringObj("post", -1));
    Tcl_ListObjAppendElement(NULL, scriptPtr,
	    Tcl_NewIntObj(VornClampCells((VornCells) winPtr->x
	    + winPtr->width)));
    Tcl_ListObjAppendElement(NULL, scriptPtr,
	    Tcl_NewIntObj(VornClampCells((VornCells) winPtr->y
	    + entryPtr->y)));
    Tcl_IncrRefCount(scriptPtr);
    Tcl_Preserve(menuPtr);
    Tcl_Preserve(entryPtr);
    code = Tcl_EvalObjEx(interp, scriptPtr, 0);
    Tcl_DecrRefCount(scriptPtr);
    if (code == TCL_OK && menuPtr->widget.window != NULL) {
	menuPtr->postedCascade = entryPtr;
    }
    Tcl_Release(entryPtr);
    Tcl_Release(menuPtr);
    return code;
}

int
VornMenuUnpostCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    MenuWidget *menuPtr = (MenuWidget *) widgetPtr;
    VornWindow *winPtr = widgetPtr->window;
    VornMainInfo *mainPtr = winPtr->mainPtr;
    int held;

    if (argc != 2) {
	return Vorn_WidgetWrongArgs(interp, argv, " unpost");
    }

    /* The focus goes back where it was before the post. */
    held = HasFocus(winPtr);
    Vorn_UnmapWindow(winPtr);
    if (held && menuPtr->prevFocus != NULL) {
	Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&mainPtr->nameTable,
		menuPtr->prevFocus);

	if (hPtr != NULL) {
	    Vorn_SetFocus((VornWindow *) Tcl_GetHashValue(hPtr));
	}
    }
    if (widgetPtr->window == NULL) {
	return TCL_OK;
    }
    return VornMenuPostCascade(interp, menuPtr, NULL);
}

int
VornMenuPostCascadeCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    MenuWidget *menuPtr = (MenuWidget *) widgetPtr;
    int index;

    if (argc != 3) {
	return Vorn_WidgetWrongArgs(interp, argv, " postcascade index");
    }
    if (VornMenuParseIndex(interp, menuPtr, argv[2], 0, &index) != TCL_OK) {
	return TCL_ERROR;
    }
    if (index < 0 || menuPtr->entries[index]->type != CASCADE_ENTRY) {
	return VornMenuPostCascade(interp, menuPtr, NULL);
    }
    return VornMenuPostCascade(interp, menuPtr, menuPtr->entries[index]);
}

int
VornMenuYPositionCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    MenuWidget *menuPtr = (MenuWidget *) widgetPtr;
    int index;

    if (argc != 3) {
	return Vorn_WidgetWrongArgs(interp, argv, " yposition index");
    }
    if (VornMenuParseIndex(interp, menuPtr, argv[2], 0, &index) != TCL_OK) {
	return TCL_ERROR;
    }
    Tcl_SetObjResult(interp,
	    Tcl_NewIntObj(index < 0 ? 0 : menuPtr->entries[index]->y));
    return TCL_OK;
}
