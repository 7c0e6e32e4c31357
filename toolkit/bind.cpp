/*
 * bind.cpp --
 *
 *	Binding tables: sets of bindings from sequences of events to Tcl
 *	scripts, for binding objects (window path strings, uids of tags and
 *	classes, text tags), compared by identity only. A table remembers
 *	the last events offered to it in a ring; for each object it finds
 *	the bound sequence that fits the recent events best, substitutes
 *	the %-codes of the chosen scripts and evaluates them. This file also
 *	owns the syntax of event sequences and their printed form.
 */

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include "toolkit.h"

/* Number of events remembered, and the longest sequence. */

#define EVENT_BUFFER_SIZE 30

/* Size of the buffer of one field of a sequence, with its NUL. */

#define FIELD_SIZE 48

/*
 * One event of a sequence. Detail values for KeyPress: 0 any key, -1
 * any control character, 1..31 one control character, else a key code;
 * for the button events: 0 any button, else the button; 0 otherwise.
 */

typedef struct Pattern {
    int eventType;
    int detail;
} Pattern;

/*
 * One bound sequence of an object. It sits on the bucket list of the
 * pattern-table entry of its last event and on the list of its object;
 * both lists run from the newest sequence to the oldest. The patterns
 * are stored last event first.
 */

typedef struct VornPatternSequence {
    int numPats;
    char *script;		/* Owned; NULL only while being created. */
    struct VornPatternSequence *nextSeqPtr;
    Tcl_HashEntry *hPtr;	/* Pattern-table entry holding the bucket. */
    ClientData object;
    struct VornPatternSequence *nextObjPtr;
    Pattern pats[1];		/* numPats patterns, allocated with us. */
} VornPatternSequence;

/*
 * Key of the pattern table: the object and the last event of a sequence.
 */

typedef struct PatternTableKey {
    ClientData object;
    int type;
    int detail;
} PatternTableKey;

struct VornBindingTable {
    VornEvent eventRing[EVENT_BUFFER_SIZE];
    int curEvent;
    Tcl_HashTable patternTable;	/* PatternTableKey -> first sequence. */
    Tcl_HashTable objectTable;	/* Object -> its first sequence. */
    Tcl_Interp *interp;
};

/*
 * Event names. The first row of a type names it when a sequence is
 * printed.
 */

typedef struct EventName {
    const char *name;
    int type;
} EventName;

static const EventName eventNameTable[] = {
    {"Expose",		VornExpose},
    {"FocusIn",		VornFocusIn},
    {"FocusOut",	VornFocusOut},
    {"Key",		VornKeyPress},
    {"KeyPress",	VornKeyPress},
    {"Control",		VornKeyPress},
    {"Destroy",		VornDestroy},
    {"Map",		VornMap},
    {"Unmap",		VornUnmap},
    {"Button",		VornButtonPress},
    {"ButtonPress",	VornButtonPress},
    {"ButtonRelease",	VornButtonRelease},
    {"BarCode",		VornBarCode},
    {NULL,		0}
};

static int initialized = 0;
static Tcl_HashTable eventNameHash;	/* Name -> row of eventNameTable. */

static VornPatternSequence *FindSequence(Tcl_Interp *interp,
		    VornBindingTable *bindPtr, ClientData object,
		    const char *eventString, int create);
static void	FreeSequence(VornPatternSequence *seqPtr, const char *caller);
static const char *GetField(const char *p, char *copy, int size);
static VornPatternSequence *MatchPatterns(VornBindingTable *bindPtr,
		    PatternTableKey *keyPtr, int detail);
static void	ExpandPercents(VornWindow *winPtr, const char *before,
		    VornEvent *eventPtr, int detail, Tcl_DString *dsPtr);

#define IsButtonType(t) ((t) == VornButtonPress || (t) == VornButtonRelease)
#define HasDetail(t) ((t) == VornKeyPress || IsButtonType(t))

/*
 *----------------------------------------------------------------------
 * Vorn_CreateBindingTable --
 *	Returns a new, empty binding table whose scripts run in interp.
 *	The first call also builds the table of event names that every
 *	table shares.
 *----------------------------------------------------------------------
 */

VornBindingTable *
Vorn_CreateBindingTable(Tcl_Interp *interp)
{
    VornBindingTable *bindPtr;

    if (!initialized) {
	int isNew;

	initialized = 1;
	Tcl_InitHashTable(&eventNameHash, TCL_STRING_KEYS);
	for (const EventName *enPtr = eventNameTable; enPtr->name != NULL;
		enPtr++) {
	    Tcl_HashEntry *hPtr =
		    Tcl_CreateHashEntry(&eventNameHash, enPtr->name, &isNew);
	    Tcl_SetHashValue(hPtr, (ClientData) enPtr);
	}
    }

    bindPtr = (VornBindingTable *) ckalloc(sizeof(VornBindingTable));
    memset(bindPtr->eventRing, 0, sizeof(bindPtr->eventRing));
    for (int i = 0; i < EVENT_BUFFER_SIZE; i++) {
	bindPtr->eventRing[i].type = -1;
    }
    bindPtr->curEvent = 0;
    Tcl_InitHashTable(&bindPtr->patternTable,
	    sizeof(PatternTableKey) / sizeof(int));
    Tcl_InitHashTable(&bindPtr->objectTable, TCL_ONE_WORD_KEYS);
    bindPtr->interp = interp;
    return bindPtr;
}

/*
 *----------------------------------------------------------------------
 * Vorn_DeleteBindingTable --
 *	Frees every sequence of the table with its script, the table's
 *	hash tables and the table.
 *----------------------------------------------------------------------
 */

void
Vorn_DeleteBindingTable(VornBindingTable *bindPtr)
{
    Tcl_HashSearch search;

    if (bindPtr == NULL) {
	return;
    }
    for (Tcl_HashEntry *hPtr = Tcl_FirstHashEntry(&bindPtr->patternTable,
	    &search); hPtr != NULL; hPtr = Tcl_NextHashEntry(&search)) {
	VornPatternSequence *seqPtr =
		(VornPatternSequence *) Tcl_GetHashValue(hPtr);

	while (seqPtr != NULL) {
	    VornPatternSequence *nextPtr = seqPtr->nextSeqPtr;

	    if (seqPtr->script != NULL) {
		ckfree(seqPtr->script);
	    }
	    ckfree(seqPtr);
	    seqPtr = nextPtr;
	}
    }
    Tcl_DeleteHashTable(&bindPtr->patternTable);
    Tcl_DeleteHashTable(&bindPtr->objectTable);
    ckfree(bindPtr);
}

/*
 *----------------------------------------------------------------------
 * Vorn_CreateBinding --
 *	Binds script to the event sequence of object, creating the
 *	sequence if the object has none with these patterns. With append
 *	set and a script already bound, the new script follows the old one
 *	after a newline; otherwise it replaces it. Returns TCL_OK, or
 *	TCL_ERROR with the parse message in interp.
 *----------------------------------------------------------------------
 */

int
Vorn_CreateBinding(Tcl_Interp *interp, VornBindingTable *bindPtr,
	ClientData object, const char *eventString, const char *script,
	int append)
{
    VornPatternSequence *seqPtr;
    char *newScript;

    seqPtr = FindSequence(interp, bindPtr, object, eventString, 1);
    if (seqPtr == NULL) {
	return TCL_ERROR;
    }
    if (append && seqPtr->script != NULL) {
	size_t oldLen = strlen(seqPtr->script);
	size_t addLen = strlen(script);

	newScript = (char *) ckalloc(oldLen + addLen + 2);
	memcpy(newScript, seqPtr->script, oldLen);
	newScript[oldLen] = '\n';
	memcpy(newScript + oldLen + 1, script, addLen + 1);
    } else {
	size_t len = strlen(script);

	newScript = (char *) ckalloc(len + 1);
	memcpy(newScript, script, len + 1);
    }
    if (seqPtr->script != NULL) {
	ckfree(seqPtr->script);
    }
    seqPtr->script = newScript;
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * FreeSequence --
 *	Takes a sequence off its pattern-table bucket (deleting the entry
 *	with the bucket's last sequence) and frees it with its script. The
 *	caller has taken it off its object list. A sequence missing from its
 *	bucket ends the program with a message naming caller.
 *----------------------------------------------------------------------
 */

static void
FreeSequence(VornPatternSequence *seqPtr, const char *caller)
{
    VornPatternSequence *prevPtr =
	    (VornPatternSequence *) Tcl_GetHashValue(seqPtr->hPtr);

    if (prevPtr == seqPtr) {
	if (seqPtr->nextSeqPtr == NULL) {
	    Tcl_DeleteHashEntry(seqPtr->hPtr);
	} else {
	    Tcl_SetHashValue(seqPtr->hPtr, seqPtr->nextSeqPtr);
	}
    } else {
	for (;; prevPtr = prevPtr->nextSeqPtr) {
	    if (prevPtr == NULL) {
		Tcl_Panic("%s couldn't find on hash chain", caller);
	    }
	    if (prevPtr->nextSeqPtr == seqPtr) {
		prevPtr->nextSeqPtr = seqPtr->nextSeqPtr;
		break;
	    }
	}
    }
    if (seqPtr->script != NULL) {
	ckfree(seqPtr->script);
    }
    ckfree(seqPtr);
}

/*
 *----------------------------------------------------------------------
 * Vorn_DeleteBinding --
 *	Removes the event sequence of object and frees it. Always returns
 *	TCL_OK: a string that does not parse, or a sequence the object does
 *	not have, resets the interpreter result and changes nothing.
 *----------------------------------------------------------------------
 */

int
Vorn_DeleteBinding(Tcl_Interp *interp, VornBindingTable *bindPtr,
	ClientData object, const char *eventString)
{
    VornPatternSequence *seqPtr, *prevPtr;
    Tcl_HashEntry *hPtr;

    seqPtr = FindSequence(interp, bindPtr, object, eventString, 0);
    if (seqPtr == NULL) {
	Tcl_ResetResult(interp);
	return TCL_OK;
    }

    hPtr = Tcl_FindHashEntry(&bindPtr->objectTable, (char *) object);
    if (hPtr == NULL) {
	Tcl_Panic("Vorn_DeleteBinding couldn't find object table entry");
    }
    prevPtr = (VornPatternSequence *) Tcl_GetHashValue(hPtr);
    if (prevPtr == seqPtr) {
	Tcl_SetHashValue(hPtr, seqPtr->nextObjPtr);
    } else {
	for (;; prevPtr = prevPtr->nextObjPtr) {
	    if (prevPtr == NULL) {
		Tcl_Panic("Vorn_DeleteBinding couldn't find on object list");
	    }
	    if (prevPtr->nextObjPtr == seqPtr) {
		prevPtr->nextObjPtr = seqPtr->nextObjPtr;
		break;
	    }
	}
    }

    FreeSequence(seqPtr, "Vorn_DeleteBinding");
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * Vorn_GetBinding --
 *	Returns the script bound to the event sequence of object (owned by
 *	the table), or NULL with a message in interp when the string does
 *	not parse or nothing is bound.
 *----------------------------------------------------------------------
 */

const char *
Vorn_GetBinding(Tcl_Interp *interp, VornBindingTable *bindPtr,
	ClientData object, const char *eventString)
{
    VornPatternSequence *seqPtr;

    seqPtr = FindSequence(interp, bindPtr, object, eventString, 0);
    return (seqPtr == NULL) ? NULL : seqPtr->script;
}

/*
 * Appends the printed form of one pattern.
 */

static void
PrintPattern(const Pattern *patPtr, Tcl_DString *dsPtr)
{
    char buf[32];
    const char *name = NULL;
    int detail = patPtr->detail;

    if (patPtr->eventType == VornButtonPress && detail != 0) {
	snprintf(buf, sizeof(buf), "<%d>", detail);
	Tcl_DStringAppend(dsPtr, buf, -1);
	return;
    }
    if (patPtr->eventType == VornKeyPress && detail > ' ' && detail < 127
	    && detail != '<') {
	buf[0] = (char) detail;
	Tcl_DStringAppend(dsPtr, buf, 1);
	return;
    }
    Tcl_DStringAppend(dsPtr, "<", 1);
    if (patPtr->eventType == VornKeyPress && detail == -1) {
	Tcl_DStringAppend(dsPtr, "Control", -1);
    } else if (patPtr->eventType == VornKeyPress && detail >= 1
	    && detail <= 31) {
	Tcl_DStringAppend(dsPtr, Vorn_KeysymToString(detail, 1), -1);
    } else {
	for (const EventName *enPtr = eventNameTable; enPtr->name != NULL;
		enPtr++) {
	    if (enPtr->type == patPtr->eventType) {
		Tcl_DStringAppend(dsPtr, enPtr->name, -1);
		break;
	    }
	}
	if (detail != 0) {
	    Tcl_DStringAppend(dsPtr, "-", 1);
	    if (patPtr->eventType == VornKeyPress) {
		name = Vorn_KeysymToString(detail, 0);
		if (name != NULL) {
		    Tcl_DStringAppend(dsPtr, name, -1);
		}
	    } else {
		snprintf(buf, sizeof(buf), "%d", detail);
		Tcl_DStringAppend(dsPtr, buf, -1);
	    }
	}
    }
    Tcl_DStringAppend(dsPtr, ">", 1);
}

/*
 *----------------------------------------------------------------------
 * Vorn_GetAllBindings --
 *	Appends the printed form of every sequence of object to the
 *	interpreter result, one list element each, newest first.
 *----------------------------------------------------------------------
 */

void
Vorn_GetAllBindings(Tcl_Interp *interp, VornBindingTable *bindPtr,
	ClientData object)
{
    Tcl_HashEntry *hPtr;
    Tcl_DString ds;

    hPtr = Tcl_FindHashEntry(&bindPtr->objectTable, (char *) object);
    if (hPtr == NULL) {
	return;
    }
    Tcl_DStringInit(&ds);
    for (VornPatternSequence *seqPtr =
	    (VornPatternSequence *) Tcl_GetHashValue(hPtr);
	    seqPtr != NULL; seqPtr = seqPtr->nextObjPtr) {
	Tcl_DStringSetLength(&ds, 0);
	for (int i = seqPtr->numPats - 1; i >= 0; i--) {
	    PrintPattern(&seqPtr->pats[i], &ds);
	}
	Tcl_AppendElement(interp, Tcl_DStringValue(&ds));
    }
    Tcl_DStringFree(&ds);
}

/*
 *----------------------------------------------------------------------
 * Vorn_DeleteAllBindings --
 *	Removes and frees every sequence of object and its object-table
 *	entry; nothing when it has none.
 *----------------------------------------------------------------------
 */

void
Vorn_DeleteAllBindings(VornBindingTable *bindPtr, ClientData object)
{
    Tcl_HashEntry *hPtr;
    VornPatternSequence *seqPtr, *nextPtr;

    if (bindPtr == NULL) {
	return;
    }
    hPtr = Tcl_FindHashEntry(&bindPtr->objectTable, (char *) object);
    if (hPtr == NULL) {
	return;
    }
    for (seqPtr = (VornPatternSequence *) Tcl_GetHashValue(hPtr);
	    seqPtr != NULL; seqPtr = nextPtr) {
	nextPtr = seqPtr->nextObjPtr;
	FreeSequence(seqPtr, "Vorn_DeleteAllBindings");
    }
    Tcl_DeleteHashEntry(hPtr);
}

/*
 *----------------------------------------------------------------------
 * VornBindDeadWindow --
 *	Called when a window is destroyed: its events in the table's ring
 *	lose their window, so that a window made later at the same address
 *	does not continue sequences begun in the dead one. They still stand
 *	between the events of other windows.
 *----------------------------------------------------------------------
 */

void
VornBindDeadWindow(VornBindingTable *bindPtr, VornWindow *winPtr)
{
    if (bindPtr == NULL) {
	return;
    }
    for (int i = 0; i < EVENT_BUFFER_SIZE; i++) {
	if (bindPtr->eventRing[i].window == winPtr) {
	    bindPtr->eventRing[i].window = NULL;
	}
    }
}

/*
 *----------------------------------------------------------------------
 * Vorn_BindEvent --
 *	Records an event in the table's ring and runs, for each object in
 *	turn, the script of the object's sequence that fits the recent
 *	events best. All scripts are chosen and expanded before the first
 *	one runs; "break" or an error stops the rest, errors going to the
 *	background error handler. The interpreter result is kept.
 *----------------------------------------------------------------------
 */

void
Vorn_BindEvent(VornBindingTable *bindPtr, VornEvent *eventPtr,
	VornWindow *winPtr, int numObjects, ClientData *objectPtr)
{
    Tcl_Interp *interp;
    Tcl_DString scripts, savedResult;
    PatternTableKey key;
    int detail, ringIndex;
    const char *p, *end;

    ringIndex = bindPtr->curEvent + 1;
    if (ringIndex >= EVENT_BUFFER_SIZE) {
	ringIndex = 0;
    }
    bindPtr->curEvent = ringIndex;
    bindPtr->eventRing[ringIndex] = *eventPtr;
    detail = HasDetail(eventPtr->type) ? eventPtr->detail : 0;

    Tcl_DStringInit(&scripts);
    memset(&key, 0, sizeof(key));
    for (int i = 0; i < numObjects; i++) {
	VornPatternSequence *matchPtr;

	if (objectPtr[i] == NULL) {
	    continue;
	}

	/*
	 * The event's own detail first, then any control character, then
	 * any detail at all.
	 */

	key.object = objectPtr[i];
	key.type = eventPtr->type;
	matchPtr = MatchPatterns(bindPtr, &key, detail);
	if (matchPtr == NULL && eventPtr->type == VornKeyPress
		&& detail >= 1 && detail <= 31) {
	    matchPtr = MatchPatterns(bindPtr, &key, -1);
	}
	if (matchPtr == NULL && detail != 0) {
	    matchPtr = MatchPatterns(bindPtr, &key, 0);
	}
	if (matchPtr != NULL) {
	    ExpandPercents(winPtr, matchPtr->script, eventPtr, detail,
		    &scripts);
	    Tcl_DStringAppend(&scripts, "", 1);
	}
    }
    if (Tcl_DStringLength(&scripts) == 0) {
	Tcl_DStringFree(&scripts);
	return;
    }

    /*
     * A script may destroy ".", which frees this table: only locals are
     * used from here on.
     */

    interp = bindPtr->interp;
    Tcl_Preserve(interp);
    Tcl_DStringInit(&savedResult);
    Tcl_DStringGetResult(interp, &savedResult);
    p = Tcl_DStringValue(&scripts);
    end = p + Tcl_DStringLength(&scripts);
    while (p < end) {
	int code;

	Tcl_AllowExceptions(interp);
	code = Tcl_GlobalEval(interp, p);
	if (code != TCL_OK && code != TCL_CONTINUE) {
	    if (code != TCL_BREAK) {
		Tcl_AddErrorInfo(interp, "\n    (command bound to event)");
		Tcl_BackgroundError(interp);
	    }
	    break;
	}
	p += strlen(p) + 1;
    }
    Tcl_DStringResult(interp, &savedResult);
    Tcl_Release(interp);
    Tcl_DStringFree(&scripts);
}

/*
 *----------------------------------------------------------------------
 * FindSequence --
 *	Parses an event string and finds the object's sequence with those
 *	patterns; with create set, makes it (without a script) when there
 *	is none. Returns the sequence, or NULL with a message in interp.
 *----------------------------------------------------------------------
 */

static VornPatternSequence *
FindSequence(Tcl_Interp *interp, VornBindingTable *bindPtr,
	ClientData object, const char *eventString, int create)
{
    Pattern pats[EVENT_BUFFER_SIZE];
    Pattern *patPtr = &pats[EVENT_BUFFER_SIZE - 1];
    char field[FIELD_SIZE];
    int numPats = 0;
    const char *p = eventString;
    PatternTableKey key;
    Tcl_HashEntry *hPtr;
    VornPatternSequence *seqPtr;
    size_t seqSize;
    int isNew;

    while (numPats < EVENT_BUFFER_SIZE) {
	while (isspace((unsigned char) *p)) {
	    p++;
	}
	if (*p == '\0') {
	    break;
	}
	patPtr->eventType = -1;
	patPtr->detail = 0;

	if (*p != '<') {
	    char one[2] = {*p, '\0'};
	    int c = (unsigned char) *p;
	    int code = Vorn_StringToKeysym(one);

	    if (code == -2) {
		if (c >= 0x80 || !isprint(c)) {
		    char buf[64];

		    snprintf(buf, sizeof(buf), "bad ASCII character 0x%x", c);
		    Tcl_SetResult(interp, buf, TCL_VOLATILE);
		    return NULL;
		}
		code = c;
	    }
	    patPtr->eventType = VornKeyPress;
	    patPtr->detail = code;
	    p++;
	} else if (isdigit((unsigned char) p[1]) && p[2] == '>') {
	    patPtr->eventType = VornButtonPress;
	    patPtr->detail = p[1] - '0';
	    p += 3;
	} else {
	    int haveName = 0, control = 0;

	    p = GetField(p + 1, field, FIELD_SIZE);
	    hPtr = Tcl_FindHashEntry(&eventNameHash, field);
	    if (hPtr != NULL) {
		const EventName *enPtr = (const EventName *) Tcl_GetHashValue(hPtr);

		haveName = 1;
		patPtr->eventType = enPtr->type;
		if (strcmp(enPtr->name, "Control") == 0) {
		    control = 1;
		    patPtr->detail = -1;
		}
		while (*p == '-' || isspace((unsigned char) *p)) {
		    p++;
		}
		p = GetField(p, field, FIELD_SIZE);
	    }
	    if (field[0] != '\0') {
		if (IsButtonType(patPtr->eventType)) {
		    if (!isdigit((unsigned char) field[0]) || field[1] != '\0') {
			Tcl_ResetResult(interp);
			Tcl_AppendResult(interp, "bad mouse button \"", field,
				"\"", NULL);
			return NULL;
		    }
		    patPtr->detail = field[0] - '0';
		    if (*p != '>') {
			Tcl_SetResult(interp,
				(char *) "missing \">\" in binding", TCL_STATIC);
			return NULL;
		    }
		} else {
		    int code = Vorn_StringToKeysym(field);

		    if (code != -2 && control) {
			code -= 64;
			if (code > 31) {
			    code -= 32;
			}
			if (code < 0 || code > 31) {
			    code = -2;
			}
		    }
		    if (code == -2) {
			Tcl_ResetResult(interp);
			Tcl_AppendResult(interp, "bad event type or keysym \"",
				field, "\"", NULL);
			return NULL;
		    }
		    if (patPtr->eventType == -1) {
			patPtr->eventType = VornKeyPress;
		    } else if (patPtr->eventType != VornKeyPress) {
			Tcl_ResetResult(interp);
			Tcl_AppendResult(interp, "specified keysym \"", field,
				"\" for non-key event", NULL);
			return NULL;
		    }
		    patPtr->detail = code;
		}
	    } else if (!haveName) {
		Tcl_SetResult(interp, (char *) "no event type or keysym",
			TCL_STATIC);
		return NULL;
	    }
	    while (*p == '-' || isspace((unsigned char) *p)) {
		p++;
	    }
	    if (*p != '>') {
		Tcl_SetResult(interp, (char *) "missing \">\" in binding",
			TCL_STATIC);
		return NULL;
	    }
	    p++;
	}
	numPats++;
	patPtr--;
    }
    if (numPats == 0) {
	Tcl_SetResult(interp, (char *) "no events specified in binding",
		TCL_STATIC);
	return NULL;
    }
    patPtr++;

    memset(&key, 0, sizeof(key));
    key.object = object;
    key.type = patPtr->eventType;
    key.detail = patPtr->detail;
    if (create) {
	hPtr = Tcl_CreateHashEntry(&bindPtr->patternTable, (char *) &key,
		&isNew);
    } else {
	hPtr = Tcl_FindHashEntry(&bindPtr->patternTable, (char *) &key);
	isNew = 0;
    }
    if (hPtr != NULL && !isNew) {
	for (seqPtr = (VornPatternSequence *) Tcl_GetHashValue(hPtr);
		seqPtr != NULL; seqPtr = seqPtr->nextSeqPtr) {
	    if (seqPtr->numPats == numPats && memcmp(seqPtr->pats, patPtr,
		    numPats * sizeof(Pattern)) == 0) {
		return seqPtr;
	    }
	}
    }
    if (!create) {
	Tcl_ResetResult(interp);
	Tcl_AppendResult(interp, "no binding exists for \"", eventString,
		"\"", NULL);
	return NULL;
    }

    seqSize = sizeof(VornPatternSequence) + (numPats - 1) * sizeof(Pattern);
    seqPtr = (VornPatternSequence *) ckalloc(seqSize);
    seqPtr->numPats = numPats;
    seqPtr->script = NULL;
    seqPtr->nextSeqPtr = isNew ? NULL
	    : (VornPatternSequence *) Tcl_GetHashValue(hPtr);
    seqPtr->hPtr = hPtr;
    seqPtr->object = object;
    memcpy(seqPtr->pats, patPtr, numPats * sizeof(Pattern));
    Tcl_SetHashValue(hPtr, seqPtr);

    hPtr = Tcl_CreateHashEntry(&bindPtr->objectTable, (char *) object,
	    &isNew);
    seqPtr->nextObjPtr = isNew ? NULL
	    : (VornPatternSequence *) Tcl_GetHashValue(hPtr);
    Tcl_SetHashValue(hPtr, seqPtr);
    return seqPtr;
}

/*
 *----------------------------------------------------------------------
 * GetField --
 *	Copies one field of an event string into copy: up to the end, white
 *	space, ">" or "-", at most size - 1 characters. Returns the place
 *	after the copied characters.
 *----------------------------------------------------------------------
 */

static const char *
GetField(const char *p, char *copy, int size)
{
    while (*p != '\0' && !isspace((unsigned char) *p) && *p != '>'
	    && *p != '-' && size > 1) {
	*copy++ = *p++;
	size--;
    }
    *copy = '\0';
    return p;
}

/*
 * Returns 1 when the recent events fit the sequence: its events, last
 * first, are the latest events of their types in the ring, all of the
 * window of the newest event. Events of other types are passed over.
 */

static int
SequenceFits(VornBindingTable *bindPtr, const VornPatternSequence *seqPtr)
{
    const Pattern *patPtr = seqPtr->pats;
    VornWindow *window = bindPtr->eventRing[bindPtr->curEvent].window;
    int patCount = seqPtr->numPats;
    int i = bindPtr->curEvent;

    for (int ringCount = EVENT_BUFFER_SIZE; patCount > 0; ringCount--) {
	const VornEvent *evPtr = &bindPtr->eventRing[i];

	if (ringCount <= 0) {
	    return 0;
	}
	if (evPtr->type == patPtr->eventType) {
	    if (evPtr->window != window) {
		return 0;
	    }

	    /* Only key and button patterns have a detail. */

	    if (patPtr->detail != 0 && !(patPtr->detail == -1
		    ? evPtr->detail <= 31 : evPtr->detail == patPtr->detail)) {
		return 0;
	    }
	    patPtr++;
	    patCount--;
	}
	i = (i == 0) ? EVENT_BUFFER_SIZE - 1 : i - 1;
    }
    return 1;
}

/*
 *----------------------------------------------------------------------
 * MatchPatterns --
 *	Returns the object's sequence, among those whose last event has
 *	keyPtr's type and the given detail, that fits the recent events
 *	best, or NULL when none fits. A longer sequence beats a shorter
 *	one; between equal lengths the more specific details win at the
 *	first position where they differ, and otherwise the earlier (more
 *	recently created) sequence. Sets keyPtr's detail.
 *----------------------------------------------------------------------
 */

static VornPatternSequence *
MatchPatterns(VornBindingTable *bindPtr, PatternTableKey *keyPtr, int detail)
{
    VornPatternSequence *seqPtr, *bestPtr = NULL;
    Tcl_HashEntry *hPtr;

    keyPtr->detail = detail;
    hPtr = Tcl_FindHashEntry(&bindPtr->patternTable, (char *) keyPtr);
    if (hPtr == NULL) {
	return NULL;
    }
    for (seqPtr = (VornPatternSequence *) Tcl_GetHashValue(hPtr);
	    seqPtr != NULL; seqPtr = seqPtr->nextSeqPtr) {
	if (!SequenceFits(bindPtr, seqPtr)) {
	    continue;
	}
	if (bestPtr == NULL || seqPtr->numPats > bestPtr->numPats) {
	    bestPtr = seqPtr;
	} else if (seqPtr->numPats == bestPtr->numPats) {
	    for (int k = 0; k < seqPtr->numPats; k++) {
		int newDetail = seqPtr->pats[k].detail;
		int oldDetail = bestPtr->pats[k].detail;

		if (newDetail != oldDetail) {
		    if ((newDetail == -1 && oldDetail == 0)
			    || (newDetail != 0 && newDetail != -1)) {
			bestPtr = seqPtr;
		    }
		    break;
		}
	    }
	}
    }
    return bestPtr;
}

/*
 * Appends value to dsPtr quoted as one list element without braces.
 */

static void
AppendQuoted(Tcl_DString *dsPtr, const char *value)
{
    int flags, spaceNeeded, length;

    spaceNeeded = Tcl_ScanElement(value, &flags);
    length = Tcl_DStringLength(dsPtr);
    Tcl_DStringSetLength(dsPtr, length + spaceNeeded);
    spaceNeeded = Tcl_ConvertElement(value,
	    Tcl_DStringValue(dsPtr) + length, flags | TCL_DONT_USE_BRACES);
    Tcl_DStringSetLength(dsPtr, length + spaceNeeded);
}

/*
 *----------------------------------------------------------------------
 * ExpandPercents --
 *	Appends the script before to dsPtr with each "%" and the character
 *	after it replaced by the event's value for that code, quoted as a
 *	list element. detail is the event's detail as used for matching.
 *----------------------------------------------------------------------
 */

static void
ExpandPercents(VornWindow *winPtr, const char *before, VornEvent *eventPtr,
	int detail, Tcl_DString *dsPtr)
{
    VornMainInfo *mainPtr = (winPtr != NULL) ? winPtr->mainPtr : NULL;
    int type = eventPtr->type;
    char numStorage[TCL_INTEGER_SPACE + 8];
    char utf[TCL_UTF_MAX * 4 + 8];

    for (;;) {
	const char *p = strchr(before, '%');
	const char *value;

	if (p == NULL) {
	    Tcl_DStringAppend(dsPtr, before, -1);
	    return;
	}
	Tcl_DStringAppend(dsPtr, before, (int) (p - before));
	if (p[1] == '\0') {
	    Tcl_DStringAppend(dsPtr, "{}", 2);
	    return;
	}
	value = numStorage;
	switch (p[1]) {
	case 'A':
	    if (type == VornKeyPress) {
		utf[0] = '\0';
		if (VornEventHasChar(eventPtr)) {
		    int n = Tcl_UniCharToUtf(VornEventChar(eventPtr), utf);
		    utf[n] = '\0';
		} else if (eventPtr->detail >= 1 && eventPtr->detail <= 255) {
		    char byte = (char) eventPtr->detail;

		    if (mainPtr != NULL && mainPtr->encoding != NULL) {
			int dstWrote = 0;

			Tcl_ExternalToUtf(NULL, mainPtr->encoding, &byte, 1, 0,
				NULL, utf, sizeof(utf) - 1, NULL, &dstWrote,
				NULL);
			utf[dstWrote] = '\0';
		    } else {
			utf[0] = byte;
			utf[1] = '\0';
		    }
		}
		value = utf;
	    } else if (type == VornBarCode) {
		value = (mainPtr != NULL) ? VornGetBarcodeData(mainPtr) : NULL;
		if (value == NULL) {
		    value = "";
		}
	    } else {
		value = "??";
	    }
	    break;
	case 'K':
	    value = (type == VornKeyPress)
		    ? Vorn_KeysymToString(detail, 1) : "??";
	    break;
	case 'N':
	    snprintf(numStorage, sizeof(numStorage), "%d", detail);
	    break;
	case 'W':
	    value = "??";
	    if (mainPtr != NULL && eventPtr->window != NULL
		    && Tcl_FindHashEntry(&mainPtr->winTable,
		    (char *) eventPtr->window) != NULL) {
		value = eventPtr->window->pathName;
	    }
	    break;
	case 'X':
	    snprintf(numStorage, sizeof(numStorage), "%d",
		    IsButtonType(type) ? eventPtr->rootX : 0);
	    break;
	case 'Y':
	    snprintf(numStorage, sizeof(numStorage), "%d",
		    IsButtonType(type) ? eventPtr->rootY : 0);
	    break;
	case 'x':
	    snprintf(numStorage, sizeof(numStorage), "%d",
		    IsButtonType(type) ? VornEventX(eventPtr) : 0);
	    break;
	case 'y':
	    snprintf(numStorage, sizeof(numStorage), "%d",
		    IsButtonType(type) ? VornEventY(eventPtr) : 0);
	    break;
	case 'b':
	    snprintf(numStorage, sizeof(numStorage), "%d",
		    IsButtonType(type) ? eventPtr->detail : 0);
	    break;
	case 'k':
	    snprintf(numStorage, sizeof(numStorage), "%d", eventPtr->detail);
	    break;
	default: {
	    /* The character itself, all of it when it takes several bytes. */
	    int n = (int) (Tcl_UtfNext(p + 1) - (p + 1));

	    memcpy(numStorage, p + 1, n);
	    numStorage[n] = '\0';
	    AppendQuoted(dsPtr, numStorage);
	    before = p + 1 + n;
	    continue;
	}
	}
	AppendQuoted(dsPtr, value);
	before = p + 2;
    }
}
