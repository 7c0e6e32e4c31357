/*
 * textToggle.cpp --
 *
 *	Tag toggles of text widgets: the zero-size segments that start
 *	(toggle-on) and end (toggle-off) a range of a tag, the upkeep of
 *	the toggle counts that every B-tree node keeps for its subtree,
 *	tagging and untagging a range, the search for toggles, and the
 *	queries whether a character carries a tag and which tags it carries.
 *	The queries walk one line, its node and the path to the root; the
 *	search skips every subtree whose counts do not name the tag.
 */

#include <string.h>

#include "text.h"

static int	ToggleDeleteProc(TextSegment *segPtr, TextLine *linePtr,
		    int treeGone);
static TextSegment *ToggleCleanupProc(TextSegment *segPtr,
		    TextLine *linePtr);
static void	ToggleLineChangeProc(TextSegment *segPtr, TextLine *linePtr);
static void	ToggleCheckProc(TextSegment *segPtr, TextLine *linePtr);

const TextSegmentType toggleOnSegType = {
    "toggleOn", 0, NULL, ToggleDeleteProc, ToggleCleanupProc,
    ToggleLineChangeProc, NULL, ToggleCheckProc
};

const TextSegmentType toggleOffSegType = {
    "toggleOff", 1, NULL, ToggleDeleteProc, ToggleCleanupProc,
    ToggleLineChangeProc, NULL, ToggleCheckProc
};

/* Initial room of the arrays of VornBTreeGetTags. */

#define NUM_TAG_INFOS	10

/* Frees a toggle segment. */

static void
FreeToggle(TextSegment *segPtr)
{
    VornTextFree(segPtr, sizeof(TextSegment));
}

/*
 * ChangeNodeToggleCount --
 *
 *	Adds delta to the tag's toggle count in the node and every ancestor,
 *	making summaries that are missing and freeing those that reach 0.
 */

void
ChangeNodeToggleCount(BTreeNode *nodePtr, TextTag *tagPtr, int delta)
{
    VORN_ASSERT(delta != 0, "ChangeNodeToggleCount");
    for (; nodePtr != NULL; nodePtr = nodePtr->parentPtr) {
	TagSummary **prevPtrPtr = &nodePtr->summaryPtr;
	TagSummary *summaryPtr;

	while (*prevPtrPtr != NULL && (*prevPtrPtr)->tagPtr != tagPtr) {
	    prevPtrPtr = &(*prevPtrPtr)->nextPtr;
	}
	summaryPtr = *prevPtrPtr;
	if (summaryPtr != NULL) {
	    summaryPtr->toggleCount += delta;
	    if (summaryPtr->toggleCount > 0) {
		continue;
	    }
	    if (summaryPtr->toggleCount < 0) {
		Tcl_Panic("ChangeNodeToggleCount: negative toggle count");
	    }
	    *prevPtrPtr = summaryPtr->nextPtr;
	    ckfree(summaryPtr);
	} else {
	    if (delta < 0) {
		Tcl_Panic("ChangeNodeToggleCount: negative delta, no tag entry");
	    }
	    summaryPtr = (TagSummary *) ckalloc(sizeof(TagSummary));
	    summaryPtr->tagPtr = tagPtr;
	    summaryPtr->toggleCount = delta;
	    summaryPtr->nextPtr = nodePtr->summaryPtr;
	    nodePtr->summaryPtr = summaryPtr;
	}
    }
}

/*
 * LinkToggle --
 *
 *	Makes an uncounted toggle of the type for the tag and links it at the
 *	index; the line's next tidying counts it.
 */

static void
LinkToggle(VornTextIndex *indexPtr, const TextSegmentType *typePtr,
	TextTag *tagPtr)
{
    TextSegment *segPtr = (TextSegment *) VornTextAlloc(sizeof(TextSegment));

    segPtr->typePtr = typePtr;
    segPtr->size = 0;
    segPtr->body.toggle.tagPtr = tagPtr;
    segPtr->body.toggle.inNodeCounts = 0;
    LinkSegmentAfter(indexPtr->linePtr, SplitSeg(indexPtr), segPtr);
}

/*
 * VornBTreeTag --
 *
 *	Tags (add 1) or untags (add 0) the bytes from index1 up to, not
 *	including, index2: a toggle at each end where the state changes, and
 *	none of the tag's toggles between.
 */

void
VornBTreeTag(VornTextIndex *index1Ptr, VornTextIndex *index2Ptr,
	TextTag *tagPtr, int add)
{
    TextLine *cleanupLinePtr = index1Ptr->linePtr;
    TagSearch search;
    int state;

    add = (add != 0);
    state = VornBTreeCharTagged(index1Ptr, tagPtr);
    if (state != add) {
	LinkToggle(index1Ptr, add ? &toggleOnSegType : &toggleOffSegType,
		tagPtr);
    }

    /*
     * Remove the tag's toggles inside the range; a line is tidied only
     * once the search has left it, since tidying may free the segments
     * the search stands on.
     */

    VornBTreeStartSearch(index1Ptr, index2Ptr, tagPtr, &search);
    while (VornBTreeNextTag(&search)) {
	TextSegment *segPtr = search.segPtr;
	TextLine *linePtr = search.curIndex.linePtr;
	TextSegment **prevPtrPtr = &linePtr->segPtr;

	state ^= 1;
	while (*prevPtrPtr != segPtr) {
	    prevPtrPtr = &(*prevPtrPtr)->nextPtr;
	}
	*prevPtrPtr = segPtr->nextPtr;
	if (linePtr != cleanupLinePtr) {
	    CleanupLineSegments(cleanupLinePtr);
	    cleanupLinePtr = linePtr;
	}
	if (segPtr->body.toggle.inNodeCounts) {
	    ChangeNodeToggleCount(linePtr->parentPtr, tagPtr, -1);
	}
	FreeToggle(segPtr);
    }

    if (state != add) {
	LinkToggle(index2Ptr, add ? &toggleOffSegType : &toggleOnSegType,
		tagPtr);
    }
    CleanupLineSegments(cleanupLinePtr);
    if (cleanupLinePtr != index2Ptr->linePtr) {
	CleanupLineSegments(index2Ptr->linePtr);
    }
    if (textBTreeDebug) {
	VornBTreeCheck(index1Ptr->tree);
    }
}

/*
 * VornBTreeStartSearch --
 *
 *	Prepares a search for the toggles of the tag (NULL: of every tag)
 *	after index1 and up to and including index2.
 */

void
VornBTreeStartSearch(VornTextIndex *index1Ptr, VornTextIndex *index2Ptr,
	TextTag *tagPtr, TagSearch *searchPtr)
{
    int offset;

    searchPtr->curIndex = *index1Ptr;
    searchPtr->segPtr = NULL;
    searchPtr->nextPtr = VornTextIndexToSeg(index1Ptr, &offset);
    searchPtr->curIndex.byteIndex -= offset;
    searchPtr->lastPtr = VornTextIndexToSeg(index2Ptr, NULL);
    searchPtr->tagPtr = tagPtr;
    searchPtr->linesLeft = VornBTreeLineIndex(index2Ptr->linePtr) + 1
	    - VornBTreeLineIndex(index1Ptr->linePtr);
    searchPtr->allTags = (tagPtr == NULL);
    if (searchPtr->linesLeft == 1
	    && index1Ptr->byteIndex >= index2Ptr->byteIndex) {
	searchPtr->linesLeft = 0;
    }
}

/*
 * NodeHasTag --
 *
 *	Returns 1 if the node's summaries name the search's tag (any tag, in
 *	a search for all).
 */

static int
NodeHasTag(BTreeNode *nodePtr, TagSearch *searchPtr)
{
    if (searchPtr->allTags) {
	return nodePtr->summaryPtr != NULL;
    }
    for (TagSummary *summaryPtr = nodePtr->summaryPtr; summaryPtr != NULL;
	    summaryPtr = summaryPtr->nextPtr) {
	if (summaryPtr->tagPtr == searchPtr->tagPtr) {
	    return 1;
	}
    }
    return 0;
}

/*
 * VornBTreeNextTag --
 *
 *	Returns 1 with the next toggle of the search in segPtr, its position
 *	in curIndex and its tag in tagPtr, or 0 when none is left.
 */

int
VornBTreeNextTag(TagSearch *searchPtr)
{
    TextSegment *segPtr = searchPtr->nextPtr;
    TextLine *linePtr = searchPtr->curIndex.linePtr;
    BTreeNode *nodePtr;

    if (searchPtr->linesLeft <= 0) {
	goto searchOver;
    }
    for (;;) {
	for (; segPtr != NULL; segPtr = segPtr->nextPtr) {
	    if (segPtr == searchPtr->lastPtr) {
		goto searchOver;
	    }
	    if (TSEG_IS_TOGGLE(segPtr) && (searchPtr->allTags
		    || segPtr->body.toggle.tagPtr == searchPtr->tagPtr)) {
		searchPtr->segPtr = segPtr;
		searchPtr->nextPtr = segPtr->nextPtr;
		searchPtr->tagPtr = segPtr->body.toggle.tagPtr;
		return 1;
	    }
	    searchPtr->curIndex.byteIndex += segPtr->size;
	}

	/* The line is done: the next line of the node, if any. */
	nodePtr = linePtr->parentPtr;
	linePtr = linePtr->nextPtr;
	if (--searchPtr->linesLeft <= 0) {
	    goto searchOver;
	}
	if (linePtr == NULL) {
	    /*
	     * Climb to the next subtree that holds the tag, skipping the
	     * others by their line counts, then descend to its first node.
	     */

	    for (;;) {
		while (nodePtr->nextPtr == NULL) {
		    if (nodePtr->parentPtr == NULL) {
			goto searchOver;
		    }
		    nodePtr = nodePtr->parentPtr;
		}
		nodePtr = nodePtr->nextPtr;
		if (NodeHasTag(nodePtr, searchPtr)) {
		    break;
		}
		searchPtr->linesLeft -= nodePtr->numLines;
		if (searchPtr->linesLeft <= 0) {
		    goto searchOver;
		}
	    }
	    while (nodePtr->level > 0) {
		BTreeNode *childPtr;

		for (childPtr = nodePtr->children.nodePtr; childPtr != NULL;
			childPtr = childPtr->nextPtr) {
		    if (NodeHasTag(childPtr, searchPtr)) {
			break;
		    }
		    searchPtr->linesLeft -= childPtr->numLines;
		}
		if (childPtr == NULL) {
		    Tcl_Panic("VornBTreeNextTag found incorrect tag summary info.");
		}
		nodePtr = childPtr;
	    }
	    if (searchPtr->linesLeft <= 0) {
		goto searchOver;
	    }
	    linePtr = nodePtr->children.linePtr;
	}
	searchPtr->curIndex.linePtr = linePtr;
	searchPtr->curIndex.byteIndex = 0;
	segPtr = linePtr->segPtr;
    }

  searchOver:
    searchPtr->linesLeft = 0;
    searchPtr->segPtr = NULL;
    return 0;
}

/*
 * VornBTreeCharTagged --
 *
 *	Returns 1 if the character at the index carries the tag.
 */

int
VornBTreeCharTagged(VornTextIndex *indexPtr, TextTag *tagPtr)
{
    TextLine *linePtr = indexPtr->linePtr;
    TextSegment *toggleSegPtr = NULL;
    BTreeNode *nodePtr;
    int offset = 0, toggles = 0;

    /* The last toggle of the tag up to the index in its line... */
    for (TextSegment *segPtr = linePtr->segPtr; segPtr != NULL
	    && offset + segPtr->size <= indexPtr->byteIndex;
	    segPtr = segPtr->nextPtr) {
	if (TSEG_IS_TOGGLE(segPtr) && segPtr->body.toggle.tagPtr == tagPtr) {
	    toggleSegPtr = segPtr;
	}
	offset += segPtr->size;
    }

    /* ...or in the lines before it in its node... */
    if (toggleSegPtr == NULL) {
	for (TextLine *p = linePtr->parentPtr->children.linePtr;
		p != linePtr; p = p->nextPtr) {
	    for (TextSegment *segPtr = p->segPtr; segPtr != NULL;
		    segPtr = segPtr->nextPtr) {
		if (TSEG_IS_TOGGLE(segPtr) && segPtr->body.toggle.tagPtr == tagPtr) {
		    toggleSegPtr = segPtr;
		}
	    }
	}
    }
    if (toggleSegPtr != NULL) {
	return toggleSegPtr->typePtr == &toggleOnSegType;
    }

    /* ...or else the parity of its toggles in the subtrees before. */
    for (nodePtr = linePtr->parentPtr; nodePtr->parentPtr != NULL;
	    nodePtr = nodePtr->parentPtr) {
	for (BTreeNode *siblingPtr = nodePtr->parentPtr->children.nodePtr;
		siblingPtr != nodePtr; siblingPtr = siblingPtr->nextPtr) {
	    for (TagSummary *summaryPtr = siblingPtr->summaryPtr;
		    summaryPtr != NULL; summaryPtr = summaryPtr->nextPtr) {
		if (summaryPtr->tagPtr == tagPtr) {
		    toggles += summaryPtr->toggleCount;
		}
	    }
	}
    }
    return toggles & 1;
}

/* The tags met by VornBTreeGetTags and their toggle counts. */

typedef struct TagInfo {
    int numTags;
    int arraySize;
    TextTag **tagPtrs;
    int *counts;
} TagInfo;

/*
 * IncCount --
 *
 *	Adds one to the count of the tag, appending it when it is new and
 *	doubling the arrays when they are full.
 */

static void
IncCount(TextTag *tagPtr, TagInfo *infoPtr)
{
    int i;

    for (i = 0; i < infoPtr->numTags; i++) {
	if (infoPtr->tagPtrs[i] == tagPtr) {
	    infoPtr->counts[i]++;
	    return;
	}
    }
    if (infoPtr->numTags == infoPtr->arraySize) {
	int newSize = 2 * infoPtr->arraySize;
	TextTag **newTags = (TextTag **) ckalloc(newSize * sizeof(TextTag *));
	int *newCounts = (int *) ckalloc(newSize * sizeof(int));

	memcpy(newTags, infoPtr->tagPtrs, infoPtr->numTags * sizeof(TextTag *));
	memcpy(newCounts, infoPtr->counts, infoPtr->numTags * sizeof(int));
	ckfree(infoPtr->tagPtrs);
	ckfree(infoPtr->counts);
	infoPtr->tagPtrs = newTags;
	infoPtr->counts = newCounts;
	infoPtr->arraySize = newSize;
    }
    infoPtr->tagPtrs[infoPtr->numTags] = tagPtr;
    infoPtr->counts[infoPtr->numTags] = 1;
    infoPtr->numTags++;
}

/*
 * VornBTreeGetTags --
 *
 *	Returns a new array (free it with ckfree) of the tags on the
 *	character at the index, in the order first met, and their number in
 *	*numTagsPtr; NULL and 0 when it carries none.
 */

TextTag **
VornBTreeGetTags(VornTextIndex *indexPtr, int *numTagsPtr)
{
    TextLine *linePtr = indexPtr->linePtr;
    TagInfo info;
    int offset = 0, numOdd = 0;

    info.numTags = 0;
    info.arraySize = NUM_TAG_INFOS;
    info.tagPtrs = (TextTag **) ckalloc(NUM_TAG_INFOS * sizeof(TextTag *));
    info.counts = (int *) ckalloc(NUM_TAG_INFOS * sizeof(int));

    for (TextSegment *segPtr = linePtr->segPtr; segPtr != NULL
	    && offset + segPtr->size <= indexPtr->byteIndex;
	    segPtr = segPtr->nextPtr) {
	if (TSEG_IS_TOGGLE(segPtr)) {
	    IncCount(segPtr->body.toggle.tagPtr, &info);
	}
	offset += segPtr->size;
    }
    for (TextLine *p = linePtr->parentPtr->children.linePtr; p != linePtr;
	    p = p->nextPtr) {
	for (TextSegment *segPtr = p->segPtr; segPtr != NULL;
		segPtr = segPtr->nextPtr) {
	    if (TSEG_IS_TOGGLE(segPtr)) {
		IncCount(segPtr->body.toggle.tagPtr, &info);
	    }
	}
    }

    /* Only the parity of a summary count matters. */
    for (BTreeNode *nodePtr = linePtr->parentPtr; nodePtr->parentPtr != NULL;
	    nodePtr = nodePtr->parentPtr) {
	for (BTreeNode *siblingPtr = nodePtr->parentPtr->children.nodePtr;
		siblingPtr != nodePtr; siblingPtr = siblingPtr->nextPtr) {
	    for (TagSummary *summaryPtr = siblingPtr->summaryPtr;
		    summaryPtr != NULL; summaryPtr = summaryPtr->nextPtr) {
		if (summaryPtr->toggleCount & 1) {
		    IncCount(summaryPtr->tagPtr, &info);
		}
	    }
	}
    }

    for (int i = 0; i < info.numTags; i++) {
	if (info.counts[i] & 1) {
	    info.tagPtrs[numOdd++] = info.tagPtrs[i];
	}
    }
    ckfree(info.counts);
    *numTagsPtr = numOdd;
    if (numOdd == 0) {
	ckfree(info.tagPtrs);
	return NULL;
    }
    return info.tagPtrs;
}

/*
 * ToggleDeleteProc --
 *
 *	A toggle survives the deletion of its text (returns 1, uncounted,
 *	to be moved); it is freed only with the whole tree (returns 0).
 */

static int
ToggleDeleteProc(TextSegment *segPtr, TextLine *linePtr, int treeGone)
{
    if (treeGone) {
	FreeToggle(segPtr);
	return 0;
    }
    ToggleLineChangeProc(segPtr, linePtr);
    return 1;
}

/*
 * ToggleCleanupProc --
 *
 *	A toggle-off followed, before the next character, by a toggle-on of
 *	the same tag cancels with it: both are freed and the segment after
 *	the toggle-off is returned. Any other toggle is counted in its line's
 *	node if it was not, and returned.
 */

static TextSegment *
ToggleCleanupProc(TextSegment *segPtr, TextLine *linePtr)
{
    TextTag *tagPtr = segPtr->body.toggle.tagPtr;

    if (segPtr->typePtr == &toggleOffSegType) {
	TextSegment *prevPtr = segPtr;

	for (TextSegment *otherPtr = segPtr->nextPtr;
		otherPtr != NULL && otherPtr->size == 0;
		prevPtr = otherPtr, otherPtr = otherPtr->nextPtr) {
	    int counts;

	    if (otherPtr->typePtr != &toggleOnSegType
		    || otherPtr->body.toggle.tagPtr != tagPtr) {
		continue;
	    }
	    counts = segPtr->body.toggle.inNodeCounts
		    + otherPtr->body.toggle.inNodeCounts;
	    if (counts != 0) {
		ChangeNodeToggleCount(linePtr->parentPtr, tagPtr, -counts);
	    }
	    prevPtr->nextPtr = otherPtr->nextPtr;
	    FreeToggle(otherPtr);
	    otherPtr = segPtr->nextPtr;
	    FreeToggle(segPtr);
	    return otherPtr;
	}
    }
    if (!segPtr->body.toggle.inNodeCounts) {
	ChangeNodeToggleCount(linePtr->parentPtr, tagPtr, 1);
	segPtr->body.toggle.inNodeCounts = 1;
    }
    return segPtr;
}

/*
 * ToggleLineChangeProc --
 *
 *	Takes a counted toggle out of its line's counts before it moves to
 *	another line; the tidying of that line counts it again.
 */

static void
ToggleLineChangeProc(TextSegment *segPtr, TextLine *linePtr)
{
    if (segPtr->body.toggle.inNodeCounts) {
	ChangeNodeToggleCount(linePtr->parentPtr, segPtr->body.toggle.tagPtr,
		-1);
	segPtr->body.toggle.inNodeCounts = 0;
    }
}

/*
 * ToggleCheckProc --
 *
 *	Checks a toggle: no size, counted, and its tag summarized in its
 *	line's node; panics on a fault.
 */

static void
ToggleCheckProc(TextSegment *segPtr, TextLine *linePtr)
{
    TagSummary *summaryPtr;

    if (segPtr->size != 0) {
	Tcl_Panic("ToggleCheckProc: segment had non-zero size");
    }
    if (!segPtr->body.toggle.inNodeCounts) {
	Tcl_Panic("ToggleCheckProc: toggle counts not updated in nodes");
    }
    for (summaryPtr = linePtr->parentPtr->summaryPtr; summaryPtr != NULL;
	    summaryPtr = summaryPtr->nextPtr) {
	if (summaryPtr->tagPtr == segPtr->body.toggle.tagPtr) {
	    break;
	}
    }
    if (summaryPtr == NULL) {
	Tcl_Panic("ToggleCheckProc: tag not present in node");
    }
}
