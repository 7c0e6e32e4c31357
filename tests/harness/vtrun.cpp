/*
 * vtrun.cpp --
 *
 *	The terminal test driver. It runs a program on a new pseudo-terminal
 *	and interprets everything the program writes there with libvterm, so
 *	that tests can read the screen back as a real terminal would show it.
 *
 *	Usage:
 *	    vtrun [--size COLSxROWS] [--term NAME|unset] [--ctl]
 *		  [--timeout SECS] [--report FILE] [--log FILE]
 *		  [--counts FILE] [--home DIR] [--input TEXT]
 *		  -- program args...
 *
 *	The program runs as a session leader with the pty (80x24 unless
 *	--size) as controlling terminal, standard input and standard output;
 *	its standard error is the driver's. SIGHUP, SIGINT, SIGQUIT and
 *	SIGTERM take their default action in it. Its environment is the driver's
 *	with TERM (xterm-256color unless --term; "unset" removes it),
 *	LANG=C.UTF-8, HOME (a fresh directory, removed afterwards, unless
 *	--home), and without LC_ALL, LINES and COLUMNS. VT_CTL and VT_REPLY
 *	are set with --ctl, VT_LOG with --log and VT_COUNTS with --counts;
 *	otherwise they are removed, so that nested runs leave the outer
 *	run's files alone. The driver exits with the program's status
 *	(128 + signal when it was killed), 124 when --timeout (default 120)
 *	seconds passed (the program's process group is killed and the screen
 *	printed to stderr), 125 when it could not set up the run, 127 when
 *	the program could not be started, 2 on a bad command line.
 *
 *	--report FILE: at the end, "key value" lines that Tcl reads as a
 *	dict: status, timeout (0 or 1), cursor_visible, mouse (any mouse
 *	reporting mode on), altscreen, cursorkeys (application cursor
 *	keys), keypad (application keypad), cursor_row, cursor_col, screen
 *	(a list of the rows' text, trailing blanks trimmed), and
 *	stty_before and stty_after: the pty's tty modes (see TtyModes) as
 *	the program found them and as it left them when it ended (empty
 *	when it never did).
 *	--log FILE: removed before the start; copied to stdout at the end.
 *	--counts FILE: removed before the start; if the program leaves no
 *	valid "PASSED FAILED" there, or fails while it shows no failure, the
 *	driver writes it with one failure more.
 *
 *	With --ctl a script running inside the program talks to the driver
 *	through a control channel. Requests travel in-band: the script writes
 *	"ESC ] 5379 ; request BEL" to its terminal, so a request is ordered
 *	after every byte the program wrote before it, and the driver has
 *	interpreted all of them when it answers. The driver cuts these strings
 *	out of the stream (the emulator never sees them, nor the raw byte
 *	record) and answers each with one line on the FIFO $VT_REPLY, a
 *	two-element Tcl list "ok VALUE" or "error MESSAGE". Requests:
 *	    send HEX	  bytes for the program's input; answered once they
 *			  are readable there
 *	    key NAME	  a key as the emulator sends it (see keyNames)
 *	    screen	  list of the rows' text
 *	    cell ROW COL  dict: char fg bg bold underline reverse blink
 *			  italic width
 *	    cursor	  ROW COL VISIBLE
 *	    mode	  dict: cursor_visible mouse altscreen cursorkeys
 *			  keypad
 *	    stty	  the pty's tty modes now (see TtyModes)
 *	    mark	  restart the raw byte record
 *	    bytes, count  the raw bytes since the mark in hex, their number
 *	    resize C R	  resize the pty (the program gets SIGWINCH)
 *	    time	  the monotonic clock in microseconds
 *	    keytime HEX ROW COL
 *			  bytes for the program's input, like send; the
 *			  reply is held until the cell at ROW COL shows
 *			  something else than it did, and gives the
 *			  microseconds from the bytes being written to the
 *			  output that changed the cell being interpreted:
 *			  key-to-screen latency with no request of the
 *			  program's own in the way. The program may read its
 *			  input and draw before it reads this reply.
 *	One client at a time: a script sends a request and reads its reply
 *	before it sends the next.
 *
 *	The driver never blocks: the pty, the FIFO and the child's exit are
 *	served by one poll loop with buffered non-blocking writes, so a
 *	program writing large bursts cannot deadlock against a reply.
 */

#include <vterm.h>

#include <ctype.h>
#include <errno.h>
#include <fcntl.h>
#include <ftw.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <string>

/*
 * Exit statuses of the driver itself.
 */

#define STATUS_USAGE	2	/* Bad command line. */
#define STATUS_TIMEOUT	124	/* The child ran longer than --timeout. */
#define STATUS_SETUP	125	/* The driver could not set up the run. */
#define STATUS_EXEC	127	/* The program could not be started. */

/*
 * The marker that opens a control request; BEL ends it.
 */

static const char ctlMarker[] = "\033]5379;";
#define CTL_MARKER_LEN	((int) sizeof(ctlMarker) - 1)
#define CTL_MAX_REQUEST	(64 * 1024 * 1024)

/*
 * Raw bytes kept for the "bytes" request; beyond this only the count
 * goes on.
 */

#define RAW_KEEP_MAX	(64 * 1024 * 1024)

/*
 * The largest input queue the terminal line discipline holds, and how long
 * a "send" waits for its bytes to reach it before answering anyway.
 */

#define TTY_QUEUE_MAX	4095
#define SEND_WAIT_USEC	1000000
#define WATCH_USEC	5000000

/*
 * How long the driver goes on reading the terminal after the child has
 * exited, for output of processes that still hold it.
 */

#define DRAIN_USEC	5000000

/*
 * Command-line options.
 */

typedef struct Options {
    int cols, rows;		/* Terminal size. */
    const char *term;		/* TERM for the child, NULL to unset it. */
    int ctl;			/* 1: serve the control channel. */
    double timeout;		/* Seconds before the child is killed. */
    const char *report;		/* File for the final report, or NULL. */
    const char *log;		/* VT_LOG for the child, or NULL. */
    const char *counts;		/* VT_COUNTS for the child, or NULL. */
    const char *home;		/* HOME for the child; NULL: a fresh dir. */
    const char *input;		/* Typed on the terminal at the start. */
    char **argv;		/* The program and its arguments. */
} Options;

/*
 * A buffer of bytes waiting for a non-blocking descriptor.
 */

typedef struct OutBuf {
    std::string data;
    size_t done;		/* Bytes at the front already written. */
} OutBuf;

/*
 * The driver's whole state; there is one run per process.
 */

typedef struct Driver {
    Options opt;
    int master, slave;		/* The pty; the slave is kept open until
				 * the child has exited. */
    pid_t child;
    int childDone;		/* 1 once the child has been reaped. */
    int waitStatus;
    int timedOut;
    int masterClosed;		/* 1 once reading the master ended. */
    int sigPipe[2];		/* SIGCHLD self-pipe. */

    VTerm *vt;
    VTermScreen *screen;
    VTermState *state;
    int cursorVisible, mouse, altScreen;
    std::string sttyBefore;	/* Tty modes the program started with. */
    std::string sttyAfter;	/* And ended with; empty until then. */

    std::string tmpDir;		/* Private directory: FIFO and home. */
    std::string fifoPath;
    int fifo;			/* FIFO opened read-write, or -1. */

    int scan;			/* Marker bytes matched so far. */
    int inRequest;		/* 1 between marker and BEL. */
    std::string request;
    std::string text;		/* Output not yet fed to the emulator. */

    std::string raw;		/* Output since the last mark. */
    unsigned long long rawCount;
    int rawOverflow;

    OutBuf toChild;		/* Keys and terminal answers for the pty. */
    OutBuf toScript;		/* Reply lines for the FIFO. */

    int watching;		/* 1 while a keytime waits for its cell. */
    VTermPos watchPos;		/* The cell watched. */
    std::string watchOld;	/* The cell's text when it was asked. */
    long long watchStart;	/* When the bytes were written; 0 before. */
    long long watchDeadline;

    int sendWaiting;		/* 1 while a send waits for its bytes. */
    int sendTarget;		/* Input queue length that shows them. */
    long long sendDeadline;
} Driver;

static Driver drv;

typedef std::string (RequestProc)(int argc, char **argv, int *okPtr);

typedef struct RequestType {
    const char *name;
    RequestProc *proc;
    int minArgs, maxArgs;	/* Words after the name. */
    const char *usage;
} RequestType;

static RequestProc	BytesRequest, CellRequest, CountRequest,
			CursorRequest, KeyRequest, MarkRequest, ModeRequest,
			KeytimeRequest, ResizeRequest, ScreenRequest,
			SendRequest, SttyRequest, TimeRequest;

static const RequestType requestTable[] = {
    {"bytes",	BytesRequest,	0, 0, "bytes"},
    {"cell",	CellRequest,	2, 2, "cell row col"},
    {"count",	CountRequest,	0, 0, "count"},
    {"cursor",	CursorRequest,	0, 0, "cursor"},
    {"key",	KeyRequest,	1, 1, "key name"},
    {"keytime",	KeytimeRequest,	3, 3, "keytime hex row col"},
    {"mark",	MarkRequest,	0, 0, "mark"},
    {"mode",	ModeRequest,	0, 0, "mode"},
    {"resize",	ResizeRequest,	2, 2, "resize cols rows"},
    {"screen",	ScreenRequest,	0, 0, "screen"},
    {"send",	SendRequest,	1, 1, "send hex"},
    {"stty",	SttyRequest,	0, 0, "stty"},
    {"time",	TimeRequest,	0, 0, "time"},
    {NULL,	NULL,		0, 0, NULL}
};

/*
 *----------------------------------------------------------------------
 * NowUsec --
 *	Returns the monotonic clock in microseconds.
 *----------------------------------------------------------------------
 */

static long long
NowUsec(void)
{
    struct timespec ts;

    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long) ts.tv_sec * 1000000 + ts.tv_nsec / 1000;
}

/*
 *----------------------------------------------------------------------
 * Tcl list quoting --
 *	AppendElement appends s to dst as one Tcl list element: bare when
 *	it holds nothing special, in braces when that is safe, else with
 *	every special character backslashed (control characters as \u00XX).
 *	Any byte string round-trips through Tcl's list parser.
 *----------------------------------------------------------------------
 */

static int
IsSpecial(unsigned char c)
{
    return c <= ' ' || c == 0x7f || strchr("{}[]$\\;\"", c) != NULL;
}

static int
CanBrace(const std::string &s)
{
    int depth = 0;

    for (size_t i = 0; i < s.size(); i++) {
	unsigned char c = s[i];

	if (c < ' ' || c == 0x7f) {
	    return 0;
	} else if (c == '\\') {
	    if (++i == s.size()) {
		return 0;
	    }
	} else if (c == '{') {
	    depth++;
	} else if (c == '}' && --depth < 0) {
	    return 0;
	}
    }
    return depth == 0;
}

static void
AppendElement(std::string &dst, const std::string &s)
{
    size_t i;

    if (!dst.empty()) {
	dst += ' ';
    }
    if (s.empty()) {
	dst += "{}";
	return;
    }
    for (i = 0; i < s.size() && !IsSpecial(s[i]); i++) {
	/* Empty. */
    }
    if (i == s.size()) {
	dst += s;
    } else if (CanBrace(s)) {
	dst += '{';
	dst += s;
	dst += '}';
    } else {
	for (i = 0; i < s.size(); i++) {
	    unsigned char c = s[i];

	    if (c < ' ' || c == 0x7f) {
		char buf[8];

		snprintf(buf, sizeof(buf), "\\u%04x", c);
		dst += buf;
	    } else {
		if (IsSpecial(c)) {
		    dst += '\\';
		}
		dst += (char) c;
	    }
	}
    }
}

/*
 *----------------------------------------------------------------------
 * AppendUtf8 --
 *	Appends the UTF-8 encoding of the code point c to dst.
 *----------------------------------------------------------------------
 */

static void
AppendUtf8(std::string &dst, uint32_t c)
{
    if (c < 0x80) {
	dst += (char) c;
    } else if (c < 0x800) {
	dst += (char) (0xc0 | (c >> 6));
	dst += (char) (0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
	dst += (char) (0xe0 | (c >> 12));
	dst += (char) (0x80 | ((c >> 6) & 0x3f));
	dst += (char) (0x80 | (c & 0x3f));
    } else if (c < 0x110000) {
	dst += (char) (0xf0 | (c >> 18));
	dst += (char) (0x80 | ((c >> 12) & 0x3f));
	dst += (char) (0x80 | ((c >> 6) & 0x3f));
	dst += (char) (0x80 | (c & 0x3f));
    }
}

/*
 *----------------------------------------------------------------------
 * CellText --
 *	Returns the text of a screen cell: its characters in UTF-8, a blank
 *	for an empty or non-printing cell, and the empty string for the
 *	right half of a wide character.
 *----------------------------------------------------------------------
 */

static std::string
CellText(const VTermScreenCell *cell)
{
    std::string s;

    if (cell->chars[0] == (uint32_t) -1) {
	return s;
    }
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell->chars[i]; i++) {
	uint32_t c = cell->chars[i];

	if (c >= ' ' && !(c >= 0x7f && c < 0xa0)) {
	    AppendUtf8(s, c);
	}
    }
    if (s.empty()) {
	s = " ";
    }
    return s;
}

/*
 *----------------------------------------------------------------------
 * RowText --
 *	Returns the text of screen row r, trailing blanks trimmed.
 *----------------------------------------------------------------------
 */

static std::string
RowText(int r)
{
    std::string s;
    int rows, cols;

    vterm_get_size(drv.vt, &rows, &cols);
    for (int c = 0; c < cols; c++) {
	VTermScreenCell cell;
	VTermPos pos = {r, c};

	vterm_screen_get_cell(drv.screen, pos, &cell);
	s += CellText(&cell);
    }
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

/*
 *----------------------------------------------------------------------
 * ScreenList --
 *	Returns the screen as a Tcl list of its rows' text.
 *----------------------------------------------------------------------
 */

static std::string
ScreenList(void)
{
    std::string list;
    int rows, cols;

    vterm_get_size(drv.vt, &rows, &cols);
    for (int r = 0; r < rows; r++) {
	AppendElement(list, RowText(r));
    }
    return list;
}

/*
 *----------------------------------------------------------------------
 * Emulator callbacks --
 *	TermProp records the modes that tests ask about; TermOutput queues
 *	what the terminal answers (device attributes, cursor reports, keys)
 *	for the child's input.
 *----------------------------------------------------------------------
 */

static int
TermProp(VTermProp prop, VTermValue *val, void *)
{
    switch (prop) {
    case VTERM_PROP_CURSORVISIBLE:
	drv.cursorVisible = val->boolean;
	break;
    case VTERM_PROP_ALTSCREEN:
	drv.altScreen = val->boolean;
	break;
    case VTERM_PROP_MOUSE:
	drv.mouse = val->number != VTERM_PROP_MOUSE_NONE;
	break;
    default:
	break;
    }
    return 1;
}

static void
TermOutput(const char *s, size_t len, void *)
{
    drv.toChild.data.append(s, len);
}

/*
 *----------------------------------------------------------------------
 * KeyModes --
 *	Reports the two keyboard modes a program may switch on: cursor
 *	keys in application mode (DECCKM: Up sends ESC O A, not ESC [ A)
 *	and the keypad in application mode (DECKPAM: keypad 0 sends
 *	ESC O p, not "0"). The emulator is asked what it would send for
 *	those keys, and its answer is taken back out of the child's input.
 *----------------------------------------------------------------------
 */

static std::string
ProbeKey(VTermKey key)
{
    size_t mark = drv.toChild.data.size();
    std::string sent;

    vterm_keyboard_key(drv.vt, key, VTERM_MOD_NONE);
    sent = drv.toChild.data.substr(mark);
    drv.toChild.data.resize(mark);
    return sent;
}

static void
KeyModes(int *cursorKeysPtr, int *keypadPtr)
{
    *cursorKeysPtr = (ProbeKey(VTERM_KEY_UP) == "\033OA");
    *keypadPtr = (ProbeKey(VTERM_KEY_KP_0) == "\033Op");
}

/*
 *----------------------------------------------------------------------
 * TtyModes --
 *	Returns the tty modes of the pty as "stty -g" writes them: the
 *	input, output, control and local flags and the control characters,
 *	in hex, separated by colons; or the empty string when the pty is
 *	gone.
 *----------------------------------------------------------------------
 */

static std::string
TtyModes(void)
{
    struct termios tio;
    char buf[64];
    std::string s;

    if (drv.slave < 0 || tcgetattr(drv.slave, &tio) < 0) {
	return s;
    }
    snprintf(buf, sizeof(buf), "%lx:%lx:%lx:%lx", (unsigned long) tio.c_iflag,
	    (unsigned long) tio.c_oflag, (unsigned long) tio.c_cflag,
	    (unsigned long) tio.c_lflag);
    s = buf;
    for (int i = 0; i < NCCS; i++) {
	snprintf(buf, sizeof(buf), ":%x", tio.c_cc[i]);
	s += buf;
    }
    return s;
}

/*
 *----------------------------------------------------------------------
 * FlushOut --
 *	Writes what buf holds to the non-blocking descriptor fd, as far as
 *	it takes it. Returns 1 when buf is empty afterwards, 0 when the
 *	descriptor would block, -1 on an error.
 *----------------------------------------------------------------------
 */

static int
FlushOut(OutBuf *buf, int fd)
{
    while (buf->done < buf->data.size()) {
	ssize_t n = write(fd, buf->data.data() + buf->done,
		buf->data.size() - buf->done);

	if (n < 0) {
	    if (errno == EINTR) {
		continue;
	    }
	    return (errno == EAGAIN) ? 0 : -1;
	}
	buf->done += n;
    }
    buf->data.clear();
    buf->done = 0;
    return 1;
}

static int
Pending(const OutBuf *buf)
{
    return buf->done < buf->data.size();
}

/*
 *----------------------------------------------------------------------
 * InputQueued --
 *	Returns the number of bytes in the pty's input queue that the
 *	child has not read yet.
 *----------------------------------------------------------------------
 */

static int
InputQueued(void)
{
    int n = 0;

    if (drv.slave < 0 || ioctl(drv.slave, TIOCINQ, &n) < 0) {
	return 0;
    }
    return n;
}

/*
 *----------------------------------------------------------------------
 * StartSendWait --
 *	Called after bytes for the child were queued. The pty passes them
 *	to the line discipline asynchronously; so that a child reading
 *	without waiting finds them once the request is answered, the reply
 *	is held back until the input queue has grown by them (see
 *	CheckSendWait). A terminal in canonical mode is read line by line
 *	and needs no such wait. Returns 1 when the reply is held back.
 *----------------------------------------------------------------------
 */

static int
StartSendWait(void)
{
    struct termios tio;
    long long target;

    if (drv.slave < 0 || tcgetattr(drv.slave, &tio) < 0
	    || (tio.c_lflag & ICANON)) {
	return 0;
    }
    target = InputQueued() + (long long) (drv.toChild.data.size()
	    - drv.toChild.done);
    drv.sendTarget = (target > TTY_QUEUE_MAX) ? TTY_QUEUE_MAX : (int) target;
    drv.sendDeadline = NowUsec() + SEND_WAIT_USEC;
    drv.sendWaiting = 1;
    return 1;
}

/*
 *----------------------------------------------------------------------
 * Reply --
 *	Queues the reply line {ok value} or {error value} for the script
 *	and writes as much of it as the FIFO takes.
 *----------------------------------------------------------------------
 */

static void
Reply(int ok, const std::string &value)
{
    std::string line;

    AppendElement(line, ok ? "ok" : "error");
    AppendElement(line, value);
    line += '\n';
    drv.toScript.data += line;
    FlushOut(&drv.toScript, drv.fifo);
}

/*
 *----------------------------------------------------------------------
 * CheckSendWait --
 *	Answers a held-back send once its bytes are in the input queue, or
 *	once the pty takes no more (the child must read first), or after
 *	SEND_WAIT_USEC when the queue never shows them.
 *----------------------------------------------------------------------
 */

static void
CheckSendWait(int blocked)
{
    if (!drv.sendWaiting) {
	return;
    }
    if (blocked || (!Pending(&drv.toChild) && InputQueued() >= drv.sendTarget)
	    || NowUsec() >= drv.sendDeadline) {
	drv.sendWaiting = 0;
	Reply(1, "");
    }
}

/*
 *----------------------------------------------------------------------
 * Requests --
 *	Each procedure serves one control request; argv holds the words
 *	after the request's name. The result is the reply value; *okPtr is
 *	set to 0 when it is an error message instead. A held-back reply is
 *	sent later by CheckSendWait; its procedure sets *okPtr to -1.
 *----------------------------------------------------------------------
 */

static int
ParseInt(const char *s, int *valuePtr)
{
    char *end;
    long v;

    errno = 0;
    v = strtol(s, &end, 10);
    if (*s == '\0' || *end != '\0' || errno != 0 || v < -1000000
	    || v > 1000000) {
	return 0;
    }
    *valuePtr = (int) v;
    return 1;
}

static void	CheckWatch(void);

/*
 * Decodes hex digits into *bytesPtr; returns an error message, or an empty
 * string when they were good.
 */

static std::string
ParseHex(const char *hex, std::string *bytesPtr)
{
    size_t len = strlen(hex);

    if (len % 2 != 0) {
	return "odd number of hex digits";
    }
    for (size_t i = 0; i < len; i += 2) {
	char digits[3] = {hex[i], hex[i + 1], '\0'};
	char *end;
	unsigned long b = strtoul(digits, &end, 16);

	if (*end != '\0' || !isxdigit((unsigned char) digits[0])) {
	    return std::string("bad hex digits \"") + digits + "\"";
	}
	*bytesPtr += (char) b;
    }
    return "";
}

static std::string
SendRequest(int, char **argv, int *okPtr)
{
    std::string bytes, msg = ParseHex(argv[0], &bytes);

    if (!msg.empty()) {
	*okPtr = 0;
	return msg;
    }
    drv.toChild.data += bytes;
    if (StartSendWait()) {
	*okPtr = -1;
    }
    return "";
}

/*
 * Reads the row and column words of a cell on the screen into *posPtr;
 * returns an error message, or an empty string when they name a cell.
 */

static std::string
ParseCell(const char *row, const char *col, VTermPos *posPtr)
{
    int rows, cols;

    vterm_get_size(drv.vt, &rows, &cols);
    if (!ParseInt(row, &posPtr->row) || !ParseInt(col, &posPtr->col)
	    || posPtr->row < 0 || posPtr->row >= rows || posPtr->col < 0
	    || posPtr->col >= cols) {
	return std::string("no cell ") + row + " " + col + " on the screen";
    }
    return "";
}

static std::string
KeytimeRequest(int, char **argv, int *okPtr)
{
    std::string bytes, msg = ParseHex(argv[0], &bytes);
    VTermPos pos;
    VTermScreenCell cell;

    if (msg.empty()) {
	msg = ParseCell(argv[1], argv[2], &pos);
    }
    if (!msg.empty()) {
	*okPtr = 0;
	return msg;
    }
    vterm_screen_get_cell(drv.screen, pos, &cell);
    drv.watchOld = CellText(&cell);
    drv.watchPos = pos;
    drv.watchStart = 0;
    drv.watchDeadline = NowUsec() + WATCH_USEC;
    drv.watching = 1;
    drv.toChild.data += bytes;
    FlushOut(&drv.toChild, drv.master);
    CheckWatch();
    *okPtr = -1;
    return "";
}

/*
 *----------------------------------------------------------------------
 * CheckWatch --
 *	Starts the clock of a keytime once its bytes are written, and
 *	answers it once its cell has changed, or with an error after
 *	WATCH_USEC.
 *----------------------------------------------------------------------
 */

static void
CheckWatch(void)
{
    VTermScreenCell cell;
    long long now;

    if (!drv.watching) {
	return;
    }
    now = NowUsec();
    if (drv.watchStart == 0 && !Pending(&drv.toChild)) {
	drv.watchStart = now;
    }
    if (drv.watchStart != 0) {
	vterm_screen_get_cell(drv.screen, drv.watchPos, &cell);
	if (CellText(&cell) != drv.watchOld) {
	    drv.watching = 0;
	    Reply(1, std::to_string(now - drv.watchStart));
	    return;
	}
    }
    if (now >= drv.watchDeadline) {
	drv.watching = 0;
	Reply(0, "the cell did not change");
    }
}

/*
 * Named keys, sent as the emulator sends them in its current modes (the
 * cursor keys follow the application cursor mode, for instance).
 */

typedef struct KeyName {
    const char *name;
    VTermKey key;
    int mod;
} KeyName;

static const KeyName keyNames[] = {
    {"Return",	  VTERM_KEY_ENTER,     0},
    {"Enter",	  VTERM_KEY_ENTER,     0},
    {"Tab",	  VTERM_KEY_TAB,       0},
    {"BackTab",	  VTERM_KEY_TAB,       VTERM_MOD_SHIFT},
    {"BackSpace", VTERM_KEY_BACKSPACE, 0},
    {"Escape",	  VTERM_KEY_ESCAPE,    0},
    {"Up",	  VTERM_KEY_UP,	       0},
    {"Down",	  VTERM_KEY_DOWN,      0},
    {"Left",	  VTERM_KEY_LEFT,      0},
    {"Right",	  VTERM_KEY_RIGHT,     0},
    {"Insert",	  VTERM_KEY_INS,       0},
    {"Delete",	  VTERM_KEY_DEL,       0},
    {"Home",	  VTERM_KEY_HOME,      0},
    {"End",	  VTERM_KEY_END,       0},
    {"Prior",	  VTERM_KEY_PAGEUP,    0},
    {"PageUp",	  VTERM_KEY_PAGEUP,    0},
    {"Next",	  VTERM_KEY_PAGEDOWN,  0},
    {"PageDown",  VTERM_KEY_PAGEDOWN,  0},
    {NULL,	  VTERM_KEY_NONE,      0}
};

static const struct {
    const char *prefix;
    int mod;
} keyModifiers[] = {
    {"Shift-", VTERM_MOD_SHIFT}, {"Ctrl-", VTERM_MOD_CTRL},
    {"Control-", VTERM_MOD_CTRL}, {"Alt-", VTERM_MOD_ALT},
    {"Meta-", VTERM_MOD_ALT}, {NULL, 0}
};

static std::string
KeyRequest(int, char **argv, int *okPtr)
{
    const char *name = argv[0];
    int mod = 0, found = 1;

    while (found) {
	found = 0;
	for (int i = 0; keyModifiers[i].prefix; i++) {
	    size_t n = strlen(keyModifiers[i].prefix);

	    if (strncmp(name, keyModifiers[i].prefix, n) == 0 && name[n]) {
		mod |= keyModifiers[i].mod;
		name += n;
		found = 1;
	    }
	}
    }
    for (int i = 0; keyNames[i].name; i++) {
	if (strcmp(name, keyNames[i].name) == 0) {
	    vterm_keyboard_key(drv.vt, keyNames[i].key,
		    (VTermModifier) (mod | keyNames[i].mod));
	    goto sent;
	}
    }
    if ((name[0] == 'F') && name[1]) {
	int n;

	if (ParseInt(name + 1, &n) && n >= 1 && n <= 63) {
	    vterm_keyboard_key(drv.vt, (VTermKey) VTERM_KEY_FUNCTION(n),
		    (VTermModifier) mod);
	    goto sent;
	}
    }
    if (strcmp(name, "space") == 0) {
	name = " ";
    }
    if (name[0] >= ' ' && name[0] < 0x7f && !name[1]) {
	/*
	 * A printable ASCII character: Ctrl makes the control character
	 * that a terminal sends for it, Alt puts an escape in front.
	 */

	int c = name[0];

	if (mod & VTERM_MOD_CTRL) {
	    if (c == '?') {
		c = 0x7f;
	    } else if (c == ' ' || (c >= '@' && c <= '_')
		    || (c >= 'a' && c <= 'z')) {
		c &= 0x1f;
	    } else {
		*okPtr = 0;
		return std::string("no control character for \"") + argv[0]
			+ "\"";
	    }
	}
	if (mod & VTERM_MOD_ALT) {
	    drv.toChild.data += '\033';
	}
	drv.toChild.data += (char) c;
	goto sent;
    }
    *okPtr = 0;
    return std::string("unknown key \"") + argv[0] + "\"";

  sent:
    if (StartSendWait()) {
	*okPtr = -1;
    }
    return "";
}

static std::string
ScreenRequest(int, char **, int *)
{
    return ScreenList();
}

static std::string
ColourName(const VTermColor *col, int isForeground)
{
    char buf[16];

    if (isForeground ? VTERM_COLOR_IS_DEFAULT_FG(col)
	    : VTERM_COLOR_IS_DEFAULT_BG(col)) {
	return "default";
    }
    if (VTERM_COLOR_IS_INDEXED(col)) {
	snprintf(buf, sizeof(buf), "%d", col->indexed.idx);
    } else {
	snprintf(buf, sizeof(buf), "#%02x%02x%02x", col->rgb.red,
		col->rgb.green, col->rgb.blue);
    }
    return buf;
}

static std::string
CellRequest(int, char **argv, int *okPtr)
{
    VTermPos pos;
    VTermScreenCell cell;
    std::string dict, msg = ParseCell(argv[0], argv[1], &pos);

    if (!msg.empty()) {
	*okPtr = 0;
	return msg;
    }
    vterm_screen_get_cell(drv.screen, pos, &cell);
    AppendElement(dict, "char");
    AppendElement(dict, CellText(&cell));
    dict += " fg ";
    dict += ColourName(&cell.fg, 1);
    dict += " bg ";
    dict += ColourName(&cell.bg, 0);
    dict += " bold ";
    dict += cell.attrs.bold ? '1' : '0';
    dict += " underline ";
    dict += cell.attrs.underline ? '1' : '0';
    dict += " reverse ";
    dict += cell.attrs.reverse ? '1' : '0';
    dict += " blink ";
    dict += cell.attrs.blink ? '1' : '0';
    dict += " italic ";
    dict += cell.attrs.italic ? '1' : '0';
    dict += " width ";
    dict += (cell.width == 2) ? '2' : '1';
    return dict;
}

static std::string
CursorRequest(int, char **, int *)
{
    VTermPos pos;
    char buf[64];

    vterm_state_get_cursorpos(drv.state, &pos);
    snprintf(buf, sizeof(buf), "%d %d %d", pos.row, pos.col,
	    drv.cursorVisible);
    return buf;
}

static std::string
ModeRequest(int, char **, int *)
{
    char buf[120];
    int cursorKeys, keypad;

    KeyModes(&cursorKeys, &keypad);
    snprintf(buf, sizeof(buf), "cursor_visible %d mouse %d altscreen %d "
	    "cursorkeys %d keypad %d", drv.cursorVisible, drv.mouse,
	    drv.altScreen, cursorKeys, keypad);
    return buf;
}

static std::string
SttyRequest(int, char **, int *)
{
    return TtyModes();
}

static std::string
MarkRequest(int, char **, int *)
{
    drv.raw.clear();
    drv.rawCount = 0;
    drv.rawOverflow = 0;
    return "";
}

static std::string
BytesRequest(int, char **, int *okPtr)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;

    if (drv.rawOverflow) {
	*okPtr = 0;
	return "too many bytes since the mark";
    }
    hex.reserve(drv.raw.size() * 2);
    for (unsigned char b : drv.raw) {
	hex += digits[b >> 4];
	hex += digits[b & 0xf];
    }
    return hex;
}

static std::string
CountRequest(int, char **, int *)
{
    return std::to_string(drv.rawCount);
}

static std::string
ResizeRequest(int, char **argv, int *okPtr)
{
    int cols, rows;
    struct winsize ws;

    if (!ParseInt(argv[0], &cols) || !ParseInt(argv[1], &rows) || cols < 1
	    || rows < 1 || cols > 1000 || rows > 1000) {
	*okPtr = 0;
	return std::string("bad size ") + argv[0] + " " + argv[1];
    }
    vterm_set_size(drv.vt, rows, cols);
    memset(&ws, 0, sizeof(ws));
    ws.ws_col = cols;
    ws.ws_row = rows;
    if (ioctl(drv.master, TIOCSWINSZ, &ws) < 0) {
	*okPtr = 0;
	return std::string("cannot resize the terminal: ") + strerror(errno);
    }
    return "";
}

static std::string
TimeRequest(int, char **, int *)
{
    return std::to_string(NowUsec());
}

/*
 *----------------------------------------------------------------------
 * HandleRequest --
 *	Splits a request into words, serves it and queues its reply.
 *----------------------------------------------------------------------
 */

static void
HandleRequest(std::string &req)
{
    char *words[8];
    int argc = 0, ok = 1;
    char *p = &req[0];
    std::string value;

    if (drv.sendWaiting) {
	drv.sendWaiting = 0;
	Reply(1, "");
    }
    while (*p && argc < 8) {
	while (*p == ' ') {
	    *p++ = '\0';
	}
	if (*p) {
	    words[argc++] = p;
	    while (*p && *p != ' ') {
		p++;
	    }
	}
    }
    if (argc == 0) {
	Reply(0, "empty request");
	return;
    }
    for (const RequestType *t = requestTable; t->name; t++) {
	if (strcmp(words[0], t->name) == 0) {
	    if (argc - 1 < t->minArgs || argc - 1 > t->maxArgs || *p) {
		Reply(0, std::string("wrong # args: should be \"") + t->usage
			+ "\"");
		return;
	    }
	    value = t->proc(argc - 1, words + 1, &ok);
	    if (ok >= 0) {
		Reply(ok, value);
	    }
	    return;
	}
    }
    value = std::string("bad request \"") + words[0] + "\": must be";
    for (const RequestType *t = requestTable; t->name; t++) {
	value += (t == requestTable) ? " " : (t[1].name ? ", " : ", or ");
	value += t->name;
    }
    Reply(0, value);
}

/*
 *----------------------------------------------------------------------
 * Output handling --
 *	EmitText passes child output on to the emulator (through drv.text,
 *	so that it is fed in runs) and to the raw record; ProcessOutput
 *	cuts the control requests out of the stream first.
 *----------------------------------------------------------------------
 */

static void
EmitText(const char *s, size_t len)
{
    drv.text.append(s, len);
    drv.rawCount += len;
    if (!drv.rawOverflow) {
	if (drv.raw.size() + len > RAW_KEEP_MAX) {
	    drv.rawOverflow = 1;
	    drv.raw.clear();
	} else {
	    drv.raw.append(s, len);
	}
    }
}

static void
FeedText(void)
{
    if (!drv.text.empty()) {
	vterm_input_write(drv.vt, drv.text.data(), drv.text.size());
	drv.text.clear();
    }
}

static void
ProcessOutput(const char *buf, size_t len)
{
    size_t i = 0;

    while (i < len) {
	if (drv.inRequest) {
	    const char *bel = (const char *) memchr(buf + i, '\a', len - i);
	    size_t n = bel ? (size_t) (bel - (buf + i)) : len - i;

	    if (drv.request.size() + n <= CTL_MAX_REQUEST) {
		drv.request.append(buf + i, n);
	    }
	    i += n;
	    if (bel) {
		i++;
		drv.inRequest = 0;
		FeedText();
		HandleRequest(drv.request);
		drv.request.clear();
	    }
	} else if (drv.scan > 0) {
	    if (buf[i] == ctlMarker[drv.scan]) {
		i++;
		if (++drv.scan == CTL_MARKER_LEN) {
		    drv.scan = 0;
		    drv.inRequest = 1;
		}
	    } else {
		/* Not a request after all: the bytes held are output. */
		EmitText(ctlMarker, drv.scan);
		drv.scan = 0;
	    }
	} else if (buf[i] == ctlMarker[0]) {
	    drv.scan = 1;
	    i++;
	} else {
	    const char *esc = (const char *) memchr(buf + i, ctlMarker[0],
		    len - i);
	    size_t n = esc ? (size_t) (esc - (buf + i)) : len - i;

	    EmitText(buf + i, n);
	    i += n;
	}
    }
    FeedText();
}

/*
 *----------------------------------------------------------------------
 * ReadMaster --
 *	Reads what the child wrote, up to a limit per call so that the
 *	other descriptors are served between bursts. Sets masterClosed when
 *	the terminal is gone.
 *----------------------------------------------------------------------
 */

static void
ReadMaster(void)
{
    char buf[65536];

    for (int round = 0; round < 16; round++) {
	ssize_t n = read(drv.master, buf, sizeof(buf));

	if (n > 0) {
	    if (drv.opt.ctl) {
		ProcessOutput(buf, n);
		CheckWatch();
	    } else {
		EmitText(buf, n);
		FeedText();
	    }
	} else if (n < 0 && errno == EINTR) {
	    continue;
	} else {
	    if (n == 0 || errno != EAGAIN) {
		drv.masterClosed = 1;
	    }
	    return;
	}
    }
}

/*
 *----------------------------------------------------------------------
 * Set-up and clean-up --
 *----------------------------------------------------------------------
 */

static void
OnChild(int)
{
    int saved = errno;

    if (write(drv.sigPipe[1], "c", 1) < 0) {
	/* The pipe is full; a wake-up is pending anyway. */
    }
    errno = saved;
}

static int
RemoveEntry(const char *path, const struct stat *, int, struct FTW *)
{
    remove(path);
    return 0;
}

static void
RemoveTree(const char *path)
{
    nftw(path, RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

static void
SetCloexecNonblock(int fd, int nonblock)
{
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    if (nonblock) {
	fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
}

static void
Usage(const char *msg)
{
    if (msg) {
	fprintf(stderr, "vtrun: %s\n", msg);
    }
    fprintf(stderr, "usage: vtrun [--size COLSxROWS] [--term NAME|unset] "
	    "[--ctl] [--timeout SECS]\n"
	    "             [--report FILE] [--log FILE] [--counts FILE] "
	    "[--home DIR]\n             [--input TEXT] -- program args...\n");
    exit(STATUS_USAGE);
}

/*
 *----------------------------------------------------------------------
 * ParseOptions --
 *	Fills drv.opt from the command line; exits on errors.
 *----------------------------------------------------------------------
 */

static void
ParseOptions(int argc, char **argv)
{
    Options *o = &drv.opt;
    int i;

    o->cols = 80;
    o->rows = 24;
    o->term = "xterm-256color";
    o->timeout = 120;
    for (i = 1; i < argc; i++) {
	const char *a = argv[i];
	const char *v = (i + 1 < argc) ? argv[i + 1] : NULL;

	if (strcmp(a, "--") == 0) {
	    i++;
	    break;
	} else if (strcmp(a, "--ctl") == 0) {
	    o->ctl = 1;
	    continue;
	}
	if (v == NULL) {
	    Usage((std::string("missing value or program after ") + a)
		    .c_str());
	}
	if (strcmp(a, "--size") == 0) {
	    char x;
	    char end;

	    if (sscanf(v, "%d%c%d%c", &o->cols, &x, &o->rows, &end) != 3
		    || (x != 'x' && x != 'X') || o->cols < 1 || o->rows < 1
		    || o->cols > 1000 || o->rows > 1000) {
		Usage("bad --size, should be COLSxROWS");
	    }
	} else if (strcmp(a, "--term") == 0) {
	    o->term = (strcmp(v, "unset") == 0) ? NULL : v;
	} else if (strcmp(a, "--timeout") == 0) {
	    char *end;

	    o->timeout = strtod(v, &end);
	    if (*end != '\0' || !(o->timeout > 0)) {
		Usage("bad --timeout");
	    }
	} else if (strcmp(a, "--report") == 0) {
	    o->report = v;
	} else if (strcmp(a, "--log") == 0) {
	    o->log = v;
	} else if (strcmp(a, "--counts") == 0) {
	    o->counts = v;
	} else if (strcmp(a, "--home") == 0) {
	    o->home = v;
	} else if (strcmp(a, "--input") == 0) {
	    o->input = v;
	} else {
	    Usage((std::string("unknown option ") + a).c_str());
	}
	i++;
    }
    if (i >= argc) {
	Usage("no program given");
    }
    o->argv = argv + i;
}

/*
 *----------------------------------------------------------------------
 * StartChild --
 *	Creates the pty and runs the program on it: session leader with
 *	the pty as controlling terminal and as stdin and stdout, stderr
 *	shared with the driver, environment adjusted as documented above.
 *----------------------------------------------------------------------
 */

static void
StartChild(void)
{
    struct winsize ws;
    struct termios tio;
    std::string home;

    memset(&ws, 0, sizeof(ws));
    ws.ws_col = drv.opt.cols;
    ws.ws_row = drv.opt.rows;
    if (openpty(&drv.master, &drv.slave, NULL, NULL, &ws) < 0) {
	fprintf(stderr, "vtrun: cannot open a pty: %s\n", strerror(errno));
	exit(STATUS_SETUP);
    }
    if (tcgetattr(drv.slave, &tio) == 0) {
	tio.c_iflag |= IUTF8;
	tcsetattr(drv.slave, TCSANOW, &tio);
    }
    drv.sttyBefore = TtyModes();
    SetCloexecNonblock(drv.master, 1);
    SetCloexecNonblock(drv.slave, 0);

    home = drv.opt.home ? drv.opt.home : drv.tmpDir + "/home";
    fflush(NULL);
    drv.child = fork();
    if (drv.child < 0) {
	fprintf(stderr, "vtrun: cannot fork: %s\n", strerror(errno));
	exit(STATUS_SETUP);
    }
    if (drv.child > 0) {
	return;
    }

    /* In the child. */
    sigset_t none;

    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, NULL);
    signal(SIGPIPE, SIG_DFL);
    signal(SIGCHLD, SIG_DFL);

    /*
     * As on a terminal of its own: the signals a terminal sends take their
     * default action, even when the driver was started as a background job
     * that ignores them.
     */

    for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) {
	signal(sig, SIG_DFL);
    }
    setsid();
    if (ioctl(drv.slave, TIOCSCTTY, 0) < 0 || dup2(drv.slave, 0) < 0
	    || dup2(drv.slave, 1) < 0) {
	fprintf(stderr, "vtrun: cannot set up the terminal: %s\n",
		strerror(errno));
	_exit(STATUS_EXEC);
    }
    if (drv.opt.term) {
	setenv("TERM", drv.opt.term, 1);
    } else {
	unsetenv("TERM");
    }
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("LINES");
    unsetenv("COLUMNS");
    setenv("HOME", home.c_str(), 1);
    unsetenv("VT_CTL");
    unsetenv("VT_REPLY");
    unsetenv("VT_LOG");
    unsetenv("VT_COUNTS");
    if (drv.opt.ctl) {
	setenv("VT_CTL", "1", 1);
	setenv("VT_REPLY", drv.fifoPath.c_str(), 1);
    }
    if (drv.opt.log) {
	setenv("VT_LOG", drv.opt.log, 1);
    }
    if (drv.opt.counts) {
	setenv("VT_COUNTS", drv.opt.counts, 1);
    }
    execvp(drv.opt.argv[0], drv.opt.argv);
    fprintf(stderr, "vtrun: cannot run %s: %s\n", drv.opt.argv[0],
	    strerror(errno));
    _exit(STATUS_EXEC);
}

/*
 *----------------------------------------------------------------------
 * ReapChild --
 *	Collects the child's exit status once it has ended, and then
 *	closes the driver's slave descriptor so that reading the master
 *	ends when the last output has been read.
 *----------------------------------------------------------------------
 */

static void
ReapChild(void)
{
    char buf[64];

    while (read(drv.sigPipe[0], buf, sizeof(buf)) > 0) {
	/* Empty. */
    }
    if (!drv.childDone && waitpid(drv.child, &drv.waitStatus, WNOHANG)
	    == drv.child) {
	drv.childDone = 1;
	drv.sttyAfter = TtyModes();
	close(drv.slave);
	drv.slave = -1;
    }
}

/*
 *----------------------------------------------------------------------
 * Run --
 *	The poll loop: serves the pty, the FIFO and the child's exit until
 *	the child is gone and its output read, or the time-out strikes.
 *----------------------------------------------------------------------
 */

static void
Run(void)
{
    long long deadline = NowUsec() + (long long) (drv.opt.timeout * 1e6);
    long long drainEnd = 0;

    while (1) {
	struct pollfd fds[3];
	int nfds = 0, blocked = 0;
	long long now, wait;

	fds[nfds].fd = drv.sigPipe[0];
	fds[nfds++].events = POLLIN;
	if (!drv.masterClosed) {
	    fds[nfds].fd = drv.master;
	    fds[nfds++].events = POLLIN | (Pending(&drv.toChild)
		    && !drv.childDone ? POLLOUT : 0);
	}
	if (drv.fifo >= 0 && Pending(&drv.toScript)) {
	    fds[nfds].fd = drv.fifo;
	    fds[nfds++].events = POLLOUT;
	}

	now = NowUsec();
	wait = (drv.childDone ? drainEnd : deadline) - now;
	if (drv.sendWaiting && wait > 1000) {
	    wait = 1000;
	}
	if (drv.watching && wait > 100000) {
	    wait = 100000;
	}
	if (poll(fds, nfds, wait > 0 ? (int) ((wait + 999) / 1000) : 0) < 0
		&& errno != EINTR) {
	    fprintf(stderr, "vtrun: poll: %s\n", strerror(errno));
	    exit(STATUS_SETUP);
	}

	ReapChild();
	if (!drv.masterClosed) {
	    ReadMaster();
	}
	if (Pending(&drv.toChild) && !drv.childDone && !drv.masterClosed) {
	    blocked = (FlushOut(&drv.toChild, drv.master) == 0);
	}
	if (Pending(&drv.toScript)) {
	    FlushOut(&drv.toScript, drv.fifo);
	}
	CheckSendWait(blocked);
	CheckWatch();

	now = NowUsec();
	if (drv.childDone) {
	    if (drainEnd == 0) {
		drainEnd = now + DRAIN_USEC;
	    }
	    if (drv.masterClosed || now >= drainEnd) {
		return;
	    }
	} else if (now >= deadline) {
	    if (drv.timedOut) {
		return;		/* Not even SIGKILL ended it. */
	    }
	    drv.timedOut = 1;
	    kill(-drv.child, SIGKILL);
	    kill(drv.child, SIGKILL);
	    deadline = now + DRAIN_USEC;
	}
    }
}

/*
 *----------------------------------------------------------------------
 * WriteReport --
 *	Writes the final state as Tcl-readable "key value" lines.
 *----------------------------------------------------------------------
 */

static void
WriteReport(int status)
{
    FILE *f = fopen(drv.opt.report, "w");
    VTermPos pos;
    std::string screen = ScreenList();
    int cursorKeys, keypad;

    if (f == NULL) {
	fprintf(stderr, "vtrun: cannot write %s: %s\n", drv.opt.report,
		strerror(errno));
	return;
    }
    vterm_state_get_cursorpos(drv.state, &pos);
    KeyModes(&cursorKeys, &keypad);
    fprintf(f, "status %d\ntimeout %d\ncursor_visible %d\nmouse %d\n"
	    "altscreen %d\ncursorkeys %d\nkeypad %d\ncursor_row %d\n"
	    "cursor_col %d\nscreen {%s}\nstty_before {%s}\n"
	    "stty_after {%s}\n", status, drv.timedOut, drv.cursorVisible,
	    drv.mouse, drv.altScreen, cursorKeys, keypad, pos.row, pos.col,
	    screen.c_str(), drv.sttyBefore.c_str(), drv.sttyAfter.c_str());
    fclose(f);
}

/*
 *----------------------------------------------------------------------
 * FixCounts --
 *	Makes the counts file tell the truth about a run that failed
 *	outside the test cases: no file, or a failed run whose file shows
 *	no failure, becomes one failure more.
 *----------------------------------------------------------------------
 */

static void
FixCounts(int status)
{
    FILE *f = fopen(drv.opt.counts, "r");
    long passed = 0, failed = 0;
    int valid = 0;

    if (f) {
	valid = (fscanf(f, "%ld %ld", &passed, &failed) == 2);
	fclose(f);
    }
    if (valid && (status == 0 || failed > 0)) {
	return;
    }
    if (!valid) {
	passed = failed = 0;
    }
    f = fopen(drv.opt.counts, "w");
    if (f) {
	fprintf(f, "%ld %ld\n", passed, failed + 1);
	fclose(f);
    }
}

static void
CopyLog(void)
{
    FILE *f = fopen(drv.opt.log, "r");
    char buf[8192];
    size_t n;

    if (f == NULL) {
	return;
    }
    while ((n = fread(buf, 1, sizeof(buf), f)) > 0) {
	fwrite(buf, 1, n, stdout);
    }
    fclose(f);
    fflush(stdout);
}

int
main(int argc, char **argv)
{
    int status;
    struct sigaction sa;

    ParseOptions(argc, argv);
    signal(SIGPIPE, SIG_IGN);
    drv.slave = drv.master = drv.fifo = -1;
    drv.cursorVisible = 1;

    const char *tmp = getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp")
	    + "/vtrun.XXXXXX";

    if (mkdtemp(&templ[0]) == NULL || (drv.tmpDir = templ,
	    !drv.opt.home && mkdir((drv.tmpDir + "/home").c_str(), 0700) < 0)) {
	fprintf(stderr, "vtrun: cannot create a temporary directory: %s\n",
		strerror(errno));
	return STATUS_SETUP;
    }
    if (drv.opt.ctl) {
	/*
	 * Opened read-write, the FIFO never blocks the driver, and the
	 * script's open for reading finds a writer at once.
	 */

	drv.fifoPath = drv.tmpDir + "/reply";
	if (mkfifo(drv.fifoPath.c_str(), 0600) < 0 || (drv.fifo =
		open(drv.fifoPath.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC))
		< 0) {
	    fprintf(stderr, "vtrun: cannot create the reply FIFO: %s\n",
		    strerror(errno));
	    RemoveTree(drv.tmpDir.c_str());
	    return STATUS_SETUP;
	}
    }
    if (drv.opt.log) {
	unlink(drv.opt.log);
    }
    if (drv.opt.counts) {
	unlink(drv.opt.counts);
    }

    drv.vt = vterm_new(drv.opt.rows, drv.opt.cols);
    vterm_set_utf8(drv.vt, 1);
    vterm_output_set_callback(drv.vt, TermOutput, NULL);
    drv.state = vterm_obtain_state(drv.vt);
    drv.screen = vterm_obtain_screen(drv.vt);
    static VTermScreenCallbacks callbacks;
    callbacks.settermprop = TermProp;
    vterm_screen_set_callbacks(drv.screen, &callbacks, NULL);
    vterm_screen_enable_altscreen(drv.screen, 1);
    vterm_screen_reset(drv.screen, 1);

    /*
     * Input typed ahead: it waits in the terminal's input queue until the
     * program reads it.
     */

    if (drv.opt.input != NULL) {
	drv.toChild.data.append(drv.opt.input);
    }

    if (pipe(drv.sigPipe) < 0) {
	fprintf(stderr, "vtrun: pipe: %s\n", strerror(errno));
	return STATUS_SETUP;
    }
    SetCloexecNonblock(drv.sigPipe[0], 1);
    SetCloexecNonblock(drv.sigPipe[1], 1);
    memset(&sa, 0, sizeof(sa));
    sa.sa_handler = OnChild;
    sa.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    sigaction(SIGCHLD, &sa, NULL);

    StartChild();
    Run();
    if (drv.scan > 0) {
	/* The output ended inside something that looked like a request. */
	EmitText(ctlMarker, drv.scan);
	FeedText();
    }

    if (drv.timedOut) {
	fprintf(stderr, "vtrun: %s did not end within %g seconds; "
		"the screen was:\n", drv.opt.argv[0], drv.opt.timeout);
	int rows, cols;

	vterm_get_size(drv.vt, &rows, &cols);
	for (int r = 0; r < rows; r++) {
	    fprintf(stderr, "|%s\n", RowText(r).c_str());
	}
	status = STATUS_TIMEOUT;
    } else if (WIFEXITED(drv.waitStatus)) {
	status = WEXITSTATUS(drv.waitStatus);
    } else if (WIFSIGNALED(drv.waitStatus)) {
	status = 128 + WTERMSIG(drv.waitStatus);
    } else {
	status = STATUS_SETUP;
    }

    if (drv.opt.report) {
	WriteReport(status);
    }
    if (drv.opt.log) {
	CopyLog();
    }
    if (drv.opt.counts) {
	FixCounts(status);
    }
    if (drv.fifo >= 0) {
	close(drv.fifo);
    }
    if (drv.master >= 0) {
	close(drv.master);
    }
    vterm_free(drv.vt);
    RemoveTree(drv.tmpDir.c_str());
    return status;
}
