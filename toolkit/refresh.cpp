/*
 * refresh.cpp --
 *
 *	Deferred screen refresh: requests of a burst of changes are served
 *	by one update at idle time, which copies every mapped window to the
 *	virtual screen bottom to top, places the terminal cursor on the
 *	focus window when it asked for it and nothing covers it, and writes
 *	the terminal once. Also the blanking helpers every widget uses and
 *	the lookup of the window at a screen position.
 */

#include <time.h>

#include "toolkit.h"

static void	DoRefresh(ClientData clientData);
static void	RefreshToplevels(VornWindow *topPtr);
static void	RefreshChildren(VornWindow *childPtr);
static void	UpdateHWCursor(VornMainInfo *mainPtr);
static VornWindow *FindChildAt(VornWindow *parentPtr, int *xPtr, int *yPtr);

/*
 * Milliseconds on a clock that never steps, so that a change of the
 * wall clock cannot hold the screen back.
 */

static double
NowMs(void)
{
    struct timespec ts;

    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double) ts.tv_sec * 1000.0 + (double) ts.tv_nsec / 1.0e6;
}

/*
 *----------------------------------------------------------------------
 * Vorn_EventuallyRefresh --
 *	Asks for a screen update of the window's application. The first
 *	request of a burst schedules DoRefresh at idle; later ones only
 *	count, which delays the update by one idle pass each.
 *----------------------------------------------------------------------
 */

void
Vorn_EventuallyRefresh(VornWindow *winPtr)
{
    VornMainInfo *mainPtr;

    if (winPtr == NULL || (mainPtr = winPtr->mainPtr) == NULL
	    || mainPtr != vornMainInfoPtr) {
	return;
    }
    if (++mainPtr->refreshCount == 1) {
	Tcl_DoWhenIdle(DoRefresh, mainPtr);
    }
}

/*
 *----------------------------------------------------------------------
 * VornCancelRefresh --
 *	Cancels a scheduled update (idle call and delay timer); used when
 *	the application is torn down.
 *----------------------------------------------------------------------
 */

void
VornCancelRefresh(VornMainInfo *mainPtr)
{
    Tcl_CancelIdleCall(DoRefresh, mainPtr);
    if (mainPtr->flags & VORN_REFRESH_TIMER) {
	Tcl_DeleteTimerHandler(mainPtr->refreshTimer);
	mainPtr->flags &= ~VORN_REFRESH_TIMER;
	mainPtr->refreshTimer = NULL;
    }
    mainPtr->refreshCount = 0;
}

/*
 *----------------------------------------------------------------------
 * DoRefresh --
 *	Idle and timer procedure of the screen update. Consumes one request
 *	per run and draws when none is left, unless the refresh delay asks
 *	to wait, in which case a single timer draws later.
 *----------------------------------------------------------------------
 */

static void
DoRefresh(ClientData clientData)
{
    VornMainInfo *mainPtr = (VornMainInfo *) clientData;

    if (mainPtr != vornMainInfoPtr) {
	return;
    }
    if (mainPtr->flags & VORN_REFRESH_TIMER) {
	Tcl_DeleteTimerHandler(mainPtr->refreshTimer);
	mainPtr->refreshTimer = NULL;
	mainPtr->flags &= ~VORN_REFRESH_TIMER;
    }
    if (--mainPtr->refreshCount > 0) {
	Tcl_DoWhenIdle(DoRefresh, mainPtr);
	return;
    }
    mainPtr->refreshCount = 0;
    if (mainPtr->refreshDelay > 0) {
	double now = NowMs();
	double passed = now - mainPtr->lastRefresh;

	if (passed < mainPtr->refreshDelay) {
	    mainPtr->refreshTimer = Tcl_CreateTimerHandler(
		    (int) (mainPtr->refreshDelay - passed), DoRefresh, mainPtr);
	    mainPtr->flags |= VORN_REFRESH_TIMER;
	    return;
	}
	mainPtr->lastRefresh = now;
    }
    Vc_CursSet(0);
    RefreshToplevels(mainPtr->topLevPtr);
    UpdateHWCursor(mainPtr);
    Vc_DoUpdate();
}

/*
 * Copies the toplevel stack to the virtual screen, the lowest first.
 */

static void
RefreshToplevels(VornWindow *topPtr)
{
    if (topPtr == NULL) {
	return;
    }
    RefreshToplevels(topPtr->nextTopLevPtr);
    if (topPtr->window != NULL) {
	Vc_TouchWin(topPtr->window);
	Vc_WNoutRefresh(topPtr->window);
	if (topPtr->childList != NULL) {
	    RefreshChildren(topPtr->childList);
	}
    }
}

/*
 * Copies a child and its later siblings, the last (lowest) first, each
 * before its own children; toplevels are drawn through the stack.
 */

static void
RefreshChildren(VornWindow *childPtr)
{
    if (childPtr == NULL) {
	return;
    }
    RefreshChildren(childPtr->nextPtr);
    if (childPtr->flags & VORN_TOPLEVEL) {
	return;
    }
    if (childPtr->window != NULL) {
	Vc_TouchWin(childPtr->window);
	Vc_WNoutRefresh(childPtr->window);
    }
    if (childPtr->childList != NULL) {
	RefreshChildren(childPtr->childList);
    }
}

static int
Contains(int x, int y, int width, int height, VornCells px, VornCells py)
{
    return px >= x && px < (VornCells) x + width
	    && py >= y && py < (VornCells) y + height;
}

/*
 *----------------------------------------------------------------------
 * UpdateHWCursor --
 *	Shows the terminal cursor at the focus window's curses cursor when
 *	that window asked for it and no window stacked above covers the
 *	cell; hides it otherwise. Takes effect at the next terminal update.
 *----------------------------------------------------------------------
 */

static void
UpdateHWCursor(VornMainInfo *mainPtr)
{
    VornWindow *focusPtr = mainPtr->focusPtr;
    VornWindow *w, *below, *c;
    VornCells cx, cy;

    if (focusPtr == NULL || focusPtr->window == NULL
	    || !(focusPtr->flags & VORN_SHOW_CURSOR)) {
	goto hide;
    }
    cx = Vc_GetCurX(focusPtr->window);
    cy = Vc_GetCurY(focusPtr->window);
    below = NULL;
    for (w = focusPtr; ; w = w->parentPtr) {
	for (c = w->childList; c != NULL && c != below; c = c->nextPtr) {
	    if ((c->flags & VORN_MAPPED) && !(c->flags & VORN_TOPLEVEL)
		    && Contains(c->x, c->y, c->width, c->height, cx, cy)) {
		goto hide;
	    }
	}
	cx += w->x;
	cy += w->y;
	below = w;
	if ((w->flags & VORN_TOPLEVEL) || w->parentPtr == NULL) {
	    break;
	}
    }
    for (c = mainPtr->topLevPtr; c != NULL && c != w; c = c->nextTopLevPtr) {
	if ((c->flags & VORN_MAPPED)
		&& Contains(c->x, c->y, c->width, c->height, cx, cy)) {
	    goto hide;
	}
    }
    Vc_CursSet(1);
    Vc_WNoutRefresh(focusPtr->window);
    return;

  hide:
    Vc_CursSet(0);
    if (focusPtr != NULL && focusPtr->window != NULL) {
	Vc_WNoutRefresh(focusPtr->window);
    }
}

/*
 *----------------------------------------------------------------------
 * Vorn_ShowCursor --
 *	Says whether the window wants the terminal cursor while it has the
 *	focus; a focus window's change shows at once.
 *----------------------------------------------------------------------
 */

void
Vorn_ShowCursor(VornWindow *winPtr, int on)
{
    if (on) {
	winPtr->flags |= VORN_SHOW_CURSOR;
    } else {
	winPtr->flags &= ~VORN_SHOW_CURSOR;
    }
    if (winPtr->mainPtr != NULL && winPtr->mainPtr->focusPtr == winPtr) {
	UpdateHWCursor(winPtr->mainPtr);
    }
}

/*
 *----------------------------------------------------------------------
 * Vorn_GetWindowAt --
 *	Returns the deepest mapped window at a screen position and makes
 *	*xPtr, *yPtr relative to it. With topOnly, only the top-most
 *	toplevel counts: outside it, that toplevel is returned with the
 *	position -1, -1; NULL when it is unmapped. Otherwise the toplevels
 *	are tried from the top down; NULL with -1, -1 when none holds it.
 *----------------------------------------------------------------------
 */

VornWindow *
Vorn_GetWindowAt(VornMainInfo *mainPtr, int *xPtr, int *yPtr, int topOnly)
{
    VornWindow *t = mainPtr->topLevPtr;
    int anyMapped = 0;

    if (topOnly) {
	if (t == NULL || !(t->flags & VORN_MAPPED)) {
	    return NULL;
	}
	if (Contains(t->x, t->y, t->width, t->height, *xPtr, *yPtr)) {
	    return FindChildAt(t, xPtr, yPtr);
	}
	*xPtr = *yPtr = -1;
	return t;
    }
    for (; t != NULL; t = t->nextTopLevPtr) {
	if (!(t->flags & VORN_MAPPED)) {
	    continue;
	}
	anyMapped = 1;
	if (Contains(t->x, t->y, t->width, t->height, *xPtr, *yPtr)) {
	    return FindChildAt(t, xPtr, yPtr);
	}
    }
    if (anyMapped) {
	*xPtr = *yPtr = -1;
    }
    return NULL;
}

static VornWindow *
FindChildAt(VornWindow *parentPtr, int *xPtr, int *yPtr)
{
    VornWindow *c;

    *xPtr -= parentPtr->x;
    *yPtr -= parentPtr->y;
    for (c = parentPtr->childList; c != NULL; c = c->nextPtr) {
	if ((c->flags & VORN_MAPPED) && !(c->flags & VORN_TOPLEVEL)
		&& Contains(c->x, c->y, c->width, c->height, *xPtr, *yPtr)) {
	    return FindChildAt(c, xPtr, yPtr);
	}
    }
    return parentPtr;
}

/*
 *----------------------------------------------------------------------
 * Vorn_ClearToEol, Vorn_ClearToBot --
 *	Write blanks with the window's current attributes from (x, y) to the
 *	end of the line, respectively of the window; x = y = -1 starts at
 *	the curses cursor. The cursor stays after the last blank.
 *----------------------------------------------------------------------
 */

void
Vorn_ClearToEol(VornWindow *winPtr, int x, int y)
{
    VcWindow *w = winPtr->window;
    int width;

    if (w == NULL) {
	return;
    }
    if (x == -1 && y == -1) {
	x = Vc_GetCurX(w);
	y = Vc_GetCurY(w);
    }
    width = Vc_GetMaxX(w);
    if (y < 0 || y >= Vc_GetMaxY(w) || x < 0) {
	return;
    }
    Vc_WMove(w, y, x);
    for (; x < width; x++) {
	Vc_WAddCh(w, ' ');
    }
}

void
Vorn_ClearToBot(VornWindow *winPtr, int x, int y)
{
    VcWindow *w = winPtr->window;
    int height;

    if (w == NULL) {
	return;
    }
    if (x == -1 && y == -1) {
	x = Vc_GetCurX(w);
	y = Vc_GetCurY(w);
    }
    height = Vc_GetMaxY(w);
    for (; y < height; y++, x = 0) {
	Vorn_ClearToEol(winPtr, x, y);
    }
}
