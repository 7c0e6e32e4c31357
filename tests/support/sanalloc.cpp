/*
 * sanalloc.cpp --
 *
 *	Linked into the sanitizer build only. The interpreter's allocators
 *	keep freed blocks and freed objects in caches of their own, which
 *	hides use-after-free and leaks from AddressSanitizer; these
 *	definitions take the place of the library's low-level allocation
 *	procedures and of its object allocator, so that every block and
 *	every Tcl object comes from malloc and the sanitizer sees each free.
 *	The sanitizer build links the interpreter's static library, whose
 *	object holding these procedures the linker then leaves out: the
 *	definitions here must cover every procedure it holds. (Against the
 *	shared library only the block procedures would be replaced, since
 *	the library calls its object allocator directly.)
 */

#include <stdlib.h>

#include <tcl.h>

extern "C" {

#ifdef VORN_STATIC_TCL
static void	GiveEmptyCache(void);
#endif

/*
 * No leak check at exit: the interpreter itself loses a few blocks on
 * some ways out (a vornsh that finds no terminal). tests/toolkit/
 * leaks.test turns LeakSanitizer on for itself and checks where it asks.
 */

const char *
__asan_default_options(void)
{
    return "detect_leaks=0";
}

char *
TclpAlloc(unsigned int size)
{
#ifdef VORN_STATIC_TCL
    GiveEmptyCache();
#endif
    return (char *) malloc(size ? size : 1);
}

void
TclpFree(char *ptr)
{
    free(ptr);
}

char *
TclpRealloc(char *ptr, unsigned int size)
{
    return (char *) realloc(ptr, size ? size : 1);
}

#ifdef VORN_STATIC_TCL
/*
 * The object allocator, when the interpreter is linked statically. The
 * library takes an object's record from its thread's cache while that
 * holds any, and else from TclThreadAllocObj; it puts one back into the
 * cache unless the cache is empty or full, and else hands it to
 * TclThreadFreeObj. Every thread gets the same cache, which stays empty,
 * so that every record comes from malloc and goes back to free. The
 * cache's fields are laid out as the library's own.
 */

typedef struct AllocCache {
    void *nextPtr;
    Tcl_ThreadId owner;
    Tcl_Obj *firstObjPtr;
    int numObjects;
} AllocCache;

static AllocCache emptyCache;

extern void *	TclpGetAllocCache(void);
extern void	TclpSetAllocCache(void *);

/*
 * Gives the calling thread the empty cache unless it has it already.
 * Called on every allocation, so that a thread has it before an
 * interpreter it creates copies the thread's cache into its record.
 */

static void
GiveEmptyCache(void)
{
    if (TclpGetAllocCache() == NULL) {
	TclpSetAllocCache(&emptyCache);
    }
}

Tcl_Obj *
TclThreadAllocObj(void)
{
    GiveEmptyCache();
    return (Tcl_Obj *) malloc(sizeof(Tcl_Obj));
}

void
TclThreadFreeObj(Tcl_Obj *objPtr)
{
    free(objPtr);
}

/*
 * The rest of what the library's own object allocator provides (and
 * must be provided here, or the linker takes that allocator in too): it
 * freed and reported on its caches, and there are none.
 */

void TclFreeAllocCache(void *) {}
void TclFinalizeThreadAlloc(void) {}
void TclFinalizeThreadAllocThread(void) {}
void Tcl_GetMemoryInfo(Tcl_DString *) {}
#endif /* VORN_STATIC_TCL */

}
