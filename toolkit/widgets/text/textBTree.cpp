/*
 * textBTree.cpp --
 *
 *	The B-tree that holds a text widget's text. Its leaves are lines;
 *	each line is a chain of segments (runs of characters, tag toggles,
 *	marks) ending with a newline. Every node counts the lines below it,
 *	so that a line is found by its number and numbered in one pass
 *	along a path of the tree, and keeps a summary of the tag toggles
 *	below it for the tag queries of textToggle.cpp. This file holds the
 *	tree, inserting and deleting characters, splitting and tidying the
 *	segments of a line, rebalancing, the character segments and the
 *	consistency check.
 */

#include <string.h>

#include "text.h"

/* Children of a node other than the root. */

#define MIN_CHILDREN	6
#define MAX_CHILDREN	12

int textBTreeDebug = 0;

static TextSegment *CharSplitProc(TextSegment *segPtr, int index);
static int	CharDeleteProc(TextSegment *segPtr, TextLine *linePtr,
		    int treeGone);
static TextSegment *CharCleanupProc(TextSegment *segPtr, TextLine *linePtr);
static void	CharCheckProc(TextSegment *segPtr, TextLine *linePtr);

const TextSegmentType charSegType = {
    "character", 0, CharSplitProc, CharDeleteProc, CharCleanupProc, NULL,
    CharLayoutProc, CharCheckProc
};

/*
 * NewLine --
 *
 *	Returns a new line record under the node, with no segments yet.
 */

static TextLine *
NewLine(BTreeNode *parentPtr)
{
    TextLine *linePtr = (TextLine *) VornTextAlloc(sizeof(TextLine));

    linePtr->parentPtr = parentPtr;
    linePtr->nextPtr = NULL;
    linePtr->segPtr = NULL;
    return linePtr;
}

/*
 * NewCharSeg --
 *
 *	Returns a new character segment holding the numBytes bytes at
 *	string, NUL-terminated, not linked anywhere.
 */

static TextSegment *
NewCharSeg(const char *string, int numBytes)
{
    TextSegment *segPtr = (TextSegment *) VornTextAlloc(TSEG_SIZE(numBytes));

    segPtr->typePtr = &charSegType;
    segPtr->nextPtr = NULL;
    segPtr->size = numBytes;
    memcpy(TSEG_CHARS(segPtr), string, (size_t) numBytes);
    TSEG_CHARS(segPtr)[numBytes] = '\0';
    return segPtr;
}

/* Frees a character segment; its size gives the size of its record. */

static void
FreeCharSeg(TextSegment *segPtr)
{
    VornTextFree(segPtr, TSEG_SIZE(segPtr->size));
}

/*
 * NewNode --
 *
 *	Returns a new node of the level with no children and no summaries.
 */

static BTreeNode *
NewNode(BTreeNode *parentPtr, int level)
{
    BTreeNode *nodePtr = (BTreeNode *) VornTextAlloc(sizeof(BTreeNode));

    memset(nodePtr, 0, sizeof(BTreeNode));
    nodePtr->parentPtr = parentPtr;
    nodePtr->level = level;
    return nodePtr;
}

/*
 * FreeNode --
 *
 *	Frees a node and its summaries (not its children).
 */

static void
FreeNode(BTreeNode *nodePtr)
{
    while (nodePtr->summaryPtr != NULL) {
	TagSummary *summaryPtr = nodePtr->summaryPtr;

	nodePtr->summaryPtr = summaryPtr->nextPtr;
	ckfree(summaryPtr);
    }
    VornTextFree(nodePtr, sizeof(BTreeNode));
}

/*
 * VornBTreeCreate --
 *
 *	Returns a new tree holding an empty text: a level-0 root with one
 *	empty line and the dummy last line.
 */

TextBTree *
VornBTreeCreate(void)
{
    TextBTree *tree = (TextBTree *) ckalloc(sizeof(TextBTree));
    BTreeNode *rootPtr = NewNode(NULL, 0);
    TextLine *linePtr = NewLine(rootPtr);
    TextLine *dummyPtr = NewLine(rootPtr);

    linePtr->segPtr = NewCharSeg("\n", 1);
    dummyPtr->segPtr = NewCharSeg("\n", 1);
    linePtr->nextPtr = dummyPtr;
    rootPtr->children.linePtr = linePtr;
    rootPtr->numChildren = 2;
    rootPtr->numLines = 2;
    tree->rootPtr = rootPtr;
    return tree;
}

/*
 * DestroyNode --
 *
 *	Frees a node and everything below it. Every segment goes through its
 *	delete procedure with treeGone set; marks stay for their widget.
 */

static void
DestroyNode(BTreeNode *nodePtr)
{
    if (nodePtr->level == 0) {
	while (nodePtr->children.linePtr != NULL) {
	    TextLine *linePtr = nodePtr->children.linePtr;

	    nodePtr->children.linePtr = linePtr->nextPtr;
	    while (linePtr->segPtr != NULL) {
		TextSegment *segPtr = linePtr->segPtr;

		linePtr->segPtr = segPtr->nextPtr;
		segPtr->typePtr->deleteProc(segPtr, linePtr, 1);
	    }
	    VornTextFree(linePtr, sizeof(TextLine));
	}
    } else {
	while (nodePtr->children.nodePtr != NULL) {
	    BTreeNode *childPtr = nodePtr->children.nodePtr;

	    nodePtr->children.nodePtr = childPtr->nextPtr;
	    DestroyNode(childPtr);
	}
    }
    FreeNode(nodePtr);
}

/*
 * VornBTreeDestroy --
 *
 *	Frees the whole tree and its record.
 */

void
VornBTreeDestroy(TextBTree *tree)
{
    DestroyNode(tree->rootPtr);
    ckfree(tree);
}

/*
 * SplitSeg --
 *
 *	Returns the segment after which new segments go at the index (NULL:
 *	at the head of the line): after every left-gravity and before every
 *	right-gravity zero-size segment there. A character segment that
 *	holds the position inside it is split in two.
 */

TextSegment *
SplitSeg(VornTextIndex *indexPtr)
{
    TextSegment *prevPtr = NULL;
    TextSegment *segPtr = indexPtr->linePtr->segPtr;
    int count = indexPtr->byteIndex;

    while (segPtr != NULL) {
	if (segPtr->size > count) {
	    if (count == 0) {
		return prevPtr;
	    }
	    segPtr = segPtr->typePtr->splitProc(segPtr, count);
	    if (prevPtr == NULL) {
		indexPtr->linePtr->segPtr = segPtr;
	    } else {
		prevPtr->nextPtr = segPtr;
	    }
	    return segPtr;
	} else if (segPtr->size == 0 && count == 0
		&& !segPtr->typePtr->leftGravity) {
	    return prevPtr;
	}
	count -= segPtr->size;
	prevPtr = segPtr;
	segPtr = segPtr->nextPtr;
    }
    Tcl_Panic("SplitSeg reached end of line!");
    return NULL;
}

/*
 * LinkSegmentAfter --
 *
 *	Links the segment into the line after prevPtr (NULL: at its head).
 */

void
LinkSegmentAfter(TextLine *linePtr, TextSegment *prevPtr,
	TextSegment *segPtr)
{
    if (prevPtr == NULL) {
	segPtr->nextPtr = linePtr->segPtr;
	linePtr->segPtr = segPtr;
    } else {
	segPtr->nextPtr = prevPtr->nextPtr;
	prevPtr->nextPtr = segPtr;
    }
}

/*
 * CleanupLineSegments --
 *
 *	Tidies a line after its structure changed: every segment with a
 *	cleanup procedure is replaced by what that returns (merged character
 *	runs, cancelled toggles, marks told their line), pass after pass
 *	until one changes nothing.
 */

void
CleanupLineSegments(TextLine *linePtr)
{
    int changed;

    do {
	TextSegment **prevPtrPtr = &linePtr->segPtr;

	changed = 0;
	while (*prevPtrPtr != NULL) {
	    TextSegment *segPtr = *prevPtrPtr;

	    if (segPtr->typePtr->cleanupProc != NULL) {
		*prevPtrPtr = segPtr->typePtr->cleanupProc(segPtr, linePtr);
		if (*prevPtrPtr != segPtr) {
		    changed = 1;
		    if (*prevPtrPtr == NULL) {
			break;
		    }
		}
	    }
	    prevPtrPtr = &(*prevPtrPtr)->nextPtr;
	}
    } while (changed);
}

/*
 * FindSummary --
 *
 *	Returns the node's summary of the tag, or NULL.
 */

static TagSummary *
FindSummary(BTreeNode *nodePtr, TextTag *tagPtr)
{
    TagSummary *summaryPtr;

    for (summaryPtr = nodePtr->summaryPtr; summaryPtr != NULL;
	    summaryPtr = summaryPtr->nextPtr) {
	if (summaryPtr->tagPtr == tagPtr) {
	    break;
	}
    }
    return summaryPtr;
}

/*
 * AddToSummary --
 *
 *	Adds count to the node's summary of the tag, making the summary at
 *	the head of the list when it is missing. Empty summaries are left
 *	for the caller to remove.
 */

static void
AddToSummary(BTreeNode *nodePtr, TextTag *tagPtr, int count)
{
    TagSummary *summaryPtr = FindSummary(nodePtr, tagPtr);

    if (summaryPtr == NULL) {
	summaryPtr = (TagSummary *) ckalloc(sizeof(TagSummary));
	summaryPtr->tagPtr = tagPtr;
	summaryPtr->toggleCount = 0;
	summaryPtr->nextPtr = nodePtr->summaryPtr;
	nodePtr->summaryPtr = summaryPtr;
    }
    summaryPtr->toggleCount += count;
}

/*
 * RecountNode --
 *
 *	Recomputes a node's child and line counts and its summaries from its
 *	children, and makes every child point to it.
 */

static void
RecountNode(BTreeNode *nodePtr)
{
    TagSummary *summaryPtr, **prevPtrPtr;

    for (summaryPtr = nodePtr->summaryPtr; summaryPtr != NULL;
	    summaryPtr = summaryPtr->nextPtr) {
	summaryPtr->toggleCount = 0;
    }
    nodePtr->numChildren = 0;
    nodePtr->numLines = 0;
    if (nodePtr->level == 0) {
	for (TextLine *linePtr = nodePtr->children.linePtr; linePtr != NULL;
		linePtr = linePtr->nextPtr) {
	    nodePtr->numChildren++;
	    nodePtr->numLines++;
	    linePtr->parentPtr = nodePtr;
	    for (TextSegment *segPtr = linePtr->segPtr; segPtr != NULL;
		    segPtr = segPtr->nextPtr) {
		if (TSEG_IS_TOGGLE(segPtr) && segPtr->body.toggle.inNodeCounts) {
		    AddToSummary(nodePtr, segPtr->body.toggle.tagPtr, 1);
		}
	    }
	}
    } else {
	for (BTreeNode *childPtr = nodePtr->children.nodePtr;
		childPtr != NULL; childPtr = childPtr->nextPtr) {
	    nodePtr->numChildren++;
	    nodePtr->numLines += childPtr->numLines;
	    childPtr->parentPtr = nodePtr;
	    for (summaryPtr = childPtr->summaryPtr; summaryPtr != NULL;
		    summaryPtr = summaryPtr->nextPtr) {
		AddToSummary(nodePtr, summaryPtr->tagPtr,
			summaryPtr->toggleCount);
	    }
	}
    }
    prevPtrPtr = &nodePtr->summaryPtr;
    while (*prevPtrPtr != NULL) {
	summaryPtr = *prevPtrPtr;
	if (summaryPtr->toggleCount > 0) {
	    prevPtrPtr = &summaryPtr->nextPtr;
	} else {
	    *prevPtrPtr = summaryPtr->nextPtr;
	    ckfree(summaryPtr);
	}
    }
}

/*
 * The children of a node are lines at level 0 and nodes above; these
 * reach the next of either kind and cut the chain after one.
 */

static void *
FirstChild(BTreeNode *nodePtr)
{
    return nodePtr->level == 0 ? (void *) nodePtr->children.linePtr
	    : (void *) nodePtr->children.nodePtr;
}

static void
SetFirstChild(BTreeNode *nodePtr, void *childPtr)
{
    if (nodePtr->level == 0) {
	nodePtr->children.linePtr = (TextLine *) childPtr;
    } else {
	nodePtr->children.nodePtr = (BTreeNode *) childPtr;
    }
}

static void *
NextChild(BTreeNode *nodePtr, void *childPtr)
{
    return nodePtr->level == 0 ? (void *) ((TextLine *) childPtr)->nextPtr
	    : (void *) ((BTreeNode *) childPtr)->nextPtr;
}

static void
SetNextChild(BTreeNode *nodePtr, void *childPtr, void *nextPtr)
{
    if (nodePtr->level == 0) {
	((TextLine *) childPtr)->nextPtr = (TextLine *) nextPtr;
    } else {
	((BTreeNode *) childPtr)->nextPtr = (BTreeNode *) nextPtr;
    }
}

/*
 * ChildAt --
 *
 *	Returns the node's child at a position counted from 1.
 */

static void *
ChildAt(BTreeNode *nodePtr, int position)
{
    void *childPtr = FirstChild(nodePtr);

    while (--position > 0) {
	childPtr = NextChild(nodePtr, childPtr);
    }
    return childPtr;
}

/*
 * UnlinkChild --
 *
 *	Takes a child out of the node's chain and count of children.
 */

static void
UnlinkChild(BTreeNode *nodePtr, void *childPtr)
{
    void *nextPtr = NextChild(nodePtr, childPtr);
    void *prevPtr = FirstChild(nodePtr);

    if (prevPtr == childPtr) {
	SetFirstChild(nodePtr, nextPtr);
    } else {
	while (NextChild(nodePtr, prevPtr) != childPtr) {
	    prevPtr = NextChild(nodePtr, prevPtr);
	}
	SetNextChild(nodePtr, prevPtr, nextPtr);
    }
    nodePtr->numChildren--;
}

/*
 * RebalanceNode --
 *
 *	Brings the node and each of its ancestors back to between 6 and 12
 *	children by splitting, merging and re-dividing nodes. The tree may
 *	grow a new root or drop the old one; the node passed may be freed.
 */

static void
RebalanceNode(TextBTree *tree, BTreeNode *nodePtr)
{
    while (nodePtr != NULL) {
	while (nodePtr->numChildren > MAX_CHILDREN) {
	    BTreeNode *newPtr;
	    void *halfwayPtr;

	    if (nodePtr->parentPtr == NULL) {
		BTreeNode *rootPtr = NewNode(NULL, nodePtr->level + 1);

		rootPtr->children.nodePtr = nodePtr;
		nodePtr->nextPtr = NULL;
		RecountNode(rootPtr);
		tree->rootPtr = rootPtr;
	    }
	    newPtr = NewNode(nodePtr->parentPtr, nodePtr->level);
	    newPtr->nextPtr = nodePtr->nextPtr;
	    nodePtr->nextPtr = newPtr;
	    newPtr->numChildren = nodePtr->numChildren - MIN_CHILDREN;
	    halfwayPtr = ChildAt(nodePtr, MIN_CHILDREN);
	    SetFirstChild(newPtr, NextChild(nodePtr, halfwayPtr));
	    SetNextChild(nodePtr, halfwayPtr, NULL);
	    RecountNode(nodePtr);
	    nodePtr->parentPtr->numChildren++;
	    nodePtr = newPtr;
	    if (nodePtr->numChildren <= MAX_CHILDREN) {
		RecountNode(nodePtr);
	    }
	}

	while (nodePtr->numChildren < MIN_CHILDREN) {
	    BTreeNode *parentPtr = nodePtr->parentPtr;
	    BTreeNode *firstPtr, *secondPtr;
	    void *lastPtr, *halfwayPtr;
	    int total;

	    if (parentPtr == NULL) {
		if (nodePtr->numChildren == 1 && nodePtr->level > 0) {
		    tree->rootPtr = nodePtr->children.nodePtr;
		    tree->rootPtr->parentPtr = NULL;
		    FreeNode(nodePtr);
		}
		return;
	    }
	    if (parentPtr->numChildren < 2) {
		RebalanceNode(tree, parentPtr);
		continue;
	    }

	    /*
	     * Pair the node with its next sibling, or the last child with
	     * the one before it, and chain their children.
	     */

	    if (nodePtr->nextPtr == NULL) {
		for (firstPtr = parentPtr->children.nodePtr;
			firstPtr->nextPtr != nodePtr;
			firstPtr = firstPtr->nextPtr) {
		}
		secondPtr = nodePtr;
	    } else {
		firstPtr = nodePtr;
		secondPtr = nodePtr->nextPtr;
	    }
	    if (firstPtr->numChildren == 0) {
		SetFirstChild(firstPtr, FirstChild(secondPtr));
		SetFirstChild(secondPtr, NULL);
	    } else {
		lastPtr = ChildAt(firstPtr, firstPtr->numChildren);
		SetNextChild(firstPtr, lastPtr, FirstChild(secondPtr));
	    }
	    total = firstPtr->numChildren + secondPtr->numChildren;

	    if (total <= MAX_CHILDREN) {
		firstPtr->nextPtr = secondPtr->nextPtr;
		parentPtr->numChildren--;
		FreeNode(secondPtr);
		RecountNode(firstPtr);
		nodePtr = firstPtr;
	    } else {
		halfwayPtr = ChildAt(firstPtr, total / 2);
		SetFirstChild(secondPtr, NextChild(firstPtr, halfwayPtr));
		SetNextChild(firstPtr, halfwayPtr, NULL);
		RecountNode(firstPtr);
		RecountNode(secondPtr);
	    }
	}
	nodePtr = nodePtr->parentPtr;
    }
}

/*
 * VornBTreeInsertChars --
 *
 *	Inserts a NUL-terminated UTF-8 string at the index, making a new line
 *	after each newline of it. The index is no longer valid afterwards.
 */

void
VornBTreeInsertChars(VornTextIndex *indexPtr, const char *string)
{
    TextLine *linePtr = indexPtr->linePtr;
    TextLine *curLinePtr = linePtr;
    BTreeNode *nodePtr = linePtr->parentPtr;
    TextSegment *prevPtr = SplitSeg(indexPtr);
    int newLines = 0;

    while (*string != '\0') {
	const char *eol = string;
	TextSegment *segPtr;
	TextLine *newLinePtr;

	while (*eol != '\0' && *eol != '\n') {
	    eol++;
	}
	if (*eol == '\n') {
	    eol++;
	}
	segPtr = NewCharSeg(string, (int) (eol - string));
	LinkSegmentAfter(curLinePtr, prevPtr, segPtr);
	if (eol[-1] != '\n') {
	    break;
	}

	/* The rest of the line moves to a new line after it. */
	newLinePtr = NewLine(nodePtr);
	newLinePtr->nextPtr = curLinePtr->nextPtr;
	curLinePtr->nextPtr = newLinePtr;
	newLinePtr->segPtr = segPtr->nextPtr;
	segPtr->nextPtr = NULL;
	VORN_ASSERT(newLinePtr->segPtr != NULL, "VornBTreeInsertChars");
	curLinePtr = newLinePtr;
	prevPtr = NULL;
	newLines++;
	string = eol;
    }

    CleanupLineSegments(linePtr);
    if (curLinePtr != linePtr) {
	CleanupLineSegments(curLinePtr);
    }
    if (newLines > 0) {
	for (BTreeNode *p = nodePtr; p != NULL; p = p->parentPtr) {
	    p->numLines += newLines;
	}
	nodePtr->numChildren += newLines;
	if (nodePtr->numChildren > MAX_CHILDREN) {
	    RebalanceNode(indexPtr->tree, nodePtr);
	}
    }
    if (textBTreeDebug) {
	VornBTreeCheck(indexPtr->tree);
    }
}

/*
 * RemoveLine --
 *
 *	Takes a line out of its node and frees the record (not its
 *	segments); returns the node.
 */

static BTreeNode *
RemoveLine(TextLine *linePtr)
{
    BTreeNode *nodePtr = linePtr->parentPtr;

    UnlinkChild(nodePtr, linePtr);
    for (BTreeNode *p = nodePtr; p != NULL; p = p->parentPtr) {
	p->numLines--;
    }
    VornTextFree(linePtr, sizeof(TextLine));
    return nodePtr;
}

/*
 * RemoveEmptyNodes --
 *
 *	Frees the node if it has no children left, then its parent in turn,
 *	and so on up the tree.
 */

static void
RemoveEmptyNodes(BTreeNode *nodePtr)
{
    while (nodePtr->numChildren == 0 && nodePtr->parentPtr != NULL) {
	BTreeNode *parentPtr = nodePtr->parentPtr;

	UnlinkChild(parentPtr, nodePtr);
	FreeNode(nodePtr);
	nodePtr = parentPtr;
    }
}

/*
 * VornBTreeDeleteChars --
 *
 *	Deletes the bytes from index1 up to, not including, index2; index1
 *	must not lie after index2, and the dummy line's newline stays. Marks
 *	and toggles in the range survive at index1. Both indices are no
 *	longer valid afterwards.
 */

void
VornBTreeDeleteChars(VornTextIndex *index1Ptr, VornTextIndex *index2Ptr)
{
    TextLine *line1Ptr = index1Ptr->linePtr;
    TextLine *line2Ptr = index2Ptr->linePtr;
    TextLine *curLinePtr = line1Ptr;
    TextSegment *prevPtr, *lastPtr, *segPtr;

    /*
     * Split at index2 first, since splitting at index1 could change the
     * segment that index2 lies in. Then unhook everything between the two.
     */

    lastPtr = SplitSeg(index2Ptr);
    lastPtr = (lastPtr != NULL) ? lastPtr->nextPtr : line2Ptr->segPtr;
    prevPtr = SplitSeg(index1Ptr);
    if (prevPtr != NULL) {
	segPtr = prevPtr->nextPtr;
	prevPtr->nextPtr = lastPtr;
    } else {
	segPtr = line1Ptr->segPtr;
	line1Ptr->segPtr = lastPtr;
    }

    while (segPtr != lastPtr) {
	TextSegment *nextPtr;

	if (segPtr == NULL) {
	    TextLine *nextLinePtr = VornBTreeNextLine(curLinePtr);

	    if (curLinePtr != line1Ptr) {
		RemoveEmptyNodes(RemoveLine(curLinePtr));
	    }
	    curLinePtr = nextLinePtr;
	    segPtr = curLinePtr->segPtr;
	    continue;
	}
	nextPtr = segPtr->nextPtr;
	if (segPtr->typePtr->deleteProc(segPtr, curLinePtr, 0) != 0) {
	    LinkSegmentAfter(line1Ptr, prevPtr, segPtr);
	    if (segPtr->typePtr->leftGravity) {
		prevPtr = segPtr;
	    }
	}
	segPtr = nextPtr;
    }

    /* The rest of index2's line now belongs to index1's line. */
    if (line1Ptr != line2Ptr) {
	for (segPtr = lastPtr; segPtr != NULL; segPtr = segPtr->nextPtr) {
	    if (segPtr->typePtr->lineChangeProc != NULL) {
		segPtr->typePtr->lineChangeProc(segPtr, line2Ptr);
	    }
	}
	RebalanceNode(index2Ptr->tree, RemoveLine(line2Ptr));
    }

    CleanupLineSegments(line1Ptr);
    RebalanceNode(index1Ptr->tree, line1Ptr->parentPtr);
    if (textBTreeDebug) {
	VornBTreeCheck(index1Ptr->tree);
    }
}

/*
 * VornBTreeFindLine --
 *
 *	Returns the line of the 0-based number (the dummy line included), or
 *	NULL when there is none.
 */

TextLine *
VornBTreeFindLine(TextBTree *tree, int line)
{
    BTreeNode *nodePtr = tree->rootPtr;
    TextLine *linePtr;

    if (line < 0 || line >= nodePtr->numLines) {
	return NULL;
    }
    while (nodePtr->level != 0) {
	BTreeNode *childPtr = nodePtr->children.nodePtr;

	while (childPtr != NULL && childPtr->numLines <= line) {
	    line -= childPtr->numLines;
	    childPtr = childPtr->nextPtr;
	}
	if (childPtr == NULL) {
	    Tcl_Panic("VornBTreeFindLine ran out of nodes");
	}
	nodePtr = childPtr;
    }
    for (linePtr = nodePtr->children.linePtr; line > 0; line--) {
	if (linePtr == NULL) {
	    break;
	}
	linePtr = linePtr->nextPtr;
    }
    if (linePtr == NULL) {
	Tcl_Panic("VornBTreeFindLine ran out of lines");
    }
    return linePtr;
}

/*
 * VornBTreeNextLine --
 *
 *	Returns the line after the given one in text order, or NULL after
 *	the dummy last line.
 */

TextLine *
VornBTreeNextLine(TextLine *linePtr)
{
    BTreeNode *nodePtr;

    if (linePtr->nextPtr != NULL) {
	return linePtr->nextPtr;
    }
    for (nodePtr = linePtr->parentPtr; nodePtr->nextPtr == NULL;
	    nodePtr = nodePtr->parentPtr) {
	if (nodePtr->parentPtr == NULL) {
	    return NULL;
	}
    }
    for (nodePtr = nodePtr->nextPtr; nodePtr->level > 0;
	    nodePtr = nodePtr->children.nodePtr) {
    }
    return nodePtr->children.linePtr;
}

/*
 * VornBTreePreviousLine --
 *
 *	Returns the line before the given one in text order, or NULL for the
 *	first line.
 */

TextLine *
VornBTreePreviousLine(TextLine *linePtr)
{
    BTreeNode *nodePtr = linePtr->parentPtr;
    BTreeNode *childPtr;
    TextLine *prevPtr;

    if (nodePtr->children.linePtr != linePtr) {
	for (prevPtr = nodePtr->children.linePtr; prevPtr->nextPtr != linePtr;
		prevPtr = prevPtr->nextPtr) {
	}
	return prevPtr;
    }
    while (nodePtr->parentPtr != NULL
	    && nodePtr->parentPtr->children.nodePtr == nodePtr) {
	nodePtr = nodePtr->parentPtr;
    }
    if (nodePtr->parentPtr == NULL) {
	return NULL;
    }
    for (childPtr = nodePtr->parentPtr->children.nodePtr;
	    childPtr->nextPtr != nodePtr; childPtr = childPtr->nextPtr) {
    }
    nodePtr = childPtr;
    while (nodePtr->level > 0) {
	nodePtr = (BTreeNode *) ChildAt(nodePtr, nodePtr->numChildren);
    }
    return (TextLine *) ChildAt(nodePtr, nodePtr->numChildren);
}

/*
 * VornBTreeLineIndex --
 *
 *	Returns the 0-based number of the line.
 */

int
VornBTreeLineIndex(TextLine *linePtr)
{
    BTreeNode *nodePtr = linePtr->parentPtr;
    int index = 0;

    for (TextLine *p = nodePtr->children.linePtr; p != linePtr;
	    p = p->nextPtr) {
	if (p == NULL) {
	    Tcl_Panic("VornBTreeLineIndex couldn't find line");
	}
	index++;
    }
    for (BTreeNode *parentPtr = nodePtr->parentPtr; parentPtr != NULL;
	    nodePtr = parentPtr, parentPtr = parentPtr->parentPtr) {
	for (BTreeNode *p = parentPtr->children.nodePtr; p != nodePtr;
		p = p->nextPtr) {
	    if (p == NULL) {
		Tcl_Panic("VornBTreeLineIndex couldn't find node");
	    }
	    index += p->numLines;
	}
    }
    return index;
}

/*
 * VornBTreeNumLines --
 *
 *	Returns the number of lines of the contents (the dummy line not
 *	counted).
 */

int
VornBTreeNumLines(TextBTree *tree)
{
    return tree->rootPtr->numLines - 1;
}

/*
 * VornBTreeCharsInLine --
 *
 *	Returns the number of characters of the line, its newline included.
 */

int
VornBTreeCharsInLine(TextLine *linePtr)
{
    int count = 0;

    for (TextSegment *segPtr = linePtr->segPtr; segPtr != NULL;
	    segPtr = segPtr->nextPtr) {
	if (segPtr->typePtr == &charSegType) {
	    count += Tcl_NumUtfChars(TSEG_CHARS(segPtr), segPtr->size);
	} else {
	    count += segPtr->size;
	}
    }
    return count;
}

/*
 * VornBTreeBytesInLine --
 *
 *	Returns the number of bytes of the line, its newline included.
 */

int
VornBTreeBytesInLine(TextLine *linePtr)
{
    int count = 0;

    for (TextSegment *segPtr = linePtr->segPtr; segPtr != NULL;
	    segPtr = segPtr->nextPtr) {
	count += segPtr->size;
    }
    return count;
}

/*
 * VornBTreeLinkSegment --
 *
 *	Puts a zero-size segment at the index, on the proper side of the
 *	other zero-size segments there for its gravity, and tidies the line.
 */

void
VornBTreeLinkSegment(TextSegment *segPtr, VornTextIndex *indexPtr)
{
    LinkSegmentAfter(indexPtr->linePtr, SplitSeg(indexPtr), segPtr);
    CleanupLineSegments(indexPtr->linePtr);
    if (textBTreeDebug) {
	VornBTreeCheck(indexPtr->tree);
    }
}

/*
 * VornBTreeUnlinkSegment --
 *
 *	Takes the segment out of the line's chain (without freeing it) and
 *	tidies the line.
 */

void
VornBTreeUnlinkSegment(TextBTree *tree, TextSegment *segPtr,
	TextLine *linePtr)
{
    TextSegment **prevPtrPtr = &linePtr->segPtr;

    (void) tree;
    while (*prevPtrPtr != segPtr) {
	VORN_ASSERT(*prevPtrPtr != NULL, "VornBTreeUnlinkSegment");
	prevPtrPtr = &(*prevPtrPtr)->nextPtr;
    }
    *prevPtrPtr = segPtr->nextPtr;
    CleanupLineSegments(linePtr);
}

/*
 * CharSplitProc --
 *
 *	Splits a character segment at a byte offset inside it; returns the
 *	first half, chained to the second. The old segment is freed.
 */

static TextSegment *
CharSplitProc(TextSegment *segPtr, int index)
{
    TextSegment *firstPtr = NewCharSeg(TSEG_CHARS(segPtr), index);
    TextSegment *secondPtr = NewCharSeg(TSEG_CHARS(segPtr) + index,
	    segPtr->size - index);

    firstPtr->nextPtr = secondPtr;
    secondPtr->nextPtr = segPtr->nextPtr;
    FreeCharSeg(segPtr);
    return firstPtr;
}

/*
 * CharCleanupProc --
 *
 *	Merges the segment with a character segment that follows it; returns
 *	the segment that takes its place.
 */

static TextSegment *
CharCleanupProc(TextSegment *segPtr, TextLine *linePtr)
{
    TextSegment *nextPtr = segPtr->nextPtr;
    TextSegment *newPtr;

    (void) linePtr;
    if (nextPtr == NULL || nextPtr->typePtr != &charSegType) {
	return segPtr;
    }
    newPtr = (TextSegment *) VornTextAlloc(TSEG_SIZE(segPtr->size
	    + nextPtr->size));
    newPtr->typePtr = &charSegType;
    newPtr->nextPtr = nextPtr->nextPtr;
    newPtr->size = segPtr->size + nextPtr->size;
    memcpy(TSEG_CHARS(newPtr), TSEG_CHARS(segPtr), (size_t) segPtr->size);
    memcpy(TSEG_CHARS(newPtr) + segPtr->size, TSEG_CHARS(nextPtr),
	    (size_t) nextPtr->size + 1);
    FreeCharSeg(segPtr);
    FreeCharSeg(nextPtr);
    return newPtr;
}

/* Characters go with the text they are: freed, result 0. */

static int
CharDeleteProc(TextSegment *segPtr, TextLine *linePtr, int treeGone)
{
    (void) linePtr; (void) treeGone;
    FreeCharSeg(segPtr);
    return 0;
}

/*
 * CharCheckProc --
 *
 *	Checks a character segment: its size, its text, its merging with
 *	neighbours and the newline that ends its line; panics on a fault.
 */

static void
CharCheckProc(TextSegment *segPtr, TextLine *linePtr)
{
    (void) linePtr;
    if (segPtr->size <= 0) {
	Tcl_Panic("CharCheckProc: segment has size <= 0");
    }
    if (strlen(TSEG_CHARS(segPtr)) != (size_t) segPtr->size) {
	Tcl_Panic("CharCheckProc: segment has wrong size");
    }
    if (segPtr->nextPtr == NULL) {
	if (TSEG_CHARS(segPtr)[segPtr->size - 1] != '\n') {
	    Tcl_Panic("CharCheckProc: line doesn't end with newline");
	}
    } else if (segPtr->nextPtr->typePtr == &charSegType) {
	Tcl_Panic("CharCheckProc: adjacent character segments weren't merged");
    }
}

/*
 * CheckNodeConsistency --
 *
 *	Checks a node and everything below it; panics on a fault.
 */

static void
CheckNodeConsistency(BTreeNode *nodePtr)
{
    int minChildren, numChildren = 0, numLines = 0;
    TagSummary *summaryPtr;

    if (nodePtr->parentPtr != NULL) {
	minChildren = MIN_CHILDREN;
    } else {
	minChildren = (nodePtr->level > 0) ? 2 : 1;
    }
    if (nodePtr->numChildren < minChildren
	    || nodePtr->numChildren > MAX_CHILDREN) {
	Tcl_Panic("CheckNodeConsistency: bad child count (%d)",
		nodePtr->numChildren);
    }

    if (nodePtr->level == 0) {
	for (TextLine *linePtr = nodePtr->children.linePtr; linePtr != NULL;
		linePtr = linePtr->nextPtr) {
	    TextSegment *segPtr;

	    if (linePtr->parentPtr != nodePtr) {
		Tcl_Panic("CheckNodeConsistency: line doesn't point to parent");
	    }
	    if (linePtr->segPtr == NULL) {
		Tcl_Panic("CheckNodeConsistency: line has no segments");
	    }
	    for (segPtr = linePtr->segPtr; segPtr->nextPtr != NULL;
		    segPtr = segPtr->nextPtr) {
		if (segPtr->typePtr->checkProc != NULL) {
		    segPtr->typePtr->checkProc(segPtr, linePtr);
		}
		if (segPtr->size == 0 && !segPtr->typePtr->leftGravity
			&& segPtr->nextPtr->size == 0
			&& segPtr->nextPtr->typePtr->leftGravity) {
		    Tcl_Panic("CheckNodeConsistency: wrong segment order for gravity");
		}
	    }
	    if (segPtr->typePtr->checkProc != NULL) {
		segPtr->typePtr->checkProc(segPtr, linePtr);
	    }
	    if (segPtr->typePtr != &charSegType) {
		Tcl_Panic("CheckNodeConsistency: line ended with wrong type");
	    }
	    numChildren++;
	    numLines++;
	}
    } else {
	for (BTreeNode *childPtr = nodePtr->children.nodePtr;
		childPtr != NULL; childPtr = childPtr->nextPtr) {
	    if (childPtr->parentPtr != nodePtr) {
		Tcl_Panic("CheckNodeConsistency: node doesn't point to parent");
	    }
	    if (childPtr->level != nodePtr->level - 1) {
		Tcl_Panic("CheckNodeConsistency: level mismatch (%d %d)",
			nodePtr->level, childPtr->level);
	    }
	    CheckNodeConsistency(childPtr);
	    for (summaryPtr = childPtr->summaryPtr; summaryPtr != NULL;
		    summaryPtr = summaryPtr->nextPtr) {
		if (FindSummary(nodePtr, summaryPtr->tagPtr) == NULL) {
		    Tcl_Panic("CheckNodeConsistency: node tag \"%s\" not %s",
			    summaryPtr->tagPtr->name,
			    "present in parent summaries");
		}
	    }
	    numChildren++;
	    numLines += childPtr->numLines;
	}
    }
    if (numChildren != nodePtr->numChildren) {
	Tcl_Panic("CheckNodeConsistency: mismatch in numChildren (%d %d)",
		numChildren, nodePtr->numChildren);
    }
    if (numLines != nodePtr->numLines) {
	Tcl_Panic("CheckNodeConsistency: mismatch in numLines (%d %d)",
		numLines, nodePtr->numLines);
    }

    for (summaryPtr = nodePtr->summaryPtr; summaryPtr != NULL;
	    summaryPtr = summaryPtr->nextPtr) {
	TextTag *tagPtr = summaryPtr->tagPtr;
	int toggleCount = 0;

	if (nodePtr->level == 0) {
	    for (TextLine *linePtr = nodePtr->children.linePtr;
		    linePtr != NULL; linePtr = linePtr->nextPtr) {
		for (TextSegment *segPtr = linePtr->segPtr; segPtr != NULL;
			segPtr = segPtr->nextPtr) {
		    if (TSEG_IS_TOGGLE(segPtr)
			    && segPtr->body.toggle.tagPtr == tagPtr) {
			toggleCount++;
		    }
		}
	    }
	} else {
	    for (BTreeNode *childPtr = nodePtr->children.nodePtr;
		    childPtr != NULL; childPtr = childPtr->nextPtr) {
		TagSummary *childSumPtr = FindSummary(childPtr, tagPtr);

		if (childSumPtr != NULL) {
		    toggleCount += childSumPtr->toggleCount;
		}
	    }
	}
	if (toggleCount != summaryPtr->toggleCount) {
	    Tcl_Panic("CheckNodeConsistency: mismatch in toggleCount (%d %d)",
		    toggleCount, summaryPtr->toggleCount);
	}
	for (TagSummary *p = summaryPtr->nextPtr; p != NULL; p = p->nextPtr) {
	    if (p->tagPtr == tagPtr) {
		Tcl_Panic("CheckNodeConsistency: duplicated node tag: %s",
			tagPtr->name);
	    }
	}
    }
}

/*
 * VornBTreeCheck --
 *
 *	Checks the consistency of the whole tree; panics on a fault.
 */

void
VornBTreeCheck(TextBTree *tree)
{
    BTreeNode *nodePtr = tree->rootPtr;
    TextSegment *segPtr;
    TextLine *linePtr;

    for (TagSummary *summaryPtr = nodePtr->summaryPtr; summaryPtr != NULL;
	    summaryPtr = summaryPtr->nextPtr) {
	if (summaryPtr->toggleCount & 1) {
	    Tcl_Panic("VornBTreeCheck found odd toggle count for \"%s\" (%d)",
		    summaryPtr->tagPtr->name, summaryPtr->toggleCount);
	}
    }
    CheckNodeConsistency(nodePtr);
    if (nodePtr->numLines < 2) {
	Tcl_Panic("VornBTreeCheck: less than 2 lines in tree");
    }

    /* The dummy last line: only toggle-offs and marks before its "\n". */
    while (nodePtr->level > 0) {
	nodePtr = (BTreeNode *) ChildAt(nodePtr, nodePtr->numChildren);
    }
    linePtr = (TextLine *) ChildAt(nodePtr, nodePtr->numChildren);
    for (segPtr = linePtr->segPtr; segPtr->typePtr == &toggleOffSegType
	    || segPtr->typePtr == &rightMarkSegType
	    || segPtr->typePtr == &leftMarkSegType;
	    segPtr = segPtr->nextPtr) {
    }
    if (segPtr->typePtr != &charSegType) {
	Tcl_Panic("VornBTreeCheck: last line has bogus segment type");
    }
    if (segPtr->nextPtr != NULL) {
	Tcl_Panic("VornBTreeCheck: last line has too many segments");
    }
    if (segPtr->size != 1) {
	Tcl_Panic("VornBTreeCheck: last line has wrong # characters: %d",
		segPtr->size);
    }
    if (TSEG_CHARS(segPtr)[0] != '\n' || TSEG_CHARS(segPtr)[1] != '\0') {
	Tcl_Panic("VornBTreeCheck: last line had bad value: %s",
		TSEG_CHARS(segPtr));
    }
}
