/*
 * dosEncoding.cpp --
 *
 *	The system encoding named after the active DOS code page: "cp850"
 *	for code page 850. The interpreter takes it as its system encoding
 *	when it knows an encoding of that name and otherwise keeps the one
 *	it chose itself.
 */

#include "dos.h"
#include "doshostFile.h"

#include <stdio.h>

/* The encoding name, rewritten at every call of GetDosCodePageName. */
static char codePageName[16];

/*
 * GetDosCodePageName --
 *	Returns "cp" followed by the active code page, or the empty string
 *	when the code page cannot be found.
 */

const char *
GetDosCodePageName(void)
{
    int page = DosHostGetCodePage();

    if (page < 0) {
	codePageName[0] = '\0';
    } else {
	snprintf(codePageName, sizeof(codePageName), "cp%d", page);
    }
    return codePageName;
}

/*
 * DosSetSystemEncoding --
 *	Makes the code page's encoding the system encoding of the process
 *	when there is a code page and the interpreter knows its encoding;
 *	else leaves the system encoding alone.
 */

void
DosSetSystemEncoding(void)
{
    const char *name = GetDosCodePageName();

    if (name[0] != '\0') {
	/* Fails, changing nothing, for an encoding it does not know. */
	Tcl_SetSystemEncoding(NULL, name);
    }
}
