/*
 * recorder.cpp --
 *
 *	Fuzz target of the event and pause lines of recorder files as the
 *	replay reads them. The input is a file: its lines are joined where
 *	one ends in a backslash, as the replay joins them, and every line
 *	that begins with "<" (after blanks) is parsed against the windows
 *	"." and ".b". Script lines are not evaluated.
 */

#include <stdlib.h>

#include "fuzz.h"

static void
ParseLine(FuzzApp *appPtr, char *line)
{
    VornEvent event;
    char *path = NULL;
    int delay = 0;

    while (*line == ' ' || *line == '\t') {
	line++;
    }
    if (*line != '<') {
	return;
    }
    memset(&event, 0, sizeof(event));
    VornParseReplayLine(appPtr->main.interp, &appPtr->main, line, &event,
	    &delay, &path);
    if (path != NULL && Vorn_NameToWindow(NULL, path, &appPtr->dot) == NULL) {
	abort();
    }
    if (path != NULL) {
	ckfree(path);
    }
    Tcl_ResetResult(appPtr->main.interp);
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzApp *appPtr = FuzzApplication();
    char *text = FuzzString(data, size), *p = text, *line = text;
    char *dst = text;

    for (;;) {
	if (*p == '\n' && dst > line && dst[-1] == '\\') {
	    dst[-1] = ' ';
	    p++;
	    continue;
	}
	if (*p == '\n' || *p == '\0') {
	    int atEnd = (*p == '\0');

	    *dst = '\0';
	    ParseLine(appPtr, line);
	    if (atEnd) {
		break;
	    }
	    line = dst = ++p;
	    continue;
	}
	*dst++ = *p++;
    }
    ckfree(text);
    return 0;
}
