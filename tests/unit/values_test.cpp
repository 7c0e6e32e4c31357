/*
 * values_test.cpp --
 *
 *	Unit tests of the uid table, the option value parsers and printers
 *	and the colour-pair allocator.
 */

#include <limits.h>
#include <string.h>

#include <string>

#include <gtest/gtest.h>

#include "toolkit.h"
#include "interp_fixture.h"
#include "colorPair.h"

namespace {

// Checks that texts turn into values and back, and that combinations of colours turn into pair
// numbers. The parser tests run tables of cases through the interpreter inherited from InterpTest:
// a good text must store its value, a bad one must leave a message as the result. Outputs start
// with a value that no case expects, which shows whether a parser wrote to them. The printers are
// then fed back into the parsers. The colour pair tests need no interpreter and have a fixture of
// their own, and each begins by resetting the allocator, whose state lasts from one call to the
// next.
class ValuesTest : public InterpTest {};

/* ---------------------------------------------------------------- uids */

TEST_F(ValuesTest, UidSameTextSamePointer) {
    // Two separate arrays, so equal pointers can come only from the table and not from the
    // compiler merging equal literals.
    char a[] = "Button", b[] = "Button";
    VornUid u1 = Vorn_GetUid(a);
    VornUid u2 = Vorn_GetUid(b);

    EXPECT_EQ(u1, u2);
    EXPECT_NE((const char *) a, u1);
    EXPECT_STREQ("Button", u1);

    // The table keeps its own copy: changing the caller's text does not
    // change the uid.
    a[0] = 'X';
    EXPECT_STREQ("Button", u1);
    EXPECT_EQ(u1, Vorn_GetUid("Button"));
    EXPECT_NE(u1, Vorn_GetUid("Xutton"));
    EXPECT_NE(u1, Vorn_GetUid("button"));
    EXPECT_EQ(Vorn_GetUid(""), Vorn_GetUid(""));
    EXPECT_STREQ("", Vorn_GetUid(""));
}

/* ------------------------------------------------------------- colours */

TEST_F(ValuesTest, GoodColors) {
    // A name may be shortened. Where several names fit, one of them is preferred: "b" and "bl"
    // give black, and blue needs at least "blu".
    static const struct { const char *text; int color; } cases[] = {
	{"black", VC_COLOR_BLACK}, {"b", VC_COLOR_BLACK},
	{"bl", VC_COLOR_BLACK}, {"blu", VC_COLOR_BLUE},
	{"blue", VC_COLOR_BLUE}, {"c", VC_COLOR_CYAN},
	{"cyan", VC_COLOR_CYAN}, {"g", VC_COLOR_GREEN},
	{"m", VC_COLOR_MAGENTA}, {"r", VC_COLOR_RED},
	{"red", VC_COLOR_RED}, {"w", VC_COLOR_WHITE},
	{"y", VC_COLOR_YELLOW}, {"yellow", VC_COLOR_YELLOW},
    };
    for (const auto &c : cases) {
	SCOPED_TRACE(c.text);
	int color = -1;
	EXPECT_EQ(TCL_OK, Vorn_GetColor(interp, c.text, &color));
	EXPECT_EQ(c.color, color);
	// A null output is allowed and merely checks the text.
	EXPECT_EQ(TCL_OK, Vorn_GetColor(interp, c.text, NULL));
    }
}

TEST_F(ValuesTest, BadColors) {
    // The whole text has to be the beginning of a name, so longer words, capitals and stray spaces
    // fail. The empty text is refused too, although every name begins with it.
    static const char *const cases[] = {
	"", "blackx", "Black", "x", "purple", "blue ", " red", "bluish",
    };
    for (const char *text : cases) {
	SCOPED_TRACE(text);
	int color = 99;
	// The last call of the previous round left its message behind. Clearing it makes sure that the
	// message compared is a new one.
	Tcl_ResetResult(interp);
	EXPECT_EQ(TCL_ERROR, Vorn_GetColor(interp, text, &color));
	EXPECT_EQ(std::string("bad color \"") + text + "\"", Result());
	EXPECT_EQ(99, color);
	EXPECT_EQ(TCL_ERROR, Vorn_GetColor(interp, text, NULL));
    }
}

TEST_F(ValuesTest, NameOfColorRoundTrip) {
    for (int color = 0; color < 8; color++) {
	const char *name = Vorn_NameOfColor(color);
	int back = -1;

	// Stops the test here on a null name, which would otherwise go on into the parser.
	ASSERT_NE(nullptr, name) << color;
	EXPECT_EQ(TCL_OK, Vorn_GetColor(interp, name, &back));
	EXPECT_EQ(color, back) << name;
    }
    EXPECT_STREQ("cyan", Vorn_NameOfColor(VC_COLOR_CYAN));
    EXPECT_EQ(nullptr, Vorn_NameOfColor(8));
    EXPECT_EQ(nullptr, Vorn_NameOfColor(-1));
}

/* ---------------------------------------------------------- attributes */

TEST_F(ValuesTest, GoodAttributes) {
    // The text is read as a Tcl list, in which empty elements count for nothing and "dim" and
    // "normal" add no bits. "b" fits both blink and bold and gives blink. Adding bold to standout
    // changes nothing, because VC_A_STANDOUT already contains that bit.
    static const struct { const char *text; unsigned attr; } cases[] = {
	{"bold underline", VC_A_BOLD | VC_A_UNDERLINE},
	{"b", VC_A_BLINK}, {"bo", VC_A_BOLD}, {"blink", VC_A_BLINK},
	{"r", VC_A_REVERSE}, {"s", VC_A_STANDOUT}, {"u", VC_A_UNDERLINE},
	{"d", 0}, {"dim", 0}, {"n", 0}, {"normal", 0},
	{"", 0}, {"{}", 0}, {"{} {}", 0}, {"{} bold {}", VC_A_BOLD},
	{"standout bold", VC_A_STANDOUT}, {"normal reverse", VC_A_REVERSE},
	{"  blink\tunderline  ", VC_A_BLINK | VC_A_UNDERLINE},
    };
    for (const auto &c : cases) {
	SCOPED_TRACE(c.text);
	int attr = -1;
	EXPECT_EQ(TCL_OK, Vorn_GetAttr(interp, c.text, &attr));
	EXPECT_EQ((int) c.attr, attr);
	EXPECT_EQ(TCL_OK, Vorn_GetAttr(interp, c.text, NULL));
    }
}

TEST_F(ValuesTest, BadAttributes) {
    // The message quotes the whole text; the output keeps the bits of the
    // names before the bad one.
    static const struct { const char *text; unsigned left; } cases[] = {
	{"bold xyz", VC_A_BOLD},
	{"xyz bold", 0},
	{"bolder", 0},
	{"blink underline Bold", VC_A_BLINK | VC_A_UNDERLINE},
	{"reverse {bold x}", VC_A_REVERSE},
    };
    for (const auto &c : cases) {
	SCOPED_TRACE(c.text);
	int attr = -1;
	Tcl_ResetResult(interp);
	EXPECT_EQ(TCL_ERROR, Vorn_GetAttr(interp, c.text, &attr));
	EXPECT_EQ(std::string("bad attribute \"") + c.text + "\"", Result());
	// Bits are collected in the output as the names are read. "reverse {bold x}" fails at its
	// second element, "bold x", and leaves reverse behind, while "xyz bold" fails at once and
	// leaves 0 rather than the starting -1.
	EXPECT_EQ((int) c.left, attr);
	EXPECT_EQ(TCL_ERROR, Vorn_GetAttr(interp, c.text, NULL));
    }
}

TEST_F(ValuesTest, AttributeListSyntaxError) {
    int attr = 1234;

    EXPECT_EQ(TCL_ERROR, Vorn_GetAttr(interp, "bold {underline", &attr));
    EXPECT_EQ("unmatched open brace in list", Result());
    // A text that is no proper list fails before any name is read, so here the output keeps its
    // old value, unlike after a bad name.
    EXPECT_EQ(1234, attr);
}

TEST_F(ValuesTest, NameOfAttr) {
    // "normal" stands for 0 and for -1, the value with all bits set. Any other value without a
    // named bit, such as a bare colour pair, prints as an empty string. VC_A_STANDOUT also prints
    // the names bold and reverse, since its bits include theirs.
    static const struct { unsigned attr; const char *name; } cases[] = {
	{0, "normal"},
	{0xffffffffu, "normal"},
	{VC_A_BOLD, "bold"},
	{VC_A_REVERSE, "reverse"},
	{VC_A_STANDOUT, "bold reverse standout"},
	{VC_A_BLINK | VC_A_UNDERLINE, "blink underline"},
	{VC_A_BOLD | VC_A_ALTCHARSET | VC_COLOR_PAIR(5), "bold"},
	{VC_A_ALTCHARSET, ""},
	{VC_COLOR_PAIR(255), ""},
    };
    for (const auto &c : cases) {
	char *name = Vorn_NameOfAttr((int) c.attr);

	EXPECT_STREQ(c.name, name) << std::hex << c.attr;
	// The name is allocated for the caller, who has to free it.
	ckfree(name);
    }
}

TEST_F(ValuesTest, NameOfAttrParsesBack) {
    static const unsigned bits[] = {
	VC_A_BLINK, VC_A_BOLD, VC_A_REVERSE, VC_A_UNDERLINE
    };
    // Each mask picks one of the 16 subsets of the four bits: 5, for example, is blink with
    // reverse.
    for (unsigned mask = 0; mask < 16; mask++) {
	unsigned attr = 0;
	for (int i = 0; i < 4; i++) {
	    if (mask & (1u << i)) {
		attr |= bits[i];
	    }
	}
	// The character set and pair bits have no names and must drop out on the way. For mask 0 the
	// name is "normal" without them and "" with them, and both parse back to 0.
	for (unsigned extra : {0u, VC_A_ALTCHARSET | VC_COLOR_PAIR(7)}) {
	    char *name = Vorn_NameOfAttr((int) (attr | extra));
	    int back = -1;

	    EXPECT_EQ(TCL_OK, Vorn_GetAttr(interp, name, &back)) << name;
	    EXPECT_EQ((int) attr, back) << name;
	    ckfree(name);
	}
    }
}

/* ------------------------------------------------------------- anchors */

TEST_F(ValuesTest, GoodAnchors) {
    // Compass points are matched exactly, so "n" does not compete with "ne" or "nw". Only "center"
    // may be shortened, down to "c".
    static const struct { const char *text; VornAnchor anchor; } cases[] = {
	{"n", VORN_ANCHOR_N}, {"ne", VORN_ANCHOR_NE}, {"e", VORN_ANCHOR_E},
	{"se", VORN_ANCHOR_SE}, {"s", VORN_ANCHOR_S}, {"sw", VORN_ANCHOR_SW},
	{"w", VORN_ANCHOR_W}, {"nw", VORN_ANCHOR_NW},
	{"c", VORN_ANCHOR_CENTER}, {"cen", VORN_ANCHOR_CENTER},
	{"center", VORN_ANCHOR_CENTER},
    };
    for (const auto &c : cases) {
	SCOPED_TRACE(c.text);
	VornAnchor anchor = -1;
	EXPECT_EQ(TCL_OK, Vorn_GetAnchor(interp, c.text, &anchor));
	EXPECT_EQ(c.anchor, anchor);
    }
    // Pins the number itself, which the comparisons by name would not notice changing.
    EXPECT_EQ(2, VORN_ANCHOR_E);
}

TEST_F(ValuesTest, BadAnchors) {
    // "north" and "east" fail although they begin with a valid point, and "en" and "ws" because
    // the order of the letters counts.
    static const char *const cases[] = {
	"", "ce ", "nn", "east", "north", "centre", "centers", "N", "nee",
	"sx", "ws", "en",
    };
    for (const char *text : cases) {
	SCOPED_TRACE(text);
	VornAnchor anchor = 99;
	Tcl_ResetResult(interp);
	EXPECT_EQ(TCL_ERROR, Vorn_GetAnchor(interp, text, &anchor));
	EXPECT_EQ(std::string("bad anchor position \"") + text
		+ "\": must be n, ne, e, se, s, sw, w, nw, or center",
		Result());
	EXPECT_EQ(99, anchor);
    }
}

TEST_F(ValuesTest, NameOfAnchor) {
    // The loop relies on VornAnchor being an integer type and on the anchors having consecutive
    // numbers from N to CENTER.
    for (VornAnchor anchor = VORN_ANCHOR_N; anchor <= VORN_ANCHOR_CENTER;
	    anchor++) {
	VornAnchor back = -1;

	EXPECT_EQ(TCL_OK,
		Vorn_GetAnchor(interp, Vorn_NameOfAnchor(anchor), &back));
	EXPECT_EQ(anchor, back);
    }
    EXPECT_STREQ("center", Vorn_NameOfAnchor(VORN_ANCHOR_CENTER));
    // Numbers out of range give a text here, whereas Vorn_NameOfColor gives a null pointer.
    EXPECT_STREQ("unknown anchor position", Vorn_NameOfAnchor(9));
    EXPECT_STREQ("unknown anchor position", Vorn_NameOfAnchor(-1));
}

/* ------------------------------------------------------- justification */

TEST_F(ValuesTest, GoodJustify) {
    // Any beginning of a name will do, down to one letter, as the four names start with different
    // letters.
    static const struct { const char *text; VornJustify justify; } cases[] = {
	{"l", VORN_JUSTIFY_LEFT}, {"left", VORN_JUSTIFY_LEFT},
	{"r", VORN_JUSTIFY_RIGHT}, {"righ", VORN_JUSTIFY_RIGHT},
	{"c", VORN_JUSTIFY_CENTER}, {"center", VORN_JUSTIFY_CENTER},
	{"f", VORN_JUSTIFY_FILL}, {"fill", VORN_JUSTIFY_FILL},
    };
    for (const auto &c : cases) {
	SCOPED_TRACE(c.text);
	VornJustify justify = -1;
	EXPECT_EQ(TCL_OK, Vorn_GetJustify(interp, c.text, &justify));
	EXPECT_EQ(c.justify, justify);
    }
}

TEST_F(ValuesTest, BadJustify) {
    static const char *const cases[] = {
	"", "lefty", "Left", "x", "centre", "fills", " left",
    };
    for (const char *text : cases) {
	SCOPED_TRACE(text);
	// 99 is no justification, so finding it again below shows that a failed parse left the output
	// alone.
	VornJustify justify = 99;
	Tcl_ResetResult(interp);
	EXPECT_EQ(TCL_ERROR, Vorn_GetJustify(interp, text, &justify));
	EXPECT_EQ(std::string("bad justification \"") + text
		+ "\": must be left, right, center, or fill", Result());
	EXPECT_EQ(99, justify);
    }
}

TEST_F(ValuesTest, NameOfJustify) {
    // Relies on consecutive numbers from LEFT to FILL. The checks after the loop take a number
    // from either side of that range.
    for (VornJustify j = VORN_JUSTIFY_LEFT; j <= VORN_JUSTIFY_FILL; j++) {
	VornJustify back = -1;

	EXPECT_EQ(TCL_OK, Vorn_GetJustify(interp, Vorn_NameOfJustify(j), &back));
	EXPECT_EQ(j, back);
    }
    EXPECT_STREQ("unknown justification style", Vorn_NameOfJustify(4));
    EXPECT_STREQ("unknown justification style", Vorn_NameOfJustify(-1));
}

/* ------------------------------------------- coordinates, whole numbers */

// A text, and the number it gives or the message it fails with.
typedef struct NumberCase {
    const char *text;
    int value;
    // Null marks a case that succeeds. Otherwise value is not looked at, and the tables put 0
    // there.
    const char *msg;
} NumberCase;

// A function type rather than a pointer type, which is why CheckNumbers takes a NumberParser *.
typedef int (NumberParser) (Tcl_Interp *interp, const char *text,
	int *valuePtr);

// Runs a parser over the cases: the number on success, else the message
// with the output left alone.
static void
CheckNumbers(Tcl_Interp *interp, NumberParser *parse,
	const NumberCase *cases, size_t count)
{
    for (size_t i = 0; i < count; i++) {
	const NumberCase &c = cases[i];
	SCOPED_TRACE(c.text);
	// No case has 99 as its value, so one variable shows both that success writes the output and
	// that failure does not.
	int value = 99;
	Tcl_ResetResult(interp);
	if (c.msg == NULL) {
	    EXPECT_EQ(TCL_OK, parse(interp, c.text, &value));
	    EXPECT_EQ(c.value, value);
	} else {
	    EXPECT_EQ(TCL_ERROR, parse(interp, c.text, &value));
	    EXPECT_STREQ(c.msg, Tcl_GetStringResult(interp));
	    EXPECT_EQ(99, value);
	}
    }
}

// Fits Vorn_GetCoord, which takes one argument more, to NumberParser by passing NULL for it.
static int
ParseCoord(Tcl_Interp *interp, const char *text, int *valuePtr)
{
    return Vorn_GetCoord(interp, NULL, text, valuePtr);
}

TEST_F(ValuesTest, Coordinates) {
    // The last two rows catch wrapping to 32 bits: 4294967295 would become -1 and be reported as
    // negative, and -4294967295 would become 1 and pass as a good coordinate. Both have to be
    // refused for their size.
    static const NumberCase cases[] = {
	{"0", 0, NULL},
	{"12", 12, NULL},
	{"-1", 0, "coordinate may not be negative"},
	{"1.5", 0, "expected integer but got \"1.5\""},
	{"", 0, "expected integer but got \"\""},
	{"2147483647", 2147483647, NULL},
	{"2147483648", 0, "integer value too large to represent"},
	{"4294967295", 0, "integer value too large to represent"},
	{"-4294967295", 0, "integer value too large to represent"},
    };
    CheckNumbers(interp, ParseCoord, cases, sizeof(cases) / sizeof(cases[0]));
}

// Numbers past an int are refused, also those that Tcl would wrap.
TEST_F(ValuesTest, WholeNumbers) {
    // The first rows are the exact limits of an int, and the numbers one past them fail.
    // 18446744073709551615 would wrap to -1 even in 64 bits, and the row of nines does not fit 64
    // bits at all. Hexadecimal and surrounding spaces are accepted, an exponent is not.
    static const NumberCase cases[] = {
	{"-2147483648", INT_MIN, NULL},
	{"2147483647", INT_MAX, NULL},
	{"0x7fffffff", INT_MAX, NULL},
	{" -5 ", -5, NULL},
	{"2147483648", 0, "integer value too large to represent"},
	{"-2147483649", 0, "integer value too large to represent"},
	{"4294967295", 0, "integer value too large to represent"},
	{"0xffffffff", 0, "integer value too large to represent"},
	{"-4294967295", 0, "integer value too large to represent"},
	{"18446744073709551615", 0, "integer value too large to represent"},
	{"99999999999999999999", 0, "integer value too large to represent"},
	{"1e3", 0, "expected integer but got \"1e3\""},
	{"x", 0, "expected integer but got \"x\""},
    };
    CheckNumbers(interp, Vorn_GetInt, cases, sizeof(cases) / sizeof(cases[0]));

    // Without an interpreter only the code tells.
    int value = 7;
    EXPECT_EQ(TCL_ERROR, Vorn_GetInt(NULL, "4294967295", &value));
    EXPECT_EQ(7, value);
}

/* -------------------------------------------------------- colour pairs */

class ColorPairTest : public ::testing::Test {
protected:
    VornMainInfo mainInfo;
    VornWindow window;

    // The main info and the window point at each other, so the flags can be reached from the
    // window that is passed in. The pairs handed out are not kept in these two records, so
    // clearing them does not forget any; that takes VornResetColorPairs.
    void SetUp() override {
	memset(&mainInfo, 0, sizeof(mainInfo));
	memset(&window, 0, sizeof(window));
	mainInfo.flags = VORN_COLOR_SCREEN;
	mainInfo.winPtr = &window;
	window.mainPtr = &mainInfo;
    }
    // Returns the bare pair number, which is easier to compare than the shifted bits of an
    // attribute.
    int Pair(int fg, int bg) {
	int bits = Vorn_GetPair(&window, fg, bg);

	// Only pair bits ever come back.
	EXPECT_EQ(0u, (unsigned) bits & ~VC_A_COLOR);
	return VC_PAIR_NUMBER(bits);
    }
};

TEST_F(ColorPairTest, SameCombinationSamePair) {
    VornResetColorPairs(64);
    EXPECT_EQ(1, Pair(VC_COLOR_WHITE, VC_COLOR_BLUE));
    EXPECT_EQ(1, Pair(VC_COLOR_WHITE, VC_COLOR_BLUE));
    // Foreground and background are not interchangeable: the same two colours swapped are a new
    // combination.
    EXPECT_EQ(2, Pair(VC_COLOR_BLUE, VC_COLOR_WHITE));
    EXPECT_EQ(3, Pair(VC_COLOR_BLACK, VC_COLOR_BLACK));
    EXPECT_EQ(1, Pair(VC_COLOR_WHITE, VC_COLOR_BLUE));
    EXPECT_EQ(2, Pair(VC_COLOR_BLUE, VC_COLOR_WHITE));
    // Vorn_GetPair itself returns the number in its place among the attribute bits, ready to be
    // combined with others.
    EXPECT_EQ((int) VC_COLOR_PAIR(3),
	    Vorn_GetPair(&window, VC_COLOR_BLACK, VC_COLOR_BLACK));
}

TEST_F(ColorPairTest, MonochromeGivesZero) {
    VornResetColorPairs(64);
    // The flag counts at the time of each call: the same window gets 0 now and a real pair once
    // the flag is back.
    mainInfo.flags = 0;
    EXPECT_EQ(0, Vorn_GetPair(&window, VC_COLOR_RED, VC_COLOR_BLACK));
    EXPECT_EQ(0, Vorn_GetPair(&window, VC_COLOR_RED, VC_COLOR_BLACK));

    // Nothing was taken while monochrome.
    mainInfo.flags = VORN_COLOR_SCREEN;
    EXPECT_EQ(1, Pair(VC_COLOR_GREEN, VC_COLOR_BLACK));
}

TEST_F(ColorPairTest, NoPairsGivesZero) {
    // With one pair there is just number 0, which is not handed out. Counts of 0 and below have to
    // behave the same way.
    for (int pairs : {1, 0, -3}) {
	VornResetColorPairs(pairs);
	EXPECT_EQ(0, Vorn_GetPair(&window, VC_COLOR_RED, VC_COLOR_BLACK))
		<< pairs;
	EXPECT_EQ(0, Vorn_GetPair(&window, VC_COLOR_BLUE, VC_COLOR_BLACK))
		<< pairs;
    }
}

TEST_F(ColorPairTest, WrapAroundFindsEveryLiveCombination) {
    // Four pairs: 0 is the terminal's, 1 to 3 are handed out.
    VornResetColorPairs(4);
    EXPECT_EQ(1, Pair(1, 0));
    EXPECT_EQ(2, Pair(2, 0));
    EXPECT_EQ(3, Pair(3, 0));

    // All three are found again, the last pair included.
    EXPECT_EQ(3, Pair(3, 0));
    EXPECT_EQ(1, Pair(1, 0));
    EXPECT_EQ(2, Pair(2, 0));
    EXPECT_EQ(3, Pair(3, 0));

    // New combinations reuse the numbers from 1, replacing the oldest.
    EXPECT_EQ(1, Pair(4, 0));
    // The numbers now hold 4, 5 and 3 as foregrounds, so the next line still finds 3 at its old
    // number.
    EXPECT_EQ(2, Pair(5, 0));
    EXPECT_EQ(3, Pair(3, 0));
    EXPECT_EQ(2, Pair(5, 0));
    EXPECT_EQ(1, Pair(4, 0));

    // A replaced combination is new again.
    EXPECT_EQ(3, Pair(1, 0));
    // Numbers are replaced in the order they were handed out, not by last use. Foreground 5 in
    // number 2 was looked up longer ago than 4 in number 1, yet it is number 1 that is taken,
    // since the turn came round to it after 3.
    EXPECT_EQ(1, Pair(2, 0));
    EXPECT_EQ(1, Pair(2, 0));
    EXPECT_EQ(2, Pair(5, 0));
    EXPECT_EQ(3, Pair(1, 0));
}

TEST_F(ColorPairTest, TwoPairsShareTheOnlyNumber) {
    VornResetColorPairs(2);
    EXPECT_EQ(1, Pair(1, 0));
    EXPECT_EQ(1, Pair(1, 0));
    EXPECT_EQ(1, Pair(2, 0));
    EXPECT_EQ(1, Pair(2, 0));
    // Foreground 2 had taken number 1 over, so this is a new assignment that happens to get the
    // same number, not a combination found again.
    EXPECT_EQ(1, Pair(1, 0));
}

TEST_F(ColorPairTest, NumbersFitTheCell) {
    // However many pairs the terminal claims, numbers stay within the
    // cell's eight bits: 1 to 255, then again from 1.
    VornResetColorPairs(1000);
    // The remainder and quotient by 16 give a different combination for each i. The eight named
    // colours would give only 64, too few to use up 255 numbers.
    for (int i = 0; i < 255; i++) {
	ASSERT_EQ(i + 1, Pair(i % 16, i / 16));
    }
    // 254 is 15 * 16 + 14, the last combination of the loop, and it is found at the highest
    // number.
    EXPECT_EQ(255, Pair(254 % 16, 254 / 16));
    // Combination 15, 15 would be i = 255, which the loop did not reach. It is new and takes
    // number 1 from combination 0, 0, while number 255 keeps its own.
    EXPECT_EQ(1, Pair(15, 15));
    EXPECT_EQ(255, Pair(254 % 16, 254 / 16));
}

}  // namespace
