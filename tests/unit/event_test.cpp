// Unit tests of the event dispatcher: window handlers, generic handlers,
// dispatches in progress when handlers or windows die, the window table
// check, the queue of console events, and the barcode subcommand.
// Windows here are bare records in a hand-made application record; no
// screen is started.

#include <gtest/gtest.h>

#include <string.h>
#include <algorithm>
#include <string>
#include <vector>

#include "toolkit.h"

namespace {

std::vector<std::string> calls;

struct Probe;
typedef void (ActionProc)(Probe *probe, VornEvent *eventPtr);

// Client data of a test handler: records its name when called, then
// runs its action.
struct Probe {
    const char *name;
    ActionProc *action;
    void *arg;
    int consume;		// Result of a generic handler.
};

void RecordProc(ClientData clientData, VornEvent *eventPtr) {
    Probe *probe = static_cast<Probe *>(clientData);
    calls.push_back(probe->name);
    if (probe->action != nullptr) {
	probe->action(probe, eventPtr);
    }
}

int GenericRecordProc(ClientData clientData, VornEvent *eventPtr) {
    RecordProc(clientData, eventPtr);
    return static_cast<Probe *>(clientData)->consume;
}

class DispatchTest : public ::testing::Test {
public:
    Tcl_Interp *interp = nullptr;
    VornMainInfo *app = nullptr;
    std::vector<VornWindow *> windows;	// Live fake windows.
    std::vector<Probe *> generics;	// Registered generic probes.

    void SetUp() override {
	Tcl_FindExecutable(nullptr);
	interp = Tcl_CreateInterp();
	app = static_cast<VornMainInfo *>(
		static_cast<void *>(ckalloc(sizeof(VornMainInfo))));
	memset(app, 0, sizeof(VornMainInfo));
	app->interp = interp;
	Tcl_InitHashTable(&app->nameTable, TCL_STRING_KEYS);
	Tcl_InitHashTable(&app->winTable, TCL_ONE_WORD_KEYS);
	app->bindingTable = Vorn_CreateBindingTable(interp);
	app->winPtr = NewWindow(".", nullptr);
	app->topLevPtr = app->winPtr;
	app->focusPtr = app->winPtr;
	vornMainInfoPtr = app;
	calls.clear();
    }

    void TearDown() override {
	for (Probe *probe : generics) {
	    Vorn_DeleteGenericHandler(GenericRecordProc, probe);
	}
	Dispatch(nullptr, VornExpose);	// Frees the deleted generics.
	VornDropQueuedEvents(app);
	while (!windows.empty()) {
	    Kill(windows.back());
	}
	Vorn_DeleteBindingTable(app->bindingTable);
	Tcl_DeleteHashTable(&app->nameTable);
	Tcl_DeleteHashTable(&app->winTable);
	ckfree(reinterpret_cast<char *>(app));
	vornMainInfoPtr = nullptr;
	Tcl_DeleteInterp(interp);
    }

    // A window record entered into both tables, as the window code
    // makes them.
    VornWindow *NewWindow(const char *path, VornWindow *parent) {
	VornWindow *winPtr = static_cast<VornWindow *>(
		static_cast<void *>(ckalloc(sizeof(VornWindow))));
	int isNew;

	memset(winPtr, 0, sizeof(VornWindow));
	winPtr->mainPtr = app;
	winPtr->parentPtr = parent;
	winPtr->nameUid = Vorn_GetUid(strrchr(path, '.') + (parent ? 1 : 0));
	winPtr->classUid = Vorn_GetUid("Frame");
	winPtr->optionLevel = -1;
	winPtr->width = winPtr->height = 1;
	if (parent == nullptr) {
	    winPtr->flags = VORN_TOPLEVEL;
	    winPtr->focusPtr = winPtr;
	} else if (parent->lastChildPtr == nullptr) {
	    parent->childList = parent->lastChildPtr = winPtr;
	} else {
	    parent->lastChildPtr->nextPtr = winPtr;
	    parent->lastChildPtr = winPtr;
	}
	Tcl_HashEntry *hPtr = Tcl_CreateHashEntry(&app->nameTable, path, &isNew);
	Tcl_SetHashValue(hPtr, winPtr);
	winPtr->pathName = static_cast<char *>(
		Tcl_GetHashKey(&app->nameTable, hPtr));
	Tcl_CreateHashEntry(&app->winTable, reinterpret_cast<char *>(winPtr),
		&isNew);
	windows.push_back(winPtr);
	return winPtr;
    }

    // What window destruction does to the dispatcher's view: the
    // handlers go, the window leaves the tables, the record is freed.
    void Kill(VornWindow *winPtr) {
	VornEventDeadWindow(winPtr);
	Tcl_DeleteHashEntry(Tcl_FindHashEntry(&app->winTable,
		reinterpret_cast<char *>(winPtr)));
	Tcl_DeleteHashEntry(Tcl_FindHashEntry(&app->nameTable,
		winPtr->pathName));
	for (VornWindow *w : windows) {
	    if (w->parentPtr == winPtr) {
		w->parentPtr = nullptr;
	    }
	    if (w->childList == winPtr) {
		w->childList = nullptr;
		w->lastChildPtr = nullptr;
	    }
	}
	windows.erase(std::find(windows.begin(), windows.end(), winPtr));

	// Tcl's allocator keeps freed blocks intact and hides them from the
	// address sanitizer: poison the record so that a later use crashes.
	memset(winPtr, 0x5a, sizeof(VornWindow));
	ckfree(reinterpret_cast<char *>(winPtr));
    }

    void Dispatch(VornWindow *winPtr, int type) {
	VornEvent event;

	memset(&event, 0, sizeof(event));
	event.type = type;
	event.window = winPtr;
	Vorn_HandleEvent(app, &event);
    }

    void AddGeneric(Probe *probe) {
	Vorn_CreateGenericHandler(GenericRecordProc, probe);
	generics.push_back(probe);
    }
};

typedef std::vector<std::string> Calls;

// The fixture of the running test, for the probes' actions.
DispatchTest *current;

TEST_F(DispatchTest, SameProcAndDataRegisteredTwiceRunsOnceWithLastMask) {
    VornWindow *w = NewWindow(".a", app->winPtr);
    Probe a = {"a", nullptr, nullptr, 0}, b = {"b", nullptr, nullptr, 0};

    Vorn_CreateEventHandler(w, VornKeyPress, RecordProc, &a);
    Vorn_CreateEventHandler(w, VornMap, RecordProc, &b);
    Vorn_CreateEventHandler(w, VornMap | VornExpose, RecordProc, &a);

    Dispatch(w, VornMap);
    EXPECT_EQ(calls, (Calls{"a", "b"}));	// a kept its place.
    calls.clear();
    Dispatch(w, VornKeyPress);
    EXPECT_TRUE(calls.empty());
    Dispatch(w, VornExpose);
    EXPECT_EQ(calls, (Calls{"a"}));
}

TEST_F(DispatchTest, DeleteNeedsTheSameMask) {
    VornWindow *w = NewWindow(".a", app->winPtr);
    Probe a = {"a", nullptr, nullptr, 0};

    Vorn_CreateEventHandler(w, VornMap | VornExpose, RecordProc, &a);
    Vorn_DeleteEventHandler(w, VornMap, RecordProc, &a);
    Dispatch(w, VornMap);
    EXPECT_EQ(calls, (Calls{"a"}));

    Vorn_DeleteEventHandler(w, VornMap | VornExpose, RecordProc, &a);
    calls.clear();
    Dispatch(w, VornMap);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(w->handlerList, nullptr);
}

void DeleteArgHandler(Probe *probe, VornEvent *eventPtr) {
    Vorn_DeleteEventHandler(eventPtr->window, VornMap, RecordProc, probe->arg);
}

TEST_F(DispatchTest, HandlerDeletedByItsPredecessorIsNotCalled) {
    VornWindow *w = NewWindow(".a", app->winPtr);
    Probe b = {"b", nullptr, nullptr, 0}, c = {"c", nullptr, nullptr, 0};
    Probe a = {"a", DeleteArgHandler, &b, 0};

    Vorn_CreateEventHandler(w, VornMap, RecordProc, &a);
    Vorn_CreateEventHandler(w, VornMap, RecordProc, &b);
    Vorn_CreateEventHandler(w, VornMap, RecordProc, &c);
    Dispatch(w, VornMap);
    EXPECT_EQ(calls, (Calls{"a", "c"}));
    calls.clear();
    Dispatch(w, VornMap);
    EXPECT_EQ(calls, (Calls{"a", "c"}));
}

void KillWindow(Probe *, VornEvent *eventPtr) {
    current->Kill(eventPtr->window);
}

// The killing handler frees the record, so a dispatch that touched the
// window afterwards (a later handler, the bindings) shows up under the
// address sanitizer.
TEST_F(DispatchTest, HandlerKillingItsWindowStopsLaterHandlers) {
    VornWindow *w = NewWindow(".a", app->winPtr);
    Probe a = {"a", KillWindow, nullptr, 0}, b = {"b", nullptr, nullptr, 0};

    current = this;
    Vorn_CreateEventHandler(w, VornMap, RecordProc, &a);
    Vorn_CreateEventHandler(w, VornMap, RecordProc, &b);
    Dispatch(w, VornMap);
    EXPECT_EQ(calls, (Calls{"a"}));
}

void SendDestroy(Probe *, VornEvent *eventPtr) {
    current->Dispatch(eventPtr->window, VornDestroy);
}

TEST_F(DispatchTest, WindowKilledInNestedDispatchStopsOuterDispatch) {
    VornWindow *w = NewWindow(".a", app->winPtr);
    Probe a = {"a", SendDestroy, nullptr, 0};
    Probe d = {"d", KillWindow, nullptr, 0};
    Probe b = {"b", nullptr, nullptr, 0};

    current = this;
    Vorn_CreateEventHandler(w, VornMap, RecordProc, &a);
    Vorn_CreateEventHandler(w, VornDestroy, RecordProc, &d);
    Vorn_CreateEventHandler(w, VornMap | VornDestroy, RecordProc, &b);
    Dispatch(w, VornMap);
    EXPECT_EQ(calls, (Calls{"a", "d"}));
}

TEST_F(DispatchTest, EventsForWindowsNotInTheTableAreDropped) {
    VornWindow *w = NewWindow(".a", app->winPtr);
    Probe a = {"a", nullptr, nullptr, 0}, g = {"g", nullptr, nullptr, 0};

    Vorn_CreateEventHandler(w, VornMap, RecordProc, &a);
    AddGeneric(&g);
    Tcl_DeleteHashEntry(Tcl_FindHashEntry(&app->winTable,
	    reinterpret_cast<char *>(w)));

    Dispatch(w, VornMap);
    Dispatch(nullptr, VornKeyPress);
    EXPECT_EQ(calls, (Calls{"g", "g"}));	// Generic handlers see both.

    int isNew;
    Tcl_CreateHashEntry(&app->winTable, reinterpret_cast<char *>(w), &isNew);
    calls.clear();
    Dispatch(w, VornMap);
    EXPECT_EQ(calls, (Calls{"g", "a"}));
}

TEST_F(DispatchTest, GenericHandlerConsumingAnEventEndsTheDispatch) {
    VornWindow *w = NewWindow(".a", app->winPtr);
    Probe g1 = {"g1", nullptr, nullptr, 1}, g2 = {"g2", nullptr, nullptr, 0};
    Probe a = {"a", nullptr, nullptr, 0};

    Vorn_CreateEventHandler(w, VornKeyPress, RecordProc, &a);
    AddGeneric(&g1);
    AddGeneric(&g2);
    Dispatch(w, VornKeyPress);
    EXPECT_EQ(calls, (Calls{"g1"}));

    g1.consume = 0;
    calls.clear();
    Dispatch(w, VornKeyPress);
    EXPECT_EQ(calls, (Calls{"g1", "g2", "a"}));
}

void DeleteArgGeneric(Probe *probe, VornEvent *) {
    Vorn_DeleteGenericHandler(GenericRecordProc, probe->arg);
}

TEST_F(DispatchTest, GenericHandlerDeletedDuringDispatchIsSkipped) {
    Probe g2 = {"g2", nullptr, nullptr, 0}, g3 = {"g3", nullptr, nullptr, 0};
    Probe g1 = {"g1", DeleteArgGeneric, &g2, 0};

    AddGeneric(&g1);
    AddGeneric(&g2);
    AddGeneric(&g3);
    Dispatch(app->winPtr, VornMap);
    EXPECT_EQ(calls, (Calls{"g1", "g3"}));
    calls.clear();
    Dispatch(app->winPtr, VornMap);
    EXPECT_EQ(calls, (Calls{"g1", "g3"}));
}

void DeleteSelfThenNest(Probe *probe, VornEvent *) {
    Vorn_DeleteGenericHandler(GenericRecordProc, probe);
    current->Dispatch(nullptr, VornExpose);
    current->AddGeneric(static_cast<Probe *>(probe->arg));
}

// A generic handler that deletes itself, dispatches again and adds a
// handler, all from inside its call. The nested dispatch must not free
// the record the outer one stands on; if it did, the new handler would
// take over the freed block and cut the outer dispatch short.
TEST_F(DispatchTest, DeletedGenericHandlerIsFreedOnlyOutsideGenericHandlers) {
    Probe g3 = {"g3", nullptr, nullptr, 0};
    Probe g1 = {"g1", DeleteSelfThenNest, &g3, 0};
    Probe g2 = {"g2", nullptr, nullptr, 0};

    current = this;
    AddGeneric(&g1);
    AddGeneric(&g2);
    Dispatch(app->winPtr, VornMap);
    EXPECT_EQ(calls, (Calls{"g1", "g2", "g2", "g3"}));	// One g2 nested.
    calls.clear();
    Dispatch(app->winPtr, VornMap);
    Dispatch(app->winPtr, VornMap);
    EXPECT_EQ(calls, (Calls{"g2", "g3", "g2", "g3"}));
}

TEST_F(DispatchTest, QueuedEventsWaitForWindowEventsAndCanBeDropped) {
    VornWindow *w = NewWindow(".a", app->winPtr);
    Probe a = {"a", nullptr, nullptr, 0};
    VornEvent event;

    Vorn_CreateEventHandler(w, VornKeyPress, RecordProc, &a);
    memset(&event, 0, sizeof(event));
    event.type = VornKeyPress;
    event.window = w;
    VornQueueEvent(app, &event);
    event.type = VornMap;			// The queue holds a copy.

    EXPECT_EQ(Tcl_ServiceEvent(TCL_FILE_EVENTS), 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Tcl_ServiceEvent(TCL_WINDOW_EVENTS), 1);
    EXPECT_EQ(calls, (Calls{"a"}));

    calls.clear();
    event.type = VornKeyPress;
    VornQueueEvent(app, &event);
    VornQueueEvent(app, &event);
    VornDropQueuedEvents(app);
    EXPECT_EQ(Tcl_ServiceEvent(TCL_WINDOW_EVENTS), 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(DispatchTest, QueuedEventOfAGoneApplicationIsServedButNotDispatched) {
    VornWindow *w = NewWindow(".a", app->winPtr);
    Probe a = {"a", nullptr, nullptr, 0};
    VornEvent event;

    Vorn_CreateEventHandler(w, VornKeyPress, RecordProc, &a);
    memset(&event, 0, sizeof(event));
    event.type = VornKeyPress;
    event.window = w;
    VornQueueEvent(app, &event);
    vornMainInfoPtr = nullptr;
    EXPECT_EQ(Tcl_ServiceEvent(TCL_WINDOW_EVENTS), 1);
    vornMainInfoPtr = app;
    EXPECT_EQ(Tcl_ServiceEvent(TCL_WINDOW_EVENTS), 0);
    EXPECT_TRUE(calls.empty());
}

// The barcode subcommand, run as a sequence of command lines; each row
// gives the words after "curses barcode", the expected code and result.
struct BarcodeStep {
    std::vector<const char *> words;
    int code;
    const char *result;
};

const char usage[] = "bad or wrong # args: should be \"curses barcode ?off?\" "
	"or \"curses barcode startChar endChar ?timeout?\"";

TEST_F(DispatchTest, BarcodeSubcommand) {
    const BarcodeStep steps[] = {
	{{}, TCL_OK, ""},
	{{"2", "y"}, TCL_ERROR, "expected integer but got \"y\""},
	{{}, TCL_OK, ""},				// Still off.
	{{"2", "3", "10"}, TCL_OK, ""},
	{{}, TCL_OK, "2 3 1000"},			// Small time-out ignored.
	{{"4", "5", "200"}, TCL_OK, ""},
	{{}, TCL_OK, "4 5 200"},
	{{"6", "7"}, TCL_OK, ""},
	{{}, TCL_OK, "6 7 200"},			// Time-out kept.
	{{"6", "7", "51"}, TCL_OK, ""},
	{{}, TCL_OK, "6 7 51"},
	{{"on"}, TCL_ERROR, usage},
	{{"1", "2", "3", "4"}, TCL_ERROR, usage},
	{{"off"}, TCL_OK, ""},
	{{}, TCL_OK, ""},
	{{"off"}, TCL_OK, ""},				// Off twice is harmless.
    };

    for (const BarcodeStep &step : steps) {
	std::vector<const char *> argv = {"curses", "barcode"};
	std::string line = "barcode";

	for (const char *word : step.words) {
	    argv.push_back(word);
	    line += std::string(" ") + word;
	}
	Tcl_ResetResult(interp);
	EXPECT_EQ(CursesBarcodeCmd(app->winPtr, interp,
		static_cast<int>(argv.size()), argv.data()), step.code) << line;
	EXPECT_STREQ(Tcl_GetStringResult(interp), step.result) << line;
    }
    EXPECT_FALSE(app->flags & VORN_BARCODE_MODE);
    EXPECT_EQ(app->barcodePtr, nullptr);
}

TEST_F(DispatchTest, BarcodeDataOnlyWhileABarcodeIsRead) {
    const char *argv[] = {"curses", "barcode", "2", "3"};

    EXPECT_EQ(VornGetBarcodeData(app), nullptr);
    ASSERT_EQ(CursesBarcodeCmd(app->winPtr, interp, 4, argv), TCL_OK);
    EXPECT_EQ(VornGetBarcodeData(app), nullptr);	// Idle reader.

    VornBarcode *bPtr = app->barcodePtr;
    memset(bPtr->buf, 'x', sizeof(bPtr->buf));
    bPtr->pos = 3;
    bPtr->len = 3;
    EXPECT_STREQ(VornGetBarcodeData(app), "xxx");
    memset(bPtr->buf, 'x', sizeof(bPtr->buf));
    bPtr->pos = 400;					// Overflowed text
    bPtr->len = 2 * VORN_BARCODE_MAX;			// of 2-byte characters.
    EXPECT_EQ(strlen(VornGetBarcodeData(app)), 2u * VORN_BARCODE_MAX);
    VornBarcodeOff(app);
    EXPECT_EQ(VornGetBarcodeData(app), nullptr);
}

}  // namespace
