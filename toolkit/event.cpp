/*
 * event.cpp --
 *
 *	Event handlers and the event dispatcher. Each window keeps a list of
 *	handlers that watch some of its event types; generic handlers (the
 *	event recorder) see every event before the windows do. The
 *	dispatcher offers an event to the generic handlers, then to the
 *	window's handlers, then to the window's bindings. Dispatch is
 *	re-entrant: a handler may delete handlers, destroy windows or
 *	dispatch further events, and the list of dispatches in progress
 *	keeps every running dispatch away from freed handlers and windows.
 *
 *	Key and button events from the console travel through the
 *	interpreter's event queue as VornQueuedEvents; they are dispatched
 *	when the main loop serves window events. A console key goes to the
 *	window that has the focus when it is dispatched, so keys typed
 *	ahead follow focus changes made by the keys before them.
 */

#include "toolkit.h"

#include <string.h>

/*
 * A generic handler. Deleting one only marks it: the record is unlinked
 * and freed by a later dispatch that runs while no generic handler is
 * running, so that a running handler's list position stays valid.
 */

typedef struct VornGenericHandler {
    VornGenericProc *proc;
    ClientData clientData;
    int deleteFlag;		/* 1 once deleted. */
    struct VornGenericHandler *next;
} VornGenericHandler;

static VornGenericHandler *genericList = NULL;
static VornGenericHandler *lastGenericPtr = NULL;
static int genericHandlerDepth = 0;	/* Generic handlers now running. */

/*
 * One record per dispatch that is running window handlers, on the
 * dispatcher's stack, newest first. Handler deletion and window death
 * patch these records so that no dispatch calls a freed handler or binds
 * a freed window.
 */

typedef struct VornInProgress {
    VornEvent *eventPtr;
    VornWindow *window;		/* Target window; NULL once it died. */
    VornEventHandler *nextHandler;	/* Handler to call after this one. */
    struct VornInProgress *next;
} VornInProgress;

static VornInProgress *pendingPtr = NULL;

/*
 * A console event waiting in the interpreter's event queue.
 */

typedef struct VornQueuedEvent {
    Tcl_Event header;		/* Must come first. */
    VornEvent event;
    VornMainInfo *mainPtr;	/* Application the event belongs to. */
    int toFocus;		/* 1: window is the focus at dispatch. */
} VornQueuedEvent;

static int	QueuedEventOfApp(Tcl_Event *evPtr, ClientData clientData);
static int	ForgetQueuedWindow(Tcl_Event *evPtr, ClientData clientData);

/*
 *----------------------------------------------------------------------
 *
 * Vorn_CreateEventHandler --
 *
 *	Arranges for proc to be called with clientData whenever an event
 *	whose type is in mask reaches winPtr. A handler with the same proc
 *	and clientData only gets the new mask and keeps its place.
 *
 * Results:
 *	None.
 *
 * Side effects:
 *	May append a handler record to the window's list.
 *
 *----------------------------------------------------------------------
 */

void
Vorn_CreateEventHandler(
    VornWindow *winPtr,
    int mask,
    VornEventProc *proc,
    ClientData clientData)
{
    VornEventHandler *handlerPtr, *lastPtr = NULL;

    for (handlerPtr = winPtr->handlerList; handlerPtr != NULL;
	    handlerPtr = handlerPtr->next) {
	if (handlerPtr->proc == proc && handlerPtr->clientData == clientData) {
	    handlerPtr->mask = mask;
	    return;
	}
	lastPtr = handlerPtr;
    }

    handlerPtr = (VornEventHandler *) ckalloc(sizeof(VornEventHandler));
    handlerPtr->mask = mask;
    handlerPtr->proc = proc;
    handlerPtr->clientData = clientData;
    handlerPtr->next = NULL;
    if (lastPtr == NULL) {
	winPtr->handlerList = handlerPtr;
    } else {
	lastPtr->next = handlerPtr;
    }
}

/*
 *----------------------------------------------------------------------
 *
 * Vorn_DeleteEventHandler --
 *
 *	Removes the first handler of winPtr whose mask, proc and
 *	clientData all equal the arguments. Dispatches in progress that
 *	were about to call it go on with its successor.
 *
 * Results:
 *	None.
 *
 * Side effects:
 *	Frees the handler record, if one matched.
 *
 *----------------------------------------------------------------------
 */

void
Vorn_DeleteEventHandler(
    VornWindow *winPtr,
    int mask,
    VornEventProc *proc,
    ClientData clientData)
{
    VornEventHandler *handlerPtr, *prevPtr = NULL;
    VornInProgress *ipPtr;

    for (handlerPtr = winPtr->handlerList; handlerPtr != NULL;
	    prevPtr = handlerPtr, handlerPtr = handlerPtr->next) {
	if (handlerPtr->mask == mask && handlerPtr->proc == proc
		&& handlerPtr->clientData == clientData) {
	    break;
	}
    }
    if (handlerPtr == NULL) {
	return;
    }

    for (ipPtr = pendingPtr; ipPtr != NULL; ipPtr = ipPtr->next) {
	if (ipPtr->nextHandler == handlerPtr) {
	    ipPtr->nextHandler = handlerPtr->next;
	}
    }
    if (prevPtr == NULL) {
	winPtr->handlerList = handlerPtr->next;
    } else {
	prevPtr->next = handlerPtr->next;
    }
    ckfree((char *) handlerPtr);
}

/*
 *----------------------------------------------------------------------
 *
 * Vorn_CreateGenericHandler --
 *
 *	Arranges for proc to see every event dispatched from now on,
 *	before the window handlers. A nonzero result of proc consumes the
 *	event.
 *
 * Results:
 *	None.
 *
 * Side effects:
 *	Appends a record to the generic handler list.
 *
 *----------------------------------------------------------------------
 */

void
Vorn_CreateGenericHandler(
    VornGenericProc *proc,
    ClientData clientData)
{
    VornGenericHandler *genPtr;

    genPtr = (VornGenericHandler *) ckalloc(sizeof(VornGenericHandler));
    genPtr->proc = proc;
    genPtr->clientData = clientData;
    genPtr->deleteFlag = 0;
    genPtr->next = NULL;
    if (lastGenericPtr == NULL) {
	genericList = genPtr;
    } else {
	lastGenericPtr->next = genPtr;
    }
    lastGenericPtr = genPtr;
}

/*
 *----------------------------------------------------------------------
 *
 * Vorn_DeleteGenericHandler --
 *
 *	Marks every generic handler with this proc and clientData as
 *	deleted. Marked handlers are no longer called; their records are
 *	freed by a later dispatch.
 *
 * Results:
 *	None.
 *
 * Side effects:
 *	Sets deleteFlag on the matching records.
 *
 *----------------------------------------------------------------------
 */

void
Vorn_DeleteGenericHandler(
    VornGenericProc *proc,
    ClientData clientData)
{
    VornGenericHandler *genPtr;

    for (genPtr = genericList; genPtr != NULL; genPtr = genPtr->next) {
	if (genPtr->proc == proc && genPtr->clientData == clientData) {
	    genPtr->deleteFlag = 1;
	}
    }
}

/*
 *----------------------------------------------------------------------
 *
 * Vorn_HandleEvent --
 *
 *	Dispatches one event at once: to the generic handlers, then, if
 *	the event's window is alive, to the window's handlers whose mask
 *	holds the event type, and last to the window's bindings unless a
 *	handler destroyed the window.
 *
 * Results:
 *	None.
 *
 * Side effects:
 *	Whatever the handlers and bound scripts do. Frees generic handlers
 *	that were deleted, when no generic handler is running.
 *
 *----------------------------------------------------------------------
 */

void
Vorn_HandleEvent(
    VornMainInfo *mainPtr,
    VornEvent *eventPtr)
{
    VornGenericHandler *genPtr, *prevPtr, *nextPtr;
    VornEventHandler *handlerPtr;
    VornInProgress ip;
    VornWindow *winPtr;

    prevPtr = NULL;
    for (genPtr = genericList; genPtr != NULL; genPtr = nextPtr) {
	nextPtr = genPtr->next;
	if (genPtr->deleteFlag) {
	    if (genericHandlerDepth == 0) {
		if (prevPtr == NULL) {
		    genericList = nextPtr;
		} else {
		    prevPtr->next = nextPtr;
		}
		if (lastGenericPtr == genPtr) {
		    lastGenericPtr = prevPtr;
		}
		ckfree((char *) genPtr);
		continue;
	    }
	} else {
	    int consumed;

	    genericHandlerDepth++;
	    consumed = genPtr->proc(genPtr->clientData, eventPtr);
	    genericHandlerDepth--;
	    if (consumed) {
		return;
	    }

	    /*
	     * Handlers may have been appended while this one ran.
	     */

	    nextPtr = genPtr->next;
	}
	prevPtr = genPtr;
    }

    winPtr = eventPtr->window;
    if (winPtr == NULL || mainPtr == NULL || mainPtr != vornMainInfoPtr
	    || Tcl_FindHashEntry(&mainPtr->winTable, (char *) winPtr) == NULL) {
	return;
    }

    ip.eventPtr = eventPtr;
    ip.window = winPtr;
    ip.nextHandler = NULL;
    ip.next = pendingPtr;
    pendingPtr = &ip;

    handlerPtr = winPtr->handlerList;
    while (handlerPtr != NULL && ip.window != NULL
	    && mainPtr == vornMainInfoPtr) {
	if (handlerPtr->mask & eventPtr->type) {
	    ip.nextHandler = handlerPtr->next;
	    handlerPtr->proc(handlerPtr->clientData, eventPtr);
	    handlerPtr = ip.nextHandler;
	} else {
	    handlerPtr = handlerPtr->next;
	}
    }

    /*
     * A handler may have torn the whole application down.
     */

    if (ip.window != NULL && mainPtr == vornMainInfoPtr) {
	VornBindWindowEvent(ip.window, eventPtr);
    }

    VORN_ASSERT(pendingPtr == &ip, "Vorn_HandleEvent");
    pendingPtr = ip.next;
}

/*
 *----------------------------------------------------------------------
 *
 * VornEventDeadWindow --
 *
 *	Called while winPtr is being destroyed: frees all its handlers and
 *	makes every dispatch in progress for it stop calling handlers and
 *	skip the bindings.
 *
 * Results:
 *	None.
 *
 * Side effects:
 *	The window's handler list becomes empty.
 *
 *----------------------------------------------------------------------
 */

void
VornEventDeadWindow(
    VornWindow *winPtr)
{
    VornEventHandler *handlerPtr;
    VornInProgress *ipPtr;

    for (ipPtr = pendingPtr; ipPtr != NULL; ipPtr = ipPtr->next) {
	if (ipPtr->window == winPtr) {
	    ipPtr->window = NULL;
	}
    }

    /*
     * Queued key and button events for the window must not reach a new
     * window that later gets the same address: they lose their window
     * (generic handlers still see them; dispatch then drops them).
     */

    Tcl_DeleteEvents(ForgetQueuedWindow, (ClientData) winPtr);
    while (winPtr->handlerList != NULL) {
	handlerPtr = winPtr->handlerList;
	winPtr->handlerList = handlerPtr->next;
	for (ipPtr = pendingPtr; ipPtr != NULL; ipPtr = ipPtr->next) {
	    if (ipPtr->nextHandler == handlerPtr) {
		ipPtr->nextHandler = NULL;
	    }
	}
	ckfree((char *) handlerPtr);
    }
}

/*
 * Appends a copy of *eventPtr, tagged with its application, to the
 * interpreter's event queue; with toFocus set its window is chosen when
 * it is dispatched.
 */

static void
QueueConsoleEvent(
    VornMainInfo *mainPtr,
    VornEvent *eventPtr,
    int toFocus)
{
    VornQueuedEvent *qevPtr;

    qevPtr = (VornQueuedEvent *) ckalloc(sizeof(VornQueuedEvent));
    qevPtr->header.proc = VornQueuedEventProc;
    qevPtr->header.nextPtr = NULL;
    qevPtr->event = *eventPtr;
    qevPtr->mainPtr = mainPtr;
    qevPtr->toFocus = toFocus;
    Tcl_QueueEvent(&qevPtr->header, TCL_QUEUE_TAIL);
}

/*
 *----------------------------------------------------------------------
 *
 * VornQueueEvent --
 *
 *	Appends a copy of *eventPtr, tagged with its application, to the
 *	interpreter's event queue. It is dispatched when the main loop
 *	serves window events.
 *
 * Results:
 *	None.
 *
 * Side effects:
 *	Allocates a queued event; the interpreter frees it once served.
 *
 *----------------------------------------------------------------------
 */

void
VornQueueEvent(
    VornMainInfo *mainPtr,
    VornEvent *eventPtr)
{
    QueueConsoleEvent(mainPtr, eventPtr, 0);
}

/*
 *----------------------------------------------------------------------
 *
 * VornQueueFocusEvent --
 *
 *	Like VornQueueEvent, for an event of the focus window: its window
 *	is the application's focus window at the moment it is dispatched,
 *	not at the moment it was read.
 *
 * Results:
 *	None.
 *
 * Side effects:
 *	Allocates a queued event; the interpreter frees it once served.
 *
 *----------------------------------------------------------------------
 */

void
VornQueueFocusEvent(
    VornMainInfo *mainPtr,
    VornEvent *eventPtr)
{
    QueueConsoleEvent(mainPtr, eventPtr, 1);
}

/*
 *----------------------------------------------------------------------
 *
 * VornQueuedEventProc --
 *
 *	The interpreter's event procedure for a queued console event.
 *
 * Results:
 *	0 when window events are not being served now (the event stays
 *	queued), else 1 (the interpreter frees the event).
 *
 * Side effects:
 *	Dispatches the event, unless its application is gone; an event
 *	of the focus window goes to the window focused now.
 *
 *----------------------------------------------------------------------
 */

int
VornQueuedEventProc(
    Tcl_Event *evPtr,
    int flags)
{
    VornQueuedEvent *qevPtr = (VornQueuedEvent *) evPtr;
    VornEvent event;

    if (!(flags & TCL_WINDOW_EVENTS)) {
	return 0;
    }
    if (qevPtr->mainPtr == NULL || qevPtr->mainPtr != vornMainInfoPtr) {
	return 1;
    }
    event = qevPtr->event;
    if (qevPtr->toFocus) {
	event.window = qevPtr->mainPtr->focusPtr;
    }
    Vorn_HandleEvent(qevPtr->mainPtr, &event);
    return 1;
}

/*
 *----------------------------------------------------------------------
 *
 * VornDropQueuedEvents --
 *
 *	Removes every queued console event of mainPtr from the
 *	interpreter's event queue; called when the application is torn
 *	down, so that no queued event outlives its application record.
 *
 * Results:
 *	None.
 *
 * Side effects:
 *	Frees the removed events.
 *
 *----------------------------------------------------------------------
 */

void
VornDropQueuedEvents(
    VornMainInfo *mainPtr)
{
    Tcl_DeleteEvents(QueuedEventOfApp, (ClientData) mainPtr);
}

/*
 * Tcl_DeleteEvents filter: 1 for a queued console event of the
 * application given as clientData. An event that is being served has
 * its proc cleared by the interpreter and is left alone.
 */

static int
QueuedEventOfApp(
    Tcl_Event *evPtr,
    ClientData clientData)
{
    return evPtr->proc == VornQueuedEventProc
	    && ((VornQueuedEvent *) evPtr)->mainPtr
		    == (VornMainInfo *) clientData;
}

/*
 * Tcl_DeleteEvents filter that deletes nothing: clears the window of
 * every queued console event for the window given as clientData.
 */

static int
ForgetQueuedWindow(
    Tcl_Event *evPtr,
    ClientData clientData)
{
    if (evPtr->proc == VornQueuedEventProc
	    && ((VornQueuedEvent *) evPtr)->event.window
		    == (VornWindow *) clientData) {
	((VornQueuedEvent *) evPtr)->event.window = NULL;
    }
    return 0;
}
