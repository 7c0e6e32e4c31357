/*
 * vorntestHeap.cpp --
 *
 *	Test-support command for heap checks in the sanitizer build: the
 *	bytes held in live heap blocks, LeakSanitizer's report of the blocks
 *	no pointer reaches any more, blocks lost on purpose so that a test
 *	can see the check find them, and whether freed blocks and objects are
 *	guarded against use at once. The sanitizer build routes the
 *	interpreter's allocators to malloc (sanalloc.cpp), so that every
 *	ckalloc'd block and every Tcl object is a heap block of its own here.
 *	In other builds every subcommand fails.
 */

#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "toolkit.h"

#ifdef VORN_SANITIZE
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>

/* Not declared by every compiler's sanitizer headers. */
extern "C" size_t __sanitizer_get_current_allocated_bytes(void);

/*
 * Blocks lost on purpose, chained through their first word. The head is
 * kept with its bits flipped and each link likewise, so that no word in
 * memory points to them and LeakSanitizer counts them as leaked.
 */

#define LOST_MASK	((uintptr_t) -1)

static uintptr_t lostHead = LOST_MASK;	/* Flipped NULL: none. */

/*
 *----------------------------------------------------------------------
 * LoseBlocks --
 *	Makes count blocks of size bytes through the interpreter's
 *	allocator and keeps no pointer to them.
 *----------------------------------------------------------------------
 */

static void __attribute__((noinline))
LoseBlocks(int count, int size)
{
    for (int i = 0; i < count; i++) {
	uintptr_t *blockPtr = (uintptr_t *) ckalloc(size);

	memset(blockPtr, 0, size);
	*blockPtr = lostHead;
	lostHead = (uintptr_t) blockPtr ^ LOST_MASK;
    }
}

/*
 *----------------------------------------------------------------------
 * FreeLostBlocks --
 *	Frees every block that LoseBlocks made.
 *----------------------------------------------------------------------
 */

static void
FreeLostBlocks(void)
{
    while (lostHead != LOST_MASK) {
	uintptr_t *blockPtr = (uintptr_t *) (lostHead ^ LOST_MASK);

	lostHead = *blockPtr;
	ckfree(blockPtr);
    }
}

/*
 *----------------------------------------------------------------------
 * LeakReport --
 *	Runs LeakSanitizer now. Leaves its report in the interpreter's
 *	result (empty when it found no leaked block) and returns TCL_OK, or
 *	TCL_ERROR when the report could not be read back. The report goes
 *	to a file in the working directory while the check runs; every
 *	other sanitizer report still goes to standard error.
 *----------------------------------------------------------------------
 */

static int
LeakReport(Tcl_Interp *interp)
{
    char path[64];
    Tcl_DString report;
    FILE *f;
    int found;

    __sanitizer_set_report_path("vorntest-leaks");
    found = __lsan_do_recoverable_leak_check();
    __sanitizer_set_report_path("stderr");
    if (!found) {
	return TCL_OK;
    }
    snprintf(path, sizeof(path), "vorntest-leaks.%d", (int) getpid());
    f = fopen(path, "r");
    if (f == NULL) {
	Tcl_AppendResult(interp, "leaks found, but no report in \"", path,
		"\"", NULL);
	return TCL_ERROR;
    }
    Tcl_DStringInit(&report);
    for (;;) {
	char buf[4096];
	size_t n = fread(buf, 1, sizeof(buf), f);

	if (n == 0) {
	    break;
	}
	Tcl_DStringAppend(&report, buf, (int) n);
    }
    fclose(f);
    unlink(path);
    Tcl_DStringResult(interp, &report);
    return TCL_OK;
}
#endif /* VORN_SANITIZE */

/*
 *----------------------------------------------------------------------
 * TestheapCmd --
 *	testheap bytes: the bytes the program holds in live heap blocks.
 *	testheap leaks: LeakSanitizer's report of the blocks that nothing
 *	points to any more; empty when there are none. LeakSanitizer must
 *	be on (ASAN_OPTIONS detect_leaks=1), or no leak is ever found.
 *	testheap lose count size: makes count blocks of size bytes through
 *	the interpreter's allocator and keeps no pointer to them.
 *	testheap free: frees the blocks that "lose" made.
 *	testheap freed: whether AddressSanitizer already guards a block just
 *	freed through the interpreter's allocator against use, and whether
 *	it guards a Tcl object just freed: two flags, 1 or 0.
 *----------------------------------------------------------------------
 */

static int
TestheapCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
#ifdef VORN_SANITIZE
    int count, size;

    if (argc == 2 && strcmp(argv[1], "bytes") == 0) {
	Tcl_SetObjResult(interp, Tcl_NewWideIntObj(
		(Tcl_WideInt) __sanitizer_get_current_allocated_bytes()));
	return TCL_OK;
    }
    if (argc == 2 && strcmp(argv[1], "leaks") == 0) {
	return LeakReport(interp);
    }
    if (argc == 4 && strcmp(argv[1], "lose") == 0) {
	if (Tcl_GetInt(interp, argv[2], &count) != TCL_OK
		|| Tcl_GetInt(interp, argv[3], &size) != TCL_OK) {
	    return TCL_ERROR;
	}
	if (count < 0 || size < (int) sizeof(uintptr_t)) {
	    Tcl_AppendResult(interp, "bad block count or size", NULL);
	    return TCL_ERROR;
	}
	LoseBlocks(count, size);
	return TCL_OK;
    }
    if (argc == 2 && strcmp(argv[1], "free") == 0) {
	FreeLostBlocks();
	return TCL_OK;
    }
    if (argc == 2 && strcmp(argv[1], "freed") == 0) {
	char *blockPtr = (char *) ckalloc(16);
	Tcl_Obj *objPtr = Tcl_NewObj();
	char buf[8];

	ckfree(blockPtr);
	Tcl_IncrRefCount(objPtr);
	Tcl_DecrRefCount(objPtr);
	snprintf(buf, sizeof(buf), "%d %d",
		__asan_address_is_poisoned(blockPtr) != 0,
		__asan_address_is_poisoned(objPtr) != 0);
	Tcl_SetResult(interp, buf, TCL_VOLATILE);
	return TCL_OK;
    }
    Tcl_AppendResult(interp,
	    "usage: testheap bytes | leaks | lose count size | free | freed",
	    NULL);
    return TCL_ERROR;
#else
    (void) argc;
    (void) argv;
    Tcl_AppendResult(interp, "heap checks need the sanitizer build", NULL);
    return TCL_ERROR;
#endif
}

extern "C" int
VorntestHeap_Init(Tcl_Interp *interp)
{
    Tcl_CreateCommand(interp, "testheap", TestheapCmd, NULL, NULL);
    return TCL_OK;
}
