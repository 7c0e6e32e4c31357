/*
 * grid.h --
 *
 *	Records shared by the grid command (grid.cpp) and the arithmetic of
 *	its layout (gridLayout.cpp): one record per window the grid has met,
 *	the row and column constraints of a master, and the computed table.
 */

#ifndef VORN_GRID_H
#define VORN_GRID_H

#include "toolkit.h"

/*
 * Rows and columns are counted from 0; a table has at most GRID_MAX of
 * each, and no slave reaches past the last one.
 */

#define GRID_MAX	128

/*
 * Minimum sizes and weights of the rows (or the columns) of one master.
 * The arrays exist (allocated == GRID_MAX) once a rowconfigure or
 * columnconfigure has named the master; used counts the leading entries
 * that carry a constraint.
 */

typedef struct GridConstraints {
    int used;
    int allocated;
    int *minSize;
    double *weight;
} GridConstraints;

/*
 * The computed table of one master.
 */

typedef struct GridLayout {
    int numColumns, numRows;
    int slaveRows;		/* Rows the slaves alone occupy. */
    int columnSize[GRID_MAX];
    int rowSize[GRID_MAX];
    double columnWeight[GRID_MAX];	/* Effective: 0 or more, finite. */
    double rowWeight[GRID_MAX];
} GridLayout;

typedef struct GridRecord {
    VornWindow *window;		/* NULL once the window is destroyed. */
    struct GridRecord *master;	/* Set exactly while gridded. */
    struct GridRecord *next;	/* Next slave of the same master. */
    struct GridRecord *firstSlave;	/* Slaves in the order first gridded. */
    struct GridRecord *lastSlave;	/* Tail of that list, for appends. */
    int column, row;		/* Top-left cell; -1 until given. */
    int columnSpan, rowSpan;
    int padX, padY;		/* Outside padding, both sides together. */
    int iPadX, iPadY;		/* Inside padding, both sides together. */
    int startX, startY;		/* Master: corner of cell 0 0 when placed. */
    int *abortPtr;		/* Abort flag of the running layout, or NULL. */
    int flags;
    GridConstraints rowConstraints;
    GridConstraints columnConstraints;
    int layoutValid;		/* layout matches slaves and constraints. */
    GridLayout *layout;
    int slaveRows;		/* Rows the slaves occupy, when known ... */
    int slaveRowsValid;		/* ... which is while this is 1. */
} GridRecord;

#define GRID_STICK_N		0x1
#define GRID_STICK_E		0x2
#define GRID_STICK_S		0x4
#define GRID_STICK_W		0x8
#define GRID_STICK_ALL		0xf
#define GRID_ARRANGE_PENDING	0x10
#define GRID_DONT_PROPAGATE	0x20

extern void	ComputeGridLayout(GridRecord *masterPtr, GridLayout *layoutPtr);
extern void	EnsureGridLayout(GridRecord *masterPtr);
extern void	GridTotalSize(GridRecord *masterPtr, GridLayout *layoutPtr,
		    VornCells *widthPtr, VornCells *heightPtr);
extern void	ArrangeGrid(ClientData clientData);
extern void	ApplySticky(GridRecord *slavePtr, VornCells *xPtr,
		    VornCells *yPtr, VornCells *widthPtr,
		    VornCells *heightPtr);
extern void	ScheduleGridLayout(GridRecord *masterPtr);
extern void	AbortGridLayout(GridRecord *masterPtr);
extern int	GridRunPending(GridRecord *masterPtr);
extern int	GridCellBox(GridRecord *masterPtr, int column, int row,
		    int box[4]);
extern void	GridCellAt(GridRecord *masterPtr, int x, int y,
		    int *columnPtr, int *rowPtr);
extern int	VornGridLayoutCount(void);

#endif /* VORN_GRID_H */
