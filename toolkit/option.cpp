/*
 * option.cpp --
 *
 *	The option database: per application, a tree of entries built from
 *	patterns over the window hierarchy (such as "*Button.background"),
 *	each with a priority; the `option` command that fills and queries
 *	it; option files. Lookups go through process-wide search stacks
 *	that describe one window (the cached window) and its ancestors, so
 *	that repeated lookups for one window, or for siblings, are cheap.
 *
 *	An array of the tree holds at most one element for each field and
 *	set of flags; arrays that grow large index their elements by field,
 *	and the search stacks hold arrays, not elements. So building the
 *	stacks for a window and looking an option up cost one probe per
 *	array on the stacks, however many entries those arrays hold that
 *	do not match.
 */

#include <errno.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "toolkit.h"

/*
 * Entry flags. They also number the eight search stacks.
 */

#define ENTRY_IS_CLASS		0x1	/* Field begins with a capital. */
#define ENTRY_IS_NODE		0x2	/* More fields follow. */
#define ENTRY_IS_WILDCARD	0x4	/* Field was preceded by "*". */

#define NUM_STACKS		8

/*
 * A priority holds the level (0 to 100) above a serial number of 56 bits,
 * so that entries of one level are ordered by the time they were added
 * and no number of additions reaches into the level.
 */

#define LEVEL_SHIFT		56
#define SERIAL_MAX		((((Tcl_WideInt) 1) << LEVEL_SHIFT) - 1)
#define MAX_LEVEL		100

/* Only this many characters of a pattern field count. */

#define MAX_FIELD_CHARS		100

/* Initial sizes of the arrays. */

#define ROOT_SIZE		20
#define NODE_SIZE		5
#define STACK_SIZE		10
#define LEVELS_SIZE		5

/*
 * An array gets its index of fields when it reaches this many elements;
 * smaller ones are searched element by element.
 */

#define INDEX_MIN		8

struct OptionEntryArray;

typedef struct OptionEntry {
    VornUid fieldUid;		/* One field of the pattern. */
    union {
	struct OptionEntryArray *children;	/* Node. */
	VornUid value;				/* Leaf. */
    } content;
    Tcl_WideInt priority;	/* (level << LEVEL_SHIFT) + serial. */
    int flags;
    int nextSameField;		/* In an indexed array: the element before
				 * this one with the same field, or -1. */
} OptionEntry;

/*
 * An array of entries; the elements follow the header in the same block.
 * No two elements have both the same field and the same flags. Once the
 * array is indexed, fieldIndex maps a field uid to the last element with
 * that field, which chains to the others through nextSameField (at most
 * one per set of flags, so eight).
 */

typedef struct OptionEntryArray {
    int capacity;		/* Slots. */
    int count;			/* Slots in use, the first ones. */
    int flagsPresent;		/* Bit f set: an element has flags f. */
    Tcl_HashTable *fieldIndex;	/* Field uid -> element number; NULL
				 * while the array is small. */
} OptionEntryArray;

#define ELEMENTS(arrayPtr)	((OptionEntry *) ((arrayPtr) + 1))

/*
 * A search stack: the arrays pushed for it, in the order pushed. Stack f
 * stands for the elements with flags f of these arrays, in that order.
 */

typedef struct OptionStack {
    int capacity;		/* Slots. */
    int count;			/* Arrays on the stack. */
    OptionEntryArray **arrays;
} OptionStack;

typedef struct OptionStackLevel {
    VornWindow *window;		/* The window of this level. */
    int stackCounts[NUM_STACKS];	/* Stack sizes when the level began. */
} OptionStackLevel;

/*
 * The search state, shared by the whole process. Levels 1 to cachedDepth
 * hold the cached window's ancestors, the main window at level 1; the
 * leaves that apply to the cached window itself are on stacks 0 and 1.
 * The stacks point into the tree: whatever changes or frees the tree
 * forgets the cached window, and the stacks are then rebuilt from the
 * root before they are read again.
 */

static OptionStack stacks[NUM_STACKS];
static OptionStackLevel *levels = NULL;
static int numLevels = 0;
static int cachedDepth = -1;
static VornWindow *cachedWindow = NULL;
static Tcl_WideInt serial = 0;
static OptionEntry noMatch;

static OptionEntryArray *NewOptionArray(int capacity);
static OptionEntryArray *AppendOptionEntry(OptionEntryArray *arrayPtr,
		    const OptionEntry *entryPtr);
static void	IndexOptionEntry(OptionEntryArray *arrayPtr, int i);
static OptionEntry *FindOptionEntry(OptionEntryArray *arrayPtr, VornUid uid,
		    int flags);
static void	PushArray(OptionStack *stackPtr, OptionEntryArray *arrayPtr);
static void	SetStackCount(OptionStack *stackPtr, int count);
static void	InitOptionTree(VornMainInfo *mainPtr);
static void	FreeOptionArray(OptionEntryArray *arrayPtr);
static void	InsertOptionEntry(VornWindow *winPtr, const char *pattern,
		    const char *value, int priority);
static int	GetPriorityLevel(Tcl_Interp *interp, const char *string);
static int	LoadOptionFile(Tcl_Interp *interp, VornWindow *winPtr,
		    const char *fileName, int priority);
static int	ParseOptionText(Tcl_Interp *interp, VornWindow *winPtr,
		    char *string, int priority);
static void	BuildSearchStacks(VornWindow *winPtr, int leaf);
static void	PushEntries(OptionEntryArray *arrayPtr, int leaf);
static void	ForgetLevels(int level);

/*
 *----------------------------------------------------------------------
 * NewOptionArray --
 *	Returns a new, empty array with room for capacity elements.
 *----------------------------------------------------------------------
 */

static OptionEntryArray *
NewOptionArray(int capacity)
{
    OptionEntryArray *arrayPtr = (OptionEntryArray *) ckalloc(
	    sizeof(OptionEntryArray) + capacity * sizeof(OptionEntry));

    arrayPtr->capacity = capacity;
    arrayPtr->count = 0;
    arrayPtr->flagsPresent = 0;
    arrayPtr->fieldIndex = NULL;
    return arrayPtr;
}

/*
 *----------------------------------------------------------------------
 * AppendOptionEntry --
 *	Copies an entry into the first free slot of an array, doubling the
 *	array first when it is full, and indexes it (indexing the whole
 *	array when it reaches INDEX_MIN elements). The caller has made sure
 *	that no element has the same field and flags. Returns the array,
 *	which may have moved: the caller stores it back where it came from.
 *----------------------------------------------------------------------
 */

static OptionEntryArray *
AppendOptionEntry(OptionEntryArray *arrayPtr, const OptionEntry *entryPtr)
{
    OptionEntry *slotPtr;

    VORN_ASSERT(FindOptionEntry(arrayPtr, entryPtr->fieldUid,
	    entryPtr->flags) == NULL, "AppendOptionEntry");
    if (arrayPtr->count >= arrayPtr->capacity) {
	arrayPtr->capacity *= 2;
	arrayPtr = (OptionEntryArray *) ckrealloc(arrayPtr,
		sizeof(OptionEntryArray)
		+ arrayPtr->capacity * sizeof(OptionEntry));
    }
    slotPtr = ELEMENTS(arrayPtr) + arrayPtr->count;
    *slotPtr = *entryPtr;
    slotPtr->nextSameField = -1;
    arrayPtr->count++;
    arrayPtr->flagsPresent |= 1 << entryPtr->flags;

    if (arrayPtr->fieldIndex != NULL) {
	IndexOptionEntry(arrayPtr, arrayPtr->count - 1);
    } else if (arrayPtr->count >= INDEX_MIN) {
	arrayPtr->fieldIndex = (Tcl_HashTable *) ckalloc(
		sizeof(Tcl_HashTable));
	Tcl_InitHashTable(arrayPtr->fieldIndex, TCL_ONE_WORD_KEYS);
	for (int i = 0; i < arrayPtr->count; i++) {
	    IndexOptionEntry(arrayPtr, i);
	}
    }
    return arrayPtr;
}

/*
 * Enters element i of an indexed array into the index of fields, in
 * front of the elements with the same field.
 */

static void
IndexOptionEntry(OptionEntryArray *arrayPtr, int i)
{
    OptionEntry *entryPtr = ELEMENTS(arrayPtr) + i;
    Tcl_HashEntry *hPtr;
    int isNew;

    hPtr = Tcl_CreateHashEntry(arrayPtr->fieldIndex,
	    (const char *) entryPtr->fieldUid, &isNew);
    entryPtr->nextSameField = isNew ? -1 : (int) (intptr_t)
	    Tcl_GetHashValue(hPtr);
    Tcl_SetHashValue(hPtr, (ClientData) (intptr_t) i);
}

/*
 *----------------------------------------------------------------------
 * FindOptionEntry --
 *	Returns the element of an array with the given field and flags, or
 *	NULL when it has none. Reads the index when the array has one.
 *----------------------------------------------------------------------
 */

static OptionEntry *
FindOptionEntry(OptionEntryArray *arrayPtr, VornUid uid, int flags)
{
    OptionEntry *elements = ELEMENTS(arrayPtr);

    if (!(arrayPtr->flagsPresent & (1 << flags))) {
	return NULL;
    }
    if (arrayPtr->fieldIndex != NULL) {
	Tcl_HashEntry *hPtr = Tcl_FindHashEntry(arrayPtr->fieldIndex,
		(const char *) uid);

	if (hPtr == NULL) {
	    return NULL;
	}
	for (int i = (int) (intptr_t) Tcl_GetHashValue(hPtr); i >= 0;
		i = elements[i].nextSameField) {
	    if (elements[i].flags == flags) {
		return elements + i;
	    }
	}
	return NULL;
    }
    for (int i = 0; i < arrayPtr->count; i++) {
	if (elements[i].fieldUid == uid && elements[i].flags == flags) {
	    return elements + i;
	}
    }
    return NULL;
}

/*
 * Pushes an array onto a search stack, doubling the stack when full.
 */

static void
PushArray(OptionStack *stackPtr, OptionEntryArray *arrayPtr)
{
    if (stackPtr->count >= stackPtr->capacity) {
	stackPtr->capacity *= 2;
	stackPtr->arrays = (OptionEntryArray **) ckrealloc(stackPtr->arrays,
		stackPtr->capacity * sizeof(OptionEntryArray *));
    }
    stackPtr->arrays[stackPtr->count++] = arrayPtr;
}

/*
 * Cuts a search stack back to (or empties it to) count arrays.
 */

static void
SetStackCount(OptionStack *stackPtr, int count)
{
    VORN_ASSERT(count >= 0 && count <= stackPtr->count, "SetStackCount");
    stackPtr->count = count;
}

/*
 * Forgets the cached levels from level up: their windows leave the
 * cache, and every search stack is cut back to its size when that level
 * began.
 */

static void
ForgetLevels(int level)
{
    for (int i = cachedDepth; i >= level; i--) {
	levels[i].window->optionLevel = -1;
    }
    cachedDepth = level - 1;
    for (int i = 0; i < NUM_STACKS; i++) {
	SetStackCount(&stacks[i], levels[level].stackCounts[i]);
    }
}

/*
 *----------------------------------------------------------------------
 * InitOptionTree --
 *	Creates the process-wide search structures on first use, and the
 *	application's root array unless it exists or "." is dying (its tree
 *	is freed then and must not come back).
 *----------------------------------------------------------------------
 */

static void
InitOptionTree(VornMainInfo *mainPtr)
{
    if (levels == NULL) {
	for (int i = 0; i < NUM_STACKS; i++) {
	    stacks[i].capacity = STACK_SIZE;
	    stacks[i].count = 0;
	    stacks[i].arrays = (OptionEntryArray **) ckalloc(
		    STACK_SIZE * sizeof(OptionEntryArray *));
	}
	numLevels = LEVELS_SIZE;
	levels = (OptionStackLevel *) ckalloc(numLevels
		* sizeof(OptionStackLevel));
	memset(levels, 0, numLevels * sizeof(OptionStackLevel));
	cachedDepth = -1;
	noMatch.fieldUid = NULL;
	noMatch.content.value = NULL;
	noMatch.priority = -1;
	noMatch.flags = 0;
    }
    if (mainPtr->optionRootPtr == NULL
	    && !(mainPtr->winPtr->flags & VORN_DESTROY_SENT)) {
	mainPtr->optionRootPtr = NewOptionArray(ROOT_SIZE);
    }
}

/*
 *----------------------------------------------------------------------
 * FreeOptionArray --
 *	Frees an array and, recursively, the child arrays of its nodes.
 *	Values are uids and stay.
 *----------------------------------------------------------------------
 */

static void
FreeOptionArray(OptionEntryArray *arrayPtr)
{
    OptionEntry *entryPtr = ELEMENTS(arrayPtr);

    for (int i = 0; i < arrayPtr->count; i++, entryPtr++) {
	if (entryPtr->flags & ENTRY_IS_NODE) {
	    FreeOptionArray(entryPtr->content.children);
	}
    }
    if (arrayPtr->fieldIndex != NULL) {
	Tcl_DeleteHashTable(arrayPtr->fieldIndex);
	ckfree(arrayPtr->fieldIndex);
    }
    ckfree(arrayPtr);
}

/*
 *----------------------------------------------------------------------
 * InsertOptionEntry --
 *	Adds the entry pattern: value at a priority level (clamped to 0 to
 *	100) to the tree of the window's application. A pattern whose
 *	first field is neither the main window's name nor its class, and
 *	has no "*", cannot apply and is dropped. An existing leaf for the
 *	same pattern takes the new value when the new priority is higher.
 *	Forgets the cached window.
 *----------------------------------------------------------------------
 */

static void
InsertOptionEntry(VornWindow *winPtr, const char *pattern, const char *value,
	int priority)
{
    VornMainInfo *mainPtr = winPtr->mainPtr;
    VornWindow *mainWin = mainPtr->winPtr;
    OptionEntryArray *arrayPtr;
    OptionEntry *holderPtr = NULL;	/* Node holding arrayPtr; NULL: root. */
    OptionEntry newEntry;
    Tcl_DString field;
    const char *p = pattern;
    int first = 1;

    InitOptionTree(mainPtr);
    if (mainPtr->optionRootPtr == NULL) {
	return;
    }
    cachedWindow = NULL;

    if (priority < 0) {
	priority = 0;
    } else if (priority > MAX_LEVEL) {
	priority = MAX_LEVEL;
    }
    newEntry.priority = (((Tcl_WideInt) priority) << LEVEL_SHIFT) + serial;
    if (serial < SERIAL_MAX) {
	serial++;
    }

    arrayPtr = (OptionEntryArray *) mainPtr->optionRootPtr;
    Tcl_DStringInit(&field);
    for (;;) {
	const char *start, *end;
	OptionEntry *entryPtr;
	int chars = 0;

	newEntry.flags = 0;
	if (*p == '*') {
	    newEntry.flags |= ENTRY_IS_WILDCARD;
	    p++;
	}
	start = p;
	end = NULL;
	while (*p != '\0' && *p != '.' && *p != '*') {
	    if ((*p & 0xc0) != 0x80) {
		if (chars == MAX_FIELD_CHARS) {
		    end = p;
		}
		chars++;
	    }
	    p++;
	}
	if (end == NULL) {
	    end = p;
	}
	if (*start >= 'A' && *start <= 'Z') {
	    newEntry.flags |= ENTRY_IS_CLASS;
	}
	Tcl_DStringSetLength(&field, 0);
	Tcl_DStringAppend(&field, start, (int) (end - start));
	newEntry.fieldUid = Vorn_GetUid(Tcl_DStringValue(&field));

	if (*p == '\0') {
	    break;
	}

	/*
	 * A node: find or make it, then descend into its children.
	 */

	newEntry.flags |= ENTRY_IS_NODE;
	if (first && !(newEntry.flags & ENTRY_IS_WILDCARD)
		&& newEntry.fieldUid != mainWin->nameUid
		&& newEntry.fieldUid != mainWin->classUid) {
	    Tcl_DStringFree(&field);
	    return;
	}
	first = 0;
	entryPtr = FindOptionEntry(arrayPtr, newEntry.fieldUid,
		newEntry.flags);
	if (entryPtr == NULL) {
	    int i = arrayPtr->count;

	    newEntry.content.children = NewOptionArray(NODE_SIZE);
	    arrayPtr = AppendOptionEntry(arrayPtr, &newEntry);
	    if (holderPtr == NULL) {
		mainPtr->optionRootPtr = arrayPtr;
	    } else {
		holderPtr->content.children = arrayPtr;
	    }
	    entryPtr = ELEMENTS(arrayPtr) + i;
	}
	holderPtr = entryPtr;
	arrayPtr = entryPtr->content.children;
	if (*p == '.') {
	    p++;
	}
    }
    Tcl_DStringFree(&field);

    /*
     * The last field is a leaf.
     */

    OptionEntry *entryPtr = FindOptionEntry(arrayPtr, newEntry.fieldUid,
	    newEntry.flags);
    if (entryPtr != NULL) {
	if (newEntry.priority > entryPtr->priority) {
	    entryPtr->content.value = Vorn_GetUid(value);
	    entryPtr->priority = newEntry.priority;
	}
	return;
    }
    newEntry.content.value = Vorn_GetUid(value);
    arrayPtr = AppendOptionEntry(arrayPtr, &newEntry);
    if (holderPtr == NULL) {
	mainPtr->optionRootPtr = arrayPtr;
    } else {
	holderPtr->content.children = arrayPtr;
    }
}

/*
 *----------------------------------------------------------------------
 * GetPriorityLevel --
 *	Returns the level named by a priority word (any prefix of
 *	widgetDefault, startupFile, userDefault, interactive) or given as
 *	a number from 0 to 100; -1 with a message in the interpreter for
 *	anything else.
 *----------------------------------------------------------------------
 */

static int
GetPriorityLevel(Tcl_Interp *interp, const char *string)
{
    size_t length = strlen(string);
    char c = string[0];

    if (c == 'w' && strncmp(string, "widgetDefault", length) == 0) {
	return 20;
    } else if (c == 's' && strncmp(string, "startupFile", length) == 0) {
	return 40;
    } else if (c == 'u' && strncmp(string, "userDefault", length) == 0) {
	return 60;
    } else if (c == 'i' && strncmp(string, "interactive", length) == 0) {
	return 80;
    }
    if (c >= '0' && c <= '9') {
	char *end;
	unsigned long level;

	errno = 0;
	level = strtoul(string, &end, 0);
	if (end != string && *end == '\0' && errno == 0
		&& level <= MAX_LEVEL) {
	    return (int) level;
	}
    }
    Tcl_AppendResult(interp, "bad priority level \"", string,
	    "\": must be widgetDefault, startupFile, userDefault, ",
	    "interactive, or a number between 0 and 100", NULL);
    return -1;
}

/*
 *----------------------------------------------------------------------
 * LoadOptionFile --
 *	Reads an option file as bytes, without translation, and adds its
 *	entries at the given priority. Carriage returns that end lines
 *	are dropped, so files with CR LF line ends read as with LF.
 *	Returns TCL_OK, or TCL_ERROR with a message.
 *----------------------------------------------------------------------
 */

static int
LoadOptionFile(Tcl_Interp *interp, VornWindow *winPtr, const char *fileName,
	int priority)
{
    Tcl_DString newName;
    const char *realName;
    Tcl_Channel chan;
    Tcl_WideInt size;
    char *buffer, *src, *dst;
    int count, result;

    realName = Tcl_TranslateFileName(interp, fileName, &newName);
    if (realName == NULL) {
	return TCL_ERROR;
    }
    chan = Tcl_OpenFileChannel(interp, realName, "r", 0);
    Tcl_DStringFree(&newName);
    if (chan == NULL) {
	return TCL_ERROR;
    }
    Tcl_SetChannelOption(NULL, chan, "-translation", "binary");

    size = Tcl_Seek(chan, 0, SEEK_END);
    if (size < 0) {
	Tcl_Close(NULL, chan);
	Tcl_AppendResult(interp, "error getting file size of \"", fileName,
		"\"", NULL);
	return TCL_ERROR;
    }
    if (size >= INT_MAX || Tcl_Seek(chan, 0, SEEK_SET) != 0) {
	Tcl_Close(NULL, chan);
	Tcl_AppendResult(interp, "error reading file \"", fileName, "\"",
		NULL);
	return TCL_ERROR;
    }
    buffer = (char *) ckalloc((int) size + 1);
    count = Tcl_Read(chan, buffer, (int) size);
    Tcl_Close(NULL, chan);
    if (count != (int) size) {
	ckfree(buffer);
	Tcl_AppendResult(interp, "error reading file \"", fileName, "\"",
		NULL);
	return TCL_ERROR;
    }
    buffer[count] = '\0';

    for (src = dst = buffer; *src != '\0'; src++) {
	if (src[0] != '\r' || src[1] != '\n') {
	    *dst++ = *src;
	}
    }
    *dst = '\0';

    result = ParseOptionText(interp, winPtr, buffer, priority);
    ckfree(buffer);
    return result;
}

/*
 *----------------------------------------------------------------------
 * ParseOptionText --
 *	Adds the entries of the text of an option file, one "name: value"
 *	per line; "#" and "!" begin comment lines, and a backslash before
 *	a line feed joins lines. The text is changed in place. Returns
 *	TCL_OK, or TCL_ERROR with a message naming the line; entries
 *	before the error stay.
 *----------------------------------------------------------------------
 */

static int
ParseOptionText(Tcl_Interp *interp, VornWindow *winPtr, char *string,
	int priority)
{
    char *src = string, *dst, *name, *value;
    int lineNum = 1;

    for (;;) {
	while (*src == ' ' || *src == '\t') {
	    src++;
	}
	if (*src == '#' || *src == '!') {
	    while (*src != '\0' && *src != '\n') {
		if (src[0] == '\\' && src[1] == '\n') {
		    src++;
		    lineNum++;
		}
		src++;
	    }
	}
	if (*src == '\n') {
	    src++;
	    lineNum++;
	    continue;
	}
	if (*src == '\0') {
	    return TCL_OK;
	}

	name = dst = src;
	while (*src != ':') {
	    if (*src == '\0' || *src == '\n') {
		Tcl_SetObjResult(interp, Tcl_ObjPrintf(
			"missing colon on line %d", lineNum));
		return TCL_ERROR;
	    }
	    if (src[0] == '\\' && src[1] == '\n') {
		src += 2;
		lineNum++;
	    } else {
		*dst++ = *src++;
	    }
	}
	while (dst != name && (dst[-1] == ' ' || dst[-1] == '\t')) {
	    dst--;
	}
	*dst = '\0';
	src++;

	while (*src == ' ' || *src == '\t') {
	    src++;
	}
	if (*src == '\0') {
	    Tcl_SetObjResult(interp, Tcl_ObjPrintf(
		    "missing value on line %d", lineNum));
	    return TCL_ERROR;
	}
	value = dst = src;
	while (*src != '\n') {
	    if (*src == '\0') {
		Tcl_SetObjResult(interp, Tcl_ObjPrintf(
			"missing newline on line %d", lineNum));
		return TCL_ERROR;
	    }
	    if (src[0] == '\\' && src[1] == '\n') {
		src += 2;
		lineNum++;
	    } else {
		*dst++ = *src++;
	    }
	}
	*dst = '\0';

	InsertOptionEntry(winPtr, name, value, priority);
	src++;
	lineNum++;
    }
}

/*
 *----------------------------------------------------------------------
 * PushEntries --
 *	Puts the elements of an array on the search stacks numbered by
 *	their flags, by pushing the array onto every stack for which it
 *	has elements; onto the exact leaf stacks only when leaf is 1 (those
 *	apply to the window itself, not to its descendants).
 *----------------------------------------------------------------------
 */

static void
PushEntries(OptionEntryArray *arrayPtr, int leaf)
{
    for (int flags = 0; flags < NUM_STACKS; flags++) {
	if (!(arrayPtr->flagsPresent & (1 << flags))) {
	    continue;
	}
	if (!leaf && !(flags & (ENTRY_IS_NODE | ENTRY_IS_WILDCARD))) {
	    continue;
	}
	PushArray(&stacks[flags], arrayPtr);
    }
}

/*
 *----------------------------------------------------------------------
 * BuildSearchStacks --
 *	Makes the search stacks describe a window: those of its ancestors
 *	are kept or rebuilt, then the children of every node that matches
 *	the window's name or class are pushed (with the exact leaves when
 *	leaf is 1). The window becomes the cached window.
 *----------------------------------------------------------------------
 */

static void
BuildSearchStacks(VornWindow *winPtr, int leaf)
{
    static const int scanOrder[4] = {7, 6, 3, 2};
    VornMainInfo *mainPtr = winPtr->mainPtr;
    int level;

    InitOptionTree(mainPtr);

    if (winPtr->parentPtr != NULL) {
	level = winPtr->parentPtr->optionLevel;
	if (level == -1 || cachedWindow == NULL) {
	    BuildSearchStacks(winPtr->parentPtr, 0);
	    level = winPtr->parentPtr->optionLevel;
	}
	level++;
    } else {
	level = 1;
    }

    if (cachedDepth >= level) {
	ForgetLevels(level);
    }
    cachedDepth = level;
    winPtr->optionLevel = level;

    if (level == 1 && (cachedWindow == NULL
	    || cachedWindow->mainPtr != mainPtr)) {
	for (int i = 0; i < NUM_STACKS; i++) {
	    SetStackCount(&stacks[i], 0);
	}
	if (mainPtr->optionRootPtr != NULL) {
	    PushEntries((OptionEntryArray *) mainPtr->optionRootPtr, 0);
	}
    }

    if (level >= numLevels) {
	numLevels *= 2;
	levels = (OptionStackLevel *) ckrealloc(levels,
		numLevels * sizeof(OptionStackLevel));
    }
    levels[level].window = winPtr;
    SetStackCount(&stacks[0], 0);
    SetStackCount(&stacks[1], 0);
    for (int i = 0; i < NUM_STACKS; i++) {
	levels[level].stackCounts[i] = stacks[i].count;
    }

    /*
     * Wildcard nodes match at any depth below where they were pushed,
     * exact ones only at the level right below. An array holds at most
     * one node of a stack's flags for the identifier. Each array is read
     * again through the stack, which pushing may move.
     */

    for (int k = 0; k < 4; k++) {
	int s = scanOrder[k];
	VornUid id = (s & ENTRY_IS_CLASS) ? winPtr->classUid : winPtr->nameUid;
	int i = (s & ENTRY_IS_WILDCARD) ? 0 : levels[level - 1].stackCounts[s];
	int end = levels[level].stackCounts[s];

	for (; i < end; i++) {
	    OptionEntry *entryPtr = FindOptionEntry(stacks[s].arrays[i], id, s);

	    if (entryPtr != NULL) {
		PushEntries(entryPtr->content.children, leaf);
	    }
	}
    }
    cachedWindow = winPtr;
}

/*
 *----------------------------------------------------------------------
 * Vorn_GetOption --
 *	Returns the value of the best entry for an option name, or class
 *	(may be NULL), of a window: the matching entry of the highest
 *	priority, however specific. NULL when nothing matches.
 *----------------------------------------------------------------------
 */

VornUid
Vorn_GetOption(VornWindow *winPtr, const char *name, const char *className)
{
    static const int scanOrder[4] = {0, 4, 1, 5};
    const OptionEntry *bestPtr = &noMatch;
    VornUid nameUid, classUid;

    if (winPtr->mainPtr == NULL) {
	return NULL;
    }
    if (winPtr != cachedWindow) {
	BuildSearchStacks(winPtr, 1);
    }
    nameUid = Vorn_GetUid(name);
    classUid = (className != NULL) ? Vorn_GetUid(className) : NULL;

    /*
     * The leaf stacks by name, then by class; of entries with equal
     * priorities, the first found wins.
     */

    for (int k = 0; k < 4; k++) {
	int s = scanOrder[k];
	VornUid uid = (s & ENTRY_IS_CLASS) ? classUid : nameUid;

	if (uid == NULL) {
	    break;
	}
	for (int i = 0; i < stacks[s].count; i++) {
	    const OptionEntry *entryPtr = FindOptionEntry(stacks[s].arrays[i],
		    uid, s);

	    if (entryPtr != NULL && entryPtr->priority > bestPtr->priority) {
		bestPtr = entryPtr;
	    }
	}
    }
    return bestPtr->content.value;
}

/*
 *----------------------------------------------------------------------
 * Vorn_OptionCmd --
 *	The "option" command: add, clear, get, readfile.
 *----------------------------------------------------------------------
 */

int
Vorn_OptionCmd(ClientData clientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    VornWindow *mainWin = (VornWindow *) clientData;
    size_t length;
    char c;

    if (argc < 2) {
	Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		" cmd arg ?arg ...?\"", NULL);
	return TCL_ERROR;
    }
    c = argv[1][0];
    length = strlen(argv[1]);

    if (c == 'a' && strncmp(argv[1], "add", length) == 0) {
	int priority;

	if (argc != 4 && argc != 5) {
	    Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		    " add pattern value ?priority?\"", NULL);
	    return TCL_ERROR;
	}
	priority = GetPriorityLevel(interp,
		(argc == 5) ? argv[4] : "interactive");
	if (priority < 0) {
	    return TCL_ERROR;
	}
	InsertOptionEntry(mainWin, argv[2], argv[3], priority);
	return TCL_OK;
    } else if (c == 'c' && strncmp(argv[1], "clear", length) == 0) {
	VornMainInfo *mainPtr = mainWin->mainPtr;

	if (argc != 2) {
	    Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		    " clear\"", NULL);
	    return TCL_ERROR;
	}
	if (mainPtr->optionRootPtr != NULL) {
	    FreeOptionArray((OptionEntryArray *) mainPtr->optionRootPtr);
	    mainPtr->optionRootPtr = NULL;
	}
	cachedWindow = NULL;
	return TCL_OK;
    } else if (c == 'g' && strncmp(argv[1], "get", length) == 0) {
	VornWindow *winPtr;
	VornUid value;

	if (argc != 5) {
	    Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		    " get window name class\"", NULL);
	    return TCL_ERROR;
	}
	winPtr = Vorn_NameToWindow(interp, argv[2], mainWin);
	if (winPtr == NULL) {
	    return TCL_ERROR;
	}
	value = Vorn_GetOption(winPtr, argv[3], argv[4]);
	if (value != NULL) {
	    Tcl_SetResult(interp, (char *) value, TCL_STATIC);
	}
	return TCL_OK;
    } else if (c == 'r' && strncmp(argv[1], "readfile", length) == 0) {
	int priority;

	if (argc != 3 && argc != 4) {
	    Tcl_AppendResult(interp, "wrong # args:  should be \"", argv[0],
		    " readfile fileName ?priority?\"", NULL);
	    return TCL_ERROR;
	}
	priority = GetPriorityLevel(interp,
		(argc == 4) ? argv[3] : "interactive");
	if (priority < 0) {
	    return TCL_ERROR;
	}
	return LoadOptionFile(interp, mainWin, argv[2], priority);
    }
    Tcl_AppendResult(interp, "bad option \"", argv[1],
	    "\": must be add, clear, get, or readfile", NULL);
    return TCL_ERROR;
}

/*
 *----------------------------------------------------------------------
 * VornOptionClassChanged --
 *	Called by the window core when a window's class changes: cuts the
 *	search stacks back to below the window's level. No window stays
 *	cached: the cut also took the leaves of the window now on top,
 *	which are only on the stacks while it is the cached window.
 *----------------------------------------------------------------------
 */

void
VornOptionClassChanged(VornWindow *winPtr)
{
    int level;

    if (winPtr->optionLevel == -1) {
	return;
    }
    for (level = 1; level <= cachedDepth; level++) {
	if (levels[level].window == winPtr) {
	    break;
	}
    }
    VORN_ASSERT(level <= cachedDepth, "VornOptionClassChanged");
    if (level > cachedDepth) {
	winPtr->optionLevel = -1;
	return;
    }
    ForgetLevels(level);
    cachedWindow = NULL;
}

/*
 *----------------------------------------------------------------------
 * VornOptionDeadWindow --
 *	Called by the window core when a window is destroyed: a window on
 *	the stacks empties the cache; the death of "." also frees its
 *	application's tree.
 *----------------------------------------------------------------------
 */

void
VornOptionDeadWindow(VornWindow *winPtr)
{
    VornMainInfo *mainPtr = winPtr->mainPtr;

    if (winPtr->optionLevel != -1) {
	ForgetLevels(1);
	winPtr->optionLevel = -1;
	cachedWindow = NULL;
    }
    if (mainPtr != NULL && mainPtr->winPtr == winPtr
	    && mainPtr->optionRootPtr != NULL) {
	FreeOptionArray((OptionEntryArray *) mainPtr->optionRootPtr);
	mainPtr->optionRootPtr = NULL;
	cachedWindow = NULL;
    }
}

/*
 * For the test-support commands: sets the serial number that the next
 * entry receives, so that tests can reach the limits of the priority
 * without adding that many entries.
 */

void
VornOptionSetSerial(Tcl_WideInt newSerial)
{
    if (newSerial < 0) {
	newSerial = 0;
    } else if (newSerial > SERIAL_MAX) {
	newSerial = SERIAL_MAX;
    }
    serial = newSerial;
}
