/*
 * bindCmd.cpp --
 *
 *	The link between event dispatch and the binding tables: the binding
 *	tags of a window and the offer of an event to its bindings. Until
 *	the bind and bindtags commands exist no window has bindings, so
 *	events end with their window's handlers.
 */

#include "toolkit.h"

/*
 *----------------------------------------------------------------------
 * VornBindWindowEvent --
 *	Offers an event to the bindings of its window's tags.
 *----------------------------------------------------------------------
 */

void
VornBindWindowEvent(VornWindow *winPtr, VornEvent *)
{
    if (winPtr->mainPtr == NULL || winPtr->mainPtr->bindingTable == NULL) {
	return;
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
