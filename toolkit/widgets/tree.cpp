/*
 * tree.cpp --
 *
 *	The tree widget: a forest of nodes, one visible node per line, each
 *	drawn after line-drawing characters that show its place in the
 *	hierarchy. Nodes are numbered by ids and carry tags; "all",
 *	"hidechildren" and "active" mean something of their own. This file
 *	holds the records, the node tags option, finding nodes by tag or
 *	id, the subcommands, the vertical view and the drawing.
 *
 *	The number of visible lines is counted lazily, when the view is
 *	next needed, so that a burst of inserts or deletes costs one walk.
 *	Deleting a subtree never recurses, so that a deep chain of nodes
 *	cannot exhaust the stack.
 */

#include <errno.h>
#include <limits.h>
#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "widget.h"

struct TreeWidget;

/*
 * One record per node, in its widget's node table under its id. Siblings
 * form a doubly linked list so that a node leaves it at once.
 */

#define STATIC_TAGS	5

typedef struct TreeNode {
    long id;
    int level;			/* 0 for top-level nodes. */
    struct TreeWidget *tree;
    struct TreeNode *parent;	/* NULL for a top-level node. */
    struct TreeNode *next;	/* Next sibling, or NULL. */
    struct TreeNode *prev;	/* Previous sibling, or NULL. */
    struct TreeNode *firstChild;
    struct TreeNode *lastChild;
    VornUid staticTags[STATIC_TAGS];
    VornUid *tags;		/* staticTags or a ckalloc'ed array. */
    int tagSpace;
    int numTags;
    int foreground;		/* -1: not set. */
    int background;
    int attributes;
    char *text;			/* NULL: nothing drawn after the prefix. */
    int flags;
} TreeNode;

#define NODE_SELECTED	0x1
#define CHILDREN_SHOWN	0x2

/*
 * One record per tree. Freed through Tcl_EventuallyFree by DestroyTree.
 */

typedef struct TreeWidget {
    VornWidget widget;
    long nextId;
    TreeNode *firstRoot;
    TreeNode *lastRoot;
    Tcl_HashTable nodeTable;	/* Id -> TreeNode, one-word keys. */
    int foreground;
    int background;
    int attributes;
    int activeForeground;
    int activeBackground;
    int activeAttributes;
    int selForeground;
    int selBackground;
    int selAttributes;
    int width;			/* Requested size; at least 1 is asked. */
    int height;
    int numLines;		/* Visible nodes; valid unless LINES_STALE. */
    int topLine;		/* Line of topNode. */
    TreeNode *topNode;		/* Node on the first row; NULL: empty. */
    TreeNode *activeNode;
    int prefixSize;
    VcCell *prefix;		/* Two cells per level: the drawing row. */
    char *takeFocus;		/* Kept for scripts only. */
    char *yScrollCmd;
    char *xScrollCmd;		/* Kept, never called. */
} TreeWidget;

/* Widget flags besides REDRAW_PENDING. */

#define GOT_FOCUS		0x2
#define UPDATE_SCROLLBAR	0x4
#define LINES_STALE		0x8

static VornUid allUid, hideUid, activeUid;

#define TREE_OFF(field)		((int) offsetof(TreeWidget, field))
#define NODE_OFF(field)		((int) offsetof(TreeNode, field))

#define COLOR_ONLY		VORN_CONFIG_COLOR_ONLY
#define MONO_ONLY		VORN_CONFIG_MONO_ONLY
#define NULL_OK			VORN_CONFIG_NULL_OK
#define NO_DEFAULT		VORN_CONFIG_DONT_SET_DEFAULT

static VornConfigSpec configSpecs[] = {
    {VORN_CONFIG_ATTR, "-activeattributes", "activeAttributes",
	"ActiveAttributes", "normal", TREE_OFF(activeAttributes), COLOR_ONLY,
	NULL},
    {VORN_CONFIG_ATTR, "-activeattributes", "activeAttributes",
	"ActiveAttributes", "reverse", TREE_OFF(activeAttributes), MONO_ONLY,
	NULL},
    {VORN_CONFIG_ATTR, "-attributes", "attributes", "Attributes",
	"normal", TREE_OFF(attributes), COLOR_ONLY, NULL},
    {VORN_CONFIG_ATTR, "-attributes", "attributes", "Attributes",
	"normal", TREE_OFF(attributes), MONO_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-activebackground", "activeBackground",
	"Foreground", "white", TREE_OFF(activeBackground), COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-activebackground", "activeBackground",
	"Foreground", "black", TREE_OFF(activeBackground), MONO_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-activeforeground", "activeForeground",
	"Background", "black", TREE_OFF(activeForeground), COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-activeforeground", "activeForeground",
	"Background", "white", TREE_OFF(activeForeground), MONO_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-background", "background", "Background",
	"black", TREE_OFF(background), COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-background", "background", "Background",
	"black", TREE_OFF(background), MONO_ONLY, NULL},
    {VORN_CONFIG_SYNONYM, "-bg", "background", NULL, NULL, 0, 0, NULL},
    {VORN_CONFIG_SYNONYM, "-fg", "foreground", NULL, NULL, 0, 0, NULL},
    {VORN_CONFIG_COLOR, "-foreground", "foreground", "Foreground",
	"white", TREE_OFF(foreground), COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-foreground", "foreground", "Foreground",
	"white", TREE_OFF(foreground), MONO_ONLY, NULL},
    {VORN_CONFIG_COORD, "-height", "height", "Height", "10",
	TREE_OFF(height), 0, NULL},
    {VORN_CONFIG_ATTR, "-selectattributes", "selectAttributes",
	"SelectAttributes", "bold", TREE_OFF(selAttributes), COLOR_ONLY,
	NULL},
    {VORN_CONFIG_ATTR, "-selectattributes", "selectAttributes",
	"SelectAttributes", "bold", TREE_OFF(selAttributes), MONO_ONLY,
	NULL},
    {VORN_CONFIG_COLOR, "-selectbackground", "selectBackground",
	"Foreground", "black", TREE_OFF(selBackground), COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-selectbackground", "selectBackground",
	"Foreground", "black", TREE_OFF(selBackground), MONO_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-selectforeground", "selectForeground",
	"Background", "white", TREE_OFF(selForeground), COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-selectforeground", "selectForeground",
	"Background", "white", TREE_OFF(selForeground), MONO_ONLY, NULL},
    {VORN_CONFIG_STRING, "-takefocus", "takeFocus", "TakeFocus", "1",
	TREE_OFF(takeFocus), NULL_OK, NULL},
    {VORN_CONFIG_COORD, "-width", "width", "Width", "40",
	TREE_OFF(width), 0, NULL},
    {VORN_CONFIG_STRING, "-xscrollcommand", "xScrollCommand",
	"ScrollCommand", NULL, TREE_OFF(xScrollCmd), NULL_OK, NULL},
    {VORN_CONFIG_STRING, "-yscrollcommand", "yScrollCommand",
	"ScrollCommand", NULL, TREE_OFF(yScrollCmd), NULL_OK, NULL},
    {VORN_CONFIG_END, NULL, NULL, NULL, NULL, 0, 0, NULL}
};

static int	TagsParseProc(ClientData clientData, Tcl_Interp *interp,
		    VornWindow *winPtr, const char *value, char *widgRec,
		    int offset);
static const char *TagsPrintProc(ClientData clientData, VornWindow *winPtr,
		    char *widgRec, int offset, Tcl_FreeProc **freeProcPtr);

static VornCustomOption tagsOption = {TagsParseProc, TagsPrintProc, NULL};

static VornConfigSpec nodeSpecs[] = {
    {VORN_CONFIG_ATTR, "-attributes", NULL, NULL, NULL,
	NODE_OFF(attributes), NO_DEFAULT, NULL},
    {VORN_CONFIG_COLOR, "-background", "background", NULL, NULL,
	NODE_OFF(background), NO_DEFAULT, NULL},
    {VORN_CONFIG_SYNONYM, "-bg", "background", NULL, NULL, 0, 0, NULL},
    {VORN_CONFIG_SYNONYM, "-fg", "foreground", NULL, NULL, 0, 0, NULL},
    {VORN_CONFIG_COLOR, "-foreground", "foreground", NULL, NULL,
	NODE_OFF(foreground), NO_DEFAULT, NULL},
    {VORN_CONFIG_CUSTOM, "-tags", NULL, NULL, NULL, NODE_OFF(tags), NULL_OK,
	&tagsOption},
    {VORN_CONFIG_STRING, "-text", NULL, NULL, NULL, NODE_OFF(text),
	NULL_OK, NULL},
    {VORN_CONFIG_END, NULL, NULL, NULL, NULL, 0, 0, NULL}
};

/*
 * The state of a search by tag or id: nodes come in the order of the
 * node table.
 */

typedef struct TreeSearch {
    TreeWidget *tree;
    Tcl_HashSearch search;
    VornUid tag;		/* NULL: every node. */
    int finished;
} TreeSearch;

static int	ConfigureTree(Tcl_Interp *interp, VornWidget *widgetPtr,
		    int argc, const char *argv[], int flags);
static void	DisplayTree(ClientData clientData);
static void	DestroyTree(char *memPtr);
static void	TreeEventProc(ClientData clientData, VornEvent *eventPtr);
static int	AddtagCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	ChildrenCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	DeleteCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	DtagCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	FindCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	GettagsCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	InsertCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	NodecgetCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	NodeconfigureCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	ParentCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	SelectCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	XviewCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
static int	YviewCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);

static const VornSubcommand treeSubcommands[] = {
    {"addtag",		1, 0,	AddtagCmd},
    {"cget",		2, 0,	Vorn_WidgetCgetCmd},
    {"children",	2, 0,	ChildrenCmd},
    {"configure",	2, 0,	Vorn_WidgetConfigureCmd},
    {"delete",		2, 0,	DeleteCmd},
    {"dtag",		2, 0,	DtagCmd},
    {"find",		2, 0,	FindCmd},
    {"gettags",		1, 0,	GettagsCmd},
    {"insert",		1, 0,	InsertCmd},
    {"nodecget",	6, 0,	NodecgetCmd},
    {"nodeconfigure",	6, 0,	NodeconfigureCmd},
    {"parent",		2, 0,	ParentCmd},
    {"select",		2, 0,	SelectCmd},
    {"xview",		1, 0,	XviewCmd},
    {"yview",		1, 0,	YviewCmd},
    {NULL,		0, 0,	NULL}
};

static const VornWidgetType treeType = {
    "wrong # args: should be \"%s option ?arg arg ...?\"",
    "bad option \"%s\": must be %s",
    treeSubcommands, configSpecs, ConfigureTree, DisplayTree,
    DestroyTree, -1, -1, NULL, NULL
};

/*
 *----------------------------------------------------------------------
 * Vorn_TreeCmd --
 *	The "tree" command. Returns TCL_OK with the path name, or
 *	TCL_ERROR with a message and nothing created.
 *----------------------------------------------------------------------
 */

int
Vorn_TreeCmd(ClientData clientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    VornWindow *winPtr;
    TreeWidget *treePtr;

    allUid = Vorn_GetUid("all");
    hideUid = Vorn_GetUid("hidechildren");
    activeUid = Vorn_GetUid("active");
    winPtr = Vorn_CreateWidgetWindow(interp, clientData, argc, argv,
	    "wrong # args:  should be \"", 0);
    if (winPtr == NULL) {
	return TCL_ERROR;
    }
    treePtr = (TreeWidget *) Vorn_CreateWidget(interp, winPtr, &treeType,
	    sizeof(TreeWidget), 0);
    Tcl_InitHashTable(&treePtr->nodeTable, TCL_ONE_WORD_KEYS);
    Vorn_SetClass(winPtr, "Tree");
    Vorn_CreateEventHandler(winPtr, VornExpose | VornFocusIn | VornFocusOut,
	    TreeEventProc, treePtr);
    return Vorn_FinishWidget(interp, &treePtr->widget, argc - 2, argv + 2);
}

/*
 * The window's height in lines, 0 while it has none.
 */

static int
WindowHeight(TreeWidget *treePtr)
{
    VornWindow *winPtr = treePtr->widget.window;

    return (winPtr == NULL || winPtr->height < 0) ? 0 : winPtr->height;
}

/*
 *----------------------------------------------------------------------
 * ConfigureTree --
 *	Applies option words, requests the size and schedules a display;
 *	the view is reported again at the next display.
 *----------------------------------------------------------------------
 */

static int
ConfigureTree(Tcl_Interp *interp, VornWidget *widgetPtr, int argc,
	const char *argv[], int flags)
{
    TreeWidget *treePtr = (TreeWidget *) widgetPtr;

    if (Vorn_ConfigureWidget(interp, widgetPtr->window, configSpecs, argc,
	    argv, (char *) treePtr, flags) != TCL_OK) {
	return TCL_ERROR;
    }
    Vorn_GeometryRequest(widgetPtr->window,
	    treePtr->width < 1 ? 1 : treePtr->width,
	    treePtr->height < 1 ? 1 : treePtr->height);
    widgetPtr->flags |= UPDATE_SCROLLBAR;
    Vorn_ScheduleDisplay(widgetPtr);
    return TCL_OK;
}

/*
 * The node after nodePtr in display order, or NULL.
 */

static TreeNode *
NextVisible(TreeNode *nodePtr)
{
    if ((nodePtr->flags & CHILDREN_SHOWN) && nodePtr->firstChild != NULL) {
	return nodePtr->firstChild;
    }
    for (; nodePtr != NULL; nodePtr = nodePtr->parent) {
	if (nodePtr->next != NULL) {
	    return nodePtr->next;
	}
    }
    return NULL;
}

/*
 *----------------------------------------------------------------------
 * RecountTreeLines --
 *	Counts the visible nodes and finds the line of topNode; a topNode
 *	that is gone from view is replaced by the first node. Sets
 *	UPDATE_SCROLLBAR when the view changed; clears LINES_STALE.
 *----------------------------------------------------------------------
 */

static void
RecountTreeLines(TreeWidget *treePtr)
{
    int count = 0, topLine = -1;

    for (TreeNode *nodePtr = treePtr->firstRoot; nodePtr != NULL;
	    nodePtr = NextVisible(nodePtr)) {
	if (nodePtr == treePtr->topNode) {
	    topLine = count;
	}
	count++;
    }
    if (topLine < 0) {
	treePtr->topNode = treePtr->firstRoot;
	topLine = 0;
    }
    if (topLine != treePtr->topLine || count != treePtr->numLines) {
	treePtr->widget.flags |= UPDATE_SCROLLBAR;
    }
    treePtr->topLine = topLine;
    treePtr->numLines = count;
    treePtr->widget.flags &= ~LINES_STALE;
}

/*
 * Marks the line count out of date and schedules a display.
 */

static void
TreeChanged(TreeWidget *treePtr)
{
    treePtr->widget.flags |= LINES_STALE;
    Vorn_ScheduleDisplay(&treePtr->widget);
}

/*
 * Brings numLines, topLine and topNode up to date.
 */

static void
CountLines(TreeWidget *treePtr)
{
    if (treePtr->widget.flags & LINES_STALE) {
	RecountTreeLines(treePtr);
    }
}

/*
 *----------------------------------------------------------------------
 * SetTreeTopLine --
 *	Puts visible line 'line' (clamped so that the last line stays at
 *	the bottom, and to 0) on the first row. Sets UPDATE_SCROLLBAR and
 *	schedules a display when the view moves.
 *----------------------------------------------------------------------
 */

static void
SetTreeTopLine(TreeWidget *treePtr, long long line)
{
    TreeNode *nodePtr;
    int count;

    CountLines(treePtr);
    if (line >= (long long) treePtr->numLines - WindowHeight(treePtr)) {
	line = (long long) treePtr->numLines - WindowHeight(treePtr);
    }
    if (line < 0) {
	line = 0;
    }
    if (line == treePtr->topLine) {
	return;
    }
    if (line < treePtr->topLine) {
	nodePtr = treePtr->firstRoot;
	count = 0;
    } else {
	nodePtr = treePtr->topNode;
	count = treePtr->topLine;
    }
    for (; count < line && nodePtr != NULL; count++) {
	nodePtr = NextVisible(nodePtr);
    }
    VORN_ASSERT(nodePtr != NULL, "SetTreeTopLine");
    treePtr->topNode = nodePtr;
    treePtr->topLine = (int) line;
    treePtr->widget.flags |= UPDATE_SCROLLBAR;
    Vorn_ScheduleDisplay(&treePtr->widget);
}

/*
 *----------------------------------------------------------------------
 * FindNodeLine --
 *	Stores the line of nodePtr in *linePtr. Returns 0, or 1 when the
 *	node is hidden below a node whose children are hidden.
 *----------------------------------------------------------------------
 */

static int
FindNodeLine(TreeWidget *treePtr, TreeNode *nodePtr, int *linePtr)
{
    int line = 0;

    for (TreeNode *p = nodePtr->parent; p != NULL; p = p->parent) {
	if (!(p->flags & CHILDREN_SHOWN)) {
	    return 1;
	}
    }
    for (TreeNode *p = treePtr->firstRoot; p != NULL; p = NextVisible(p)) {
	if (p == nodePtr) {
	    *linePtr = line;
	    return 0;
	}
	line++;
    }
    return 1;
}

/*
 * The view as first and last fractions: 0 and 1 for an empty tree, the
 * last at most 1.
 */

static void
TreeViewFractions(TreeWidget *treePtr, double *firstPtr, double *lastPtr)
{
    CountLines(treePtr);
    if (treePtr->numLines == 0) {
	*firstPtr = 0.0;
	*lastPtr = 1.0;
	return;
    }
    *firstPtr = (double) treePtr->topLine / treePtr->numLines;
    *lastPtr = ((double) treePtr->topLine + WindowHeight(treePtr))
	    / treePtr->numLines;
    if (*lastPtr > 1.0) {
	*lastPtr = 1.0;
    }
}

/*
 *----------------------------------------------------------------------
 * TreeUpdateScrollbar --
 *	Evaluates -yscrollcommand with the view appended. Errors go to the
 *	background error handler. The command may destroy the tree: the
 *	caller holds the record. A command that changed neither the view
 *	nor itself asks for no new report.
 *----------------------------------------------------------------------
 */

static void
TreeUpdateScrollbar(VornWidget *widgetPtr)
{
    TreeWidget *treePtr = (TreeWidget *) widgetPtr;
    Tcl_Interp *interp = treePtr->widget.interp;
    char view[TCL_DOUBLE_SPACE * 2 + 4];
    double first, last;
    VornReportMark mark;

    if (treePtr->yScrollCmd == NULL) {
	return;
    }
    TreeViewFractions(treePtr, &first, &last);
    snprintf(view, sizeof(view), " %g %g", first, last);
    Vorn_MarkReport(&mark, treePtr->yScrollCmd, view);

    /* Tcl_VarEval evaluates a copy: the command may change the option. */
    if (Tcl_VarEval(interp, treePtr->yScrollCmd, view, NULL) != TCL_OK) {
	Tcl_AddErrorInfo(interp,
		"\n    (vertical scrolling command executed by tree)");
	Tcl_BackgroundError(interp);
    }
    Tcl_ResetResult(interp);
    if (treePtr->widget.window == NULL || treePtr->yScrollCmd == NULL) {
	Vorn_ReportChanged(&mark, NULL, NULL);
	return;
    }
    CountLines(treePtr);
    TreeViewFractions(treePtr, &first, &last);
    snprintf(view, sizeof(view), " %g %g", first, last);
    if (!Vorn_ReportChanged(&mark, treePtr->yScrollCmd, view)) {
	treePtr->widget.flags &= ~UPDATE_SCROLLBAR;
    }
}

/*
 * Grows the drawing row to hold a node of the given level.
 */

static void
EnsurePrefix(TreeWidget *treePtr, int level)
{
    int need = 2 * level + 2;

    if (need <= treePtr->prefixSize) {
	return;
    }
    int size = treePtr->prefixSize < 16 ? 16 : treePtr->prefixSize;

    while (size < need) {
	size = size > INT_MAX / 2 ? need : 2 * size;
    }
    treePtr->prefix = (VcCell *) ckrealloc((char *) treePtr->prefix,
	    size * sizeof(VcCell));
    treePtr->prefixSize = size;
}

/*
 * The graphic characters of the drawing, by their index in gcharNames.
 */

enum {
    G_ULCORNER, G_LLCORNER, G_VLINE, G_HLINE, G_LTEE, G_TTEE, G_RARROW,
    G_COUNT
};

static const char *const gcharNames[G_COUNT] = {
    "ulcorner", "llcorner", "vline", "hline", "ltee", "ttee", "rarrow"
};

/*
 * Writes ch at column *xPtr of the current row when the column lies
 * inside the window, and advances *xPtr.
 */

static void
PutCell(VcWindow *win, int width, int y, int *xPtr, VcCell ch)
{
    if (*xPtr < width) {
	Vc_WMove(win, y, *xPtr);
	Vc_WAddCh(win, ch);
    }
    (*xPtr)++;
}

/*
 *----------------------------------------------------------------------
 * DisplayTree --
 *	Idle procedure: reports a changed view, then draws one visible
 *	node per row from topNode, each after its prefix and expander,
 *	its text in the active, select or normal colours. Nothing is
 *	drawn past the right edge however deep the node.
 *----------------------------------------------------------------------
 */

static void
DisplayTree(ClientData clientData)
{
    TreeWidget *treePtr = (TreeWidget *) clientData;
    VornWindow *winPtr = Vorn_BeginDisplay(&treePtr->widget);
    VcWindow *win;
    VcCell g[G_COUNT];
    TreeNode *nodePtr;
    int y, width, height;

    if (winPtr == NULL) {
	return;
    }
    CountLines(treePtr);
    if (treePtr->widget.flags & UPDATE_SCROLLBAR) {
	/*
	 * Cleared first: a view change made by the command is reported at
	 * the display it schedules.
	 */

	treePtr->widget.flags &= ~UPDATE_SCROLLBAR;
	winPtr = Vorn_DisplayReport(&treePtr->widget, TreeUpdateScrollbar);
	if (winPtr == NULL) {
	    return;
	}
	CountLines(treePtr);
    }
    win = winPtr->window;
    Vorn_SetWindowAttr(winPtr, treePtr->foreground, treePtr->background,
	    treePtr->attributes);
    if (treePtr->firstRoot == NULL) {
	Vorn_ClearToBot(winPtr, 0, 0);
	Vorn_EventuallyRefresh(winPtr);
	return;
    }
    for (int i = 0; i < G_COUNT; i++) {
	int ch = '?';

	Vorn_GetGChar(NULL, gcharNames[i], &ch);
	g[i] = (VcCell) ch;
    }
    width = winPtr->width;
    height = winPtr->height;

    nodePtr = treePtr->topNode;
    for (TreeNode *p = nodePtr->parent; p != NULL; p = p->parent) {
	treePtr->prefix[2 * p->level] = (p->next != NULL) ? g[G_VLINE] : ' ';
	treePtr->prefix[2 * p->level + 1] = ' ';
    }
    for (y = 0; y < height && nodePtr != NULL; y++) {
	int level = nodePtr->level, x = 0, limit;

	if (nodePtr->parent == NULL) {
	    VcCell ch = g[G_LTEE];

	    if (nodePtr == treePtr->firstRoot) {
		ch = (nodePtr->next == NULL) ? g[G_HLINE] : g[G_ULCORNER];
	    } else if (nodePtr->next == NULL) {
		ch = g[G_LLCORNER];
	    }
	    PutCell(win, width, y, &x, ch);
	}
	limit = (2 * level < width) ? 2 * level : width;
	for (int i = 0; i < limit; i++) {
	    PutCell(win, width, y, &x, treePtr->prefix[i]);
	}
	x += 2 * level - limit;
	if (nodePtr->parent != NULL) {
	    PutCell(win, width, y, &x, nodePtr->next == NULL
		    ? g[G_LLCORNER] : g[G_LTEE]);
	}
	PutCell(win, width, y, &x, g[G_HLINE]);
	if (nodePtr->firstChild == NULL) {
	    PutCell(win, width, y, &x, g[G_HLINE]);
	} else {
	    PutCell(win, width, y, &x,
		    (nodePtr->flags & CHILDREN_SHOWN) ? g[G_TTEE] : g[G_RARROW]);
	}
	PutCell(win, width, y, &x, ' ');
	if (nodePtr->text != NULL && x < width) {
	    int nextX, bytes;

	    if (nodePtr == treePtr->activeNode
		    && (treePtr->widget.flags & GOT_FOCUS)) {
		Vorn_SetWindowAttr(winPtr, treePtr->activeForeground,
			treePtr->activeBackground, treePtr->activeAttributes
			| ((nodePtr->flags & NODE_SELECTED)
			? treePtr->selAttributes : 0));
	    } else if (nodePtr->flags & NODE_SELECTED) {
		Vorn_SetWindowAttr(winPtr, treePtr->selForeground,
			treePtr->selBackground, treePtr->selAttributes);
	    }
	    Vorn_DisplayChars(winPtr->mainPtr, win, nodePtr->text, -1, x, y,
		    0, VORN_NEWLINE_PLAIN | VORN_TABS_ZERO);
	    Vorn_MeasureChars(winPtr->mainPtr, nodePtr->text, -1, x, width,
		    0, VORN_NEWLINE_PLAIN | VORN_TABS_ZERO, &nextX, &bytes);
	    x = nextX;
	    Vorn_SetWindowAttr(winPtr, treePtr->foreground,
		    treePtr->background, treePtr->attributes);
	}
	if (x < width) {
	    Vorn_ClearToEol(winPtr, x, y);
	}
	treePtr->prefix[2 * level] = (nodePtr->next != NULL) ? g[G_VLINE] : ' ';
	treePtr->prefix[2 * level + 1] = ' ';
	nodePtr = NextVisible(nodePtr);
    }
    if (y < height) {
	Vorn_ClearToBot(winPtr, 0, y);
    }
    Vorn_EventuallyRefresh(winPtr);
}

/*
 *----------------------------------------------------------------------
 * TreeEventProc --
 *	Expose: the view is reported again (the height may have changed).
 *	FocusIn and FocusOut: the active node's highlight follows the
 *	focus. The core schedules displays for Map and Expose.
 *----------------------------------------------------------------------
 */

static void
TreeEventProc(ClientData clientData, VornEvent *eventPtr)
{
    TreeWidget *treePtr = (TreeWidget *) clientData;

    if (eventPtr->type == VornExpose) {
	treePtr->widget.flags |= UPDATE_SCROLLBAR;
    } else if (eventPtr->type == VornFocusIn) {
	treePtr->widget.flags |= GOT_FOCUS;
    } else if (eventPtr->type == VornFocusOut) {
	treePtr->widget.flags &= ~GOT_FOCUS;
    }
    Vorn_ScheduleDisplay(&treePtr->widget);
}

/*
 * Frees a node's options, its tag array and the node; it must be out of
 * every list and table.
 */

static void
FreeNode(TreeNode *nodePtr)
{
    Vorn_FreeOptions(nodeSpecs, (char *) nodePtr, 0);
    if (nodePtr->tags != nodePtr->staticTags) {
	ckfree(nodePtr->tags);
    }
    ckfree(nodePtr);
}

/*
 *----------------------------------------------------------------------
 * DestroyTree --
 *	Deferred-free procedure: frees every node, the node table, the
 *	drawing row, the option values and the record.
 *----------------------------------------------------------------------
 */

static void
DestroyTree(char *memPtr)
{
    TreeWidget *treePtr = (TreeWidget *) memPtr;
    Tcl_HashSearch search;

    for (Tcl_HashEntry *hPtr = Tcl_FirstHashEntry(&treePtr->nodeTable,
	    &search); hPtr != NULL; hPtr = Tcl_NextHashEntry(&search)) {
	FreeNode((TreeNode *) Tcl_GetHashValue(hPtr));
    }
    Tcl_DeleteHashTable(&treePtr->nodeTable);
    if (treePtr->prefix != NULL) {
	ckfree(treePtr->prefix);
    }
    Vorn_FreeOptions(configSpecs, (char *) treePtr, 0);
    ckfree(treePtr);
}

/*
 * Whether the node carries tag.
 */

static int
HasTag(TreeNode *nodePtr, VornUid tag)
{
    for (int i = 0; i < nodePtr->numTags; i++) {
	if (nodePtr->tags[i] == tag) {
	    return 1;
	}
    }
    return 0;
}

/*
 * Removes every occurrence of tag from the node's tags, the last tag
 * taking each freed slot. Returns whether one was there.
 */

static int
RemoveTag(TreeNode *nodePtr, VornUid tag)
{
    int found = 0;

    for (int i = nodePtr->numTags - 1; i >= 0; i--) {
	if (nodePtr->tags[i] == tag) {
	    nodePtr->tags[i] = nodePtr->tags[nodePtr->numTags - 1];
	    nodePtr->numTags--;
	    found = 1;
	}
    }
    return found;
}

/*
 *----------------------------------------------------------------------
 * ClearActiveNode --
 *	Takes "active" off the active node; the tree has none afterwards.
 *----------------------------------------------------------------------
 */

static void
ClearActiveNode(TreeWidget *treePtr)
{
    if (treePtr->activeNode != NULL) {
	RemoveTag(treePtr->activeNode, activeUid);
	treePtr->activeNode = NULL;
    }
}

/*
 *----------------------------------------------------------------------
 * TagsParseProc --
 *	Parse procedure of a node's -tags: the list's words become its
 *	tags; "hidechildren" hides its children and "active" makes it the
 *	active node. Returns TCL_ERROR with Tcl's message for a bad list.
 *----------------------------------------------------------------------
 */

static int
TagsParseProc(ClientData, Tcl_Interp *interp, VornWindow *,
	const char *value, char *widgRec, int)
{
    TreeNode *nodePtr = (TreeNode *) widgRec;
    TreeWidget *treePtr = nodePtr->tree;
    const char **words;
    int count, hide, active = 0;

    if (Tcl_SplitList(interp, value != NULL ? value : "", &count, &words)
	    != TCL_OK) {
	return TCL_ERROR;
    }
    if (HasTag(nodePtr, activeUid) && treePtr->activeNode == nodePtr) {
	ClearActiveNode(treePtr);
    }
    if (count > nodePtr->tagSpace) {
	if (nodePtr->tags != nodePtr->staticTags) {
	    ckfree(nodePtr->tags);
	}
	nodePtr->tags = (VornUid *) ckalloc(count * sizeof(VornUid));
	nodePtr->tagSpace = count;
    }
    for (int i = 0; i < count; i++) {
	nodePtr->tags[i] = Vorn_GetUid(words[i]);
	active |= (nodePtr->tags[i] == activeUid);
    }
    nodePtr->numTags = count;
    Tcl_Free((char *) words);

    hide = HasTag(nodePtr, hideUid);
    if (hide == ((nodePtr->flags & CHILDREN_SHOWN) != 0)) {
	nodePtr->flags ^= CHILDREN_SHOWN;
    }
    if (active) {
	ClearActiveNode(treePtr);
	treePtr->activeNode = nodePtr;
    }
    TreeChanged(treePtr);
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * TagsPrintProc --
 *	Print procedure of -tags: the tags as a Tcl list (so that a tag
 *	holding a blank reads back as one), released by Tcl's allocator.
 *----------------------------------------------------------------------
 */

static const char *
TagsPrintProc(ClientData, VornWindow *, char *widgRec, int,
	Tcl_FreeProc **freeProcPtr)
{
    TreeNode *nodePtr = (TreeNode *) widgRec;

    if (nodePtr->numTags == 0) {
	*freeProcPtr = TCL_STATIC;
	return "";
    }
    *freeProcPtr = TCL_DYNAMIC;
    return Tcl_Merge(nodePtr->numTags, (const char *const *) nodePtr->tags);
}

/*
 * Reads word as a whole number by strtoul with base 0 into *valuePtr;
 * returns whether all of it was read (an empty word counts as read).
 */

static int
ReadNumber(const char *word, long *valuePtr)
{
    char *end;

    errno = 0;
    *valuePtr = (long) strtoul(word, &end, 0);
    if (errno == ERANGE) {
	*valuePtr = -1;
    }
    return *end == '\0';
}

/*
 * The node with the given id, or NULL.
 */

static TreeNode *
NodeById(TreeWidget *treePtr, long id)
{
    Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&treePtr->nodeTable,
	    (char *) (intptr_t) id);

    return hPtr == NULL ? NULL : (TreeNode *) Tcl_GetHashValue(hPtr);
}

/*
 *----------------------------------------------------------------------
 * FirstTreeNode, NextTreeNode --
 *	A search for tagOrId: a word that begins with a digit and is a
 *	whole number names one id; any other word is a tag ("all": every
 *	node). Return the next node found, or NULL when there is none.
 *----------------------------------------------------------------------
 */

static TreeNode *
FirstTreeNode(TreeWidget *treePtr, const char *tagOrId, TreeSearch *searchPtr)
{
    Tcl_HashEntry *hPtr;
    long id;

    searchPtr->tree = treePtr;
    searchPtr->finished = 0;
    if (tagOrId[0] >= '0' && tagOrId[0] <= '9' && ReadNumber(tagOrId, &id)) {
	searchPtr->finished = 1;
	return NodeById(treePtr, id);
    }
    searchPtr->tag = Vorn_GetUid(tagOrId);
    if (searchPtr->tag == allUid) {
	searchPtr->tag = NULL;
    }
    hPtr = Tcl_FirstHashEntry(&treePtr->nodeTable, &searchPtr->search);
    for (; hPtr != NULL; hPtr = Tcl_NextHashEntry(&searchPtr->search)) {
	TreeNode *nodePtr = (TreeNode *) Tcl_GetHashValue(hPtr);

	if (searchPtr->tag == NULL || HasTag(nodePtr, searchPtr->tag)) {
	    return nodePtr;
	}
    }
    searchPtr->finished = 1;
    return NULL;
}

static TreeNode *
NextTreeNode(TreeSearch *searchPtr)
{
    Tcl_HashEntry *hPtr;

    if (searchPtr->finished) {
	return NULL;
    }
    while ((hPtr = Tcl_NextHashEntry(&searchPtr->search)) != NULL) {
	TreeNode *nodePtr = (TreeNode *) Tcl_GetHashValue(hPtr);

	if (searchPtr->tag == NULL || HasTag(nodePtr, searchPtr->tag)) {
	    return nodePtr;
	}
    }
    searchPtr->finished = 1;
    return NULL;
}

/*
 * The first node that tagOrId finds, or NULL.
 */

static TreeNode *
FindFirst(TreeWidget *treePtr, const char *tagOrId)
{
    TreeSearch search;

    return FirstTreeNode(treePtr, tagOrId, &search);
}

/*
 * Leaves "wrong # args: should be \"CMD FORM\"" in interp; returns
 * TCL_ERROR.
 */

static int
WrongArgs(Tcl_Interp *interp, const char *argv[], const char *form)
{
    Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], form,
	    "\"", NULL);
    return TCL_ERROR;
}

/*
 * For subcommands of exactly numArgs words that name a node in argv[2]:
 * checks the count (form for the message) and stores the first match, or
 * NULL, in *nodePtrPtr. Returns a Tcl code.
 */

static int
FirstOfArgs(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[], int numArgs, const char *form,
	TreeNode **nodePtrPtr)
{
    if (argc != numArgs) {
	return WrongArgs(interp, argv, form);
    }
    *nodePtrPtr = FindFirst((TreeWidget *) widgetPtr, argv[2]);
    return TCL_OK;
}

/*
 * Appends a node's id to the interpreter result as a list element.
 */

static void
AppendId(Tcl_Interp *interp, TreeNode *nodePtr)
{
    char buf[TCL_INTEGER_SPACE + 2];

    snprintf(buf, sizeof(buf), "%ld", nodePtr->id);
    Tcl_AppendElement(interp, buf);
}

/*
 *----------------------------------------------------------------------
 * ApplyToTreeNode --
 *	Without a tag, appends the node's id to the result; with one, adds
 *	the tag to the node unless it has it ("active" makes the node the
 *	active one, "hidechildren" hides its children).
 *----------------------------------------------------------------------
 */

static void
ApplyToTreeNode(Tcl_Interp *interp, TreeNode *nodePtr, VornUid tag)
{
    TreeWidget *treePtr = nodePtr->tree;

    if (tag == NULL) {
	AppendId(interp, nodePtr);
	return;
    }
    if (HasTag(nodePtr, tag)) {
	return;
    }
    if (nodePtr->numTags == nodePtr->tagSpace) {
	VornUid *tags = (VornUid *) ckalloc((nodePtr->tagSpace + STATIC_TAGS)
		* sizeof(VornUid));

	memcpy(tags, nodePtr->tags, nodePtr->numTags * sizeof(VornUid));
	if (nodePtr->tags != nodePtr->staticTags) {
	    ckfree(nodePtr->tags);
	}
	nodePtr->tags = tags;
	nodePtr->tagSpace += STATIC_TAGS;
    }
    nodePtr->tags[nodePtr->numTags++] = tag;
    if (tag == activeUid) {
	ClearActiveNode(treePtr);
	treePtr->activeNode = nodePtr;
	Vorn_ScheduleDisplay(&treePtr->widget);
    } else if (tag == hideUid) {
	nodePtr->flags &= ~CHILDREN_SHOWN;
	TreeChanged(treePtr);
    }
}

/*
 * Word selects name: same first letter, at least minLength long and a
 * prefix of it.
 */

static int
Selects(const char *word, const char *name, size_t minLength)
{
    size_t length = strlen(word);

    return word[0] == name[0] && length >= minLength
	    && strncmp(word, name, length) == 0;
}

/*
 * The search commands of find and addtag, with the arguments each takes.
 */

typedef struct SearchCommand {
    const char *name;
    size_t minLength;
    int numArgs;
    const char *form;		/* For the wrong # args message. */
} SearchCommand;

static const SearchCommand searchCommands[] = {
    {"all",	2, 0, " all"},
    {"next",	3, 1, " next tagOrId"},
    {"nearest",	3, 2, " nearest x y"},
    {"prev",	1, 1, " prev tagOrId"},
    {"withtag",	1, 1, " withtag tagOrId"},
    {NULL,	0, 0, NULL}
};

/*
 * The node before nodePtr in display order: its parent when it is a
 * first child, else the last shown descendant of its previous sibling;
 * the first top-level node gives itself.
 */

static TreeNode *
PrevVisible(TreeWidget *treePtr, TreeNode *nodePtr)
{
    TreeNode *p;

    if (nodePtr->prev == NULL) {
	return nodePtr->parent != NULL ? nodePtr->parent : treePtr->firstRoot;
    }
    p = nodePtr->prev;
    while ((p->flags & CHILDREN_SHOWN) && p->lastChild != NULL) {
	p = p->lastChild;
    }
    return p;
}

/*
 *----------------------------------------------------------------------
 * FindTreeNodes --
 *	Runs the search command of find or addtag in argv and hands each
 *	node it yields to ApplyToTreeNode with tag. usage is " find" or
 *	" addtag tag" for the messages. Returns a Tcl code.
 *----------------------------------------------------------------------
 */

static int
FindTreeNodes(Tcl_Interp *interp, TreeWidget *treePtr, int argc,
	const char *argv[], VornUid tag, const char *path, const char *usage)
{
    const SearchCommand *cmdPtr;
    TreeSearch search;
    TreeNode *nodePtr;

    for (cmdPtr = searchCommands; cmdPtr->name != NULL; cmdPtr++) {
	if (Selects(argv[0], cmdPtr->name, cmdPtr->minLength)) {
	    break;
	}
    }
    if (cmdPtr->name == NULL) {
	Tcl_AppendResult(interp, "bad search command \"", argv[0],
		"\": must be all, next, nearest, prev, or withtag", NULL);
	return TCL_ERROR;
    }
    if (argc != cmdPtr->numArgs + 1) {
	Tcl_AppendResult(interp, "wrong # args:  must be \"", path, usage,
		cmdPtr->form, NULL);
	return TCL_ERROR;
    }
    switch (cmdPtr - searchCommands) {
    case 0:
    case 4:
	for (nodePtr = FirstTreeNode(treePtr, cmdPtr == searchCommands
		? "all" : argv[1], &search); nodePtr != NULL;
		nodePtr = NextTreeNode(&search)) {
	    ApplyToTreeNode(interp, nodePtr, tag);
	}
	break;
    case 1:
    case 3:
	nodePtr = FindFirst(treePtr, argv[1]);
	if (nodePtr == NULL) {
	    nodePtr = treePtr->firstRoot;
	} else if (cmdPtr->name[0] == 'n') {
	    nodePtr = NextVisible(nodePtr);
	} else {
	    nodePtr = PrevVisible(treePtr, nodePtr);
	}
	if (nodePtr != NULL) {
	    ApplyToTreeNode(interp, nodePtr, tag);
	}
	break;
    case 2: {
	int x, y;

	if (Vorn_GetCoord(interp, treePtr->widget.window, argv[1], &x)
		!= TCL_OK || Vorn_GetCoord(interp, treePtr->widget.window,
		argv[2], &y) != TCL_OK) {
	    return TCL_ERROR;
	}
	CountLines(treePtr);
	if (y > WindowHeight(treePtr) - 1) {
	    y = WindowHeight(treePtr) - 1;
	}
	nodePtr = treePtr->topNode;
	for (; y > 0 && nodePtr != NULL; y--) {
	    nodePtr = NextVisible(nodePtr);
	}
	if (nodePtr != NULL && y == 0) {
	    ApplyToTreeNode(interp, nodePtr, tag);
	}
	break;
    }
    }
    return TCL_OK;
}

/*
 * "addtag tag searchCommand ?arg ...?".
 */

static int
AddtagCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    if (argc < 4) {
	return WrongArgs(interp, argv,
		" addtags tag searchCommand ?arg arg ...?");
    }
    return FindTreeNodes(interp, (TreeWidget *) widgetPtr, argc - 3,
	    argv + 3, Vorn_GetUid(argv[2]), argv[0], " addtag tag");
}

/*
 * "find searchCommand ?arg ...?": the ids found.
 */

static int
FindCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    if (argc < 3) {
	return WrongArgs(interp, argv, " find searchCommand ?arg arg ...?");
    }
    return FindTreeNodes(interp, (TreeWidget *) widgetPtr, argc - 2,
	    argv + 2, NULL, argv[0], " find");
}

/*
 * "children ?tagOrId?": the ids of the first match's children, or of the
 * top-level nodes; a word that finds nothing is an error without message.
 */

static int
ChildrenCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    TreeWidget *treePtr = (TreeWidget *) widgetPtr;
    TreeNode *childPtr = treePtr->firstRoot;

    if (argc > 3) {
	return WrongArgs(interp, argv, " children ?tagOrId?");
    }
    if (argc == 3) {
	TreeNode *nodePtr = FindFirst(treePtr, argv[2]);

	if (nodePtr == NULL) {
	    return TCL_ERROR;
	}
	childPtr = nodePtr->firstChild;
    }
    for (; childPtr != NULL; childPtr = childPtr->next) {
	AppendId(interp, childPtr);
    }
    return TCL_OK;
}

/*
 * "parent tagOrId": the id of the first match's parent, empty for a
 * top-level node; a word that finds nothing is an error without message.
 */

static int
ParentCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    TreeNode *nodePtr;

    if (FirstOfArgs(widgetPtr, interp, argc, argv, 3, " parent tagOrId",
	    &nodePtr) != TCL_OK || nodePtr == NULL) {
	return TCL_ERROR;
    }
    if (nodePtr->parent != NULL) {
	AppendId(interp, nodePtr->parent);
    }
    return TCL_OK;
}

/*
 * The ends of the sibling list of parentPtr's children (the top-level
 * list for NULL): returns the first's field, stores the last's.
 */

static TreeNode **
SiblingEnds(TreeWidget *treePtr, TreeNode *parentPtr, TreeNode ***lastPtrPtr)
{
    if (parentPtr == NULL) {
	*lastPtrPtr = &treePtr->lastRoot;
	return &treePtr->firstRoot;
    }
    *lastPtrPtr = &parentPtr->lastChild;
    return &parentPtr->firstChild;
}

/*
 * Takes a node out of its sibling list and the node table and frees it;
 * topNode moves to its parent, and the tree loses its active node if it
 * was this one.
 */

static void
UnlinkNode(TreeWidget *treePtr, TreeNode *nodePtr)
{
    TreeNode *parentPtr = nodePtr->parent, **firstPtr, **lastPtr;

    if (nodePtr == treePtr->topNode) {
	treePtr->topNode = parentPtr;
    }
    if (nodePtr == treePtr->activeNode) {
	treePtr->activeNode = NULL;
    }
    firstPtr = SiblingEnds(treePtr, parentPtr, &lastPtr);
    if (nodePtr->prev != NULL) {
	nodePtr->prev->next = nodePtr->next;
    } else {
	*firstPtr = nodePtr->next;
    }
    if (nodePtr->next != NULL) {
	nodePtr->next->prev = nodePtr->prev;
    } else {
	*lastPtr = nodePtr->prev;
    }
    Tcl_DeleteHashEntry(Tcl_FindHashEntry(&treePtr->nodeTable,
	    (char *) (intptr_t) nodePtr->id));
    FreeNode(nodePtr);
}

/*
 *----------------------------------------------------------------------
 * DeleteNode --
 *	Deletes a node and its subtree, leaves first. The walk goes down
 *	first children and back up parents, so its depth costs no stack.
 *----------------------------------------------------------------------
 */

static void
DeleteNode(TreeWidget *treePtr, TreeNode *nodePtr)
{
    TreeNode *p = nodePtr;

    for (;;) {
	while (p->firstChild != NULL) {
	    p = p->firstChild;
	}
	if (p == nodePtr) {
	    UnlinkNode(treePtr, p);
	    return;
	}

	TreeNode *parentPtr = p->parent;

	UnlinkNode(treePtr, p);
	p = parentPtr;
    }
}

/*
 * "delete ?tagOrId ...?": each word's matches and their subtrees go.
 * The ids are gathered first, so that one pass over the node table finds
 * them all; a match inside a subtree deleted before is gone already.
 */

static int
DeleteCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    TreeWidget *treePtr = (TreeWidget *) widgetPtr;
    int changed = 0;

    (void) interp;
    for (int i = 2; i < argc; i++) {
	TreeSearch search;
	long *ids;
	int count = 0, space = treePtr->nodeTable.numEntries;

	if (space == 0) {
	    break;
	}
	ids = (long *) ckalloc(space * sizeof(long));
	for (TreeNode *nodePtr = FirstTreeNode(treePtr, argv[i], &search);
		nodePtr != NULL; nodePtr = NextTreeNode(&search)) {
	    VORN_ASSERT(count < space, "DeleteCmd");
	    ids[count++] = nodePtr->id;
	}
	for (int k = 0; k < count; k++) {
	    TreeNode *nodePtr = NodeById(treePtr, ids[k]);

	    if (nodePtr != NULL) {
		DeleteNode(treePtr, nodePtr);
		changed = 1;
	    }
	}
	ckfree(ids);
    }
    if (changed) {
	TreeChanged(treePtr);
    }
    return TCL_OK;
}

/*
 * "dtag tagOrId ?tagToDelete?": removes the tag from every match.
 */

static int
DtagCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    TreeWidget *treePtr = (TreeWidget *) widgetPtr;
    TreeSearch search;
    VornUid tag;

    if (argc != 3 && argc != 4) {
	return WrongArgs(interp, argv, " dtag tagOrId ?tagToDelete?");
    }
    tag = Vorn_GetUid(argv[argc - 1]);
    for (TreeNode *nodePtr = FirstTreeNode(treePtr, argv[2], &search);
	    nodePtr != NULL; nodePtr = NextTreeNode(&search)) {
	if (!RemoveTag(nodePtr, tag)) {
	    continue;
	}
	if (tag == hideUid) {
	    nodePtr->flags |= CHILDREN_SHOWN;
	    TreeChanged(treePtr);
	} else if (tag == activeUid && nodePtr == treePtr->activeNode) {
	    treePtr->activeNode = NULL;
	    Vorn_ScheduleDisplay(widgetPtr);
	}
    }
    return TCL_OK;
}

/*
 * "gettags tagOrId": the first match's tags as a list.
 */

static int
GettagsCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    TreeNode *nodePtr;

    if (FirstOfArgs(widgetPtr, interp, argc, argv, 3, " gettags tagOrId",
	    &nodePtr) != TCL_OK) {
	return TCL_ERROR;
    }
    if (nodePtr != NULL) {
	for (int i = 0; i < nodePtr->numTags; i++) {
	    Tcl_AppendElement(interp, nodePtr->tags[i]);
	}
    }
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * InsertCmd --
 *	"insert ?id? ?option value ...?": a new last child of node id (or
 *	a top-level node when the id is empty or absent). Returns the new
 *	node's id; a failed option frees the node, its id used up.
 *----------------------------------------------------------------------
 */

static int
InsertCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    TreeWidget *treePtr = (TreeWidget *) widgetPtr;
    TreeNode *parentPtr = NULL, *nodePtr, **firstPtr, **lastPtr;
    Tcl_HashEntry *hPtr;
    int first = 2, isNew;
    long id;

    if (argc < 3) {
	return WrongArgs(interp, argv, " insert ?id? ?option value ...?");
    }
    if (ReadNumber(argv[2], &id)) {
	first = 3;
	if (argv[2][0] != '\0') {
	    parentPtr = NodeById(treePtr, id);
	    if (parentPtr == NULL) {
		Tcl_AppendResult(interp, "no node with id \"", argv[2], "\"",
			NULL);
		return TCL_ERROR;
	    }
	}
    }
    nodePtr = (TreeNode *) ckalloc(sizeof(TreeNode));
    memset(nodePtr, 0, sizeof(TreeNode));
    nodePtr->id = treePtr->nextId++;
    nodePtr->level = parentPtr != NULL ? parentPtr->level + 1 : 0;
    nodePtr->tree = treePtr;
    nodePtr->parent = parentPtr;
    nodePtr->tags = nodePtr->staticTags;
    nodePtr->tagSpace = STATIC_TAGS;
    nodePtr->foreground = -1;
    nodePtr->background = -1;
    nodePtr->attributes = -1;
    nodePtr->flags = CHILDREN_SHOWN;
    EnsurePrefix(treePtr, nodePtr->level);

    if (Vorn_ConfigureWidget(interp, widgetPtr->window, nodeSpecs,
	    argc - first, argv + first, (char *) nodePtr,
	    VORN_CONFIG_ARGV_ONLY) != TCL_OK) {
	if (treePtr->activeNode == nodePtr) {
	    treePtr->activeNode = NULL;
	}
	FreeNode(nodePtr);
	return TCL_ERROR;
    }
    hPtr = Tcl_CreateHashEntry(&treePtr->nodeTable,
	    (char *) (intptr_t) nodePtr->id, &isNew);
    VORN_ASSERT(isNew, "InsertCmd");
    Tcl_SetHashValue(hPtr, nodePtr);
    firstPtr = SiblingEnds(treePtr, parentPtr, &lastPtr);
    nodePtr->prev = *lastPtr;
    if (*lastPtr != NULL) {
	(*lastPtr)->next = nodePtr;
    } else {
	*firstPtr = nodePtr;
    }
    *lastPtr = nodePtr;
    TreeChanged(treePtr);
    Tcl_ResetResult(interp);
    AppendId(interp, nodePtr);
    return TCL_OK;
}

/*
 * "nodecget tagOrId option": the first match's option value.
 */

static int
NodecgetCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    TreeNode *nodePtr;

    if (FirstOfArgs(widgetPtr, interp, argc, argv, 4,
	    " nodecget tagOrId option", &nodePtr) != TCL_OK) {
	return TCL_ERROR;
    }
    if (nodePtr == NULL) {
	return TCL_OK;
    }
    return Vorn_ConfigureValue(interp, widgetPtr->window, nodeSpecs,
	    (char *) nodePtr, argv[3], 0);
}

/*
 * "nodeconfigure tagOrId ?option? ?value option value ...?": describes
 * the first match's options, or applies the words to every match until
 * one fails.
 */

static int
NodeconfigureCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    TreeWidget *treePtr = (TreeWidget *) widgetPtr;
    TreeSearch search;

    if (argc < 3) {
	return WrongArgs(interp, argv,
		" nodeconfigure tagOrId ?option value ...?");
    }
    for (TreeNode *nodePtr = FirstTreeNode(treePtr, argv[2], &search);
	    nodePtr != NULL; nodePtr = NextTreeNode(&search)) {
	if (argc <= 4) {
	    return Vorn_ConfigureInfo(interp, widgetPtr->window, nodeSpecs,
		    (char *) nodePtr, argc == 4 ? argv[3] : NULL, 0);
	}
	if (Vorn_ConfigureWidget(interp, widgetPtr->window, nodeSpecs,
		argc - 3, argv + 3, (char *) nodePtr, VORN_CONFIG_ARGV_ONLY)
		!= TCL_OK) {
	    Vorn_ScheduleDisplay(widgetPtr);
	    return TCL_ERROR;
	}
	Vorn_ScheduleDisplay(widgetPtr);
    }
    return TCL_OK;
}

/*
 * "select clear|includes|set tagOrId".
 */

static int
SelectCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    TreeWidget *treePtr = (TreeWidget *) widgetPtr;
    TreeSearch search;
    TreeNode *nodePtr;
    const char *option;

    if (argc != 4) {
	return WrongArgs(interp, argv, " select option tagOrId");
    }
    option = argv[2];
    nodePtr = FirstTreeNode(treePtr, argv[3], &search);
    if (nodePtr == NULL) {
	Tcl_AppendResult(interp, "can't find a selectable node \"", argv[3],
		"\"", NULL);
	return TCL_ERROR;
    }
    if (Selects(option, "includes", 1)) {
	Tcl_SetResult(interp,
		(char *) ((nodePtr->flags & NODE_SELECTED) ? "1" : "0"),
		TCL_STATIC);
	return TCL_OK;
    }
    if (!Selects(option, "clear", 1) && !Selects(option, "set", 1)) {
	Tcl_AppendResult(interp, "bad select option \"", option,
		"\": must be clear, includes, or set", NULL);
	return TCL_ERROR;
    }
    for (; nodePtr != NULL; nodePtr = NextTreeNode(&search)) {
	if (option[0] == 's') {
	    nodePtr->flags |= NODE_SELECTED;
	} else {
	    nodePtr->flags &= ~NODE_SELECTED;
	}
    }
    Vorn_ScheduleDisplay(widgetPtr);
    return TCL_OK;
}

/*
 * "xview ?args?": the arguments are checked; the view never moves
 * horizontally.
 */

static int
XviewCmd(VornWidget *, Tcl_Interp *interp, int argc, const char *argv[])
{
    double fraction;
    int count;

    if (argc == 2) {
	return TCL_OK;
    }
    if (Vorn_GetScrollInfo(interp, argc, argv, &fraction, &count)
	    == VORN_SCROLL_BAD) {
	return TCL_ERROR;
    }
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * YviewCmd --
 *	"yview": the view as two fractions; "yview tagOrId": the node
 *	brought to the middle unless it shows; "yview moveto fraction" and
 *	"yview scroll n units|pages": the view moved, with the arithmetic
 *	in double or 64 bits and clamped before it becomes a line.
 *----------------------------------------------------------------------
 */

static int
YviewCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    TreeWidget *treePtr = (TreeWidget *) widgetPtr;
    int height = WindowHeight(treePtr), count;
    double fraction;
    long long line;

    CountLines(treePtr);
    if (argc == 2) {
	char view[TCL_DOUBLE_SPACE * 2 + 4];
	double first, last;

	TreeViewFractions(treePtr, &first, &last);
	snprintf(view, sizeof(view), "%g %g", first, last);
	Tcl_SetResult(interp, view, TCL_VOLATILE);
	return TCL_OK;
    }
    if (argc == 3) {
	TreeNode *nodePtr = FindFirst(treePtr, argv[2]);
	int nodeLine;

	if (nodePtr == NULL) {
	    Tcl_AppendResult(interp, "can't find a selectable node \"",
		    argv[2], "\"", NULL);
	    return TCL_ERROR;
	}
	if (FindNodeLine(treePtr, nodePtr, &nodeLine) == 0
		&& (nodeLine < treePtr->topLine
		|| nodeLine >= (long long) treePtr->topLine + height)) {
	    SetTreeTopLine(treePtr, nodeLine - height / 2);
	}
	return TCL_OK;
    }
    switch (Vorn_GetScrollInfo(interp, argc, argv, &fraction, &count)) {
    case VORN_SCROLL_TO_FRACTION: {
	double d = fraction * treePtr->numLines + 0.5;

	if (isnan(d) || d < 0.0) {
	    line = 0;
	} else if (d > (double) INT_MAX) {
	    line = INT_MAX;
	} else {
	    line = (long long) d;
	}
	break;
    }
    case VORN_SCROLL_BY_PAGES:
	line = treePtr->topLine + (long long) count
		* (height < 3 ? 1 : height - 2);
	break;
    case VORN_SCROLL_BY_UNITS:
	line = treePtr->topLine + (long long) count;
	break;
    default:
	return TCL_ERROR;
    }
    SetTreeTopLine(treePtr, line);
    return TCL_OK;
}
