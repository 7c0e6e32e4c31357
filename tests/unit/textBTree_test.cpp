// Unit tests of the text widget's B-tree, tag toggles and marks: the
// tree's edge cases (growing, merging and re-dividing nodes, the root
// giving way), toggles meeting on deletion, the bounds of toggle
// searches, the consistency check's panics, and a randomized comparison
// against a plain model of the text, its tag bits per character and its
// marks, probing line lookup, index arithmetic, tag queries and toggle
// searches. Set VORN_BTREE_SEED to rerun one seed of the model test.

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "widgets/text/text.h"

namespace {

// One more than a handful on purpose: GetTagsGrowsPastTenTags needs more than ten tags on one
// character. The model packs tags into the bits of an unsigned, so the count must also stay within
// that width.
const int NUM_TAGS = 12;

// A text widget record with only what the B-tree, toggles and marks use:
// the tree, the mark table and hand-made tags.
class TextTreeTest : public ::testing::Test {
public:
    TextWidget text;
    TextTag tags[NUM_TAGS];
    std::string tagNames[NUM_TAGS];
    Tcl_Interp *interp = nullptr;

    // The tags' name pointers point into tagNames, so those strings must not change while a test
    // runs. The tags are cleared here only, not in NewText, so a test that replaces its text goes
    // on with the same tag records.
    void SetUp() override {
	Tcl_FindExecutable(nullptr);
	interp = Tcl_CreateInterp();
	for (int i = 0; i < NUM_TAGS; i++) {
	    memset(&tags[i], 0, sizeof(tags[i]));
	    tagNames[i] = "t" + std::to_string(i);
	    tags[i].name = tagNames[i].c_str();
	}
	NewText();
    }
    void TearDown() override {
	// The flag is a global that many tests turn on; clearing it here keeps it from carrying over
	// into the next test.
	textBTreeDebug = 0;
	FreeText();
	Tcl_DeleteInterp(interp);
    }
    // Wipes the record without freeing what it held, so an earlier text must go through FreeText
    // first or its tree and marks are lost. The model test calls the two in that order for each
    // seed.
    void NewText() {
	memset(&text, 0, sizeof(text));
	Tcl_InitHashTable(&text.markTable, TCL_STRING_KEYS);
	text.tree = VornBTreeCreate();
    }
    void FreeText() {
	VornBTreeDestroy(text.tree);
	VornTextFreeMarks(&text);
    }

    // Lines count from 0 and byte is an offset in the line. Nothing is checked: a line outside the
    // tree gives a null linePtr. The helpers below build new indexes for each operation, since an
    // index points at a line that an earlier deletion may have freed.
    VornTextIndex Index(int line, int byte) {
	VornTextIndex index;
	index.tree = text.tree;
	index.linePtr = VornBTreeFindLine(text.tree, line);
	index.byteIndex = byte;
	return index;
    }
    void Insert(int line, int byte, const char *s) {
	VornTextIndex index = Index(line, byte);
	VornBTreeInsertChars(&index, s);
    }
    void Delete(int line1, int byte1, int line2, int byte2) {
	VornTextIndex index1 = Index(line1, byte1);
	VornTextIndex index2 = Index(line2, byte2);
	VornBTreeDeleteChars(&index1, &index2);
    }
    // The range is half-open: the character at the second position is not tagged. A nonzero add
    // tags the range, zero untags it.
    void Tag(int tag, int line1, int byte1, int line2, int byte2, int add) {
	VornTextIndex index1 = Index(line1, byte1);
	VornTextIndex index2 = Index(line2, byte2);
	VornBTreeTag(&index1, &index2, &tags[tag], add);
    }

    // The segments of a line: characters as they are, toggles as
    // "+name" or "-name", marks as "@", separated by "|".
    std::string Segments(int line) {
	std::string out;
	for (TextSegment *segPtr = VornBTreeFindLine(text.tree, line)->segPtr;
		segPtr != nullptr; segPtr = segPtr->nextPtr) {
	    if (!out.empty()) {
		out += "|";
	    }
	    if (segPtr->typePtr == &charSegType) {
		out += TSEG_CHARS(segPtr);
	    } else if (segPtr->typePtr == &toggleOnSegType) {
		out += std::string("+") + segPtr->body.toggle.tagPtr->name;
	    } else if (segPtr->typePtr == &toggleOffSegType) {
		out += std::string("-") + segPtr->body.toggle.tagPtr->name;
	    } else {
		// Whatever is neither characters nor a toggle counts as a mark here, so a new segment type
		// would also show as "@".
		out += "@";
	    }
	}
	return out;
    }
    std::string AllText() {
	std::string out;
	for (TextLine *linePtr = VornBTreeFindLine(text.tree, 0);
		linePtr != nullptr; linePtr = VornBTreeNextLine(linePtr)) {
	    for (TextSegment *segPtr = linePtr->segPtr; segPtr != nullptr;
		    segPtr = segPtr->nextPtr) {
		if (segPtr->typePtr == &charSegType) {
		    out += TSEG_CHARS(segPtr);
		}
	    }
	}
	return out;
    }
    // Works only on a node above level 0, since the children of a level 0 node are lines, not
    // nodes. The counts include the dummy line, so they add up to one more than VornBTreeNumLines.
    std::vector<int> ChildLines(BTreeNode *nodePtr) {
	std::vector<int> counts;
	for (BTreeNode *childPtr = nodePtr->children.nodePtr;
		childPtr != nullptr; childPtr = childPtr->nextPtr) {
	    counts.push_back(childPtr->numLines);
	}
	return counts;
    }
    // Toggles found by a search from index1 to index2, as "+t0@1.2".
    std::string Search(int tag, int line1, int byte1, int line2, int byte2) {
	VornTextIndex index1 = Index(line1, byte1);
	VornTextIndex index2 = Index(line2, byte2);
	TagSearch search;
	std::string out;
	// A negative tag searches for the toggles of all tags. Each hit is written with a blank after
	// it, so the expected strings in the tests end in a blank.
	VornBTreeStartSearch(&index1, &index2, tag < 0 ? nullptr : &tags[tag],
		&search);
	while (VornBTreeNextTag(&search)) {
	    out += (search.segPtr->typePtr == &toggleOnSegType) ? "+" : "-";
	    out += std::string(search.tagPtr->name) + "@"
		    + std::to_string(VornBTreeLineIndex(search.curIndex.linePtr))
		    + "." + std::to_string(search.curIndex.byteIndex) + " ";
	}
	return out;
    }
};

TEST_F(TextTreeTest, NewTreeHasOneLineAndTheDummyLine) {
    EXPECT_EQ(1, VornBTreeNumLines(text.tree));
    // VornBTreeNumLines leaves the dummy line out, but lookup still finds it: with one line
    // counted, index 1 is the dummy, and 2 and -1 are the first indexes out of range on either
    // side.
    TextLine *dummyPtr = VornBTreeFindLine(text.tree, 1);
    ASSERT_NE(nullptr, dummyPtr);
    EXPECT_EQ(nullptr, VornBTreeNextLine(dummyPtr));
    EXPECT_EQ(VornBTreeFindLine(text.tree, 0), VornBTreePreviousLine(dummyPtr));
    EXPECT_EQ(nullptr, VornBTreeFindLine(text.tree, 2));
    EXPECT_EQ(nullptr, VornBTreeFindLine(text.tree, -1));
    VornBTreeCheck(text.tree);
}

TEST_F(TextTreeTest, InsertCutsLinesAfterNewlinesAndEmptyChangesNothing) {
    textBTreeDebug = 1;
    Insert(0, 0, "a\nb");
    // The new tree holds an empty line, "\n", before the dummy. The inserted "b" lands in front of
    // that newline, so the text becomes "a\n", "b\n" and the dummy "\n".
    EXPECT_EQ(2, VornBTreeNumLines(text.tree));
    EXPECT_EQ("a\n", Segments(0));
    EXPECT_EQ("b\n", Segments(1));
    EXPECT_EQ("\n", Segments(2));
    Insert(1, 0, "");
    Insert(0, 1, "");
    EXPECT_EQ("a\n", Segments(0));
    EXPECT_EQ("b\n", Segments(1));
    // Runs inserted into a line merge with their neighbours.
    Insert(1, 1, "cd");
    Insert(1, 0, "é");
    EXPECT_EQ("ébcd\n", Segments(1));
    // The line is é, b, c, d and the newline: 5 characters, but 6 bytes because é takes two in
    // UTF-8.
    EXPECT_EQ(5, VornBTreeCharsInLine(VornBTreeFindLine(text.tree, 1)));
    EXPECT_EQ(6, VornBTreeBytesInLine(VornBTreeFindLine(text.tree, 1)));
}

TEST_F(TextTreeTest, ElevenNewlinesGrowALevelOneRootOfSixAndSeven) {
    textBTreeDebug = 1;
    // Eleven newlines plus the first line and the dummy make 13 lines, one more than the 12 a node
    // may hold. The node is cut after its sixth line and a new root at level 1 takes the two
    // halves.
    Insert(0, 0, "\n\n\n\n\n\n\n\n\n\n\n");
    BTreeNode *rootPtr = text.tree->rootPtr;
    EXPECT_EQ(1, rootPtr->level);
    EXPECT_EQ(13, rootPtr->numLines);
    EXPECT_EQ((std::vector<int>{6, 7}), ChildLines(rootPtr));
    for (int i = 0; i <= 12; i++) {
	EXPECT_EQ(i, VornBTreeLineIndex(VornBTreeFindLine(text.tree, i)));
    }
}

TEST_F(TextTreeTest, DeletionMergesThenRedividesNodes) {
    textBTreeDebug = 1;
    // The 24 newlines make 26 lines with the first line and the dummy. Each cut leaves 6 behind,
    // and the last node may keep its 8 since that is below the limit of 12.
    Insert(0, 0, std::string(24, '\n').c_str());
    EXPECT_EQ((std::vector<int>{6, 6, 6, 8}), ChildLines(text.tree->rootPtr));

    // The first node drops to 4 and merges with the next (10 <= 12).
    Delete(0, 0, 2, 0);
    EXPECT_EQ((std::vector<int>{10, 6, 8}), ChildLines(text.tree->rootPtr));

    // The second drops to 5; with the third that makes 13, re-divided
    // as 6 and 7.
    Delete(10, 0, 11, 0);
    EXPECT_EQ((std::vector<int>{10, 6, 7}), ChildLines(text.tree->rootPtr));
}

TEST_F(TextTreeTest, RootWithOneChildGivesWay) {
    textBTreeDebug = 1;
    Insert(0, 0, std::string(11, '\n').c_str());
    ASSERT_EQ(1, text.tree->rootPtr->level);
    // Takes the first node from 6 lines to 5. With the 7 of its neighbour that is exactly 12,
    // which still fits one node, so the root is left with a single child and that child becomes
    // the new root.
    Delete(0, 0, 1, 0);
    EXPECT_EQ(0, text.tree->rootPtr->level);
    EXPECT_EQ(12, text.tree->rootPtr->numChildren);
    EXPECT_EQ(nullptr, text.tree->rootPtr->parentPtr);
}

TEST_F(TextTreeTest, DeletingAcrossManyLinesFreesThemAndKeepsSurvivors) {
    textBTreeDebug = 1;
    std::string many;
    for (int i = 0; i < 200; i++) {
	many += "line " + std::to_string(i) + "\n";
    }
    Insert(0, 0, many.c_str());
    ASSERT_EQ(2, text.tree->rootPtr->level);
    Tag(0, 3, 2, 195, 1, 1);
    Delete(2, 1, 190, 3);
    EXPECT_EQ(13, VornBTreeNumLines(text.tree));
    EXPECT_EQ(1, text.tree->rootPtr->level);
    EXPECT_EQ("l|+t0|e 190\n", Segments(2));
    EXPECT_EQ("l|-t0|ine 195\n", Segments(7));
}

TEST_F(TextTreeTest, TaggingOverATaggedRangeLeavesOnePair) {
    textBTreeDebug = 1;
    Insert(0, 0, "abcdefg");
    Tag(0, 0, 2, 0, 4, 1);
    Tag(0, 0, 0, 0, 5, 1);
    EXPECT_EQ("+t0|abcde|-t0|fg\n", Segments(0));

    // Untagging untagged text and tagging an empty range add nothing.
    Tag(0, 0, 5, 0, 7, 0);
    Tag(1, 0, 3, 0, 3, 1);
    Tag(0, 0, 3, 0, 3, 0);
    EXPECT_EQ("+t0|abcde|-t0|fg\n", Segments(0));

    // A toggle stands before the character it first affects, so byte 0 is tagged and byte 5, just
    // behind the toggle-off, is not.
    VornTextIndex on = Index(0, 0), off = Index(0, 5);
    EXPECT_EQ(1, VornBTreeCharTagged(&on, &tags[0]));
    EXPECT_EQ(0, VornBTreeCharTagged(&off, &tags[0]));
}

TEST_F(TextTreeTest, ToggleOffAndOnMeetingOnDeletionCancel) {
    textBTreeDebug = 1;
    Insert(0, 0, "abcdef");
    Tag(0, 0, 0, 0, 2, 1);
    Tag(0, 0, 3, 0, 5, 1);
    EXPECT_EQ("+t0|ab|-t0|c|+t0|de|-t0|f\n", Segments(0));
    Delete(0, 2, 0, 3);
    EXPECT_EQ("+t0|abde|-t0|f\n", Segments(0));
}

TEST_F(TextTreeTest, SearchSkipsIndexOneAndReportsIndexTwo) {
    Insert(0, 0, "abcdef\nghi");
    Tag(0, 0, 2, 0, 4, 1);
    // This range ends at the start of the dummy line, so the toggle-off is stored there, and the
    // search over all tags must reach 2.0 to report it.
    Tag(1, 1, 1, 2, 0, 1);
    EXPECT_EQ("-t0@0.4 ", Search(0, 0, 2, 0, 4));
    EXPECT_EQ("+t0@0.2 ", Search(0, 0, 1, 0, 2));
    EXPECT_EQ("", Search(0, 0, 4, 0, 2));
    EXPECT_EQ("", Search(0, 0, 3, 0, 3));
    EXPECT_EQ("+t0@0.2 -t0@0.4 +t1@1.1 -t1@2.0 ", Search(-1, 0, 0, 2, 0));
}

TEST_F(TextTreeTest, GetTagsGrowsPastTenTags) {
    Insert(0, 0, "xyz");
    for (int i = 0; i < NUM_TAGS; i++) {
	Tag(i, 0, 1, 0, 2, 1);
    }
    int count = -1;
    VornTextIndex index = Index(0, 1);
    TextTag **tagPtrs = VornBTreeGetTags(&index, &count);
    ASSERT_EQ(NUM_TAGS, count);
    // The caller owns the returned array, so the pointers are copied out before it is freed. Their
    // order is not relied on: sorting by address puts them in the order of the tags array. Where
    // no tag applies, the result is null with a count of 0.
    std::vector<TextTag *> got(tagPtrs, tagPtrs + count);
    ckfree(tagPtrs);
    std::sort(got.begin(), got.end());
    for (int i = 0; i < NUM_TAGS; i++) {
	EXPECT_EQ(&tags[i], got[i]);
    }
    index = Index(0, 2);
    EXPECT_EQ(nullptr, VornBTreeGetTags(&index, &count));
    EXPECT_EQ(0, count);
}

// Each corruption of a sound tree and the panic the check gives for it.
struct Corruption {
    const char *name;
    // Run on the text that CheckPanicsOnEachFault builds; the line numbers and segment positions
    // used in the table below hold for that text only.
    void (*corrupt)(TextTreeTest *t);
    // A regular expression, as EXPECT_DEATH wants, which is why literal parentheses are escaped.
    const char *message;
};

TextSegment *FirstSeg(TextTreeTest *t, int line) {
    return VornBTreeFindLine(t->text.tree, line)->segPtr;
}

const Corruption corruptions[] = {
    {"oddToggleCount", [](TextTreeTest *t) {
	// Finds the root's entry for t0, which must exist because the loop has no end test. The tag
	// has two toggles, one on and one off; 3 breaks the rule that each on has its off.
	TagSummary *summaryPtr = t->text.tree->rootPtr->summaryPtr;
	while (summaryPtr->tagPtr != &t->tags[0]) {
	    summaryPtr = summaryPtr->nextPtr;
	}
	summaryPtr->toggleCount = 3; },
	"VornBTreeCheck found odd toggle count for \"t0\" \\(3\\)"},
    {"numLines", [](TextTreeTest *t) {
	// The tree has three lines and the dummy, so the check counts 4 and finds 5 stored.
	t->text.tree->rootPtr->numLines++; },
	"CheckNodeConsistency: mismatch in numLines \\(4 5\\)"},
    {"unmerged", [](TextTreeTest *t) {
	// Cuts "cd\n" into "c" and "d\n", leaving two character segments side by side.
	VornTextIndex index = {t->text.tree,
		VornBTreeFindLine(t->text.tree, 1), 1};
	SplitSeg(&index); },
	"CharCheckProc: adjacent character segments weren't merged"},
    {"uncounted", [](TextTreeTest *t) {
	FirstSeg(t, 0)->body.toggle.inNodeCounts = 0; },
	"ToggleCheckProc: toggle counts not updated in nodes"},
    {"gravity", [](TextTreeTest *t) {
	TextSegment *offPtr = FirstSeg(t, 2)->nextPtr;
	offPtr->typePtr = &toggleOnSegType;
	offPtr->nextPtr->typePtr = &toggleOffSegType; },
	"wrong segment order for gravity"},
    {"dummyLine", [](TextTreeTest *t) {
	// The first segment of the dummy line is the -t1 that closes the second tag. Turned into a
	// toggle-on it would start a tag behind the end of the text.
	FirstSeg(t, 3)->typePtr = &toggleOnSegType; },
	"VornBTreeCheck: last line has bogus segment type"},
};

TEST_F(TextTreeTest, CheckPanicsOnEachFault) {
    // In this style the child process runs the test again from its start up to the statement under
    // test, so the tree it corrupts is built anew there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Insert(0, 0, "ab\ncd\nef");
    Tag(0, 0, 0, 2, 1, 1);
    Tag(1, 2, 1, 3, 0, 1);
    ASSERT_EQ("e|-t0|+t1|f\n", Segments(2));
    ASSERT_EQ("-t1|\n", Segments(3));
    VornBTreeCheck(text.tree);
    for (const Corruption &c : corruptions) {
	SCOPED_TRACE(c.name);
	// The corruption happens in the child process only. The tree here stays sound, so the faults
	// do not pile up from one row to the next.
	EXPECT_DEATH({ c.corrupt(this); VornBTreeCheck(text.tree); },
		c.message);
    }
}

// ------------------------------------------------------------------------
// The model: the bytes of every line (the dummy line included), the tag
// bits of every byte, and the marks.

struct Model {
    // Matches a new tree: one empty line and the dummy. Later operations keep bits as long as
    // text, one entry per byte, so both bytes of an é carry the same tags.
    std::string text = "\n\n";
    std::vector<unsigned> bits = {0, 0};
    std::map<std::string, std::pair<size_t, bool>> marks;  // offset, left
};

// Few names, so that random steps often hit a mark that exists as well as one that does not.
const int NUM_MARKS = 5;

class ModelRun {
public:
    // The tree of t must be new, since the model starts as an empty text. Tags are taken from the
    // first numTags entries of t's array, so numTags may not exceed NUM_TAGS.
    ModelRun(TextTreeTest *t, unsigned seed, int numTags)
	    : t(t), rng(seed), numTags(numTags) {}

    std::mt19937 &Rng() { return rng; }
    const Model &State() const { return m; }

    int Rand(int lo, int hi) {	// lo..hi inclusive
	return std::uniform_int_distribution<int>(lo, hi)(rng);
    }
    // A character boundary at or before offset.
    size_t Boundary(size_t offset) {
	// UTF-8 continuation bytes have 10 as their top two bits. For é, bytes c3 a9, an offset at a9
	// steps back one to c3.
	while (offset > 0 && (m.text[offset] & 0xc0) == 0x80) {
	    offset--;
	}
	return offset;
    }
    size_t RandomPos(size_t maxPos) {
	return Boundary((size_t) Rand(0, (int) maxPos));
    }
    std::string RandomString(int maxLen, int newlineOdds) {
	static const char *pieces[] = {"a", "b", "c", "_", " ", "é"};
	std::string s;
	int len = Rand(0, maxLen);
	for (int i = 0; i < len; i++) {
	    // A newline comes up once in newlineOdds + 1 draws, so 3 means one in four. The length
	    // counts characters, and the string may be empty.
	    s += Rand(0, newlineOdds) == 0 ? "\n" : pieces[Rand(0, 5)];
	}
	return s;
    }

    VornTextIndex IndexAt(size_t offset) {
	int line = (int) std::count(m.text.begin(), m.text.begin() + offset,
		'\n');
	size_t start = m.text.rfind('\n', offset == 0 ? std::string::npos
		: offset - 1);
	start = (offset == 0 || start == std::string::npos) ? 0 : start + 1;
	VornTextIndex index = {t->text.tree,
		VornBTreeFindLine(t->text.tree, line), (int) (offset - start)};
	return index;
    }

    // The operations, each on the tree and on the model.
    void Insert(size_t pos, const std::string &s) {
	VornTextIndex index = IndexAt(pos);
	// New text takes a tag only if the characters on both sides have it: typing inside a tagged
	// range extends it, typing at either edge does not.
	unsigned inherited = (pos > 0) ? (m.bits[pos - 1] & m.bits[pos]) : 0;
	VornBTreeInsertChars(&index, s.c_str());
	m.text.insert(pos, s);
	m.bits.insert(m.bits.begin() + pos, s.size(), inherited);
	for (auto &mark : m.marks) {
	    size_t &at = mark.second.first;
	    // A mark exactly at the insertion point stays if its gravity is left and moves behind the
	    // new text otherwise. With 3 bytes inserted at 5, a mark at 5 ends at 5 or at 8.
	    if (at > pos || (at == pos && !mark.second.second)) {
		at += s.size();
	    }
	}
    }
    void Delete(size_t p, size_t q) {
	VornTextIndex index1 = IndexAt(p), index2 = IndexAt(q);
	VornBTreeDeleteChars(&index1, &index2);
	m.text.erase(p, q - p);
	m.bits.erase(m.bits.begin() + p, m.bits.begin() + q);
	for (auto &mark : m.marks) {
	    size_t &at = mark.second.first;
	    // Marks inside the range fall back to its start and later ones move down by its length.
	    // Deleting 2 to 5 takes 7 to 4, 5 and 3 to 2, and leaves 1 alone.
	    at = (at > q) ? at - (q - p) : std::min(at, p);
	}
    }
    // The mark subcommand, for unset and gravity.
    int MarkCmd(std::vector<const char *> words) {
	words.insert(words.begin(), {".t", "mark"});
	Tcl_ResetResult(t->interp);
	return VornTextMarkCmd(&t->text, t->interp, (int) words.size(),
		words.data());
    }
    void Mark() {
	std::string name = "m" + std::to_string(Rand(0, NUM_MARKS - 1));
	auto found = m.marks.find(name);
	switch (Rand(0, 3)) {
	case 0: case 1: {
	    size_t pos = RandomPos(m.text.size() - 1);
	    VornTextIndex index = IndexAt(pos);
	    VornTextSetMark(&t->text, name.c_str(), &index);
	    // Setting an existing mark again moves it but keeps its gravity; a new one starts with
	    // right gravity.
	    m.marks[name] = {pos, found != m.marks.end() && found->second.second};
	    break;
	}
	case 2:
	    // Unsetting names that have no mark must succeed, so "nosuch" goes along each time and the
	    // random name may be missing too.
	    ASSERT_EQ(TCL_OK, MarkCmd({"unset", name.c_str(), "nosuch"}));
	    m.marks.erase(name);
	    break;
	default: {
	    bool left = Rand(0, 1);
	    // "r" also tries the abbreviated form of right.
	    int code = MarkCmd({"gravity", name.c_str(), left ? "left" : "r"});
	    if (found == m.marks.end()) {
		ASSERT_EQ(TCL_ERROR, code);
		ASSERT_EQ("there is no mark named \"" + name + "\"",
			std::string(Tcl_GetStringResult(t->interp)));
	    } else {
		ASSERT_EQ(TCL_OK, code);
		found->second.second = left;
	    }
	}
	}
    }
    void Tag(size_t p, size_t q, int tag, int add) {
	VornTextIndex index1 = IndexAt(p), index2 = IndexAt(q);
	VornBTreeTag(&index1, &index2, &t->tags[tag], add);
	for (size_t i = p; i < q; i++) {
	    m.bits[i] = add ? (m.bits[i] | 1u << tag) : (m.bits[i] & ~(1u << tag));
	}
    }

    // One random step.
    void Step(int maxInsertLen, int newlineOdds) {
	size_t len = m.text.size();	// The dummy "\n" is at len-1.
	switch (Rand(0, 6)) {
	case 0: case 1:
	    // Positions stop at len-2, the newline of the last real line, so text goes in before it
	    // and a deletion, whose end is exclusive, never removes it.
	    Insert(RandomPos(len - 2), RandomString(maxInsertLen, newlineOdds));
	    break;
	case 2: {
	    size_t p = RandomPos(len - 2);
	    // Half the deletions span at most 4 bytes, the others up to twice the insert length, to
	    // mix edits within a line with ones across nodes.
	    size_t q = Boundary(std::min(len - 2,
		    p + (size_t) Rand(0, Rand(0, 1) ? 4 : maxInsertLen * 2)));
	    Delete(std::min(p, q), std::max(p, q));
	    break;
	}
	case 3:
	    Mark();
	    break;
	default: {
	    // Tag ranges may reach len-1, so the last real newline can be tagged, but the dummy
	    // newline never is, as the end is exclusive.
	    size_t p = RandomPos(len - 1), q = RandomPos(len - 1);
	    Tag(std::min(p, q), std::max(p, q), Rand(0, numTags - 1),
		    Rand(0, 2) != 0);
	    break;
	}
	}
    }

    // Walks the whole tree: its text and the tag bits its toggles give,
    // checking the invariants of lines and toggles on the way.
    void CheckAgainstModel() {
	std::string text;
	std::vector<unsigned> bits;
	unsigned state = 0;
	// Where each tag last went off, as a text offset. A toggle-on of the same tag at that offset
	// would bound an empty gap, a pair that should have cancelled.
	std::map<TextTag *, size_t> lastOff;
	int numLines = 0;

	VornBTreeCheck(t->text.tree);
	for (TextLine *linePtr = VornBTreeFindLine(t->text.tree, 0);
		linePtr != nullptr; linePtr = VornBTreeNextLine(linePtr)) {
	    bool last = VornBTreeNextLine(linePtr) == nullptr;
	    bool charsYet = false;
	    numLines++;
	    for (TextSegment *segPtr = linePtr->segPtr; segPtr != nullptr;
		    segPtr = segPtr->nextPtr) {
		if (segPtr->typePtr == &charSegType) {
		    const char *chars = TSEG_CHARS(segPtr);
		    // A newline must be the last byte of its segment and that segment the last of its
		    // line, so nothing, not even a mark, may follow it.
		    const char *nl = strchr(chars, '\n');
		    ASSERT_TRUE(nl == nullptr || (nl == chars + segPtr->size - 1
			    && segPtr->nextPtr == nullptr))
			    << "newline inside a line";
		    text += chars;
		    // Each byte gets the tags switched on by the toggles passed so far, which rebuilds the
		    // model's bits from the tree alone.
		    bits.insert(bits.end(), segPtr->size, state);
		    charsYet = true;
		    continue;
		}
		if (last && !charsYet) {
		    ASSERT_NE(&toggleOnSegType, segPtr->typePtr)
			    << "toggle-on on the dummy line";
		}
		if (segPtr->typePtr != &toggleOnSegType
			&& segPtr->typePtr != &toggleOffSegType) {
		    continue;
		}
		TextTag *tagPtr = segPtr->body.toggle.tagPtr;
		unsigned bit = 1u << (tagPtr - t->tags);
		bool on = segPtr->typePtr == &toggleOnSegType;
		ASSERT_EQ(on, (state & bit) == 0) << "toggles of "
			<< tagPtr->name << " don't alternate at " << text.size();
		if (on) {
		    ASSERT_FALSE(lastOff.count(tagPtr)
			    && lastOff[tagPtr] == text.size())
			    << "off/on pair of " << tagPtr->name << " at "
			    << text.size();
		} else {
		    lastOff[tagPtr] = text.size();
		}
		state ^= bit;
	    }
	}
	// All tags must be off again at the end of the text.
	ASSERT_EQ(0u, state);
	ASSERT_EQ(m.text, text);
	ASSERT_EQ(m.bits, bits);
	ASSERT_EQ(numLines - 1, VornBTreeNumLines(t->text.tree));

	ASSERT_EQ(m.marks.size(), (size_t) t->text.markTable.numEntries);
	for (const auto &mark : m.marks) {
	    VornTextIndex index;
	    ASSERT_EQ(TCL_OK, VornTextMarkNameToIndex(&t->text,
		    mark.first.c_str(), &index));
	    ASSERT_EQ(mark.second.first,
		    LineStart(VornBTreeLineIndex(index.linePtr))
		    + index.byteIndex) << "mark " << mark.first;
	    ASSERT_EQ(mark.second.second ? "left" : "right",
		    MarkCmd({"gravity", mark.first.c_str()}) == TCL_OK
		    ? std::string(Tcl_GetStringResult(t->interp)) : "");
	}
	VornTextIndex index;
	ASSERT_EQ(TCL_ERROR, VornTextMarkNameToIndex(&t->text, "nosuch",
		&index));
    }

    // Model answers.
    std::vector<std::tuple<size_t, int, bool>> Toggles(size_t from,
	    size_t to, int tag) {
	std::vector<std::tuple<size_t, int, bool>> out;
	// Starts one behind from and includes to, the same bounds as the tree's search. With a tag on
	// bytes 1 and 2 only, a search from 1 to 3 gives just the off at 3.
	for (size_t x = from + 1; x <= to && from < to; x++) {
	    unsigned before = (x == 0) ? 0 : m.bits[x - 1];
	    for (int i = 0; i < numTags; i++) {
		if ((tag < 0 || tag == i)
			&& ((before ^ m.bits[x]) & (1u << i))) {
		    out.emplace_back(x, i, (m.bits[x] >> i) & 1);
		}
	    }
	}
	return out;
    }
    size_t LineStart(int line) {
	size_t start = 0;
	for (int i = 0; i < line; i++) {
	    // Line may be at most the number of the dummy line; beyond that find fails and the sum
	    // wraps to 0.
	    start = m.text.find('\n', start) + 1;
	}
	return start;
    }

    // Random probes of lookups and queries.
    void Probe() {
	int numLines = VornBTreeNumLines(t->text.tree);
	size_t len = m.text.size();

	int n = Rand(0, numLines);
	TextLine *linePtr = VornBTreeFindLine(t->text.tree, n);
	ASSERT_NE(nullptr, linePtr);
	ASSERT_EQ(n, VornBTreeLineIndex(linePtr));
	size_t start = LineStart(n);
	std::string line = m.text.substr(start,
		m.text.find('\n', start) + 1 - start);
	ASSERT_EQ((int) line.size(), VornBTreeBytesInLine(linePtr));
	ASSERT_EQ(Tcl_NumUtfChars(line.c_str(), (int) line.size()),
		VornBTreeCharsInLine(linePtr));
	ASSERT_EQ(VornBTreeFindLine(t->text.tree, n + 1),
		VornBTreeNextLine(linePtr));
	ASSERT_EQ(VornBTreeFindLine(t->text.tree, n - 1),
		VornBTreePreviousLine(linePtr));

	size_t pos = RandomPos(len - 1);
	VornTextIndex index = IndexAt(pos);
	int tag = Rand(0, numTags - 1);
	ASSERT_EQ((int) ((m.bits[pos] >> tag) & 1),
		VornBTreeCharTagged(&index, &t->tags[tag])) << "at " << pos;
	int count;
	TextTag **tagPtrs = VornBTreeGetTags(&index, &count);
	unsigned got = 0;
	for (int i = 0; i < count; i++) {
	    got |= 1u << (tagPtrs[i] - t->tags);
	}
	if (tagPtrs != nullptr) {
	    ckfree(tagPtrs);
	}
	ASSERT_EQ(m.bits[pos], got) << "tags at " << pos;
	// Collecting the tags with OR would hide one returned twice; comparing the number of bits with
	// count shows it.
	ASSERT_EQ(__builtin_popcount(got), count);

	size_t p = RandomPos(len - 1), q = RandomPos(len - 1);
	// A quarter of the searches are empty, and some of the others keep p behind q; both must find
	// nothing.
	if (Rand(0, 3) == 0) {
	    q = p;
	} else if (Rand(0, 3) != 0 && p > q) {
	    std::swap(p, q);
	}
	tag = Rand(-1, numTags - 1);
	VornTextIndex index1 = IndexAt(p), index2 = IndexAt(q);
	TagSearch search;
	std::vector<std::tuple<size_t, int, bool>> found;
	VornBTreeStartSearch(&index1, &index2,
		tag < 0 ? nullptr : &t->tags[tag], &search);
	while (VornBTreeNextTag(&search)) {
	    size_t at = LineStart(VornBTreeLineIndex(search.curIndex.linePtr))
		    + search.curIndex.byteIndex;
	    found.emplace_back(at, (int) (search.tagPtr - t->tags),
		    search.segPtr->typePtr == &toggleOnSegType);
	}
	// Toggles of different tags at one offset come in segment order, which the model does not
	// know. For a single tag the order of the hits is left as found and so is tested.
	if (tag < 0) {
	    std::sort(found.begin(), found.end());
	}
	ASSERT_EQ(Toggles(p, q, tag), found) << "search " << p << " " << q
		<< " tag " << tag;
    }

    // The model's moves by characters: forward stops at the last byte,
    // backward at the first.
    size_t CharsForward(size_t pos, int count) {
	size_t last = m.text.size() - 1;
	for (; count > 0 && pos < last; count--) {
	    do {
		pos++;
	    } while (pos < last && (m.text[pos] & 0xc0) == 0x80);
	}
	return pos;
    }
    size_t CharsBack(size_t pos, int count) {
	for (; count > 0 && pos > 0; count--) {
	    pos = Boundary(pos - 1);
	}
	return pos;
    }
    size_t Offset(const VornTextIndex &index) {
	return LineStart(VornBTreeLineIndex(index.linePtr)) + index.byteIndex;
    }

    // Random probes of index arithmetic: moves, comparison, making an
    // index from a character count and printing one.
    void ProbeIndices() {
	size_t len = m.text.size();
	size_t p = RandomPos(len - 1), q = RandomPos(len - 1);
	VornTextIndex index = IndexAt(p), other = IndexAt(q), moved;
	// Negative counts check that each move by characters turns into the opposite one.
	int count = Rand(-4, 30);

	ASSERT_EQ((p > q) - (p < q), VornTextIndexCmp(&index, &other));
	VornTextIndexForwChars(&index, count, &moved);
	ASSERT_EQ(count >= 0 ? CharsForward(p, count) : CharsBack(p, -count),
		Offset(moved)) << "forward " << count << " chars from " << p;
	VornTextIndexBackChars(&index, count, &moved);
	ASSERT_EQ(count >= 0 ? CharsBack(p, count) : CharsForward(p, -count),
		Offset(moved)) << "back " << count << " chars from " << p;
	count = std::abs(count);
	VornTextIndexForwBytes(&index, count, &moved);
	// Moves by bytes stop at the dummy newline but may end inside a character, so no boundary is
	// applied here.
	ASSERT_EQ(std::min(p + count, len - 1), Offset(moved));
	VornTextIndexBackBytes(&index, count, &moved);
	ASSERT_EQ(p > (size_t) count ? p - count : 0, Offset(moved));

	int line = (int) std::count(m.text.begin(), m.text.begin() + p, '\n');
	size_t start = LineStart(line);
	int chars = Tcl_NumUtfChars(m.text.c_str() + start, (int) (p - start));
	char printed[TEXT_INDEX_SPACE];
	VornTextPrintIndex(&index, printed);
	// Printed lines count from 1 and characters from 0: offset 2 in "éb\n" prints as 1.1.
	ASSERT_EQ(std::to_string(line + 1) + "." + std::to_string(chars),
		printed);
	size_t newline = m.text.find('\n', start);
	VornTextMakeCharIndex(t->text.tree, line, chars + count, &moved);
	// A character count past the end of the line stops at its newline instead of running into the
	// next line.
	ASSERT_EQ(std::min(CharsForward(p, count), newline), Offset(moved));
    }

private:
    TextTreeTest *t;
    std::mt19937 rng;
    int numTags;
    Model m;
};

// The seeds to run: VORN_BTREE_SEED alone when it is set.
std::vector<unsigned> Seeds(unsigned first, unsigned count) {
    std::vector<unsigned> seeds;
    const char *env = getenv("VORN_BTREE_SEED");
    if (env != nullptr) {
	// Base 0 lets the seed be given in decimal, octal or hexadecimal.
	seeds.push_back((unsigned) strtoul(env, nullptr, 0));
	return seeds;
    }
    for (unsigned i = 0; i < count; i++) {
	seeds.push_back(first + i);
    }
    return seeds;
}

TEST_F(TextTreeTest, ModelManySeedsOnSmallTexts) {
    std::vector<unsigned> seeds = Seeds(1, 300);
    printf("model seeds %u..%u\n", seeds.front(), seeds.back());
    for (unsigned seed : seeds) {
	SCOPED_TRACE("seed " + std::to_string(seed));
	FreeText();
	NewText();
	ModelRun run(this, seed, 3);
	for (int step = 0; step < 60; step++) {
	    run.Step(6, 3);
	    // An ASSERT inside a ModelRun method only leaves that method; this wrapper is what ends
	    // the test.
	    ASSERT_NO_FATAL_FAILURE(run.CheckAgainstModel()) << "step " << step;
	    ASSERT_NO_FATAL_FAILURE(run.Probe()) << "step " << step;
	    ASSERT_NO_FATAL_FAILURE(run.ProbeIndices()) << "step " << step;
	}
    }
}

TEST_F(TextTreeTest, ModelLongRunThroughThreeLevels) {
    unsigned seed = Seeds(1000, 1).front();
    printf("model seed %u\n", seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    ModelRun run(this, seed, 4);
    int maxLevel = 0;

    // Grow to about a thousand lines with many-line inserts, then shrink.
    for (int step = 0; step < 900; step++) {
	if (step < 450) {
	    // Averages about 20 characters with one in nine a newline, a little over two lines a step,
	    // which brings 450 steps to roughly a thousand lines.
	    run.Insert(run.RandomPos(run.State().text.size() - 2),
		    run.RandomString(40, 8));
	}
	if (step >= 450 && step % 5 == 0) {
	    size_t len = run.State().text.size();
	    size_t p = run.RandomPos(len - 2);
	    // Each of these cuts up to a quarter of the text, often across many nodes, so that inner
	    // nodes merge and levels disappear.
	    run.Delete(p, run.Boundary(std::min(len - 2,
		    p + (size_t) run.Rand(0, (int) len / 4))));
	}
	run.Step(step < 450 ? 12 : 60, 4);
	maxLevel = std::max(maxLevel, text.tree->rootPtr->level);
	ASSERT_NO_FATAL_FAILURE(run.CheckAgainstModel()) << "step " << step;
	ASSERT_NO_FATAL_FAILURE(run.Probe()) << "step " << step;
	ASSERT_NO_FATAL_FAILURE(run.ProbeIndices()) << "step " << step;
    }
    // Taken as a maximum because the shrinking half can lower the root again. Level 2 means three
    // levels, needed for nodes to split and merge above the lowest one.
    EXPECT_GE(maxLevel, 2);
    printf("model long run: deepest root level %d, %d lines at the end\n",
	    maxLevel, VornBTreeNumLines(text.tree));
}

}  // namespace
