/*
 * sanalloc.cpp --
 *
 *	Linked into the sanitizer build only. The interpreter's allocator
 *	keeps freed blocks in its own caches, which hides use-after-free
 *	from AddressSanitizer; these definitions take the place of the
 *	library's low-level allocation procedures, so that every block
 *	comes from malloc and the sanitizer sees each free.
 */

#include <stdlib.h>

extern "C" {

/*
 * The interpreter does not free everything it holds at exit; leak
 * reports would drown real faults.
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
