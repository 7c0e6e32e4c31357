/*
 * chars_test.cpp --
 *
 *	Unit tests of text measuring: the cell widths of characters, tabs,
 *	line feeds and escapes, word breaking and the taking flags, byte
 *	ranges that end inside a character, and measuring with a terminal
 *	encoding, in both display encodings.
 */

#include <string>

#include <gtest/gtest.h>

#include "toolkit.h"
#include "interp_fixture.h"

namespace {

class CharsTest : public InterpTest {
protected:
    void TearDown() override {
	VornSetEncoding(interp, "ISO8859");
    }
};

struct Measured {
    int count, nextX, nextBytes;
};

Measured
Measure(VornMainInfo *mainPtr, const char *s, int maxBytes, int startX,
	int maxX, int tabOrigin, int flags)
{
    Measured m = {-1, -1, -1};
    m.count = Vorn_MeasureChars(mainPtr, s, maxBytes, startX, maxX,
	    tabOrigin, flags, &m.nextX, &m.nextBytes);
    return m;
}

/* The cells one character takes on a UTF-8 terminal. */

int
Cells(VornMainInfo *mainPtr, int c)
{
    char buf[8];
    int n = Tcl_UniCharToUtf(c, buf);
    buf[n] = '\0';
    return Measure(mainPtr, buf, n, 0, 1000, 0, 0).nextX;
}

TEST_F(CharsTest, CellWidths) {
    static const struct { int c, cells; } cases[] = {
	{'A', 1}, {0xe9, 1}, {0xa0, 1}, {0xad, 1}, {0xff, 1},
	{0x1b, 4}, {0x01, 4}, {0x08, 2}, {0x0c, 2}, {0x0d, 2}, {0x7f, 4},
	{0x80, 4}, {0x85, 1}, {0x9a, 4}, {0x9f, 4},
	{0x300, 0}, {0x36f, 0}, {0x370, 1}, {0x483, 0}, {0x487, 1},
	{0x1100, 2}, {0x115f, 2}, {0x1160, 0}, {0x11ff, 0}, {0x1200, 1},
	{0x200a, 1}, {0x200b, 0}, {0x200f, 0}, {0x2010, 1},
	{0x2328, 1}, {0x2329, 2}, {0x232a, 2}, {0x232b, 1},
	{0x2e7f, 1}, {0x2e80, 2}, {0x303e, 2}, {0x303f, 1}, {0x3040, 2},
	{0x302a, 0}, {0x3099, 0}, {0x4e2d, 2}, {0xa4cf, 2}, {0xa4d0, 1},
	{0xa806, 0}, {0xabff, 1}, {0xac00, 2}, {0xd7a3, 2}, {0xd7a4, 1},
	{0xf8ff, 1}, {0xf900, 2}, {0xfaff, 2}, {0xfb00, 1}, {0xfb1e, 0},
	{0xfe00, 0}, {0xfe0f, 0}, {0xfe10, 2}, {0xfe19, 2}, {0xfe1a, 1},
	{0xfe20, 0}, {0xfe30, 2}, {0xfe6f, 2}, {0xfe70, 1}, {0xfeff, 0},
	{0xff00, 2}, {0xff60, 2}, {0xff61, 1}, {0xffdf, 1}, {0xffe0, 2},
	{0xffe6, 2}, {0xffe7, 1}, {0xfff9, 0}, {0xfffb, 0}, {0xfffd, 1},
    };
    for (const auto &k : cases) {
	SCOPED_TRACE(k.c);
	EXPECT_EQ(Cells(NULL, k.c), k.cells);
    }
}

TEST_F(CharsTest, MeasureTable) {
    static const struct {
	const char *s;
	int maxBytes, startX, maxX, tabOrigin, flags;
	Measured want;
    } cases[] = {
	/* Word breaking and its absence. */
	{"hello world", 11, 0, 10, 0, VORN_BREAK_WORDS, {11, 5, 5}},
	{"hello world", 11, 0, 10, 0, 0, {11, 10, 10}},
	{"hello world", 11, 0, 20, 0, VORN_BREAK_WORDS, {11, 11, 11}},
	{"hello world", -1, 0, 20, 0, 0, {11, 11, 11}},
	/* Nothing fits: the break column is the start column. */
	{"abcdef", 6, 2, 3, 0, VORN_BREAK_WORDS, {2, 2, 0}},
	/* Taking one character, also a wide one into one cell. */
	{"\xe4\xb8\xad", 3, 0, 1, 0, VORN_TAKE_ONE, {1, 2, 3}},
	{"abc", 3, 5, 5, 0, VORN_TAKE_ONE, {1, 6, 1}},
	{" abc", 4, 0, 0, 0, VORN_TAKE_ONE | VORN_BREAK_WORDS, {1, 0, 0}},
	{"\xe4\xb8\xad\xe6\x96\x87", 6, 0, 3, 0, VORN_BREAK_WORDS, {2, 0, 0}},
	{"\xe4\xb8\xad\xe6\x96\x87", 6, 0, 3, 0,
	    VORN_BREAK_WORDS | VORN_TAKE_ONE, {2, 2, 3}},
	/* Taking the character that crosses the limit. */
	{"a\xe4\xb8\xad", 4, 0, 2, 0, VORN_TAKE_PARTIAL, {2, 3, 4}},
	{"abc", 3, 0, 2, 0, VORN_TAKE_PARTIAL, {3, 2, 2}},
	/* ... but never past the byte range. */
	{"abcdef", 3, 0, 10, 0, VORN_TAKE_PARTIAL, {3, 3, 3}},
	{"\xc3\xa9z", 1, 0, 10, 0, VORN_TAKE_PARTIAL, {1, 1, 1}},
	{"a\xe4\xb8\xad", 3, 0, 10, 0, 0, {3, 3, 3}},
	/* Tabs. */
	{"\tx", -1, 3, 80, 0, 0, {2, 9, 2}},
	{"\tx", -1, 8, 80, 0, 0, {2, 17, 2}},
	{"\tx", -1, 3, 80, 2, 0, {2, 11, 2}},
	{"\tx", -1, 3, 80, 0, VORN_TABS_ZERO, {2, 4, 2}},
	{"a\tb", -1, 0, 5, 0, 0, {2, 1, 1}},
	/* Line feeds end the line unless plain. */
	{"ab\ncd", -1, 0, 80, 0, 0, {3, 2, 2}},
	{"ab\ncd", -1, 0, 80, 0, VORN_NEWLINE_PLAIN, {5, 6, 5}},
	{"ab\ncd", -1, 0, 80, 0, VORN_BREAK_WORDS, {3, 2, 2}},
	{"ab\ncd", -1, 0, 80, 0, VORN_TAKE_PARTIAL, {3, 2, 3}},
	/* Escapes, combining marks, surrogate halves. */
	{"\x1b" "a", -1, 0, 80, 0, 0, {2, 5, 2}},
	{"e\xcc\x81x", -1, 0, 80, 0, 0, {3, 2, 4}},
	{"\xf0\x9f\x98\x80", -1, 0, 80, 0, 0, {2, 2, 4}},
	/* ... which are never parted. */
	{"\xf0\x9f\x98\x80", -1, 0, 1, 0, 0, {2, 0, 0}},
	{"\xf0\x9f\x98\x80", -1, 0, 1, 0, VORN_TAKE_ONE, {2, 2, 4}},
	{"a\xf0\x9f\x98\x80", -1, 0, 2, 0, VORN_TAKE_PARTIAL, {3, 3, 5}},
	{"", -1, 0, 80, 0, VORN_TAKE_ONE, {0, 0, 0}},
    };
    for (const auto &k : cases) {
	SCOPED_TRACE(std::string(k.s) + " flags " + std::to_string(k.flags)
		+ " max " + std::to_string(k.maxX));
	Measured m = Measure(NULL, k.s, k.maxBytes, k.startX, k.maxX,
		k.tabOrigin, k.flags);
	EXPECT_EQ(m.count, k.want.count);
	EXPECT_EQ(m.nextX, k.want.nextX);
	EXPECT_EQ(m.nextBytes, k.want.nextBytes);
    }
}

TEST_F(CharsTest, DisplayEncodingNames) {
    EXPECT_EQ(VornGetEncoding(interp), TCL_OK);
    EXPECT_EQ(Result(), "ISO8859");
    EXPECT_EQ(VornSetEncoding(interp, "IBM437"), TCL_OK);
    EXPECT_EQ(VornGetEncoding(interp), TCL_OK);
    EXPECT_EQ(Result(), "IBM437");
    Tcl_ResetResult(interp);
    EXPECT_EQ(VornSetEncoding(interp, "ibm437"), TCL_ERROR);
    EXPECT_EQ(Result(), "no encoding \"ibm437\"");
    VornGetEncoding(interp);
    EXPECT_EQ(Result(), "IBM437");
}

/* Graphic bytes count one cell; escapes their text. */

TEST_F(CharsTest, DisplayEncodingClasses) {
    EXPECT_EQ(Cells(NULL, 0x89), 1);
    EXPECT_EQ(Cells(NULL, 0x80), 4);
    EXPECT_EQ(Cells(NULL, 0x9a), 4);
    ASSERT_EQ(VornSetEncoding(interp, "IBM437"), TCL_OK);
    EXPECT_EQ(Cells(NULL, 0x89), 4);
    EXPECT_EQ(Cells(NULL, 0x80), 4);
    EXPECT_EQ(Cells(NULL, 0xe9), 1);
}

/*
 * With a terminal encoding, what it cannot convert takes the cells of its
 * escape text, the same as drawing shows.
 */

TEST_F(CharsTest, TerminalEncoding) {
    static const struct {
	const char *encoding, *display;
	int c, cells;
    } cases[] = {
	{"iso8859-1", "ISO8859", 'A', 1},
	{"iso8859-1", "ISO8859", '?', 1},
	{"iso8859-1", "ISO8859", 0xe9, 1},
	{"iso8859-1", "ISO8859", 0x89, 1},
	{"iso8859-1", "ISO8859", 0x80, 4},
	{"iso8859-1", "ISO8859", 0x1b, 4},
	{"iso8859-1", "ISO8859", 0x100, 5},
	{"iso8859-1", "ISO8859", 0x1000, 6},
	{"iso8859-1", "ISO8859", 0x20ac, 6},
	{"iso8859-1", "ISO8859", 0x4e2d, 6},
	{"iso8859-1", "ISO8859", 0xd83d, 6},
	{"iso8859-1", "IBM437", 0x89, 1},
	{"cp437", "IBM437", 0xe9, 1},
	{"cp437", "ISO8859", 0xe9, 1},
	{"cp437", "IBM437", 0x2500, 1},
	{"cp437", "IBM437", 0x2302, 6},
	{"cp437", "IBM437", 0xa4, 4},
    };
    VornMainInfo info = {};
    for (const auto &k : cases) {
	SCOPED_TRACE(std::string(k.encoding) + " " + k.display + " "
		+ std::to_string(k.c));
	info.encoding = Tcl_GetEncoding(NULL, k.encoding);
	ASSERT_NE(info.encoding, (Tcl_Encoding) NULL);
	ASSERT_EQ(VornSetEncoding(interp, k.display), TCL_OK);
	EXPECT_EQ(Cells(&info, k.c), k.cells);
	Tcl_FreeEncoding(info.encoding);
    }
}

} // namespace
