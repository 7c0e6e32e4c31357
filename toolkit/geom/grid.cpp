/*
 * grid.cpp --
 *
 *	The grid: the geometry manager behind the grid command. It keeps
 *	the slaves of a master (always their parent) in a table of rows and
 *	columns, with spans, paddings, sticky sides and per-row and
 *	per-column minimum sizes and weights. This file holds the records,
 *	the command with its relative-placement words "-", "x" and "^", and
 *	the reactions to window events; the layout arithmetic is in
 *	gridLayout.cpp.
 */

#include <limits.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "grid.h"

/*
 * A padding value is stored doubled; larger values are cut so that the
 * doubled value still fits an int.
 */

#define MAX_PAD		(INT_MAX / 2)

static Tcl_HashTable gridRecordTable;
static int gridTableInitialized = 0;

static void	GridReqProc(ClientData clientData, VornWindow *winPtr);
static void	GridLostSlaveProc(ClientData clientData, VornWindow *winPtr);
static void	GridStructureProc(ClientData clientData, VornEvent *eventPtr);

static const VornGeomMgr gridGeomMgr = {
    "grid", GridReqProc, GridLostSlaveProc
};

static GridRecord *
FindGridRecord(VornWindow *winPtr)
{
    Tcl_HashEntry *hPtr;

    if (!gridTableInitialized) {
	return NULL;
    }
    hPtr = Tcl_FindHashEntry(&gridRecordTable, (char *) winPtr);
    return (hPtr == NULL) ? NULL : (GridRecord *) Tcl_GetHashValue(hPtr);
}

/*
 *----------------------------------------------------------------------
 * GetGridRecord --
 *	Returns the window's record, creating it (with its structure
 *	handler) on first use. A window already being destroyed gets no new
 *	record, since its Destroy event may have passed: NULL then.
 *----------------------------------------------------------------------
 */

static GridRecord *
GetGridRecord(VornWindow *winPtr)
{
    Tcl_HashEntry *hPtr;
    GridRecord *gridPtr;
    int isNew;

    if (!gridTableInitialized) {
	Tcl_InitHashTable(&gridRecordTable, TCL_ONE_WORD_KEYS);
	gridTableInitialized = 1;
    }
    gridPtr = FindGridRecord(winPtr);
    if (gridPtr != NULL) {
	return gridPtr;
    }
    if (winPtr->flags & VORN_ALREADY_DEAD) {
	return NULL;
    }
    hPtr = Tcl_CreateHashEntry(&gridRecordTable, (char *) winPtr, &isNew);
    gridPtr = (GridRecord *) ckalloc(sizeof(GridRecord));
    memset(gridPtr, 0, sizeof(GridRecord));
    gridPtr->window = winPtr;
    gridPtr->column = gridPtr->row = -1;
    gridPtr->columnSpan = gridPtr->rowSpan = 1;
    Tcl_SetHashValue(hPtr, gridPtr);
    Vorn_CreateEventHandler(winPtr,
	    VornUnmap | VornMap | VornExpose | VornDestroy,
	    GridStructureProc, gridPtr);
    return gridPtr;
}

/*
 * Frees a record once nothing holds it any more.
 */

static void
DestroyGrid(char *memPtr)
{
    GridRecord *gridPtr = (GridRecord *) memPtr;
    GridConstraints *cons[2] = {
	&gridPtr->rowConstraints, &gridPtr->columnConstraints
    };

    for (int i = 0; i < 2; i++) {
	if (cons[i]->allocated) {
	    ckfree((char *) cons[i]->minSize);
	    ckfree((char *) cons[i]->weight);
	}
    }
    if (gridPtr->layout != NULL) {
	ckfree((char *) gridPtr->layout);
    }
    ckfree(memPtr);
}

/*
 * A change of the master's table: a running layout of it stops, the
 * cached layout is stale and a new layout is scheduled.
 */

static void
GridChanged(GridRecord *masterPtr)
{
    AbortGridLayout(masterPtr);
    masterPtr->layoutValid = 0;
    ScheduleGridLayout(masterPtr);
}

/*
 * The number of rows the master's slaves occupy: the default row of new
 * slaves. Kept up to date while slaves are added, worked out again after
 * anything else.
 */

static int
GridSlaveRows(GridRecord *masterPtr)
{
    if (!masterPtr->slaveRowsValid) {
	EnsureGridLayout(masterPtr);
	masterPtr->slaveRows = masterPtr->layout->slaveRows;
	masterPtr->slaveRowsValid = 1;
    }
    return masterPtr->slaveRows;
}

/*
 * Counts a slave's rows into the master's known row count.
 */

static void
GridSlaveRowsAdd(GridRecord *masterPtr, GridRecord *slavePtr)
{
    int end = slavePtr->row + slavePtr->rowSpan;

    if (masterPtr->slaveRowsValid && end > masterPtr->slaveRows) {
	masterPtr->slaveRows = end;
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
Unlink(GridRecord *slavePtr)
{
    GridRecord *masterPtr = slavePtr->master, *prevPtr = NULL;

    if (masterPtr == NULL) {
	return;
    }
    if (masterPtr->firstSlave == slavePtr) {
	masterPtr->firstSlave = slavePtr->next;
    } else {
	for (prevPtr = masterPtr->firstSlave; ; prevPtr = prevPtr->next) {
	    if (prevPtr == NULL) {
		Tcl_Panic("Unlink couldn't find previous window");
	    }
	    if (prevPtr->next == slavePtr) {
		prevPtr->next = slavePtr->next;
		break;
	    }
	}
    }
    if (masterPtr->lastSlave == slavePtr) {
	masterPtr->lastSlave = prevPtr;
    }
    masterPtr->slaveRowsValid = 0;
    GridChanged(masterPtr);
    slavePtr->master = NULL;
    slavePtr->next = NULL;
}

/*
 * Appends a slave to its master's list.
 */

static void
LinkSlave(GridRecord *masterPtr, GridRecord *slavePtr)
{
    slavePtr->master = masterPtr;
    slavePtr->next = NULL;
    if (masterPtr->lastSlave == NULL) {
	masterPtr->firstSlave = slavePtr;
    } else {
	masterPtr->lastSlave->next = slavePtr;
    }
    masterPtr->lastSlave = slavePtr;
    GridSlaveRowsAdd(masterPtr, slavePtr);
}

/*
 * The request procedure: a slave's requested size or its master's
 * internal border changed.
 */

static void
GridReqProc(ClientData clientData, VornWindow *)
{
    GridRecord *slavePtr = (GridRecord *) clientData;

    if (slavePtr->master != NULL) {
	slavePtr->master->layoutValid = 0;
	ScheduleGridLayout(slavePtr->master);
    }
}

/*
 * The lost-slave procedure: another manager took the window.
 */

static void
GridLostSlaveProc(ClientData clientData, VornWindow *winPtr)
{
    Unlink((GridRecord *) clientData);
    Vorn_UnmapWindow(winPtr);
}

/*
 *----------------------------------------------------------------------
 * UnmapSlaves --
 *	Unmaps every slave of a master. Unmap handlers may change the list
 *	or destroy the master: a slave that left the list sends the walk
 *	back to the head (the slaves already done send nothing again), and
 *	a master that is gone ends it.
 *----------------------------------------------------------------------
 */

static void
UnmapSlaves(GridRecord *masterPtr)
{
    GridRecord *slavePtr = masterPtr->firstSlave, *nextPtr;

    Tcl_Preserve(masterPtr);
    while (slavePtr != NULL && masterPtr->window != NULL) {
	Tcl_Preserve(slavePtr);
	Vorn_UnmapWindow(slavePtr->window);
	nextPtr = (slavePtr->master == masterPtr) ? slavePtr->next
		: masterPtr->firstSlave;
	Tcl_Release(slavePtr);
	slavePtr = nextPtr;
    }
    Tcl_Release(masterPtr);
}

/*
 *----------------------------------------------------------------------
 * GridStructureProc --
 *	A master that is mapped or resized lays its slaves out again, and
 *	one that is unmapped unmaps them. On Destroy the record leaves its
 *	master, lets its own slaves go and is freed once nothing holds it.
 *----------------------------------------------------------------------
 */

static void
GridStructureProc(ClientData clientData, VornEvent *eventPtr)
{
    GridRecord *gridPtr = (GridRecord *) clientData;
    Tcl_HashEntry *hPtr;

    if (eventPtr->type == VornMap || eventPtr->type == VornExpose) {
	gridPtr->layoutValid = 0;
	if (gridPtr->firstSlave != NULL) {
	    ScheduleGridLayout(gridPtr);
	}
	return;
    }
    if (eventPtr->type == VornUnmap) {
	UnmapSlaves(gridPtr);
	return;
    }
    if (eventPtr->type != VornDestroy || gridPtr->window == NULL) {
	return;
    }
    Unlink(gridPtr);
    AbortGridLayout(gridPtr);

    /*
     * Each slave is detached before it is unmapped, so that what the
     * Unmap handlers do cannot meet a half-walked list.
     */

    while (gridPtr->firstSlave != NULL) {
	GridRecord *slavePtr = gridPtr->firstSlave;
	VornWindow *slaveWin = slavePtr->window;

	gridPtr->firstSlave = slavePtr->next;
	slavePtr->master = NULL;
	slavePtr->next = NULL;
	Vorn_ManageGeometry(slaveWin, NULL, NULL);
	Vorn_UnmapWindow(slaveWin);
    }
    gridPtr->lastSlave = NULL;
    hPtr = Tcl_FindHashEntry(&gridRecordTable, (char *) gridPtr->window);
    if (hPtr != NULL) {
	Tcl_DeleteHashEntry(hPtr);
    }
    if (gridPtr->flags & GRID_ARRANGE_PENDING) {
	Tcl_CancelIdleCall(ArrangeGrid, gridPtr);
	gridPtr->flags &= ~GRID_ARRANGE_PENDING;
    }
    gridPtr->window = NULL;
    Tcl_EventuallyFree(gridPtr, DestroyGrid);
}

/*
 * The sticky bits of a string of the letters n, e, s and w (either case),
 * blanks and commas; -1 for any other character.
 */

static int
ParseSticky(const char *string)
{
    int sticky = 0;

    for (const char *p = string; *p != '\0'; p++) {
	switch (*p) {
	case 'n': case 'N': sticky |= GRID_STICK_N; break;
	case 'e': case 'E': sticky |= GRID_STICK_E; break;
	case 's': case 'S': sticky |= GRID_STICK_S; break;
	case 'w': case 'W': sticky |= GRID_STICK_W; break;
	case ' ': case '\t': case '\n': case '\r': case ',': break;
	default: return -1;
	}
    }
    return sticky;
}

/*
 * Writes the letters of the sticky bits, in the order n, e, s, w, or "{}"
 * for none, into buffer (at least 5 bytes); returns buffer.
 */

static char *
NameOfSticky(int flags, char *buffer)
{
    static const struct {
	int bit;
	char letter;
    } sides[] = {
	{GRID_STICK_N, 'n'}, {GRID_STICK_E, 'e'},
	{GRID_STICK_S, 's'}, {GRID_STICK_W, 'w'}
    };
    char *p = buffer;

    for (int i = 0; i < 4; i++) {
	if (flags & sides[i].bit) {
	    *p++ = sides[i].letter;
	}
    }
    if (p == buffer) {
	strcpy(buffer, "{}");
    } else {
	*p = '\0';
    }
    return buffer;
}

/*
 * The options of a gridded window: each names the record field it sets,
 * the kind of value and the word its error message uses.
 */

enum GridOptionKind { OPT_STICKY, OPT_INDEX, OPT_SPAN, OPT_PAD };

static const struct GridOption {
    const char *name;
    GridOptionKind kind;
    size_t offset;
    const char *what;
} gridOptions[] = {
    {"-sticky",     OPT_STICKY, 0, "stickyness"},
    {"-row",        OPT_INDEX, offsetof(GridRecord, row), "grid"},
    {"-column",     OPT_INDEX, offsetof(GridRecord, column), "column"},
    {"-rowspan",    OPT_SPAN, offsetof(GridRecord, rowSpan), "rowspan"},
    {"-columnspan", OPT_SPAN, offsetof(GridRecord, columnSpan),
	    "columnspan"},
    {"-ipadx",      OPT_PAD, offsetof(GridRecord, iPadX), "ipadx"},
    {"-ipady",      OPT_PAD, offsetof(GridRecord, iPadY), "ipady"},
    {"-padx",       OPT_PAD, offsetof(GridRecord, padX), "padx"},
    {"-pady",       OPT_PAD, offsetof(GridRecord, padY), "pady"},
};

#define NUM_GRID_OPTIONS ((int) (sizeof(gridOptions) / sizeof(gridOptions[0])))

/*
 *----------------------------------------------------------------------
 * ApplyGridOptions --
 *	Applies the option-value pairs of a grid command to one slave's
 *	record, in order. On an error the options before the failing one
 *	stay applied; returns TCL_OK or TCL_ERROR with a message.
 *----------------------------------------------------------------------
 */

static int
ApplyGridOptions(Tcl_Interp *interp, VornWindow *winPtr, GridRecord *slavePtr,
	int argc, const char *argv[])
{
    for (int i = 0; i < argc; i += 2) {
	const struct GridOption *optPtr = NULL;
	const char *value;
	int *fieldPtr, number;

	if (i + 1 >= argc) {
	    Tcl_AppendResult(interp, "extra option \"", argv[i],
		    "\" (option with no value?)", NULL);
	    return TCL_ERROR;
	}
	for (int k = 0; k < NUM_GRID_OPTIONS; k++) {
	    if (strcmp(argv[i], gridOptions[k].name) == 0) {
		optPtr = &gridOptions[k];
		break;
	    }
	}
	if (optPtr == NULL) {
	    Tcl_AppendResult(interp, "unknown or ambiguous option \"", argv[i],
		    "\": must be -sticky, ",
		    "-row, -column, -rowspan, -columnspan, ",
		    "-ipadx, -ipady, -padx or -pady.", NULL);
	    return TCL_ERROR;
	}
	value = argv[i + 1];
	fieldPtr = (int *) ((char *) slavePtr + optPtr->offset);
	switch (optPtr->kind) {
	case OPT_STICKY:
	    number = ParseSticky(value);
	    if (number < 0) {
		Tcl_AppendResult(interp, "bad stickyness value \"", value,
			"\": must be a string containing n, e, s, and/or w",
			NULL);
		return TCL_ERROR;
	    }
	    slavePtr->flags = (slavePtr->flags & ~GRID_STICK_ALL) | number;
	    break;
	case OPT_INDEX:
	case OPT_SPAN:
	    if (Vorn_GetInt(interp, value, &number) != TCL_OK
		    || number < (optPtr->kind == OPT_SPAN ? 1 : 0)) {
		Tcl_ResetResult(interp);
		Tcl_AppendResult(interp, "bad ", optPtr->what, " value \"",
			value, (optPtr->kind == OPT_SPAN)
			? "\": must be a positive integer"
			: "\": must be a non-negative integer", NULL);
		return TCL_ERROR;
	    }
	    *fieldPtr = number;
	    break;
	case OPT_PAD:
	    if (Vorn_GetCoord(interp, winPtr, value, &number) != TCL_OK) {
		Tcl_ResetResult(interp);
		Tcl_AppendResult(interp, "bad ", optPtr->what, " value \"",
			value, "\": must be positive screen distance", NULL);
		return TCL_ERROR;
	    }
	    *fieldPtr = 2 * ((number > MAX_PAD) ? MAX_PAD : number);
	    break;
	}
    }
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * CheckCells --
 *	Whether cells first .. first + span - 1 of an axis lie inside the
 *	table; if not, leaves a message naming the window and returns
 *	TCL_ERROR.
 *----------------------------------------------------------------------
 */

static int
CheckCells(Tcl_Interp *interp, const char *path, VornCells first,
	VornCells span, const char *axis)
{
    char buf[160];

    if (first + span <= GRID_MAX) {
	return TCL_OK;
    }
    if (span == 1) {
	snprintf(buf, sizeof(buf), "%s %lld is beyond the last %s, %d",
		axis, first, axis, GRID_MAX - 1);
    } else {
	snprintf(buf, sizeof(buf), "%ss %lld to %lld go beyond the last %s, %d",
		axis, first, first + span - 1, axis, GRID_MAX - 1);
    }
    Tcl_AppendResult(interp, "can't manage \"", path, "\": ", buf, NULL);
    return TCL_ERROR;
}

/*
 * The words of a window list that stand for no window.
 */

static int
IsRelativeWord(const char *word)
{
    return strcmp(word, "-") == 0 || strcmp(word, "x") == 0
	    || strcmp(word, "^") == 0;
}

/*
 * The default row that windows of one command get in one master: the
 * row below the master's slaves as the first such window found them.
 */

typedef struct DefaultRow {
    GridRecord *masterPtr;
    int row;
} DefaultRow;

static int
DefaultRowOf(GridRecord *masterPtr, DefaultRow *rows, int *numRowsPtr)
{
    for (int i = 0; i < *numRowsPtr; i++) {
	if (rows[i].masterPtr == masterPtr) {
	    return rows[i].row;
	}
    }
    rows[*numRowsPtr].masterPtr = masterPtr;
    rows[*numRowsPtr].row = GridSlaveRows(masterPtr);
    return rows[(*numRowsPtr)++].row;
}

/*
 *----------------------------------------------------------------------
 * GridWindow --
 *	Grids one window of a command with the command's options. A window
 *	not gridded yet takes its parent as master, the default column and
 *	row where it has none, and the dashes after it as extra columns;
 *	cells past the table's limit refuse the window and leave its cells
 *	as they were. Advances *columnPtr past the window. Returns TCL_OK or
 *	TCL_ERROR with a message.
 *----------------------------------------------------------------------
 */

static int
GridWindow(Tcl_Interp *interp, VornWindow *winPtr, const char *path,
	int dashes, int argc, const char *argv[], VornCells *columnPtr,
	DefaultRow *rows, int *numRowsPtr)
{
    GridRecord *slavePtr, *masterPtr;
    VornCells column, span, row;
    int saved[4], code;

    /*
     * A window on its way out (or inside one) is left alone: its Destroy
     * event may have passed, and it would keep a record.
     */

    if ((winPtr->flags & VORN_ALREADY_DEAD)
	    || (winPtr->parentPtr->flags & VORN_ALREADY_DEAD)) {
	*columnPtr += 1 + dashes;
	return TCL_OK;
    }
    slavePtr = GetGridRecord(winPtr);
    masterPtr = (slavePtr->master != NULL) ? slavePtr->master
	    : GetGridRecord(winPtr->parentPtr);
    saved[0] = slavePtr->column;
    saved[1] = slavePtr->row;
    saved[2] = slavePtr->columnSpan;
    saved[3] = slavePtr->rowSpan;
    code = ApplyGridOptions(interp, winPtr, slavePtr, argc, argv);
    if (code != TCL_OK) {
	if (slavePtr->master != NULL) {
	    masterPtr->slaveRowsValid = 0;
	    GridChanged(masterPtr);
	}
	return code;
    }

    column = slavePtr->column;
    span = slavePtr->columnSpan;
    row = slavePtr->row;
    if (slavePtr->master == NULL) {
	if (column < 0) {
	    column = *columnPtr;
	}
	span += dashes;
	if (row < 0) {
	    row = DefaultRowOf(masterPtr, rows, numRowsPtr);
	}
    }
    if (CheckCells(interp, path, column, span, "column") != TCL_OK
	    || CheckCells(interp, path, row, slavePtr->rowSpan, "row")
	    != TCL_OK) {
	slavePtr->column = saved[0];
	slavePtr->row = saved[1];
	slavePtr->columnSpan = saved[2];
	slavePtr->rowSpan = saved[3];
	if (slavePtr->master != NULL) {
	    GridChanged(masterPtr);
	}
	return TCL_ERROR;
    }
    slavePtr->column = (int) column;
    slavePtr->columnSpan = (int) span;
    slavePtr->row = (int) row;

    *columnPtr += span;
    if (slavePtr->master != NULL) {
	masterPtr->slaveRowsValid = 0;
	GridChanged(masterPtr);
	return TCL_OK;
    }

    /*
     * Another manager's lost-slave procedure runs scripts through the
     * Unmap events it sends; they may destroy the window or its master,
     * or grid the window themselves.
     */

    Tcl_Preserve(slavePtr);
    Tcl_Preserve(masterPtr);
    Vorn_ManageGeometry(winPtr, &gridGeomMgr, slavePtr);
    if (slavePtr->window != NULL && masterPtr->window != NULL
	    && slavePtr->master == NULL) {
	LinkSlave(masterPtr, slavePtr);
    }
    GridChanged(masterPtr);
    Tcl_Release(masterPtr);
    Tcl_Release(slavePtr);
    return TCL_OK;
}

/*
 * The record of a gridded window named by path, or NULL.
 */

static GridRecord *
GriddedRecord(const char *path, VornWindow *mainWin)
{
    VornWindow *winPtr = Vorn_NameToWindow(NULL, path, mainWin);
    GridRecord *gridPtr = (winPtr != NULL) ? FindGridRecord(winPtr) : NULL;

    return (gridPtr != NULL && gridPtr->master != NULL) ? gridPtr : NULL;
}

/*
 *----------------------------------------------------------------------
 * ExtendRows --
 *	Handles the runs of "^" among the n window words of a command, once
 *	all its windows are in place. A run of k words stands for the k
 *	columns it covers in the row of the window named before it: every
 *	slave of k columns that starts at the run's first column and ends
 *	just above that row is stretched down one row. The columns are
 *	counted from the end of the window named before, plus the "x" and
 *	"^" words since. Returns TCL_OK or TCL_ERROR with a message.
 *----------------------------------------------------------------------
 */

static int
ExtendRows(Tcl_Interp *interp, VornWindow *mainWin, int n,
	const char *argv[])
{
    GridRecord *masterPtr = NULL, *refPtr = NULL;
    int j, column = 0;

    for (j = n - 1; j >= 0 && argv[j][0] != '.'; j--) {
	/* Find the last window word. */
    }
    if (j >= 0 && (refPtr = GriddedRecord(argv[j], mainWin)) != NULL) {
	masterPtr = refPtr->master;
    }
    if (masterPtr == NULL) {
	return TCL_OK;
    }
    refPtr = NULL;
    for (j = 0; j < n; j++) {
	GridRecord *basePtr;
	int run = 0, matched = 0;

	if (argv[j][0] == '.') {
	    refPtr = GriddedRecord(argv[j], mainWin);
	    if (refPtr != NULL) {
		column = refPtr->column + refPtr->columnSpan;
	    }
	    continue;
	}
	if (strcmp(argv[j], "x") == 0) {
	    column++;
	    continue;
	}
	while (j + run < n && strcmp(argv[j + run], "^") == 0) {
	    run++;
	}
	if (run == 0) {
	    continue;
	}
	j += run - 1;

	/*
	 * Without a gridded window before the run, the master's last slave
	 * stands in for it.
	 */

	basePtr = refPtr;
	if (basePtr == NULL && (basePtr = masterPtr->lastSlave) != NULL) {
	    column = basePtr->column + basePtr->columnSpan;
	}
	for (GridRecord *s = masterPtr->firstSlave;
		s != NULL && basePtr != NULL; s = s->next) {
	    if (s->columnSpan == run && s->column == column
		    && s->row + s->rowSpan == basePtr->row) {
		VORN_ASSERT(s->row + s->rowSpan < GRID_MAX, "ExtendRows");
		s->rowSpan++;
		GridSlaveRowsAdd(masterPtr, s);
		matched = 1;
	    }
	}
	if (!matched) {
	    Tcl_AppendResult(interp, "can't find slave to extend with \"^\"",
		    " after ", (masterPtr->lastSlave != NULL)
		    ? masterPtr->lastSlave->window->pathName : "", NULL);
	    return TCL_ERROR;
	}
	GridChanged(masterPtr);
	column += run;
    }
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * GridConfigure --
 *	Grids the windows among argv (the leading words that begin with
 *	"." or are "-", "x" or "^") with the option-value pairs that follow
 *	them. Windows are handled in turn; an error ends the command and
 *	leaves what was done before it in force.
 *----------------------------------------------------------------------
 */

static int
GridConfigure(Tcl_Interp *interp, VornWindow *mainWin, int argc,
	const char *argv[])
{
    VornCells column = 0;
    DefaultRow *rows;
    int numWindows, numRows = 0, hasCaret = 0, code = TCL_OK;

    for (numWindows = 0; numWindows < argc; numWindows++) {
	const char *word = argv[numWindows];

	if (word[0] != '.' && !IsRelativeWord(word)) {
	    break;
	}
	hasCaret |= (strcmp(word, "^") == 0);
    }
    rows = (DefaultRow *) ckalloc(numWindows * sizeof(DefaultRow));
    for (int j = 0; j < numWindows && code == TCL_OK; j++) {
	const char *word = argv[j];
	VornWindow *winPtr;
	int dashes = 0;

	if (strcmp(word, "x") == 0 || strcmp(word, "^") == 0) {
	    column++;
	    continue;
	}
	if (strcmp(word, "-") == 0) {
	    if (j > 0 && (strcmp(argv[j - 1], "x") == 0
		    || strcmp(argv[j - 1], "^") == 0)) {
		Tcl_AppendResult(interp, "Invalid grid combination:",
			" \"-\" can't follow \"", argv[j - 1], "\"", NULL);
		code = TCL_ERROR;
	    }
	    continue;
	}
	while (j + 1 + dashes < numWindows
		&& strcmp(argv[j + 1 + dashes], "-") == 0) {
	    dashes++;
	}
	winPtr = Vorn_NameToWindow(interp, word, mainWin);
	if (winPtr == NULL) {
	    code = TCL_ERROR;
	} else if (winPtr->flags & VORN_TOPLEVEL) {
	    Tcl_AppendResult(interp, "can't manage \"", word,
		    "\": it's a top-level window", NULL);
	    code = TCL_ERROR;
	} else {
	    code = GridWindow(interp, winPtr, word, dashes,
		    argc - numWindows, argv + numWindows, &column, rows,
		    &numRows);
	}
    }
    ckfree((char *) rows);
    if (code == TCL_OK && hasCaret) {
	code = ExtendRows(interp, mainWin, numWindows, argv);
    }
    return code;
}

/*
 * The subcommands. Each gets the whole command.
 */

typedef int (GridSubProc) (Tcl_Interp *interp, VornWindow *mainWin,
	int argc, const char *argv[]);

/*
 * Resolves path and returns its record (created when it has none), or
 * NULL with a message when it names no window. A window being destroyed
 * has no record: *gridPtrPtr is then NULL while TCL_OK is returned.
 */

static int
GetMaster(Tcl_Interp *interp, VornWindow *mainWin, const char *path,
	GridRecord **gridPtrPtr)
{
    VornWindow *winPtr = Vorn_NameToWindow(interp, path, mainWin);

    if (winPtr == NULL) {
	return TCL_ERROR;
    }
    *gridPtrPtr = GetGridRecord(winPtr);
    return TCL_OK;
}

static int
GridBboxCmd(Tcl_Interp *interp, VornWindow *mainWin, int argc,
	const char *argv[])
{
    GridRecord *masterPtr;
    int column, row, box[4], found = 0;
    char buf[80];

    if (argc != 5) {
	Tcl_AppendResult(interp, "Wrong number of arguments: ",
		"must be \"", argv[0], " bbox <master> <column> <row>\"",
		NULL);
	return TCL_ERROR;
    }
    if (GetMaster(interp, mainWin, argv[2], &masterPtr) != TCL_OK
	    || Vorn_GetInt(interp, argv[3], &column) != TCL_OK
	    || Vorn_GetInt(interp, argv[4], &row) != TCL_OK) {
	return TCL_ERROR;
    }
    if (masterPtr == NULL) {
	return TCL_OK;
    }
    Tcl_Preserve(masterPtr);
    if (GridRunPending(masterPtr)) {
	found = GridCellBox(masterPtr, column, row, box);
    }
    Tcl_Release(masterPtr);
    if (found) {
	snprintf(buf, sizeof(buf), "%d %d %d %d", box[0], box[1], box[2],
		box[3]);
	Tcl_SetResult(interp, buf, TCL_VOLATILE);
    }
    return TCL_OK;
}

static int
GridConfigureCmd(Tcl_Interp *interp, VornWindow *mainWin, int argc,
	const char *argv[])
{
    if (argv[2][0] != '.') {
	Tcl_AppendResult(interp, "bad argument \"", argv[2],
		"\": must be name of window", NULL);
	return TCL_ERROR;
    }
    return GridConfigure(interp, mainWin, argc - 2, argv + 2);
}

static int
GridForgetCmd(Tcl_Interp *interp, VornWindow *mainWin, int argc,
	const char *argv[])
{
    for (int i = 2; i < argc; i++) {
	VornWindow *winPtr = Vorn_NameToWindow(interp, argv[i], mainWin);
	GridRecord *slavePtr;

	if (winPtr == NULL) {
	    return TCL_ERROR;
	}
	slavePtr = FindGridRecord(winPtr);
	if (slavePtr != NULL && slavePtr->master != NULL) {
	    Vorn_ManageGeometry(winPtr, NULL, NULL);
	    Unlink(slavePtr);
	    Vorn_UnmapWindow(winPtr);
	}
    }
    return TCL_OK;
}

static int
GridInfoCmd(Tcl_Interp *interp, VornWindow *mainWin, int argc,
	const char *argv[])
{
    GridRecord *slavePtr;
    char buf[200], sticky[8];

    if (argc != 3) {
	Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		" info window\"", NULL);
	return TCL_ERROR;
    }
    if (GetMaster(interp, mainWin, argv[2], &slavePtr) != TCL_OK) {
	return TCL_ERROR;
    }
    if (slavePtr == NULL || slavePtr->master == NULL) {
	return TCL_OK;
    }
    snprintf(buf, sizeof(buf), " -column %d -row %d -columnspan %d"
	    " -rowspan %d -ipadx %d -ipady %d -padx %d -pady %d -sticky %s",
	    slavePtr->column, slavePtr->row, slavePtr->columnSpan,
	    slavePtr->rowSpan, slavePtr->iPadX / 2, slavePtr->iPadY / 2,
	    slavePtr->padX / 2, slavePtr->padY / 2,
	    NameOfSticky(slavePtr->flags, sticky));
    Tcl_SetResult(interp, buf, TCL_VOLATILE);
    return TCL_OK;
}

static int
GridPropagateCmd(Tcl_Interp *interp, VornWindow *mainWin, int argc,
	const char *argv[])
{
    GridRecord *masterPtr;
    int propagate;

    if (argc > 4) {
	Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		" propagate window ?boolean?\"", NULL);
	return TCL_ERROR;
    }
    if (GetMaster(interp, mainWin, argv[2], &masterPtr) != TCL_OK) {
	return TCL_ERROR;
    }
    if (argc == 3) {
	Tcl_SetResult(interp, (char *) ((masterPtr != NULL
		&& (masterPtr->flags & GRID_DONT_PROPAGATE)) ? "0" : "1"),
		TCL_STATIC);
	return TCL_OK;
    }
    if (Tcl_GetBoolean(interp, argv[3], &propagate) != TCL_OK) {
	return TCL_ERROR;
    }
    if (masterPtr == NULL) {
	return TCL_OK;
    }
    if (!propagate) {
	masterPtr->flags |= GRID_DONT_PROPAGATE;
    } else {
	masterPtr->flags &= ~GRID_DONT_PROPAGATE;
	GridChanged(masterPtr);
    }
    return TCL_OK;
}

static int
GridSizeCmd(Tcl_Interp *interp, VornWindow *mainWin, int argc,
	const char *argv[])
{
    GridRecord *masterPtr;
    char buf[40];

    if (argc != 3) {
	Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		" size window\"", NULL);
	return TCL_ERROR;
    }
    if (GetMaster(interp, mainWin, argv[2], &masterPtr) != TCL_OK) {
	return TCL_ERROR;
    }
    if (masterPtr == NULL) {
	Tcl_SetResult(interp, (char *) "0 0", TCL_STATIC);
	return TCL_OK;
    }
    EnsureGridLayout(masterPtr);
    snprintf(buf, sizeof(buf), "%d %d", masterPtr->layout->numColumns,
	    masterPtr->layout->numRows);
    Tcl_SetResult(interp, buf, TCL_VOLATILE);
    return TCL_OK;
}

static int
GridSlavesCmd(Tcl_Interp *interp, VornWindow *mainWin, int argc,
	const char *argv[])
{
    GridRecord *masterPtr;
    int column = -1, row = -1;

    if (argc < 3 || argc % 2 == 0) {
	Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		" slaves window ?-option value...?\"", NULL);
	return TCL_ERROR;
    }
    for (int i = 3; i < argc; i += 2) {
	const char *opt = argv[i];
	size_t length = strlen(opt);
	int value;

	if (opt[0] != '-' || length < 2) {
	    Tcl_AppendResult(interp, "Invalid args: should be \"", argv[0],
		    " slaves window ?-option value...?\"", NULL);
	    return TCL_ERROR;
	}
	if (Vorn_GetInt(interp, argv[i + 1], &value) != TCL_OK) {
	    return TCL_ERROR;
	}
	if (value < 0) {
	    Tcl_AppendResult(interp, opt,
		    " is an invalid value: should NOT be < 0", NULL);
	    return TCL_ERROR;
	}
	if (strncmp(opt, "-column", length) == 0) {
	    column = value;
	} else if (strncmp(opt, "-row", length) == 0) {
	    row = value;
	} else {
	    Tcl_AppendResult(interp, opt, " is an invalid option: should be \"",
		    "-row, -column\"", NULL);
	    return TCL_ERROR;
	}
    }
    if (GetMaster(interp, mainWin, argv[2], &masterPtr) != TCL_OK) {
	return TCL_ERROR;
    }
    for (GridRecord *s = (masterPtr != NULL) ? masterPtr->firstSlave : NULL;
	    s != NULL; s = s->next) {
	if ((column < 0 || (column >= s->column
		    && column < s->column + s->columnSpan))
		&& (row < 0 || (row >= s->row && row < s->row + s->rowSpan))) {
	    Tcl_AppendElement(interp, s->window->pathName);
	}
    }
    return TCL_OK;
}

/*
 * Shrinks the used count past the trailing entries without constraint.
 */

static void
TrimConstraints(GridConstraints *consPtr)
{
    while (consPtr->used > 0 && consPtr->minSize[consPtr->used - 1] == 0
	    && consPtr->weight[consPtr->used - 1] == 0.0) {
	consPtr->used--;
    }
}

/*
 *----------------------------------------------------------------------
 * GridRowColumnCmd --
 *	grid columnconfigure|rowconfigure master index ?-option value ...?:
 *	answers one constraint of a row or column, or sets them. Settings
 *	made before an error stay, and the master is laid out again after
 *	any of them.
 *----------------------------------------------------------------------
 */

static int
GridRowColumnCmd(Tcl_Interp *interp, VornWindow *mainWin, int argc,
	const char *argv[])
{
    GridRecord *masterPtr;
    GridConstraints *consPtr;
    int index, changed = 0, code = TCL_OK;

    if (argc != 5 && (argc < 6 || argc % 2 != 0)) {
	Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " ",
		argv[1], " master index ?-option value...?\"", NULL);
	return TCL_ERROR;
    }
    if (GetMaster(interp, mainWin, argv[2], &masterPtr) != TCL_OK
	    || Vorn_GetInt(interp, argv[3], &index) != TCL_OK) {
	return TCL_ERROR;
    }
    if (index < 0 || index >= GRID_MAX) {
	Tcl_AppendResult(interp, argv[3], " is out of range", NULL);
	return TCL_ERROR;
    }
    if (masterPtr == NULL) {
	return TCL_OK;
    }
    consPtr = (argv[1][0] == 'c') ? &masterPtr->columnConstraints
	    : &masterPtr->rowConstraints;
    if (!consPtr->allocated) {
	consPtr->minSize = (int *) ckalloc(GRID_MAX * sizeof(int));
	consPtr->weight = (double *) ckalloc(GRID_MAX * sizeof(double));
	for (int i = 0; i < GRID_MAX; i++) {
	    consPtr->minSize[i] = 0;
	    consPtr->weight[i] = 0.0;
	}
	consPtr->allocated = GRID_MAX;
    }
    for (int i = 4; i < argc && code == TCL_OK; i += 2) {
	const char *opt = argv[i];
	size_t length = strlen(opt);
	int isMinSize, size = 0;
	double weight = 0.0;

	if (opt[0] != '-' || length < 2) {
	    Tcl_AppendResult(interp, "Invalid arg: \"", opt,
		    "\" expecting -minsize or -weight", NULL);
	    code = TCL_ERROR;
	    break;
	}
	if (strncmp(opt, "-minsize", length) == 0) {
	    isMinSize = 1;
	} else if (strncmp(opt, "-weight", length) == 0) {
	    isMinSize = 0;
	} else {
	    Tcl_AppendResult(interp, opt, " is an invalid option: should be \"",
		    "-minsize, -weight\"", NULL);
	    code = TCL_ERROR;
	    break;
	}
	if (argc == 5) {
	    char buf[TCL_DOUBLE_SPACE + 8];
	    int known = index < consPtr->used;

	    if (isMinSize) {
		snprintf(buf, sizeof(buf), "%d",
			known ? consPtr->minSize[index] : 0);
	    } else {
		snprintf(buf, sizeof(buf), "%.2f",
			known ? consPtr->weight[index] : 0.0);
	    }
	    Tcl_SetResult(interp, buf, TCL_VOLATILE);
	    break;
	}
	if (isMinSize) {
	    if (Vorn_GetCoord(interp, masterPtr->window, argv[i + 1], &size)
		    != TCL_OK) {
		code = TCL_ERROR;
		break;
	    }
	    consPtr->minSize[index] = size;
	} else {
	    if (Tcl_GetDouble(interp, argv[i + 1], &weight) != TCL_OK) {
		code = TCL_ERROR;
		break;
	    }
	    consPtr->weight[index] = weight;
	}
	changed = 1;
	if ((isMinSize ? size > 0 : weight > 0.0001)
		&& index >= consPtr->used) {
	    consPtr->used = index + 1;
	} else if ((isMinSize ? size == 0 : weight == 0.0)
		&& index == consPtr->used - 1) {
	    TrimConstraints(consPtr);
	}
    }
    if (changed) {
	GridChanged(masterPtr);
    }
    return code;
}

static int
GridLocationCmd(Tcl_Interp *interp, VornWindow *mainWin, int argc,
	const char *argv[])
{
    GridRecord *masterPtr;
    int x, y, column = -1, row = -1, alive = 0;
    char buf[40];

    if (argc != 5) {
	Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		" location master x y\"", NULL);
	return TCL_ERROR;
    }
    if (GetMaster(interp, mainWin, argv[2], &masterPtr) != TCL_OK
	    || Vorn_GetCoord(interp, NULL, argv[3], &x) != TCL_OK
	    || Vorn_GetCoord(interp, NULL, argv[4], &y) != TCL_OK) {
	return TCL_ERROR;
    }
    if (masterPtr != NULL) {
	Tcl_Preserve(masterPtr);
	alive = GridRunPending(masterPtr);
	if (alive) {
	    GridCellAt(masterPtr, x, y, &column, &row);
	}
	Tcl_Release(masterPtr);
    }
    if (alive) {
	snprintf(buf, sizeof(buf), "%d %d", column, row);
	Tcl_SetResult(interp, buf, TCL_VOLATILE);
    }
    return TCL_OK;
}

/*
 * Subcommands in the order their names are tried: the first whose first
 * letter matches and of which the word is a prefix wins.
 */

static const struct {
    const char *name;
    GridSubProc *proc;
} gridSubcommands[] = {
    {"bbox",		GridBboxCmd},
    {"configure",	GridConfigureCmd},
    {"forget",		GridForgetCmd},
    {"info",		GridInfoCmd},
    {"propagate",	GridPropagateCmd},
    {"size",		GridSizeCmd},
    {"slaves",		GridSlavesCmd},
    {"columnconfigure",	GridRowColumnCmd},
    {"rowconfigure",	GridRowColumnCmd},
    {"location",	GridLocationCmd},
};

/*
 *----------------------------------------------------------------------
 * Vorn_GridCmd --
 *	grid window ?window ...? ?option value ...?, and the bbox,
 *	columnconfigure, configure, forget, info, location, propagate,
 *	rowconfigure, size and slaves subcommands.
 *----------------------------------------------------------------------
 */

int
Vorn_GridCmd(ClientData clientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    VornWindow *mainWin = (VornWindow *) clientData;
    size_t length;

    if (argc >= 2 && argv[1][0] == '.') {
	return GridConfigure(interp, mainWin, argc - 1, argv + 1);
    }
    if (argc < 3) {
	Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		" option arg ?arg ...?\"", NULL);
	return TCL_ERROR;
    }
    length = strlen(argv[1]);
    for (size_t i = 0; i < sizeof(gridSubcommands) / sizeof(gridSubcommands[0]);
	    i++) {
	const char *name = gridSubcommands[i].name;

	if (argv[1][0] == name[0] && strncmp(argv[1], name, length) == 0) {
	    return gridSubcommands[i].proc(interp, mainWin, argc, argv);
	}
    }
    Tcl_AppendResult(interp, "bad option \"", argv[1],
	    "\":  must be bbox, columnconfigure, configure, forget, ",
	    "info, location, propagate, rowconfigure, size, or slaves", NULL);
    return TCL_ERROR;
}
