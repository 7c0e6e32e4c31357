/*
 * notifier.cpp --
 *
 *	The event notifier of vornsh: the interpreter's wait for file events
 *	and timers, done in the thread that runs the event loop. Tcl's own
 *	notifier on a threaded build hands every wait to a notifier thread,
 *	which watches the files and wakes the main thread when one is ready;
 *	a key from the terminal then takes two thread switches before the
 *	toolkit sees it. This notifier polls the files itself, so a key
 *	reaches its handler straight from the wait.
 *
 *	Each thread that uses the interpreter's event loop has its own list
 *	of file handlers and its own wake-up pipe, through which another
 *	thread's alert ends a wait.
 */

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <string.h>
#include <unistd.h>

#include "toolkit.h"

/* A file handler: what Tcl_CreateFileHandler registered for one file. */

typedef struct FileHandler {
    int fd;
    int mask;			/* TCL_READABLE, TCL_WRITABLE,
				 * TCL_EXCEPTION: what to watch. */
    int readyMask;		/* What the last wait found ready and no
				 * queued event has handed over yet. */
    Tcl_FileProc *proc;
    ClientData clientData;
    struct FileHandler *nextPtr;
} FileHandler;

/* The queued event that hands a ready file to its handler. */

typedef struct FileHandlerEvent {
    Tcl_Event header;
    int fd;
} FileHandlerEvent;

/* The notifier's state in one thread. */

typedef struct NotifierState {
    FileHandler *firstHandlerPtr;
    int wakeFds[2];		/* Wake-up pipe: read end, write end; -1
				 * when it could not be made. */
    struct pollfd *pollFds;	/* Room for the last wait's poll list. */
    int pollSize;
} NotifierState;

static thread_local NotifierState *statePtr = NULL;

/*
 * GetState --
 *
 *	Returns the calling thread's notifier state, made on first use.
 */

static NotifierState *
GetState(void)
{
    if (statePtr == NULL) {
	statePtr = (NotifierState *) ckalloc(sizeof(NotifierState));
	memset(statePtr, 0, sizeof(NotifierState));
	statePtr->wakeFds[0] = statePtr->wakeFds[1] = -1;
	if (pipe(statePtr->wakeFds) == 0) {
	    for (int i = 0; i < 2; i++) {
		fcntl(statePtr->wakeFds[i], F_SETFD, FD_CLOEXEC);
		fcntl(statePtr->wakeFds[i], F_SETFL,
			fcntl(statePtr->wakeFds[i], F_GETFL) | O_NONBLOCK);
	    }
	} else {
	    statePtr->wakeFds[0] = statePtr->wakeFds[1] = -1;
	}
    }
    return statePtr;
}

static ClientData
InitNotifier(void)
{
    return GetState();
}

/*
 * FinalizeNotifier --
 *
 *	Frees the thread's handlers and closes its wake-up pipe.
 */

static void
FinalizeNotifier(ClientData clientData)
{
    NotifierState *tsdPtr = (NotifierState *) clientData;

    if (tsdPtr == NULL || tsdPtr != statePtr) {
	return;
    }
    while (tsdPtr->firstHandlerPtr != NULL) {
	FileHandler *filePtr = tsdPtr->firstHandlerPtr;

	tsdPtr->firstHandlerPtr = filePtr->nextPtr;
	ckfree(filePtr);
    }
    for (int i = 0; i < 2; i++) {
	if (tsdPtr->wakeFds[i] >= 0) {
	    close(tsdPtr->wakeFds[i]);
	}
    }
    if (tsdPtr->pollFds != NULL) {
	ckfree(tsdPtr->pollFds);
    }
    ckfree(tsdPtr);
    statePtr = NULL;
}

/*
 * AlertNotifier --
 *
 *	Ends the current or next wait of the thread whose state is
 *	clientData: one byte into its wake-up pipe. Safe from any thread.
 */

static void
AlertNotifier(ClientData clientData)
{
    NotifierState *tsdPtr = (NotifierState *) clientData;
    ssize_t n;

    if (tsdPtr != NULL && tsdPtr->wakeFds[1] >= 0) {
	do {
	    n = write(tsdPtr->wakeFds[1], "", 1);
	} while (n < 0 && errno == EINTR);
    }
}

/*
 * SetTimer, ServiceModeHook --
 *
 *	Nothing to do: the event loop gives every wait its time limit, and
 *	no other event loop runs the interpreter's events.
 */

static void
SetTimer(const Tcl_Time *timePtr)
{
    (void) timePtr;
}

static void
ServiceModeHook(int mode)
{
    (void) mode;
}

/*
 * CreateFileHandler --
 *
 *	Watches fd for the conditions in mask, calling proc when one holds;
 *	replaces the handler fd had.
 */

static void
CreateFileHandler(int fd, int mask, Tcl_FileProc *proc,
	ClientData clientData)
{
    NotifierState *tsdPtr = GetState();
    FileHandler *filePtr;

    for (filePtr = tsdPtr->firstHandlerPtr; filePtr != NULL;
	    filePtr = filePtr->nextPtr) {
	if (filePtr->fd == fd) {
	    break;
	}
    }
    if (filePtr == NULL) {
	filePtr = (FileHandler *) ckalloc(sizeof(FileHandler));
	filePtr->fd = fd;
	filePtr->readyMask = 0;
	filePtr->nextPtr = tsdPtr->firstHandlerPtr;
	tsdPtr->firstHandlerPtr = filePtr;
    }
    filePtr->proc = proc;
    filePtr->clientData = clientData;
    filePtr->mask = mask;
}

/*
 * DeleteFileHandler --
 *
 *	Stops watching fd. An event already queued for it finds no handler
 *	and is dropped.
 */

static void
DeleteFileHandler(int fd)
{
    NotifierState *tsdPtr = GetState();
    FileHandler **linkPtr;

    for (linkPtr = &tsdPtr->firstHandlerPtr; *linkPtr != NULL;
	    linkPtr = &(*linkPtr)->nextPtr) {
	if ((*linkPtr)->fd == fd) {
	    FileHandler *filePtr = *linkPtr;

	    *linkPtr = filePtr->nextPtr;
	    ckfree(filePtr);
	    return;
	}
    }
}

/*
 * FileHandlerEventProc --
 *
 *	Serves a queued file event: calls the file's handler with the
 *	conditions found ready that it still watches. Returns 1 (the event
 *	is done), or 0 to leave it queued when file events are not served
 *	now.
 */

static int
FileHandlerEventProc(Tcl_Event *evPtr, int flags)
{
    FileHandlerEvent *fileEvPtr = (FileHandlerEvent *) evPtr;
    FileHandler *filePtr;
    int mask;

    if (!(flags & TCL_FILE_EVENTS)) {
	return 0;
    }
    for (filePtr = GetState()->firstHandlerPtr; filePtr != NULL;
	    filePtr = filePtr->nextPtr) {
	if (filePtr->fd != fileEvPtr->fd) {
	    continue;
	}
	mask = filePtr->readyMask & filePtr->mask;
	filePtr->readyMask = 0;
	if (mask != 0) {
	    filePtr->proc(filePtr->clientData, mask);
	}
	break;
    }
    return 1;
}

/*
 * WaitForEvent --
 *
 *	Waits until a watched file is ready, another thread alerts this one,
 *	or the time given runs out (NULL: no limit; zero: do not wait), and
 *	queues one event for each file found ready. Returns 0, or -1 when
 *	waiting is impossible (nothing to wait for and no time limit).
 */

static int
WaitForEvent(const Tcl_Time *timePtr)
{
    NotifierState *tsdPtr = GetState();
    FileHandler *filePtr;
    int numFds = 0, timeout, n;

    for (filePtr = tsdPtr->firstHandlerPtr; filePtr != NULL;
	    filePtr = filePtr->nextPtr) {
	numFds++;
    }
    if (numFds + 1 > tsdPtr->pollSize) {
	if (tsdPtr->pollFds != NULL) {
	    ckfree(tsdPtr->pollFds);
	}
	tsdPtr->pollSize = 2 * (numFds + 1);
	tsdPtr->pollFds = (struct pollfd *) ckalloc(
		sizeof(struct pollfd) * tsdPtr->pollSize);
    }

    numFds = 0;
    for (filePtr = tsdPtr->firstHandlerPtr; filePtr != NULL;
	    filePtr = filePtr->nextPtr) {
	struct pollfd *pfd = &tsdPtr->pollFds[numFds++];

	pfd->fd = filePtr->fd;
	pfd->events = 0;
	pfd->revents = 0;
	if (filePtr->mask & TCL_READABLE) {
	    pfd->events |= POLLIN;
	}
	if (filePtr->mask & TCL_WRITABLE) {
	    pfd->events |= POLLOUT;
	}
	if (filePtr->mask & TCL_EXCEPTION) {
	    pfd->events |= POLLPRI;
	}
    }
    if (tsdPtr->wakeFds[0] >= 0) {
	tsdPtr->pollFds[numFds].fd = tsdPtr->wakeFds[0];
	tsdPtr->pollFds[numFds].events = POLLIN;
	tsdPtr->pollFds[numFds].revents = 0;
	numFds++;
    }

    if (timePtr == NULL) {
	if (numFds == 0) {
	    return -1;
	}
	timeout = -1;
    } else {
	long long ms = (long long) timePtr->sec * 1000
		+ (timePtr->usec + 999) / 1000;

	timeout = (ms < 0) ? 0 : (ms > INT_MAX) ? INT_MAX : (int) ms;
    }

    n = poll(tsdPtr->pollFds, (nfds_t) numFds, timeout);
    if (n <= 0) {
	return 0;
    }

    /*
     * No handler changes while the thread waits, so the handler list is
     * still in the order of the poll list.
     */

    numFds = 0;
    for (filePtr = tsdPtr->firstHandlerPtr; filePtr != NULL;
	    filePtr = filePtr->nextPtr) {
	short revents = tsdPtr->pollFds[numFds++].revents;
	int mask = 0;

	if (revents & (POLLIN | POLLHUP | POLLERR)) {
	    mask |= TCL_READABLE;
	}
	if (revents & (POLLOUT | POLLERR)) {
	    mask |= TCL_WRITABLE;
	}
	if (revents & POLLPRI) {
	    mask |= TCL_EXCEPTION;
	}
	if (revents & POLLNVAL) {
	    mask |= filePtr->mask;
	}
	mask &= filePtr->mask;
	if (mask == 0) {
	    continue;
	}
	if (filePtr->readyMask == 0) {
	    FileHandlerEvent *fileEvPtr = (FileHandlerEvent *)
		    ckalloc(sizeof(FileHandlerEvent));

	    fileEvPtr->header.proc = FileHandlerEventProc;
	    fileEvPtr->fd = filePtr->fd;
	    Tcl_QueueEvent((Tcl_Event *) fileEvPtr, TCL_QUEUE_TAIL);
	}
	filePtr->readyMask = mask;
    }
    if (tsdPtr->wakeFds[0] >= 0
	    && (tsdPtr->pollFds[numFds].revents & POLLIN)) {
	char buf[64];

	while (read(tsdPtr->wakeFds[0], buf, sizeof(buf)) > 0) {
	    /* Drain the alerts. */
	}
    }
    return 0;
}

static Tcl_NotifierProcs notifierProcs = {
    SetTimer,
    WaitForEvent,
    CreateFileHandler,
    DeleteFileHandler,
    InitNotifier,
    FinalizeNotifier,
    AlertNotifier,
    ServiceModeHook
};

/*
 * VornInstallNotifier --
 *
 *	Makes this file the interpreter's notifier. Called before anything
 *	else of the interpreter's library runs.
 */

void
VornInstallNotifier(void)
{
    Tcl_SetNotifier(&notifierProcs);
}
