/*
 * textIndex.cpp --
 *
 *	Indices of a text widget: making one from a line and a byte or
 *	character position, the index grammar of the widget's subcommands
 *	(marks, tag ranges, window cells, line.char, end, and the count and
 *	position modifiers), printing, comparing, and moving by bytes and by
 *	characters. Every number is read into the int range, and the word
 *	and blank tests are ASCII tests, whatever the locale.
 */

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "text.h"

/* The character number that stands for a line's newline (N.end). */

#define LINE_END_CHAR	1000000

static void	ForwBytes(const VornTextIndex *srcPtr, long long count,
		    VornTextIndex *dstPtr);
static void	BackBytes(const VornTextIndex *srcPtr, long long count,
		    VornTextIndex *dstPtr);
static void	ForwChars(const VornTextIndex *srcPtr, long long count,
		    VornTextIndex *dstPtr);
static void	BackChars(const VornTextIndex *srcPtr, long long count,
		    VornTextIndex *dstPtr);

static int
IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v'
	    || c == '\f';
}

static int
IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

static int
IsAlnum(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

static int
IsWordChar(char c)
{
    return IsAlnum(c) || c == '_';
}

/*
 * Reads a number as strtol does with base 0 (blanks, a sign, 0x, a
 * leading 0 for octal), clamped to the int range. Only ASCII blanks are
 * skipped, whatever the locale. *endPtr is the first character not read;
 * it equals string when there was no number.
 */

static int
ParseInt(const char *string, const char **endPtr)
{
    const char *p = string;
    char *end;
    long value;

    while (IsBlank(*p)) {
	p++;
    }
    if (!IsDigit(*p) && *p != '+' && *p != '-') {
	*endPtr = string;
	return 0;
    }
    value = strtol(p, &end, 0);
    *endPtr = (end == p) ? string : end;
    if (value > INT_MAX) {
	return INT_MAX;
    }
    if (value < INT_MIN) {
	return INT_MIN;
    }
    return (int) value;
}

/* Clamps a line number or count computed in 64 bits to the int range. */

static int
ClampInt(long long value)
{
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : (int) value;
}

/*
 * Finds a line by number for the index constructors: a negative number
 * gives line 0 (and *resetPtr 1: offset 0), one past the last line the
 * dummy line (offset 0 too).
 */

static TextLine *
ConstructorLine(TextBTree *tree, int lineIndex, int *resetPtr)
{
    TextLine *linePtr;

    *resetPtr = 0;
    if (lineIndex < 0) {
	lineIndex = 0;
	*resetPtr = 1;
    }
    linePtr = VornBTreeFindLine(tree, lineIndex);
    if (linePtr == NULL) {
	linePtr = VornBTreeFindLine(tree, VornBTreeNumLines(tree));
	*resetPtr = 1;
    }
    return linePtr;
}

/*
 *----------------------------------------------------------------------
 * VornTextMakeIndex --
 *	Fills *indexPtr with the position byteIndex bytes into line
 *	lineIndex (0-based) and returns it. A line before the first gives
 *	the start of the text, one after the last "end"; an offset inside a
 *	multi-byte character moves to its end, one past the line to its
 *	newline.
 *----------------------------------------------------------------------
 */

VornTextIndex *
VornTextMakeIndex(TextBTree *tree, int lineIndex, int byteIndex,
	VornTextIndex *indexPtr)
{
    int reset, index = 0;

    indexPtr->tree = tree;
    indexPtr->linePtr = ConstructorLine(tree, lineIndex, &reset);
    if (reset || byteIndex < 0) {
	byteIndex = 0;
    }
    indexPtr->byteIndex = byteIndex;
    if (byteIndex == 0) {
	return indexPtr;
    }
    for (TextSegment *segPtr = indexPtr->linePtr->segPtr; segPtr != NULL;
	    segPtr = segPtr->nextPtr) {
	if (index + segPtr->size > byteIndex) {
	    if (segPtr->typePtr == &charSegType && byteIndex > index) {
		const char *start = TSEG_CHARS(segPtr);
		const char *p = start + (byteIndex - index);
		const char *q = Tcl_UtfPrev(p + 1, start);

		if (q < p) {
		    Tcl_UniChar ch = 0;

		    q += Tcl_UtfToUniChar(q, &ch);
		    indexPtr->byteIndex += (int) (q - p);
		}
	    }
	    return indexPtr;
	}
	index += segPtr->size;
    }
    indexPtr->byteIndex = index - 1;
    return indexPtr;
}

/*
 *----------------------------------------------------------------------
 * VornTextMakeCharIndex --
 *	As VornTextMakeIndex, with a count of characters instead of bytes;
 *	a count past the line's end gives its newline.
 *----------------------------------------------------------------------
 */

VornTextIndex *
VornTextMakeCharIndex(TextBTree *tree, int lineIndex, int charIndex,
	VornTextIndex *indexPtr)
{
    int reset, index = 0;

    indexPtr->tree = tree;
    indexPtr->linePtr = ConstructorLine(tree, lineIndex, &reset);
    if (reset || charIndex < 0) {
	charIndex = 0;
    }
    for (TextSegment *segPtr = indexPtr->linePtr->segPtr; segPtr != NULL;
	    segPtr = segPtr->nextPtr) {
	if (segPtr->typePtr != &charSegType) {
	    index += segPtr->size;
	    continue;
	}

	const char *p = TSEG_CHARS(segPtr), *end = p + segPtr->size;

	while (p < end) {
	    Tcl_UniChar ch = 0;
	    int n;

	    if (charIndex == 0) {
		indexPtr->byteIndex = index;
		return indexPtr;
	    }
	    n = Tcl_UtfToUniChar(p, &ch);
	    p += n;
	    index += n;
	    charIndex--;
	}
    }
    indexPtr->byteIndex = index - 1;
    return indexPtr;
}

/*
 *----------------------------------------------------------------------
 * VornTextIndexToSeg --
 *	Returns the segment that holds the character at the index (zero-size
 *	segments there are passed) and, in *offsetPtr if not NULL, the
 *	index's offset inside it.
 *----------------------------------------------------------------------
 */

TextSegment *
VornTextIndexToSeg(const VornTextIndex *indexPtr, int *offsetPtr)
{
    TextSegment *segPtr = indexPtr->linePtr->segPtr;
    int offset = indexPtr->byteIndex;

    while (offset >= segPtr->size) {
	offset -= segPtr->size;
	segPtr = segPtr->nextPtr;
	VORN_ASSERT(segPtr != NULL, "VornTextIndexToSeg");
    }
    if (offsetPtr != NULL) {
	*offsetPtr = offset;
    }
    return segPtr;
}

/*
 *----------------------------------------------------------------------
 * VornTextPrintIndex --
 *	Writes the index as "line.char" (line from 1) into string, which
 *	holds TEXT_INDEX_SPACE bytes.
 *----------------------------------------------------------------------
 */

void
VornTextPrintIndex(const VornTextIndex *indexPtr, char *string)
{
    int numChars = 0, byteIndex = indexPtr->byteIndex;

    for (TextSegment *segPtr = indexPtr->linePtr->segPtr; segPtr != NULL;
	    segPtr = segPtr->nextPtr) {
	int n = (byteIndex < segPtr->size) ? byteIndex : segPtr->size;

	if (segPtr->typePtr == &charSegType) {
	    numChars += Tcl_NumUtfChars(TSEG_CHARS(segPtr), n);
	} else {
	    numChars += n;
	}
	if (byteIndex < segPtr->size) {
	    break;
	}
	byteIndex -= segPtr->size;
    }
    snprintf(string, TEXT_INDEX_SPACE, "%d.%d",
	    VornBTreeLineIndex(indexPtr->linePtr) + 1, numChars);
}

/*
 *----------------------------------------------------------------------
 * VornTextIndexCmp --
 *	Returns -1, 0 or 1 as index1 lies before, at or after index2.
 *----------------------------------------------------------------------
 */

int
VornTextIndexCmp(const VornTextIndex *index1Ptr,
	const VornTextIndex *index2Ptr)
{
    int line1, line2;

    if (index1Ptr->linePtr == index2Ptr->linePtr) {
	return (index1Ptr->byteIndex < index2Ptr->byteIndex) ? -1
		: (index1Ptr->byteIndex > index2Ptr->byteIndex) ? 1 : 0;
    }
    line1 = VornBTreeLineIndex(index1Ptr->linePtr);
    line2 = VornBTreeLineIndex(index2Ptr->linePtr);
    return (line1 < line2) ? -1 : (line1 > line2) ? 1 : 0;
}

/*
 * Moves by count bytes (negative: backward), without aligning to
 * characters; the ends of the text stop the move.
 */

static void
ForwBytes(const VornTextIndex *srcPtr, long long count,
	VornTextIndex *dstPtr)
{
    VornTextIndex index = *srcPtr;
    long long byteIndex;

    if (count < 0) {
	BackBytes(srcPtr, -count, dstPtr);
	return;
    }
    byteIndex = index.byteIndex + count;
    while (1) {
	int length = VornBTreeBytesInLine(index.linePtr);
	TextLine *nextPtr;

	if (byteIndex < length) {
	    break;
	}
	nextPtr = VornBTreeNextLine(index.linePtr);
	if (nextPtr == NULL) {
	    byteIndex = length - 1;
	    break;
	}
	byteIndex -= length;
	index.linePtr = nextPtr;
    }
    index.byteIndex = (int) byteIndex;
    *dstPtr = index;
}

static void
BackBytes(const VornTextIndex *srcPtr, long long count,
	VornTextIndex *dstPtr)
{
    VornTextIndex index = *srcPtr;
    long long byteIndex;

    if (count < 0) {
	ForwBytes(srcPtr, -count, dstPtr);
	return;
    }
    byteIndex = index.byteIndex - count;
    while (byteIndex < 0) {
	TextLine *prevPtr = VornBTreePreviousLine(index.linePtr);

	if (prevPtr == NULL) {
	    byteIndex = 0;
	    break;
	}
	index.linePtr = prevPtr;
	byteIndex += VornBTreeBytesInLine(prevPtr);
    }
    index.byteIndex = (int) byteIndex;
    *dstPtr = index;
}

/*
 * Moves forward by count characters (negative: backward); the end of
 * the text stops the move at the last byte of the last line.
 */

static void
ForwChars(const VornTextIndex *srcPtr, long long count,
	VornTextIndex *dstPtr)
{
    TextLine *linePtr = srcPtr->linePtr;
    TextSegment *segPtr;
    int offset, pos = srcPtr->byteIndex;

    if (count < 0) {
	BackChars(srcPtr, -count, dstPtr);
	return;
    }
    segPtr = VornTextIndexToSeg(srcPtr, &offset);
    while (1) {
	for (; segPtr != NULL; segPtr = segPtr->nextPtr, offset = 0) {
	    if (segPtr->typePtr != &charSegType) {
		pos += segPtr->size - offset;
		continue;
	    }

	    const char *p = TSEG_CHARS(segPtr) + offset;
	    const char *end = TSEG_CHARS(segPtr) + segPtr->size;

	    while (p < end) {
		Tcl_UniChar ch = 0;
		int n;

		if (count <= 0) {
		    goto done;
		}
		n = Tcl_UtfToUniChar(p, &ch);
		p += n;
		pos += n;
		count--;
	    }
	}

	TextLine *nextPtr = VornBTreeNextLine(linePtr);

	if (nextPtr == NULL) {
	    pos--;
	    break;
	}
	linePtr = nextPtr;
	segPtr = linePtr->segPtr;
	offset = 0;
	pos = 0;
    }
  done:
    dstPtr->tree = srcPtr->tree;
    dstPtr->linePtr = linePtr;
    dstPtr->byteIndex = pos;
}

/*
 * Moves backward by count characters (negative: forward); a line's
 * start steps onto the newline of the line before; the start of the
 * text stops the move.
 */

static void
BackChars(const VornTextIndex *srcPtr, long long count,
	VornTextIndex *dstPtr)
{
    TextLine *linePtr = srcPtr->linePtr;
    int pos = srcPtr->byteIndex;

    if (count < 0) {
	ForwChars(srcPtr, -count, dstPtr);
	return;
    }
    while (count > 0) {
	TextSegment *segPtr = linePtr->segPtr;
	int segStart = 0;

	if (pos == 0) {
	    TextLine *prevPtr = VornBTreePreviousLine(linePtr);

	    if (prevPtr == NULL) {
		break;
	    }
	    linePtr = prevPtr;
	    pos = VornBTreeBytesInLine(linePtr) - 1;
	    count--;
	    continue;
	}

	/* The segment holding the byte before pos. */
	while (segStart + segPtr->size < pos) {
	    segStart += segPtr->size;
	    segPtr = segPtr->nextPtr;
	}
	if (segPtr->typePtr == &charSegType) {
	    const char *start = TSEG_CHARS(segPtr);
	    const char *p = start + (pos - segStart);

	    while (count > 0 && p > start) {
		p = Tcl_UtfPrev(p, start);
		count--;
	    }
	    pos = segStart + (int) (p - start);
	} else {
	    pos = segStart;
	    count--;
	}
    }
    dstPtr->tree = srcPtr->tree;
    dstPtr->linePtr = linePtr;
    dstPtr->byteIndex = pos;
}

/*
 *----------------------------------------------------------------------
 * VornTextIndexForwBytes, VornTextIndexBackBytes, VornTextIndexForwChars,
 * VornTextIndexBackChars --
 *	*dstPtr = *srcPtr moved by count bytes or characters; the two may
 *	be the same record.
 *----------------------------------------------------------------------
 */

void
VornTextIndexForwBytes(const VornTextIndex *srcPtr, int count,
	VornTextIndex *dstPtr)
{
    ForwBytes(srcPtr, count, dstPtr);
}

void
VornTextIndexBackBytes(const VornTextIndex *srcPtr, int count,
	VornTextIndex *dstPtr)
{
    BackBytes(srcPtr, count, dstPtr);
}

void
VornTextIndexForwChars(const VornTextIndex *srcPtr, int count,
	VornTextIndex *dstPtr)
{
    ForwChars(srcPtr, count, dstPtr);
}

void
VornTextIndexBackChars(const VornTextIndex *srcPtr, int count,
	VornTextIndex *dstPtr)
{
    BackChars(srcPtr, count, dstPtr);
}

/*
 *----------------------------------------------------------------------
 * ApplyCountModifier --
 *	Applies "+ count unit" or "- count unit" at p to *indexPtr.
 *	Returns the character after the unit word, or NULL when the
 *	modifier does not parse.
 *----------------------------------------------------------------------
 */

static const char *
ApplyCountModifier(VornTextIndex *indexPtr, const char *p)
{
    char sign = *p++;
    const char *end;
    int count;
    size_t length;

    while (IsBlank(*p)) {
	p++;
    }
    count = ParseInt(p, &end);
    if (end == p) {
	return NULL;
    }
    for (p = end; IsBlank(*p); p++) {
	/* blanks before the unit */
    }
    for (end = p; *end != '\0' && !IsBlank(*end) && *end != '+'
	    && *end != '-'; end++) {
	/* the unit word */
    }
    length = (size_t) (end - p);
    if (length == 0) {
	return NULL;
    }
    if (strncmp(p, "chars", length) == 0) {
	if (sign == '+') {
	    ForwChars(indexPtr, count, indexPtr);
	} else {
	    BackChars(indexPtr, count, indexPtr);
	}
    } else if (strncmp(p, "lines", length) == 0) {
	long long line = VornBTreeLineIndex(indexPtr->linePtr);

	if (sign == '+') {
	    line += count;
	} else {
	    line -= count;
	    if (line < 0) {
		line = 0;
	    }
	}
	VornTextMakeIndex(indexPtr->tree, ClampInt(line),
		indexPtr->byteIndex, indexPtr);
    } else {
	return NULL;
    }
    return end;
}

/*
 *----------------------------------------------------------------------
 * ApplyPositionModifier --
 *	Applies lineend, linestart, wordend or wordstart (five letters at
 *	least) at p to *indexPtr. Returns the character after the word, or
 *	NULL when it is none of them.
 *----------------------------------------------------------------------
 */

static const char *
ApplyPositionModifier(VornTextIndex *indexPtr, const char *p)
{
    const char *end;
    size_t length;
    TextSegment *segPtr;
    int offset, firstChar = 1;

    for (end = p; IsAlnum(*end); end++) {
	/* the keyword */
    }
    length = (size_t) (end - p);
    if (length < 5) {
	return NULL;
    }
    if (strncmp(p, "lineend", length) == 0) {
	indexPtr->byteIndex = VornBTreeBytesInLine(indexPtr->linePtr) - 1;
    } else if (strncmp(p, "linestart", length) == 0) {
	indexPtr->byteIndex = 0;
    } else if (strncmp(p, "wordend", length) == 0) {
	segPtr = VornTextIndexToSeg(indexPtr, &offset);
	while (1) {
	    if (segPtr->typePtr == &charSegType) {
		if (!IsWordChar(TSEG_CHARS(segPtr)[offset])) {
		    break;
		}
		firstChar = 0;
	    }
	    offset++;
	    indexPtr->byteIndex++;
	    if (offset >= segPtr->size) {
		segPtr = VornTextIndexToSeg(indexPtr, &offset);
	    }
	}
	if (firstChar) {
	    ForwChars(indexPtr, 1, indexPtr);
	}
    } else if (strncmp(p, "wordstart", length) == 0) {
	segPtr = VornTextIndexToSeg(indexPtr, &offset);
	while (1) {
	    if (segPtr->typePtr == &charSegType) {
		if (!IsWordChar(TSEG_CHARS(segPtr)[offset])) {
		    break;
		}
		firstChar = 0;
	    }
	    offset--;
	    indexPtr->byteIndex--;
	    if (offset < 0) {
		if (indexPtr->byteIndex < 0) {
		    indexPtr->byteIndex = 0;
		    return end;
		}
		segPtr = VornTextIndexToSeg(indexPtr, &offset);
	    }
	}
	if (!firstChar) {
	    ForwChars(indexPtr, 1, indexPtr);
	}
    } else {
	return NULL;
    }
    return end;
}

/*
 *----------------------------------------------------------------------
 * TagRangeIndex --
 *	The base forms tag.first and tag.last, dot the last "." of string.
 *	Returns 1 with the index in *indexPtr and *endPtr after the word,
 *	0 when string is no such form (no such tag), or -1 with a message
 *	when no character carries the tag.
 *----------------------------------------------------------------------
 */

static int
TagRangeIndex(Tcl_Interp *interp, TextWidget *textPtr, const char *string,
	const char *dot, VornTextIndex *indexPtr, const char **endPtr)
{
    TextBTree *tree = textPtr->tree;
    Tcl_DString name;
    Tcl_HashEntry *hPtr;
    TextTag *tagPtr;
    VornTextIndex first, last;
    TagSearch search;
    int found = 0;

    Tcl_DStringInit(&name);
    Tcl_DStringAppend(&name, string, (int) (dot - string));
    hPtr = Tcl_FindHashEntry(&textPtr->tagTable, Tcl_DStringValue(&name));
    Tcl_DStringFree(&name);
    if (hPtr == NULL) {
	return 0;
    }
    tagPtr = (TextTag *) Tcl_GetHashValue(hPtr);
    VornTextMakeIndex(tree, 0, 0, &first);
    VornTextMakeIndex(tree, VornBTreeNumLines(tree), 0, &last);
    VornBTreeStartSearch(&first, &last, tagPtr, &search);
    if (dot[1] == 'f') {
	if (VornBTreeCharTagged(&first, tagPtr)) {
	    *indexPtr = first;
	    found = 1;
	} else if (VornBTreeNextTag(&search)) {
	    *indexPtr = search.curIndex;
	    found = 1;
	}
	*endPtr = dot + 6;
    } else {
	while (VornBTreeNextTag(&search)) {
	    *indexPtr = search.curIndex;
	    found = 1;
	}
	*endPtr = dot + 5;
    }
    if (!found) {
	Tcl_ResetResult(interp);
	Tcl_AppendResult(interp,
		"text doesn't contain any characters tagged with \"",
		tagPtr->name, "\"", NULL);
	return -1;
    }
    return 1;
}

/*
 *----------------------------------------------------------------------
 * VornTextGetIndex --
 *	Parses an index string of the widget into *indexPtr. Returns TCL_OK,
 *	or TCL_ERROR with a message in interp.
 *----------------------------------------------------------------------
 */

int
VornTextGetIndex(Tcl_Interp *interp, TextWidget *textPtr, const char *string,
	VornTextIndex *indexPtr)
{
    TextBTree *tree = textPtr->tree;
    const char *p, *end;
    const char *dot = strrchr(string, '.');

    if (VornTextMarkNameToIndex(textPtr, string, indexPtr) == TCL_OK) {
	return TCL_OK;
    }

    if (dot != NULL && (strncmp(dot + 1, "first", 5) == 0
	    || strncmp(dot + 1, "last", 4) == 0)) {
	int found = TagRangeIndex(interp, textPtr, string, dot, indexPtr,
		&end);

	if (found < 0) {
	    return TCL_ERROR;
	}
	if (found > 0) {
	    goto modifiers;
	}
    }

    if (string[0] == '@') {
	int x, y;

	p = string + 1;
	x = ParseInt(p, &end);
	if (end == p || *end != ',') {
	    goto error;
	}
	p = end + 1;
	y = ParseInt(p, &end);
	if (end == p) {
	    goto error;
	}
	VornTextPixelIndex(textPtr, x, y, indexPtr);
	goto modifiers;
    }

    if (IsDigit(string[0]) || string[0] == '-') {
	int lineIndex, charIndex;

	lineIndex = ParseInt(string, &end);
	if (end == string || *end != '.') {
	    goto error;
	}
	p = end + 1;
	if (strncmp(p, "end", 3) == 0) {
	    charIndex = LINE_END_CHAR;
	    end = p + 3;
	} else {
	    charIndex = ParseInt(p, &end);
	    if (end == p) {
		goto error;
	    }
	}
	VornTextMakeCharIndex(tree, (lineIndex > 0) ? lineIndex - 1 : -1,
		charIndex, indexPtr);
	goto modifiers;
    }

    for (end = string; *end != '\0' && !IsBlank(*end) && *end != '+'
	    && *end != '-'; end++) {
	/* the base word */
    }
    if (string[0] == 'e' && end - string <= 3
	    && strncmp(string, "end", (size_t) (end - string)) == 0) {
	VornTextMakeIndex(tree, VornBTreeNumLines(tree), 0, indexPtr);
    } else {
	Tcl_DString word;
	int code;

	Tcl_DStringInit(&word);
	Tcl_DStringAppend(&word, string, (int) (end - string));
	code = VornTextMarkNameToIndex(textPtr, Tcl_DStringValue(&word),
		indexPtr);
	Tcl_DStringFree(&word);
	if (code != TCL_OK) {
	    goto error;
	}
    }

  modifiers:
    p = end;
    while (1) {
	while (IsBlank(*p)) {
	    p++;
	}
	if (*p == '\0') {
	    return TCL_OK;
	}
	if (*p == '+' || *p == '-') {
	    p = ApplyCountModifier(indexPtr, p);
	} else {
	    p = ApplyPositionModifier(indexPtr, p);
	}
	if (p == NULL) {
	    goto error;
	}
    }

  error:
    Tcl_ResetResult(interp);
    Tcl_AppendResult(interp, "bad text index \"", string, "\"", NULL);
    return TCL_ERROR;
}
