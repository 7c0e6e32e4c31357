/*
 * sanalloc.cpp --
 *
 *	Linked into the sanitizer build only. The interpreter's allocator
 *	keeps freed blocks in its own caches, which hides use-after-free
 *	from AddressSanitizer; these definitions take the place of the
 *	library's low-level allocation procedures, so that every block
 *	comes from malloc and the sanitizer sees each free. The program
 *	exports them and the shared library calls them through its
 *	procedure linkage table, so they win over the library's own.
 *
 *	Tcl objects are not covered: the library takes their records from
 *	per-thread caches of its own through procedures it does not export,
 *	so neither a use after free of an object nor a lost object shows;
 *	tests/toolkit/leaks.test counts live bytes to see lost objects.
 */

#include <stdlib.h>

extern "C" {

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

}
