/*
 * chars.cpp --
 *
 *	Text in character cells: measuring, drawing and underlining UTF-8
 *	strings in curses windows. Each character is a glyph of zero, one
 *	or two cells, a tab, a line feed, a graphic character or an escape
 *	such as "\t" or "\x1b" for what cannot be shown. The display
 *	encoding ("ISO8859" or "IBM437", process-wide) decides which bytes
 *	are printable, escapes or graphic characters; the application's
 *	terminal encoding, when there is one, decides how characters become
 *	terminal bytes.
 */

#include <limits.h>
#include <string.h>

#include "toolkit.h"

/*
 * Kinds of display bytes in the class tables.
 */

#define CLASS_ESCAPE	1
#define CLASS_PRINT	2
#define CLASS_TAB	3
#define CLASS_NEWLINE	4
#define CLASS_GCHAR	5

typedef struct DisplayEncoding {
    const char *name;
    unsigned char classes[256];	/* CLASS_ kind of each display byte. */
} DisplayEncoding;

/*
 * The two display encodings, filled on first use and never changed
 * after; the current one is process-wide.
 */

static DisplayEncoding displayEncodings[2] = {
    {"ISO8859", {}},
    {"IBM437", {}}
};
static int encodingsFilled = 0;
static int currentEncoding = 0;

/*
 * The bytes 0x81 to 0x99 of "ISO8859" are the graphic characters, in the
 * order of gchar.cpp's table.
 */

#define FIRST_GCHAR_BYTE 0x81
#define LAST_GCHAR_BYTE	 0x99

/*
 * What a character becomes on the screen.
 */

#define DRAW_GLYPH	1	/* Its own glyph, UTF-8 terminal. */
#define DRAW_BYTE	2	/* One byte of the terminal encoding. */
#define DRAW_ESCAPE	3
#define DRAW_TAB	4
#define DRAW_NEWLINE	5	/* A line feed that ends the line. */
#define DRAW_GCHAR	6

typedef struct CharInfo {
    int draw;			/* DRAW_ code. */
    int width;			/* Cells; not used for tabs and line feeds. */
    int byte;			/* The display byte. */
} CharInfo;

/*
 * What every measuring or drawing call needs: the terminal encoding (NULL
 * for UTF-8), the classes of the current display encoding and the flags.
 */

typedef struct TextContext {
    Tcl_Encoding encoding;
    const unsigned char *classes;
    int flags;
} TextContext;

/*
 * Characters drawn with no width: the non-spacing and enclosing marks and
 * the format characters of Unicode 5.0 (without the soft hyphen), the
 * medial and final Hangul jamo and the zero-width space. Sorted, disjoint.
 */

typedef struct Interval {
    int first;
    int last;
} Interval;

static const Interval combining[] = {
    {0x0300, 0x036F}, {0x0483, 0x0486}, {0x0488, 0x0489},
    {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2},
    {0x05C4, 0x05C5}, {0x05C7, 0x05C7}, {0x0600, 0x0603},
    {0x0610, 0x0615}, {0x064B, 0x065E}, {0x0670, 0x0670},
    {0x06D6, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED},
    {0x070F, 0x070F}, {0x0711, 0x0711}, {0x0730, 0x074A},
    {0x07A6, 0x07B0}, {0x07EB, 0x07F3}, {0x0901, 0x0902},
    {0x093C, 0x093C}, {0x0941, 0x0948}, {0x094D, 0x094D},
    {0x0951, 0x0954}, {0x0962, 0x0963}, {0x0981, 0x0981},
    {0x09BC, 0x09BC}, {0x09C1, 0x09C4}, {0x09CD, 0x09CD},
    {0x09E2, 0x09E3}, {0x0A01, 0x0A02}, {0x0A3C, 0x0A3C},
    {0x0A41, 0x0A42}, {0x0A47, 0x0A48}, {0x0A4B, 0x0A4D},
    {0x0A70, 0x0A71}, {0x0A81, 0x0A82}, {0x0ABC, 0x0ABC},
    {0x0AC1, 0x0AC5}, {0x0AC7, 0x0AC8}, {0x0ACD, 0x0ACD},
    {0x0AE2, 0x0AE3}, {0x0B01, 0x0B01}, {0x0B3C, 0x0B3C},
    {0x0B3F, 0x0B3F}, {0x0B41, 0x0B43}, {0x0B4D, 0x0B4D},
    {0x0B56, 0x0B56}, {0x0B82, 0x0B82}, {0x0BC0, 0x0BC0},
    {0x0BCD, 0x0BCD}, {0x0C3E, 0x0C40}, {0x0C46, 0x0C48},
    {0x0C4A, 0x0C4D}, {0x0C55, 0x0C56}, {0x0CBC, 0x0CBC},
    {0x0CBF, 0x0CBF}, {0x0CC6, 0x0CC6}, {0x0CCC, 0x0CCD},
    {0x0CE2, 0x0CE3}, {0x0D41, 0x0D43}, {0x0D4D, 0x0D4D},
    {0x0DCA, 0x0DCA}, {0x0DD2, 0x0DD4}, {0x0DD6, 0x0DD6},
    {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E},
    {0x0EB1, 0x0EB1}, {0x0EB4, 0x0EB9}, {0x0EBB, 0x0EBC},
    {0x0EC8, 0x0ECD}, {0x0F18, 0x0F19}, {0x0F35, 0x0F35},
    {0x0F37, 0x0F37}, {0x0F39, 0x0F39}, {0x0F71, 0x0F7E},
    {0x0F80, 0x0F84}, {0x0F86, 0x0F87}, {0x0F90, 0x0F97},
    {0x0F99, 0x0FBC}, {0x0FC6, 0x0FC6}, {0x102D, 0x1030},
    {0x1032, 0x1032}, {0x1036, 0x1037}, {0x1039, 0x1039},
    {0x1058, 0x1059}, {0x1160, 0x11FF}, {0x135F, 0x135F},
    {0x1712, 0x1714}, {0x1732, 0x1734}, {0x1752, 0x1753},
    {0x1772, 0x1773}, {0x17B4, 0x17B5}, {0x17B7, 0x17BD},
    {0x17C6, 0x17C6}, {0x17C9, 0x17D3}, {0x17DD, 0x17DD},
    {0x180B, 0x180D}, {0x18A9, 0x18A9}, {0x1920, 0x1922},
    {0x1927, 0x1928}, {0x1932, 0x1932}, {0x1939, 0x193B},
    {0x1A17, 0x1A18}, {0x1B00, 0x1B03}, {0x1B34, 0x1B34},
    {0x1B36, 0x1B3A}, {0x1B3C, 0x1B3C}, {0x1B42, 0x1B42},
    {0x1B6B, 0x1B73}, {0x1DC0, 0x1DCA}, {0x1DFE, 0x1DFF},
    {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x2063},
    {0x206A, 0x206F}, {0x20D0, 0x20EF}, {0x302A, 0x302F},
    {0x3099, 0x309A}, {0xA806, 0xA806}, {0xA80B, 0xA80B},
    {0xA825, 0xA826}, {0xFB1E, 0xFB1E}, {0xFE00, 0xFE0F},
    {0xFE20, 0xFE23}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB},
    {0x10A01, 0x10A03}, {0x10A05, 0x10A06}, {0x10A0C, 0x10A0F},
    {0x10A38, 0x10A3A}, {0x10A3F, 0x10A3F}, {0x1D167, 0x1D169},
    {0x1D173, 0x1D182}, {0x1D185, 0x1D18B}, {0x1D1AA, 0x1D1AD},
    {0x1D242, 0x1D244}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
    {0xE0100, 0xE01EF},
};

/*
 *----------------------------------------------------------------------
 * CharWidth --
 *	Returns the cells a character takes: -1 for a control character
 *	(shown as an escape), 0 for NUL and combining characters, 2 for
 *	East Asian wide and full-width characters, 1 for all others.
 *----------------------------------------------------------------------
 */

static int
IsCombining(int c)
{
    int lo = 0;
    int hi = (int) (sizeof(combining) / sizeof(combining[0])) - 1;

    if (c < combining[0].first || c > combining[hi].last) {
	return 0;
    }
    while (lo <= hi) {
	int mid = (lo + hi) / 2;

	if (c > combining[mid].last) {
	    lo = mid + 1;
	} else if (c < combining[mid].first) {
	    hi = mid - 1;
	} else {
	    return 1;
	}
    }
    return 0;
}

static int
CharWidth(int c)
{
    if (c == 0) {
	return 0;
    }
    if (c < 32 || (c >= 0x7f && c < 0xa0)) {
	return -1;
    }
    if (c < 0x300) {
	return 1;
    }
    if (IsCombining(c)) {
	return 0;
    }
    if (c >= 0x1100
	    && (c <= 0x115f
		|| c == 0x2329 || c == 0x232a
		|| (c >= 0x2e80 && c <= 0xa4cf && c != 0x303f)
		|| (c >= 0xac00 && c <= 0xd7a3)
		|| (c >= 0xf900 && c <= 0xfaff)
		|| (c >= 0xfe10 && c <= 0xfe19)
		|| (c >= 0xfe30 && c <= 0xfe6f)
		|| (c >= 0xff00 && c <= 0xff60)
		|| (c >= 0xffe0 && c <= 0xffe6))) {
	return 2;
    }
    return 1;
}

/*
 *----------------------------------------------------------------------
 * FillEncodings --
 *	Fills the class tables of both display encodings.
 *----------------------------------------------------------------------
 */

static void
FillEncodings(void)
{
    for (int e = 0; e < 2; e++) {
	unsigned char *classes = displayEncodings[e].classes;

	for (int b = 0; b < 256; b++) {
	    if (b == 0x09) {
		classes[b] = CLASS_TAB;
	    } else if (b == 0x0a) {
		classes[b] = CLASS_NEWLINE;
	    } else if (b < 0x20 || b == 0x7f) {
		classes[b] = CLASS_ESCAPE;
	    } else if (b < 0x7f || b >= 0xa0 || e == 1) {
		classes[b] = CLASS_PRINT;
	    } else if (b >= FIRST_GCHAR_BYTE && b <= LAST_GCHAR_BYTE) {
		classes[b] = CLASS_GCHAR;
	    } else {
		classes[b] = CLASS_ESCAPE;
	    }
	}
    }
    encodingsFilled = 1;
}

static void
InitContext(TextContext *ctxPtr, VornMainInfo *mainPtr, int flags)
{
    if (!encodingsFilled) {
	FillEncodings();
    }
    ctxPtr->encoding = (mainPtr == NULL) ? NULL : mainPtr->encoding;
    ctxPtr->classes = displayEncodings[currentEncoding].classes;
    ctxPtr->flags = flags;
}

/*
 *----------------------------------------------------------------------
 * EscapeText --
 *	Writes the escape text of a character into buf (at least 7 bytes,
 *	not terminated) and returns its length, which is also its width:
 *	"\b", "\t", "\n", "\f", "\r", else "\x" and two hexadecimal digits
 *	below 0x100, "\u" and three digits below 0x1000, "\u" and four.
 *----------------------------------------------------------------------
 */

static int
EscapeText(int c, char *buf)
{
    static const char hexDigits[] = "0123456789abcdef";
    int digits;

    buf[0] = '\\';
    switch (c) {
    case 8:  buf[1] = 'b'; return 2;
    case 9:  buf[1] = 't'; return 2;
    case 10: buf[1] = 'n'; return 2;
    case 12: buf[1] = 'f'; return 2;
    case 13: buf[1] = 'r'; return 2;
    }
    if (c < 0x100) {
	buf[1] = 'x';
	digits = 2;
    } else {
	buf[1] = 'u';
	digits = (c < 0x1000) ? 3 : 4;
    }
    for (int i = digits - 1; i >= 0; i--) {
	buf[2 + i] = hexDigits[c & 0xf];
	c >>= 4;
    }
    return 2 + digits;
}

/* The cells of a character's escape: the length of its text. */

static int
EscapeWidth(int c)
{
    char buf[8];

    return EscapeText(c, buf);
}

/*
 *----------------------------------------------------------------------
 * DecodeChar --
 *	Decodes the character at p, of which at most remain bytes belong to
 *	the range. A character cut short by the end of the range is taken as
 *	its first byte alone, so that no byte past the range is consumed.
 *	*chPtr must hold the character decoded before (the second half of a
 *	surrogate pair depends on it). Returns the number of bytes used.
 *----------------------------------------------------------------------
 */

static inline int
DecodeChar(const char *p, int remain, Tcl_UniChar *chPtr)
{
    unsigned char b = (unsigned char) *p;
    int need;

    if (b < 0x80) {
	*chPtr = b;
	return 1;
    }
    need = (b < 0xc0) ? 3 : (b < 0xe0) ? 2 : (b < 0xf0) ? 3 : 4;
    if (remain < need) {
	*chPtr = b;
	return 1;
    }
    return Tcl_UtfToUniChar(p, chPtr);
}

/*
 *----------------------------------------------------------------------
 * JoinSurrogates --
 *	A character above U+FFFF comes as two surrogate halves, the first
 *	of length bytes at p and in *chPtr; on a UTF-8 terminal the pair is
 *	one glyph of two cells. When the second half follows within the
 *	remain bytes from p, stores the character in *glyphPtr, the second
 *	half in *chPtr, and returns the second half's length; else 0.
 *----------------------------------------------------------------------
 */

static inline int
JoinSurrogates(const char *p, int length, int remain, Tcl_UniChar *chPtr,
	uint32_t *glyphPtr)
{
    Tcl_UniChar low;
    int lowLength;

    if (*chPtr < 0xd800 || *chPtr > 0xdbff || remain <= length
	    || p[length] == '\0') {
	return 0;
    }
    low = *chPtr;
    lowLength = DecodeChar(p + length, remain - length, &low);
    if (low < 0xdc00 || low > 0xdfff) {
	return 0;
    }
    *glyphPtr = 0x10000 + (((uint32_t) *chPtr - 0xd800) << 10)
	    + ((uint32_t) low - 0xdc00);
    *chPtr = low;
    return lowLength;
}

static inline int
IsSpaceByte(int b)
{
    return b == 0 || b == ' ' || (b >= '\t' && b <= '\r');
}

/*
 *----------------------------------------------------------------------
 * ConvertChar --
 *	Converts a character to the terminal encoding. Returns the first
 *	byte produced (0 if none) and sets *badPtr when the character has
 *	no byte of its own there: nothing or more than one character came
 *	out, or the encoding's replacement "?".
 *----------------------------------------------------------------------
 */

static int
ConvertChar(Tcl_Encoding encoding, Tcl_UniChar c, int *badPtr)
{
    char utf[TCL_UTF_MAX + 1] = {0};
    char out[4];
    int srcRead = 0, dstWrote = 0, dstChars = 0;
    int length, b;

    if (c >= 0xd800 && c <= 0xdfff) {
	/* A surrogate half has no UTF-8 form of its own. */
	*badPtr = 1;
	return '?';
    }
    length = Tcl_UniCharToUtf(c, utf);
    Tcl_UtfToExternal(NULL, encoding, utf, length,
	    TCL_ENCODING_START | TCL_ENCODING_END, NULL, out,
	    (int) sizeof(out), &srcRead, &dstWrote, &dstChars);
    b = (dstWrote > 0) ? (unsigned char) out[0] : 0;
    *badPtr = (b == 0 || (b == '?' && c != '?') || dstChars != 1);
    return b;
}

/*
 *----------------------------------------------------------------------
 * Classify --
 *	Decides what character c becomes: fills *infoPtr with the way it is
 *	drawn, its width and its display byte. Measuring and drawing share
 *	this, so that they always agree on the cells a character takes.
 *----------------------------------------------------------------------
 */

static inline void
Classify(const TextContext *ctxPtr, Tcl_UniChar c, CharInfo *infoPtr)
{
    int b, bad = 0;

    if (ctxPtr->encoding == NULL) {
	b = (c <= 0xff) ? c : '?';
    } else {
	b = ConvertChar(ctxPtr->encoding, c, &bad);
    }
    infoPtr->byte = b;
    if (c < 0x100 && !bad) {
	switch (ctxPtr->classes[b]) {
	case CLASS_TAB:
	    infoPtr->draw = DRAW_TAB;
	    infoPtr->width = 0;
	    return;
	case CLASS_GCHAR:
	    infoPtr->draw = DRAW_GCHAR;
	    infoPtr->width = 1;
	    return;
	case CLASS_NEWLINE:
	    if (!(ctxPtr->flags & VORN_NEWLINE_PLAIN)) {
		infoPtr->draw = DRAW_NEWLINE;
		infoPtr->width = 0;
		return;
	    }
	    break;
	}
    }
    if (ctxPtr->encoding == NULL) {
	int w = CharWidth(c);

	if (w < 0 || c < 0x20) {
	    infoPtr->draw = DRAW_ESCAPE;
	    infoPtr->width = EscapeWidth(c);
	} else {
	    infoPtr->draw = DRAW_GLYPH;
	    infoPtr->width = w;
	}
    } else if (c < 0x20 || bad || ctxPtr->classes[b] == CLASS_ESCAPE) {
	infoPtr->draw = DRAW_ESCAPE;
	infoPtr->width = EscapeWidth(c);
    } else {
	infoPtr->draw = DRAW_BYTE;
	infoPtr->width = 1;
    }
}

/*
 * The column of the tab stop after column x: one to eight cells on, the
 * stops lying every eight cells from tabOrigin.
 */

static inline long long
TabStop(int x, int tabOrigin)
{
    /* Remainders taken first, so that far-apart values cannot overflow. */
    int rem = (x % 8 - tabOrigin % 8 + 8) % 8;

    if (rem < 0) {
	rem += 8;
    }
    return (long long) x + 8 - rem;
}

/*
 * The column after the character at column x; wider than an int, since
 * it may lie past the int range.
 */

static inline long long
Advance(const TextContext *ctxPtr, const CharInfo *infoPtr, int x,
	int tabOrigin)
{
    if (infoPtr->draw == DRAW_TAB) {
	return (ctxPtr->flags & VORN_TABS_ZERO) ? x : TabStop(x, tabOrigin);
    }
    if (infoPtr->draw == DRAW_NEWLINE) {
	return x;
    }
    return (long long) x + infoPtr->width;
}

/* A column as an int: one past the int range stays at its end. */

static inline int
ClampColumn(long long x)
{
    return (x > INT_MAX) ? INT_MAX : (int) x;
}

/*
 *----------------------------------------------------------------------
 * Vorn_MeasureChars --
 *	Finds how much of the first maxBytes bytes of source (all of it up
 *	to the NUL when maxBytes is negative), starting at column startX,
 *	fits up to column maxX. A line feed ends the text unless
 *	VORN_NEWLINE_PLAIN is given. With VORN_BREAK_WORDS the text that
 *	fits is cut after the last word that fits; VORN_TAKE_PARTIAL also
 *	takes the character that crosses maxX; VORN_TAKE_ONE takes at least
 *	one character. Sets *nextXPtr to the column after the text taken
 *	and *nextBytesPtr to its length in bytes, never beyond maxBytes.
 *	Returns the number of characters examined.
 *----------------------------------------------------------------------
 */

int
Vorn_MeasureChars(VornMainInfo *mainPtr, const char *source, int maxBytes,
	int startX, int maxX, int tabOrigin, int flags, int *nextXPtr,
	int *nextBytesPtr)
{
    TextContext ctx;
    CharInfo info, nextInfo;
    const char *p = source;
    const char *breakPtr = source;
    const char *resultPtr;
    int remain = (maxBytes < 0) ? INT_MAX : maxBytes;
    int curX = startX, breakX = startX, resultX;
    long long newX = startX;
    int count = 0, stopped = 0, length = 0, nextLength = 0, more = 0;
    Tcl_UniChar ch = 0;
    uint32_t glyph;

    InitContext(&ctx, mainPtr, flags);
    if (*p != '\0' && remain > 0) {
	length = DecodeChar(p, remain, &ch);
	Classify(&ctx, ch, &info);
	more = 1;
    }
    while (more) {
	if (ctx.encoding == NULL && info.draw == DRAW_GLYPH) {
	    int lowLength = JoinSurrogates(p, length, remain, &ch, &glyph);

	    if (lowLength > 0) {
		/* Both halves at once, so that no break falls between. */
		length += lowLength;
		info.width = 2;
		count++;
	    }
	}
	count++;
	remain -= length;
	if (info.draw == DRAW_NEWLINE) {
	    newX = curX;
	    stopped = 1;
	    break;
	}
	newX = Advance(&ctx, &info, curX, tabOrigin);
	if (newX > maxX) {
	    stopped = 1;
	    break;
	}

	/*
	 * The next character is decoded once, here: its display byte tells
	 * whether a word ends after this one, and the loop goes on with it.
	 */

	more = 0;
	if (remain > 0 && p[length] != '\0') {
	    nextLength = DecodeChar(p + length, remain, &ch);
	    Classify(&ctx, ch, &nextInfo);
	    more = 1;
	}
	if (!more || IsSpaceByte(nextInfo.byte)) {
	    breakPtr = p + length;
	    breakX = (int) newX;
	}
	curX = (int) newX;
	p += length;
	if (more) {
	    length = nextLength;
	    info = nextInfo;
	}
    }

    /*
     * Only the character that stopped the scan can be taken in addition:
     * nothing past the end of the range is ever taken.
     */

    if ((flags & VORN_TAKE_PARTIAL) && curX < maxX && stopped) {
	curX = ClampColumn(newX);
	p += length;
    }
    if ((flags & VORN_TAKE_ONE) && breakPtr == source && stopped
	    && !IsSpaceByte((unsigned char) source[0])) {
	resultPtr = p;
	resultX = curX;
	if (resultPtr == source) {
	    resultPtr = p + length;
	    resultX = ClampColumn(newX);
	}
    } else if (!stopped || !(flags & VORN_BREAK_WORDS)) {
	resultPtr = p;
	resultX = curX;
    } else {
	resultPtr = breakPtr;
	resultX = breakX;
    }
    *nextXPtr = resultX;
    *nextBytesPtr = (int) (resultPtr - source);
    return count;
}

/*
 * The state of one drawing walk: where the curses cursor is known to be
 * (-1: not known), so that it is moved only where cells were skipped.
 */

typedef struct DrawState {
    VcWindow *win;
    int y;
    int cursorX;
} DrawState;

static inline void
MoveTo(DrawState *dsPtr, int x)
{
    if (dsPtr->cursorX != x) {
	Vc_WMove(dsPtr->win, dsPtr->y, x);
    }
}

static inline void
PutCell(DrawState *dsPtr, int x, VcCell cell)
{
    MoveTo(dsPtr, x);
    Vc_WAddCh(dsPtr->win, cell);
    dsPtr->cursorX = x + 1;
}

static void
PutBlanks(DrawState *dsPtr, int x, int end)
{
    for (; x < end; x++) {
	PutCell(dsPtr, x, ' ');
    }
}

/*
 *----------------------------------------------------------------------
 * DrawText --
 *	The walk shared by Vorn_DisplayChars and Vorn_UnderlineChars: lays
 *	out the string from column x of row y and draws the characters whose
 *	index lies from firstChar to lastChar. Everything is clipped to the
 *	window's cells: nothing is written at or past its right edge, and a
 *	line feed below its last row ends the walk. The budget is counted
 *	in cells: each row may use every cell up to the right edge, however
 *	many characters that takes, so characters without cells (combining
 *	marks, tabs that take no room) never push others out; a full row
 *	ends the walk unless a line feed follows. With underline set the
 *	walk ends after lastChar and the rest of the row is never filled.
 *----------------------------------------------------------------------
 */

static void
DrawText(VornMainInfo *mainPtr, VcWindow *win, const char *string,
	int numBytes, int x, int y, int tabOrigin, int flags, int firstChar,
	int lastChar, int underline)
{
    TextContext ctx;
    CharInfo info;
    DrawState ds;
    const char *p = string;
    int remain = (numBytes < 0) ? INT_MAX : numBytes;
    int width, height, curX, rowOk, index = 0;
    int baseX = -1, prevBaseX;	/* Where the last whole glyph began. */
    Tcl_UniChar ch = 0;
    char buf[8];

    if (win == NULL || string == NULL) {
	return;
    }
    width = Vc_GetMaxX(win);
    height = Vc_GetMaxY(win);
    InitContext(&ctx, mainPtr, flags);

    if (x >= width || y >= height) {
	/* Every row starts past the right edge, or below the last row. */
	return;
    }
    if (x < 0) {
	/*
	 * The first -x characters are left out and the rest starts at
	 * column 0; counted up towards 0, since -x may not fit an int.
	 */
	for (int skip = x; skip < 0 && remain > 0 && *p != '\0'; skip++) {
	    int length = DecodeChar(p, remain, &ch);

	    p += length;
	    remain -= length;
	    index++;
	}
	x = 0;
    }
    ds.win = win;
    ds.y = y;
    ds.cursorX = -1;
    rowOk = (y >= 0 && y < height);
    if (rowOk && !underline) {
	Vc_WMove(win, y, x);
	ds.cursorX = x;
    }
    curX = x;
    while (remain > 0 && *p != '\0') {
	int length, draw;

	if (index > lastChar) {
	    /* Those skipped left of column 0 may already have passed it. */
	    return;
	}
	length = DecodeChar(p, remain, &ch);
	draw = rowOk && index >= firstChar;

	Classify(&ctx, ch, &info);
	if (curX >= width && info.draw != DRAW_NEWLINE) {
	    /*
	     * The row is full. The first character that needs a cell ends
	     * the walk, so that a long text costs only what shows; those
	     * without cells are passed over, and a line feed after them
	     * still starts the next row.
	     */

	    if (Advance(&ctx, &info, curX, tabOrigin) > curX) {
		break;
	    }
	    if (draw && info.draw == DRAW_GLYPH && baseX >= 0) {
		/* A mark right after the last cell still belongs to it. */
		Vc_WJoinGlyph(win, y, baseX, ch);
		ds.cursorX = -1;
	    }
	    p += length;
	    remain -= length;
	    index++;
	    continue;
	}
	prevBaseX = baseX;
	baseX = -1;
	switch (info.draw) {
	case DRAW_TAB: {
	    int stop = (int) Advance(&ctx, &info, curX, tabOrigin);

	    if (draw) {
		PutBlanks(&ds, curX, (stop < width) ? stop : width);
	    }
	    curX = stop;
	    break;
	}
	case DRAW_NEWLINE:
	    ds.y = ++y;
	    ds.cursorX = -1;
	    curX = x;
	    if (y >= height) {
		return;
	    }
	    rowOk = (y >= 0);
	    break;
	case DRAW_GCHAR:
	    if (draw && curX < width) {
		PutCell(&ds, curX,
			(VcCell) VornGCharByIndex(info.byte - FIRST_GCHAR_BYTE));
	    }
	    curX++;
	    break;
	case DRAW_ESCAPE: {
	    int textLength = EscapeText(ch, buf);

	    if (textLength > width - curX) {
		textLength = (curX < width) ? width - curX : 0;
	    }
	    if (draw) {
		for (int i = 0; i < textLength; i++) {
		    PutCell(&ds, curX + i, (unsigned char) buf[i]);
		}
	    }
	    curX += textLength;
	    break;
	}
	case DRAW_BYTE:
	    if (draw && curX < width) {
		PutCell(&ds, curX, (VcCell) info.byte);
	    }
	    curX++;
	    break;
	default: {
	    uint32_t glyph = ch;
	    int cells = info.width;
	    int lowLength = JoinSurrogates(p, length, remain, &ch, &glyph);

	    /*
	     * A surrogate pair is one glyph of two cells; a lone half is
	     * drawn as a replacement by the curses layer.
	     */

	    if (lowLength > 0) {
		cells = 2;
		length += lowLength;
		index++;
	    }
	    if (draw && curX < width) {
		if (curX + cells > width) {
		    PutBlanks(&ds, curX, width);
		} else if (cells > 0 || curX > 0) {
		    /* A combining mark (no cells) joins the cell before. */
		    MoveTo(&ds, curX);
		    Vc_WAddGlyph(win, glyph, cells);
		    ds.cursorX = curX + cells;
		    baseX = (cells > 0) ? curX : prevBaseX;
		}
	    }
	    curX += cells;
	    break;
	}
	}
	p += length;
	remain -= length;
	index++;
    }
    if ((flags & VORN_FILL_REST) && !underline && rowOk) {
	PutBlanks(&ds, curX, width);
    }
}

/*
 *----------------------------------------------------------------------
 * Vorn_DisplayChars --
 *	Draws the first numBytes bytes of string (up to the NUL when
 *	numBytes is negative) into a curses window at row y from column x,
 *	with the window's current attributes; a line feed goes on at column
 *	x of the next row unless VORN_NEWLINE_PLAIN is given. With
 *	VORN_FILL_REST the rest of the row is blanked.
 *----------------------------------------------------------------------
 */

void
Vorn_DisplayChars(VornMainInfo *mainPtr, VcWindow *win, const char *string,
	int numBytes, int x, int y, int tabOrigin, int flags)
{
    DrawText(mainPtr, win, string, numBytes, x, y, tabOrigin, flags, 0,
	    INT_MAX, 0);
}

/*
 *----------------------------------------------------------------------
 * Vorn_UnderlineChars --
 *	Draws again, at their places, the characters firstChar to lastChar
 *	(indices from 0) of a string laid out as Vorn_DisplayChars lays it
 *	out. The caller sets the attributes, e.g. underline, before.
 *----------------------------------------------------------------------
 */

void
Vorn_UnderlineChars(VornMainInfo *mainPtr, VcWindow *win, const char *string,
	int numBytes, int x, int y, int tabOrigin, int flags, int firstChar,
	int lastChar)
{
    DrawText(mainPtr, win, string, numBytes, x, y, tabOrigin, flags,
	    firstChar, lastChar, 1);
}

/*
 *----------------------------------------------------------------------
 * VornSetEncoding --
 *	Makes the display encoding of that exact name current for the whole
 *	process. Returns TCL_ERROR with a message for an unknown name.
 *----------------------------------------------------------------------
 */

int
VornSetEncoding(Tcl_Interp *interp, const char *name)
{
    for (int e = 0; e < 2; e++) {
	if (strcmp(name, displayEncodings[e].name) == 0) {
	    currentEncoding = e;
	    return TCL_OK;
	}
    }
    if (interp != NULL) {
	Tcl_AppendResult(interp, "no encoding \"", name, "\"", NULL);
    }
    return TCL_ERROR;
}

/*
 * Leaves the name of the current display encoding in the result.
 */

int
VornGetEncoding(Tcl_Interp *interp)
{
    Tcl_SetResult(interp, (char *) displayEncodings[currentEncoding].name,
	    TCL_STATIC);
    return TCL_OK;
}
