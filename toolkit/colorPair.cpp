/*
 * colorPair.cpp --
 *
 *	The allocator of curses colour pairs. Each distinct combination of
 *	foreground and background gets a pair number of its own, handed
 *	out 1, 2, 3 ...; once every pair the terminal offers is in use the
 *	numbers are reused from 1, and the new combination replaces the old
 *	definition (cells still drawn with it change colour at the next
 *	refresh). Pair 0 is the terminal's default and is never handed out.
 *	The table is process-wide, made at the first request on a colour
 *	screen and never freed.
 */

#include "toolkit.h"
#include "colorPair.h"

typedef struct ColorPair {
    short fg;
    short bg;
} ColorPair;

static ColorPair *pairTable = NULL;	/* Indexed by pair number. */
static int numPairs = 0;	/* Pairs 0 .. numPairs-1 exist. */
static int pairsUsed = 0;	/* Pairs 1 .. pairsUsed-1 are defined. */
static int nextPair = 1;	/* Number for the next new combination. */

/*
 * Makes an empty table for a terminal with colorPairs pairs, at most as
 * many as a cell can name. With fewer than two there is no pair to hand
 * out.
 */

static void
MakePairTable(int colorPairs)
{
    if (colorPairs > VC_MAX_PAIRS) {
	colorPairs = VC_MAX_PAIRS;
    }
    if (colorPairs < 2) {
	colorPairs = 0;
    }
    if (pairTable != NULL) {
	ckfree((char *) pairTable);
    }
    pairTable = (ColorPair *) ckalloc(sizeof(ColorPair) * (colorPairs + 1));
    numPairs = colorPairs;
    pairsUsed = 0;
    nextPair = 1;
}

/*
 *----------------------------------------------------------------------
 * VornResetColorPairs --
 *	Forgets every pair and starts again with a table for colorPairs
 *	pairs, as if the terminal offered that many. Used by tests.
 *----------------------------------------------------------------------
 */

void
VornResetColorPairs(int colorPairs)
{
    MakePairTable(colorPairs);
}

/*
 *----------------------------------------------------------------------
 * Vorn_GetPair --
 *	Returns the attribute bits that select a colour pair of fg on bg,
 *	defining a new pair in curses when the combination has none yet;
 *	0 on a monochrome screen or a terminal without pairs. The number
 *	of pairs is taken from the terminal at the first request.
 *----------------------------------------------------------------------
 */

int
Vorn_GetPair(VornWindow *winPtr, int fg, int bg)
{
    int i, n;

    if (winPtr == NULL || winPtr->mainPtr == NULL
	    || !(winPtr->mainPtr->flags & VORN_COLOR_SCREEN)) {
	return 0;
    }
    if (pairTable == NULL) {
	n = Vc_ColorPairs();
	if (n < 2) {
	    /* No screen yet, or no pairs: ask again next time. */
	    return 0;
	}
	MakePairTable(n);
    }
    if (numPairs < 2) {
	return 0;
    }
    for (i = 1; i < pairsUsed; i++) {
	if (pairTable[i].fg == (short) fg && pairTable[i].bg == (short) bg) {
	    return (int) VC_COLOR_PAIR(i);
	}
    }

    /*
     * A new combination. pairsUsed only grows, so after the numbers wrap
     * round the search still covers every pair, the last one included.
     */

    n = nextPair;
    VORN_ASSERT(n >= 1 && n < numPairs, "Vorn_GetPair");
    pairTable[n].fg = (short) fg;
    pairTable[n].bg = (short) bg;
    /*
     * The terminal refuses a pair only while no screen is up, when
     * nothing can be drawn with it anyway.
     */

    (void) Vc_InitPair(n, fg, bg);
    if (n + 1 > pairsUsed) {
	pairsUsed = n + 1;
    }
    nextPair = n + 1;
    if (nextPair >= numPairs) {
	nextPair = 1;
    }
    return (int) VC_COLOR_PAIR(n);
}
