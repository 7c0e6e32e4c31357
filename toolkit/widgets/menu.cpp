/*
 * menu.cpp --
 *
 *	The menu widget: a toplevel holding a column of command,
 *	separator, checkbutton, radiobutton and cascade entries. This file
 *	holds the records' option tables, the creation and widget commands,
 *	entry indices, adding, deleting and configuring entries with their
 *	variables, activation and invocation. Layout, drawing and posting
 *	are in menuDraw.cpp.
 */

#include <stddef.h>
#include <limits.h>
#include <string.h>

#include "menu.h"

// Builds and runs the menu widget's entry list: Vorn_MenuCmd creates the window and record, and
// the subcommand handlers then work on an array of entry pointers kept in display order. Handlers
// turn their index word into a slot number through VornMenuParseIndex, where -1 stands for no
// entry. Option changes, on creation or later, pass through ApplyMenuEntryOptions, which also ties
// checkbutton and radiobutton entries to a global Tcl variable. MenuVarProc follows that variable
// afterwards and keeps the selection mark in step. The active entry is recorded twice, as the
// menu's active index and as the entry's state, so code that moves slots or changes states has to
// keep both in agreement. Drawing and layout are requested by schedule calls instead of being done
// on the spot.
#define MENU_OFF(field)		((int) offsetof(MenuWidget, field))
#define ENTRY_OFF(field)	((int) offsetof(MenuEntry, field))

/* Kind bits of the entry table. */

#define C_BIT	(VORN_CONFIG_USER_BIT << COMMAND_ENTRY)
// An entry's type number is used as a shift count, so one table can serve several kinds: the
// caller passes VORN_CONFIG_USER_BIT << type and rows carry the bits of the kinds they apply to.
// CKRA leaves out the separator, and no row carries the separator's bit.
#define K_BIT	(VORN_CONFIG_USER_BIT << CHECK_BUTTON_ENTRY)
#define R_BIT	(VORN_CONFIG_USER_BIT << RADIO_BUTTON_ENTRY)
#define A_BIT	(VORN_CONFIG_USER_BIT << CASCADE_ENTRY)
#define CKRA	(C_BIT | K_BIT | R_BIT | A_BIT)
// Rows marked NO_DEF keep what MenuNewEntry stored in the field. A default for such an option
// therefore has to be set there, as the default column is not applied.
#define NO_DEF	VORN_CONFIG_DONT_SET_DEFAULT

// Options that appear twice have one row for colour displays and one for monochrome ones, both
// writing the same field. A change to a default usually concerns both rows.
static VornConfigSpec menuSpecs[] = {
    {VORN_CONFIG_ATTR, "-activeattributes", "activeAttributes",
	"ActiveAttributes", "normal", MENU_OFF(activeAttributes),
	VORN_CONFIG_COLOR_ONLY, NULL},
    {VORN_CONFIG_ATTR, "-activeattributes", "activeAttributes",
	"ActiveAttributes", "reverse", MENU_OFF(activeAttributes),
	VORN_CONFIG_MONO_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-activebackground", "activeBackground",
	"Foreground", "white", MENU_OFF(activeBg), VORN_CONFIG_COLOR_ONLY,
	NULL},
    {VORN_CONFIG_COLOR, "-activebackground", "activeBackground",
	"Foreground", "black", MENU_OFF(activeBg), VORN_CONFIG_MONO_ONLY,
	NULL},
    {VORN_CONFIG_COLOR, "-activeforeground", "activeForeground",
	"Background", "black", MENU_OFF(activeFg), VORN_CONFIG_COLOR_ONLY,
	NULL},
    {VORN_CONFIG_COLOR, "-activeforeground", "activeForeground",
	"Background", "white", MENU_OFF(activeFg), VORN_CONFIG_MONO_ONLY,
	NULL},
    {VORN_CONFIG_ATTR, "-attributes", "attributes", "Attributes", "normal",
	MENU_OFF(attributes), 0, NULL},
    {VORN_CONFIG_COLOR, "-background", "background", "Background", "black",
	MENU_OFF(bg), VORN_CONFIG_COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-background", "background", "Background", "black",
	MENU_OFF(bg), VORN_CONFIG_MONO_ONLY, NULL},
    {VORN_CONFIG_SYNONYM, "-bg", "background", NULL, NULL, 0, 0, NULL},
    {VORN_CONFIG_BORDER, "-border", "border", "Border", NULL,
	MENU_OFF(border), VORN_CONFIG_NULL_OK, NULL},
    {VORN_CONFIG_ATTR, "-disabledattributes", "disabledAttributes",
	"DisabledAttributes", "dim", MENU_OFF(disabledAttributes), 0, NULL},
    {VORN_CONFIG_COLOR, "-disabledbackground", "disabledBackground",
	"Foreground", "black", MENU_OFF(disabledBg), VORN_CONFIG_COLOR_ONLY,
	NULL},
    {VORN_CONFIG_COLOR, "-disabledbackground", "disabledBackground",
	"Foreground", "black", MENU_OFF(disabledBg), VORN_CONFIG_MONO_ONLY,
	NULL},
    {VORN_CONFIG_COLOR, "-disabledforeground", "disabledForeground",
	"DisabledForeground", "white", MENU_OFF(disabledFg),
	VORN_CONFIG_COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-disabledforeground", "disabledForeground",
	"DisabledForeground", "white", MENU_OFF(disabledFg),
	VORN_CONFIG_MONO_ONLY, NULL},
    {VORN_CONFIG_SYNONYM, "-fg", "foreground", NULL, NULL, 0, 0, NULL},
    {VORN_CONFIG_COLOR, "-foreground", "foreground", "Foreground", "white",
	MENU_OFF(fg), 0, NULL},
    {VORN_CONFIG_STRING, "-postcommand", "postCommand", "Command", "",
	MENU_OFF(postCommand), VORN_CONFIG_NULL_OK, NULL},
    {VORN_CONFIG_COLOR, "-selectcolor", "selectColor", "Background", "red",
	MENU_OFF(selectFg), VORN_CONFIG_COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-selectcolor", "selectColor", "Background",
	"white", MENU_OFF(selectFg), VORN_CONFIG_MONO_ONLY, NULL},
    {VORN_CONFIG_STRING, "-takefocus", "takeFocus", "TakeFocus", "0",
	MENU_OFF(takeFocus), VORN_CONFIG_NULL_OK, NULL},
    {VORN_CONFIG_ATTR, "-underlineattributes", "underlineAttributes",
	"UnderlineAttributes", "reverse", MENU_OFF(underlineAttributes), 0,
	NULL},
    {VORN_CONFIG_COLOR, "-underlineforeground", "underlineForeground",
	"UnderlineForeground", "white", MENU_OFF(underlineFg),
	VORN_CONFIG_COLOR_ONLY, NULL},
    {VORN_CONFIG_COLOR, "-underlineforeground", "underlineForeground",
	"UnderlineForeground", "white", MENU_OFF(underlineFg),
	VORN_CONFIG_MONO_ONLY, NULL},
    {VORN_CONFIG_END, NULL, NULL, NULL, NULL, 0, 0, NULL}
};

// Fields are shared between kinds: name holds -menu for a cascade and -variable for a checkbutton
// or radiobutton, and onValue holds -onvalue or -value. The kind bits keep these rows apart, so a
// row with a wrong bit would read or free another option's string.
static VornConfigSpec entrySpecs[] = {
    {VORN_CONFIG_ATTR, "-activeattributes", NULL, NULL, NULL,
	ENTRY_OFF(activeAttributes), CKRA | NO_DEF, NULL},
    {VORN_CONFIG_COLOR, "-activebackground", NULL, NULL, NULL,
	ENTRY_OFF(activeBg), CKRA | NO_DEF, NULL},
    {VORN_CONFIG_COLOR, "-activeforeground", NULL, NULL, NULL,
	ENTRY_OFF(activeFg), CKRA | NO_DEF, NULL},
    {VORN_CONFIG_STRING, "-accelerator", NULL, NULL, NULL,
	ENTRY_OFF(accel), CKRA | VORN_CONFIG_NULL_OK, NULL},
    {VORN_CONFIG_ATTR, "-attributes", NULL, NULL, NULL,
	ENTRY_OFF(attributes), CKRA | NO_DEF, NULL},
    {VORN_CONFIG_COLOR, "-background", NULL, NULL, NULL,
	ENTRY_OFF(bg), CKRA | NO_DEF, NULL},
    {VORN_CONFIG_STRING, "-command", NULL, NULL, NULL,
	ENTRY_OFF(command), CKRA | VORN_CONFIG_NULL_OK, NULL},
    {VORN_CONFIG_COLOR, "-foreground", NULL, NULL, NULL,
	ENTRY_OFF(fg), CKRA | VORN_CONFIG_NULL_OK, NULL},
    {VORN_CONFIG_BOOLEAN, "-indicatoron", NULL, NULL, "1",
	ENTRY_OFF(indicatorOn), K_BIT | R_BIT | NO_DEF, NULL},
    {VORN_CONFIG_STRING, "-label", NULL, NULL, NULL,
	ENTRY_OFF(label), CKRA, NULL},
    {VORN_CONFIG_STRING, "-menu", NULL, NULL, NULL,
	ENTRY_OFF(name), A_BIT | VORN_CONFIG_NULL_OK, NULL},
    {VORN_CONFIG_STRING, "-offvalue", NULL, NULL, "0",
	ENTRY_OFF(offValue), K_BIT, NULL},
    {VORN_CONFIG_STRING, "-onvalue", NULL, NULL, "1",
	ENTRY_OFF(onValue), K_BIT, NULL},
    {VORN_CONFIG_COLOR, "-selectcolor", NULL, NULL, NULL,
	ENTRY_OFF(selectFg), K_BIT | R_BIT | VORN_CONFIG_NULL_OK, NULL},
    {VORN_CONFIG_UID, "-state", NULL, NULL, "normal",
	ENTRY_OFF(state), CKRA | NO_DEF, NULL},
    {VORN_CONFIG_STRING, "-value", NULL, NULL, NULL,
	ENTRY_OFF(onValue), R_BIT | VORN_CONFIG_NULL_OK, NULL},
    {VORN_CONFIG_STRING, "-variable", NULL, NULL, NULL,
	ENTRY_OFF(name), K_BIT | VORN_CONFIG_NULL_OK, NULL},
    {VORN_CONFIG_STRING, "-variable", NULL, NULL, "selectedButton",
	ENTRY_OFF(name), R_BIT, NULL},
    {VORN_CONFIG_INT, "-underline", NULL, NULL, "-1",
	ENTRY_OFF(underline), CKRA | NO_DEF, NULL},
    {VORN_CONFIG_ATTR, "-underlineattributes", NULL, NULL, "-1",
	ENTRY_OFF(underlineAttributes), CKRA | NO_DEF, NULL},
    {VORN_CONFIG_COLOR, "-underlineforeground", NULL, NULL, "-1",
	ENTRY_OFF(underlineFg), CKRA | NO_DEF, NULL},
    {VORN_CONFIG_END, NULL, NULL, NULL, NULL, 0, 0, NULL}
};

// Indexed by the entry's type number in TypeCmd, so the order here must stay that of the type
// constants.
static const char *const typeNames[] = {
    "command", "separator", "checkbutton", "radiobutton", "cascade"
};

static int	ApplyMenuOptions(Tcl_Interp *interp, VornWidget *widgetPtr,
		    int argc, const char *argv[], int flags);
static int	ApplyMenuEntryOptions(Tcl_Interp *interp, MenuWidget *menuPtr,
		    MenuEntry *entryPtr, int index, int argc,
		    const char *argv[], int flags);
static void	DestroyMenuEntry(char *memPtr);
static void	DestroyMenu(char *memPtr);
static void	UntraceMenu(VornWidget *widgetPtr);
static void	MenuMapProc(ClientData clientData, VornEvent *eventPtr);
static char *	MenuVarProc(ClientData clientData, Tcl_Interp *interp,
		    const char *name1, const char *name2, int flags);
static VornSubcmdProc ActivateCmd, AddCmd, DeleteCmd, EntryCgetCmd,
		    EntryConfigureCmd, IndexCmd, InsertCmd, InvokeCmd, TypeCmd;

// The first number fits the shortest prefix that tells a name from its neighbours: entrycget and
// entryconfigure share six letters and have 7, post has 4 and postcascade 5. A new name that
// shares a prefix with others needs these numbers looked at again.
static const VornSubcommand menuSubcommands[] = {
    {"activate",	2, 0,	ActivateCmd},
    {"add",		2, 0,	AddCmd},
    {"cget",		2, 0,	Vorn_WidgetCgetCmd},
    {"configure",	2, 0,	Vorn_WidgetConfigureCmd},
    {"delete",		1, 0,	DeleteCmd},
    {"entrycget",	7, 0,	EntryCgetCmd},
    {"entryconfigure",	7, 0,	EntryConfigureCmd},
    {"index",		3, 0,	IndexCmd},
    {"insert",		3, 0,	InsertCmd},
    {"invoke",		3, 0,	InvokeCmd},
    {"post",		4, 0,	VornMenuPostCmd},
    {"postcascade",	5, 0,	VornMenuPostCascadeCmd},
    {"type",		1, 0,	TypeCmd},
    {"unpost",		1, 0,	VornMenuUnpostCmd},
    {"yposition",	1, 0,	VornMenuYPositionCmd},
    {NULL,		0, 0,	NULL}
};

// Connects the generic widget core to this widget: the tables above, the routine that applies
// options, the display routine, the final free and the cleanup at destruction.
static const VornWidgetType menuType = {
    "wrong # args: should be \"%s option ?arg arg ...?\"",
    "bad option \"%s\": must be %s",
    menuSubcommands, menuSpecs, ApplyMenuOptions, VornMenuDisplay,
    DestroyMenu, -1, -1, NULL, UntraceMenu
};

/*
 *----------------------------------------------------------------------
 * Vorn_MenuCmd --
 *	The "menu" command: makes an unmapped toplevel with its widget
 *	command. Returns TCL_OK with the path name, or TCL_ERROR with a
 *	message and nothing created.
 *----------------------------------------------------------------------
 */

int
Vorn_MenuCmd(ClientData clientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    VornWindow *winPtr;
    MenuWidget *menuPtr;

    winPtr = Vorn_CreateWidgetWindow(interp, clientData, argc, argv,
	    "wrong # args: should be \"", 1);
    if (winPtr == NULL) {
	return TCL_ERROR;
    }
    menuPtr = (MenuWidget *) Vorn_CreateWidget(interp, winPtr, &menuType,
	    sizeof(MenuWidget), 0);
    // Has to be set before Vorn_FinishWidget applies the options. Zero would name the entry in
    // slot 0, while the menu is still empty.
    menuPtr->active = -1;
    Vorn_SetClass(winPtr, "Menu");
    Vorn_CreateEventHandler(winPtr, VornMap | VornExpose, MenuMapProc,
	    menuPtr);
    // Skips the command word and the path name, so that just the option and value pairs are handed
    // on.
    return Vorn_FinishWidget(interp, &menuPtr->widget, argc - 2, argv + 2);
}

/*
 * Map and Expose draw every entry again; the core schedules the display.
 */

static void
MenuMapProc(ClientData clientData, VornEvent *)
{
    VornMenuScheduleDisplay((MenuWidget *) clientData, NULL);
}

/*
 *----------------------------------------------------------------------
 * ApplyMenuOptions --
 *	Applies menu options, then renews every entry (variables, traces,
 *	posted cascades). Returns a Tcl code.
 *----------------------------------------------------------------------
 */

static int
ApplyMenuOptions(Tcl_Interp *interp, VornWidget *widgetPtr, int argc,
	const char *argv[], int flags)
{
    MenuWidget *menuPtr = (MenuWidget *) widgetPtr;

    if (Vorn_ConfigureWidget(interp, widgetPtr->window, menuSpecs, argc,
	    argv, (char *) menuPtr, flags) != TCL_OK) {
	return TCL_ERROR;
    }
    // Renewing an entry touches Tcl variables and may unpost a cascade, and scripts run by that
    // can destroy the menu or change its entries. The window and the count are therefore tested
    // again on each pass.
    for (int i = 0; i < menuPtr->numEntries && widgetPtr->window != NULL;
	    i++) {
	MenuEntry *entryPtr = menuPtr->entries[i];

	// With no arguments and VORN_CONFIG_ARGV_ONLY no entry option changes; the call is made for
	// its side effects. Its return code is ignored, and the reset after the loop drops any message
	// it left.
	ApplyMenuEntryOptions(interp, menuPtr, entryPtr, i, 0, NULL,
		(VORN_CONFIG_USER_BIT << entryPtr->type)
		| VORN_CONFIG_ARGV_ONLY);
    }
    Tcl_ResetResult(interp);
    if (widgetPtr->window == NULL) {
	return TCL_OK;
    }
    // The border is one cell wide or absent. VornMenuParseIndex relies on the same width when it
    // turns a row into an entry.
    Vorn_SetInternalBorder(widgetPtr->window, menuPtr->border != NULL);
    VornMenuScheduleGeometry(menuPtr);
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * VornMenuParseIndex --
 *	Turns an entry index into a number, -1 for none. lastOK allows the
 *	slot behind the last entry. Returns a Tcl code.
 *----------------------------------------------------------------------
 */

int
VornMenuParseIndex(Tcl_Interp *interp, MenuWidget *menuPtr, const char *text,
	int lastOK, int *indexPtr)
{
    int n = menuPtr->numEntries, i;

    // Gives -1 with TCL_OK when nothing is active, so callers must test for a negative index even
    // after success.
    if (strcmp(text, "active") == 0) {
	*indexPtr = menuPtr->active;
	return TCL_OK;
    }
    // With three entries this gives 2, or 3 when lastOK is set. In an empty menu it gives -1, or 0
    // with lastOK, which lets an insert at "end" work there.
    if (strcmp(text, "last") == 0 || strcmp(text, "end") == 0) {
	*indexPtr = lastOK ? n : n - 1;
	return TCL_OK;
    }
    if (strcmp(text, "none") == 0) {
	*indexPtr = -1;
	return TCL_OK;
    }
    // "@" is followed by a row of the window. With a border, row 0 is the border itself, so @1 is
    // entry 0 and @0 becomes -1, no entry. Rows below the last entry also give -1 instead of being
    // clamped.
    if (text[0] == '@') {
	if (Vorn_GetInt(interp, text + 1, &i) == TCL_OK) {
	    // The INT_MIN test keeps the decrement from overflowing.
	    if (menuPtr->border != NULL && i > INT_MIN) {
		i--;
	    }
	    *indexPtr = (i < 0 || i >= n) ? -1 : i;
	    return TCL_OK;
	}
	// Text such as "@home" is not a number; its message is dropped and the text is tried as a
	// label pattern below.
	Tcl_ResetResult(interp);
    }
    if (text[0] >= '0' && text[0] <= '9') {
	if (Vorn_GetInt(interp, text, &i) == TCL_OK) {
	    // Numbers past the end are clamped: with three entries "7" gives 2, or 3 with lastOK. In
	    // an empty menu "0" gives -1 without lastOK.
	    if (i >= n) {
		i = lastOK ? n : n - 1;
	    }
	    *indexPtr = i;
	    return TCL_OK;
	}
	// A word that starts with a digit but is no valid integer, such as "3rd", can still match a
	// label.
	Tcl_ResetResult(interp);
    }
    for (i = 0; i < n; i++) {
	const char *label = menuPtr->entries[i]->label;

	// The text is the glob pattern and the label the string it is matched against; the first match
	// from the top wins. Entries without a label are skipped. Since keywords and numbers were
	// tried first, an entry labelled "last" cannot be reached by that plain word.
	if (label != NULL && Tcl_StringMatch(label, text)) {
	    *indexPtr = i;
	    return TCL_OK;
	}
    }
    Tcl_AppendResult(interp, "bad menu entry index \"", text, "\"", NULL);
    return TCL_ERROR;
}

/*
 *----------------------------------------------------------------------
 * MenuNewEntry --
 *	Makes a fresh entry of the given type in slot index, moving the
 *	later ones up; the active index follows its entry. Returns it.
 *----------------------------------------------------------------------
 */

static MenuEntry *
MenuNewEntry(MenuWidget *menuPtr, int index, int type)
{
    // The index must lie between 0 and numEntries. The array is allocated anew with exactly one
    // more slot. Inserting at 1 among three entries keeps slot 0 and moves slots 1 and 2 to 2 and
    // 3.
    MenuEntry **newEntries = (MenuEntry **) ckalloc(
	    (menuPtr->numEntries + 1) * sizeof(MenuEntry *));
    MenuEntry *entryPtr;

    for (int i = 0; i < index; i++) {
	newEntries[i] = menuPtr->entries[i];
    }
    for (int i = index; i < menuPtr->numEntries; i++) {
	newEntries[i + 1] = menuPtr->entries[i];
    }
    if (menuPtr->entries != NULL) {
	ckfree(menuPtr->entries);
    }
    menuPtr->entries = newEntries;
    menuPtr->numEntries++;
    // An active entry at or behind the new slot has moved up by one. An active index of -1 stays
    // as it is, because index is not negative.
    if (menuPtr->active >= index) {
	menuPtr->active++;
    }
    entryPtr = (MenuEntry *) ckalloc(sizeof(MenuEntry));
    // Clearing the record matters beyond the numbers: ApplyMenuEntryOptions takes a NULL name or
    // onValue to mean that the option was not given, and fills it from the label.
    memset(entryPtr, 0, sizeof(MenuEntry));
    entryPtr->type = type;
    entryPtr->menu = menuPtr;
    // The rows for underline, state and indicatorOn carry NO_DEF, so the values set here are the
    // defaults that count. They have to agree with the default column of entrySpecs.
    entryPtr->underline = -1;
    entryPtr->state = vornNormalUid;
    entryPtr->indicatorOn = 1;
    entryPtr->bg = entryPtr->fg = entryPtr->attributes = -1;
    entryPtr->activeBg = entryPtr->activeFg = -1;
    entryPtr->activeAttributes = -1;
    entryPtr->underlineFg = entryPtr->underlineAttributes = -1;
    entryPtr->selectFg = -1;
    newEntries[index] = entryPtr;
    return entryPtr;
}

/*
 * Removes count entries from slot index on from the array (without
 * freeing them) and keeps the active index on its entry.
 */

static void
RemoveEntrySlots(MenuWidget *menuPtr, int index, int count)
{
    // Taking two entries from slot 1 of five moves slots 3 and 4 to 1 and 2. The array keeps its
    // size; numEntries alone says how much of it is in use.
    for (int i = index + count; i < menuPtr->numEntries; i++) {
	menuPtr->entries[i - count] = menuPtr->entries[i];
    }
    menuPtr->numEntries -= count;
    // In that example an active index of 4 becomes 2, and 1 or 2 becomes -1. The index is written
    // directly, because VornMenuSetActive would look up the old index in the array, where another
    // entry may now stand.
    if (menuPtr->active >= index + count) {
	menuPtr->active -= count;
    } else if (menuPtr->active >= index) {
	menuPtr->active = -1;
    }
}

/*
 * Returns the entry type that word names, or -1.
 */

static int
EntryType(const char *word)
{
    size_t length = strlen(word);

    // Three type names begin with "c", so two letters are needed: "ca", "ch" and "co" are accepted
    // and "c" alone is not. For "r" and "s" one letter is enough. The minimum of one also refuses
    // the empty word, which strncmp with length 0 would match. A word longer than the name fails
    // at the name's terminating null.
    if (length >= 2 && strncmp(word, "cascade", length) == 0) {
	return CASCADE_ENTRY;
    }
    if (length >= 2 && strncmp(word, "checkbutton", length) == 0) {
	return CHECK_BUTTON_ENTRY;
    }
    if (length >= 2 && strncmp(word, "command", length) == 0) {
	return COMMAND_ENTRY;
    }
    if (length >= 1 && strncmp(word, "radiobutton", length) == 0) {
	return RADIO_BUTTON_ENTRY;
    }
    if (length >= 1 && strncmp(word, "separator", length) == 0) {
	return SEPARATOR_ENTRY;
    }
    return -1;
}

/*
 *----------------------------------------------------------------------
 * InsertMenuEntry --
 *	add and insert: makes an entry of the type argv[0] before the
 *	index indexText (NULL: at the end). A failure leaves the menu as
 *	it was. Returns a Tcl code.
 *----------------------------------------------------------------------
 */

static int
InsertMenuEntry(Tcl_Interp *interp, MenuWidget *menuPtr,
	const char *indexText, int argc, const char *argv[])
{
    // The active index is remembered before anything moves, so that the failure path can put it
    // back. The starting index is the slot behind the last entry, used when indexText is NULL.
    int index = menuPtr->numEntries, type, oldActive = menuPtr->active;
    MenuEntry *entryPtr;

    if (indexText != NULL) {
	if (VornMenuParseIndex(interp, menuPtr, indexText, 1, &index)
		!= TCL_OK) {
	    return TCL_ERROR;
	}
	// "none", or "active" when nothing is active, parses successfully as -1 but names no place to
	// insert.
	if (index < 0) {
	    Tcl_AppendResult(interp, "bad index \"", indexText, "\"", NULL);
	    return TCL_ERROR;
	}
    }
    type = EntryType(argv[0]);
    if (type < 0) {
	Tcl_AppendResult(interp, "bad menu entry type \"", argv[0],
		"\":  must be cascade, checkbutton, ",
		"command, radiobutton, or separator", NULL);
	return TCL_ERROR;
    }
    entryPtr = MenuNewEntry(menuPtr, index, type);
    // The flags lack VORN_CONFIG_ARGV_ONLY, so a new entry also takes the table's defaults, unlike
    // a later entryconfigure.
    if (ApplyMenuEntryOptions(interp, menuPtr, entryPtr, index, argc - 1,
	    argv + 1, VORN_CONFIG_USER_BIT << type) != TCL_OK) {
	// Restoring the active entry and destroying the new one can replace the interpreter's result,
	// so the message is held by a reference of its own and put back at the end.
	Tcl_Obj *msgPtr = Tcl_GetObjResult(interp);

	Tcl_IncrRefCount(msgPtr);
	RemoveEntrySlots(menuPtr, index, 1);

	/* The entry active before gets its index and its state back. */
	if (menuPtr->active != oldActive && oldActive < menuPtr->numEntries) {
	    VornMenuSetActive(menuPtr, oldActive);
	}
	DestroyMenuEntry((char *) entryPtr);
	Tcl_SetObjResult(interp, msgPtr);
	Tcl_DecrRefCount(msgPtr);
	return TCL_ERROR;
    }
    return TCL_OK;
}

/* Returns a fresh copy of string (the empty string for NULL). */

static char *
CopyString(const char *string)
{
    size_t length = (string == NULL) ? 0 : strlen(string);
    char *copy = (char *) ckalloc(length + 1);

    memcpy(copy, string == NULL ? "" : string, length);
    copy[length] = '\0';
    return copy;
}

// Tcl finds a trace to remove by its flags, procedure and client data together, so setting and
// removing must use this same set.
#define TRACE_FLAGS	(TCL_GLOBAL_ONLY | TCL_TRACE_WRITES | TCL_TRACE_UNSETS)

/*
 *----------------------------------------------------------------------
 * ApplyMenuEntryOptions --
 *	Applies entry options (flags carry the kind bit), checks the
 *	state, sets up the variable of a checkbutton or radiobutton entry
 *	and schedules the layout. A failure returns before the state
 *	check, leaving the variable untraced. A new variable that cannot
 *	be traced fails with Tcl's message, and the old one is followed
 *	again. Returns a Tcl code.
 *----------------------------------------------------------------------
 */

static int
ApplyMenuEntryOptions(Tcl_Interp *interp, MenuWidget *menuPtr,
	MenuEntry *entryPtr, int index, int argc, const char *argv[],
	int flags)
{
    int isVar = (entryPtr->type == CHECK_BUTTON_ENTRY
	    || entryPtr->type == RADIO_BUTTON_ENTRY);
    Tcl_InterpState errorState = NULL;
    char *keptName = NULL;

    // The cascade is taken down before its options can change, since -menu may replace the name it
    // was posted with. A failure to unpost is reported in the background and does not stop the
    // configuring.
    if (menuPtr->postedCascade == entryPtr
	    && VornMenuPostCascade(interp, menuPtr, NULL) != TCL_OK) {
	Tcl_BackgroundError(interp);
    }
    // The trace must go before the options are applied: removing it needs the old name, which
    // -variable may replace. The copy lets the loop below go back to that name.
    if (isVar && entryPtr->name != NULL) {
	Tcl_UntraceVar(interp, entryPtr->name, TRACE_FLAGS, MenuVarProc,
		entryPtr);
	keptName = Vorn_CopyString(entryPtr->name);
    }
    if (menuPtr->widget.window == NULL
	    || Vorn_ConfigureWidget(interp, menuPtr->widget.window,
		entrySpecs, argc, argv, (char *) entryPtr, flags) != TCL_OK) {
	if (keptName != NULL) {
	    ckfree(keptName);
	}
	return TCL_ERROR;
    }
    // Cached byte counts, not character counts; they are renewed after each change because -label
    // or -accelerator may have been replaced.
    entryPtr->labelLength = (entryPtr->label == NULL) ? 0
	    : (int) strlen(entryPtr->label);
    entryPtr->accelLength = (entryPtr->accel == NULL) ? 0
	    : (int) strlen(entryPtr->accel);
    // States are compared by pointer, so the field has to hold one of the shared Uid strings. The
    // menu's active index is brought in line with whatever state was configured, in both
    // directions.
    if (entryPtr->state == vornActiveUid) {
	if (index != menuPtr->active) {
	    VornMenuSetActive(menuPtr, index);
	}
    } else {
	// The active entry was given another state. VornMenuSetActive turns only an active state into
	// normal, so a disabled state just configured survives this call.
	if (index == menuPtr->active) {
	    VornMenuSetActive(menuPtr, -1);
	}
	if (entryPtr->state != vornNormalUid
		&& entryPtr->state != vornDisabledUid) {
	    // The message uses the bad value, so it has to be built before the state is put back to
	    // normal.
	    Tcl_AppendResult(interp, "bad state value \"", entryPtr->state,
		    "\":  must be normal, active, or disabled", NULL);
	    entryPtr->state = vornNormalUid;
	    if (keptName != NULL) {
		ckfree(keptName);
	    }
	    return TCL_ERROR;
	}
    }
    // Runs once when the trace can be set. If not, Vorn_TakeBackVarName is asked to bring the kept
    // name back, and another pass reads and traces that variable; without a name to return to, the
    // loop ends.
    while (isVar) {
	const char *value;

	// Without these options the label serves as variable name and as on-value. CopyString gives an
	// empty string for a missing label, so later strcmp and Tcl calls get a real string.
	if (entryPtr->name == NULL) {
	    entryPtr->name = CopyString(entryPtr->label);
	}
	if (entryPtr->onValue == NULL) {
	    entryPtr->onValue = CopyString(entryPtr->label);
	}
	// The mark is worked out afresh from the variable's present value, as the entry may now follow
	// another variable or have another on-value.
	entryPtr->flags &= ~ENTRY_SELECTED;
	value = Tcl_GetVar(interp, entryPtr->name, TCL_GLOBAL_ONLY);
	// A missing variable is created, with the off-value for a checkbutton and an empty string for
	// a radiobutton. This happens before the trace is set, so the write does not call MenuVarProc
	// for this entry.
	if (value == NULL) {
	    Tcl_SetVar(interp, entryPtr->name,
		    entryPtr->type == CHECK_BUTTON_ENTRY
		    ? entryPtr->offValue : "", TCL_GLOBAL_ONLY);
	} else if (strcmp(value, entryPtr->onValue) == 0) {
	    entryPtr->flags |= ENTRY_SELECTED;
	}

	if (Tcl_TraceVar(interp, entryPtr->name, TRACE_FLAGS, MenuVarProc,
		entryPtr) == TCL_OK) {
	    break;
	}

	/* A variable in a namespace that does not exist cannot be traced. */
	if (errorState == NULL) {
	    errorState = Tcl_SaveInterpState(interp, TCL_ERROR);
	}
	if (!Vorn_TakeBackVarName(&entryPtr->name, &keptName)) {
	    break;
	}
    }
    if (keptName != NULL) {
	ckfree(keptName);
    }
    VornMenuScheduleGeometry(menuPtr);
    VornMenuScheduleDisplay(menuPtr, entryPtr);
    // Restoring the saved state brings back its message and returns the TCL_ERROR it was saved
    // with, even if the old variable is traced again by now.
    return (errorState != NULL) ? Tcl_RestoreInterpState(interp, errorState)
	    : TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * VornMenuSetActive --
 *	Makes entry index (-1: none) the active one and schedules the two
 *	entries concerned for drawing.
 *----------------------------------------------------------------------
 */

void
VornMenuSetActive(MenuWidget *menuPtr, int index)
{
    // Only an active state is turned back to normal, so an entry that has just been disabled stays
    // disabled. The index must be -1 or a valid slot; whether the entry may become active is left
    // to the caller, as ActivateCmd does.
    if (menuPtr->active >= 0) {
	MenuEntry *oldPtr = menuPtr->entries[menuPtr->active];

	if (oldPtr->state == vornActiveUid) {
	    oldPtr->state = vornNormalUid;
	}
	VornMenuScheduleDisplay(menuPtr, oldPtr);
    }
    menuPtr->active = index;
    if (index >= 0) {
	menuPtr->entries[index]->state = vornActiveUid;
	VornMenuScheduleDisplay(menuPtr, menuPtr->entries[index]);
    }
}

/*
 *----------------------------------------------------------------------
 * MenuVarProc --
 *	Trace of a checkbutton or radiobutton entry's variable: follows
 *	its value with the selection mark; after an unset the trace is set
 *	again (the variable is not re-created).
 *----------------------------------------------------------------------
 */

static char *
MenuVarProc(ClientData clientData, Tcl_Interp *interp, const char *,
	const char *, int flags)
{
    MenuEntry *entryPtr = (MenuEntry *) clientData;
    MenuWidget *menuPtr = entryPtr->menu;

    if (flags & TCL_TRACE_UNSETS) {
	entryPtr->flags &= ~ENTRY_SELECTED;
	// Tcl removes the traces of an unset variable and says so with TCL_TRACE_DESTROYED. Setting
	// the trace again lets the entry notice when the variable is created later. In an interpreter
	// that is going away this is left out.
	if ((flags & TCL_TRACE_DESTROYED) && !(flags & TCL_INTERP_DESTROYED)) {
	    Tcl_TraceVar(interp, entryPtr->name, TRACE_FLAGS, MenuVarProc,
		    entryPtr);
	}
    } else {
	const char *value = Tcl_GetVar(interp, entryPtr->name,
		TCL_GLOBAL_ONLY);

	// The variable may be unreadable as a scalar, for instance when it is an array; it then counts
	// as empty.
	if (value == NULL) {
	    value = "";
	}
	// A redraw is asked for only when the mark changes. With radiobuttons a, b and c on one
	// variable and a selected, writing "b" clears a, marks b, and leaves c by the early return.
	// Returning NULL tells Tcl that the trace raised no error.
	if (strcmp(value, entryPtr->onValue) == 0) {
	    if (entryPtr->flags & ENTRY_SELECTED) {
		return NULL;
	    }
	    entryPtr->flags |= ENTRY_SELECTED;
	} else {
	    if (!(entryPtr->flags & ENTRY_SELECTED)) {
		return NULL;
	    }
	    entryPtr->flags &= ~ENTRY_SELECTED;
	}
    }
    VornMenuScheduleDisplay(menuPtr, NULL);
    return NULL;
}

/*
 *----------------------------------------------------------------------
 * DestroyMenuEntry --
 *	Deferred-free procedure of an entry: unposts its cascade, removes
 *	its variable trace and frees it.
 *----------------------------------------------------------------------
 */

static void
DestroyMenuEntry(char *memPtr)
{
    MenuEntry *entryPtr = (MenuEntry *) memPtr;
    // The menu record is read here, so it must outlive its entries; DestroyMenu therefore frees
    // them before itself.
    MenuWidget *menuPtr = entryPtr->menu;
    Tcl_Interp *interp = menuPtr->widget.interp;

    if (menuPtr->postedCascade == entryPtr) {
	// A deleted interpreter can no longer run the unposting, so just the pointer is cleared.
	// Otherwise the result is reset, because nobody is waiting for a message from a deferred free.
	if (Tcl_InterpDeleted(interp)) {
	    menuPtr->postedCascade = NULL;
	} else {
	    VornMenuPostCascade(interp, menuPtr, NULL);
	    Tcl_ResetResult(interp);
	}
    }
    // Must come before the options are freed, since the name is needed to find the trace. A trace
    // left behind would call MenuVarProc with a freed entry.
    if ((entryPtr->type == CHECK_BUTTON_ENTRY
	    || entryPtr->type == RADIO_BUTTON_ENTRY)
	    && entryPtr->name != NULL) {
	Tcl_UntraceVar(interp, entryPtr->name, TRACE_FLAGS, MenuVarProc,
		entryPtr);
    }
    // The kind bit limits the freeing to this entry's rows; name and onValue appear in several
    // rows for different kinds.
    Vorn_FreeOptions(entrySpecs, (char *) entryPtr,
	    VORN_CONFIG_USER_BIT << entryPtr->type);
    ckfree(entryPtr);
}

/*
 * At the Destroy event: the entries' traces go with the window, so that
 * no variable change reaches a menu that is being freed.
 */

static void
UntraceMenu(VornWidget *widgetPtr)
{
    MenuWidget *menuPtr = (MenuWidget *) widgetPtr;

    // The idle call holds a bare pointer to the menu record, so a pending one is cancelled before
    // the record can be freed. The flag is cleared with it, keeping it true that the flag means a
    // queued call.
    if (menuPtr->widget.flags & RESIZE_PENDING) {
	Tcl_CancelIdleCall(VornMenuComputeGeometry, menuPtr);
	menuPtr->widget.flags &= ~RESIZE_PENDING;
    }
}

/*
 *----------------------------------------------------------------------
 * DestroyMenu --
 *	Deferred-free procedure of the menu: its entries, options and
 *	record.
 *----------------------------------------------------------------------
 */

static void
DestroyMenu(char *memPtr)
{
    MenuWidget *menuPtr = (MenuWidget *) memPtr;

    // Called directly instead of through Tcl_EventuallyFree, so that each entry is gone while the
    // menu record it refers to still exists.
    for (int i = 0; i < menuPtr->numEntries; i++) {
	DestroyMenuEntry((char *) menuPtr->entries[i]);
    }
    if (menuPtr->entries != NULL) {
	ckfree(menuPtr->entries);
    }
    if (menuPtr->prevFocus != NULL) {
	ckfree(menuPtr->prevFocus);
    }
    Vorn_FreeOptions(menuSpecs, (char *) menuPtr, 0);
    ckfree(menuPtr);
}

/*
 * Parses argv[2] as an entry index into *indexPtr, after checking that
 * there are argc words. Returns a Tcl code.
 */

static int
IndexArg(MenuWidget *menuPtr, Tcl_Interp *interp, int argc,
	const char *argv[], int wanted, const char *form, int *indexPtr)
{
    if (argc != wanted) {
	return Vorn_WidgetWrongArgs(interp, argv, form);
    }
    // argv[2] is read only after the count is known to be right. lastOK is 0, so "end" means the
    // last entry here. Success may still give -1, which each caller handles itself.
    return VornMenuParseIndex(interp, menuPtr, argv[2], 0, indexPtr);
}

static int
ActivateCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    MenuWidget *menuPtr = (MenuWidget *) widgetPtr;
    int index;

    if (IndexArg(menuPtr, interp, argc, argv, 3, " activate index", &index)
	    != TCL_OK) {
	return TCL_ERROR;
    }
    if (index != menuPtr->active) {
	// Asking for a separator or a disabled entry clears the active entry instead of failing: with
	// entry 1 active, activating a disabled entry 3 leaves none active.
	if (index >= 0 && (menuPtr->entries[index]->type == SEPARATOR_ENTRY
		|| menuPtr->entries[index]->state == vornDisabledUid)) {
	    index = -1;
	}
	VornMenuSetActive(menuPtr, index);
    }
    return TCL_OK;
}

static int
AddCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    if (argc < 3) {
	return Vorn_WidgetWrongArgs(interp, argv, " add type ?options?");
    }
    // Drops the path name and the subcommand, so argv[0] in InsertMenuEntry is the type word and
    // the options follow. InsertCmd drops the index as well.
    return InsertMenuEntry(interp, (MenuWidget *) widgetPtr, NULL, argc - 2,
	    argv + 2);
}

static int
InsertCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    if (argc < 4) {
	return Vorn_WidgetWrongArgs(interp, argv,
		" insert index type ?options?");
    }
    return InsertMenuEntry(interp, (MenuWidget *) widgetPtr, argv[2],
	    argc - 3, argv + 3);
}

/*
 *----------------------------------------------------------------------
 * DeleteCmd --
 *	delete first ?last?: frees the entries (deferred, an invoke may
 *	hold one) and closes the gap.
 *----------------------------------------------------------------------
 */

static int
DeleteCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    MenuWidget *menuPtr = (MenuWidget *) widgetPtr;
    int first, last;

    if (argc != 3 && argc != 4) {
	return Vorn_WidgetWrongArgs(interp, argv, " delete first ?last?");
    }
    if (VornMenuParseIndex(interp, menuPtr, argv[2], 0, &first) != TCL_OK) {
	return TCL_ERROR;
    }
    // With one index the range is that single entry.
    last = first;
    if (argc == 4 && VornMenuParseIndex(interp, menuPtr, argv[3], 0, &last)
	    != TCL_OK) {
	return TCL_ERROR;
    }
    // An index of -1 or a reversed range deletes nothing and still succeeds. Past this test both
    // ends are valid slots and the count is at least one.
    if (first < 0 || first > last) {
	return TCL_OK;
    }
    // The pointers must be handed over while they are still in their slots, before
    // RemoveEntrySlots overwrites them. An entry under Tcl_Preserve, as in InvokeCmd, is freed at
    // its last release.
    for (int i = first; i <= last; i++) {
	Tcl_EventuallyFree(menuPtr->entries[i], DestroyMenuEntry);
    }
    RemoveEntrySlots(menuPtr, first, last - first + 1);
    VornMenuScheduleGeometry(menuPtr);
    return TCL_OK;
}

static int
EntryCgetCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    MenuWidget *menuPtr = (MenuWidget *) widgetPtr;
    MenuEntry *entryPtr;
    int index, code;

    if (argc != 4) {
	return Vorn_WidgetWrongArgs(interp, argv, " entrycget index option");
    }
    if (VornMenuParseIndex(interp, menuPtr, argv[2], 0, &index) != TCL_OK) {
	return TCL_ERROR;
    }
    // No entry gives an empty result and no error, as in EntryConfigureCmd and TypeCmd.
    if (index < 0) {
	return TCL_OK;
    }
    entryPtr = menuPtr->entries[index];
    Tcl_Preserve(entryPtr);
    code = Vorn_ConfigureValue(interp, widgetPtr->window, entrySpecs,
	    (char *) entryPtr, argv[3], VORN_CONFIG_USER_BIT << entryPtr->type);
    Tcl_Release(entryPtr);
    return code;
}

static int
EntryConfigureCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    MenuWidget *menuPtr = (MenuWidget *) widgetPtr;
    MenuEntry *entryPtr;
    int index, code, mask;

    if (argc < 3) {
	return Vorn_WidgetWrongArgs(interp, argv,
		" entryconfigure index ?option value ...?");
    }
    if (VornMenuParseIndex(interp, menuPtr, argv[2], 0, &index) != TCL_OK) {
	return TCL_ERROR;
    }
    if (index < 0) {
	return TCL_OK;
    }
    entryPtr = menuPtr->entries[index];
    mask = VORN_CONFIG_USER_BIT << entryPtr->type;
    Tcl_Preserve(entryPtr);
    // Three words ask for all options and four for a single one; five or more set values.
    // VORN_CONFIG_ARGV_ONLY keeps options that are not named from falling back to their defaults.
    if (argc <= 4) {
	code = Vorn_ConfigureInfo(interp, widgetPtr->window, entrySpecs,
		(char *) entryPtr, argc == 4 ? argv[3] : NULL, mask);
    } else {
	code = ApplyMenuEntryOptions(interp, menuPtr, entryPtr, index,
		argc - 3, argv + 3, mask | VORN_CONFIG_ARGV_ONLY);
    }
    Tcl_Release(entryPtr);
    return code;
}

static int
IndexCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    int index;

    if (IndexArg((MenuWidget *) widgetPtr, interp, argc, argv, 3,
	    " index string", &index) != TCL_OK) {
	return TCL_ERROR;
    }
    // VornMenuParseIndex accepts "none" in turn, so a script can pass this result back as an
    // index.
    if (index < 0) {
	Tcl_SetResult(interp, (char *) "none", TCL_STATIC);
    } else {
	Tcl_SetObjResult(interp, Tcl_NewIntObj(index));
    }
    return TCL_OK;
}

static int
TypeCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    MenuWidget *menuPtr = (MenuWidget *) widgetPtr;
    int index;

    if (IndexArg(menuPtr, interp, argc, argv, 3, " type index", &index)
	    != TCL_OK) {
	return TCL_ERROR;
    }
    if (index >= 0) {
	// The names are constants that are never freed, which TCL_STATIC requires.
	Tcl_SetResult(interp,
		(char *) typeNames[menuPtr->entries[index]->type], TCL_STATIC);
    }
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * InvokeCmd --
 *	invoke index: sets the entry's variable, runs its command and
 *	posts its cascade. The entry is held, since the command may delete
 *	it or destroy the menu. Returns the command's or the post's code.
 *----------------------------------------------------------------------
 */

static int
InvokeCmd(VornWidget *widgetPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    MenuWidget *menuPtr = (MenuWidget *) widgetPtr;
    MenuEntry *entryPtr;
    int index, code = TCL_OK;

    if (IndexArg(menuPtr, interp, argc, argv, 3, " invoke index", &index)
	    != TCL_OK) {
	return TCL_ERROR;
    }
    // Nothing to invoke is no error. A separator passes this test, but no option can give it a
    // command, so it falls through without effect.
    if (index < 0 || menuPtr->entries[index]->state == vornDisabledUid) {
	return TCL_OK;
    }
    entryPtr = menuPtr->entries[index];
    Tcl_Preserve(entryPtr);
    if (entryPtr->type == CHECK_BUTTON_ENTRY
	    || entryPtr->type == RADIO_BUTTON_ENTRY) {
	// A radiobutton writes its on-value each time, while a checkbutton toggles: with the default
	// values a marked one writes "0" and an unmarked one "1". The mark itself is not changed here;
	// the write fires MenuVarProc, which does it.
	const char *value = entryPtr->onValue;

	if (entryPtr->type == CHECK_BUTTON_ENTRY
		&& (entryPtr->flags & ENTRY_SELECTED)) {
	    value = entryPtr->offValue;
	}
	// Done before the command runs, so that the command sees the new value. If the write fails,
	// for example because a write trace refuses it, the command is skipped and Tcl's message is
	// returned.
	if (Tcl_SetVar(interp, entryPtr->name, value,
		TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG) == NULL) {
	    code = TCL_ERROR;
	}
    }
    if (code == TCL_OK && entryPtr->command != NULL) {
	code = Vorn_GlobalEvalCopy(interp, entryPtr->command);
    }

    /* The command may have destroyed the menu or deleted the entry. */
    if (code == TCL_OK && entryPtr->type == CASCADE_ENTRY
	    && menuPtr->widget.window != NULL) {
	// The entry is looked up by its pointer, as its index may have changed. While it is preserved
	// its memory cannot be reused for a new entry, so an equal pointer means the same entry.
	int stillThere = 0;

	for (int i = 0; i < menuPtr->numEntries; i++) {
	    stillThere |= (menuPtr->entries[i] == entryPtr);
	}
	if (stillThere) {
	    code = VornMenuPostCascade(interp, menuPtr, entryPtr);
	}
    }
    // If the command deleted the entry, this release is what frees it, so entryPtr must not be
    // used after this line.
    Tcl_Release(entryPtr);
    return code;
}
