/*
 * border_test.cpp --
 *
 *	Unit tests of the graphic-character table and of border parsing:
 *	the expansion of 1, 3, 6 and 8 elements into the eight positions,
 *	characters against names, and the error messages.
 */

#include <string.h>

#include <string>

#include <gtest/gtest.h>

#include "toolkit.h"
#include "interp_fixture.h"

namespace {

class BorderTest : public InterpTest {};

const int UL = (int) VC_ACS('l'), UR = (int) VC_ACS('k');
const int LL = (int) VC_ACS('m'), LR = (int) VC_ACS('j');
const int HL = (int) VC_ACS('q'), VL = (int) VC_ACS('x');

/* ------------------------------------------------------ graphic chars */

TEST_F(BorderTest, GCharNamesAndInitialValues) {
    static const struct { const char *name; char letter; } cases[] = {
	{"ulcorner", 'l'}, {"urcorner", 'k'}, {"llcorner", 'm'},
	{"lrcorner", 'j'}, {"rtee", 'u'}, {"ltee", 't'}, {"btee", 'v'},
	{"ttee", 'w'}, {"hline", 'q'}, {"vline", 'x'}, {"plus", 'n'},
	{"s1", 'o'}, {"s9", 's'}, {"diamond", '`'}, {"ckboard", 'a'},
	{"degree", 'f'}, {"plminus", 'g'}, {"bullet", '~'},
	{"larrow", ','}, {"rarrow", '+'}, {"darrow", '.'}, {"uarrow", '-'},
	{"board", 'h'}, {"lantern", 'i'}, {"block", '0'},
    };
    for (const auto &c : cases) {
	SCOPED_TRACE(c.name);
	int value = -1;
	EXPECT_EQ(TCL_OK, Vorn_GetGChar(NULL, c.name, &value));
	EXPECT_EQ(0x10000 | c.letter, value);
	EXPECT_EQ(TCL_OK, Vorn_GetGChar(interp, c.name, NULL));
    }
    EXPECT_EQ(0x10071, HL);
}

TEST_F(BorderTest, UnknownGChars) {
    static const char *const cases[] = {
	"", "hl", "HLINE", "hline ", "ulcorner2", "nosuch",
    };
    for (const char *name : cases) {
	SCOPED_TRACE(name);
	int value = 99;

	// Without an interpreter there is no message, only the code.
	EXPECT_EQ(TCL_ERROR, Vorn_GetGChar(NULL, name, &value));
	EXPECT_EQ(99, value);
	Tcl_ResetResult(interp);
	EXPECT_EQ(TCL_ERROR, Vorn_GetGChar(interp, name, &value));
	EXPECT_EQ(std::string("bad gchar \"") + name + "\"", Result());
	Tcl_ResetResult(interp);
	EXPECT_EQ(TCL_ERROR, Vorn_SetGChar(interp, name, 1));
	EXPECT_EQ(std::string("bad gchar \"") + name + "\"", Result());
	EXPECT_EQ(TCL_ERROR, Vorn_GetGChar(NULL, name, NULL));
    }
}

/* ------------------------------------------------------------ borders */

TEST_F(BorderTest, GoodBorders) {
    static const struct {
	const char *text;
	int chars[8];
    } cases[] = {
	{"*", {'*', '*', '*', '*', '*', '*', '*', '*'}},
	{"hline", {HL, HL, HL, HL, HL, HL, HL, HL}},
	{"+ - |", {'+', '-', '+', '|', '+', '-', '+', '|'}},
	{"ulcorner hline vline", {UL, HL, UL, VL, UL, HL, UL, VL}},
	{"ulcorner hline urcorner vline lrcorner llcorner",
	    {UL, HL, UR, VL, LR, HL, LL, VL}},
	{"a b c d e f", {'a', 'b', 'c', 'd', 'e', 'b', 'f', 'd'}},
	{"a b c d e f g h", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}},
	{"ulcorner = urcorner | lrcorner = llcorner |",
	    {UL, '=', UR, '|', LR, '=', LL, '|'}},
	// One-byte elements are characters, also when they are names' or
	// list syntax's own characters.
	{"{ } \\{ \\}", {' ', '{', ' ', '}', ' ', '{', ' ', '}'}},
	{"  {#}  ", {'#', '#', '#', '#', '#', '#', '#', '#'}},
    };
    for (const auto &c : cases) {
	SCOPED_TRACE(c.text);
	VornBorder *b = Vorn_GetBorder(interp, c.text);

	ASSERT_NE(nullptr, b) << Result();
	for (int i = 0; i < 8; i++) {
	    EXPECT_EQ(c.chars[i], b->chars[i]) << "position " << i;
	}
	// The printed form is the text as given, blanks and braces too.
	EXPECT_STREQ(c.text, Vorn_NameOfBorder(b));
	EXPECT_NE(c.text, Vorn_NameOfBorder(b));
	Vorn_FreeBorder(b);
    }
}

TEST_F(BorderTest, BadBorders) {
    static const struct { const char *text, *message; } cases[] = {
	{"", "illegal number of box characters"},
	{"a b", "illegal number of box characters"},
	{"a b c d", "illegal number of box characters"},
	{"a b c d e", "illegal number of box characters"},
	{"a b c d e f g", "illegal number of box characters"},
	{"a b c d e f g h i", "illegal number of box characters"},
	{"hline vline", "illegal number of box characters"},
	{"nosuch", "bad gchar \"nosuch\""},
	{"+ - vlin", "bad gchar \"vlin\""},
	{"+ {} |", "bad gchar \"\""},
	{"ab", "bad gchar \"ab\""},
	// Characters of more than one byte are not border characters:
	// accented, wide, and beyond the 16 bits of a cell.
	{"\xc3\xa9", "bad gchar \"\xc3\xa9\""},
	{"+ \xe2\x94\x80 |", "bad gchar \"\xe2\x94\x80\""},
	{"\xe4\xb8\xad", "bad gchar \"\xe4\xb8\xad\""},
	{"\xf0\x9f\x98\x80 - |", "bad gchar \"\xf0\x9f\x98\x80\""},
	{"{a b", "unmatched open brace in list"},
	{"{a}b", "list element in braces followed by \"b\" instead of space"},
	// The first bad element is reported; a bad count before any name.
	{"x foo bar", "bad gchar \"foo\""},
	{"foo bar", "illegal number of box characters"},
    };
    for (const auto &c : cases) {
	SCOPED_TRACE(c.text);
	Tcl_ResetResult(interp);
	EXPECT_EQ(nullptr, Vorn_GetBorder(interp, c.text));
	EXPECT_EQ(c.message, Result());
    }
}

TEST_F(BorderTest, ChangedGCharAppliesToLaterBorders) {
    VornBorder *before = Vorn_GetBorder(interp, "+ hline |");
    VornBorder *after;
    int value;

    ASSERT_NE(nullptr, before);
    ASSERT_EQ(TCL_OK, Vorn_SetGChar(interp, "hline", '-'));
    after = Vorn_GetBorder(interp, "+ hline |");
    ASSERT_EQ(TCL_OK, Vorn_SetGChar(interp, "hline", HL));
    ASSERT_NE(nullptr, after);

    // A parsed border keeps the values of its time.
    EXPECT_EQ(HL, before->chars[1]);
    EXPECT_EQ('-', after->chars[1]);
    EXPECT_EQ('-', after->chars[5]);
    EXPECT_EQ(TCL_OK, Vorn_GetGChar(NULL, "hline", &value));
    EXPECT_EQ(HL, value);
    Vorn_FreeBorder(before);
    Vorn_FreeBorder(after);
}

TEST_F(BorderTest, DrawingAnUnmappedWindowDoesNothing) {
    VornWindow win;
    VornBorder *b = Vorn_GetBorder(interp, "*");

    ASSERT_NE(nullptr, b);
    memset(&win, 0, sizeof(win));
    win.width = 5;
    win.height = 3;
    Vorn_DrawBorder(&win, b, 0, 0, 5, 3);
    Vorn_FreeBorder(NULL);
    Vorn_FreeBorder(b);
}

} // namespace
