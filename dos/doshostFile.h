/*
 * doshostFile.h --
 *
 *	The host services behind the DOS file attributes, names, drives and
 *	code page: the attribute word of a file as the C library's _chmod
 *	reads and writes it, the long and short (8.3) names of a path, the
 *	drive queries (current drive, number of drives, "is removable", the
 *	logical drive map) and the active code page. Only the host layer
 *	(doshost*.cpp) knows how the host provides them; doshostFile.cpp
 *	says how they are made on this one.
 *
 *	Paths are in the system encoding. Functions that can fail return -1
 *	and leave the reason in errno.
 */

#ifndef VORN_DOSHOSTFILE_H
#define VORN_DOSHOSTFILE_H

#include <tcl.h>

/* Bits of the DOS attribute word. */

#define DOSHOST_ATTR_READONLY	0x01
#define DOSHOST_ATTR_HIDDEN	0x02
#define DOSHOST_ATTR_SYSTEM	0x04
#define DOSHOST_ATTR_DIRECTORY	0x10
#define DOSHOST_ATTR_ARCHIVE	0x20

extern int	DosHostGetAttributes(const char *path);
extern int	DosHostSetAttributes(const char *path, int attributes);
extern int	DosHostGetLongName(const char *path, Tcl_DString *namePtr);
extern int	DosHostGetShortName(const char *path, Tcl_DString *namePtr);

extern unsigned	DosHostGetDrive(void);
extern unsigned	DosHostSetDrive(unsigned drive);
extern int	DosHostDriveIsRemovable(unsigned drive);
extern int	DosHostGetDriveMap(unsigned drive);

extern int	DosHostGetCodePage(void);

#endif /* VORN_DOSHOSTFILE_H */
