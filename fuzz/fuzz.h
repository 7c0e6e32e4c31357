/*
 * fuzz.h --
 *
 *	What the fuzz targets share: the entry point each defines, one
 *	interpreter made on first use, and the input as a NUL-terminated
 *	string.
 */

#ifndef VORN_FUZZ_H
#define VORN_FUZZ_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "toolkit.h"

extern "C" int	LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

/* The interpreter of the target, made on the first call. */

static inline Tcl_Interp *
FuzzInterp(void)
{
    static Tcl_Interp *interp = NULL;

    if (interp == NULL) {
	Tcl_FindExecutable(NULL);
	interp = Tcl_CreateInterp();
    }
    Tcl_ResetResult(interp);
    return interp;
}

/* A NUL-terminated copy of the input (a NUL inside ends it early). */

static inline char *
FuzzString(const uint8_t *data, size_t size)
{
    char *s = (char *) ckalloc(size + 1);

    memcpy(s, data, size);
    s[size] = '\0';
    return s;
}

/*
 * An application without a screen for the parsers that look windows up:
 * the main window "." as the one toplevel at 0,0 of 80x24, mapped, with
 * the child ".b" at 10,5 of 20x5. It is made on first use and becomes
 * the process's application.
 */

typedef struct FuzzApp {
    VornMainInfo main;
    VornWindow dot, child;
    VornBarcode barcode;
} FuzzApp;

static inline void
FuzzAddWindow(FuzzApp *appPtr, VornWindow *winPtr, const char *path,
	const char *name, const char *className)
{
    int isNew;
    Tcl_HashEntry *hPtr = Tcl_CreateHashEntry(&appPtr->main.nameTable, path,
	    &isNew);

    memset(winPtr, 0, sizeof(VornWindow));
    Tcl_SetHashValue(hPtr, winPtr);
    winPtr->mainPtr = &appPtr->main;
    winPtr->pathName = (char *) Tcl_GetHashKey(&appPtr->main.nameTable, hPtr);
    winPtr->nameUid = Vorn_GetUid(name);
    winPtr->classUid = Vorn_GetUid(className);
    winPtr->optionLevel = -1;
    winPtr->flags = VORN_MAPPED;
}

static inline FuzzApp *
FuzzApplication(void)
{
    static FuzzApp app;

    if (app.main.winPtr == NULL) {
	app.main.interp = FuzzInterp();
	Tcl_InitHashTable(&app.main.nameTable, TCL_STRING_KEYS);
	Tcl_InitHashTable(&app.main.winTable, TCL_ONE_WORD_KEYS);
	FuzzAddWindow(&app, &app.dot, ".", "fuzz", "Fuzz");
	FuzzAddWindow(&app, &app.child, ".b", "b", "Button");
	app.dot.flags |= VORN_TOPLEVEL;
	app.dot.width = 80;
	app.dot.height = 24;
	app.dot.childList = app.dot.lastChildPtr = &app.child;
	app.child.parentPtr = &app.dot;
	app.child.x = 10;
	app.child.y = 5;
	app.child.width = 20;
	app.child.height = 5;
	app.main.winPtr = &app.dot;
	app.main.topLevPtr = &app.dot;
	app.main.barcodePtr = &app.barcode;
	app.barcode.pos = -1;
	app.barcode.timeout = 1000;
	app.barcode.startChar = 2;
	app.barcode.endChar = 3;
    }
    vornMainInfoPtr = &app.main;
    Tcl_ResetResult(app.main.interp);
    return &app;
}

#endif /* VORN_FUZZ_H */
