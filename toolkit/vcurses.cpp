/*
 * vcurses.cpp --
 *
 *	The curses layer on ncursesw: the only file that includes the host's
 *	curses header. It starts the screen with newterm (so an unknown
 *	terminal is reported instead of ending the process), draws cells
 *	through the wide-character functions, maps the toolkit's colour
 *	numbers, attribute bits and key codes to and from ncurses' own,
 *	keeps the curses windows the toolkit gives up for reuse, and
 *	owns the terminal state that must be given back on every way out
 *	(mouse reporting, cursor visibility, keypad mode, the alternate
 *	screen and the tty modes, also from SIGTERM, SIGHUP, SIGINT, SIGQUIT
 *	and an abort) and brought back on every return from a suspension.
 */

#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#define NCURSES_WIDECHAR 1

#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <locale.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <wchar.h>

#include <tcl.h>

#include "vcurses.h"

/*
 * ncurses waits this long after a lone escape byte for the rest of a key
 * sequence; its default of one second would hold the Escape key.
 */

#define ESCAPE_DELAY_MS 30

/* The terminal type used when TERM is unset or empty. */

#define FALLBACK_TERM "vt100"

static SCREEN *screen = NULL;
static volatile sig_atomic_t ended = 1;
static volatile sig_atomic_t mouseOn = 0;
static int mouseSuspended = 0;	/* Mouse reporting was on at Vc_Suspend. */
static unsigned long updateCount = 0;

/*
 * Set when the terminal speaks a single-byte encoding instead of UTF-8:
 * the screen then runs in the C locale, where a cell's character 0x80 to
 * 0xFF goes to the terminal as that byte.
 */

static int byteTerminal = 0;

/*
 * Saved for the emergency restore, which may run in a signal handler:
 * the tty modes from before the screen started and the terminal's own
 * sequences that reset the keypad, leave the alternate screen and show
 * the cursor.
 */

static struct termios savedModes;
static int haveSavedModes = 0;
static char restoreSeq[256];
static size_t restoreLen = 0;

static int resizePipe[2] = {-1, -1};
static int atexitDone = 0;

/*
 * Set by Vc_KeepScreenAtEnd: the next Vc_End leaves the last screen's text
 * on the terminal's normal screen.
 */

static int keepScreen = 0;

/*
 * Deleting or resizing a curses window costs ncurses a walk over all the
 * windows of its screen, so that destroying or resizing n windows would
 * cost n squared. Windows given up wait in a pool instead, kept by their
 * size, until a window of that size is asked for again: a resize takes a
 * window of the new size and gives up the old one, and neither step
 * walks the list. The pool holds at most twice as many cells as the
 * live windows ever held at once (peakCells), enough for every window
 * to be resized and then destroyed, while its memory stays in proportion
 * to what the program has used; a window beyond that is deleted. The
 * screen's end frees the pooled windows with the screen.
 */

typedef struct PooledWindow {
    WINDOW *win;
    struct PooledWindow *next;	/* Next pooled window of the same size. */
} PooledWindow;

/*
 * Sizes at or beyond are never pooled; a terminal's size never reaches
 * it, nor does any window that ncurses fits to one.
 */

#define POOL_DIM_LIMIT	0x10000

static Tcl_HashTable poolTable;	/* Size key -> stack of PooledWindow. */
static int poolReady = 0;
static long pooledCells = 0;	/* Cells of the pooled windows. */
static long liveCells = 0;	/* Cells of the windows handed out. */
static long peakCells = 0;	/* Most liveCells has been. */

static void	DrainPool(int refile);

/* Values pushed back by Vc_UngetKey, or waiting to be read (LIFO). */

static int pending[16];
static int numPending = 0;

/* Values given by Vc_FeedKeys, read while no screen runs. */

static const int *feed = NULL;
static int feedCount = 0;

/*
 * Key codes: ncurses' constant and the toolkit's code.
 */

typedef struct KeyMap {
    int ncursesKey;
    int vcKey;
} KeyMap;

static const KeyMap keyMap[] = {
    {KEY_DOWN, VC_KEY_DOWN},	   {KEY_UP, VC_KEY_UP},
    {KEY_LEFT, VC_KEY_LEFT},	   {KEY_RIGHT, VC_KEY_RIGHT},
    {KEY_HOME, VC_KEY_HOME},	   {KEY_BACKSPACE, VC_KEY_BACKSPACE},
    {KEY_DC, VC_KEY_DC},	   {KEY_IC, VC_KEY_IC},
    {KEY_NPAGE, VC_KEY_NPAGE},	   {KEY_PPAGE, VC_KEY_PPAGE},
    {KEY_PRINT, VC_KEY_PRINT},	   {KEY_BTAB, VC_KEY_BTAB},
    {KEY_BEG, VC_KEY_BEG},	   {KEY_CANCEL, VC_KEY_CANCEL},
    {KEY_COMMAND, VC_KEY_COMMAND}, {KEY_END, VC_KEY_END},
    {KEY_HELP, VC_KEY_HELP},	   {KEY_OPTIONS, VC_KEY_OPTIONS},
    {KEY_REDO, VC_KEY_REDO},	   {KEY_REFERENCE, VC_KEY_REFERENCE},
    {KEY_SELECT, VC_KEY_SELECT},   {KEY_SUSPEND, VC_KEY_SUSPEND},
    {KEY_UNDO, VC_KEY_UNDO},	   {KEY_ENTER, '\r'},
    {0, 0}
};

/*
 * Colour numbers: the toolkit's (index) to ncurses' (value). The mapping
 * exchanges blue with red and cyan with yellow, so it is its own inverse.
 */

static const short colorMap[8] = {
    COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
    COLOR_RED, COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE
};

static inline WINDOW *
W(VcWindow *win)
{
    return (WINDOW *) win;
}

/*
 *----------------------------------------------------------------------
 * HostAttrs --
 *	Returns the ncurses attribute bits of a cell's attribute bits; the
 *	pair and the alternate character set are handled by the callers.
 *----------------------------------------------------------------------
 */

static attr_t
HostAttrs(VcCell cell)
{
    attr_t a = 0;

    if (cell & VC_A_UNDERLINE) a |= WA_UNDERLINE;
    if (cell & VC_A_REVERSE)   a |= WA_REVERSE;
    if (cell & VC_A_BLINK)     a |= WA_BLINK;
    if (cell & VC_A_BOLD)      a |= WA_BOLD;
    return a;
}

/*
 * Returns the terminal's string for a terminfo capability, or NULL when
 * its description has none (absent, cancelled or not a string).
 */

static const char *
TermString(const char *name)
{
    const char *s = tigetstr((char *) name);

    return (s == (char *) -1) ? NULL : s;
}

/*
 *----------------------------------------------------------------------
 * SaveRestoreSequence --
 *	Builds, while the screen is running, the bytes that give the
 *	terminal back in a hurry: attributes off, cursor keys and keypad
 *	out of application mode, alternate screen left, cursor shown. The
 *	cursor comes last: leaving the alternate screen brings back, on
 *	some terminals, the cursor mode saved on entering it. Kept for the
 *	signal handlers and the panic path.
 *----------------------------------------------------------------------
 */

static void
AppendCap(const char *name)
{
    const char *s = TermString(name);

    if (s != NULL) {
	size_t n = strlen(s);
	if (restoreLen + n < sizeof(restoreSeq)) {
	    memcpy(restoreSeq + restoreLen, s, n);
	    restoreLen += n;
	}
    }
}

static void
SaveRestoreSequence(void)
{
    restoreLen = 0;
    AppendCap("sgr0");
    AppendCap("rmkx");
    AppendCap("rmcup");
    AppendCap("cnorm");
}

static void
WriteAll(const char *buf, size_t len)
{
    while (len > 0) {
	ssize_t n = write(1, buf, len);
	if (n < 0) {
	    if (errno == EINTR) continue;
	    return;
	}
	buf += n;
	len -= (size_t) n;
    }
}

/*
 *----------------------------------------------------------------------
 * Vc_EmergencyRestore --
 *	Gives the terminal back without ncurses' help: mouse reporting off,
 *	keypad reset, alternate screen left, cursor shown, tty modes as
 *	they were. Uses only async-signal-safe calls. Does nothing once
 *	the screen ended.
 *----------------------------------------------------------------------
 */

void
Vc_EmergencyRestore(void)
{
    static const char mouseOff[] = "\033[?1000l";

    if (ended) {
	return;
    }
    ended = 1;
    if (mouseOn) {
	WriteAll(mouseOff, sizeof(mouseOff) - 1);
	mouseOn = 0;
    }
    WriteAll(restoreSeq, restoreLen);
    if (haveSavedModes) {
	tcsetattr(0, TCSADRAIN, &savedModes);
    }
}

static void
FatalSignalHandler(int sig)
{
    Vc_EmergencyRestore();
    signal(sig, SIG_DFL);
    raise(sig);
}

static void
ResizeSignalHandler(int)
{
    int saved = errno;
    if (resizePipe[1] >= 0) {
	char c = 'w';
	ssize_t n = write(resizePipe[1], &c, 1);
	(void) n;
    }
    errno = saved;
}

/*
 * Installs handler for sig unless the process was started with sig
 * ignored (by nohup or a job-control shell, say): that choice of the
 * parent stands, so that an ignored SIGHUP lets a closed terminal end
 * the program through its empty reads.
 */

static void
CatchUnlessIgnored(int sig, struct sigaction *saPtr)
{
    struct sigaction old;

    if (sigaction(sig, NULL, &old) == 0 && !(old.sa_flags & SA_SIGINFO)
	    && old.sa_handler == SIG_IGN) {
	return;
    }
    sigaction(sig, saPtr, NULL);
}

/*
 *----------------------------------------------------------------------
 * InstallSignalHandlers --
 *	SIGTERM, SIGHUP, SIGINT, SIGQUIT and SIGABRT restore the terminal
 *	and then end the process as the signal would; SIGWINCH is turned
 *	into a readable byte on the resize pipe, so that the event loop
 *	learns of a size change even while no key arrives. Installed before
 *	the screen starts, so that ncurses leaves SIGINT, SIGTERM and
 *	SIGWINCH to us (its own SIGINT handler would leave mouse reporting
 *	on). SIGTERM, SIGHUP, SIGINT and SIGQUIT stay ignored when the
 *	process was started with them ignored. SIGABRT is caught all the
 *	same, since abort() ends the process whatever its parent chose, and
 *	so is SIGWINCH: ignoring it is its default action, so a parent that
 *	ignores it asks for nothing, and the screen must follow the
 *	terminal's size.
 *----------------------------------------------------------------------
 */

static void
InstallSignalHandlers(void)
{
    struct sigaction sa;

    if (resizePipe[0] < 0 && pipe(resizePipe) == 0) {
	for (int i = 0; i < 2; i++) {
	    fcntl(resizePipe[i], F_SETFL,
		    fcntl(resizePipe[i], F_GETFL) | O_NONBLOCK);
	    fcntl(resizePipe[i], F_SETFD, FD_CLOEXEC);
	}
    }
    memset(&sa, 0, sizeof(sa));
    sigfillset(&sa.sa_mask);
    sa.sa_handler = FatalSignalHandler;
    CatchUnlessIgnored(SIGTERM, &sa);
    CatchUnlessIgnored(SIGHUP, &sa);
    CatchUnlessIgnored(SIGINT, &sa);
    CatchUnlessIgnored(SIGQUIT, &sa);
    sigaction(SIGABRT, &sa, NULL);
    sa.sa_handler = ResizeSignalHandler;
    sa.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &sa, NULL);
}

/*
 *----------------------------------------------------------------------
 * Vc_Start --
 *	Starts the screen on standard input and output. Returns VC_OK, or
 *	VC_ERR when the terminal cannot be driven (nothing is left set up).
 *----------------------------------------------------------------------
 */

int
Vc_Start(void)
{
    const char *term = getenv("TERM");

    if (screen != NULL) {
	return VC_ERR;
    }
    /*
     * Only the character type: ncursesw needs it to speak UTF-8, and the
     * interpreter's number formatting must stay as it is. A byte terminal
     * gets the C locale, in which every byte is one character.
     */

    setlocale(LC_CTYPE, byteTerminal ? "C" : "");
    haveSavedModes = (tcgetattr(0, &savedModes) == 0);
    InstallSignalHandlers();
    if (term == NULL || *term == '\0') {
	term = FALLBACK_TERM;
    }
    screen = newterm((char *) term, stdout, stdin);
    if (screen == NULL) {
	return VC_ERR;
    }
    set_term(screen);
    set_escdelay(ESCAPE_DELAY_MS);
    if (byteTerminal) {
	/* Bytes 0x80 to 0xFF are printed as themselves, not as M-x. */
	use_legacy_coding(2);
    }
    if (!atexitDone) {
	/* Whatever ends the process, the terminal is given back. */
	atexit(Vc_EmergencyRestore);
	atexitDone = 1;
    }
    ended = 0;
    numPending = 0;
    SaveRestoreSequence();
    return VC_OK;
}

/*
 *----------------------------------------------------------------------
 * ScreenText --
 *	Returns the text of the screen as it was last shown (curscr), in
 *	the terminal's encoding, in a malloc'd string: one line per row,
 *	trailing blanks and blank rows at the end left out. A graphic
 *	character is written between the terminal's own switches into and
 *	out of its line-drawing set. Returns NULL when nothing is shown;
 *	else *bottomPtr is the offset of the bottom row's line in the
 *	string, or -1 when that row is blank.
 *----------------------------------------------------------------------
 */

static void
AppendBytes(char **bufPtr, size_t *lenPtr, size_t *sizePtr, const char *bytes,
	size_t n)
{
    if (*bufPtr == NULL) {
	return;
    }
    if (*lenPtr + n + 1 > *sizePtr) {
	size_t size = 2 * (*sizePtr) + n + 1;
	char *bigger = (char *) realloc(*bufPtr, size);

	if (bigger == NULL) {
	    free(*bufPtr);
	    *bufPtr = NULL;
	    return;
	}
	*bufPtr = bigger;
	*sizePtr = size;
    }
    memcpy(*bufPtr + *lenPtr, bytes, n);
    *lenPtr += n;
    (*bufPtr)[*lenPtr] = '\0';
}

static char *
ScreenText(long *bottomPtr)
{
    const char *smacs = TermString("smacs");
    const char *rmacs = TermString("rmacs");
    size_t size = 256, len = 0, keep = 0;
    char *buf = (char *) malloc(size);
    int y, x;

    if (buf == NULL) {
	return NULL;
    }
    buf[0] = '\0';
    *bottomPtr = -1;
    for (y = 0; y < LINES && buf != NULL; y++) {
	size_t lineStart = len, lineKeep = len;

	for (x = 0; x < COLS && buf != NULL; x++) {
	    cchar_t cc;
	    wchar_t wch[CCHARW_MAX + 1];
	    attr_t attrs;
	    short pair;
	    char mb[MB_LEN_MAX * (CCHARW_MAX + 1) + 1];
	    size_t n = 0;
	    int width;

	    if (mvwin_wch(curscr, y, x, &cc) == ERR
		    || getcchar(&cc, wch, &attrs, &pair, NULL) == ERR
		    || wch[0] == 0) {
		wch[0] = L' ';
		wch[1] = 0;
		attrs = 0;
	    }
	    width = wcwidth(wch[0]);
	    if (attrs & A_ALTCHARSET) {
		if (smacs != NULL && rmacs != NULL && wch[0] < 0x80) {
		    AppendBytes(&buf, &len, &size, smacs, strlen(smacs));
		    mb[0] = (char) wch[0];
		    AppendBytes(&buf, &len, &size, mb, 1);
		    AppendBytes(&buf, &len, &size, rmacs, strlen(rmacs));
		} else {
		    AppendBytes(&buf, &len, &size, "+", 1);
		}
		lineKeep = len;
		continue;
	    }
	    if (byteTerminal) {
		mb[n++] = (wch[0] <= 0xff) ? (char) wch[0] : '?';
	    } else {
		mbstate_t state;

		memset(&state, 0, sizeof(state));
		for (int i = 0; wch[i] != 0 && i < CCHARW_MAX; i++) {
		    size_t k = wcrtomb(mb + n, wch[i], &state);

		    if (k == (size_t) -1) {
			if (i == 0) {
			    mb[n++] = '?';
			}
			break;
		    }
		    n += k;
		}
	    }
	    AppendBytes(&buf, &len, &size, mb, n);
	    if (!(n == 1 && mb[0] == ' ')) {
		lineKeep = len;
	    }
	    if (width == 2) {
		/* The right half of a wide character is not a cell of its own. */
		x++;
	    }
	}
	if (buf == NULL) {
	    break;
	}
	len = lineKeep;
	if (len > lineStart) {
	    keep = len + 2;
	    if (y == LINES - 1) {
		*bottomPtr = (long) lineStart;
	    }
	}
	AppendBytes(&buf, &len, &size, "\r\n", 2);
    }
    if (buf != NULL) {
	buf[keep] = '\0';
	if (keep == 0) {
	    free(buf);
	    buf = NULL;
	}
    }
    return buf;
}

/*
 *----------------------------------------------------------------------
 * WriteKeptText --
 *	Called after endwin, with the screen's text from ScreenText. When
 *	the terminal has an alternate screen (curses left it, and with it
 *	the toolkit's screen) the text is written onto the normal screen. A
 *	terminal without one still shows the screen, but curses has put the
 *	cursor on the bottom row and may have blanked it: that row is
 *	written again and the screen moved up one line, so that nothing is
 *	lost under the shell's prompt.
 *----------------------------------------------------------------------
 */

static void
WriteKeptText(const char *text, long bottom)
{
    const char *rmcup = TermString("rmcup");

    fflush(stdout);
    if (rmcup != NULL && rmcup[0] != '\0') {
	WriteAll("\r", 1);
	WriteAll(text, strlen(text));
    } else if (bottom >= 0) {
	WriteAll("\r", 1);
	WriteAll(text + bottom, strlen(text + bottom));
    }
}

/*
 *----------------------------------------------------------------------
 * Vc_KeepScreenAtEnd --
 *	Says whether the next Vc_End leaves the last screen's text visible
 *	(1) or lets the terminal take back its normal screen as it was (0).
 *----------------------------------------------------------------------
 */

void
Vc_KeepScreenAtEnd(int keep)
{
    keepScreen = keep ? 1 : 0;
}

/*
 *----------------------------------------------------------------------
 * Vc_End --
 *	Ends the screen: ncurses restores the tty modes, shows the cursor
 *	and leaves the alternate screen. Mouse reporting is switched off by
 *	the toolkit before. Safe to call more than once.
 *----------------------------------------------------------------------
 */

void
Vc_End(void)
{
    char *keepText = NULL;
    long bottom = -1;

    if (screen == NULL) {
	return;
    }
    if (mouseOn) {
	/* Whoever ends the screen, mouse reporting does not outlive it. */
	Vc_SetMouseReporting(0);
    }
    mouseSuspended = 0;
    if (keepScreen) {
	keepText = ScreenText(&bottom);
    }
    if (!isendwin()) {
	endwin();
    }
    if (keepText != NULL) {
	WriteKeptText(keepText, bottom);
	free(keepText);
    }
    keepScreen = 0;
    delscreen(screen);
    DrainPool(0);
    liveCells = peakCells = 0;
    screen = NULL;
    ended = 1;
    mouseOn = 0;
    numPending = 0;
}

/*
 * Shows the terminal cursor at once, behind curses' back: curses keeps
 * the visibility it last set, and sets it again on its return.
 */

static void
ShowCursorNow(void)
{
    const char *cnorm = TermString("cnorm");

    if (cnorm != NULL) {
	fflush(stdout);
	WriteAll(cnorm, strlen(cnorm));
    }
}

/*
 * Leaves curses mode for a while; the next update returns to it (see
 * BeginUpdate). The cursor is shown once more after endwin: leaving the
 * alternate screen brings back, on some terminals, the cursor mode saved
 * on entering it, which may have been a hidden cursor.
 */

void
Vc_Suspend(void)
{
    if (screen != NULL && !isendwin()) {
	if (mouseOn) {
	    Vc_SetMouseReporting(0);
	    mouseSuspended = 1;
	}
	endwin();
	ShowCursorNow();
    }
}

/*
 *----------------------------------------------------------------------
 * Vc_SetByteTerminal --
 *	Tells the layer, before Vc_Start, whether the terminal takes the
 *	bytes of a single-byte encoding (1) or UTF-8 (0).
 *----------------------------------------------------------------------
 */

void
Vc_SetByteTerminal(int on)
{
    byteTerminal = on ? 1 : 0;
}

/*
 * Makes reading from win wait for input (on 0) or not (on 1).
 */

void
Vc_NoDelay(VcWindow *win, int on)
{
    if (screen != NULL && win != NULL) {
	nodelay(W(win), on ? TRUE : FALSE);
    }
}

void Vc_Raw(void)	{ raw(); }
void Vc_NoEcho(void)	{ noecho(); }
void Vc_NoNl(void)	{ nonl(); }
void Vc_Beep(void)	{ beep(); }
int  Vc_Lines(void)	{ return LINES; }
int  Vc_Cols(void)	{ return COLS; }
int  Vc_BaudRate(void)	{ return baudrate(); }
VcWindow *Vc_Stdscr(void) { return (VcWindow *) stdscr; }

void
Vc_CursSet(int visible)
{
    curs_set(visible ? 1 : 0);
}

/*
 *----------------------------------------------------------------------
 * Vc_SetWindowModes --
 *	The five modes every toolkit window gets: insert/delete line on,
 *	no scrolling, keypad translation, no waiting for input, 8-bit input.
 *----------------------------------------------------------------------
 */

void
Vc_SetWindowModes(VcWindow *win)
{
    idlok(W(win), TRUE);
    scrollok(W(win), FALSE);
    keypad(W(win), TRUE);
    nodelay(W(win), TRUE);
    meta(W(win), TRUE);
}

static const char *
PoolKey(int nlines, int ncols)
{
    return (const char *) ((uintptr_t) nlines * POOL_DIM_LIMIT
	    + (uintptr_t) ncols);
}

static void
AddLiveCells(long cells)
{
    liveCells += cells;
    if (liveCells > peakCells) {
	peakCells = liveCells;
    }
}

/*
 * Files a pool record under its window's present size, on top of the
 * stack for that size.
 */

static void
FileWindow(PooledWindow *pwPtr)
{
    int nlines = getmaxy(pwPtr->win), ncols = getmaxx(pwPtr->win);
    Tcl_HashEntry *hPtr;
    int isNew;

    if (!poolReady) {
	Tcl_InitHashTable(&poolTable, TCL_ONE_WORD_KEYS);
	poolReady = 1;
    }
    hPtr = Tcl_CreateHashEntry(&poolTable, PoolKey(nlines, ncols), &isNew);
    pwPtr->next = isNew ? NULL : (PooledWindow *) Tcl_GetHashValue(hPtr);
    Tcl_SetHashValue(hPtr, pwPtr);
    pooledCells += (long) nlines * ncols;
}

/*
 *----------------------------------------------------------------------
 * DrainPool --
 *	Takes every window out of the pool. With refile set each is filed
 *	again under the size it has now; else its record is freed (the
 *	window itself went with its screen).
 *----------------------------------------------------------------------
 */

static void
DrainPool(int refile)
{
    PooledWindow *all = NULL;
    Tcl_HashSearch search;

    if (!poolReady) {
	return;
    }
    for (Tcl_HashEntry *hPtr = Tcl_FirstHashEntry(&poolTable, &search);
	    hPtr != NULL; hPtr = Tcl_NextHashEntry(&search)) {
	PooledWindow *pwPtr = (PooledWindow *) Tcl_GetHashValue(hPtr);

	while (pwPtr != NULL) {
	    PooledWindow *next = pwPtr->next;

	    pwPtr->next = all;
	    all = pwPtr;
	    pwPtr = next;
	}
    }
    Tcl_DeleteHashTable(&poolTable);
    Tcl_InitHashTable(&poolTable, TCL_ONE_WORD_KEYS);
    pooledCells = 0;
    while (all != NULL) {
	PooledWindow *next = all->next;

	if (refile) {
	    FileWindow(all);
	} else {
	    ckfree(all);
	}
	all = next;
    }
}

/*
 *----------------------------------------------------------------------
 * Vc_NewWin --
 *	Returns a blank window of the given size at the given screen
 *	position, with normal attributes and its cursor in the corner, or
 *	NULL when it would not lie wholly on the screen. A window of that
 *	size from the pool is taken before a new one is made; it keeps the
 *	input modes it had, which for a toolkit window are always those of
 *	Vc_SetWindowModes.
 *----------------------------------------------------------------------
 */

VcWindow *
Vc_NewWin(int nlines, int ncols, int y, int x)
{
    Tcl_HashEntry *hPtr = NULL;
    PooledWindow *pwPtr;
    WINDOW *w;

    if (poolReady && nlines > 0 && ncols > 0 && nlines < POOL_DIM_LIMIT
	    && ncols < POOL_DIM_LIMIT) {
	hPtr = Tcl_FindHashEntry(&poolTable, PoolKey(nlines, ncols));
    }
    if (hPtr == NULL) {
	w = newwin(nlines, ncols, y, x);
	if (w != NULL) {
	    AddLiveCells((long) nlines * ncols);
	}
	return (VcWindow *) w;
    }
    pwPtr = (PooledWindow *) Tcl_GetHashValue(hPtr);
    w = pwPtr->win;
    if (mvwin(w, y, x) == ERR) {
	return NULL;
    }
    if (pwPtr->next == NULL) {
	Tcl_DeleteHashEntry(hPtr);
    } else {
	Tcl_SetHashValue(hPtr, pwPtr->next);
    }
    ckfree(pwPtr);
    pooledCells -= (long) nlines * ncols;
    AddLiveCells((long) nlines * ncols);
    wattr_set(w, A_NORMAL, 0, NULL);
    werase(w);
    wmove(w, 0, 0);
    return (VcWindow *) w;
}

/*
 *----------------------------------------------------------------------
 * Vc_DelWin --
 *	Gives up a window made by Vc_NewWin: it goes to the pool, unless
 *	the pool is full, when it is deleted. Nothing for NULL or once the
 *	screen has ended (its windows went with it).
 *----------------------------------------------------------------------
 */

void
Vc_DelWin(VcWindow *win)
{
    WINDOW *w = W(win);
    PooledWindow *pwPtr;
    int nlines, ncols;
    long cells;

    if (w == NULL || screen == NULL) {
	return;
    }
    nlines = getmaxy(w);
    ncols = getmaxx(w);
    cells = (long) nlines * ncols;
    liveCells = (liveCells > cells) ? liveCells - cells : 0;
    if (nlines >= POOL_DIM_LIMIT || ncols >= POOL_DIM_LIMIT
	    || pooledCells + cells > 2 * peakCells) {
	delwin(w);
	return;
    }
    pwPtr = (PooledWindow *) ckalloc(sizeof(PooledWindow));
    pwPtr->win = w;
    FileWindow(pwPtr);
}

int Vc_MvWin(VcWindow *win, int y, int x)  { return mvwin(W(win), y, x); }
void Vc_TouchWin(VcWindow *win)		    { touchwin(W(win)); }
int Vc_WMove(VcWindow *win, int y, int x)  { return wmove(W(win), y, x); }
void Vc_WClear(VcWindow *win)		    { wclear(W(win)); }
void Vc_WNoutRefresh(VcWindow *win)	    { wnoutrefresh(W(win)); }
int Vc_GetMaxX(VcWindow *win)		    { return getmaxx(W(win)); }
int Vc_GetMaxY(VcWindow *win)		    { return getmaxy(W(win)); }
int Vc_GetCurX(VcWindow *win)		    { return getcurx(W(win)); }
int Vc_GetCurY(VcWindow *win)		    { return getcury(W(win)); }

/*
 *----------------------------------------------------------------------
 * BeginUpdate, EndUpdate --
 *	Wrap every call that writes the screen to the terminal. The first
 *	such call after a suspension returns to curses mode: ncurses
 *	brings back the tty modes, the alternate screen and the cursor's
 *	visibility, but not the keypad mode, which endwin switched off for
 *	the shell; nor does it know of mouse reporting. BeginUpdate tells
 *	whether this update is such a return and shows the cursor first, so
 *	that the alternate screen is entered with a visible cursor and
 *	leaving it at the end shows the cursor again. EndUpdate then sets
 *	the modes of stdscr once more (which sends the terminal its keypad
 *	and meta sequences) and switches mouse reporting back on.
 *----------------------------------------------------------------------
 */

static int
BeginUpdate(void)
{
    if (screen == NULL || !isendwin()) {
	return 0;
    }
    ShowCursorNow();
    return 1;
}

static void
EndUpdate(int returned)
{
    updateCount++;
    if (!returned) {
	return;
    }
    Vc_SetWindowModes((VcWindow *) stdscr);
    if (mouseSuspended) {
	mouseSuspended = 0;
	Vc_SetMouseReporting(1);
    }
}

void
Vc_WRefresh(VcWindow *win)
{
    int returned = BeginUpdate();

    wrefresh(W(win));
    EndUpdate(returned);
}

void
Vc_DoUpdate(void)
{
    int returned = BeginUpdate();

    doupdate();
    EndUpdate(returned);
}

void
Vc_RepaintAll(void)
{
    int returned = BeginUpdate();

    wrefresh(curscr);
    EndUpdate(returned);
}

/* Number of times the terminal was written (for tests and benchmarks). */

unsigned long
Vc_UpdateCount(void)
{
    return updateCount;
}

/*
 *----------------------------------------------------------------------
 * Vc_WAttrSet --
 *	Sets a window's attributes and colour pair from a cell value.
 *----------------------------------------------------------------------
 */

void
Vc_WAttrSet(VcWindow *win, VcCell attrs)
{
    wattr_set(W(win), HostAttrs(attrs), (short) VC_PAIR_NUMBER(attrs), NULL);
}

/*
 *----------------------------------------------------------------------
 * Vc_WAddCh --
 *	Writes one cell at the window's cursor and advances it. The cell's
 *	attributes add to the window's; a pair in the cell replaces the
 *	window's. Alternate-character-set cells become the terminal's line
 *	graphics (Unicode box drawing on a UTF-8 terminal). Halves of
 *	surrogate pairs and control characters never reach the terminal.
 *----------------------------------------------------------------------
 */

int
Vc_WAddCh(VcWindow *win, VcCell cell)
{
    cchar_t cc;
    wchar_t wch[CCHARW_MAX + 1];
    attr_t attrs = HostAttrs(cell);
    short pair = (short) VC_PAIR_NUMBER(cell);
    unsigned ch = cell & VC_A_CHARTEXT;

    if (cell & VC_A_ALTCHARSET) {
	attr_t acsAttrs;
	short acsPair;
	const cchar_t *acs = NCURSES_WACS(ch & 0x7f);

	if (getcchar(acs, wch, &acsAttrs, &acsPair, NULL) == ERR
		|| wch[0] == 0) {
	    wch[0] = L'+';
	    wch[1] = 0;
	    acsAttrs = 0;
	}
	attrs |= acsAttrs;
    } else if (byteTerminal) {
	if (ch < 0x20 || ch == 0x7f || ch > 0xff) {
	    ch = '?';
	}
	wch[0] = (wchar_t) ch;
	wch[1] = 0;
    } else {
	if ((ch >= 0xd800 && ch <= 0xdfff) || ch < 0x20
		|| (ch >= 0x7f && ch < 0xa0)) {
	    ch = 0xfffd;
	}
	wch[0] = (wchar_t) ch;
	wch[1] = 0;
    }
    if (setcchar(&cc, wch, attrs, pair, NULL) == ERR) {
	return VC_ERR;
    }
    return (wadd_wch(W(win), &cc) == ERR) ? VC_ERR : VC_OK;
}

/*
 *----------------------------------------------------------------------
 * Vc_WAddGlyph --
 *	Writes a Unicode character at the window's cursor with the window's
 *	attributes so that it fills exactly width cells (0, 1 or 2), the
 *	toolkit's own measure of it. Where the terminal library measures
 *	the character otherwise, a replacement of the right width is shown
 *	instead (the character and a blank, a question mark, or nothing),
 *	so that the cells on the screen match the toolkit's layout.
 *	Surrogate halves and control characters are never written. A
 *	zero-width character joins the cell before the cursor.
 *----------------------------------------------------------------------
 */

static int
AddWide(WINDOW *w, wchar_t ch)
{
    cchar_t cc;
    wchar_t wch[2] = {ch, 0};

    if (setcchar(&cc, wch, 0, 0, NULL) == ERR) {
	return ERR;
    }
    return wadd_wch(w, &cc);
}

int
Vc_WAddGlyph(VcWindow *win, uint32_t ch, int width)
{
    WINDOW *w = W(win);
    int hostWidth;

    if (byteTerminal || ch > 0x10ffff || (ch >= 0xd800 && ch <= 0xdfff)
	    || ch < 0x20 || (ch >= 0x7f && ch < 0xa0)) {
	hostWidth = -1;
    } else {
	hostWidth = wcwidth((wchar_t) ch);
    }
    if (width <= 0) {
	if (hostWidth != 0 || getcurx(w) == 0) {
	    return VC_OK;
	}
	return (AddWide(w, (wchar_t) ch) == ERR) ? VC_ERR : VC_OK;
    }
    if (hostWidth == width) {
	return (AddWide(w, (wchar_t) ch) == ERR) ? VC_ERR : VC_OK;
    }
    if (width == 2 && hostWidth == 1) {
	AddWide(w, (wchar_t) ch);
	return (waddch(w, ' ') == ERR) ? VC_ERR : VC_OK;
    }
    for (int i = 0; i < width; i++) {
	if (waddch(w, '?') == ERR) {
	    return VC_ERR;
	}
    }
    return VC_OK;
}

/*
 *----------------------------------------------------------------------
 * Vc_WJoinGlyph --
 *	Adds a zero-width character to the cell at (y, x), keeping that
 *	cell's own attributes: a mark that follows the last cell of a row,
 *	where no cursor can stand after it. Nothing when the terminal
 *	library gives the character cells of its own or the cell holds as
 *	many characters as it can. The cursor is left where the cell's
 *	rewrite leaves it.
 *----------------------------------------------------------------------
 */

int
Vc_WJoinGlyph(VcWindow *win, int y, int x, uint32_t ch)
{
    WINDOW *w = W(win);
    cchar_t cc;
    wchar_t wch[CCHARW_MAX + 1];
    attr_t attrs, saved;
    short pair, savedPair;
    size_t n;

    if (byteTerminal || ch > 0x10ffff || (ch >= 0xd800 && ch <= 0xdfff)
	    || wcwidth((wchar_t) ch) != 0 || mvwin_wch(w, y, x, &cc) == ERR
	    || getcchar(&cc, wch, &attrs, &pair, NULL) == ERR) {
	return VC_ERR;
    }
    n = wcslen(wch);
    if (n == 0 || n >= CCHARW_MAX) {
	return VC_OK;
    }
    wch[n] = (wchar_t) ch;
    wch[n + 1] = 0;
    if (setcchar(&cc, wch, attrs, pair, NULL) == ERR) {
	return VC_ERR;
    }

    /* The window's rendition would be added to the cell's: none meanwhile. */
    wattr_get(w, &saved, &savedPair, NULL);
    wattr_set(w, A_NORMAL, 0, NULL);
    mvwadd_wch(w, y, x, &cc);
    wattr_set(w, saved, savedPair, NULL);
    return VC_OK;
}

int
Vc_HasColors(void)
{
    return has_colors() ? 1 : 0;
}

int
Vc_StartColor(void)
{
    return (start_color() == ERR) ? VC_ERR : VC_OK;
}

/*
 *----------------------------------------------------------------------
 * Vc_ColorPairs --
 *	Returns the number of colour pairs usable through cell values: the
 *	terminal's count, but never more than the cell's eight bits hold.
 *----------------------------------------------------------------------
 */

int
Vc_ColorPairs(void)
{
    int n = (screen == NULL) ? 0 : COLOR_PAIRS;

    return (n > VC_MAX_PAIRS) ? VC_MAX_PAIRS : n;
}

int
Vc_InitPair(int pair, int fg, int bg)
{
    if (screen == NULL || pair <= 0 || pair >= Vc_ColorPairs()) {
	return VC_ERR;
    }
    return (init_pair((short) pair, colorMap[fg & 7], colorMap[bg & 7])
	    == ERR) ? VC_ERR : VC_OK;
}

/*
 *----------------------------------------------------------------------
 * Vc_GetKey --
 *	Reads one value without waiting. Returns a byte, a VC_KEY_ code, or
 *	VC_ERR when nothing is there; VC_KEY_NONE when a key without a code
 *	of ours was read; VC_KEY_RESIZE when the terminal changed size.
 *	ncurses' own mouse key (it recognised ESC [ M itself) is given back
 *	as those three bytes, so that the caller reads the report as usual.
 *----------------------------------------------------------------------
 */

static void
PushPending(int value)
{
    if (numPending < (int) (sizeof(pending) / sizeof(pending[0]))) {
	pending[numPending++] = value;
    }
}

int
Vc_GetKey(void)
{
    int c;

    if (numPending > 0) {
	return pending[--numPending];
    }
    if (screen == NULL) {
	if (feedCount > 0) {
	    feedCount--;
	    return *feed++;
	}
	return VC_ERR;
    }
    /*
     * wgetch first refreshes its window when the window was touched,
     * as resize_term does to stdscr: that would put stdscr's blanks over
     * the whole screen. Nothing is drawn on stdscr; it only reads.
     */

    if (is_wintouched(stdscr)) {
	untouchwin(stdscr);
    }
    c = wgetch(stdscr);
    if (c == ERR) {
	return VC_ERR;
    }
    if (c >= 0 && c <= 0xff) {
	return c;
    }
    if (c == KEY_MOUSE) {
	PushPending('M');
	PushPending('[');
	return 0x1b;
    }
    if (c == KEY_RESIZE) {
	return VC_KEY_RESIZE;
    }
    if (c >= KEY_F(1) && c <= KEY_F(35)) {
	return VC_KEY_F(c - KEY_F0);
    }
    for (const KeyMap *m = keyMap; m->ncursesKey != 0; m++) {
	if (m->ncursesKey == c) {
	    return m->vcKey;
	}
    }
    return VC_KEY_NONE;
}

/*
 *----------------------------------------------------------------------
 * Vc_FeedKeys --
 *	Gives count values that Vc_GetKey returns in order, after the
 *	pushed-back ones, while no screen runs: input for the decoder
 *	without a terminal. The caller keeps the values until they are
 *	read or Vc_FeedKeys(NULL, 0) drops them, which also drops the
 *	pushed-back values.
 *----------------------------------------------------------------------
 */

void
Vc_FeedKeys(const int *values, int count)
{
    feed = values;
    feedCount = (values == NULL) ? 0 : count;
    if (values == NULL) {
	numPending = 0;
    }
}

/*
 *----------------------------------------------------------------------
 * Vc_UngetKey --
 *	Pushes a value back; the next Vc_GetKey returns it.
 *----------------------------------------------------------------------
 */

int
Vc_UngetKey(int value)
{
    if (numPending >= (int) (sizeof(pending) / sizeof(pending[0]))) {
	return VC_ERR;
    }
    pending[numPending++] = value;
    return VC_OK;
}

/*
 *----------------------------------------------------------------------
 * Vc_KeyToByte --
 *	Returns the single byte from which ncurses made the key code
 *	(0x7f for backspace on most terminals), or the code itself when it
 *	was not made from one byte.
 *----------------------------------------------------------------------
 */

int
Vc_KeyToByte(int code)
{
    int hostKey = 0;

    if (code < 0x100 || screen == NULL) {
	return code;
    }
    if (code >= VC_KEY_F(1) && code <= VC_KEY_F(35)) {
	hostKey = KEY_F(code - VC_KEY_F0);
    } else {
	for (const KeyMap *m = keyMap; m->ncursesKey != 0; m++) {
	    if (m->vcKey == code) {
		hostKey = m->ncursesKey;
		break;
	    }
	}
    }
    if (hostKey != 0) {
	char *s = keybound(hostKey, 0);
	if (s != NULL) {
	    int result = (s[0] != '\0' && s[1] == '\0')
		    ? (unsigned char) s[0] : code;
	    free(s);
	    return result;
	}
    }
    return code;
}

/*
 *----------------------------------------------------------------------
 * Vc_HasCapability --
 *	Returns 1 when the terminal's description gives a string for the
 *	terminfo capability capName (a key's "kf1", "kcbt"...), else 0;
 *	also 0 while no screen runs.
 *----------------------------------------------------------------------
 */

int
Vc_HasCapability(const char *capName)
{
    const char *s;

    if (screen == NULL) {
	return 0;
    }
    s = TermString(capName);
    return (s != NULL && s[0] != '\0') ? 1 : 0;
}

/*
 *----------------------------------------------------------------------
 * Vc_SetMouseReporting --
 *	Switches xterm mouse reporting on or off by writing its escape
 *	sequence to standard output, and remembers the state so that the
 *	emergency restore can switch it off.
 *----------------------------------------------------------------------
 */

void
Vc_SetMouseReporting(int on)
{
    const char *seq = on ? "\033[?1000h" : "\033[?1000l";

    fflush(stdout);
    fwrite(seq, 1, 8, stdout);
    fflush(stdout);
    mouseOn = on;
}

int
Vc_ResizeFd(void)
{
    return resizePipe[0];
}

/*
 *----------------------------------------------------------------------
 * Vc_HandleResize --
 *	Drains the resize pipe and fits curses to the terminal's size.
 *	Returns 1 when the size changed; 2 when a size change was signalled
 *	but the size is the one curses has (the terminal went to another
 *	size and back before we looked, and may have lost cells on the
 *	way), after which the next update repaints every cell; else 0.
 *----------------------------------------------------------------------
 */

int
Vc_HandleResize(void)
{
    char buf[64];
    struct winsize ws;
    int signalled = 0;

    if (resizePipe[0] >= 0) {
	while (read(resizePipe[0], buf, sizeof(buf)) > 0) {
	    signalled = 1;
	}
    }
    if (screen == NULL || ended) {
	return 0;
    }
    if (ioctl(1, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) {
	return 0;
    }
    if (ws.ws_row == LINES && ws.ws_col == COLS) {
	if (!signalled) {
	    return 0;
	}
	clearok(curscr, TRUE);
	return 2;
    }
    resize_term(ws.ws_row, ws.ws_col);

    /*
     * ncurses stretches or shrinks the windows that span the screen's
     * width or height along with it, pooled ones too: each is filed
     * again under the size it has now.
     */

    DrainPool(1);

    /*
     * What the terminal shows after a size change is not known: the next
     * update repaints every cell.
     */

    clearok(curscr, TRUE);
    return 1;
}
