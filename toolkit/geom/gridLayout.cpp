/*
 * gridLayout.cpp --
 *
 *	The arithmetic of the grid: the sizes of a master's rows and columns
 *	from its slaves and constraints, the size the master asks for, the
 *	sharing of extra or missing space by weight, where each slave goes
 *	inside its cells, and the two queries between cells and positions
 *	behind "grid bbox" and "grid location". Sums are taken in 64 bits
 *	and weights are kept finite, so that no size near the int limits can
 *	overflow.
 */

#include <limits.h>

#include "grid.h"

/*
 * Effective weights are cut to this, so that sums of 128 of them times
 * any slack stay finite doubles. A power of two, so that equal huge
 * weights still share exactly.
 */

#define GRID_MAX_WEIGHT	0x1p300

/*
 * Placement passes done so far, read by the test commands.
 */

static int gridLayoutCount = 0;

int
VornGridLayoutCount(void)
{
    return gridLayoutCount;
}

/*
 * The weight a row or column counts with: negative and NaN weights count
 * as 0, huge and infinite ones as GRID_MAX_WEIGHT.
 */

static double
EffectiveWeight(double weight)
{
    if (!(weight > 0.0)) {
	return 0.0;
    }
    return (weight > GRID_MAX_WEIGHT) ? GRID_MAX_WEIGHT : weight;
}

/*
 * The part of slack that a row or column of the given weight gets, out of
 * the total weight, truncated toward zero; none when no row or column
 * has weight. Never larger than the slack itself.
 */

static VornCells
WeightShare(VornCells slack, double weight, double total)
{
    if (total <= 0.0001) {
	return 0;
    }
    return (VornCells) ((double) slack * weight / total);
}

static double
SumWeights(const double *weights, int count)
{
    double sum = 0.0;

    for (int i = 0; i < count; i++) {
	sum += weights[i];
    }
    return sum;
}

/*
 *----------------------------------------------------------------------
 * AddSpanNeeds --
 *	One axis of the slave sizes: for each span present (spans[s] set),
 *	in increasing order, every slave of that span in list order adds
 *	what its cells still lack to the last of them. Changes sizes.
 *----------------------------------------------------------------------
 */

static void
AddSpanNeeds(GridRecord *masterPtr, const unsigned char *spans, int *sizes,
	int horizontal)
{
    for (int s = 1; s <= GRID_MAX; s++) {
	if (!spans[s]) {
	    continue;
	}
	for (GridRecord *slavePtr = masterPtr->firstSlave; slavePtr != NULL;
		slavePtr = slavePtr->next) {
	    VornWindow *w = slavePtr->window;
	    int first = horizontal ? slavePtr->column : slavePtr->row;
	    int span = horizontal ? slavePtr->columnSpan : slavePtr->rowSpan;
	    VornCells need;

	    if (span != s) {
		continue;
	    }
	    need = horizontal
		    ? (VornCells) w->reqWidth + slavePtr->iPadX + slavePtr->padX
		    : (VornCells) w->reqHeight + slavePtr->iPadY + slavePtr->padY;
	    for (int i = first; i < first + s; i++) {
		need -= sizes[i];
	    }
	    if (need > 0) {
		sizes[first + s - 1] =
			VornClampCells(sizes[first + s - 1] + need);
	    }
	}
    }
}

/*
 * Raises sizes to the minimum sizes of the constraints and takes their
 * effective weights.
 */

static void
ApplyConstraints(const GridConstraints *consPtr, int *sizes, double *weights)
{
    for (int i = 0; i < consPtr->used; i++) {
	if (sizes[i] < consPtr->minSize[i]) {
	    sizes[i] = consPtr->minSize[i];
	}
	weights[i] = EffectiveWeight(consPtr->weight[i]);
    }
}

/*
 *----------------------------------------------------------------------
 * ComputeGridLayout --
 *	Fills *layoutPtr with the table of the master's current slaves and
 *	constraints. Single-cell slaves size their rows and columns first;
 *	a spanning slave only adds what its cells still lack. Every slave
 *	has its cells by now: windows get them before they are linked.
 *----------------------------------------------------------------------
 */

void
ComputeGridLayout(GridRecord *masterPtr, GridLayout *layoutPtr)
{
    unsigned char columnSpans[GRID_MAX + 1] = {0};
    unsigned char rowSpans[GRID_MAX + 1] = {0};
    int numColumns = 0, numRows = 0;

    for (GridRecord *slavePtr = masterPtr->firstSlave; slavePtr != NULL;
	    slavePtr = slavePtr->next) {
	VORN_ASSERT(slavePtr->column >= 0 && slavePtr->columnSpan >= 1
		&& slavePtr->column + slavePtr->columnSpan <= GRID_MAX
		&& slavePtr->row >= 0 && slavePtr->rowSpan >= 1
		&& slavePtr->row + slavePtr->rowSpan <= GRID_MAX
		&& slavePtr->window != NULL, "ComputeGridLayout");
	if (slavePtr->column + slavePtr->columnSpan > numColumns) {
	    numColumns = slavePtr->column + slavePtr->columnSpan;
	}
	if (slavePtr->row + slavePtr->rowSpan > numRows) {
	    numRows = slavePtr->row + slavePtr->rowSpan;
	}
	columnSpans[slavePtr->columnSpan] = 1;
	rowSpans[slavePtr->rowSpan] = 1;
    }
    layoutPtr->slaveRows = numRows;
    if (numColumns < masterPtr->columnConstraints.used) {
	numColumns = masterPtr->columnConstraints.used;
    }
    if (numRows < masterPtr->rowConstraints.used) {
	numRows = masterPtr->rowConstraints.used;
    }
    layoutPtr->numColumns = numColumns;
    layoutPtr->numRows = numRows;
    for (int i = 0; i < numColumns; i++) {
	layoutPtr->columnSize[i] = 0;
	layoutPtr->columnWeight[i] = 0.0;
    }
    for (int i = 0; i < numRows; i++) {
	layoutPtr->rowSize[i] = 0;
	layoutPtr->rowWeight[i] = 0.0;
    }
    AddSpanNeeds(masterPtr, columnSpans, layoutPtr->columnSize, 1);
    AddSpanNeeds(masterPtr, rowSpans, layoutPtr->rowSize, 0);
    ApplyConstraints(&masterPtr->columnConstraints, layoutPtr->columnSize,
	    layoutPtr->columnWeight);
    ApplyConstraints(&masterPtr->rowConstraints, layoutPtr->rowSize,
	    layoutPtr->rowWeight);
}

/*
 * Makes the master's cached layout current, allocating it on first use.
 */

void
EnsureGridLayout(GridRecord *masterPtr)
{
    if (masterPtr->layoutValid) {
	return;
    }
    if (masterPtr->layout == NULL) {
	masterPtr->layout = (GridLayout *) ckalloc(sizeof(GridLayout));
    }
    ComputeGridLayout(masterPtr, masterPtr->layout);
    masterPtr->layoutValid = 1;
}

/*
 * The size the table needs inside the master, its border included.
 */

void
GridTotalSize(GridRecord *masterPtr, GridLayout *layoutPtr,
	VornCells *widthPtr, VornCells *heightPtr)
{
    VornCells b = (masterPtr->window != NULL
	    && (masterPtr->window->flags & VORN_BORDER)) ? 1 : 0;
    VornCells width = 2 * b, height = 2 * b;

    for (int i = 0; i < layoutPtr->numColumns; i++) {
	width += layoutPtr->columnSize[i];
    }
    for (int i = 0; i < layoutPtr->numRows; i++) {
	height += layoutPtr->rowSize[i];
    }
    *widthPtr = width;
    *heightPtr = height;
}

/*
 * Schedules one layout of a master at idle time; a layout already
 * scheduled covers the new request.
 */

void
ScheduleGridLayout(GridRecord *masterPtr)
{
    if (masterPtr->window == NULL
	    || (masterPtr->flags & GRID_ARRANGE_PENDING)) {
	return;
    }
    masterPtr->flags |= GRID_ARRANGE_PENDING;
    Tcl_DoWhenIdle(ArrangeGrid, masterPtr);
}

/*
 * Makes a running layout of the master stop at its next slave.
 */

void
AbortGridLayout(GridRecord *masterPtr)
{
    if (masterPtr->abortPtr != NULL) {
	*masterPtr->abortPtr = 1;
    }
}

/*
 *----------------------------------------------------------------------
 * ShareSlack --
 *	Shares slack among the count sizes by weight, each share truncated
 *	toward zero and no size below 0. Changes sizes and *totalPtr, the
 *	sum of the sizes, to match.
 *----------------------------------------------------------------------
 */

static void
ShareSlack(int *sizes, const double *weights, int count, VornCells slack,
	VornCells *totalPtr)
{
    double sum = SumWeights(weights, count);

    if (slack == 0 || sum <= 0.0001) {
	return;
    }
    for (int i = 0; i < count; i++) {
	VornCells share = WeightShare(slack, weights[i], sum);
	VornCells size = sizes[i] + share;

	*totalPtr += share;
	if (size < 0) {
	    *totalPtr -= size;
	    size = 0;
	}
	sizes[i] = VornClampCells(size);
    }
}

/*
 *----------------------------------------------------------------------
 * ApplySticky --
 *	Turns the cell rectangle of a slave into the slave's own: the
 *	padding comes off, and the slave keeps its natural size, centred,
 *	unless sticky sides pull it to one side or stretch it over the
 *	rectangle. A rectangle smaller than the slave is only padded.
 *----------------------------------------------------------------------
 */

void
ApplySticky(GridRecord *slavePtr, VornCells *xPtr, VornCells *yPtr,
	VornCells *widthPtr, VornCells *heightPtr)
{
    VornWindow *w = slavePtr->window;
    VornCells needX = (VornCells) w->reqWidth + slavePtr->iPadX;
    VornCells needY = (VornCells) w->reqHeight + slavePtr->iPadY;
    VornCells spareX = 0, spareY = 0;
    int sticky = slavePtr->flags & GRID_STICK_ALL;

    *xPtr += slavePtr->padX / 2;
    *widthPtr -= slavePtr->padX;
    *yPtr += slavePtr->padY / 2;
    *heightPtr -= slavePtr->padY;
    if (*widthPtr > needX) {
	spareX = *widthPtr - needX;
	*widthPtr = needX;
    }
    if (*heightPtr > needY) {
	spareY = *heightPtr - needY;
	*heightPtr = needY;
    }
    if ((sticky & GRID_STICK_E) && (sticky & GRID_STICK_W)) {
	*widthPtr += spareX;
    }
    if ((sticky & GRID_STICK_N) && (sticky & GRID_STICK_S)) {
	*heightPtr += spareY;
    }
    if (!(sticky & GRID_STICK_W)) {
	*xPtr += (sticky & GRID_STICK_E) ? spareX : spareX / 2;
    }
    if (!(sticky & GRID_STICK_N)) {
	*yPtr += (sticky & GRID_STICK_S) ? spareY : spareY / 2;
    }
}

/*
 * Fills starts[0..count] with the edges of count cells of the given
 * sizes, the first edge at 0.
 */

static void
CellEdges(const int *sizes, int count, VornCells *starts)
{
    starts[0] = 0;
    for (int i = 0; i < count; i++) {
	starts[i + 1] = starts[i] + sizes[i];
    }
}

/*
 *----------------------------------------------------------------------
 * ArrangeGrid --
 *	Idle callback: lays out one master. When the table needs another
 *	size than the master requests (and it propagates), it requests that
 *	size and runs again later instead of placing anything. Otherwise,
 *	once the master is mapped, it shares the slack by weight and places
 *	every slave, stopping when a handler changes the master's grid.
 *----------------------------------------------------------------------
 */

void
ArrangeGrid(ClientData clientData)
{
    GridRecord *masterPtr = (GridRecord *) clientData;
    VornWindow *masterWin = masterPtr->window;
    GridRecord *slavePtr, *nextPtr;
    GridLayout layout;
    VornCells width, height, slackX, slackY, x0, y0;
    VornCells columnStart[GRID_MAX + 1], rowStart[GRID_MAX + 1];
    int abort = 0, b;

    masterPtr->flags &= ~GRID_ARRANGE_PENDING;
    if (masterPtr->firstSlave == NULL || masterWin == NULL) {
	return;
    }
    AbortGridLayout(masterPtr);
    masterPtr->abortPtr = &abort;
    Tcl_Preserve(masterPtr);

    ComputeGridLayout(masterPtr, &layout);
    GridTotalSize(masterPtr, &layout, &width, &height);
    if ((VornClampCells(width) != masterWin->reqWidth
	    || VornClampCells(height) != masterWin->reqHeight)
	    && !(masterPtr->flags & GRID_DONT_PROPAGATE)) {
	Vorn_GeometryRequest(masterWin, VornClampCells(width),
		VornClampCells(height));
	masterPtr->layoutValid = 0;
	ScheduleGridLayout(masterPtr);
	goto done;
    }
    if (!(masterWin->flags & VORN_MAPPED)) {
	goto done;
    }

    gridLayoutCount++;
    b = (masterWin->flags & VORN_BORDER) ? 1 : 0;
    slackX = (VornCells) masterWin->width - (masterPtr->iPadX + width);
    ShareSlack(layout.columnSize, layout.columnWeight, layout.numColumns,
	    slackX, &width);
    slackX = (VornCells) masterWin->width - (masterPtr->iPadX + width);
    slackY = (VornCells) masterWin->height - (masterPtr->iPadY + height);
    ShareSlack(layout.rowSize, layout.rowWeight, layout.numRows, slackY,
	    &height);
    slackY = (VornCells) masterWin->height - (masterPtr->iPadY + height);

    x0 = masterPtr->iPadX / 2 + slackX / 2 + b;
    y0 = masterPtr->iPadY / 2 + slackY / 2 + b;
    masterPtr->startX = VornClampCells(x0);
    masterPtr->startY = VornClampCells(y0);
    CellEdges(layout.columnSize, layout.numColumns, columnStart);
    CellEdges(layout.rowSize, layout.numRows, rowStart);

    for (slavePtr = masterPtr->firstSlave; slavePtr != NULL;
	    slavePtr = nextPtr) {
	int c = slavePtr->column, r = slavePtr->row;
	VornCells x = x0 + columnStart[c];
	VornCells y = y0 + rowStart[r];
	VornCells w = columnStart[c + slavePtr->columnSpan] - columnStart[c];
	VornCells h = rowStart[r + slavePtr->rowSpan] - rowStart[r];

	VORN_ASSERT(slavePtr->master == masterPtr
		&& slavePtr->window->geomData == slavePtr, "ArrangeGrid");
	ApplySticky(slavePtr, &x, &y, &w, &h);

	/*
	 * The slave's record stays valid even when a handler destroys
	 * the slave; the abort flag then ends the pass before its list
	 * link is followed.
	 */

	Tcl_Preserve(slavePtr);
	VornPlaceSlave(slavePtr->window, VornClampCoord(x), VornClampCoord(y),
		VornClampCoord(w), VornClampCoord(h), &abort);
	nextPtr = (abort || masterPtr->window == NULL
		|| slavePtr->window == NULL) ? NULL : slavePtr->next;
	Tcl_Release(slavePtr);
    }

  done:
    if (masterPtr->abortPtr == &abort) {
	masterPtr->abortPtr = NULL;
    }
    Tcl_Release(masterPtr);
}

/*
 *----------------------------------------------------------------------
 * GridRunPending --
 *	Runs a master's scheduled layouts at once, so that queries see the
 *	placement. Layouts that keep scheduling themselves are cut off
 *	after a fixed number of rounds. The caller holds the record;
 *	returns 0 when the master's window is gone afterwards.
 *----------------------------------------------------------------------
 */

int
GridRunPending(GridRecord *masterPtr)
{
    for (int round = 0; round < 100 && masterPtr->window != NULL
	    && (masterPtr->flags & GRID_ARRANGE_PENDING); round++) {
	Tcl_CancelIdleCall(ArrangeGrid, masterPtr);
	ArrangeGrid(masterPtr);
    }
    return masterPtr->window != NULL;
}

/*
 *----------------------------------------------------------------------
 * AxisCellEnd --
 *	Walks the cells of one axis as the queries see them: from start,
 *	each cell its size plus its share of the slack, computed from the
 *	cached layout and not limited at 0. Returns the far edge of cell
 *	index and stores its near edge in *nearPtr.
 *----------------------------------------------------------------------
 */

static VornCells
AxisCellEnd(VornCells start, const int *sizes, const double *weights,
	int count, VornCells slack, int index, VornCells *nearPtr)
{
    double sum = SumWeights(weights, count);
    VornCells edge = start;

    *nearPtr = start;
    for (int i = 0; i <= index; i++) {
	*nearPtr = edge;
	edge += sizes[i] + WeightShare(slack, weights[i], sum);
    }
    return edge;
}

/*
 *----------------------------------------------------------------------
 * GridCellBox --
 *	Stores in box the x, y, width and height of cell (column, row) of
 *	the master's cached layout; returns 0 (and stores nothing) when the
 *	cell lies outside the table.
 *----------------------------------------------------------------------
 */

int
GridCellBox(GridRecord *masterPtr, int column, int row, int box[4])
{
    GridLayout *lp;
    VornWindow *w = masterPtr->window;
    VornCells width, height, right, bottom, left, top;

    EnsureGridLayout(masterPtr);
    lp = masterPtr->layout;
    if (column < 0 || row < 0 || column >= lp->numColumns
	    || row >= lp->numRows) {
	return 0;
    }
    GridTotalSize(masterPtr, lp, &width, &height);
    right = AxisCellEnd(masterPtr->startX, lp->columnSize, lp->columnWeight,
	    lp->numColumns, (VornCells) w->width - (masterPtr->iPadX + width),
	    column, &left);
    bottom = AxisCellEnd(masterPtr->startY, lp->rowSize, lp->rowWeight,
	    lp->numRows, (VornCells) w->height - (masterPtr->iPadY + height),
	    row, &top);
    box[0] = VornClampCells(left);
    box[1] = VornClampCells(top);
    box[2] = VornClampCells(right - left);
    box[3] = VornClampCells(bottom - top);
    return 1;
}

/*
 * The cell of one axis that holds position pos: -1 before the table,
 * count after it.
 */

static int
CellIndexAt(VornCells pos, VornCells start, const int *sizes,
	const double *weights, int count, VornCells slack)
{
    double sum = SumWeights(weights, count);
    VornCells edge = start;

    if (pos < start) {
	return -1;
    }
    for (int i = 0; i < count; i++) {
	edge += sizes[i] + WeightShare(slack, weights[i], sum);
	if (pos < edge) {
	    return i;
	}
    }
    return count;
}

/*
 *----------------------------------------------------------------------
 * GridCellAt --
 *	Stores the column and the row of the master's cached layout that
 *	hold the point (x, y).
 *----------------------------------------------------------------------
 */

void
GridCellAt(GridRecord *masterPtr, int x, int y, int *columnPtr, int *rowPtr)
{
    GridLayout *lp;
    VornWindow *w = masterPtr->window;
    VornCells width, height;

    EnsureGridLayout(masterPtr);
    lp = masterPtr->layout;
    GridTotalSize(masterPtr, lp, &width, &height);
    *columnPtr = CellIndexAt(x, masterPtr->startX, lp->columnSize,
	    lp->columnWeight, lp->numColumns,
	    (VornCells) w->width - (masterPtr->iPadX + width));
    *rowPtr = CellIndexAt(y, masterPtr->startY, lp->rowSize, lp->rowWeight,
	    lp->numRows, (VornCells) w->height - (masterPtr->iPadY + height));
}
