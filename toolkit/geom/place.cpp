/*
 * place.cpp --
 *
 *	The placer: the geometry manager behind the place command. It puts
 *	each slave at a position and with a size given in cells or as
 *	fractions of its master's size, with an anchor naming the point of
 *	the slave that lies at that position. The master is the slave's
 *	parent; toplevels are placed on the screen. Slaves of one master do
 *	not affect each other, and the placer never asks for a size for the
 *	master. Placement runs at idle time, once per master per burst of
 *	changes.
 */

#include <limits.h>
#include <stdio.h>
#include <string.h>

#include "toolkit.h"

struct PlaceMasterRecord;

/*
 * One record per window the placer manages.
 */

typedef struct PlaceSlaveRecord {
    VornWindow *window;		/* NULL once the window is destroyed. */
    struct PlaceMasterRecord *master;	/* NULL while not linked. */
    struct PlaceSlaveRecord *next;	/* Next slave of the same master. */
    struct PlaceSlaveRecord *prev;	/* Previous one, NULL for the first. */
    int x, y;			/* Absolute position (-x, -y). */
    double relX, relY;		/* Position as fractions (-relx, -rely). */
    int width, height;		/* Absolute size (-width, -height). */
    double relWidth, relHeight;	/* Size as fractions. */
    VornAnchor anchor;
    int borderMode;		/* BORDER_INSIDE or BORDER_IGNORE. */
    int flags;
} PlaceSlaveRecord;

#define BORDER_INSIDE	0
#define BORDER_IGNORE	1

/* Which value of each pair counts. */

#define PLACE_REL_X		0x1
#define PLACE_REL_Y		0x2
#define PLACE_WIDTH		0x4
#define PLACE_REL_WIDTH		0x8
#define PLACE_HEIGHT		0x10
#define PLACE_REL_HEIGHT	0x20

/*
 * One record per master; the screen, master of every placed toplevel, is
 * the record whose window is NULL.
 */

typedef struct PlaceMasterRecord {
    VornWindow *window;		/* NULL for the screen. */
    PlaceSlaveRecord *firstSlave;	/* Most recently linked first. */
    int border;			/* VORN_BORDER as the last placement saw it. */
    int flags;
} PlaceMasterRecord;

#define PLACE_RECOMPUTE_PENDING	0x1
#define PLACE_MASTER_GONE	0x2	/* Its window was destroyed. */

static Tcl_HashTable placeSlaveTable;
static Tcl_HashTable placeMasterTable;
static int placeTablesInitialized = 0;

static void	PlaceRequestProc(ClientData clientData, VornWindow *winPtr);
static void	PlaceLostSlaveProc(ClientData clientData, VornWindow *winPtr);
static void	SlaveStructureProc(ClientData clientData, VornEvent *eventPtr);
static void	MasterStructureProc(ClientData clientData, VornEvent *eventPtr);
static void	RecomputePlacement(ClientData clientData);

static const VornGeomMgr placeGeomMgr = {
    "place", PlaceRequestProc, PlaceLostSlaveProc
};

#define STRUCTURE_MASK	(VornMap | VornExpose | VornDestroy)

static VornCells
ClampPlacement(VornCells value, VornCells low)
{
    if (value > VORN_MAX_COORD) {
	return VORN_MAX_COORD;
    }
    return (value < low) ? low : value;
}

/*
 * Converts a product of a fraction and a size to cells, truncated toward
 * zero. Huge and infinite values are cut to the cell limit first, and a
 * NaN (an infinite fraction of an empty area) counts as 0.
 */

static VornCells
FractionToCells(double value)
{
    if (value != value) {
	return 0;
    }
    if (value > VORN_MAX_COORD) {
	return VORN_MAX_COORD;
    }
    if (value < -VORN_MAX_COORD) {
	return -VORN_MAX_COORD;
    }
    return (VornCells) value;
}

/*
 * The record of a window in one of the two tables, or NULL.
 */

static ClientData
FindRecord(Tcl_HashTable *tablePtr, VornWindow *winPtr)
{
    Tcl_HashEntry *hPtr;

    if (!placeTablesInitialized) {
	return NULL;
    }
    hPtr = Tcl_FindHashEntry(tablePtr, (char *) winPtr);
    return (hPtr == NULL) ? NULL : Tcl_GetHashValue(hPtr);
}

#define FindPlaceSlave(winPtr) \
    ((PlaceSlaveRecord *) FindRecord(&placeSlaveTable, (winPtr)))
#define FindPlaceMaster(winPtr) \
    ((PlaceMasterRecord *) FindRecord(&placeMasterTable, (winPtr)))

/*
 *----------------------------------------------------------------------
 * GetPlaceSlave --
 *	Returns the window's slave record, creating it on first use: the
 *	record gets its structure handler and makes the placer the
 *	window's manager, so that a manager that had the window lets it
 *	go. Returns NULL for a window already being destroyed (its Destroy
 *	event may have passed), or destroyed while its old manager let it
 *	go. The caller must hold the window with Tcl_Preserve.
 *----------------------------------------------------------------------
 */

static PlaceSlaveRecord *
GetPlaceSlave(VornWindow *winPtr)
{
    PlaceSlaveRecord *slavePtr = FindPlaceSlave(winPtr);
    Tcl_HashEntry *hPtr;
    int isNew;

    if (slavePtr != NULL) {
	return slavePtr;
    }
    if (winPtr->flags & VORN_ALREADY_DEAD) {
	return NULL;
    }
    slavePtr = (PlaceSlaveRecord *) ckalloc(sizeof(PlaceSlaveRecord));
    slavePtr->window = winPtr;
    slavePtr->master = NULL;
    slavePtr->next = slavePtr->prev = NULL;
    slavePtr->x = slavePtr->y = 0;
    slavePtr->relX = slavePtr->relY = 0.0;
    slavePtr->width = slavePtr->height = 0;
    slavePtr->relWidth = slavePtr->relHeight = 0.0;
    slavePtr->anchor = VORN_ANCHOR_NW;
    slavePtr->borderMode = BORDER_INSIDE;
    slavePtr->flags = 0;
    hPtr = Tcl_CreateHashEntry(&placeSlaveTable, (char *) winPtr, &isNew);
    Tcl_SetHashValue(hPtr, slavePtr);
    Vorn_CreateEventHandler(winPtr, STRUCTURE_MASK, SlaveStructureProc,
	    slavePtr);

    /*
     * The old manager unmaps the window, and what that runs may destroy
     * it, which frees the record: then the window is let go again.
     */

    Tcl_Preserve(slavePtr);
    Vorn_ManageGeometry(winPtr, &placeGeomMgr, slavePtr);
    if (slavePtr->window == NULL) {
	if (winPtr->geomData == slavePtr) {
	    Vorn_ManageGeometry(winPtr, NULL, NULL);
	}
	Tcl_Release(slavePtr);
	return NULL;
    }
    Tcl_Release(slavePtr);
    return slavePtr;
}

/*
 *----------------------------------------------------------------------
 * GetPlaceMaster --
 *	Returns the master record of a window (NULL: the screen), creating
 *	it on first use with its structure handler. A window already being
 *	destroyed gets none: NULL then. The screen's record hears of the
 *	main window's Map and Expose, which it is sent when the terminal
 *	changes its size, so that placed toplevels follow the screen.
 *----------------------------------------------------------------------
 */

static PlaceMasterRecord *
GetPlaceMaster(VornWindow *winPtr, VornWindow *mainWin)
{
    PlaceMasterRecord *masterPtr = FindPlaceMaster(winPtr);
    Tcl_HashEntry *hPtr;
    int isNew;

    if (masterPtr != NULL) {
	return masterPtr;
    }
    if (winPtr != NULL && (winPtr->flags & VORN_ALREADY_DEAD)) {
	return NULL;
    }
    masterPtr = (PlaceMasterRecord *) ckalloc(sizeof(PlaceMasterRecord));
    masterPtr->window = winPtr;
    masterPtr->firstSlave = NULL;
    masterPtr->border = 0;
    masterPtr->flags = 0;
    hPtr = Tcl_CreateHashEntry(&placeMasterTable, (char *) winPtr, &isNew);
    Tcl_SetHashValue(hPtr, masterPtr);
    if (winPtr != NULL) {
	Vorn_CreateEventHandler(winPtr, STRUCTURE_MASK, MasterStructureProc,
		masterPtr);
    } else {
	Vorn_CreateEventHandler(mainWin, VornMap | VornExpose,
		MasterStructureProc, masterPtr);
    }
    return masterPtr;
}

static void
SchedulePlacement(PlaceMasterRecord *masterPtr)
{
    if (masterPtr->flags & (PLACE_RECOMPUTE_PENDING | PLACE_MASTER_GONE)) {
	return;
    }
    masterPtr->flags |= PLACE_RECOMPUTE_PENDING;
    Tcl_DoWhenIdle(RecomputePlacement, masterPtr);
}

/*
 *----------------------------------------------------------------------
 * UnlinkSlave --
 *	Takes a slave out of its master's list, if it is in one; the
 *	other slaves stay where they are. The list is linked both ways,
 *	so that destroying a master's many slaves in any order costs time
 *	in proportion to their number.
 *----------------------------------------------------------------------
 */

static void
UnlinkSlave(PlaceSlaveRecord *slavePtr)
{
    PlaceMasterRecord *masterPtr = slavePtr->master;
    PlaceSlaveRecord **linkPtr;

    if (masterPtr == NULL) {
	return;
    }
    linkPtr = (slavePtr->prev != NULL) ? &slavePtr->prev->next
	    : &masterPtr->firstSlave;
    if (*linkPtr != slavePtr
	    || (slavePtr->next != NULL && slavePtr->next->prev != slavePtr)) {
	Tcl_Panic("UnlinkSlave couldn't find slave to unlink");
    }
    *linkPtr = slavePtr->next;
    if (slavePtr->next != NULL) {
	slavePtr->next->prev = slavePtr->prev;
    }
    slavePtr->master = NULL;
    slavePtr->next = slavePtr->prev = NULL;
}

/*
 * Puts a slave at the head of its new master's list.
 */

static void
LinkSlave(PlaceSlaveRecord *slavePtr, PlaceMasterRecord *masterPtr)
{
    slavePtr->master = masterPtr;
    slavePtr->prev = NULL;
    slavePtr->next = masterPtr->firstSlave;
    if (slavePtr->next != NULL) {
	slavePtr->next->prev = slavePtr;
    }
    masterPtr->firstSlave = slavePtr;
}

/*
 *----------------------------------------------------------------------
 * FreePlaceSlave --
 *	Ends the placer's hold on a slave: out of its master's list and the
 *	table, its handler removed. The record is freed once no placement
 *	that is running holds it.
 *----------------------------------------------------------------------
 */

static void
FreePlaceSlave(PlaceSlaveRecord *slavePtr)
{
    VornWindow *winPtr = slavePtr->window;
    Tcl_HashEntry *hPtr;

    UnlinkSlave(slavePtr);
    hPtr = Tcl_FindHashEntry(&placeSlaveTable, (char *) winPtr);
    if (hPtr != NULL && Tcl_GetHashValue(hPtr) == slavePtr) {
	Tcl_DeleteHashEntry(hPtr);
    }
    Vorn_DeleteEventHandler(winPtr, STRUCTURE_MASK, SlaveStructureProc,
	    slavePtr);
    slavePtr->window = NULL;
    Tcl_EventuallyFree(slavePtr, TCL_DYNAMIC);
}

/*
 * The request procedure: the slave's requested size, or its parent's
 * internal border, changed. A slave whose width and height are both given
 * only moves when the border of its master changed since it was placed.
 */

static void
PlaceRequestProc(ClientData clientData, VornWindow *)
{
    PlaceSlaveRecord *slavePtr = (PlaceSlaveRecord *) clientData;
    PlaceMasterRecord *masterPtr = slavePtr->master;

    if (masterPtr == NULL) {
	return;
    }
    if (!(slavePtr->flags & (PLACE_WIDTH | PLACE_REL_WIDTH))
	    || !(slavePtr->flags & (PLACE_HEIGHT | PLACE_REL_HEIGHT))
	    || (masterPtr->window != NULL
		&& (masterPtr->window->flags & VORN_BORDER)
		!= masterPtr->border)) {
	SchedulePlacement(masterPtr);
    }
}

/*
 * The lost-slave procedure: another manager took the window. The record
 * goes first, so that what the Unmap handlers do cannot meet it.
 */

static void
PlaceLostSlaveProc(ClientData clientData, VornWindow *winPtr)
{
    FreePlaceSlave((PlaceSlaveRecord *) clientData);
    Vorn_UnmapWindow(winPtr);
}

/*
 * A slave's window was destroyed: its record goes.
 */

static void
SlaveStructureProc(ClientData clientData, VornEvent *eventPtr)
{
    PlaceSlaveRecord *slavePtr = (PlaceSlaveRecord *) clientData;

    if (eventPtr->type == VornDestroy && slavePtr->window != NULL) {
	FreePlaceSlave(slavePtr);
    }
}

/*
 *----------------------------------------------------------------------
 * MasterStructureProc --
 *	A master that is mapped or resized places its slaves again. On
 *	Destroy its slaves are detached (they keep their records), and the
 *	record is freed once no running placement holds it.
 *----------------------------------------------------------------------
 */

static void
MasterStructureProc(ClientData clientData, VornEvent *eventPtr)
{
    PlaceMasterRecord *masterPtr = (PlaceMasterRecord *) clientData;
    Tcl_HashEntry *hPtr;

    if (masterPtr->flags & PLACE_MASTER_GONE) {
	return;
    }
    if (eventPtr->type == VornMap || eventPtr->type == VornExpose) {
	if (masterPtr->firstSlave != NULL) {
	    SchedulePlacement(masterPtr);
	}
	return;
    }
    if (eventPtr->type != VornDestroy) {
	return;
    }
    while (masterPtr->firstSlave != NULL) {
	PlaceSlaveRecord *slavePtr = masterPtr->firstSlave;

	masterPtr->firstSlave = slavePtr->next;
	slavePtr->master = NULL;
	slavePtr->next = slavePtr->prev = NULL;
    }
    hPtr = Tcl_FindHashEntry(&placeMasterTable, (char *) masterPtr->window);
    if (hPtr != NULL) {
	Tcl_DeleteHashEntry(hPtr);
    }
    if (masterPtr->flags & PLACE_RECOMPUTE_PENDING) {
	Tcl_CancelIdleCall(RecomputePlacement, masterPtr);
    }
    masterPtr->flags = PLACE_MASTER_GONE;
    Tcl_EventuallyFree(masterPtr, TCL_DYNAMIC);
}

/*
 * Whether a placement may still touch the slave: its window lives and it
 * is still a slave of the master being placed, which lives too.
 */

static int
StillPlaced(PlaceSlaveRecord *slavePtr, PlaceMasterRecord *masterPtr)
{
    return slavePtr->window != NULL && slavePtr->master == masterPtr
	    && !(masterPtr->flags & PLACE_MASTER_GONE);
}

/*
 *----------------------------------------------------------------------
 * PlaceSlave --
 *	Gives one slave its size and position and maps it. Resizing sends
 *	events whose handlers may change or destroy anything: afterwards
 *	the slave is only touched while it is still placed in the master.
 *----------------------------------------------------------------------
 */

static void
PlaceSlave(PlaceSlaveRecord *slavePtr, PlaceMasterRecord *masterPtr, int x,
	int y, int width, int height)
{
    VornWindow *winPtr = slavePtr->window;

    if (winPtr->width != width || winPtr->height != height) {
	Vorn_ResizeWindow(winPtr, width, height);
	if (!StillPlaced(slavePtr, masterPtr)) {
	    return;
	}
    }
    if (winPtr->x != x || winPtr->y != y) {
	Vorn_MoveWindow(winPtr, x, y);
    }
    if (winPtr->width != width || winPtr->height != height) {
	Vorn_ResizeWindow(winPtr, width, height);
	if (!StillPlaced(slavePtr, masterPtr)) {
	    return;
	}
    }
    Vorn_MapWindow(winPtr);
}

/*
 *----------------------------------------------------------------------
 * ComputePlacement --
 *	Works out where a slave goes inside an area of areaWidth by
 *	areaHeight cells that starts b cells in, and how big it is. The
 *	sums are taken in 64 bits and the results cut to the cell limit;
 *	the size is at least 1 x 1.
 *----------------------------------------------------------------------
 */

static void
ComputePlacement(PlaceSlaveRecord *slavePtr, VornCells areaWidth,
	VornCells areaHeight, int b, int *xPtr, int *yPtr, int *widthPtr,
	int *heightPtr)
{
    VornWindow *winPtr = slavePtr->window;
    VornCells x, y, width, height;

    if (slavePtr->flags & PLACE_REL_X) {
	x = FractionToCells(slavePtr->relX * areaWidth
		+ ((slavePtr->relX > 0) ? 0.5 : -0.5));
    } else {
	x = slavePtr->x;
    }
    x += b;
    if (slavePtr->flags & PLACE_REL_Y) {
	y = FractionToCells(slavePtr->relY * areaHeight
		+ ((slavePtr->relY > 0) ? 0.5 : -0.5));
    } else {
	y = slavePtr->y;
    }
    y += b;

    if (slavePtr->flags & PLACE_REL_WIDTH) {
	width = FractionToCells(slavePtr->relWidth * areaWidth + 0.5);
    } else if (slavePtr->flags & PLACE_WIDTH) {
	width = slavePtr->width;
    } else {
	width = winPtr->reqWidth;
    }
    if (slavePtr->flags & PLACE_REL_HEIGHT) {
	height = FractionToCells(slavePtr->relHeight * areaHeight + 0.5);
    } else if (slavePtr->flags & PLACE_HEIGHT) {
	height = slavePtr->height;
    } else {
	height = winPtr->reqHeight;
    }

    switch (slavePtr->anchor) {
    case VORN_ANCHOR_N:
	x -= width / 2;
	break;
    case VORN_ANCHOR_NE:
	x -= width;
	break;
    case VORN_ANCHOR_E:
	x -= width;
	y -= height / 2;
	break;
    case VORN_ANCHOR_SE:
	x -= width;
	y -= height;
	break;
    case VORN_ANCHOR_S:
	x -= width / 2;
	y -= height;
	break;
    case VORN_ANCHOR_SW:
	y -= height;
	break;
    case VORN_ANCHOR_W:
	y -= height / 2;
	break;
    case VORN_ANCHOR_CENTER:
	x -= width / 2;
	y -= height / 2;
	break;
    default:
	break;
    }
    *xPtr = (int) ClampPlacement(x, -VORN_MAX_COORD);
    *yPtr = (int) ClampPlacement(y, -VORN_MAX_COORD);
    *widthPtr = (int) ClampPlacement(width, 1);
    *heightPtr = (int) ClampPlacement(height, 1);
}

/*
 *----------------------------------------------------------------------
 * RecomputePlacement --
 *	Idle callback: places every slave of a master in list order. The
 *	events of one slave's placement may destroy it, another slave or
 *	the master, or take a slave out of the list: the records are held
 *	while they are used, and a slave that left the list ends the walk,
 *	which then runs again at idle time for the slaves not reached.
 *----------------------------------------------------------------------
 */

static void
RecomputePlacement(ClientData clientData)
{
    PlaceMasterRecord *masterPtr = (PlaceMasterRecord *) clientData;
    VornWindow *masterWin = masterPtr->window;
    PlaceSlaveRecord *slavePtr, *nextPtr;

    masterPtr->flags &= ~PLACE_RECOMPUTE_PENDING;
    if (vornMainInfoPtr == NULL) {
	return;
    }
    Tcl_Preserve(masterPtr);
    if (masterWin != NULL) {
	masterPtr->border = masterWin->flags & VORN_BORDER;
    }
    for (slavePtr = masterPtr->firstSlave;
	    slavePtr != NULL && !(masterPtr->flags & PLACE_MASTER_GONE);
	    slavePtr = nextPtr) {
	VornCells areaWidth, areaHeight;
	int b = 0, x, y, width, height;

	VORN_ASSERT(slavePtr->master == masterPtr && slavePtr->window != NULL,
		"RecomputePlacement");
	if (masterWin == NULL) {
	    areaWidth = vornMainInfoPtr->maxWidth;
	    areaHeight = vornMainInfoPtr->maxHeight;
	} else {
	    if (slavePtr->borderMode == BORDER_INSIDE
		    && (masterWin->flags & VORN_BORDER)) {
		b = 1;
	    }
	    areaWidth = (VornCells) masterWin->width - 2 * b;
	    areaHeight = (VornCells) masterWin->height - 2 * b;
	}
	ComputePlacement(slavePtr, areaWidth, areaHeight, b, &x, &y, &width,
		&height);

	Tcl_Preserve(slavePtr);
	PlaceSlave(slavePtr, masterPtr, x, y, width, height);
	if (StillPlaced(slavePtr, masterPtr)) {
	    nextPtr = slavePtr->next;
	} else {
	    nextPtr = NULL;
	    SchedulePlacement(masterPtr);
	}
	Tcl_Release(slavePtr);
    }
    Tcl_Release(masterPtr);
}

/*
 *----------------------------------------------------------------------
 * PlaceConfigure --
 *	Applies the option-value pairs in argv to a slave, in order, until
 *	the first error. Error or not, the slave is then linked to its
 *	master (its parent, or the screen for a toplevel) if it has none,
 *	and the master is placed again at idle time. Returns TCL_OK or
 *	TCL_ERROR with the message in interp.
 *----------------------------------------------------------------------
 */

static int
PlaceConfigure(Tcl_Interp *interp, PlaceSlaveRecord *slavePtr, int argc,
	const char *argv[])
{
    VornWindow *winPtr = slavePtr->window;
    int code = TCL_OK;

    for (int i = 0; i < argc; i += 2) {
	const char *opt = argv[i], *value;
	size_t length = strlen(opt);
	char c = (length >= 2) ? opt[1] : '\0';

	if (i + 1 >= argc) {
	    Tcl_AppendResult(interp, "extra option \"", opt,
		    "\" (option with no value?)", NULL);
	    code = TCL_ERROR;
	    break;
	}
	value = argv[i + 1];
	if (c == 'a' && strncmp(opt, "-anchor", length) == 0) {
	    code = Vorn_GetAnchor(interp, value, &slavePtr->anchor);
	} else if (c == 'b' && strncmp(opt, "-bordermode", length) == 0) {
	    size_t vlength = strlen(value);

	    if (vlength >= 2 && strncmp(value, "ignore", vlength) == 0) {
		slavePtr->borderMode = BORDER_IGNORE;
	    } else if (vlength >= 2 && strncmp(value, "inside", vlength) == 0) {
		slavePtr->borderMode = BORDER_INSIDE;
	    } else {
		Tcl_AppendResult(interp, "bad border mode \"", value,
			"\": must be ignore or inside", NULL);
		code = TCL_ERROR;
	    }
	} else if ((c == 'h' && strncmp(opt, "-height", length) == 0)
		|| (c == 'w' && strncmp(opt, "-width", length) == 0)) {
	    int given = (c == 'h') ? PLACE_HEIGHT : PLACE_WIDTH;
	    int relative = (c == 'h') ? PLACE_REL_HEIGHT : PLACE_REL_WIDTH;

	    if (value[0] == '\0') {
		slavePtr->flags &= ~(given | relative);
	    } else if (Vorn_GetCoord(interp, winPtr, value, (c == 'h')
		    ? &slavePtr->height : &slavePtr->width) == TCL_OK) {
		slavePtr->flags = (slavePtr->flags & ~relative) | given;
	    } else {
		code = TCL_ERROR;
	    }
	} else if (c == 'r' && length >= 5
		&& (strncmp(opt, "-relheight", length) == 0
		|| strncmp(opt, "-relwidth", length) == 0
		|| strncmp(opt, "-relx", length) == 0
		|| strncmp(opt, "-rely", length) == 0)) {
	    double *fieldPtr;
	    int set, clear = 0;

	    switch (opt[4]) {
	    case 'h':
		fieldPtr = &slavePtr->relHeight;
		set = PLACE_REL_HEIGHT;
		clear = PLACE_HEIGHT;
		break;
	    case 'w':
		fieldPtr = &slavePtr->relWidth;
		set = PLACE_REL_WIDTH;
		clear = PLACE_WIDTH;
		break;
	    case 'x':
		fieldPtr = &slavePtr->relX;
		set = PLACE_REL_X;
		break;
	    default:
		fieldPtr = &slavePtr->relY;
		set = PLACE_REL_Y;
		break;
	    }
	    if (Tcl_GetDouble(interp, value, fieldPtr) == TCL_OK) {
		slavePtr->flags = (slavePtr->flags & ~clear) | set;
	    } else {
		code = TCL_ERROR;
	    }
	} else if ((c == 'x' && strncmp(opt, "-x", length) == 0)
		|| (c == 'y' && strncmp(opt, "-y", length) == 0)) {
	    if (Vorn_GetCoord(interp, winPtr, value, (c == 'x')
		    ? &slavePtr->x : &slavePtr->y) == TCL_OK) {
		slavePtr->flags &= (c == 'x') ? ~PLACE_REL_X : ~PLACE_REL_Y;
	    } else {
		code = TCL_ERROR;
	    }
	} else {
	    Tcl_AppendResult(interp, "unknown or ambiguous option \"", opt,
		    "\": must be -anchor, -bordermode, -height, ",
		    "-relheight, -relwidth, -relx, -rely, -width, ",
		    "-x, or -y", NULL);
	    code = TCL_ERROR;
	}
	if (code != TCL_OK) {
	    break;
	}
    }

    if (slavePtr->master == NULL) {
	PlaceMasterRecord *masterPtr = GetPlaceMaster(
		(winPtr->flags & VORN_TOPLEVEL) ? NULL : winPtr->parentPtr,
		winPtr->mainPtr->winPtr);

	if (masterPtr != NULL) {
	    LinkSlave(slavePtr, masterPtr);
	}
    }
    if (slavePtr->master != NULL) {
	SchedulePlacement(slavePtr->master);
    }
    return code;
}

/*
 * Appends the description that place info gives of a slave.
 */

static void
DescribeSlave(Tcl_Interp *interp, PlaceSlaveRecord *slavePtr)
{
    char buf[TCL_DOUBLE_SPACE + 32];

    if (slavePtr->flags & PLACE_REL_X) {
	snprintf(buf, sizeof(buf), "-relx %.4g", slavePtr->relX);
    } else {
	snprintf(buf, sizeof(buf), "-x %d", slavePtr->x);
    }
    Tcl_AppendResult(interp, buf, NULL);
    if (slavePtr->flags & PLACE_REL_Y) {
	snprintf(buf, sizeof(buf), " -rely %.4g", slavePtr->relY);
    } else {
	snprintf(buf, sizeof(buf), " -y %d", slavePtr->y);
    }
    Tcl_AppendResult(interp, buf, NULL);
    if (slavePtr->flags & PLACE_REL_WIDTH) {
	snprintf(buf, sizeof(buf), " -relwidth %.4g", slavePtr->relWidth);
	Tcl_AppendResult(interp, buf, NULL);
    } else if (slavePtr->flags & PLACE_WIDTH) {
	snprintf(buf, sizeof(buf), " -width %d", slavePtr->width);
	Tcl_AppendResult(interp, buf, NULL);
    }
    if (slavePtr->flags & PLACE_REL_HEIGHT) {
	snprintf(buf, sizeof(buf), " -relheight %.4g", slavePtr->relHeight);
	Tcl_AppendResult(interp, buf, NULL);
    } else if (slavePtr->flags & PLACE_HEIGHT) {
	snprintf(buf, sizeof(buf), " -height %d", slavePtr->height);
	Tcl_AppendResult(interp, buf, NULL);
    }
    Tcl_AppendResult(interp, " -anchor ", Vorn_NameOfAnchor(slavePtr->anchor),
	    NULL);
    if (slavePtr->borderMode == BORDER_IGNORE) {
	Tcl_AppendResult(interp, " -bordermode ignore", NULL);
    }
}

/*
 * Takes a window and its options from place pathName ... or place
 * configure pathName ....
 */

static int
ConfigureWindow(Tcl_Interp *interp, VornWindow *winPtr, int argc,
	const char *argv[])
{
    PlaceSlaveRecord *slavePtr = GetPlaceSlave(winPtr);

    if (slavePtr == NULL) {
	return TCL_OK;
    }
    return PlaceConfigure(interp, slavePtr, argc, argv);
}

/*
 *----------------------------------------------------------------------
 * Vorn_PlaceCmd --
 *	place pathName option value ?option value ...?, and the configure,
 *	forget, info and slaves subcommands.
 *----------------------------------------------------------------------
 */

int
Vorn_PlaceCmd(ClientData clientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    VornWindow *mainWin = (VornWindow *) clientData;
    VornWindow *winPtr;
    PlaceSlaveRecord *slavePtr;
    size_t length;
    int code = TCL_OK;
    char c;

    if (argc < 3) {
	Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		" option|pathName args\"", NULL);
	return TCL_ERROR;
    }
    if (!placeTablesInitialized) {
	Tcl_InitHashTable(&placeSlaveTable, TCL_ONE_WORD_KEYS);
	Tcl_InitHashTable(&placeMasterTable, TCL_ONE_WORD_KEYS);
	placeTablesInitialized = 1;
    }
    if (argv[1][0] == '.') {
	winPtr = Vorn_NameToWindow(interp, argv[1], mainWin);
	if (winPtr == NULL) {
	    return TCL_ERROR;
	}
	Tcl_Preserve(winPtr);
	code = ConfigureWindow(interp, winPtr, argc - 2, argv + 2);
	Tcl_Release(winPtr);
	return code;
    }
    winPtr = Vorn_NameToWindow(interp, argv[2], mainWin);
    if (winPtr == NULL) {
	return TCL_ERROR;
    }
    c = argv[1][0];
    length = strlen(argv[1]);
    Tcl_Preserve(winPtr);
    if (c == 'c' && strncmp(argv[1], "configure", length) == 0) {
	if (argc < 5) {
	    Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		    " configure pathName option value ?option value ...?\"",
		    NULL);
	    code = TCL_ERROR;
	} else {
	    code = ConfigureWindow(interp, winPtr, argc - 3, argv + 3);
	}
    } else if (c == 'f' && strncmp(argv[1], "forget", length) == 0) {
	if (argc != 3) {
	    Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		    " forget pathName\"", NULL);
	    code = TCL_ERROR;
	} else if ((slavePtr = FindPlaceSlave(winPtr)) != NULL) {
	    FreePlaceSlave(slavePtr);
	    Vorn_ManageGeometry(winPtr, NULL, NULL);
	    Vorn_UnmapWindow(winPtr);
	}
    } else if (c == 'i' && strncmp(argv[1], "info", length) == 0) {
	if (argc != 3) {
	    Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		    " info pathName\"", NULL);
	    code = TCL_ERROR;
	} else if ((slavePtr = FindPlaceSlave(winPtr)) != NULL) {
	    DescribeSlave(interp, slavePtr);
	}
    } else if (c == 's' && strncmp(argv[1], "slaves", length) == 0) {
	if (argc != 3) {
	    Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		    " slaves pathName\"", NULL);
	    code = TCL_ERROR;
	} else {
	    PlaceMasterRecord *masterPtr = FindPlaceMaster(winPtr);

	    for (PlaceSlaveRecord *s = (masterPtr != NULL)
		    ? masterPtr->firstSlave : NULL; s != NULL; s = s->next) {
		Tcl_AppendElement(interp, s->window->pathName);
	    }
	}
    } else {
	Tcl_AppendResult(interp, "unknown or ambiguous option \"", argv[1],
		"\": must be configure, forget, info, or slaves", NULL);
	code = TCL_ERROR;
    }
    Tcl_Release(winPtr);
    return code;
}
