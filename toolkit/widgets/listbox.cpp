/*
 * listbox.cpp --
 *
 *	The listbox widget: an ordered list of text elements, one per line
 *	of its window, scrolled vertically by whole elements and sideways by
 *	characters, with any subset of the elements selected, one active
 *	element drawn in its own colours while the listbox has the focus,
 *	and an anchor kept for scripts. Keys and the mouse come from the
 *	library script's bindings; this file holds the record, the index
 *	forms, the subcommands, the view and its reports, and the drawing.
 *
 *	The elements form a list linked both ways. The element reached last
 *	is remembered with its index, and a lookup walks from whichever of
 *	that element, the first and the last lies nearest, so that a walk
 *	through the list, element by element, and the display of a view at
 *	either end cost the same at any length. The widths of the elements
 *	are counted by width, so that the widest one is found again without
 *	a walk when it is deleted.
 */

#include <limits.h>
#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "widget.h"

/*
 * One element: its header, then its NUL-terminated UTF-8 text, in one
 * allocation.
 */

typedef struct ListboxElement {
    int numBytes;		/* Length of the text in bytes. */
    int numChars;		/* Length in characters: its width. */
    int selected;		/* 1 when selected. */
    struct ListboxElement *nextPtr;	/* NULL for the last. */
    struct ListboxElement *prevPtr;	/* NULL for the first. */
    char text[1];
} ListboxElement;

/*
 * One record per listbox. Freed through Tcl_EventuallyFree by
 * DestroyListbox.
 */

typedef struct ListboxWidget {
    VornWidget widget;
    int numElements;
    ListboxElement *firstPtr;	/* NULL when empty. */
    ListboxElement *lastPtr;	/* NULL when empty. */
    int bg;
    int fg;
    int attributes;
    int selBg;
    int selFg;
    int selAttributes;
    int activeBg;
    int activeFg;
    int activeAttributes;
    int width;			/* -width; 0 or less: the widest element. */
    int height;			/* -height; 0 or less: every element. */
    int topIndex;		/* Element on the first line. */
    int numLines;		/* Lines of the view: the window's height at
				 * the last Expose. */
    int maxWidth;		/* Largest numChars; 0 when empty. */
    int xOffset;		/* Characters hidden at every line's start. */
    VornUid selectMode;		/* Kept for scripts only. */
    int numSelected;
    int selectAnchor;
    int active;
    char *takeFocus;		/* Kept for scripts only. */
    char *yScrollCmd;		/* NULL: none. */
    char *xScrollCmd;		/* NULL: none. */
    ListboxElement *cachePtr;	/* Element reached last, or NULL. */
    int cacheIndex;		/* Its index. */
    Tcl_HashTable widthCounts;	/* Width -> number of elements that wide. */
} ListboxWidget;

/* Widget flags besides REDRAW_PENDING. */

#define UPDATE_V_SCROLLBAR	0x2	/* Report the vertical view. */
#define UPDATE_H_SCROLLBAR	0x4	/* Report the horizontal view. */
#define GOT_FOCUS		0x8

/* A newline shows as its escape; tabs take no cell; lines end in blanks. */

#define TEXT_FLAGS	(VORN_NEWLINE_PLAIN | VORN_TABS_ZERO | VORN_FILL_REST)

#define LB_OFF(field)		((int) offsetof(ListboxWidget, field))

#define COLOR_ONLY		VORN_CONFIG_COLOR_ONLY
#define MONO_ONLY		VORN_CONFIG_MONO_ONLY
#define NULL_OK			VORN_CONFIG_NULL_OK

static VornConfigSpec configSpecs[] = {
    {VORN_CONFIG_ATTR, "-activeattributes", "activeAttributes",
	"ActiveAttributes", "normal", LB_OFF(activeAttributes), COLOR_ONLY,
	NULL},
    {VORN_CONFIG_ATTR, "-activeattributes", "activeAttributes",
	"ActiveAttributes", "reverse", LB_OFF(activeAttributes), MONO_ONLY,
	NULL},
    {VORN_CONFIG_COLOR, "-activebackground", "activeBackground",
	"Foreground", "white", LB_OFF(activeBg), COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-activebackground", "activeBackground",
	"Foreground", "black", LB_OFF(activeBg), MONO_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-activeforeground", "activeForeground",
	"Background", "black", LB_OFF(activeFg), COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-activeforeground", "activeForeground",
	"Background", "white", LB_OFF(activeFg), MONO_ONLY, NULL},
    {VORN_CONFIG_ATTR, "-attributes", "attributes", "Attributes",
	"normal", LB_OFF(attributes), 0, NULL},
    {VORN_CONFIG_COLOR, "-background", "background", "Background",
	"black", LB_OFF(bg), COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-background", "background", "Background",
	"black", LB_OFF(bg), MONO_ONLY, NULL},
    /* The listbox has no border: -bd names no option of its table. */
    {VORN_CONFIG_SYNONYM, "-bd", "borderWidth", NULL, NULL, 0, 0, NULL},
    {VORN_CONFIG_SYNONYM, "-bg", "background", NULL, NULL, 0, 0, NULL},
    {VORN_CONFIG_SYNONYM, "-fg", "foreground", NULL, NULL, 0, 0, NULL},
    {VORN_CONFIG_COLOR, "-foreground", "foreground", "Foreground",
	"white", LB_OFF(fg), 0, NULL},
    {VORN_CONFIG_INT, "-height", "height", "Height", "10",
	LB_OFF(height), 0, NULL},
    {VORN_CONFIG_ATTR, "-selectattributes", "selectAttributes",
	"SelectAttributes", "bold", LB_OFF(selAttributes), COLOR_ONLY, NULL},
    {VORN_CONFIG_ATTR, "-selectattributes", "selectAttributes",
	"SelectAttributes", "bold", LB_OFF(selAttributes), MONO_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-selectbackground", "selectBackground",
	"Foreground", "black", LB_OFF(selBg), COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-selectbackground", "selectBackground",
	"Foreground", "black", LB_OFF(selBg), MONO_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-selectforeground", "selectForeground",
	"Background", "white", LB_OFF(selFg), COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-selectforeground", "selectForeground",
	"Background", "white", LB_OFF(selFg), MONO_ONLY, NULL},
    {VORN_CONFIG_UID, "-selectmode", "selectMode", "SelectMode", "browse",
	LB_OFF(selectMode), 0, NULL},
    {VORN_CONFIG_STRING, "-takefocus", "takeFocus", "TakeFocus", "1",
	LB_OFF(takeFocus), NULL_OK, NULL},
    {VORN_CONFIG_INT, "-width", "width", "Width", "20",
	LB_OFF(width), 0, NULL},
    {VORN_CONFIG_STRING, "-xscrollcommand", "xScrollCommand",
	"ScrollCommand", NULL, LB_OFF(xScrollCmd), NULL_OK, NULL},
    {VORN_CONFIG_STRING, "-yscrollcommand", "yScrollCommand",
	"ScrollCommand", NULL, LB_OFF(yScrollCmd), NULL_OK, NULL},
    {VORN_CONFIG_END, NULL, NULL, NULL, NULL, 0, 0, NULL}
};

static int	ApplyListboxOptions(Tcl_Interp *interp, VornWidget *widgetPtr,
		    int argc, const char *argv[], int flags);
static void	DisplayListbox(ClientData clientData);
static void	DestroyListbox(char *memPtr);
static void	ListboxEventProc(ClientData clientData, VornEvent *eventPtr);
static int	ActivateCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	CurselectionCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	DeleteCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	GetCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	IndexCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	InsertCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	NearestCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	SeeCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	SelectionCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	SizeCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	XviewCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	YviewCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);

static const VornSubcommand listboxSubcommands[] = {
    {"activate",	1, 0,	ActivateCmd},
    {"cget",		2, 0,	Vorn_WidgetCgetCmd},
    {"configure",	2, 0,	Vorn_WidgetConfigureCmd},
    {"curselection",	2, 0,	CurselectionCmd},
    {"delete",		1, 0,	DeleteCmd},
    {"get",		1, 0,	GetCmd},
    {"index",		3, 0,	IndexCmd},
    {"insert",		3, 0,	InsertCmd},
    {"nearest",		1, 0,	NearestCmd},
    {"see",		3, 0,	SeeCmd},
    {"selection",	3, 0,	SelectionCmd},
    {"size",		2, 0,	SizeCmd},
    {"xview",		1, 0,	XviewCmd},
    {"yview",		1, 0,	YviewCmd},
    {NULL,		0, 0,	NULL}
};

static const VornWidgetType listboxType = {
    "wrong # args: should be \"%s option ?arg arg ...?\"",
    "bad option \"%s\": must be %s",
    listboxSubcommands, configSpecs, ApplyListboxOptions, DisplayListbox,
    DestroyListbox, -1, -1, NULL, NULL
};

/*
 *----------------------------------------------------------------------
 * Vorn_ListboxCmd --
 *	The "listbox" command. Returns TCL_OK with the path name, or
 *	TCL_ERROR with a message and nothing created.
 *----------------------------------------------------------------------
 */

int
Vorn_ListboxCmd(ClientData clientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    VornWindow *winPtr;
    ListboxWidget *listPtr;

    winPtr = Vorn_CreateWidgetWindow(interp, clientData, argc, argv,
	    "wrong # args: should be \"", 0);
    if (winPtr == NULL) {
	return TCL_ERROR;
    }
    listPtr = (ListboxWidget *) Vorn_CreateWidget(interp, winPtr,
	    &listboxType, sizeof(ListboxWidget), 0);
    listPtr->numLines = 1;
    Tcl_InitHashTable(&listPtr->widthCounts, TCL_ONE_WORD_KEYS);
    Vorn_SetClass(winPtr, "Listbox");
    Vorn_CreateEventHandler(winPtr, VornExpose | VornFocusIn | VornFocusOut,
	    ListboxEventProc, listPtr);
    return Vorn_FinishWidget(interp, &listPtr->widget, argc - 2, argv + 2);
}

/*
 * Registers the display at idle if the window is mapped and none is
 * pending.
 */

static void
ScheduleListboxDisplay(ListboxWidget *listPtr)
{
    Vorn_ScheduleDisplay(&listPtr->widget);
}

/*
 * Requests -width by -height cells, or the widest element's width and
 * the number of elements for values of 0 or less; at least 1 by 1.
 */

static void
RequestListboxSize(ListboxWidget *listPtr)
{
    int width = (listPtr->width > 0) ? listPtr->width : listPtr->maxWidth;
    int height = (listPtr->height > 0) ? listPtr->height
	    : listPtr->numElements;

    Vorn_GeometryRequest(listPtr->widget.window, width < 1 ? 1 : width,
	    height < 1 ? 1 : height);
}

/*
 *----------------------------------------------------------------------
 * ApplyListboxOptions --
 *	Applies option words (VORN_CONFIG_ARGV_ONLY in flags: only those),
 *	requests the size and reports both views at the next display.
 *	Returns a Tcl code; after an error nothing further is done.
 *----------------------------------------------------------------------
 */

static int
ApplyListboxOptions(Tcl_Interp *interp, VornWidget *widgetPtr, int argc,
	const char *argv[], int flags)
{
    ListboxWidget *listPtr = (ListboxWidget *) widgetPtr;

    if (Vorn_ConfigureWidget(interp, widgetPtr->window, configSpecs, argc,
	    argv, (char *) listPtr, flags) != TCL_OK) {
	return TCL_ERROR;
    }
    RequestListboxSize(listPtr);
    widgetPtr->flags |= UPDATE_V_SCROLLBAR | UPDATE_H_SCROLLBAR;
    ScheduleListboxDisplay(listPtr);
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * ElementAt --
 *	Returns the element at index (which must exist), walking from the
 *	nearest of the first, the last and the element reached last, which
 *	it then becomes.
 *----------------------------------------------------------------------
 */

static ListboxElement *
ElementAt(ListboxWidget *listPtr, int index)
{
    ListboxElement *elPtr;
    int at, fromFirst = index, fromLast = listPtr->numElements - 1 - index;

    VORN_ASSERT(index >= 0 && index < listPtr->numElements, "ElementAt");
    if (fromFirst <= fromLast) {
	elPtr = listPtr->firstPtr;
	at = 0;
    } else {
	elPtr = listPtr->lastPtr;
	at = listPtr->numElements - 1;
    }
    if (listPtr->cachePtr != NULL
	    && llabs((long long) index - listPtr->cacheIndex)
	    < llabs((long long) index - at)) {
	elPtr = listPtr->cachePtr;
	at = listPtr->cacheIndex;
    }
    for (; at < index; at++) {
	elPtr = elPtr->nextPtr;
    }
    for (; at > index; at--) {
	elPtr = elPtr->prevPtr;
    }
    listPtr->cachePtr = elPtr;
    listPtr->cacheIndex = index;
    return elPtr;
}

/*
 * The key of a width in the width counts: never NULL.
 */

static const char *
WidthKey(int numChars)
{
    return (const char *) (intptr_t) (numChars + 1);
}

/*
 * Counts one element of width numChars in (delta 1) or out (delta -1).
 */

static void
CountWidth(ListboxWidget *listPtr, int numChars, int delta)
{
    Tcl_HashEntry *hPtr;
    int isNew;

    hPtr = Tcl_CreateHashEntry(&listPtr->widthCounts,
	    WidthKey(numChars), &isNew);
    intptr_t count = (isNew ? 0 : (intptr_t) Tcl_GetHashValue(hPtr)) + delta;

    VORN_ASSERT(count >= 0, "CountWidth");
    if (count == 0) {
	Tcl_DeleteHashEntry(hPtr);
    } else {
	Tcl_SetHashValue(hPtr, (ClientData) count);
    }
}

/*
 *----------------------------------------------------------------------
 * WidestElement --
 *	Returns the width of the widest element (0 when empty), searching
 *	down from the old widest width, or over all widths counted when
 *	fewer of them are counted than the search would try.
 *----------------------------------------------------------------------
 */

static int
WidestElement(ListboxWidget *listPtr, int oldMax)
{
    Tcl_HashTable *tablePtr = &listPtr->widthCounts;
    Tcl_HashSearch search;
    int tries = tablePtr->numEntries, best = 0;

    for (int w = oldMax; w >= 0 && tries > 0; w--, tries--) {
	if (Tcl_FindHashEntry(tablePtr, WidthKey(w)) != NULL) {
	    return w;
	}
    }
    for (Tcl_HashEntry *hPtr = Tcl_FirstHashEntry(tablePtr, &search);
	    hPtr != NULL; hPtr = Tcl_NextHashEntry(&search)) {
	int w = (int) (intptr_t) Tcl_GetHashKey(tablePtr, hPtr) - 1;

	if (w > best) {
	    best = w;
	}
    }
    return best;
}

/*
 *----------------------------------------------------------------------
 * InsertListboxElements --
 *	Inserts count elements with the texts given before index (clamped
 *	to 0 .. numElements). The anchor, the active element and the view
 *	move with the elements they stood on.
 *----------------------------------------------------------------------
 */

static void
InsertListboxElements(ListboxWidget *listPtr, int index, int count,
	const char *texts[])
{
    ListboxElement *prevPtr, *nextPtr;
    int oldMaxWidth = listPtr->maxWidth;

    if (index < 0) {
	index = 0;
    } else if (index > listPtr->numElements) {
	index = listPtr->numElements;
    }
    prevPtr = (index == 0) ? NULL : ElementAt(listPtr, index - 1);
    nextPtr = (prevPtr == NULL) ? listPtr->firstPtr : prevPtr->nextPtr;
    for (int i = 0; i < count; i++) {
	size_t length = strlen(texts[i]);
	ListboxElement *elPtr = (ListboxElement *) ckalloc(
		offsetof(ListboxElement, text) + length + 1);

	memcpy(elPtr->text, texts[i], length + 1);
	elPtr->numBytes = (int) length;
	elPtr->numChars = Tcl_NumUtfChars(elPtr->text, (int) length);
	elPtr->selected = 0;
	CountWidth(listPtr, elPtr->numChars, 1);
	if (elPtr->numChars > listPtr->maxWidth) {
	    listPtr->maxWidth = elPtr->numChars;
	}
	elPtr->prevPtr = prevPtr;
	elPtr->nextPtr = nextPtr;
	if (prevPtr == NULL) {
	    listPtr->firstPtr = elPtr;
	} else {
	    prevPtr->nextPtr = elPtr;
	}
	prevPtr = elPtr;
    }
    if (nextPtr == NULL) {
	listPtr->lastPtr = prevPtr;
    } else {
	nextPtr->prevPtr = prevPtr;
    }
    if (listPtr->cachePtr != NULL && listPtr->cacheIndex >= index) {
	listPtr->cacheIndex += count;
    }

    listPtr->numElements += count;
    if (listPtr->selectAnchor >= index) {
	listPtr->selectAnchor += count;
    }
    if (listPtr->topIndex > index) {
	listPtr->topIndex += count;
    }
    if (listPtr->active >= index) {
	listPtr->active += count;
	if (listPtr->active >= listPtr->numElements
		&& listPtr->numElements > 0) {
	    listPtr->active = listPtr->numElements - 1;
	}
    }
    listPtr->widget.flags |= UPDATE_V_SCROLLBAR;
    if (listPtr->maxWidth != oldMaxWidth) {
	listPtr->widget.flags |= UPDATE_H_SCROLLBAR;
    }
    RequestListboxSize(listPtr);
    ScheduleListboxDisplay(listPtr);
}

/*
 * A position at or after first moves back by count, but not below
 * first.
 */

static int
PositionAfterDelete(int pos, int first, int count)
{
    if (pos < first) {
	return pos;
    }
    return (pos - count < first) ? first : pos - count;
}

/*
 *----------------------------------------------------------------------
 * DeleteListboxElements --
 *	Deletes the elements first to last (clamped to the list). The
 *	anchor, the view and the active element move back with the
 *	elements after them; the widest width is found again when the
 *	widest element went, and the horizontal view is then limited to it.
 *----------------------------------------------------------------------
 */

static void
DeleteListboxElements(ListboxWidget *listPtr, int first, int last)
{
    ListboxElement *prevPtr, *elPtr;
    int count, widestGone = 0;

    if (first < 0) {
	first = 0;
    }
    if (last > listPtr->numElements - 1) {
	last = listPtr->numElements - 1;
    }
    count = last - first + 1;
    if (count <= 0) {
	return;
    }
    prevPtr = (first == 0) ? NULL : ElementAt(listPtr, first - 1);
    elPtr = (prevPtr == NULL) ? listPtr->firstPtr : prevPtr->nextPtr;
    for (int i = 0; i < count; i++) {
	ListboxElement *nextPtr = elPtr->nextPtr;

	if (elPtr->selected) {
	    listPtr->numSelected--;
	}
	if (elPtr->numChars == listPtr->maxWidth) {
	    widestGone = 1;
	}
	CountWidth(listPtr, elPtr->numChars, -1);
	ckfree(elPtr);
	elPtr = nextPtr;
    }
    if (prevPtr == NULL) {
	listPtr->firstPtr = elPtr;
    } else {
	prevPtr->nextPtr = elPtr;
    }
    if (elPtr == NULL) {
	listPtr->lastPtr = prevPtr;
    } else {
	elPtr->prevPtr = prevPtr;
    }
    listPtr->cachePtr = prevPtr;
    listPtr->cacheIndex = first - 1;

    listPtr->numElements -= count;
    listPtr->selectAnchor = PositionAfterDelete(listPtr->selectAnchor, first,
	    count);
    listPtr->topIndex = PositionAfterDelete(listPtr->topIndex, first, count);
    if (listPtr->topIndex > listPtr->numElements - listPtr->numLines) {
	listPtr->topIndex = listPtr->numElements - listPtr->numLines;
	if (listPtr->topIndex < 0) {
	    listPtr->topIndex = 0;
	}
    }
    if (listPtr->active > last) {
	listPtr->active -= count;
    } else if (listPtr->active >= first) {
	listPtr->active = first;
	if (listPtr->active >= listPtr->numElements
		&& listPtr->numElements > 0) {
	    listPtr->active = listPtr->numElements - 1;
	}
    }
    listPtr->widget.flags |= UPDATE_V_SCROLLBAR;

    if (widestGone) {
	int maxWidth = WidestElement(listPtr, listPtr->maxWidth);

	if (maxWidth != listPtr->maxWidth) {
	    /*
	     * The view may now reach past the widest element; it is held
	     * to the same limit as every other view change, set by the
	     * window's width.
	     */

	    long long limit = (long long) maxWidth
		    - listPtr->widget.window->width;

	    listPtr->maxWidth = maxWidth;
	    listPtr->widget.flags |= UPDATE_H_SCROLLBAR;
	    if (listPtr->xOffset > limit) {
		listPtr->xOffset = (limit < 0) ? 0 : (int) limit;
	    }
	}
    }

    /* After the new widest width is known, for a listbox as wide as it. */
    RequestListboxSize(listPtr);
    ScheduleListboxDisplay(listPtr);
}

/*
 *----------------------------------------------------------------------
 * SelectListboxRange --
 *	Selects (select 1) or deselects the elements first to last, in
 *	either order; redisplays when any changed.
 *----------------------------------------------------------------------
 */

static void
SelectListboxRange(ListboxWidget *listPtr, int first, int last, int select)
{
    ListboxElement *elPtr;
    int changed = 0;

    if (last < first) {
	int t = first;

	first = last;
	last = t;
    }
    if (first >= listPtr->numElements) {
	return;
    }
    if (last > listPtr->numElements - 1) {
	last = listPtr->numElements - 1;
    }
    elPtr = ElementAt(listPtr, first);
    for (int i = first; i <= last; i++, elPtr = elPtr->nextPtr) {
	if (elPtr->selected != select) {
	    elPtr->selected = select;
	    listPtr->numSelected += select ? 1 : -1;
	    changed = 1;
	}
    }
    if (changed) {
	ScheduleListboxDisplay(listPtr);
    }
}

/*
 *----------------------------------------------------------------------
 * SetListboxTop --
 *	Makes index (any 64-bit value) the top element, limited so that the
 *	view stays inside the list. A change is displayed and reported at
 *	idle, also while the window is unmapped, so that the scroll command
 *	hears of it.
 *----------------------------------------------------------------------
 */

static void
SetListboxTop(ListboxWidget *listPtr, long long index)
{
    long long limit = (long long) listPtr->numElements - listPtr->numLines;

    if (index > limit) {
	index = limit;
    }
    if (index < 0) {
	index = 0;
    }
    if (index == listPtr->topIndex) {
	return;
    }
    listPtr->topIndex = (int) index;
    if (!(listPtr->widget.flags & REDRAW_PENDING)) {
	Tcl_DoWhenIdle(DisplayListbox, listPtr);
	listPtr->widget.flags |= REDRAW_PENDING;
    }
    listPtr->widget.flags |= UPDATE_V_SCROLLBAR;
}

/*
 *----------------------------------------------------------------------
 * SetListboxXOffset --
 *	Hides offset characters (any 64-bit value) at the start of every
 *	line, limited so that the widest element still ends in the window.
 *	Reports the view at the next display.
 *----------------------------------------------------------------------
 */

static void
SetListboxXOffset(ListboxWidget *listPtr, long long offset)
{
    long long limit = (long long) listPtr->maxWidth
	    - listPtr->widget.window->width;

    if (offset > limit) {
	offset = limit;
    }
    if (offset < 0) {
	offset = 0;
    }
    listPtr->xOffset = (int) offset;
    listPtr->widget.flags |= UPDATE_H_SCROLLBAR;
    ScheduleListboxDisplay(listPtr);
}

/*
 * The count of a fraction of total, truncated toward zero and held to
 * 0 .. total, so that huge and infinite fractions stay in range.
 */

static long long
FractionToCount(double fraction, int total)
{
    double count = fraction * total;

    if (!(count > 0.0)) {
	return 0;
    }
    if (count > total) {
	return total;
    }
    return (long long) count;
}

/*
 * The element under line y of the window: y held to the view's lines,
 * the result to the list; -1 when the list is empty.
 */

static int
LineToListboxIndex(ListboxWidget *listPtr, int y)
{
    long long index;

    if (y >= listPtr->numLines) {
	y = listPtr->numLines - 1;
    }
    if (y < 0) {
	y = 0;
    }
    index = (long long) listPtr->topIndex + y;
    if (index > listPtr->numElements - 1) {
	index = listPtr->numElements - 1;
    }
    return (int) index;
}

/*
 * Word is a prefix of name, at least minLength long.
 */

static int
IsPrefix(const char *word, const char *name, size_t minLength)
{
    size_t length = strlen(word);

    return length >= minLength && strncmp(word, name, length) == 0;
}

/*
 * Reads "@x,y": an integer, a comma and an integer in C's forms
 * (decimal, 0x hexadecimal, leading-0 octal) and nothing more. Returns 1
 * with y held to the int range in *yPtr, or 0 for a malformed form.
 */

static int
ParseAtForm(const char *text, int *yPtr)
{
    const char *p = text + 1;
    char *end;
    long y;

    strtol(p, &end, 0);
    if (end == p || *end != ',') {
	return 0;
    }
    p = end + 1;
    y = strtol(p, &end, 0);
    if (end == p || *end != '\0') {
	return 0;
    }
    if (y > INT_MAX) {
	y = INT_MAX;
    } else if (y < INT_MIN) {
	y = INT_MIN;
    }
    *yPtr = (int) y;
    return 1;
}

/*
 *----------------------------------------------------------------------
 * ParseListboxIndex --
 *	Reads an index: active, anchor, end, @x,y or a number, then holds
 *	it to 0 .. numElements (endIsSize) or 0 .. numElements - 1. Returns
 *	TCL_OK with *indexPtr set, or TCL_ERROR with a message.
 *----------------------------------------------------------------------
 */

static int
ParseListboxIndex(Tcl_Interp *interp, ListboxWidget *listPtr,
	const char *text, int endIsSize, int *indexPtr)
{
    int index = 0, ok = 0, limit;

    switch (text[0]) {
    case 'a':
	if (IsPrefix(text, "active", 2)) {
	    index = listPtr->active;
	    ok = 1;
	} else if (IsPrefix(text, "anchor", 2)) {
	    index = listPtr->selectAnchor;
	    ok = 1;
	}
	break;
    case 'e':
	if (IsPrefix(text, "end", 1)) {
	    index = listPtr->numElements;
	    ok = 1;
	}
	break;
    case '@': {
	int y;

	if (ParseAtForm(text, &y)) {
	    index = LineToListboxIndex(listPtr, y);
	    ok = 1;
	}
	break;
    }
    default:
	ok = (Vorn_GetInt(interp, text, &index) == TCL_OK);
	break;
    }
    if (!ok) {
	Tcl_ResetResult(interp);
	Tcl_AppendResult(interp, "bad listbox index \"", text,
		"\":  must be active, anchor, end, @x,y, or a number", NULL);
	return TCL_ERROR;
    }
    limit = endIsSize ? listPtr->numElements : listPtr->numElements - 1;
    if (index > limit) {
	index = limit;
    }
    *indexPtr = (index < 0) ? 0 : index;
    return TCL_OK;
}

/*
 * Reads the index argument i of a subcommand (end = last element).
 */

static int
IndexArg(Tcl_Interp *interp, ListboxWidget *listPtr, const char *argv[],
	int i, int *indexPtr)
{
    return ParseListboxIndex(interp, listPtr, argv[i], 0, indexPtr);
}

/*
 * "activate index": makes the element active.
 */

static int
ActivateCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    ListboxWidget *listPtr = (ListboxWidget *) widgetPtr;

    if (argc != 3) {
	return Vorn_WidgetWrongArgs(interp, argv, " activate index");
    }
    ScheduleListboxDisplay(listPtr);
    if (IndexArg(interp, listPtr, argv, 2, &listPtr->active) != TCL_OK) {
	return TCL_ERROR;
    }
    ScheduleListboxDisplay(listPtr);
    return TCL_OK;
}

/*
 * "curselection": the indices of the selected elements, ascending.
 */

static int
CurselectionCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    ListboxWidget *listPtr = (ListboxWidget *) widgetPtr;
    Tcl_Obj *listObj;
    int count = 0, i = 0;

    if (argc != 2) {
	return Vorn_WidgetWrongArgs(interp, argv, " curselection");
    }
    listObj = Tcl_NewListObj(0, NULL);
    for (ListboxElement *elPtr = listPtr->firstPtr; elPtr != NULL;
	    elPtr = elPtr->nextPtr, i++) {
	if (elPtr->selected) {
	    Tcl_ListObjAppendElement(NULL, listObj, Tcl_NewIntObj(i));
	    count++;
	}
    }
    if (count != listPtr->numSelected) {
	Tcl_Panic("ListboxWidgetCmd: selection count incorrect");
    }
    Tcl_SetObjResult(interp, listObj);
    return TCL_OK;
}

/*
 * Reads "first ?last?" from argv[2] and argv[3] (last defaults to
 * first), both with end = the last element.
 */

static int
RangeArgs(Tcl_Interp *interp, ListboxWidget *listPtr, int argc,
	const char *argv[], int *firstPtr, int *lastPtr)
{
    if (IndexArg(interp, listPtr, argv, 2, firstPtr) != TCL_OK) {
	return TCL_ERROR;
    }
    if (argc == 3) {
	*lastPtr = *firstPtr;
	return TCL_OK;
    }
    return IndexArg(interp, listPtr, argv, 3, lastPtr);
}

/*
 * "delete first ?last?".
 */

static int
DeleteCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    ListboxWidget *listPtr = (ListboxWidget *) widgetPtr;
    int first, last;

    if (argc != 3 && argc != 4) {
	return Vorn_WidgetWrongArgs(interp, argv, " delete firstIndex ?lastIndex?");
    }
    if (RangeArgs(interp, listPtr, argc, argv, &first, &last) != TCL_OK) {
	return TCL_ERROR;
    }
    DeleteListboxElements(listPtr, first, last);
    return TCL_OK;
}

/*
 * "get first ?last?": one element's text, or the texts from first to
 * last as a list.
 */

static int
GetCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    ListboxWidget *listPtr = (ListboxWidget *) widgetPtr;
    ListboxElement *elPtr;
    Tcl_Obj *listObj;
    int first, last;

    if (argc != 3 && argc != 4) {
	return Vorn_WidgetWrongArgs(interp, argv, " get first ?last?");
    }
    if (RangeArgs(interp, listPtr, argc, argv, &first, &last) != TCL_OK) {
	return TCL_ERROR;
    }
    if (listPtr->numElements == 0) {
	return TCL_OK;
    }
    elPtr = ElementAt(listPtr, first);
    if (argc == 3) {
	Tcl_SetObjResult(interp, Tcl_NewStringObj(elPtr->text,
		elPtr->numBytes));
	return TCL_OK;
    }
    listObj = Tcl_NewListObj(0, NULL);
    for (int i = first; i <= last; i++, elPtr = elPtr->nextPtr) {
	Tcl_ListObjAppendElement(NULL, listObj,
		Tcl_NewStringObj(elPtr->text, elPtr->numBytes));
    }
    Tcl_SetObjResult(interp, listObj);
    return TCL_OK;
}

/*
 * "index index": the index as a number, end being the number of
 * elements.
 */

static int
IndexCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    int index;

    if (argc != 3) {
	return Vorn_WidgetWrongArgs(interp, argv, " index index");
    }
    if (ParseListboxIndex(interp, (ListboxWidget *) widgetPtr, argv[2], 1,
	    &index) != TCL_OK) {
	return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Tcl_NewIntObj(index));
    return TCL_OK;
}

/*
 * "insert index ?element ...?", end being after the last element.
 */

static int
InsertCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    ListboxWidget *listPtr = (ListboxWidget *) widgetPtr;
    int index;

    if (argc < 3) {
	return Vorn_WidgetWrongArgs(interp, argv,
		" insert index ?element element ...?");
    }
    if (ParseListboxIndex(interp, listPtr, argv[2], 1, &index) != TCL_OK) {
	return TCL_ERROR;
    }
    InsertListboxElements(listPtr, index, argc - 3, argv + 3);
    return TCL_OK;
}

/*
 * "nearest y": the element under line y, or -1 when empty.
 */

static int
NearestCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    int y;

    if (argc != 3) {
	return Vorn_WidgetWrongArgs(interp, argv, " nearest y");
    }
    if (Vorn_GetInt(interp, argv[2], &y) != TCL_OK) {
	return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Tcl_NewIntObj(
	    LineToListboxIndex((ListboxWidget *) widgetPtr, y)));
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * SeeCmd --
 *	"see index": scrolls just enough to show an element that lies at
 *	most a third of the view away, else centres it.
 *----------------------------------------------------------------------
 */

static int
SeeCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    ListboxWidget *listPtr = (ListboxWidget *) widgetPtr;
    long long lines = listPtr->numLines, top = listPtr->topIndex, d;
    long long centred;
    int index;

    if (argc != 3) {
	return Vorn_WidgetWrongArgs(interp, argv, " see index");
    }
    if (IndexArg(interp, listPtr, argv, 2, &index) != TCL_OK) {
	return TCL_ERROR;
    }
    centred = index - (lines - 1) / 2;
    if (index >= top) {
	d = index - (top + lines - 1);
	if (d > 0) {
	    SetListboxTop(listPtr, d > lines / 3 ? centred : top + d);
	}
    } else {
	d = top - index;
	SetListboxTop(listPtr, d > lines / 3 ? centred : index);
    }
    return TCL_OK;
}

/*
 * The selection options, in the order of their message.
 */

enum { SEL_ANCHOR, SEL_CLEAR, SEL_INCLUDES, SEL_SET, SEL_BAD };

/*
 *----------------------------------------------------------------------
 * SelectionCmd --
 *	"selection anchor|clear|includes|set index ?index?". Both indices
 *	are read before the option word.
 *----------------------------------------------------------------------
 */

static int
SelectionCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    static const char *const names[] = {"anchor", "clear", "includes", "set"};
    ListboxWidget *listPtr = (ListboxWidget *) widgetPtr;
    int first, last, option = SEL_BAD;

    if (argc != 4 && argc != 5) {
	return Vorn_WidgetWrongArgs(interp, argv, " selection option index ?index?");
    }
    if (IndexArg(interp, listPtr, argv, 3, &first) != TCL_OK) {
	return TCL_ERROR;
    }
    last = first;
    if (argc == 5 && IndexArg(interp, listPtr, argv, 4, &last) != TCL_OK) {
	return TCL_ERROR;
    }
    for (int i = 0; i < SEL_BAD; i++) {
	if (argv[2][0] == names[i][0] && IsPrefix(argv[2], names[i], 1)) {
	    option = i;
	    break;
	}
    }
    switch (option) {
    case SEL_ANCHOR:
	if (argc != 4) {
	    return Vorn_WidgetWrongArgs(interp, argv, " selection anchor index");
	}
	listPtr->selectAnchor = first;
	break;
    case SEL_CLEAR:
	SelectListboxRange(listPtr, first, last, 0);
	break;
    case SEL_INCLUDES:
	if (argc != 4) {
	    return Vorn_WidgetWrongArgs(interp, argv, " selection includes index");
	}
	Tcl_SetObjResult(interp, Tcl_NewBooleanObj(
		first < listPtr->numElements
		&& ElementAt(listPtr, first)->selected));
	break;
    case SEL_SET:
	SelectListboxRange(listPtr, first, last, 1);
	break;
    default:
	Tcl_AppendResult(interp, "bad selection option \"", argv[2],
		"\": must be anchor, clear, includes, or set", NULL);
	return TCL_ERROR;
    }
    return TCL_OK;
}

/*
 * "size": the number of elements.
 */

static int
SizeCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    if (argc != 2) {
	return Vorn_WidgetWrongArgs(interp, argv, " size");
    }
    Tcl_SetObjResult(interp,
	    Tcl_NewIntObj(((ListboxWidget *) widgetPtr)->numElements));
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * ViewFractions --
 *	The vertical (vertical 1) or horizontal view as the fractions of
 *	the list before its first and up to its last line or column, the
 *	second at most 1; 0 and 1 when there is nothing to scroll.
 *----------------------------------------------------------------------
 */

static void
ViewFractions(ListboxWidget *listPtr, int vertical, double *firstPtr,
	double *lastPtr)
{
    double start, size, total;

    if (vertical) {
	start = listPtr->topIndex;
	size = listPtr->numLines;
	total = listPtr->numElements;
    } else {
	start = listPtr->xOffset;
	size = listPtr->widget.window->width;
	total = listPtr->maxWidth;
    }
    if (total == 0) {
	*firstPtr = 0.0;
	*lastPtr = 1.0;
	return;
    }
    *firstPtr = start / total;
    *lastPtr = (start + size) / total;
    if (*lastPtr > 1.0) {
	*lastPtr = 1.0;
    }
}

/*
 * Formats a view as "%g %g" into buf, with a leading blank when lead is
 * set.
 */

static void
FormatView(ListboxWidget *listPtr, int vertical, char *buf, size_t size,
	int lead)
{
    double first, last;

    ViewFractions(listPtr, vertical, &first, &last);
    snprintf(buf, size, lead ? " %g %g" : "%g %g", first, last);
}

/*
 *----------------------------------------------------------------------
 * ScrollView --
 *	The common part of xview and yview: with no further word the view
 *	as fractions is the result; with scroll words the new start (top
 *	element or column) is computed in 64 bits from the fraction or the
 *	count and stored in *startPtr, and 1 is returned. Returns 0 when
 *	the result is set, -1 on an error.
 *----------------------------------------------------------------------
 */

static int
ScrollView(ListboxWidget *listPtr, Tcl_Interp *interp, int argc,
	const char *argv[], int vertical, long long *startPtr)
{
    long long start, total, page;
    double fraction;
    int count;

    if (argc == 2) {
	char view[TCL_DOUBLE_SPACE * 2 + 4];

	FormatView(listPtr, vertical, view, sizeof(view), 0);
	Tcl_SetResult(interp, view, TCL_VOLATILE);
	return 0;
    }
    if (vertical) {
	start = listPtr->topIndex;
	total = listPtr->numElements;
	page = (listPtr->numLines >= 3) ? listPtr->numLines - 2 : 1;
    } else {
	start = listPtr->xOffset;
	total = listPtr->maxWidth;
	page = listPtr->widget.window->width;
    }
    switch (Vorn_GetScrollInfo(interp, argc, argv, &fraction, &count)) {
    case VORN_SCROLL_TO_FRACTION:
	*startPtr = FractionToCount(fraction, (int) total);
	return 1;
    case VORN_SCROLL_BY_PAGES:
	*startPtr = start + count * page;
	return 1;
    case VORN_SCROLL_BY_UNITS:
	*startPtr = start + count;
	return 1;
    default:
	return -1;
    }
}

/*
 * "xview ?column | moveto fraction | scroll n units|pages?".
 */

static int
XviewCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    ListboxWidget *listPtr = (ListboxWidget *) widgetPtr;
    long long offset;
    int column;

    if (argc == 3) {
	if (Vorn_GetInt(interp, argv[2], &column) != TCL_OK) {
	    return TCL_ERROR;
	}
	offset = column;
    } else {
	switch (ScrollView(listPtr, interp, argc, argv, 0, &offset)) {
	case 0:
	    return TCL_OK;
	case -1:
	    return TCL_ERROR;
	}
    }
    SetListboxXOffset(listPtr, offset);
    return TCL_OK;
}

/*
 * "yview ?index | moveto fraction | scroll n units|pages?".
 */

static int
YviewCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    ListboxWidget *listPtr = (ListboxWidget *) widgetPtr;
    long long top;
    int index;

    if (argc == 3) {
	if (IndexArg(interp, listPtr, argv, 2, &index) != TCL_OK) {
	    return TCL_ERROR;
	}
	top = index;
    } else {
	switch (ScrollView(listPtr, interp, argc, argv, 1, &top)) {
	case 0:
	    return TCL_OK;
	case -1:
	    return TCL_ERROR;
	}
    }
    SetListboxTop(listPtr, top);
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * ReportListboxView --
 *	Evaluates the vertical or horizontal scroll command, if there is
 *	one, with the view appended. Errors go to the background error
 *	handler. The command may change or destroy the listbox: the caller
 *	holds the record. A command that changed neither that view nor
 *	itself asks for no new report of it.
 *----------------------------------------------------------------------
 */

static void
ReportListboxView(ListboxWidget *listPtr, int vertical)
{
    Tcl_Interp *interp = listPtr->widget.interp;
    const char *command = vertical ? listPtr->yScrollCmd
	    : listPtr->xScrollCmd;
    char view[TCL_DOUBLE_SPACE * 2 + 4];
    VornReportMark mark;

    if (command == NULL) {
	return;
    }
    FormatView(listPtr, vertical, view, sizeof(view), 1);
    Vorn_MarkReport(&mark, command, view);

    /* Tcl_VarEval evaluates a copy: the command may change the option. */
    if (Tcl_VarEval(interp, command, view, NULL) != TCL_OK) {
	Tcl_AddErrorInfo(interp, vertical
		? "\n    (vertical scrolling command executed by listbox)"
		: "\n    (horizontal scrolling command executed by listbox)");
	Tcl_BackgroundError(interp);
    }
    Tcl_ResetResult(interp);
    command = vertical ? listPtr->yScrollCmd : listPtr->xScrollCmd;
    if (listPtr->widget.window == NULL || command == NULL) {
	Vorn_ReportChanged(&mark, NULL, NULL);
	return;
    }
    FormatView(listPtr, vertical, view, sizeof(view), 1);
    if (!Vorn_ReportChanged(&mark, command, view)) {
	listPtr->widget.flags &= vertical ? ~UPDATE_V_SCROLLBAR
		: ~UPDATE_H_SCROLLBAR;
    }
}

/*
 *----------------------------------------------------------------------
 * DisplayListbox --
 *	Idle procedure: reports the changed views, then draws the lines in
 *	view, each element from character xOffset on in the active, the
 *	selection or the normal colours, and leaves the cursor on the
 *	active element's line while the listbox has the focus. The update
 *	bits are taken before the reports, so that a view that a scroll
 *	command changes is reported again at the display that change
 *	schedules.
 *----------------------------------------------------------------------
 */

static void
DisplayListbox(ClientData clientData)
{
    ListboxWidget *listPtr = (ListboxWidget *) clientData;
    int reports = listPtr->widget.flags
	    & (UPDATE_V_SCROLLBAR | UPDATE_H_SCROLLBAR);
    VornWindow *winPtr;
    VornMainInfo *mainPtr;
    ListboxElement *elPtr;
    long long end;
    int cursorLine = 0, showCursor = 0, row;

    listPtr->widget.flags &= ~(REDRAW_PENDING | reports);
    if (reports != 0) {
	int gone = 0;

	Tcl_Preserve(listPtr);
	if (reports & UPDATE_V_SCROLLBAR) {
	    ReportListboxView(listPtr, 1);
	    gone = (listPtr->widget.window == NULL);
	}
	if (!gone && (reports & UPDATE_H_SCROLLBAR)) {
	    ReportListboxView(listPtr, 0);
	    gone = (listPtr->widget.window == NULL);
	}
	Tcl_Release(listPtr);
	if (gone) {
	    return;
	}
    }
    winPtr = listPtr->widget.window;
    if (winPtr == NULL || !(winPtr->flags & VORN_MAPPED)
	    || winPtr->window == NULL) {
	return;
    }
    mainPtr = winPtr->mainPtr;

    Vorn_SetWindowAttr(winPtr, listPtr->fg, listPtr->bg,
	    listPtr->attributes);
    Vorn_ClearToBot(winPtr, 0, 0);
    end = (long long) listPtr->topIndex + listPtr->numLines;
    if (end > listPtr->numElements) {
	end = listPtr->numElements;
    }
    elPtr = (listPtr->topIndex < end)
	    ? ElementAt(listPtr, listPtr->topIndex) : NULL;
    row = 0;
    for (long long j = listPtr->topIndex; j < end;
	    j++, row++, elPtr = elPtr->nextPtr) {
	if (j == listPtr->active && (listPtr->widget.flags & GOT_FOCUS)) {
	    Vorn_SetWindowAttr(winPtr, listPtr->activeFg, listPtr->activeBg,
		    listPtr->activeAttributes
		    | (elPtr->selected ? listPtr->selAttributes : 0));
	    cursorLine = row;
	    showCursor = 1;
	} else if (elPtr->selected) {
	    Vorn_SetWindowAttr(winPtr, listPtr->selFg, listPtr->selBg,
		    listPtr->selAttributes);
	} else {
	    Vorn_SetWindowAttr(winPtr, listPtr->fg, listPtr->bg,
		    listPtr->attributes);
	}
	if (listPtr->xOffset < elPtr->numChars) {
	    const char *start = Tcl_UtfAtIndex(elPtr->text, listPtr->xOffset);

	    Vorn_DisplayChars(mainPtr, winPtr->window, start,
		    elPtr->numBytes - (int) (start - elPtr->text), 0, row, 0,
		    TEXT_FLAGS);
	}
    }
    Vorn_SetWindowAttr(winPtr, listPtr->fg, listPtr->bg,
	    listPtr->attributes);
    Vc_WMove(winPtr->window, cursorLine, 0);
    Vorn_ShowCursor(winPtr, showCursor);
    Vorn_EventuallyRefresh(winPtr);
}

/*
 *----------------------------------------------------------------------
 * ListboxEventProc --
 *	Expose: the view takes the window's height and is limited to the
 *	new size, and both views are reported again. FocusIn and FocusOut
 *	switch the active element's colours on and off.
 *----------------------------------------------------------------------
 */

static void
ListboxEventProc(ClientData clientData, VornEvent *eventPtr)
{
    ListboxWidget *listPtr = (ListboxWidget *) clientData;

    if (listPtr->widget.window == NULL) {
	return;
    }
    switch (eventPtr->type) {
    case VornExpose:
	listPtr->numLines = listPtr->widget.window->height;
	listPtr->widget.flags |= UPDATE_V_SCROLLBAR | UPDATE_H_SCROLLBAR;
	SetListboxTop(listPtr, listPtr->topIndex);
	SetListboxXOffset(listPtr, listPtr->xOffset);
	break;
    case VornFocusIn:
	listPtr->widget.flags |= GOT_FOCUS;
	break;
    case VornFocusOut:
	listPtr->widget.flags &= ~GOT_FOCUS;
	break;
    }
    ScheduleListboxDisplay(listPtr);
}

/*
 *----------------------------------------------------------------------
 * DestroyListbox --
 *	Deferred-free procedure: frees the elements, the width counts, the
 *	option values and the record.
 *----------------------------------------------------------------------
 */

static void
DestroyListbox(char *memPtr)
{
    ListboxWidget *listPtr = (ListboxWidget *) memPtr;
    ListboxElement *elPtr = listPtr->firstPtr;

    while (elPtr != NULL) {
	ListboxElement *nextPtr = elPtr->nextPtr;

	ckfree(elPtr);
	elPtr = nextPtr;
    }
    Tcl_DeleteHashTable(&listPtr->widthCounts);
    Vorn_FreeOptions(configSpecs, (char *) listPtr, 0);
    ckfree(listPtr);
}
