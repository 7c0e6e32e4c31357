/*
 * pack.cpp --
 *
 *	The packer: the geometry manager behind the pack command. It
 *	arranges the slaves of a master (always their parent) one after the
 *	other against a side of the space still free, sizes them from their
 *	requested sizes, paddings, fill and expand settings, places each
 *	inside its strip by its anchor, and asks for its master the size
 *	the slaves need. Layout runs at idle time, once per burst of
 *	changes. Every change of a slave list takes constant time, a
 *	layout time linear in the number of slaves.
 */

#include <limits.h>
#include <stdio.h>
#include <string.h>

#include "toolkit.h"

/*
 * One record per window the packer has met, as slave or as master.
 */

typedef struct PackRecord {
    VornWindow *window;		/* NULL once the window is destroyed. */
    struct PackRecord *master;	/* Set exactly while packed. */
    struct PackRecord *next;	/* Next slave of the same master. */
    struct PackRecord *prev;	/* Slave in front of it, NULL for the first. */
    struct PackRecord *firstSlave;	/* Slaves in packing order. */
    struct PackRecord *lastSlave;	/* The last of them, NULL with none. */
    int side;			/* SIDE_TOP ... SIDE_RIGHT. */
    VornAnchor anchor;
    int padX, padY;		/* Outside padding, both sides together. */
    int iPadX, iPadY;		/* Inside padding, both sides together. */
    int *abortPtr;		/* Abort flag of the running layout, or NULL. */
    int flags;
} PackRecord;

#define SIDE_TOP	0
#define SIDE_BOTTOM	1
#define SIDE_LEFT	2
#define SIDE_RIGHT	3

#define PACK_ARRANGE_PENDING	0x1
#define PACK_FILL_X		0x2
#define PACK_FILL_Y		0x4
#define PACK_EXPAND		0x8
#define PACK_DONT_PROPAGATE	0x10

/*
 * A padding value is stored doubled; larger values are cut so that the
 * doubled value still fits an int.
 */

#define MAX_PAD		(INT_MAX / 2)

static const char *const sideNames[] = {"top", "bottom", "left", "right"};

static Tcl_HashTable packRecordTable;
static int packTableInitialized = 0;

/*
 * Placement passes done so far, read by the test commands.
 */

static int packLayoutCount = 0;

static void	PackReqProc(ClientData clientData, VornWindow *winPtr);
static void	PackLostSlaveProc(ClientData clientData, VornWindow *winPtr);
static void	PackStructureProc(ClientData clientData, VornEvent *eventPtr);
static void	ArrangePacking(ClientData clientData);

static const VornGeomMgr packGeomMgr = {
    "pack", PackReqProc, PackLostSlaveProc
};

int
VornPackLayoutCount(void)
{
    return packLayoutCount;
}

static PackRecord *
FindPackRecord(VornWindow *winPtr)
{
    Tcl_HashEntry *hPtr;

    if (!packTableInitialized) {
	return NULL;
    }
    hPtr = Tcl_FindHashEntry(&packRecordTable, (char *) winPtr);
    return (hPtr == NULL) ? NULL : (PackRecord *) Tcl_GetHashValue(hPtr);
}

/*
 * Gives a slave the settings of a window packed without options.
 */

static void
SetDefaultOptions(PackRecord *slavePtr)
{
    slavePtr->side = SIDE_TOP;
    slavePtr->anchor = VORN_ANCHOR_CENTER;
    slavePtr->padX = slavePtr->padY = 0;
    slavePtr->iPadX = slavePtr->iPadY = 0;
    slavePtr->flags &= ~(PACK_FILL_X | PACK_FILL_Y | PACK_EXPAND);
}

/*
 *----------------------------------------------------------------------
 * GetPackRecord --
 *	Returns the window's record, creating it (with its structure
 *	handler) on first use. A window already being destroyed gets no new
 *	record, since its Destroy event may have passed: NULL then.
 *----------------------------------------------------------------------
 */

static PackRecord *
GetPackRecord(VornWindow *winPtr)
{
    Tcl_HashEntry *hPtr;
    PackRecord *packPtr;
    int isNew;

    if (!packTableInitialized) {
	Tcl_InitHashTable(&packRecordTable, TCL_ONE_WORD_KEYS);
	packTableInitialized = 1;
    }
    packPtr = FindPackRecord(winPtr);
    if (packPtr != NULL) {
	return packPtr;
    }
    if (winPtr->flags & VORN_ALREADY_DEAD) {
	return NULL;
    }
    hPtr = Tcl_CreateHashEntry(&packRecordTable, (char *) winPtr, &isNew);
    packPtr = (PackRecord *) ckalloc(sizeof(PackRecord));
    packPtr->window = winPtr;
    packPtr->master = NULL;
    packPtr->next = NULL;
    packPtr->prev = NULL;
    packPtr->firstSlave = NULL;
    packPtr->lastSlave = NULL;
    packPtr->abortPtr = NULL;
    packPtr->flags = 0;
    SetDefaultOptions(packPtr);
    Tcl_SetHashValue(hPtr, packPtr);
    Vorn_CreateEventHandler(winPtr, VornMap | VornExpose | VornDestroy,
	    PackStructureProc, packPtr);
    return packPtr;
}

/*
 * Schedules one layout of a master at idle time; a layout already
 * scheduled covers the new request.
 */

static void
SchedulePacking(PackRecord *masterPtr)
{
    if (masterPtr->window == NULL
	    || (masterPtr->flags & PACK_ARRANGE_PENDING)) {
	return;
    }
    masterPtr->flags |= PACK_ARRANGE_PENDING;
    Tcl_DoWhenIdle(ArrangePacking, masterPtr);
}

/*
 * Makes a running layout of the master stop at its next step.
 */

static void
AbortLayout(PackRecord *masterPtr)
{
    if (masterPtr->abortPtr != NULL) {
	*masterPtr->abortPtr = 1;
    }
}

/*
 *----------------------------------------------------------------------
 * Unlink --
 *	Takes a slave out of its master's list; the master is laid out
 *	again and a running layout of it stops.
 *----------------------------------------------------------------------
 */

static void
Unlink(PackRecord *slavePtr)
{
    PackRecord *masterPtr = slavePtr->master;
    PackRecord *prevPtr = slavePtr->prev, *nextPtr = slavePtr->next;

    if (masterPtr == NULL) {
	return;
    }
    if ((prevPtr == NULL) ? (masterPtr->firstSlave != slavePtr)
	    : (prevPtr->next != slavePtr)) {
	Tcl_Panic("Unlink couldn't find previous window");
    }
    VORN_ASSERT((nextPtr == NULL) ? (masterPtr->lastSlave == slavePtr)
	    : (nextPtr->prev == slavePtr), "Unlink");
    if (prevPtr == NULL) {
	masterPtr->firstSlave = nextPtr;
    } else {
	prevPtr->next = nextPtr;
    }
    if (nextPtr == NULL) {
	masterPtr->lastSlave = prevPtr;
    } else {
	nextPtr->prev = prevPtr;
    }
    SchedulePacking(masterPtr);
    AbortLayout(masterPtr);
    slavePtr->master = NULL;
    slavePtr->next = NULL;
    slavePtr->prev = NULL;
}

/*
 * Puts a slave that is in no list into the master's list right after
 * prevPtr, or at its head when prevPtr is NULL.
 */

static void
LinkAfter(PackRecord *masterPtr, PackRecord *slavePtr, PackRecord *prevPtr)
{
    VORN_ASSERT(slavePtr->master == NULL && slavePtr != prevPtr
	    && (prevPtr == NULL || prevPtr->master == masterPtr), "LinkAfter");
    slavePtr->master = masterPtr;
    slavePtr->prev = prevPtr;
    if (prevPtr == NULL) {
	slavePtr->next = masterPtr->firstSlave;
	masterPtr->firstSlave = slavePtr;
    } else {
	slavePtr->next = prevPtr->next;
	prevPtr->next = slavePtr;
    }
    if (slavePtr->next == NULL) {
	masterPtr->lastSlave = slavePtr;
    } else {
	slavePtr->next->prev = slavePtr;
    }
}

/*
 * The request procedure: a slave's requested size or its master's
 * internal border changed.
 */

static void
PackReqProc(ClientData clientData, VornWindow *)
{
    PackRecord *slavePtr = (PackRecord *) clientData;

    if (slavePtr->master != NULL) {
	SchedulePacking(slavePtr->master);
    }
}

/*
 * The lost-slave procedure: another manager took the window.
 */

static void
PackLostSlaveProc(ClientData clientData, VornWindow *winPtr)
{
    Unlink((PackRecord *) clientData);
    Vorn_UnmapWindow(winPtr);
}

/*
 *----------------------------------------------------------------------
 * PackStructureProc --
 *	A master that is mapped or resized lays its slaves out again. On
 *	Destroy the record leaves its master, lets its own slaves go and is
 *	freed once no running layout holds it.
 *----------------------------------------------------------------------
 */

static void
PackStructureProc(ClientData clientData, VornEvent *eventPtr)
{
    PackRecord *packPtr = (PackRecord *) clientData;
    Tcl_HashEntry *hPtr;

    if (eventPtr->type == VornMap || eventPtr->type == VornExpose) {
	if (packPtr->firstSlave != NULL) {
	    SchedulePacking(packPtr);
	}
	return;
    }
    if (eventPtr->type != VornDestroy || packPtr->window == NULL) {
	return;
    }
    if (packPtr->master != NULL) {
	Unlink(packPtr);
    }
    AbortLayout(packPtr);

    /*
     * Each slave is detached before it is unmapped, so that what the
     * Unmap handlers do cannot meet a half-walked list.
     */

    while (packPtr->firstSlave != NULL) {
	PackRecord *slavePtr = packPtr->firstSlave;
	VornWindow *slaveWin = slavePtr->window;

	packPtr->firstSlave = slavePtr->next;
	if (packPtr->firstSlave == NULL) {
	    packPtr->lastSlave = NULL;
	} else {
	    packPtr->firstSlave->prev = NULL;
	}
	slavePtr->master = NULL;
	slavePtr->next = NULL;
	Vorn_ManageGeometry(slaveWin, NULL, NULL);
	Vorn_UnmapWindow(slaveWin);
    }
    hPtr = Tcl_FindHashEntry(&packRecordTable, (char *) packPtr->window);
    if (hPtr != NULL) {
	Tcl_DeleteHashEntry(hPtr);
    }
    if (packPtr->flags & PACK_ARRANGE_PENDING) {
	Tcl_CancelIdleCall(ArrangePacking, packPtr);
	packPtr->flags &= ~PACK_ARRANGE_PENDING;
    }
    packPtr->window = NULL;
    Tcl_EventuallyFree(packPtr, TCL_DYNAMIC);
}

/*
 * A slave's natural extent along one axis (horizontal: its width) with
 * its paddings, and whether it is packed against a side of that axis
 * (left or right for the horizontal one), so that it takes room from
 * the cavity along the axis.
 */

static VornCells
NaturalSize(const PackRecord *slavePtr, int horizontal)
{
    return horizontal
	    ? (VornCells) slavePtr->window->reqWidth + slavePtr->padX
		+ slavePtr->iPadX
	    : (VornCells) slavePtr->window->reqHeight + slavePtr->padY
		+ slavePtr->iPadY;
}

static int
PacksAlong(const PackRecord *slavePtr, int horizontal)
{
    return horizontal
	    ? (slavePtr->side == SIDE_LEFT || slavePtr->side == SIDE_RIGHT)
	    : (slavePtr->side == SIDE_TOP || slavePtr->side == SIDE_BOTTOM);
}

/*
 * The extra room of the expanding slaves along one axis. The cavity
 * left when the i-th of them (counting from 1) is placed is shared
 * equally among it and the expanding slaves after it, but never so
 * that a later slave across the axis loses its natural extent on it.
 * With c that cavity and R = c + before[i], where before[i] is the
 * natural extent of the slaves along the axis in front of the i-th
 * expanding one, each of the k expanding slaves from the i-th to the
 * j-th may take at most (R - need[j]) / k cells, where need[j] is the
 * largest extent that a slave across the axis lying between the j-th
 * and the next expanding one reaches, counted from the first slave
 * (the natural extent of the slaves along the axis in front of it,
 * plus its own); the end of the list counts as such a slave, reaching
 * the extent of all the slaves along the axis. The share is the least
 * of these limits and c, and not negative.
 *
 * Seen as points (j, need[j]), the limit of j is minus the slope from
 * (i - 1, R) to its point, so the least limit belongs to the point
 * where a line from (i - 1, R) touches the upper convex hull of the
 * points from i on. Before the placement pass the hulls of all these
 * tails are built by one walk from the last point to the first, which
 * notes the points each addition removed; the pass takes the points
 * off again in order, putting back what each had removed. While the
 * shares are positive the touching point only moves towards the end
 * (a share never exceeds its limit, so the next line starts on or
 * above the last one), so one pass over the hull finds all of them.
 */

typedef struct ExpandAxis {
    int count;			/* Expanding slaves along the axis. */
    int next;			/* Index of the next one to be placed. */
    VornCells *before;		/* [1..count], see above. */
    VornCells *need;		/* [1..count], NO_NEED where nothing limits. */
    VornCells *tailNeed;		/* [i]: the largest need[j] with j >= i. */
    int *hull;			/* Indices of the hull's points, the first
				 * point last. */
    int hullSize;
    int *removed;		/* Points taken off the hull while building
				 * it, to be put back. */
    int removedSize;
    int *removedCount;		/* [j]: how many of them point j took off. */
    int touch;			/* Position in hull of the last touching
				 * point, or -1. */
} ExpandAxis;

#define NO_NEED		LLONG_MIN

/*
 * Slope comparisons multiply extents by index distances, which may
 * leave the 64-bit range.
 */

__extension__ typedef __int128 WideCells;

/*
 * Whether the slope from (ax, ay) to (bx, by) is at least the slope
 * from (ax, ay) to (cx, cy); both points lie right of (ax, ay).
 */

static int
SlopeAtLeast(VornCells ax, VornCells ay, VornCells bx, VornCells by, VornCells cx, VornCells cy)
{
    return (WideCells) (by - ay) * (cx - ax)
	    >= (WideCells) (cy - ay) * (bx - ax);
}

/*
 *----------------------------------------------------------------------
 * PrepareShares --
 *	Fills axisPtr for the slaves from firstPtr on: the sums and limits
 *	and the hulls of the expanding slaves along the given axis. Takes
 *	storage that FreeShares gives back; none when no slave expands
 *	along the axis.
 *----------------------------------------------------------------------
 */

static void
PrepareShares(ExpandAxis *axisPtr, PackRecord *firstPtr, int horizontal)
{
    PackRecord *slavePtr;
    VornCells along = 0, *cells;
    int count = 0, j, *ints;

    memset(axisPtr, 0, sizeof(ExpandAxis));
    axisPtr->touch = -1;
    for (slavePtr = firstPtr; slavePtr != NULL; slavePtr = slavePtr->next) {
	if ((slavePtr->flags & PACK_EXPAND)
		&& PacksAlong(slavePtr, horizontal)) {
	    count++;
	}
    }
    if (count == 0) {
	return;
    }
    cells = (VornCells *) ckalloc(3 * (count + 2) * sizeof(VornCells));
    ints = (int *) ckalloc(3 * (count + 1) * sizeof(int));
    axisPtr->count = count;
    axisPtr->next = 1;
    axisPtr->before = cells;
    axisPtr->need = cells + (count + 2);
    axisPtr->tailNeed = cells + 2 * (count + 2);
    axisPtr->hull = ints;
    axisPtr->removed = ints + (count + 1);
    axisPtr->removedCount = ints + 2 * (count + 1);

    for (j = 0; j <= count; j++) {
	axisPtr->need[j] = NO_NEED;
    }
    j = 0;
    for (slavePtr = firstPtr; slavePtr != NULL; slavePtr = slavePtr->next) {
	VornCells size = NaturalSize(slavePtr, horizontal);

	if (PacksAlong(slavePtr, horizontal)) {
	    if (slavePtr->flags & PACK_EXPAND) {
		axisPtr->before[++j] = along;
	    }
	    along += size;
	} else if (j > 0 && along + size > axisPtr->need[j]) {
	    axisPtr->need[j] = along + size;
	}
    }
    if (along > axisPtr->need[count]) {
	axisPtr->need[count] = along;
    }

    /*
     * The hulls, from the last point back to the first. A point that
     * lies on or below the line from the new point to the one after it
     * is off the hull.
     */

    axisPtr->tailNeed[count + 1] = NO_NEED;
    for (j = count; j >= 1; j--) {
	VornCells need = axisPtr->need[j];
	int *hull = axisPtr->hull;

	axisPtr->tailNeed[j] = (need > axisPtr->tailNeed[j + 1])
		? need : axisPtr->tailNeed[j + 1];
	axisPtr->removedCount[j] = 0;
	if (need == NO_NEED) {
	    continue;
	}
	while (axisPtr->hullSize >= 2) {
	    int top = hull[axisPtr->hullSize - 1];
	    int after = hull[axisPtr->hullSize - 2];

	    if (!SlopeAtLeast(j, need, after, axisPtr->need[after], top,
		    axisPtr->need[top])) {
		break;
	    }
	    axisPtr->removed[axisPtr->removedSize++] = top;
	    axisPtr->hullSize--;
	    axisPtr->removedCount[j]++;
	}
	hull[axisPtr->hullSize++] = j;
    }
}

static void
FreeShares(ExpandAxis *axisPtr)
{
    if (axisPtr->count > 0) {
	ckfree(axisPtr->before);
	ckfree(axisPtr->hull);
	axisPtr->count = 0;
    }
}

/*
 *----------------------------------------------------------------------
 * ExpandShare --
 *	Returns the extra room of the next expanding slave along the axis,
 *	placed with the given cavity, and moves on to the one after it.
 *----------------------------------------------------------------------
 */

static VornCells
ExpandShare(ExpandAxis *axisPtr, VornCells cavity)
{
    int i = axisPtr->next, *hull = axisPtr->hull;
    VornCells r, share = 0;

    VORN_ASSERT(i >= 1 && i <= axisPtr->count, "ExpandShare");
    if (i < 1 || i > axisPtr->count) {
	return 0;
    }
    r = cavity + axisPtr->before[i];

    /*
     * A limit below zero leaves no share, whatever the others are; the
     * touching point stays where it was for the next slave.
     */

    if (axisPtr->tailNeed[i] <= r) {
	int p = axisPtr->touch, t;

	if (p < 0) {
	    p = axisPtr->hullSize - 1;
	}
	while (p > 0 && SlopeAtLeast(i - 1, r, hull[p - 1],
		axisPtr->need[hull[p - 1]], hull[p], axisPtr->need[hull[p]])) {
	    p--;
	}

	/*
	 * Back towards the first point only when an event handler of this
	 * pass changed a requested size, which the line of this slave then
	 * no longer follows; the layout that the change scheduled puts it
	 * right.
	 */

	while (p < axisPtr->hullSize - 1 && !SlopeAtLeast(i - 1, r, hull[p],
		axisPtr->need[hull[p]], hull[p + 1],
		axisPtr->need[hull[p + 1]])) {
	    p++;
	}
	axisPtr->touch = p;
	t = hull[p];
	share = (r - axisPtr->need[t]) / (t - i + 1);
	if (share > cavity) {
	    share = cavity;
	}
	if (share < 0) {
	    share = 0;
	}
    }

    /*
     * Point i leaves the hull, and the points it took off come back.
     */

    if (axisPtr->need[i] != NO_NEED) {
	VORN_ASSERT(axisPtr->hullSize > 0
		&& hull[axisPtr->hullSize - 1] == i, "ExpandShare");
	axisPtr->hullSize--;
	if (axisPtr->touch == axisPtr->hullSize) {
	    axisPtr->touch = -1;
	}
	for (int k = 0; k < axisPtr->removedCount[i]; k++) {
	    hull[axisPtr->hullSize++] =
		    axisPtr->removed[--axisPtr->removedSize];
	}
    }
    axisPtr->next++;
    return share;
}

/*
 *----------------------------------------------------------------------
 * ArrangePacking --
 *	Idle callback: lays out one master. When its slaves need another
 *	size than the master requests (and it propagates), it requests
 *	that size and runs again later instead of placing anything.
 *----------------------------------------------------------------------
 */

static void
ArrangePacking(ClientData clientData)
{
    PackRecord *masterPtr = (PackRecord *) clientData;
    VornWindow *masterWin = masterPtr->window;
    PackRecord *slavePtr, *nextPtr;
    VornCells width, height, maxWidth, maxHeight;
    VornCells cavityLeft, cavityTop, cavityWidth, cavityHeight;
    ExpandAxis across, down;
    int abort = 0, b;

    masterPtr->flags &= ~PACK_ARRANGE_PENDING;
    if (masterPtr->firstSlave == NULL || masterWin == NULL) {
	return;
    }
    AbortLayout(masterPtr);
    masterPtr->abortPtr = &abort;
    Tcl_Preserve(masterPtr);

    b = (masterWin->flags & VORN_BORDER) ? 1 : 0;
    width = height = maxWidth = maxHeight = 2 * b;
    for (slavePtr = masterPtr->firstSlave; slavePtr != NULL;
	    slavePtr = slavePtr->next) {
	VORN_ASSERT(slavePtr->master == masterPtr
		&& slavePtr->window != NULL
		&& slavePtr->window->geomData == slavePtr, "ArrangePacking");
	if (slavePtr->side == SIDE_TOP || slavePtr->side == SIDE_BOTTOM) {
	    VornCells need = width + NaturalSize(slavePtr, 1);

	    if (need > maxWidth) {
		maxWidth = need;
	    }
	    height += NaturalSize(slavePtr, 0);
	} else {
	    VornCells need = height + NaturalSize(slavePtr, 0);

	    if (need > maxHeight) {
		maxHeight = need;
	    }
	    width += NaturalSize(slavePtr, 1);
	}
    }
    if (width > maxWidth) {
	maxWidth = width;
    }
    if (height > maxHeight) {
	maxHeight = height;
    }
    if ((VornClampCells(maxWidth) != masterWin->reqWidth
	    || VornClampCells(maxHeight) != masterWin->reqHeight)
	    && !(masterPtr->flags & PACK_DONT_PROPAGATE)) {
	Vorn_GeometryRequest(masterWin, VornClampCells(maxWidth),
		VornClampCells(maxHeight));
	SchedulePacking(masterPtr);
	goto done;
    }

    packLayoutCount++;
    PrepareShares(&across, masterPtr->firstSlave, 1);
    PrepareShares(&down, masterPtr->firstSlave, 0);
    cavityLeft = cavityTop = b;
    cavityWidth = (VornCells) masterWin->width - 2 * b;
    cavityHeight = (VornCells) masterWin->height - 2 * b;
    for (slavePtr = masterPtr->firstSlave; slavePtr != NULL;
	    slavePtr = nextPtr) {
	VornWindow *w = slavePtr->window;
	VornCells frameX, frameY, frameWidth, frameHeight, x, y;
	VornCells hx = slavePtr->padX / 2, hy = slavePtr->padY / 2;

	if (slavePtr->side == SIDE_TOP || slavePtr->side == SIDE_BOTTOM) {
	    frameWidth = cavityWidth;
	    frameHeight = NaturalSize(slavePtr, 0);
	    if (slavePtr->flags & PACK_EXPAND) {
		frameHeight += ExpandShare(&down, cavityHeight);
	    }
	    cavityHeight -= frameHeight;
	    if (cavityHeight < 0) {
		frameHeight += cavityHeight;
		cavityHeight = 0;
	    }
	    frameX = cavityLeft;
	    if (slavePtr->side == SIDE_TOP) {
		frameY = cavityTop;
		cavityTop += frameHeight;
	    } else {
		frameY = cavityTop + cavityHeight;
	    }
	} else {
	    frameHeight = cavityHeight;
	    frameWidth = NaturalSize(slavePtr, 1);
	    if (slavePtr->flags & PACK_EXPAND) {
		frameWidth += ExpandShare(&across, cavityWidth);
	    }
	    cavityWidth -= frameWidth;
	    if (cavityWidth < 0) {
		frameWidth += cavityWidth;
		cavityWidth = 0;
	    }
	    frameY = cavityTop;
	    if (slavePtr->side == SIDE_LEFT) {
		frameX = cavityLeft;
		cavityLeft += frameWidth;
	    } else {
		frameX = cavityLeft + cavityWidth;
	    }
	}

	width = (VornCells) w->reqWidth + slavePtr->iPadX;
	if ((slavePtr->flags & PACK_FILL_X)
		|| width > frameWidth - slavePtr->padX) {
	    width = frameWidth - slavePtr->padX;
	}
	height = (VornCells) w->reqHeight + slavePtr->iPadY;
	if ((slavePtr->flags & PACK_FILL_Y)
		|| height > frameHeight - slavePtr->padY) {
	    height = frameHeight - slavePtr->padY;
	}

	switch (slavePtr->anchor) {
	case VORN_ANCHOR_N:
	    x = frameX + (frameWidth - width) / 2;
	    y = frameY + hy;
	    break;
	case VORN_ANCHOR_NE:
	    x = frameX + frameWidth - width - hx;
	    y = frameY + hy;
	    break;
	case VORN_ANCHOR_E:
	    x = frameX + frameWidth - width - hx;
	    y = frameY + (frameHeight - height) / 2;
	    break;
	case VORN_ANCHOR_SE:
	    x = frameX + frameWidth - width - hx;
	    y = frameY + frameHeight - height - hy;
	    break;
	case VORN_ANCHOR_S:
	    x = frameX + (frameWidth - width) / 2;
	    y = frameY + frameHeight - height - hy;
	    break;
	case VORN_ANCHOR_SW:
	    x = frameX + hx;
	    y = frameY + frameHeight - height - hy;
	    break;
	case VORN_ANCHOR_W:
	    x = frameX + hx;
	    y = frameY + (frameHeight - height) / 2;
	    break;
	case VORN_ANCHOR_NW:
	    x = frameX + hx;
	    y = frameY + hy;
	    break;
	case VORN_ANCHOR_CENTER:
	    x = frameX + (frameWidth - width) / 2;
	    y = frameY + (frameHeight - height) / 2;
	    break;
	default:
	    Tcl_Panic("bad frame factor in ArrangePacking");
	    x = y = 0;
	}

	/*
	 * The slave's record stays valid even when a handler destroys
	 * the slave; the abort flag then ends the pass before its list
	 * link is followed.
	 */

	Tcl_Preserve(slavePtr);
	VornPlaceSlave(w, VornClampCells(x), VornClampCells(y),
		VornClampCells(width), VornClampCells(height), &abort);
	nextPtr = abort ? NULL : slavePtr->next;
	Tcl_Release(slavePtr);
    }
    FreeShares(&across);
    FreeShares(&down);

  done:
    if (masterPtr->abortPtr == &abort) {
	masterPtr->abortPtr = NULL;
    }
    Tcl_Release(masterPtr);
}

/*
 *----------------------------------------------------------------------
 * PackConfigure --
 *	Packs the windows among argv (the leading words beginning with
 *	".") with the option-value pairs that follow them. Windows are
 *	handled in turn; an error ends the command and leaves what was
 *	done before it in force.
 *----------------------------------------------------------------------
 */

static int
PackConfigure(Tcl_Interp *interp, VornWindow *mainWin, int argc,
	const char *argv[])
{
    PackRecord *masterPtr = NULL, *prevPtr = NULL;
    int numWindows, positioned = 0;

    for (numWindows = 0; numWindows < argc && argv[numWindows][0] == '.';
	    numWindows++) {
	/* Count the window words. */
    }

    for (int j = 0; j < numWindows; j++) {
	VornWindow *winPtr = Vorn_NameToWindow(interp, argv[j], mainWin);
	PackRecord *slavePtr;

	if (winPtr == NULL) {
	    return TCL_ERROR;
	}
	if (winPtr->flags & VORN_TOPLEVEL) {
	    Tcl_AppendResult(interp, "can't pack \"", argv[j],
		    "\": it's a top-level window", NULL);
	    return TCL_ERROR;
	}

	/*
	 * A window on its way out (or inside one) is left alone: its
	 * Destroy event may have passed, and it would keep a record.
	 */

	if ((winPtr->flags & VORN_ALREADY_DEAD)
		|| (winPtr->parentPtr->flags & VORN_ALREADY_DEAD)) {
	    continue;
	}
	slavePtr = GetPackRecord(winPtr);
	if (slavePtr->master == NULL) {
	    SetDefaultOptions(slavePtr);
	}

	for (int i = numWindows; i < argc; i += 2) {
	    const char *opt = argv[i], *value;
	    size_t length = strlen(opt);
	    char c = (length >= 2) ? opt[1] : '\0';
	    int *padPtr = NULL;

	    if (i + 1 >= argc) {
		Tcl_AppendResult(interp, "extra option \"", opt,
			"\" (option with no value?)", NULL);
		return TCL_ERROR;
	    }
	    value = argv[i + 1];
	    if ((c == 'a' && strncmp(opt, "-after", length) == 0)
		    || (c == 'b' && strncmp(opt, "-before", length) == 0)) {
		VornWindow *otherWin;
		PackRecord *otherPtr;

		if (j != 0) {
		    continue;
		}
		otherWin = Vorn_NameToWindow(interp, value, mainWin);
		if (otherWin == NULL) {
		    return TCL_ERROR;
		}
		otherPtr = FindPackRecord(otherWin);
		if (otherPtr == NULL || otherPtr->master == NULL) {
		    Tcl_AppendResult(interp, "window \"", value,
			    "\" isn't packed", NULL);
		    return TCL_ERROR;
		}
		masterPtr = otherPtr->master;
		prevPtr = (c == 'a') ? otherPtr : otherPtr->prev;
		positioned = 1;
	    } else if (c == 'a' && strncmp(opt, "-anchor", length) == 0) {
		if (Vorn_GetAnchor(interp, value, &slavePtr->anchor)
			!= TCL_OK) {
		    return TCL_ERROR;
		}
	    } else if (c == 'e' && strncmp(opt, "-expand", length) == 0) {
		int expand;

		if (Tcl_GetBoolean(interp, value, &expand) != TCL_OK) {
		    return TCL_ERROR;
		}
		if (expand) {
		    slavePtr->flags |= PACK_EXPAND;
		} else {
		    slavePtr->flags &= ~PACK_EXPAND;
		}
	    } else if (c == 'f' && strncmp(opt, "-fill", length) == 0) {
		int fill;

		if (strcmp(value, "none") == 0) {
		    fill = 0;
		} else if (strcmp(value, "x") == 0) {
		    fill = PACK_FILL_X;
		} else if (strcmp(value, "y") == 0) {
		    fill = PACK_FILL_Y;
		} else if (strcmp(value, "both") == 0) {
		    fill = PACK_FILL_X | PACK_FILL_Y;
		} else {
		    Tcl_AppendResult(interp, "bad fill style \"", value,
			    "\": must be none, x, y, or both", NULL);
		    return TCL_ERROR;
		}
		slavePtr->flags = (slavePtr->flags
			& ~(PACK_FILL_X | PACK_FILL_Y)) | fill;
	    } else if (c == 'i' && strcmp(opt, "-ipadx") == 0) {
		padPtr = &slavePtr->iPadX;
	    } else if (c == 'i' && strcmp(opt, "-ipady") == 0) {
		padPtr = &slavePtr->iPadY;
	    } else if (c == 'p' && strcmp(opt, "-padx") == 0) {
		padPtr = &slavePtr->padX;
	    } else if (c == 'p' && strcmp(opt, "-pady") == 0) {
		padPtr = &slavePtr->padY;
	    } else if (c == 's' && strncmp(opt, "-side", length) == 0) {
		int side;

		for (side = 0; side < 4; side++) {
		    if (strcmp(value, sideNames[side]) == 0) {
			break;
		    }
		}
		if (side == 4) {
		    Tcl_AppendResult(interp, "bad side \"", value,
			    "\": must be top, bottom, left, or right", NULL);
		    return TCL_ERROR;
		}
		slavePtr->side = side;
	    } else {
		Tcl_AppendResult(interp, "unknown or ambiguous option \"", opt,
			"\": must be -after, -anchor, -before, ",
			"-expand, -fill, -ipadx, -ipady, -padx, ",
			"-pady, or -side", NULL);
		return TCL_ERROR;
	    }
	    if (padPtr != NULL) {
		int pad;

		if (Vorn_GetCoord(interp, winPtr, value, &pad) != TCL_OK) {
		    Tcl_ResetResult(interp);
		    Tcl_AppendResult(interp, "bad pad value \"", value,
			    "\": must be positive screen distance", NULL);
		    return TCL_ERROR;
		}
		if (pad > MAX_PAD) {
		    pad = MAX_PAD;
		}
		*padPtr = 2 * pad;
	    }
	}

	if ((!positioned && slavePtr->master != NULL) || prevPtr == slavePtr) {
	    masterPtr = slavePtr->master;
	} else {
	    if (!positioned) {
		masterPtr = GetPackRecord(winPtr->parentPtr);
		prevPtr = masterPtr->lastSlave;
	    }
	    if (masterPtr->window != winPtr->parentPtr) {
		Tcl_AppendResult(interp, "can't pack ", argv[j], " inside ",
			masterPtr->window->pathName, NULL);
		return TCL_ERROR;
	    }
	    Unlink(slavePtr);
	    LinkAfter(masterPtr, slavePtr, prevPtr);

	    /*
	     * Another manager's lost-slave procedure runs scripts; when
	     * they destroy the window or its master the command ends.
	     */

	    Tcl_Preserve(slavePtr);
	    Tcl_Preserve(masterPtr);
	    Vorn_ManageGeometry(winPtr, &packGeomMgr, slavePtr);
	    if (slavePtr->window == NULL || masterPtr->window == NULL) {
		Tcl_Release(masterPtr);
		Tcl_Release(slavePtr);
		return TCL_OK;
	    }
	    Tcl_Release(masterPtr);
	    Tcl_Release(slavePtr);
	    prevPtr = slavePtr;
	}
	AbortLayout(masterPtr);
	SchedulePacking(masterPtr);
    }
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * Vorn_PackCmd --
 *	pack window ?window ...? ?option value ...?, and the configure,
 *	forget, info, propagate and slaves subcommands.
 *----------------------------------------------------------------------
 */

int
Vorn_PackCmd(ClientData clientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    VornWindow *mainWin = (VornWindow *) clientData;
    VornWindow *winPtr;
    PackRecord *packPtr;
    size_t length;
    char c;

    if (argc >= 2 && argv[1][0] == '.') {
	return PackConfigure(interp, mainWin, argc - 1, argv + 1);
    }
    if (argc < 3) {
	Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		" option arg ?arg ...?\"", NULL);
	return TCL_ERROR;
    }
    c = argv[1][0];
    length = strlen(argv[1]);
    if (c == 'c' && strncmp(argv[1], "configure", length) == 0) {
	if (argv[2][0] != '.') {
	    Tcl_AppendResult(interp, "bad argument \"", argv[2],
		    "\": must be name of window", NULL);
	    return TCL_ERROR;
	}
	return PackConfigure(interp, mainWin, argc - 2, argv + 2);
    }
    if (c == 'f' && strncmp(argv[1], "forget", length) == 0) {
	for (int i = 2; i < argc; i++) {
	    winPtr = Vorn_NameToWindow(NULL, argv[i], mainWin);
	    if (winPtr == NULL) {
		continue;
	    }
	    packPtr = FindPackRecord(winPtr);
	    if (packPtr != NULL && packPtr->master != NULL) {
		Vorn_ManageGeometry(winPtr, NULL, NULL);
		Unlink(packPtr);
		Vorn_UnmapWindow(winPtr);
	    }
	}
	return TCL_OK;
    }
    if (c == 'i' && strncmp(argv[1], "info", length) == 0) {
	char buf[128];

	if (argc != 3) {
	    Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		    " info window\"", NULL);
	    return TCL_ERROR;
	}
	winPtr = Vorn_NameToWindow(interp, argv[2], mainWin);
	if (winPtr == NULL) {
	    return TCL_ERROR;
	}
	packPtr = FindPackRecord(winPtr);
	if (packPtr == NULL || packPtr->master == NULL) {
	    Tcl_AppendResult(interp, "window \"", argv[2], "\" isn't packed",
		    NULL);
	    return TCL_ERROR;
	}
	Tcl_AppendElement(interp, "-anchor");
	Tcl_AppendElement(interp, Vorn_NameOfAnchor(packPtr->anchor));
	Tcl_AppendResult(interp, " -expand ",
		(packPtr->flags & PACK_EXPAND) ? "1" : "0", " -fill ", NULL);
	switch (packPtr->flags & (PACK_FILL_X | PACK_FILL_Y)) {
	case 0:
	    Tcl_AppendResult(interp, "none", NULL);
	    break;
	case PACK_FILL_X:
	    Tcl_AppendResult(interp, "x", NULL);
	    break;
	case PACK_FILL_Y:
	    Tcl_AppendResult(interp, "y", NULL);
	    break;
	default:
	    Tcl_AppendResult(interp, "both", NULL);
	    break;
	}
	snprintf(buf, sizeof(buf), " -ipadx %d -ipady %d -padx %d -pady %d",
		packPtr->iPadX / 2, packPtr->iPadY / 2, packPtr->padX / 2,
		packPtr->padY / 2);
	Tcl_AppendResult(interp, buf, " -side ", sideNames[packPtr->side],
		NULL);
	return TCL_OK;
    }
    if (c == 'p' && strncmp(argv[1], "propagate", length) == 0) {
	int propagate;

	if (argc > 4) {
	    Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		    " propagate window ?boolean?\"", NULL);
	    return TCL_ERROR;
	}
	winPtr = Vorn_NameToWindow(interp, argv[2], mainWin);
	if (winPtr == NULL) {
	    return TCL_ERROR;
	}
	if (argc == 3) {
	    packPtr = FindPackRecord(winPtr);
	    Tcl_SetResult(interp, (char *) ((packPtr != NULL
		    && (packPtr->flags & PACK_DONT_PROPAGATE)) ? "0" : "1"),
		    TCL_STATIC);
	    return TCL_OK;
	}
	if (Tcl_GetBoolean(interp, argv[3], &propagate) != TCL_OK) {
	    return TCL_ERROR;
	}
	packPtr = GetPackRecord(winPtr);
	if (packPtr == NULL) {
	    return TCL_OK;
	}
	if (!propagate) {
	    packPtr->flags |= PACK_DONT_PROPAGATE;
	} else {
	    packPtr->flags &= ~PACK_DONT_PROPAGATE;
	    AbortLayout(packPtr);
	    SchedulePacking(packPtr);
	}
	return TCL_OK;
    }
    if (c == 's' && strncmp(argv[1], "slaves", length) == 0) {
	if (argc != 3) {
	    Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		    " slaves window\"", NULL);
	    return TCL_ERROR;
	}
	winPtr = Vorn_NameToWindow(interp, argv[2], mainWin);
	if (winPtr == NULL) {
	    return TCL_ERROR;
	}
	packPtr = FindPackRecord(winPtr);
	for (PackRecord *s = (packPtr != NULL) ? packPtr->firstSlave : NULL;
		s != NULL; s = s->next) {
	    Tcl_AppendElement(interp, s->window->pathName);
	}
	return TCL_OK;
    }
    Tcl_AppendResult(interp, "bad option \"", argv[1],
	    "\":  must be configure, forget, info, ",
	    "propagate, or slaves", NULL);
    return TCL_ERROR;
}
