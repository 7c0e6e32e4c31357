/*
 * toolkit.h --
 *
 *	The chief header of the Vorn toolkit: the application and window
 *	records, the event record and handler types, uids and value types,
 *	and the public Vorn_ procedures that the core, the widgets and the
 *	shell share. Everything that touches the terminal goes through the
 *	curses layer declared in vcurses.h.
 */

#ifndef VORN_TOOLKIT_H
#define VORN_TOOLKIT_H

#include <limits.h>
#include <tcl.h>
#include "vcurses.h"

#define VORN_VERSION "8.6"

struct VornMainInfo;
struct VornWindow;
struct VornEventHandler;
struct VornBindingTable;
struct VornBarcode;
struct VornGeomMgr;

/*
 * ------------------------------------------------------------------------
 * Uids (uid.cpp): interned strings compared by address.
 * ------------------------------------------------------------------------
 */

typedef const char *VornUid;

extern VornUid	Vorn_GetUid(const char *string);

/*
 * ------------------------------------------------------------------------
 * Values (get.cpp): colours, attributes, anchors, justification,
 * coordinates; colour pairs (colorPair.cpp).
 * ------------------------------------------------------------------------
 */

typedef int VornAnchor;
#define VORN_ANCHOR_N		0
#define VORN_ANCHOR_NE		1
#define VORN_ANCHOR_E		2
#define VORN_ANCHOR_SE		3
#define VORN_ANCHOR_S		4
#define VORN_ANCHOR_SW		5
#define VORN_ANCHOR_W		6
#define VORN_ANCHOR_NW		7
#define VORN_ANCHOR_CENTER	8

typedef int VornJustify;
#define VORN_JUSTIFY_LEFT	0
#define VORN_JUSTIFY_RIGHT	1
#define VORN_JUSTIFY_CENTER	2
#define VORN_JUSTIFY_FILL	3

extern int	Vorn_GetColor(Tcl_Interp *interp, const char *string, int *colorPtr);
extern const char *Vorn_NameOfColor(int color);
extern int	Vorn_GetAttr(Tcl_Interp *interp, const char *string, int *attrPtr);
extern char *	Vorn_NameOfAttr(int attr);
extern int	Vorn_GetPair(struct VornWindow *winPtr, int fg, int bg);
extern int	Vorn_GetAnchor(Tcl_Interp *interp, const char *string,
		    VornAnchor *anchorPtr);
extern const char *Vorn_NameOfAnchor(VornAnchor anchor);
extern int	Vorn_GetJustify(Tcl_Interp *interp, const char *string,
		    VornJustify *justifyPtr);
extern const char *Vorn_NameOfJustify(VornJustify justify);
extern int	Vorn_GetInt(Tcl_Interp *interp, const char *string,
		    int *intPtr);
extern int	Vorn_GetCoord(Tcl_Interp *interp, struct VornWindow *winPtr,
		    const char *string, int *intPtr);

/*
 * ------------------------------------------------------------------------
 * Graphic characters (gchar.cpp) and borders (border.cpp).
 * ------------------------------------------------------------------------
 */

/*
 * A parsed border option: the text as given (also its printed form) and
 * the cell values of upper-left corner, top edge, upper-right corner,
 * right edge, lower-right corner, bottom edge, lower-left corner and left
 * edge, in that order.
 */

typedef struct VornBorder {
    char *name;
    int chars[8];
} VornBorder;

extern int	Vorn_GetGChar(Tcl_Interp *interp, const char *name,
		    int *valuePtr);
extern int	Vorn_SetGChar(Tcl_Interp *interp, const char *name, int value);
extern int	VornGCharByIndex(int index);
extern VornBorder *Vorn_GetBorder(Tcl_Interp *interp, const char *string);
extern void	Vorn_FreeBorder(VornBorder *borderPtr);
extern const char *Vorn_NameOfBorder(VornBorder *borderPtr);
extern void	Vorn_DrawBorder(struct VornWindow *winPtr,
		    VornBorder *borderPtr, int x, int y, int width,
		    int height);

/*
 * ------------------------------------------------------------------------
 * Events (event.cpp, input.cpp).
 * ------------------------------------------------------------------------
 */

#define VornKeyPress		0x1
#define VornButtonPress		0x2
#define VornButtonRelease	0x4
#define VornUnmap		0x10
#define VornMap			0x20
#define VornExpose		0x40
#define VornDestroy		0x80
#define VornFocusIn		0x100
#define VornFocusOut		0x200
#define VornBarCode		0x10000000

/*
 * The event record: seven words. For key events words 3 and 4 are
 * hasChar and ch; for button events they are x and y.
 */

typedef struct VornEvent {
    int type;
    struct VornWindow *window;
    int detail;
    union {
	int hasChar;
	int x;
    } u3;
    union {
	int ch;			/* Low 16 bits: the typed character. */
	int y;
    } u4;
    int rootX;
    int rootY;
} VornEvent;

#define VornEventHasChar(e)	((e)->u3.hasChar)
#define VornEventChar(e)	((Tcl_UniChar) ((e)->u4.ch & 0xffff))
#define VornEventX(e)		((e)->u3.x)
#define VornEventY(e)		((e)->u4.y)

typedef void (VornEventProc) (ClientData clientData, VornEvent *eventPtr);
typedef int (VornGenericProc) (ClientData clientData, VornEvent *eventPtr);

typedef struct VornEventHandler {
    int mask;
    VornEventProc *proc;
    ClientData clientData;
    struct VornEventHandler *next;
} VornEventHandler;

/*
 * A barcode keeps at most VORN_BARCODE_MAX characters; on a UTF-8
 * terminal each is one up to 0xFF, two bytes at most in the interpreter's
 * encoding.
 */

#define VORN_BARCODE_MAX	255
#define VORN_BARCODE_SIZE	(2 * VORN_BARCODE_MAX + 2)

typedef struct VornBarcode {
    Tcl_TimerToken timer;
    int timeout;
    int startChar;
    int endChar;
    int pos;			/* Characters read, bytes with a terminal
				 * encoding; -1 while no barcode is read. */
    int len;			/* Bytes of text in buf. */
    char buf[VORN_BARCODE_SIZE];
} VornBarcode;

extern void	Vorn_CreateEventHandler(struct VornWindow *winPtr, int mask,
		    VornEventProc *proc, ClientData clientData);
extern void	Vorn_DeleteEventHandler(struct VornWindow *winPtr, int mask,
		    VornEventProc *proc, ClientData clientData);
extern void	Vorn_CreateGenericHandler(VornGenericProc *proc,
		    ClientData clientData);
extern void	Vorn_DeleteGenericHandler(VornGenericProc *proc,
		    ClientData clientData);
extern void	Vorn_HandleEvent(struct VornMainInfo *mainPtr,
		    VornEvent *eventPtr);
extern void	VornEventDeadWindow(struct VornWindow *winPtr);
extern void	VornInputProc(ClientData clientData, int mask);
extern void	VornInputReset(struct VornMainInfo *mainPtr);
extern void	VornQueueEvent(struct VornMainInfo *mainPtr,
		    VornEvent *eventPtr);
extern void	VornQueueFocusEvent(struct VornMainInfo *mainPtr,
		    VornEvent *eventPtr);
extern int	VornQueuedEventProc(Tcl_Event *evPtr, int flags);
extern void	VornDropQueuedEvents(struct VornMainInfo *mainPtr);
extern const char *VornGetBarcodeData(struct VornMainInfo *mainPtr);
extern void	VornBarcodeOff(struct VornMainInfo *mainPtr);
extern int	CursesBarcodeCmd(ClientData clientData, Tcl_Interp *interp,
		    int argc, const char *argv[]);

/*
 * ------------------------------------------------------------------------
 * Windows and the application record (window.cpp).
 * ------------------------------------------------------------------------
 */

typedef struct VornWindow {
    VcWindow *window;		/* Curses window, exactly while mapped. */
    struct VornWindow *childList;	/* First (top-most) child. */
    struct VornWindow *lastChildPtr;	/* Last (bottom-most) child. */
    struct VornWindow *parentPtr;
    struct VornWindow *nextPtr;		/* Next sibling. */
    struct VornWindow *nextTopLevPtr;	/* Next lower toplevel. */
    struct VornMainInfo *mainPtr;
    char *pathName;		/* Key of the path-name table entry. */
    VornUid nameUid;
    VornUid classUid;
    VornEventHandler *handlerList;
    ClientData *tagPtr;		/* Explicit binding tags, or NULL. */
    int numTags;
    struct VornWindow *focusPtr;	/* Toplevel: last focus inside it. */
    const struct VornGeomMgr *geomMgrPtr;
    ClientData geomData;
    int reqWidth, reqHeight;
    int optionLevel;
    int x, y;			/* Relative to parent; screen for toplevel. */
    int width, height;
    int fg, bg, attr;
    int flags;
    struct VornWindow *prevPtr;	/* Private: previous sibling. */
} VornWindow;

/* Window flags. */

#define VORN_MAPPED		0x1
#define VORN_BORDER		0x2
#define VORN_TOPLEVEL		0x4
#define VORN_SHOW_CURSOR	0x8
#define VORN_ALREADY_DEAD	0x20
#define VORN_DESTROY_SENT	0x1000	/* Private: Destroy event delivered. */

typedef struct VornMainInfo {
    VornWindow *winPtr;		/* The main window ".". */
    Tcl_Interp *interp;
    Tcl_HashTable nameTable;	/* Path name -> VornWindow. */
    Tcl_HashTable winTable;	/* Live windows -> serial number. */
    VornWindow *topLevPtr;	/* Toplevel stack, top-most first. */
    VornWindow *focusPtr;
    struct VornBindingTable *bindingTable;
    ClientData optionRootPtr;
    int maxWidth, maxHeight;
    int refreshCount;
    int refreshDelay;
    double lastRefresh;
    Tcl_TimerToken refreshTimer;
    VornBarcode *barcodePtr;
    int flags;
    Tcl_Encoding encoding;	/* NULL: the terminal speaks UTF-8. */
} VornMainInfo;

/* Application flags. */

#define VORN_COLOR_SCREEN	0x1
#define VORN_REVERSE_KLUDGE	0x2
#define VORN_MOUSE_ON		0x4
#define VORN_MOUSE_REPORTS	0x8
#define VORN_REFRESH_TIMER	0x10
#define VORN_BARCODE_MODE	0x20
#define VORN_NO_CLEAR		0x40

/*
 * Positions and sizes are ints that scripts may set to anything, so sums
 * of them are taken in 64 bits and cut back into the int range.
 */

typedef long long VornCells;

static inline int
VornClampCells(VornCells value)
{
    return (value > INT_MAX) ? INT_MAX : (value < INT_MIN) ? INT_MIN
	    : (int) value;
}

/*
 * The geometry managers hand the window operations positions and sizes
 * within VORN_MAX_COORD cells of 0, far beyond any screen, so that the
 * window code's sums of a position, a size and a few ancestors stay
 * small.
 */

#define VORN_MAX_COORD	(INT_MAX / 4)

static inline int
VornClampCoord(VornCells value)
{
    return (value > VORN_MAX_COORD) ? VORN_MAX_COORD
	    : (value < -VORN_MAX_COORD) ? -VORN_MAX_COORD : (int) value;
}

/* Passed to Vorn_ResizeWindow: check the stored size again. */

#define VORN_RESIZE_RECHECK	(-12345)

extern VornMainInfo *vornMainInfoPtr;
extern VornUid vornNormalUid;
extern VornUid vornDisabledUid;
extern VornUid vornActiveUid;

extern VornWindow *Vorn_CreateMainWindow(Tcl_Interp *interp,
		    const char *className);
extern VornWindow *Vorn_MainWindow(Tcl_Interp *interp);
extern VornWindow *Vorn_CreateWindow(Tcl_Interp *interp, VornWindow *parent,
		    const char *name, int toplevel);
extern VornWindow *Vorn_CreateWindowFromPath(Tcl_Interp *interp,
		    VornWindow *anyWindow, const char *pathName, int toplevel);
extern VornWindow *Vorn_NameToWindow(Tcl_Interp *interp,
		    const char *pathName, VornWindow *anyWindow);
extern void	Vorn_DestroyWindow(VornWindow *winPtr);
extern void	Vorn_MapWindow(VornWindow *winPtr);
extern void	Vorn_UnmapWindow(VornWindow *winPtr);
extern void	Vorn_MoveWindow(VornWindow *winPtr, int x, int y);
extern void	Vorn_ResizeWindow(VornWindow *winPtr, int width, int height);
extern int	Vorn_RestackWindow(VornWindow *winPtr, int aboveBelow,
		    VornWindow *other);
extern void	Vorn_SetWindowAttr(VornWindow *winPtr, int fg, int bg,
		    int attr);
extern void	Vorn_GetRootGeometry(VornWindow *winPtr, int *xPtr, int *yPtr,
		    int *widthPtr, int *heightPtr);
extern void	Vorn_SetClass(VornWindow *winPtr, const char *className);
extern VornWindow *VornToplevelOf(VornWindow *winPtr);
extern void	VornFitMainWindow(VornMainInfo *mainPtr);

/*
 * ------------------------------------------------------------------------
 * Screen refresh (refresh.cpp).
 * ------------------------------------------------------------------------
 */

extern void	Vorn_EventuallyRefresh(VornWindow *winPtr);
extern void	Vorn_ShowCursor(VornWindow *winPtr, int on);
extern VornWindow *Vorn_GetWindowAt(VornMainInfo *mainPtr, int *xPtr,
		    int *yPtr, int topOnly);
extern void	Vorn_ClearToEol(VornWindow *winPtr, int x, int y);
extern void	Vorn_ClearToBot(VornWindow *winPtr, int x, int y);
extern void	VornCancelRefresh(VornMainInfo *mainPtr);

/*
 * ------------------------------------------------------------------------
 * Focus (focus.cpp).
 * ------------------------------------------------------------------------
 */

extern void	Vorn_SetFocus(VornWindow *winPtr);
extern void	UpdateToplevelFocus(VornWindow *topMost);

/*
 * ------------------------------------------------------------------------
 * Bindings (bind.cpp, bindCmd.cpp) and the option database (option.cpp).
 * ------------------------------------------------------------------------
 */

typedef struct VornBindingTable VornBindingTable;

extern VornBindingTable *Vorn_CreateBindingTable(Tcl_Interp *interp);
extern void	Vorn_DeleteBindingTable(VornBindingTable *bindPtr);
extern void	Vorn_DeleteAllBindings(VornBindingTable *bindPtr,
		    ClientData object);
extern int	Vorn_CreateBinding(Tcl_Interp *interp,
		    VornBindingTable *bindPtr, ClientData object,
		    const char *eventString, const char *script, int append);
extern int	Vorn_DeleteBinding(Tcl_Interp *interp,
		    VornBindingTable *bindPtr, ClientData object,
		    const char *eventString);
extern const char *Vorn_GetBinding(Tcl_Interp *interp,
		    VornBindingTable *bindPtr, ClientData object,
		    const char *eventString);
extern void	Vorn_GetAllBindings(Tcl_Interp *interp,
		    VornBindingTable *bindPtr, ClientData object);
extern void	Vorn_BindEvent(VornBindingTable *bindPtr, VornEvent *eventPtr,
		    VornWindow *winPtr, int numObjects, ClientData *objectPtr);
extern void	VornBindWindowEvent(VornWindow *winPtr, VornEvent *eventPtr);
extern void	VornBindDeadWindow(VornBindingTable *bindPtr,
		    VornWindow *winPtr);
extern void	VornFreeBindTags(VornWindow *winPtr);

/* Key symbols (keysym.cpp). */

extern int	Vorn_StringToKeysym(const char *name);
extern const char *Vorn_KeysymToString(int code, int fallback);
extern int	CursesHasKey(Tcl_Interp *interp, const char *arg);
extern int	CursesListKeys(Tcl_Interp *interp);
extern void	VornOptionDeadWindow(VornWindow *winPtr);
extern void	VornOptionClassChanged(VornWindow *winPtr);
extern VornUid	Vorn_GetOption(VornWindow *winPtr, const char *name,
		    const char *className);

/*
 * ------------------------------------------------------------------------
 * Configuration engine (config.cpp): option tables of widgets.
 * ------------------------------------------------------------------------
 */

typedef int (VornOptionParseProc) (ClientData clientData, Tcl_Interp *interp,
		    VornWindow *winPtr, const char *value, char *widgRec,
		    int offset);
typedef const char *(VornOptionPrintProc) (ClientData clientData,
		    VornWindow *winPtr, char *widgRec, int offset,
		    Tcl_FreeProc **freeProcPtr);

typedef struct VornCustomOption {
    VornOptionParseProc *parse;
    VornOptionPrintProc *print;
    ClientData clientData;
} VornCustomOption;

/*
 * One row of an option table. The names and the default are turned into
 * uids the first time the table is used; the table ends with a row of
 * type VORN_CONFIG_END. A row with a NULL optionName continues the row
 * before it: it receives the same value.
 */

typedef struct VornConfigSpec {
    int type;
    const char *optionName;
    const char *databaseName;
    const char *databaseClass;
    const char *defaultValue;
    int fieldOffset;
    int rowFlags;
    VornCustomOption *custom;
} VornConfigSpec;

/* Type codes. */

#define VORN_CONFIG_BOOLEAN	1
#define VORN_CONFIG_INT		2
#define VORN_CONFIG_DOUBLE	3
#define VORN_CONFIG_STRING	4
#define VORN_CONFIG_UID		5
#define VORN_CONFIG_COLOR	6
#define VORN_CONFIG_BORDER	7
#define VORN_CONFIG_JUSTIFY	8
#define VORN_CONFIG_ANCHOR	9
#define VORN_CONFIG_SYNONYM	10
#define VORN_CONFIG_WINDOW	11
#define VORN_CONFIG_COORD	12
#define VORN_CONFIG_ATTR	13
#define VORN_CONFIG_CUSTOM	14
#define VORN_CONFIG_END		15

/* Row flags; widget kinds from VORN_CONFIG_USER_BIT up. */

#define VORN_CONFIG_COLOR_ONLY		0x1
#define VORN_CONFIG_MONO_ONLY		0x2
#define VORN_CONFIG_NULL_OK		0x4
#define VORN_CONFIG_DONT_SET_DEFAULT	0x8
#define VORN_CONFIG_OPTION_SPECIFIED	0x10
#define VORN_CONFIG_INITIALIZED		0x20
#define VORN_CONFIG_USER_BIT		0x100

/* Flags of the callers. */

#define VORN_CONFIG_ARGV_ONLY		0x1

extern int	Vorn_ConfigureWidget(Tcl_Interp *interp, VornWindow *winPtr,
		    VornConfigSpec *table, int argc, const char *argv[],
		    char *widgRec, int flags);
extern int	Vorn_ConfigureInfo(Tcl_Interp *interp, VornWindow *winPtr,
		    VornConfigSpec *table, char *widgRec,
		    const char *argvName, int flags);
extern int	Vorn_ConfigureValue(Tcl_Interp *interp, VornWindow *winPtr,
		    VornConfigSpec *table, char *widgRec,
		    const char *argvName, int flags);
extern void	Vorn_FreeOptions(VornConfigSpec *table, char *widgRec,
		    int needFlags);

/*
 * ------------------------------------------------------------------------
 * Geometry managers (geom/geometry.cpp).
 * ------------------------------------------------------------------------
 */

typedef void (VornGeomRequestProc) (ClientData clientData,
		    VornWindow *winPtr);
typedef void (VornGeomLostSlaveProc) (ClientData clientData,
		    VornWindow *winPtr);

typedef struct VornGeomMgr {
    const char *name;
    VornGeomRequestProc *requestProc;
    VornGeomLostSlaveProc *lostSlaveProc;
} VornGeomMgr;

extern void	Vorn_ManageGeometry(VornWindow *winPtr,
		    const VornGeomMgr *mgrPtr, ClientData clientData);
extern void	Vorn_GeometryRequest(VornWindow *winPtr, int reqWidth,
		    int reqHeight);
extern void	Vorn_SetInternalBorder(VornWindow *winPtr, int on);
extern void	Vorn_MaintainGeometry(VornWindow *slave, VornWindow *master,
		    int x, int y, int width, int height);
extern void	Vorn_UnmaintainGeometry(VornWindow *slave, VornWindow *master);
extern void	VornPlaceSlave(VornWindow *winPtr, int x, int y, int width,
		    int height, const int *abortPtr);

/*
 * ------------------------------------------------------------------------
 * Text in character cells (chars.cpp): measuring, drawing and underlining
 * UTF-8 strings; the display encodings "ISO8859" and "IBM437". Parsing of
 * xview/yview arguments (scroll.cpp); command scripts run from a private
 * copy (globalEval.cpp).
 * ------------------------------------------------------------------------
 */

/* Text flags of Vorn_MeasureChars, Vorn_DisplayChars, Vorn_UnderlineChars. */

#define VORN_BREAK_WORDS	0x1
#define VORN_TAKE_ONE		0x2
#define VORN_TAKE_PARTIAL	0x4
#define VORN_NEWLINE_PLAIN	0x8
#define VORN_TABS_ZERO		0x10
#define VORN_FILL_REST		0x20

/* Results of Vorn_GetScrollInfo. */

#define VORN_SCROLL_TO_FRACTION	1
#define VORN_SCROLL_BY_PAGES	2
#define VORN_SCROLL_BY_UNITS	3
#define VORN_SCROLL_BAD		4

/*
 * Positions are cells of the curses window (x a column, y a row); tab
 * stops lie every eight cells from tabOrigin. A negative byte count means
 * the whole string, up to its NUL.
 */

extern int	VornSetEncoding(Tcl_Interp *interp, const char *name);
extern int	VornGetEncoding(Tcl_Interp *interp);
extern int	Vorn_MeasureChars(VornMainInfo *mainPtr, const char *source,
		    int maxBytes, int startX, int maxX, int tabOrigin,
		    int flags, int *nextXPtr, int *nextBytesPtr);
extern void	Vorn_DisplayChars(VornMainInfo *mainPtr, VcWindow *win,
		    const char *string, int numBytes, int x, int y,
		    int tabOrigin, int flags);
extern void	Vorn_UnderlineChars(VornMainInfo *mainPtr, VcWindow *win,
		    const char *string, int numBytes, int x, int y,
		    int tabOrigin, int flags, int firstChar, int lastChar);
extern int	Vorn_GetScrollInfo(Tcl_Interp *interp, int argc,
		    const char *argv[], double *dblPtr, int *intPtr);
extern int	Vorn_GlobalEvalCopy(Tcl_Interp *interp, const char *script);

/*
 * ------------------------------------------------------------------------
 * Widgets (widgets/).
 * ------------------------------------------------------------------------
 */

extern int	InitFrame(Tcl_Interp *interp, VornWindow *winPtr, int argc,
		    const char *argv[]);

/*
 * ------------------------------------------------------------------------
 * Commands. String-argument command procedures, client data the main
 * window.
 * ------------------------------------------------------------------------
 */

extern int	Vorn_BellCmd(ClientData, Tcl_Interp *, int, const char *[]);
extern int	Vorn_BindCmd(ClientData, Tcl_Interp *, int, const char *[]);
extern int	Vorn_BindtagsCmd(ClientData, Tcl_Interp *, int, const char *[]);
extern int	Vorn_ButtonCmd(ClientData, Tcl_Interp *, int, const char *[]);
extern int	Vorn_CursesCmd(ClientData, Tcl_Interp *, int, const char *[]);
extern int	Vorn_DestroyCmd(ClientData, Tcl_Interp *, int, const char *[]);
extern int	Vorn_EntryCmd(ClientData, Tcl_Interp *, int, const char *[]);
extern int	Vorn_ExitCmd(ClientData, Tcl_Interp *, int, const char *[]);
extern int	Vorn_FrameCmd(ClientData, Tcl_Interp *, int, const char *[]);
extern int	Vorn_FocusCmd(ClientData, Tcl_Interp *, int, const char *[]);
extern int	Vorn_GridCmd(ClientData, Tcl_Interp *, int, const char *[]);
extern int	Vorn_ListboxCmd(ClientData, Tcl_Interp *, int, const char *[]);
extern int	Vorn_LowerCmd(ClientData, Tcl_Interp *, int, const char *[]);
extern int	Vorn_MenuCmd(ClientData, Tcl_Interp *, int, const char *[]);
extern int	Vorn_MenubuttonCmd(ClientData, Tcl_Interp *, int, const char *[]);
extern int	Vorn_MessageCmd(ClientData, Tcl_Interp *, int, const char *[]);
extern int	Vorn_OptionCmd(ClientData, Tcl_Interp *, int, const char *[]);
extern int	Vorn_PackCmd(ClientData, Tcl_Interp *, int, const char *[]);
extern int	Vorn_PlaceCmd(ClientData, Tcl_Interp *, int, const char *[]);
extern int	Vorn_RaiseCmd(ClientData, Tcl_Interp *, int, const char *[]);
extern int	Vorn_RecorderCmd(ClientData, Tcl_Interp *, int, const char *[]);
extern int	Vorn_ScrollbarCmd(ClientData, Tcl_Interp *, int, const char *[]);
extern int	Vorn_TkwaitCmd(ClientData, Tcl_Interp *, int, const char *[]);
extern int	Vorn_TextCmd(ClientData, Tcl_Interp *, int, const char *[]);
extern int	Vorn_TreeCmd(ClientData, Tcl_Interp *, int, const char *[]);
extern int	Vorn_UpdateCmd(ClientData, Tcl_Interp *, int, const char *[]);
extern int	Vorn_WinfoCmd(ClientData, Tcl_Interp *, int, const char *[]);
extern int	UninstalledCmd(ClientData, Tcl_Interp *, int, const char *[]);

/* Test hook of the recorder: when set, the clock in milliseconds that
 * it measures pauses with. */
extern Tcl_WideInt (*vornRecorderClock)(void);
/* Parses one event or pause line of a replay file ("<" first): 0 for
 * an error (message in interp), 1 for nothing to replay, 2 for a pause
 * (*delayPtr), 3 for an event (*eventPtr, and *pathPtr to free). */
extern int	VornParseReplayLine(Tcl_Interp *interp, VornMainInfo *mainPtr,
		    const char *line, VornEvent *eventPtr, int *delayPtr,
		    char **pathPtr);
extern void	VornInstallReplacements(Tcl_Interp *interp,
		    VornMainInfo *mainPtr);

/*
 * ------------------------------------------------------------------------
 * Start-up (main.cpp).
 * ------------------------------------------------------------------------
 */

extern void	VornInstallNotifier(void);
extern void	Vorn_Main(int argc, char **argv, Tcl_AppInitProc *appInitProc);
extern int	Vorn_Init(Tcl_Interp *interp);
extern void	Vorn_MainLoop(void);

/*
 * Internal consistency checks, compiled in debug builds only. A failure
 * ends the program through the interpreter's panic.
 */

#ifdef VORN_DEBUG
#define VORN_ASSERT(cond, func) \
    do { if (!(cond)) Tcl_Panic("%s: assertion failed: %s", func, #cond); } while (0)
#else
#define VORN_ASSERT(cond, func) ((void) 0)
#endif

#endif /* VORN_TOOLKIT_H */
