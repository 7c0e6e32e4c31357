/*
 * vtcurses.cpp --
 *
 *	A tiny ncursesw program for testing the terminal test harness itself
 *	(vtrun, and the tmux end-to-end script) without the toolkit. It sets
 *	the terminal up the way a full-screen program does: alternate
 *	screen, hidden cursor, keypad mode and xterm mouse reporting.
 *
 *	vtcurses [--keys FILE]
 *	    Shows "vtcurses ready", then for each key read shows
 *	    "key NAME" on the second row and appends NAME and a newline to
 *	    FILE. The key q ends the program, which restores the terminal.
 *	vtcurses --draw [--endwin]
 *	    Draws a fixed picture (colours, attributes, a box, a wide
 *	    character) and exits, without restoring the terminal unless
 *	    --endwin is given.
 */

#include <curses.h>
#include <locale.h>
#include <stdio.h>
#include <string.h>

/*
 *----------------------------------------------------------------------
 * MouseReports --
 *	Switches xterm mouse reporting on or off.
 *----------------------------------------------------------------------
 */

static void
MouseReports(int on)
{
    fputs(on ? "\033[?1000h" : "\033[?1000l", stdout);
    fflush(stdout);
}

/*
 *----------------------------------------------------------------------
 * Draw --
 *	Draws the fixed picture of --draw.
 *----------------------------------------------------------------------
 */

static void
Draw(void)
{
    start_color();
    init_pair(1, COLOR_RED, COLOR_BLUE);
    mvaddstr(0, 0, "vtcurses draw");
    attron(COLOR_PAIR(1) | A_BOLD);
    mvaddstr(1, 0, "red on blue");
    attroff(COLOR_PAIR(1) | A_BOLD);
    attron(A_REVERSE | A_UNDERLINE);
    mvaddstr(2, 0, "reverse");
    attroff(A_REVERSE | A_UNDERLINE);
    mvaddstr(3, 0, "wide \xe4\xb8\xad end");
    mvaddch(4, 0, ACS_ULCORNER);
    mvhline(4, 1, ACS_HLINE, 4);
    mvaddch(4, 5, ACS_URCORNER);
    mvaddch(5, 0, ACS_VLINE);
    mvaddch(5, 5, ACS_VLINE);
    mvaddch(6, 0, ACS_LLCORNER);
    mvhline(6, 1, ACS_HLINE, 4);
    mvaddch(6, 5, ACS_LRCORNER);
    move(10, 4);
    refresh();
}

int
main(int argc, char **argv)
{
    const char *keyFile = NULL;
    int draw = 0, restore = 0;

    for (int i = 1; i < argc; i++) {
	if (strcmp(argv[i], "--keys") == 0 && i + 1 < argc) {
	    keyFile = argv[++i];
	} else if (strcmp(argv[i], "--draw") == 0) {
	    draw = 1;
	} else if (strcmp(argv[i], "--endwin") == 0) {
	    restore = 1;
	} else {
	    fprintf(stderr, "usage: vtcurses [--keys FILE] | "
		    "--draw [--endwin]\n");
	    return 2;
	}
    }

    setlocale(LC_ALL, "");
    initscr();
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    curs_set(0);
    MouseReports(1);

    if (draw) {
	Draw();
	if (restore) {
	    MouseReports(0);
	    endwin();
	}
	return 0;
    }

    mvaddstr(0, 0, "vtcurses ready");
    refresh();
    while (1) {
	int c = getch();
	const char *name;

	if (c == ERR) {
	    break;		/* The terminal is gone. */
	}
	name = keyname(c);
	move(1, 0);
	clrtoeol();
	printw("key %s", name ? name : "?");
	refresh();
	if (keyFile) {
	    FILE *f = fopen(keyFile, "a");

	    if (f) {
		fprintf(f, "%s\n", name ? name : "?");
		fclose(f);
	    }
	}
	if (c == 'q') {
	    break;
	}
    }
    MouseReports(0);
    endwin();
    return 0;
}
