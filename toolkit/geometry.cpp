/*
 * geometry.cpp --
 *
 *	The contract between windows and their geometry managers: handing a
 *	window to a manager, announcing a new requested size, and the
 *	internal-border flag that managers leave free inside a master.
 */

#include "toolkit.h"

/*
 *----------------------------------------------------------------------
 * Vorn_ManageGeometry --
 *	Makes mgrPtr the window's geometry manager with clientData as its
 *	per-slave record. A different manager, or the same one with other
 *	data, first hears through its lost-slave procedure that it lost the
 *	window. A NULL manager releases the window without telling anyone.
 *----------------------------------------------------------------------
 */

void
Vorn_ManageGeometry(VornWindow *winPtr, const VornGeomMgr *mgrPtr,
	ClientData clientData)
{
    const VornGeomMgr *oldPtr = winPtr->geomMgrPtr;

    if (oldPtr != NULL && mgrPtr != NULL
	    && (oldPtr != mgrPtr || winPtr->geomData != clientData)
	    && oldPtr->lostSlaveProc != NULL) {
	oldPtr->lostSlaveProc(winPtr->geomData, winPtr);
    }
    winPtr->geomMgrPtr = mgrPtr;
    winPtr->geomData = clientData;
}

/*
 *----------------------------------------------------------------------
 * Vorn_GeometryRequest --
 *	Stores a window's requested size (at least 1 x 1) and, when it
 *	changed, tells the window's manager.
 *----------------------------------------------------------------------
 */

void
Vorn_GeometryRequest(VornWindow *winPtr, int reqWidth, int reqHeight)
{
    if (reqWidth < 1) {
	reqWidth = 1;
    }
    if (reqHeight < 1) {
	reqHeight = 1;
    }
    if (reqWidth == winPtr->reqWidth && reqHeight == winPtr->reqHeight) {
	return;
    }
    winPtr->reqWidth = reqWidth;
    winPtr->reqHeight = reqHeight;
    if (winPtr->geomMgrPtr != NULL && winPtr->geomMgrPtr->requestProc != NULL) {
	winPtr->geomMgrPtr->requestProc(winPtr->geomData, winPtr);
    }
}

/*
 *----------------------------------------------------------------------
 * Vorn_SetInternalBorder --
 *	Sets or clears the one-cell border kept free inside the window.
 *	On a change every managed child's manager is asked to lay the
 *	window out again (the request procedures only schedule work).
 *----------------------------------------------------------------------
 */

void
Vorn_SetInternalBorder(VornWindow *winPtr, int on)
{
    if ((on != 0) == ((winPtr->flags & VORN_BORDER) != 0)) {
	return;
    }
    if (on) {
	winPtr->flags |= VORN_BORDER;
    } else {
	winPtr->flags &= ~VORN_BORDER;
    }
    for (VornWindow *childPtr = winPtr->childList; childPtr != NULL;
	    childPtr = childPtr->nextPtr) {
	const VornGeomMgr *mgrPtr = childPtr->geomMgrPtr;

	if (mgrPtr != NULL && mgrPtr->requestProc != NULL) {
	    mgrPtr->requestProc(childPtr->geomData, childPtr);
	}
    }
}
