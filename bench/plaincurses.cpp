/*
 * plaincurses.cpp --
 *
 *	The yardstick of the benchmarks: a plain ncursesw program that makes
 *	the same screen changes as the vornsh benchmark scripts, run under
 *	"vtrun --ctl" and speaking the driver's control protocol itself. It
 *	sets the terminal up as vornsh does (newterm on $TERM, raw, noecho,
 *	nonl, colours, xterm mouse reporting, hidden cursor, one window the
 *	size of the screen with the modes vornsh gives its windows) and
 *	copies the window to the screen as vornsh does (touchwin,
 *	wnoutrefresh, doupdate), so that any difference in what reaches the
 *	terminal is the toolkit's.
 *
 *	plaincurses bytes FILE
 *	    Writes "onecell N full N" to FILE: the bytes written for one
 *	    changed cell and for a redraw in which every cell changes.
 *	plaincurses latency REPS FILE
 *	    Writes "keytime {...} latency {...} roundtrip {...}" to FILE:
 *	    for each of REPS pairs of keys, the microseconds from the first
 *	    key being written to the terminal to the driver seeing the cell
 *	    it changes (timed by the driver), the microseconds from the
 *	    second key being readable to the screen showing it (timed by
 *	    the program's own requests, so one round trip to the driver is
 *	    included), and the bare round trip of a control request.
 */

#include <curses.h>
#include <fcntl.h>
#include <locale.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* The cell that the one-cell change and the keys write. */

#define CELL_X	10
#define CELL_Y	5

/* Colour pairs, in the order vornsh hands them out for the same colours. */

#define PAIR_START	1	/* White on black: the screen at start-up. */
#define PAIR_FIRST	2	/* White on blue: the first screen. */
#define PAIR_REDRAW	3	/* Black on cyan: the full redraw. */

static int ttyFd = -1;		/* Requests go here, in-band. */
static FILE *replies = NULL;	/* The driver's reply FIFO. */
static WINDOW *win = NULL;	/* The one window, as vornsh's ".". */

static void
Fail(const char *msg)
{
    if (!isendwin()) {
	endwin();
    }
    fprintf(stderr, "plaincurses: %s\n", msg);
    exit(1);
}

/*
 *----------------------------------------------------------------------
 * Post, Reply, Request --
 *	Post sends one control request; Reply waits for the driver's reply
 *	and returns its value, which stays valid until the next reply;
 *	Request does both. A refused request ends the program.
 *----------------------------------------------------------------------
 */

static void
Post(const char *request)
{
    char buf[256];
    int n = snprintf(buf, sizeof(buf), "\033]5379;%s\007", request);

    if (write(ttyFd, buf, (size_t) n) != n) {
	Fail("cannot write a request to /dev/tty");
    }
}

static const char *
Reply(void)
{
    static char line[256];

    if (fgets(line, sizeof(line), replies) == NULL) {
	Fail("vtrun closed the control channel");
    }
    line[strcspn(line, "\n")] = '\0';
    if (strncmp(line, "ok", 2) != 0) {
	Fail(line);
    }
    /* The value of "ok VALUE"; an empty one comes as "ok {}". */
    return (line[2] == ' ') ? line + 3 : line + 2;
}

static const char *
Request(const char *request)
{
    Post(request);
    return Reply();
}

static long long
RequestNumber(const char *request)
{
    return atoll(Request(request));
}

static void
OpenControl(void)
{
    const char *path = getenv("VT_REPLY");

    if (path == NULL) {
	Fail("not running under \"vtrun --ctl\"");
    }
    replies = fopen(path, "r");
    ttyFd = open("/dev/tty", O_WRONLY);
    if (replies == NULL || ttyFd < 0) {
	Fail("cannot open the control channel");
    }
}

/*
 * The five modes vornsh gives stdscr and each of its windows.
 */

static void
SetWindowModes(WINDOW *w)
{
    idlok(w, TRUE);
    scrollok(w, FALSE);
    keypad(w, TRUE);
    nodelay(w, TRUE);
    meta(w, TRUE);
}

/*
 * Copies the window to the terminal, the way vornsh's refresh does.
 */

static void
Refresh(void)
{
    curs_set(0);
    touchwin(win);
    wnoutrefresh(win);
    doupdate();
}

/*
 *----------------------------------------------------------------------
 * Paint --
 *	Sets the window's colours and fills every cell with text: row y
 *	holds the pattern repeated, started y characters in, so that no two
 *	rows are alike.
 *----------------------------------------------------------------------
 */

static void
Paint(short pair, const char *pattern)
{
    int len = (int) strlen(pattern);

    wattr_set(win, A_NORMAL, pair, NULL);
    for (int y = 0; y < LINES; y++) {
	wmove(win, y, 0);
	for (int x = 0; x < COLS; x++) {
	    waddch(win, (chtype) pattern[(x + y) % len]);
	}
    }
}

/*
 *----------------------------------------------------------------------
 * StartScreen --
 *	Starts curses as vornsh does and shows the first screen, text in
 *	white on blue, over the blank white on black of start-up.
 *----------------------------------------------------------------------
 */

static void
StartScreen(void)
{
    const char *term = getenv("TERM");

    setlocale(LC_ALL, "");
    if (newterm(term ? term : "vt100", stdout, stdin) == NULL) {
	Fail("cannot start the screen");
    }
    set_escdelay(30);
    raw();
    noecho();
    SetWindowModes(stdscr);
    nonl();
    win = newwin(LINES, COLS, 0, 0);
    start_color();
    init_pair(PAIR_START, COLOR_WHITE, COLOR_BLACK);
    init_pair(PAIR_FIRST, COLOR_WHITE, COLOR_BLUE);
    init_pair(PAIR_REDRAW, COLOR_BLACK, COLOR_CYAN);
    fflush(stdout);
    fputs("\033[?1000h", stdout);
    fflush(stdout);
    SetWindowModes(win);
    curs_set(0);
    while (wgetch(stdscr) != ERR) {
	/* Discard pending input, as vornsh does. */
    }
    Paint(PAIR_START, " ");
    Paint(PAIR_FIRST, "abcdefghijklmnopqrstuvwxyz");
    Refresh();
}

static FILE *
OpenResults(const char *path)
{
    FILE *f = fopen(path, "w");

    if (f == NULL) {
	Fail("cannot write the results file");
    }
    return f;
}

/*
 * plaincurses bytes FILE
 */

static void
BytesBench(const char *path)
{
    long long oneCell, full;
    FILE *f;

    Request("mark");
    mvwaddch(win, CELL_Y, CELL_X, 'X');
    Refresh();
    oneCell = RequestNumber("count");

    Request("mark");
    Paint(PAIR_REDRAW, "0123456789");
    Refresh();
    full = RequestNumber("count");

    f = OpenResults(path);
    fprintf(f, "onecell %lld full %lld\n", oneCell, full);
    fclose(f);
}

/*
 * Reads one key, waiting for it, and writes it into the cell.
 */

static void
ShowKey(void)
{
    struct pollfd pfd = {0, POLLIN, 0};
    int c;

    while ((c = wgetch(stdscr)) == ERR) {
	poll(&pfd, 1, -1);
    }
    mvwaddch(win, CELL_Y, CELL_X, (chtype) c);
    Refresh();
}

static void
WriteList(FILE *f, const char *name, const long long *values, int n)
{
    fprintf(f, " %s {", name);
    for (int i = 0; i < n; i++) {
	fprintf(f, " %lld", values[i]);
    }
    fputs("}", f);
}

/*
 * plaincurses latency REPS FILE
 */

static void
LatencyBench(int reps, const char *path)
{
    long long *keytime = (long long *) calloc((size_t) reps,
	    sizeof(long long));
    long long *latency = (long long *) calloc((size_t) reps,
	    sizeof(long long));
    long long *roundTrip = (long long *) calloc((size_t) reps,
	    sizeof(long long));
    char request[64];
    FILE *f;

    if (keytime == NULL || latency == NULL || roundTrip == NULL) {
	Fail("out of memory");
    }
    for (int i = 0; i < reps; i++) {
	long long t0;

	/*
	 * Timed by the driver: from the key being written to the output
	 * that changes the cell. The two keys of a pair differ, so that
	 * every one changes the cell.
	 */

	snprintf(request, sizeof(request), "keytime 78 %d %d", CELL_Y,
		CELL_X);
	Post(request);
	ShowKey();
	keytime[i] = atoll(Reply());

	/*
	 * Timed by the program's own requests: from the key being readable
	 * to a time request after the update, so one round trip to the
	 * driver is included.
	 */

	t0 = RequestNumber("time");
	roundTrip[i] = RequestNumber("time") - t0;
	Request("send 79");
	t0 = RequestNumber("time");
	ShowKey();
	latency[i] = RequestNumber("time") - t0;
    }

    f = OpenResults(path);
    WriteList(f, "keytime", keytime, reps);
    WriteList(f, "latency", latency, reps);
    WriteList(f, "roundtrip", roundTrip, reps);
    fputs("\n", f);
    fclose(f);
    free(keytime);
    free(latency);
    free(roundTrip);
}

int
main(int argc, char **argv)
{
    if (argc == 3 && strcmp(argv[1], "bytes") == 0) {
	OpenControl();
	StartScreen();
	BytesBench(argv[2]);
    } else if (argc == 4 && strcmp(argv[1], "latency") == 0
	    && atoi(argv[2]) > 0) {
	OpenControl();
	StartScreen();
	LatencyBench(atoi(argv[2]), argv[3]);
    } else {
	fprintf(stderr, "usage: plaincurses bytes FILE\n"
		"       plaincurses latency REPS FILE\n");
	return 2;
    }
    fputs("\033[?1000l", stdout);
    fflush(stdout);
    endwin();
    return 0;
}
