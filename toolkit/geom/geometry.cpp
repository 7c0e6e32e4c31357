/*
 * geometry.cpp --
 *
 *	The contract between windows and their geometry managers: handing a
 *	window to a manager, announcing a new requested size, and the
 *	internal-border flag that managers leave free inside a master; and
 *	maintained geometry, which keeps a slave placed relative to a master
 *	that is not its parent.
 */

#include "toolkit.h"

/*
 *----------------------------------------------------------------------
 * Vorn_ManageGeometry --
 *	Makes mgrPtr the window's geometry manager with clientData as its
 *	per-slave record. A different manager, or the same one with other
 *	data, first hears through its lost-slave procedure that it lost the
 *	window. A NULL manager releases the window without telling anyone.
 *	The lost-slave procedure may run scripts that destroy the window:
 *	a window destroyed meanwhile is left without a manager.
 *----------------------------------------------------------------------
 */

void
Vorn_ManageGeometry(VornWindow *winPtr, const VornGeomMgr *mgrPtr,
	ClientData clientData)
{
    const VornGeomMgr *oldPtr = winPtr->geomMgrPtr;

    Tcl_Preserve(winPtr);
    if (oldPtr != NULL && mgrPtr != NULL
	    && (oldPtr != mgrPtr || winPtr->geomData != clientData)
	    && oldPtr->lostSlaveProc != NULL) {
	oldPtr->lostSlaveProc(winPtr->geomData, winPtr);
	if (winPtr->flags & VORN_ALREADY_DEAD) {
	    mgrPtr = NULL;
	    clientData = NULL;
	}
    }
    winPtr->geomMgrPtr = mgrPtr;
    winPtr->geomData = clientData;
    Tcl_Release(winPtr);
}

/*
 *----------------------------------------------------------------------
 * Vorn_GeometryRequest --
 *	Stores a window's requested size (at least 1 x 1) and, when it
 *	changed, tells the window's manager.
 *----------------------------------------------------------------------
 */

void
Vorn_GeometryRequest(VornWindow *winPtr, int reqWidth, int reqHeight)
{
    if (reqWidth < 1) {
	reqWidth = 1;
    }
    if (reqHeight < 1) {
	reqHeight = 1;
    }
    if (reqWidth == winPtr->reqWidth && reqHeight == winPtr->reqHeight) {
	return;
    }
    winPtr->reqWidth = reqWidth;
    winPtr->reqHeight = reqHeight;
    if (winPtr->geomMgrPtr != NULL && winPtr->geomMgrPtr->requestProc != NULL) {
	winPtr->geomMgrPtr->requestProc(winPtr->geomData, winPtr);
    }
}

/*
 *----------------------------------------------------------------------
 * Vorn_SetInternalBorder --
 *	Sets or clears the one-cell border kept free inside the window.
 *	On a change every managed child's manager is asked to lay the
 *	window out again (the request procedures only schedule work).
 *----------------------------------------------------------------------
 */

void
Vorn_SetInternalBorder(VornWindow *winPtr, int on)
{
    if ((on != 0) == ((winPtr->flags & VORN_BORDER) != 0)) {
	return;
    }
    if (on) {
	winPtr->flags |= VORN_BORDER;
    } else {
	winPtr->flags &= ~VORN_BORDER;
    }
    for (VornWindow *childPtr = winPtr->childList; childPtr != NULL;
	    childPtr = childPtr->nextPtr) {
	const VornGeomMgr *mgrPtr = childPtr->geomMgrPtr;

	if (mgrPtr != NULL && mgrPtr->requestProc != NULL) {
	    mgrPtr->requestProc(childPtr->geomData, childPtr);
	}
    }
}

/*
 *----------------------------------------------------------------------
 * VornPlaceSlave --
 *	Gives one slave its size and position and maps it, or unmaps it
 *	when it gets no room; shared by the packer and the grid. Since the
 *	trimming of a size depends on the position, it resizes, moves and
 *	resizes again. The window operations send events whose handlers
 *	may change or destroy anything: after each of them a set abort flag
 *	(*abortPtr) means the slave must not be touched again.
 *----------------------------------------------------------------------
 */

void
VornPlaceSlave(VornWindow *winPtr, int x, int y, int width, int height,
	const int *abortPtr)
{
    if (width < 1 || height < 1) {
	Vorn_UnmapWindow(winPtr);
	return;
    }
    if (winPtr->width != width || winPtr->height != height) {
	Vorn_ResizeWindow(winPtr, width, height);
	if (*abortPtr) {
	    return;
	}
    }
    if (winPtr->x != x || winPtr->y != y) {
	Vorn_MoveWindow(winPtr, x, y);
    }
    if (winPtr->width != width || winPtr->height != height) {
	Vorn_ResizeWindow(winPtr, width, height);
	if (*abortPtr) {
	    return;
	}
    }
    Vorn_MapWindow(winPtr);
}

/*
 * Maintained geometry. A master that has maintained slaves has one
 * MaintainedMaster in maintainedTable; each slave has a MaintainedSlave
 * in its master's list. MaintainMasterProc sits on the master and on every
 * window above it up to (not including) the slaves' parents, so that
 * unmapping, mapping, redrawing or destroying any of them is noticed.
 */

typedef struct MaintainedSlave {
    VornWindow *slave;
    VornWindow *master;
    int x, y;			/* Wanted position relative to the master. */
    int width, height;		/* Wanted size. */
    struct MaintainedSlave *next;
} MaintainedSlave;

typedef struct MaintainedMaster {
    VornWindow *stopAncestor;	/* First window upwards without our handler. */
    int checkScheduled;		/* 1 while MaintainCheckProc is pending. */
    MaintainedSlave *firstSlave;
    int changes;		/* Counts removals from the slave list. */
    int dead;			/* 1 once the record left the table. */
} MaintainedMaster;

#define MAINTAIN_MASK	(VornUnmap | VornMap | VornExpose | VornDestroy)

static Tcl_HashTable maintainedTable;
static int maintainedInit = 0;

static void	MaintainMasterProc(ClientData clientData, VornEvent *eventPtr);
static void	MaintainSlaveProc(ClientData clientData, VornEvent *eventPtr);
static void	MaintainCheckProc(ClientData clientData);

/*
 *----------------------------------------------------------------------
 * PlaceMaintained --
 *	Puts one maintained slave where its master says: works out the
 *	position relative to the slave's parent and whether every window
 *	from the master up to the parent is mapped, moves (and, when
 *	resize is set, resizes) the slave, then maps or unmaps it.
 *----------------------------------------------------------------------
 */

static void
PlaceMaintained(MaintainedSlave *slavePtr, int resize)
{
    VornWindow *slave = slavePtr->slave;
    VornWindow *parentPtr = slave->parentPtr;
    VornCells sumX = slavePtr->x, sumY = slavePtr->y;
    int x, y, map = 1;

    for (VornWindow *w = slavePtr->master; w != NULL && w != parentPtr;
	    w = w->parentPtr) {
	if (!(w->flags & VORN_MAPPED)) {
	    map = 0;
	}
	sumX += w->x;
	sumY += w->y;
    }
    x = VornClampCells(sumX);
    y = VornClampCells(sumY);
    /*
     * A resize sends Map and Expose, whose handlers may release or
     * destroy the slave: both records are held, and a released slave
     * (its record's slave field cleared) is left alone.
     */

    Tcl_Preserve(slavePtr);
    Tcl_Preserve(slave);
    if (resize) {
	if (x != slave->x || y != slave->y || slavePtr->width != slave->width
		|| slavePtr->height != slave->height) {
	    Vorn_MoveWindow(slave, x, y);
	    Vorn_ResizeWindow(slave, slavePtr->width, slavePtr->height);

	    /*
	     * A move keeps the old size on the screen and may have shifted
	     * the slave; with the new size it can go where it was wanted.
	     */

	    if (slavePtr->slave != NULL && (x != slave->x || y != slave->y)) {
		Vorn_MoveWindow(slave, x, y);
	    }
	}
    } else if (x != slave->x || y != slave->y) {
	Vorn_MoveWindow(slave, x, y);
    }
    if (slavePtr->slave != NULL) {
	if (map) {
	    Vorn_MapWindow(slave);
	} else {
	    Vorn_UnmapWindow(slave);
	}
    }
    Tcl_Release(slave);
    Tcl_Release(slavePtr);
}

/*
 *----------------------------------------------------------------------
 * Vorn_MaintainGeometry --
 *	Keeps slave at (x, y) relative to master, width by height cells,
 *	where master is a descendant of the slave's parent, and keeps it
 *	mapped exactly while the master and the windows above it up to the
 *	parent are mapped. Registers the handlers that follow the master;
 *	places the slave at once.
 *----------------------------------------------------------------------
 */

void
Vorn_MaintainGeometry(VornWindow *slave, VornWindow *master, int x, int y,
	int width, int height)
{
    MaintainedMaster *masterPtr;
    MaintainedSlave *slavePtr;
    Tcl_HashEntry *hPtr;
    int isNew;

    VORN_ASSERT(slave != master, "Vorn_MaintainGeometry");
    if (!maintainedInit) {
	Tcl_InitHashTable(&maintainedTable, TCL_ONE_WORD_KEYS);
	maintainedInit = 1;
    }
    hPtr = Tcl_CreateHashEntry(&maintainedTable, (char *) master, &isNew);
    if (isNew) {
	masterPtr = (MaintainedMaster *) ckalloc(sizeof(MaintainedMaster));
	masterPtr->stopAncestor = master;
	masterPtr->checkScheduled = 0;
	masterPtr->firstSlave = NULL;
	masterPtr->changes = 0;
	masterPtr->dead = 0;
	Tcl_SetHashValue(hPtr, masterPtr);
    } else {
	masterPtr = (MaintainedMaster *) Tcl_GetHashValue(hPtr);
    }

    for (slavePtr = masterPtr->firstSlave; slavePtr != NULL;
	    slavePtr = slavePtr->next) {
	if (slavePtr->slave == slave) {
	    break;
	}
    }
    if (slavePtr == NULL) {
	slavePtr = (MaintainedSlave *) ckalloc(sizeof(MaintainedSlave));
	slavePtr->slave = slave;
	slavePtr->master = master;
	slavePtr->next = masterPtr->firstSlave;
	masterPtr->firstSlave = slavePtr;
	Vorn_CreateEventHandler(slave, MAINTAIN_MASK, MaintainSlaveProc,
		slavePtr);
	for (VornWindow *w = master; w != NULL && w != slave->parentPtr;
		w = w->parentPtr) {
	    if (w == masterPtr->stopAncestor) {
		Vorn_CreateEventHandler(w, MAINTAIN_MASK, MaintainMasterProc,
			masterPtr);
		masterPtr->stopAncestor = w->parentPtr;
	    }
	}
    }
    slavePtr->x = x;
    slavePtr->y = y;
    slavePtr->width = width;
    slavePtr->height = height;
    PlaceMaintained(slavePtr, 1);
}

/*
 *----------------------------------------------------------------------
 * Vorn_UnmaintainGeometry --
 *	Unmaps the slave (unless it is being destroyed) and stops keeping
 *	it relative to master. The master's record and handlers go with
 *	its last slave.
 *----------------------------------------------------------------------
 */

void
Vorn_UnmaintainGeometry(VornWindow *slave, VornWindow *master)
{
    MaintainedMaster *masterPtr;
    MaintainedSlave *slavePtr, *prevPtr;
    Tcl_HashEntry *hPtr;

    if (!(slave->flags & VORN_ALREADY_DEAD)) {
	Vorn_UnmapWindow(slave);
    }
    if (!maintainedInit) {
	return;
    }
    hPtr = Tcl_FindHashEntry(&maintainedTable, (char *) master);
    if (hPtr == NULL) {
	return;
    }
    masterPtr = (MaintainedMaster *) Tcl_GetHashValue(hPtr);
    for (prevPtr = NULL, slavePtr = masterPtr->firstSlave; slavePtr != NULL;
	    prevPtr = slavePtr, slavePtr = slavePtr->next) {
	if (slavePtr->slave == slave) {
	    break;
	}
    }
    if (slavePtr == NULL) {
	return;
    }
    if (prevPtr == NULL) {
	masterPtr->firstSlave = slavePtr->next;
    } else {
	prevPtr->next = slavePtr->next;
    }
    masterPtr->changes++;
    Vorn_DeleteEventHandler(slave, MAINTAIN_MASK, MaintainSlaveProc, slavePtr);
    slavePtr->slave = NULL;
    Tcl_EventuallyFree(slavePtr, TCL_DYNAMIC);

    if (masterPtr->firstSlave == NULL) {
	for (VornWindow *w = master; w != NULL && w != masterPtr->stopAncestor;
		w = w->parentPtr) {
	    Vorn_DeleteEventHandler(w, MAINTAIN_MASK, MaintainMasterProc,
		    masterPtr);
	}
	if (masterPtr->checkScheduled) {
	    Tcl_CancelIdleCall(MaintainCheckProc, masterPtr);
	}
	Tcl_DeleteHashEntry(hPtr);
	masterPtr->dead = 1;
	Tcl_EventuallyFree(masterPtr, TCL_DYNAMIC);
    }
}

/*
 *----------------------------------------------------------------------
 * MaintainMasterProc --
 *	Event handler on a master and the windows above it. A change of
 *	mapping or a redraw schedules a check of the slaves at idle; the
 *	master's (or an ancestor's) death releases every slave.
 *----------------------------------------------------------------------
 */

static void
MaintainMasterProc(ClientData clientData, VornEvent *eventPtr)
{
    MaintainedMaster *masterPtr = (MaintainedMaster *) clientData;

    if (eventPtr->type & (VornUnmap | VornMap | VornExpose)) {
	if (!masterPtr->checkScheduled) {
	    masterPtr->checkScheduled = 1;
	    Tcl_DoWhenIdle(MaintainCheckProc, masterPtr);
	}
    } else if (eventPtr->type == VornDestroy) {
	MaintainedSlave *lastPtr = masterPtr->firstSlave;

	if (lastPtr == NULL) {
	    return;
	}
	while (lastPtr->next != NULL) {
	    lastPtr = lastPtr->next;
	}

	/*
	 * Unmapping a slave runs its Unmap handlers, which may change the
	 * list or free the records: both are held until the loop is done.
	 */

	Tcl_Preserve(masterPtr);
	Tcl_Preserve(lastPtr);
	while (!masterPtr->dead && masterPtr->firstSlave != NULL) {
	    MaintainedSlave *slavePtr = masterPtr->firstSlave;
	    int wasLast = (slavePtr == lastPtr);

	    Vorn_UnmaintainGeometry(slavePtr->slave, slavePtr->master);
	    if (wasLast) {
		break;
	    }
	}
	Tcl_Release(lastPtr);
	Tcl_Release(masterPtr);
    }
}

/*
 *----------------------------------------------------------------------
 * MaintainSlaveProc --
 *	Event handler on a maintained slave: its death releases it.
 *----------------------------------------------------------------------
 */

static void
MaintainSlaveProc(ClientData clientData, VornEvent *eventPtr)
{
    MaintainedSlave *slavePtr = (MaintainedSlave *) clientData;

    if (eventPtr->type == VornDestroy) {
	Vorn_UnmaintainGeometry(slavePtr->slave, slavePtr->master);
    }
}

/*
 *----------------------------------------------------------------------
 * MaintainCheckProc --
 *	Idle callback: moves every slave of the master to where the master
 *	now is and maps or unmaps it. Slaves keep their size.
 *----------------------------------------------------------------------
 */

static void
MaintainCheckProc(ClientData clientData)
{
    MaintainedMaster *masterPtr = (MaintainedMaster *) clientData;
    MaintainedSlave *slavePtr;

    masterPtr->checkScheduled = 0;

    /*
     * Mapping or unmapping a slave runs its handlers, which may release
     * slaves; then the list is walked again from its head (placing a
     * slave twice changes nothing).
     */

    Tcl_Preserve(masterPtr);
    slavePtr = masterPtr->firstSlave;
    while (!masterPtr->dead && slavePtr != NULL) {
	int changes = masterPtr->changes;

	PlaceMaintained(slavePtr, 0);
	if (masterPtr->dead) {
	    break;
	}
	slavePtr = (changes == masterPtr->changes) ? slavePtr->next
		: masterPtr->firstSlave;
    }
    Tcl_Release(masterPtr);
}
