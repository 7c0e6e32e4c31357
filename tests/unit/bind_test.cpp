// Unit tests of the binding table without a screen: the scripts of one
// event still run when an earlier one frees the table, %W of an event
// whose window is gone, NULL objects, and deleting all bindings of one
// object next to another's.

#include <gtest/gtest.h>

#include <string.h>
#include <string>

#include "interp_fixture.h"
#include "toolkit.h"

namespace {

// Carries the table to KillTableCmd. It is null again once the command has run, which the test
// checks.
VornBindingTable *killTarget = nullptr;

// killtable: frees the table under test, as destroying "." does from
// inside a bound script.
int KillTableCmd(ClientData, Tcl_Interp *, int, const char **) {
    Vorn_DeleteBindingTable(killTarget);
    killTarget = nullptr;
    return TCL_OK;
}

// Gives each test a new binding table. Bound scripts append words to the global variable "ran",
// and the tests compare that list to see which scripts ran and in what order. Objects are named by
// strings whose uids serve as the binding keys.
class BindTest : public InterpTest {
protected:
    // Owned by the fixture. A test that lets something else free the table must set this to null,
    // or TearDown frees it a second time.
    VornBindingTable *table = nullptr;

    void SetUp() override {
	InterpTest::SetUp();
	table = Vorn_CreateBindingTable(interp);
	Tcl_UnsetVar(interp, "ran", TCL_GLOBAL_ONLY);
    }
    void TearDown() override {
	if (table != nullptr) {
	    Vorn_DeleteBindingTable(table);
	}
    }
    // A failed ASSERT_EQ returns from this helper only; the calling test goes on with the failure
    // recorded.
    void Bind(const char *object, const char *seq, const char *script) {
	ASSERT_EQ(TCL_OK, Vorn_CreateBinding(interp, table,
		(ClientData) Vorn_GetUid(object), seq, script, 0))
		<< Result();
    }
    // Sends one key press with the same window as the event's window and as the bound window.
    // Tests that need the two to differ build the event themselves.
    void Key(int detail, VornWindow *winPtr, int numObjects,
	    ClientData *objects) {
	VornEvent event;
	memset(&event, 0, sizeof(event));
	event.type = VornKeyPress;
	event.window = winPtr;
	event.detail = detail;
	Vorn_BindEvent(table, &event, winPtr, numObjects, objects);
    }
    // An unset variable reads as "", so a test can compare directly when no script ran.
    std::string Ran() {
	const char *v = Tcl_GetVar(interp, "ran", TCL_GLOBAL_ONLY);
	return v ? v : "";
    }
    std::string All(const char *object) {
	Tcl_ResetResult(interp);
	Vorn_GetAllBindings(interp, table, (ClientData) Vorn_GetUid(object));
	return Result();
    }
};

TEST_F(BindTest, ScriptsRunAfterAnEarlierOneFreesTheTable) {
    Tcl_CreateCommand(interp, "killtable", KillTableCmd, nullptr, nullptr);
    Bind("first", "a", "lappend ran first; killtable");
    Bind("second", "a", "lappend ran second");
    Bind("third", "<Key>", "lappend ran third %K");
    ClientData objects[] = {(ClientData) Vorn_GetUid("first"),
	    (ClientData) Vorn_GetUid("second"),
	    (ClientData) Vorn_GetUid("third")};
    killTarget = table;
    // Ownership passes to killTarget, so TearDown skips the table. Key() would now pass a null
    // table, which is why the event is built by hand below.
    table = nullptr;
    // The scripts' lappend calls change the interpreter's result; finding "before" again at the
    // end shows that Vorn_BindEvent restores it.
    Tcl_SetResult(interp, (char *) "before", TCL_STATIC);
    VornEvent event;
    memset(&event, 0, sizeof(event));
    event.type = VornKeyPress;
    event.detail = 'a';
    Vorn_BindEvent(killTarget, &event, nullptr, 3, objects);
    EXPECT_EQ(nullptr, killTarget);
    // The first script frees the table, yet the other two still run in order, and %K in the third
    // becomes the key's name, "a".
    EXPECT_EQ("first second third a", Ran());
    EXPECT_EQ("before", Result());
    Tcl_DeleteCommand(interp, "killtable");
}

TEST_F(BindTest, PercentWOfAWindowNoLongerLiveIsUnknown) {
    VornMainInfo app;
    VornWindow live, gone;
    int isNew;

    memset(&app, 0, sizeof(app));
    memset(&live, 0, sizeof(live));
    memset(&gone, 0, sizeof(gone));
    Tcl_InitHashTable(&app.winTable, TCL_ONE_WORD_KEYS);
    live.mainPtr = gone.mainPtr = &app;
    live.pathName = (char *) ".live";
    gone.pathName = (char *) ".gone";
    // Only live is entered in the table of windows, which is keyed by address. gone keeps a
    // readable path name, so printing ".gone" would betray a %W that skipped the lookup.
    Tcl_CreateHashEntry(&app.winTable, (char *) &live, &isNew);

    Bind("tag", "<Key>", "lappend ran %W");
    ClientData objects[] = {(ClientData) Vorn_GetUid("tag")};
    Key('x', &live, 1, objects);
    Key('y', &gone, 1, objects);
    VornEvent event;
    memset(&event, 0, sizeof(event));
    event.type = VornKeyPress;
    event.window = &gone;	// The event's window died; the bound one lives.
    event.detail = 'z';
    Vorn_BindEvent(table, &event, &live, 1, objects);
    EXPECT_EQ(".live ?? ??", Ran());
    Tcl_DeleteHashTable(&app.winTable);
}

TEST_F(BindTest, NullObjectsMatchNothing) {
    Bind("tag", "a", "lappend ran tag");
    // Nulls stand on both sides of the real object, so skipping one must not end the walk early.
    ClientData objects[] = {nullptr, (ClientData) Vorn_GetUid("tag"), nullptr};
    Key('a', nullptr, 3, objects);
    EXPECT_EQ("tag", Ran());
}

TEST_F(BindTest, DeleteAllBindingsLeavesOtherObjects) {
    for (const char *object : {"one", "two"}) {
	Bind(object, "a", "s");
	Bind(object, "x a", "s");
	Bind(object, "<1>", "s");
    }
    Vorn_DeleteAllBindings(table, (ClientData) Vorn_GetUid("one"));
    // Deleting for an object without bindings must change nothing.
    Vorn_DeleteAllBindings(table, (ClientData) Vorn_GetUid("nosuch"));
    EXPECT_EQ("", All("one"));
    // The newest binding is listed first, and the sequence given as "x a" is printed as "xa".
    EXPECT_EQ("<1> xa a", All("two"));
    ClientData objects[] = {(ClientData) Vorn_GetUid("one"),
	    (ClientData) Vorn_GetUid("two")};
    // Binding the same sequence again replaces the script "s" of the loop above.
    Bind("two", "a", "lappend ran two");
    Key('a', nullptr, 2, objects);
    EXPECT_EQ("two", Ran());

    // Deleting one by one keeps the object's entry with no sequences.
    for (const char *seq : {"a", "x a", "<1>"}) {
	EXPECT_EQ(TCL_OK, Vorn_DeleteBinding(interp, table,
		(ClientData) Vorn_GetUid("two"), seq));
    }
    EXPECT_EQ("", All("two"));
    EXPECT_EQ(nullptr, Vorn_GetBinding(interp, table,
	    (ClientData) Vorn_GetUid("two"), "a"));
    EXPECT_EQ("no binding exists for \"a\"", Result());
}

// Needs no interpreter, so it uses no fixture. L1 and R15 are second names for the codes of F11
// and F35: 0x113 + 24 = 0x12b. Names are case-sensitive, and an unknown one gives -2.
TEST(KeysymTest, NamesAndCodes) {
    struct {
	const char *name;
	int code;
    } rows[] = {
	{"L1", 0x113}, {"F11", 0x113}, {"R15", 0x12b}, {"F35", 0x12b},
	{"a", 0x61}, {"A", 0x41}, {"space", 0x20}, {" ", -2}, {"Space", -2},
	{"f1", -2}, {"BackTab", VC_KEY_BTAB}, {"Suspend", VC_KEY_SUSPEND},
    };
    for (const auto &row : rows) {
	EXPECT_EQ(row.code, Vorn_StringToKeysym(row.name)) << row.name;
    }
    // The way back from a code with two names yields the F name.
    EXPECT_STREQ("F11", Vorn_KeysymToString(0x113, 0));
    EXPECT_STREQ("F35", Vorn_KeysymToString(0x12b, 0));
    // Code 1 has a name only when the second argument is 1. The control names add 0x40 to the
    // code: 1 gives A and 0 gives @.
    EXPECT_EQ(nullptr, Vorn_KeysymToString(1, 0));
    EXPECT_STREQ("Control-A", Vorn_KeysymToString(1, 1));
    EXPECT_STREQ("Control-@", Vorn_KeysymToString(0, 1));
    EXPECT_STREQ("NoSymbol", Vorn_KeysymToString(0x200, 1));
}

}  // namespace
