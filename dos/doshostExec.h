/*
 * doshostExec.h --
 *
 *	The host services behind the exec command: running one command line
 *	through the command processor, the C library's flags word for that
 *	call, and the temporary files that carry the program's standard
 *	input and output. Only the host layer (doshost*.cpp) knows how the
 *	host provides them.
 */

#ifndef VORN_DOSHOSTEXEC_H
#define VORN_DOSHOSTEXEC_H

#include <stdio.h>

/*
 * Bits of dosSystemFlags, the flags word of DosSystem.
 *
 * DOS_SYSTEM_REDIRECT	The C library carries out the redirections of the
 *			line itself instead of leaving them to the command
 *			processor.
 */

#define DOS_SYSTEM_REDIRECT	0x1

extern unsigned int dosSystemFlags;

extern int	DosSystem(const char *line);
extern FILE *	DosCreateTempFile(const char *name);
extern FILE *	DosOpenTempFile(const char *name);

#endif /* VORN_DOSHOSTEXEC_H */
