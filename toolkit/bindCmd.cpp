/*
 * bindCmd.cpp --
 *
 *	The bind and bindtags commands, and the last step of event
 *	dispatch: a window's binding tags turned into binding objects and
 *	the event offered to the application's binding table with them.
 *
 *	A window is known to the binding table by the path-name string its
 *	record holds; tags, classes and "all" by their uids. Explicit tags
 *	that begin with "." are kept as copies of their text and looked up
 *	at each event, so that they may name windows that do not exist yet.
 */

#include <string.h>

#include "toolkit.h"

/* Object lists up to this long need no allocation. */

#define FIXED_OBJECTS 20

static VornUid allUid = NULL;

static VornUid
AllUid(void)
{
    if (allUid == NULL) {
	allUid = Vorn_GetUid("all");
    }
    return allUid;
}

/*
 *----------------------------------------------------------------------
 * Vorn_BindCmd --
 *	bind window ?pattern? ?command?: lists, reads, deletes, creates or
 *	extends the bindings of a window (a path) or a tag (any other
 *	word).
 *----------------------------------------------------------------------
 */

int
Vorn_BindCmd(ClientData clientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    VornWindow *mainWin = (VornWindow *) clientData;
    VornBindingTable *bindPtr;
    ClientData object;

    if (argc < 2 || argc > 4) {
	Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		" window ?pattern? ?command?\"", NULL);
	return TCL_ERROR;
    }
    if (argv[1][0] == '.') {
	VornWindow *winPtr = Vorn_NameToWindow(interp, argv[1], mainWin);

	if (winPtr == NULL) {
	    return TCL_ERROR;
	}
	object = (ClientData) winPtr->pathName;
    } else {
	object = (ClientData) Vorn_GetUid(argv[1]);
    }
    bindPtr = mainWin->mainPtr->bindingTable;

    if (argc == 4) {
	const char *script = argv[3];
	int append = 0;

	if (script[0] == '\0') {
	    return Vorn_DeleteBinding(interp, bindPtr, object, argv[2]);
	}
	if (script[0] == '+') {
	    script++;
	    append = 1;
	}
	if (Vorn_CreateBinding(interp, bindPtr, object, argv[2], script,
		append) != TCL_OK) {
	    return TCL_ERROR;
	}
	Tcl_ResetResult(interp);
    } else if (argc == 3) {
	const char *script = Vorn_GetBinding(interp, bindPtr, object, argv[2]);

	if (script == NULL) {
	    Tcl_ResetResult(interp);
	} else {
	    Tcl_SetResult(interp, (char *) script, TCL_VOLATILE);
	}
    } else {
	Vorn_GetAllBindings(interp, bindPtr, object);
    }
    return TCL_OK;
}

/*
 * Fills objects with a window's default binding objects: its path, its
 * class (NULL when it has none), its toplevel unless it is one itself,
 * and "all". Returns how many, at most DEFAULT_TAGS.
 */

#define DEFAULT_TAGS 4

static int
DefaultTags(VornWindow *winPtr, ClientData objects[DEFAULT_TAGS])
{
    VornWindow *topPtr = VornToplevelOf(winPtr);
    int count = 0;

    objects[count++] = (ClientData) winPtr->pathName;
    objects[count++] = (ClientData) winPtr->classUid;
    if (topPtr != NULL && topPtr != winPtr) {
	objects[count++] = (ClientData) topPtr->pathName;
    }
    objects[count++] = (ClientData) AllUid();
    return count;
}

/*
 *----------------------------------------------------------------------
 * Vorn_BindtagsCmd --
 *	bindtags window ?tags?: reports a window's binding tags, or
 *	replaces its explicit tags (an empty list restores the default).
 *----------------------------------------------------------------------
 */

int
Vorn_BindtagsCmd(ClientData clientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    VornWindow *mainWin = (VornWindow *) clientData;
    VornWindow *winPtr;
    const char **tags;
    int numTags;

    if (argc != 2 && argc != 3) {
	Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		" window ?tags?\"", NULL);
	return TCL_ERROR;
    }
    winPtr = Vorn_NameToWindow(interp, argv[1], mainWin);
    if (winPtr == NULL) {
	return TCL_ERROR;
    }
    if (argc == 2) {
	if (winPtr->numTags == 0) {
	    ClientData objects[DEFAULT_TAGS];
	    int count = DefaultTags(winPtr, objects);

	    for (int i = 0; i < count; i++) {
		Tcl_AppendElement(interp, (objects[i] != NULL)
			? (const char *) objects[i] : "");
	    }
	} else {
	    for (int i = 0; i < winPtr->numTags; i++) {
		Tcl_AppendElement(interp, (const char *) winPtr->tagPtr[i]);
	    }
	}
	return TCL_OK;
    }

    if (winPtr->tagPtr != NULL) {
	VornFreeBindTags(winPtr);
    }
    if (argv[2][0] == '\0') {
	return TCL_OK;
    }
    if (Tcl_SplitList(interp, argv[2], &numTags, &tags) != TCL_OK) {
	return TCL_ERROR;
    }
    if (numTags > 0) {
	winPtr->tagPtr = (ClientData *) ckalloc(numTags * sizeof(ClientData));
	for (int i = 0; i < numTags; i++) {
	    if (tags[i][0] == '.') {
		size_t len = strlen(tags[i]);
		char *copy = (char *) ckalloc(len + 1);

		memcpy(copy, tags[i], len + 1);
		winPtr->tagPtr[i] = (ClientData) copy;
	    } else {
		winPtr->tagPtr[i] = (ClientData) Vorn_GetUid(tags[i]);
	    }
	}
	winPtr->numTags = numTags;
    }
    ckfree((char *) tags);
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * VornBindWindowEvent --
 *	Offers an event to the bindings of its window: builds the window's
 *	list of binding objects (its explicit tags, or path, class,
 *	toplevel and "all") and hands the event to the application's
 *	binding table. Does nothing during teardown.
 *----------------------------------------------------------------------
 */

void
VornBindWindowEvent(VornWindow *winPtr, VornEvent *eventPtr)
{
    VornMainInfo *mainPtr = winPtr->mainPtr;
    ClientData fixed[FIXED_OBJECTS];
    ClientData *objects = fixed;
    int count = 0;

    if (mainPtr == NULL || mainPtr->bindingTable == NULL) {
	return;
    }
    if (winPtr->numTags == 0) {
	count = DefaultTags(winPtr, objects);
    } else {
	if (winPtr->numTags > FIXED_OBJECTS) {
	    objects = (ClientData *) ckalloc(winPtr->numTags
		    * sizeof(ClientData));
	}
	for (int i = 0; i < winPtr->numTags; i++) {
	    const char *tag = (const char *) winPtr->tagPtr[i];

	    if (tag[0] == '.') {
		Tcl_HashEntry *hPtr =
			Tcl_FindHashEntry(&mainPtr->nameTable, tag);

		objects[count++] = (hPtr == NULL) ? NULL : (ClientData)
			((VornWindow *) Tcl_GetHashValue(hPtr))->pathName;
	    } else {
		objects[count++] = (ClientData) tag;
	    }
	}
    }
    Vorn_BindEvent(mainPtr->bindingTable, eventPtr, winPtr, count, objects);
    if (objects != fixed) {
	ckfree(objects);
    }
}

/*
 *----------------------------------------------------------------------
 * VornFreeBindTags --
 *	Frees a window's explicit binding tags; the defaults apply again.
 *	Tags beginning with "." are allocated copies, the rest uids.
 *----------------------------------------------------------------------
 */

void
VornFreeBindTags(VornWindow *winPtr)
{
    for (int i = 0; i < winPtr->numTags; i++) {
	const char *tag = (const char *) winPtr->tagPtr[i];
	if (tag != NULL && tag[0] == '.') {
	    ckfree((char *) tag);
	}
    }
    if (winPtr->tagPtr != NULL) {
	ckfree(winPtr->tagPtr);
    }
    winPtr->tagPtr = NULL;
    winPtr->numTags = 0;
}
