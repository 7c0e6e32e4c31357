/*
 * textDisplay.cpp --
 *
 *	Keeps a text widget's window showing its text: the list of display
 *	lines, their invalidation, the idle redisplay, scrolling (see, xview,
 *	yview) and the geometry queries behind bbox, dlineinfo and the index
 *	form that names a window cell.
 *
 *	For now the view only keeps its top index and nothing is drawn; the
 *	redisplay replaces these procedures.
 */

#include "text.h"

int textDisplayDebug = 0;

void
VornTextChanged(TextWidget *textPtr, VornTextIndex *index1Ptr,
	VornTextIndex *index2Ptr)
{
    (void) textPtr; (void) index1Ptr; (void) index2Ptr;
}

void
VornTextRedrawRegion(TextWidget *textPtr, int x, int y, int width, int height)
{
    (void) textPtr; (void) x; (void) y; (void) width; (void) height;
}

void
VornTextRedrawTag(TextWidget *textPtr, VornTextIndex *index1Ptr,
	VornTextIndex *index2Ptr, TextTag *tagPtr, int withTag)
{
    (void) textPtr; (void) index1Ptr; (void) index2Ptr; (void) tagPtr;
    (void) withTag;
}

void
VornTextRelayoutWindow(TextWidget *textPtr)
{
    (void) textPtr;
}

void
VornTextEventuallyRepick(TextWidget *textPtr)
{
    (void) textPtr;
}

/*
 * VornTextSetYView --
 *
 *	Puts the start of the index's line at the top of the view.
 */

void
VornTextSetYView(TextWidget *textPtr, VornTextIndex *indexPtr, int pickPlace)
{
    (void) pickPlace;
    textPtr->topIndex = *indexPtr;
    textPtr->topIndex.byteIndex = 0;
}

int
VornTextSeeCmd(TextWidget *textPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    (void) textPtr; (void) interp; (void) argc; (void) argv;
    return TCL_OK;
}

int
VornTextXviewCmd(TextWidget *textPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    (void) textPtr; (void) interp; (void) argc; (void) argv;
    return TCL_OK;
}

int
VornTextYviewCmd(TextWidget *textPtr, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    (void) textPtr; (void) interp; (void) argc; (void) argv;
    return TCL_OK;
}

/*
 * VornTextPixelIndex --
 *
 *	The character at a window cell. Until lines are laid out, the top
 *	index stands for every cell.
 */

void
VornTextPixelIndex(TextWidget *textPtr, int x, int y, VornTextIndex *indexPtr)
{
    (void) x; (void) y;
    *indexPtr = textPtr->topIndex;
}

int
VornTextCharBbox(TextWidget *textPtr, VornTextIndex *indexPtr, int *xPtr,
	int *yPtr, int *widthPtr, int *heightPtr)
{
    (void) textPtr; (void) indexPtr; (void) xPtr; (void) yPtr;
    (void) widthPtr; (void) heightPtr;
    return -1;
}

int
VornTextDLineInfo(TextWidget *textPtr, VornTextIndex *indexPtr, int *xPtr,
	int *yPtr, int *widthPtr, int *heightPtr, int *basePtr)
{
    (void) textPtr; (void) indexPtr; (void) xPtr; (void) yPtr;
    (void) widthPtr; (void) heightPtr; (void) basePtr;
    return -1;
}
