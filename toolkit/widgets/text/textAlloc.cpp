/*
 * textAlloc.cpp --
 *
 *	Storage for the many small records of text B-trees: nodes, lines
 *	and segments. The interpreter's allocator rounds every request up to a
 *	power of two and adds a header, which more than doubles the cost of
 *	a short line; here records are carved out of large blocks taken from
 *	that allocator, in exact 8-byte size classes, and freed records wait
 *	on a free list of their class. Callers give the size again when they
 *	free a record, so records carry no header.
 *
 *	The blocks are shared by all text widgets of the process and go back
 *	to the interpreter's allocator when the last record is freed.
 *	Records larger than the largest class come straight from the
 *	interpreter's allocator.
 *
 *	The sanitizer build takes every record from the interpreter's
 *	allocator, so that AddressSanitizer sees each one on its own.
 */

#include "text.h"

#ifndef VORN_SANITIZE

#define POOL_GRAIN	8		/* Sizes are rounded to this. */
#define POOL_CLASSES	32		/* Classes of 8 to 256 bytes. */
#define POOL_BLOCK_SIZE	(64 * 1024)	/* Bytes of one block. */

/* A block: the link to the block taken before it, then the records. */

typedef struct PoolBlock {
    struct PoolBlock *nextPtr;
    double align;		/* Records start 8-byte aligned. */
} PoolBlock;

/* A free record: the link to the next free record of its class. */

typedef struct PoolFree {
    struct PoolFree *nextPtr;
} PoolFree;

static PoolBlock *blockList = NULL;	/* Every block taken. */
static PoolFree *freeLists[POOL_CLASSES];

/*
 * Each class carves its records out of blocks of its own, so that records
 * of one kind made one after the other (the lines of a node, the nodes of
 * a parent) lie side by side and a walk over them touches few cache lines.
 */

static char *freshPtr[POOL_CLASSES];	/* Unused part of the class's newest
					 * block; NULL: none. */
static char *freshEnd[POOL_CLASSES];
static size_t numLive = 0;		/* Records handed out, not freed. */

/*
 * PoolClass --
 *
 *	Returns the class of a request of the given size, or -1 when it is
 *	too large for a class.
 */

static int
PoolClass(size_t size)
{
    size_t classIndex = (size + POOL_GRAIN - 1) / POOL_GRAIN;

    if (classIndex == 0) {
	classIndex = 1;
    }
    if (classIndex > POOL_CLASSES) {
	return -1;
    }
    return (int) classIndex - 1;
}

/*
 * ReleaseBlocks --
 *
 *	Gives every block back to the interpreter's allocator and empties
 *	the free lists; called when no record is live.
 */

static void
ReleaseBlocks(void)
{
    while (blockList != NULL) {
	PoolBlock *blockPtr = blockList;

	blockList = blockPtr->nextPtr;
	ckfree(blockPtr);
    }
    for (int i = 0; i < POOL_CLASSES; i++) {
	freeLists[i] = NULL;
	freshPtr[i] = freshEnd[i] = NULL;
    }
}

#endif /* VORN_SANITIZE */

/*
 * VornTextAlloc --
 *
 *	Returns room for a record of size bytes, 8-byte aligned. Free it with
 *	VornTextFree and the same size.
 */

void *
VornTextAlloc(size_t size)
{
#ifdef VORN_SANITIZE
    return ckalloc(size);
#else
    int classIndex = PoolClass(size);
    size_t classSize;
    void *ptr;

    if (classIndex < 0) {
	return ckalloc(size);
    }
    numLive++;
    if (freeLists[classIndex] != NULL) {
	PoolFree *freePtr = freeLists[classIndex];

	freeLists[classIndex] = freePtr->nextPtr;
	return freePtr;
    }
    classSize = (size_t) (classIndex + 1) * POOL_GRAIN;
    if (freshPtr[classIndex] == NULL
	    || (size_t) (freshEnd[classIndex] - freshPtr[classIndex])
	    < classSize) {
	PoolBlock *blockPtr = (PoolBlock *) ckalloc(POOL_BLOCK_SIZE);

	blockPtr->nextPtr = blockList;
	blockList = blockPtr;
	freshPtr[classIndex] = (char *) &blockPtr->align;
	freshEnd[classIndex] = (char *) blockPtr + POOL_BLOCK_SIZE;
    }
    ptr = freshPtr[classIndex];
    freshPtr[classIndex] += classSize;
    return ptr;
#endif
}

/*
 * VornTextFree --
 *
 *	Frees a record made by VornTextAlloc with the same size.
 */

void
VornTextFree(void *ptr, size_t size)
{
#ifdef VORN_SANITIZE
    (void) size;
    ckfree(ptr);
#else
    int classIndex = PoolClass(size);
    PoolFree *freePtr = (PoolFree *) ptr;

    if (classIndex < 0) {
	ckfree(ptr);
	return;
    }
    VORN_ASSERT(numLive > 0, "VornTextFree");
    freePtr->nextPtr = freeLists[classIndex];
    freeLists[classIndex] = freePtr;
    if (--numLive == 0) {
	ReleaseBlocks();
    }
#endif
}
