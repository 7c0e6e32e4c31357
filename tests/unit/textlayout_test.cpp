/*
 * textlayout_test.cpp --
 *
 *	Styles of the text widget's layout: characters whose values come out
 *	equal share one style, whose reference count follows the chunks that
 *	use it; values that differ anywhere in the record, pointers included,
 *	make styles of their own. A widget record is made by hand around a
 *	B-tree, without a window.
 */

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>
#include <string.h>

#include "widgets/text/text.h"

namespace {

class TextStyleTest : public ::testing::Test {
protected:
    TextWidget text;
    TextTag tags[3];

    void SetUp() override {
	memset(&text, 0, sizeof(text));
	// The uids are global and outlive one test, so they are made when the first fixture finds them
	// unset.
	if (textCharUid == NULL) {
	    textCharUid = Vorn_GetUid("char");
	    textNoneUid = Vorn_GetUid("none");
	    textWordUid = Vorn_GetUid("word");
	}
	text.tree = VornBTreeCreate();
	text.wrapMode = textCharUid;
	text.foreground = 7;
	// The memset left dInfo null, so this has to come before the size is stored through it.
	VornTextCreateDisplayInfo(&text);
	text.dInfo->maxX = 40;
	text.dInfo->maxY = 5;
	for (int i = 0; i < 3; i++) {
	    memset(&tags[i], 0, sizeof(TextTag));
	    tags[i].priority = i;
	    // -1 stands for "not set" in these fields: a layout passes over the tag and takes the
	    // value from a lower tag or from the widget.
	    tags[i].background = tags[i].foreground = -1;
	    tags[i].attributes = -1;
	}
	Insert("abcdef");
    }

    void Insert(const char *string) {
	VornTextIndex index;

	VornBTreeInsertChars(Index(0, 0, &index), string);
    }

    void TearDown() override {
	VornTextFreeDisplayInfo(&text);
	VornBTreeDestroy(text.tree);
    }

    // Fills the caller's index and returns it, so that calls can be nested. The two ends of a
    // range need two separate variables.
    VornTextIndex *Index(int line, int byte, VornTextIndex *indexPtr) {
	return VornTextMakeIndex(text.tree, line, byte, indexPtr);
    }

    /* Puts tag i on bytes first to last - 1 of line 0. */
    void Tag(int i, int first, int last) {
	VornTextIndex i1, i2;

	VornBTreeTag(Index(0, first, &i1), Index(0, last, &i2), &tags[i], 1);
    }

    // The caller owns the display line and gives it back through FreeDisplayLines, which also
    // drops the references its chunks hold on styles.
    DLine *LayOut() {
	VornTextIndex index;

	return LayoutDLine(&text, Index(0, 0, &index));
    }

    int Styles() {
	return text.dInfo->styleTable.numEntries;
    }
};

TEST_F(TextStyleTest, EqualValuesShareOneStyle) {
    // The tag's edges cut the text into "a", "b" and "cdef" with the newline, which makes the
    // three chunks counted below.
    Tag(0, 1, 2);		/* A tag that sets nothing splits the text. */
    DLine *dlPtr = LayOut();
    int chunks = 0;

    for (TextDispChunk *c = dlPtr->chunkPtr; c != NULL; c = c->nextPtr) {
	EXPECT_EQ(c->stylePtr, dlPtr->chunkPtr->stylePtr);
	chunks++;
    }
    EXPECT_EQ(chunks, 3);
    EXPECT_EQ(Styles(), 1);
    EXPECT_EQ(dlPtr->chunkPtr->stylePtr->refCount, 3);

    // A second layout of the same text finds the same style, so its three chunks raise the count
    // from 3 to 6. Freeing the last display line takes the style out of the table.
    DLine *secondPtr = LayOut();
    EXPECT_EQ(dlPtr->chunkPtr->stylePtr->refCount, 6);
    FreeDisplayLines(&text, secondPtr, NULL, 0);
    EXPECT_EQ(dlPtr->chunkPtr->stylePtr->refCount, 3);
    FreeDisplayLines(&text, dlPtr, NULL, 0);
    EXPECT_EQ(Styles(), 0);
}

TEST_F(TextStyleTest, EveryValueOfTheRecordCounts) {
    static const TextTabArray tabs = {1, {{4, TEXT_TAB_LEFT}}};

    tags[0].foreground = 2;
    tags[1].wrapMode = textWordUid;
    tags[2].tabString = (char *) "4";
    tags[2].tabArray = (TextTabArray *) &tabs;
    // The tags cover "a", "c" and "e". The characters between them are untagged and share the
    // fourth style.
    Tag(0, 0, 1);
    Tag(1, 2, 3);
    Tag(2, 4, 5);
    DLine *dlPtr = LayOut();

    /* a, b, c, d, e, f and the newline: four kinds of character. */
    EXPECT_EQ(Styles(), 4);
    for (TextDispChunk *c = dlPtr->chunkPtr; c != NULL; c = c->nextPtr) {
	const TextStyleValues *v = c->stylePtr->valuesPtr;

	// Comparing two truth values checks both directions: the first chunk has the tag's 2, and no
	// other chunk does.
	EXPECT_EQ(v->fg == 2, c == dlPtr->chunkPtr);
	EXPECT_EQ(v->bg, 0);
    }
    FreeDisplayLines(&text, dlPtr, NULL, 0);
    EXPECT_EQ(Styles(), 0);
}

TEST_F(TextStyleTest, TheHighestPriorityWinsValueByValue) {
    // Tag 2 has the higher priority and gives the foreground, 5. It leaves the background at -1,
    // so tag 1's 4 shows through, and as neither sets attributes, the widget's 0 remains.
    tags[1].foreground = 3;
    tags[1].background = 4;
    tags[2].foreground = 5;
    Tag(1, 0, 6);
    Tag(2, 0, 6);
    DLine *dlPtr = LayOut();
    const TextStyleValues *v = dlPtr->chunkPtr->stylePtr->valuesPtr;

    EXPECT_EQ(v->fg, 5);
    EXPECT_EQ(v->bg, 4);
    EXPECT_EQ(v->attr, 0);
    FreeDisplayLines(&text, dlPtr, NULL, 0);
}

/*
 * The display lines of line 0 ("start:length" each) laid out in a text
 * area width columns wide, and the columns of the bytes listed (as
 * "byte@column").
 */

class TextLayoutTest : public TextStyleTest {
protected:
    // Removes the base fixture's "abcdef", so that each case can insert its own text into an empty
    // line.
    void SetUp() override {
	TextStyleTest::SetUp();
	VornTextIndex i1, i2;

	VornBTreeDeleteChars(Index(0, 0, &i1), Index(0, 6, &i2));
    }

    std::string Lines(int width) {
	std::string r;
	VornTextIndex index;

	text.dInfo->maxX = width;
	Index(0, 0, &index);
	while (VornBTreeLineIndex(index.linePtr) == 0) {
	    DLine *dlPtr = LayoutDLine(&text, &index);

	    r += (r.empty() ? "" : " ") + std::to_string(index.byteIndex) + ":"
		    + std::to_string(dlPtr->length);
	    VornTextIndexForwBytes(&index, dlPtr->byteCount, &index);
	    FreeDisplayLines(&text, dlPtr, NULL, 0);
	}
	return r;
    }

    // Each character of bytes is one digit, so the offsets asked for run from 0 to 9. An offset is
    // reduced by the size of each chunk passed until it falls inside one. Just the first display
    // line is laid out, and a byte beyond it adds nothing to the result.
    std::string Columns(int width, const char *bytes) {
	std::string r;
	VornTextIndex index;
	DLine *dlPtr;

	text.dInfo->maxX = width;
	dlPtr = LayoutDLine(&text, Index(0, 0, &index));
	for (const char *p = bytes; *p != '\0'; p++) {
	    int b = *p - '0', offset = b;

	    for (TextDispChunk *c = dlPtr->chunkPtr; c != NULL;
		    c = c->nextPtr) {
		if (offset < c->numBytes && c->bboxProc != NULL) {
		    int x, y, w, h;

		    c->bboxProc(c, offset, 0, 1, 0, &x, &y, &w, &h);
		    r += (r.empty() ? "" : " ") + std::to_string(b) + "@"
			    + std::to_string(x);
		    break;
		}
		offset -= c->numBytes;
	    }
	}
	FreeDisplayLines(&text, dlPtr, NULL, 0);
	return r;
    }
};

TEST_F(TextLayoutTest, WrapModes) {
    // Word wrap keeps the space on the line it ends, so "aaa bbb " counts 8. A word wider than the
    // area is cut: the 13 letters after "aaa " give 10 and 3. With a width of 0 a line still takes
    // one character, which keeps the layout moving forward.
    static const struct {
	const char *text, *wrap;
	int width;
	const char *lines;
    } cases[] = {
	{"abcdefghijklmnopqrstuvwxy", "char", 10, "0:10 10:10 20:5"},
	{"abcdefghij", "char", 10, "0:10"},
	{"", "char", 10, "0:0"},
	{"aaa bbb ccc ddd", "word", 10, "0:8 8:7"},
	{"abcdefghijklmno pq", "word", 10, "0:10 10:8"},
	{"aaa bbbbbbbbbbbbb", "word", 10, "0:4 4:10 14:3"},
	{"a b c d e f", "word", 4, "0:4 4:4 8:3"},
	{"abcdefghijklmnop", "none", 10, "0:16"},
	{"abc", "char", 0, "0:1 1:1 2:1"},
    };

    for (const auto &c : cases) {
	VornTextIndex i1, i2;

	VornBTreeInsertChars(Index(0, 0, &i1), c.text);
	// Wrap modes are uids, so the name from the table has to go through Vorn_GetUid to yield the
	// same pointer as textCharUid and its fellows.
	text.wrapMode = Vorn_GetUid(c.wrap);
	EXPECT_EQ(Lines(c.width), c.lines) << c.text << " " << c.wrap;
	VornBTreeDeleteChars(Index(0, 0, &i1), Index(0, strlen(c.text), &i2));
    }
}

TEST_F(TextLayoutTest, TabStops) {
    // Without stops, a tab goes to the next multiple of 8, and from column 8 itself to 16. With
    // stops, the first tab belongs to the first stop, the second to the second, and past the list
    // the last distance repeats: "4 12" goes on with 20 and 28. In the last case the text has
    // already passed stop 4, so its tab takes one column, from 6 to 7. Right, centred and numeric
    // stops shift the text after the tab: "12.5" at "10n" starts at 8 to put its point in column
    // 10.
    static const struct {
	const char *text, *tabs;	/* "4r 12": columns and alignments. */
	const char *bytes, *columns;
    } cases[] = {
	{"a\tb", "", "02", "0@0 2@8"},
	{"abcdefgh\tb\tc", "", "9", "9@16"},
	{"\t123", "4r", "13", "1@1 3@3"},
	{"\t12.5", "10n", "13", "1@8 3@10"},
	{"\t1234", "10n", "1", "1@6"},
	{"\tabcd", "10c", "1", "1@8"},
	{"\ta\tb\tc\td", "4 12", "1357", "1@4 3@12 5@20 7@28"},
	{"\ta\tb", "5", "13", "1@5 3@10"},
	{"abcdef\tg", "4", "7", "7@7"},
    };

    for (const auto &c : cases) {
	VornTextIndex i1, i2;
	// There is room for at least four stops. The parsing loop doesn't check this, so a longer list
	// in the table needs a larger block.
	TextTabArray *tabArrayPtr = (TextTabArray *) ckalloc(
		sizeof(TextTabArray) + 4 * sizeof(TextTab));
	char *end;

	tabArrayPtr->numTabs = 0;
	for (const char *p = c.tabs; *p != '\0'; p = end) {
	    TextTab *tabPtr = &tabArrayPtr->tabs[tabArrayPtr->numTabs++];

	    // strtol leaves end on the alignment letter, the space or the terminator. The letter is
	    // read there before the loops below move on to the next number.
	    tabPtr->location = (int) strtol(p, &end, 10);
	    tabPtr->alignment = (*end == 'r') ? TEXT_TAB_RIGHT
		    : (*end == 'c') ? TEXT_TAB_CENTER
		    : (*end == 'n') ? TEXT_TAB_NUMERIC : TEXT_TAB_LEFT;
	    while (*end != '\0' && *end != ' ') {
		end++;
	    }
	    while (*end == ' ') {
		end++;
	    }
	}
	text.tabArray = (tabArrayPtr->numTabs > 0) ? tabArrayPtr : NULL;
	VornBTreeInsertChars(Index(0, 0, &i1), c.text);
	EXPECT_EQ(Columns(40, c.bytes), c.columns) << c.text << " " << c.tabs;
	VornBTreeDeleteChars(Index(0, 0, &i1), Index(0, strlen(c.text), &i2));
	// The widget outlives the array, so the pointer is cleared before the block is freed.
	text.tabArray = NULL;
	ckfree(tabArrayPtr);
    }
}

}  // namespace
