/*
 * option.cpp --
 *
 *	The option database. Until it holds entries there is nothing to
 *	cache per window, so the window core's notifications only reset a
 *	window's cache level.
 */

#include "toolkit.h"

/*
 *----------------------------------------------------------------------
 * VornOptionDeadWindow, VornOptionClassChanged --
 *	Called by the window core when a window dies or changes class:
 *	cached lookups for it must not be used again.
 *----------------------------------------------------------------------
 */

void
VornOptionDeadWindow(VornWindow *winPtr)
{
    winPtr->optionLevel = -1;
}

void
VornOptionClassChanged(VornWindow *winPtr)
{
    winPtr->optionLevel = -1;
}
