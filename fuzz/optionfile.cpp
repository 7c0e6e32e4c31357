/*
 * optionfile.cpp --
 *
 *	Fuzz target of option files as "option readfile" reads them. The
 *	first byte of the input picks the priority, the rest is the file.
 *	After reading, options of "." and ".b" are looked up and the
 *	database is cleared.
 */

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "fuzz.h"

static int
Option(Tcl_Interp *interp, VornWindow *mainWin, int argc, const char **argv)
{
    int code = Vorn_OptionCmd((ClientData) mainWin, interp, argc, argv);

    Tcl_ResetResult(interp);
    return code;
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const char *priorities[] = {
	"widgetDefault", "startupFile", "userDefault", "interactive", "50",
	"0", "100", "w"
    };
    static char path[64];
    FuzzApp *appPtr = FuzzApplication();
    Tcl_Interp *interp = appPtr->main.interp;
    VornWindow *mainWin = &appPtr->dot;
    FILE *f;

    if (size < 1) {
	return 0;
    }
    if (path[0] == '\0') {
	int fd;

	snprintf(path, sizeof(path), "/tmp/vorn-optionfile.XXXXXX");
	fd = mkstemp(path);
	if (fd < 0) {
	    abort();
	}
	close(fd);
    }
    f = fopen(path, "wb");
    if (f == NULL || fwrite(data + 1, 1, size - 1, f) != size - 1) {
	abort();
    }
    fclose(f);

    const char *readArgv[] = {"option", "readfile", path,
	    priorities[data[0] % 8]};
    Option(interp, mainWin, 4, readArgv);

    static const char *lookups[][2] = {
	{"background", "Background"}, {"text", "Text"}, {"fg", "Fg"},
	{"b", "Button"}, {"fuzz", "Fuzz"}, {"x", "X"},
    };
    for (size_t i = 0; i < sizeof(lookups) / sizeof(lookups[0]); i++) {
	const char *getDot[] = {"option", "get", ".", lookups[i][0],
		lookups[i][1]};
	const char *getChild[] = {"option", "get", ".b", lookups[i][0],
		lookups[i][1]};

	Option(interp, mainWin, 5, getChild);
	Option(interp, mainWin, 5, getDot);
    }
    const char *clearArgv[] = {"option", "clear"};
    Option(interp, mainWin, 2, clearArgv);
    return 0;
}
