/*
 * keysym.cpp --
 *
 *	Key symbols: the table that names the key codes of the toolkit (the
 *	curses layer's codes of special keys and the character codes of
 *	ordinary keys), the lookups between names and codes that binding
 *	sequences, %K, the recorder and "curses haskey" use, and the two
 *	key-list services of "curses haskey".
 */

#include <stdio.h>
#include <string.h>

#include "toolkit.h"

/*
 * One key symbol: its name, its code and the terminfo capability of the
 * string the terminal sends for the key (NULL for keys that arrive as
 * the character itself).
 */

typedef struct KeySym {
    const char *name;
    int code;
    const char *capName;
} KeySym;

/*
 * In table order. Codes shared by two rows (Ln with F(n+10), Rn with
 * F(n+20)) are named by the later row.
 */

static const KeySym keySymTable[] = {
    {"BackSpace",	VC_KEY_BACKSPACE,	"kbs"},
    {"Delete",		VC_KEY_DC,		"kdch1"},
    {"Tab",		9,			NULL},
    {"Linefeed",	10,			NULL},
    {"Return",		13,			NULL},
    {"Escape",		27,			NULL},
    {"ASCIIDelete",	127,			NULL},
    {"Home",		VC_KEY_HOME,		"khome"},
    {"Left",		VC_KEY_LEFT,		"kcub1"},
    {"Up",		VC_KEY_UP,		"kcuu1"},
    {"Right",		VC_KEY_RIGHT,		"kcuf1"},
    {"Down",		VC_KEY_DOWN,		"kcud1"},
    {"Prior",		VC_KEY_PPAGE,		"kpp"},
    {"Next",		VC_KEY_NPAGE,		"knp"},
    {"End",		VC_KEY_END,		"kend"},
    {"Begin",		VC_KEY_BEG,		"kbeg"},
    {"Select",		VC_KEY_SELECT,		"kslt"},
    {"Print",		VC_KEY_PRINT,		"kprt"},
    {"Execute",		VC_KEY_COMMAND,		"kcmd"},
    {"Insert",		VC_KEY_IC,		"kich1"},
    {"Undo",		VC_KEY_UNDO,		"kund"},
    {"Redo",		VC_KEY_REDO,		"krdo"},
    {"Menu",		VC_KEY_OPTIONS,		"kopt"},
    {"Find",		VC_KEY_REFERENCE,	"kref"},
    {"BackTab",		VC_KEY_BTAB,		"kcbt"},
    {"Cancel",		VC_KEY_CANCEL,		"kcan"},
    {"Help",		VC_KEY_HELP,		"khlp"},

    {"F1",  VC_KEY_F(1),  "kf1"},  {"F2",  VC_KEY_F(2),  "kf2"},
    {"F3",  VC_KEY_F(3),  "kf3"},  {"F4",  VC_KEY_F(4),  "kf4"},
    {"F5",  VC_KEY_F(5),  "kf5"},  {"F6",  VC_KEY_F(6),  "kf6"},
    {"F7",  VC_KEY_F(7),  "kf7"},  {"F8",  VC_KEY_F(8),  "kf8"},
    {"F9",  VC_KEY_F(9),  "kf9"},  {"F10", VC_KEY_F(10), "kf10"},

    {"L1",  VC_KEY_F(11), "kf11"}, {"F11", VC_KEY_F(11), "kf11"},
    {"L2",  VC_KEY_F(12), "kf12"}, {"F12", VC_KEY_F(12), "kf12"},
    {"L3",  VC_KEY_F(13), "kf13"}, {"F13", VC_KEY_F(13), "kf13"},
    {"L4",  VC_KEY_F(14), "kf14"}, {"F14", VC_KEY_F(14), "kf14"},
    {"L5",  VC_KEY_F(15), "kf15"}, {"F15", VC_KEY_F(15), "kf15"},
    {"L6",  VC_KEY_F(16), "kf16"}, {"F16", VC_KEY_F(16), "kf16"},
    {"L7",  VC_KEY_F(17), "kf17"}, {"F17", VC_KEY_F(17), "kf17"},
    {"L8",  VC_KEY_F(18), "kf18"}, {"F18", VC_KEY_F(18), "kf18"},
    {"L9",  VC_KEY_F(19), "kf19"}, {"F19", VC_KEY_F(19), "kf19"},
    {"L10", VC_KEY_F(20), "kf20"}, {"F20", VC_KEY_F(20), "kf20"},

    {"R1",  VC_KEY_F(21), "kf21"}, {"F21", VC_KEY_F(21), "kf21"},
    {"R2",  VC_KEY_F(22), "kf22"}, {"F22", VC_KEY_F(22), "kf22"},
    {"R3",  VC_KEY_F(23), "kf23"}, {"F23", VC_KEY_F(23), "kf23"},
    {"R4",  VC_KEY_F(24), "kf24"}, {"F24", VC_KEY_F(24), "kf24"},
    {"R5",  VC_KEY_F(25), "kf25"}, {"F25", VC_KEY_F(25), "kf25"},
    {"R6",  VC_KEY_F(26), "kf26"}, {"F26", VC_KEY_F(26), "kf26"},
    {"R7",  VC_KEY_F(27), "kf27"}, {"F27", VC_KEY_F(27), "kf27"},
    {"R8",  VC_KEY_F(28), "kf28"}, {"F28", VC_KEY_F(28), "kf28"},
    {"R9",  VC_KEY_F(29), "kf29"}, {"F29", VC_KEY_F(29), "kf29"},
    {"R10", VC_KEY_F(30), "kf30"}, {"F30", VC_KEY_F(30), "kf30"},
    {"R11", VC_KEY_F(31), "kf31"}, {"F31", VC_KEY_F(31), "kf31"},
    {"R12", VC_KEY_F(32), "kf32"}, {"F32", VC_KEY_F(32), "kf32"},
    {"R13", VC_KEY_F(33), "kf33"}, {"F33", VC_KEY_F(33), "kf33"},
    {"R14", VC_KEY_F(34), "kf34"}, {"F34", VC_KEY_F(34), "kf34"},
    {"R15", VC_KEY_F(35), "kf35"}, {"F35", VC_KEY_F(35), "kf35"},
    {"Suspend",		VC_KEY_SUSPEND,		"kspd"},

    {"space", 0x20, NULL},	{"exclam", 0x21, NULL},
    {"quotedbl", 0x22, NULL},	{"numbersign", 0x23, NULL},
    {"dollar", 0x24, NULL},	{"percent", 0x25, NULL},
    {"ampersand", 0x26, NULL},	{"quoteright", 0x27, NULL},
    {"parenleft", 0x28, NULL},	{"parenright", 0x29, NULL},
    {"asterisk", 0x2a, NULL},	{"plus", 0x2b, NULL},
    {"comma", 0x2c, NULL},	{"minus", 0x2d, NULL},
    {"period", 0x2e, NULL},	{"slash", 0x2f, NULL},
    {"0", 0x30, NULL}, {"1", 0x31, NULL}, {"2", 0x32, NULL},
    {"3", 0x33, NULL}, {"4", 0x34, NULL}, {"5", 0x35, NULL},
    {"6", 0x36, NULL}, {"7", 0x37, NULL}, {"8", 0x38, NULL},
    {"9", 0x39, NULL},
    {"colon", 0x3a, NULL},	{"semicolon", 0x3b, NULL},
    {"less", 0x3c, NULL},	{"equal", 0x3d, NULL},
    {"greater", 0x3e, NULL},	{"question", 0x3f, NULL},
    {"at", 0x40, NULL},
    {"A", 0x41, NULL}, {"B", 0x42, NULL}, {"C", 0x43, NULL},
    {"D", 0x44, NULL}, {"E", 0x45, NULL}, {"F", 0x46, NULL},
    {"G", 0x47, NULL}, {"H", 0x48, NULL}, {"I", 0x49, NULL},
    {"J", 0x4a, NULL}, {"K", 0x4b, NULL}, {"L", 0x4c, NULL},
    {"M", 0x4d, NULL}, {"N", 0x4e, NULL}, {"O", 0x4f, NULL},
    {"P", 0x50, NULL}, {"Q", 0x51, NULL}, {"R", 0x52, NULL},
    {"S", 0x53, NULL}, {"T", 0x54, NULL}, {"U", 0x55, NULL},
    {"V", 0x56, NULL}, {"W", 0x57, NULL}, {"X", 0x58, NULL},
    {"Y", 0x59, NULL}, {"Z", 0x5a, NULL},
    {"bracketleft", 0x5b, NULL}, {"backslash", 0x5c, NULL},
    {"bracketright", 0x5d, NULL}, {"asciicircum", 0x5e, NULL},
    {"underscore", 0x5f, NULL},	{"quoteleft", 0x60, NULL},
    {"a", 0x61, NULL}, {"b", 0x62, NULL}, {"c", 0x63, NULL},
    {"d", 0x64, NULL}, {"e", 0x65, NULL}, {"f", 0x66, NULL},
    {"g", 0x67, NULL}, {"h", 0x68, NULL}, {"i", 0x69, NULL},
    {"j", 0x6a, NULL}, {"k", 0x6b, NULL}, {"l", 0x6c, NULL},
    {"m", 0x6d, NULL}, {"n", 0x6e, NULL}, {"o", 0x6f, NULL},
    {"p", 0x70, NULL}, {"q", 0x71, NULL}, {"r", 0x72, NULL},
    {"s", 0x73, NULL}, {"t", 0x74, NULL}, {"u", 0x75, NULL},
    {"v", 0x76, NULL}, {"w", 0x77, NULL}, {"x", 0x78, NULL},
    {"y", 0x79, NULL}, {"z", 0x7a, NULL},
    {"braceleft", 0x7b, NULL},	{"bar", 0x7c, NULL},
    {"braceright", 0x7d, NULL},	{"asciitilde", 0x7e, NULL},
    {NULL, 0, NULL}
};

/*
 * The lookup tables, built once and kept for the life of the process:
 * name -> row and code -> row.
 */

static int tablesBuilt = 0;
static Tcl_HashTable nameTable;
static Tcl_HashTable codeTable;

/*
 * Builds the name and code lookup tables on the first call; later calls
 * do nothing. A later row with the same code replaces an earlier one in
 * the code table.
 */

static void
InitTables(void)
{
    int isNew;

    if (tablesBuilt) {
	return;
    }
    tablesBuilt = 1;
    Tcl_InitHashTable(&nameTable, TCL_STRING_KEYS);
    Tcl_InitHashTable(&codeTable, TCL_ONE_WORD_KEYS);
    for (const KeySym *ksPtr = keySymTable; ksPtr->name != NULL; ksPtr++) {
	Tcl_HashEntry *hPtr;

	hPtr = Tcl_CreateHashEntry(&nameTable, ksPtr->name, &isNew);
	Tcl_SetHashValue(hPtr, (ClientData) ksPtr);
	hPtr = Tcl_CreateHashEntry(&codeTable,
		(char *) (intptr_t) ksPtr->code, &isNew);
	Tcl_SetHashValue(hPtr, (ClientData) ksPtr);
    }
}

static const KeySym *
RowOfName(const char *name)
{
    Tcl_HashEntry *hPtr;

    InitTables();
    hPtr = Tcl_FindHashEntry(&nameTable, name);
    return (hPtr == NULL) ? NULL : (const KeySym *) Tcl_GetHashValue(hPtr);
}

static const KeySym *
RowOfCode(int code)
{
    Tcl_HashEntry *hPtr;

    InitTables();
    hPtr = Tcl_FindHashEntry(&codeTable, (char *) (intptr_t) code);
    return (hPtr == NULL) ? NULL : (const KeySym *) Tcl_GetHashValue(hPtr);
}

/*
 *----------------------------------------------------------------------
 * Vorn_StringToKeysym --
 *	Returns the code of the key symbol with exactly this name, or -2
 *	when there is none.
 *----------------------------------------------------------------------
 */

int
Vorn_StringToKeysym(const char *name)
{
    const KeySym *ksPtr = RowOfName(name);

    return (ksPtr == NULL) ? -2 : ksPtr->code;
}

/*
 *----------------------------------------------------------------------
 * Vorn_KeysymToString --
 *	Returns the name of a key code. A code without a name gives NULL,
 *	or with fallback set "Control-%c" (code + 64) for 0..31, held in a
 *	static buffer that the next such call overwrites, and "NoSymbol"
 *	for any other code.
 *----------------------------------------------------------------------
 */

const char *
Vorn_KeysymToString(int code, int fallback)
{
    static char buf[16];
    const KeySym *ksPtr = RowOfCode(code);

    if (ksPtr != NULL) {
	return ksPtr->name;
    }
    if (!fallback) {
	return NULL;
    }
    if (code >= 0 && code <= 31) {
	snprintf(buf, sizeof(buf), "Control-%c", code + 64);
	return buf;
    }
    return "NoSymbol";
}

/*
 * Whether the terminal can deliver the key of a row: a key with a
 * capability when the terminal's description has it, a character key
 * always.
 */

static const char *
HasRowKey(const KeySym *ksPtr)
{
    if (ksPtr->capName == NULL) {
	return "1";
    }
    return Vc_HasCapability(ksPtr->capName) ? "1" : "0";
}

/*
 *----------------------------------------------------------------------
 * CursesHasKey --
 *	Answers "curses haskey keySym": "1" when the terminal can deliver
 *	the key, "0" when it cannot. Control-letter names and raw control
 *	characters always answer "1". Returns TCL_OK, or TCL_ERROR with
 *	"invalid key symbol" for anything that names no key.
 *----------------------------------------------------------------------
 */

int
CursesHasKey(Tcl_Interp *interp, const char *arg)
{
    const KeySym *ksPtr;
    size_t length = strlen(arg);

    if (strncmp(arg, "Control-", 8) == 0) {
	char word[8];

	if (sscanf(arg, "Control-%7s", word) == 1 && strlen(word) == 1
		&& word[0] >= 65 && word[0] <= 122) {
	    Tcl_SetResult(interp, (char *) "1", TCL_STATIC);
	    return TCL_OK;
	}
    } else if ((ksPtr = RowOfName(arg)) != NULL) {
	Tcl_SetResult(interp, (char *) HasRowKey(ksPtr), TCL_STATIC);
	return TCL_OK;
    } else if (length == 1) {
	int c = (unsigned char) arg[0];

	if (c >= 2 && c <= 31) {
	    Tcl_SetResult(interp, (char *) "1", TCL_STATIC);
	    return TCL_OK;
	}
	if ((ksPtr = RowOfCode(c)) != NULL) {
	    Tcl_SetResult(interp, (char *) HasRowKey(ksPtr), TCL_STATIC);
	    return TCL_OK;
	}
    }
    Tcl_ResetResult(interp);
    Tcl_AppendResult(interp, "invalid key symbol \"", arg, "\"", NULL);
    return TCL_ERROR;
}

/*
 *----------------------------------------------------------------------
 * CursesListKeys --
 *	Appends every key name to the interpreter result as list elements:
 *	the 31 control keys Control-a to Control-_, then the names of the
 *	key-symbol table in table order. Returns TCL_OK.
 *----------------------------------------------------------------------
 */

int
CursesListKeys(Tcl_Interp *interp)
{
    char buf[16];

    for (int code = 1; code <= 31; code++) {
	int c = code + 64;

	if (c >= 'A' && c <= 'Z') {
	    c += 'a' - 'A';
	}
	snprintf(buf, sizeof(buf), "Control-%c", c);
	Tcl_AppendElement(interp, buf);
    }
    for (const KeySym *ksPtr = keySymTable; ksPtr->name != NULL; ksPtr++) {
	Tcl_AppendElement(interp, ksPtr->name);
    }
    return TCL_OK;
}
