/*
 * doshostFile.cpp --
 *
 *	The DOS file, drive and code-page services on a POSIX host.
 *
 *	Attribute word. Read-only is the owner's write permission: a file
 *	whose owner write bit is clear is read-only. Making a file read-only
 *	clears all three write bits; making it writable again sets the owner
 *	write bit and leaves the group and other bits as they are. The
 *	permissions change only when the read-only state does. Hidden,
 *	system and archive live in the extended attribute "user.DOSATTRIB"
 *	as a hexadecimal number such as "0x22", the form Linux file servers
 *	and DOS emulators keep them in (a value that goes on after a NUL, as
 *	some servers write it, is read up to the NUL). Without that
 *	attribute a file reads as archive set and a directory as archive
 *	clear, and either is hidden when its name begins with ".". The
 *	directory bit 0x10 is set for directories and is never written.
 *	Writing stores the three bits in every case; where the file system
 *	refuses extended attributes the write fails with that error and the
 *	permissions are left alone, and a write that fails half-way is
 *	undone. A read-only file lends its owner the write permission for
 *	the moment the bits are stored. Reading fails where the extended
 *	attribute cannot be read for other reasons than its absence (as for
 *	a file without read permission).
 *	Symbolic links are followed.
 *
 *	Names. The long name is the last element of the path as its
 *	directory holds it (on a file system that ignores case, the stored
 *	spelling); a path that ends in "." or ".." names the directory it
 *	resolves to. The short name is the 8.3 alias a FAT file system would
 *	give the entry: a name that already is a valid 8.3 name is its own
 *	alias in upper case; any other name is upper-cased, blanks and dots
 *	before the extension are dropped (leading dots too), characters not
 *	allowed in short names (and any non-ASCII character) become "_",
 *	and the alias is a basis of up to six characters, a tail "~N" and an
 *	extension of up to three characters from after the last dot; the
 *	basis gives up one character for each further digit of N. So that
 *	no two entries of a directory share an alias, the directory is read
 *	at each query: the entries are taken in byte order of their names,
 *	valid 8.3 names first claim their own aliases, then each other entry
 *	takes the smallest N whose alias is still free. An alias can
 *	therefore change when entries are added or removed.
 *
 *	Drives. The drive table comes from the environment variable
 *	VORN_DOS_DRIVES, read at every query: words separated by blanks,
 *
 *	    <letter>=fixed		a fixed disk
 *	    <letter>=removable:<n>	a removable drive whose logical drive
 *					map answers n (0: the device has one
 *					letter; else the number, 1 for A, of
 *					the letter now in use for it)
 *	    <letter>=removable		the same as removable:0
 *	    <letter>=removable:fail	a removable drive whose map query fails
 *	    <letter>=nodrive		no such drive (the queries fail ENODEV)
 *	    <letter>=fail		the "is removable" query fails (EIO)
 *	    current=<letter>		the current drive
 *
 *	for example "a=removable:1 b=removable:1 c=fixed d=fail current=a".
 *	Letters are case-blind; words that do not parse are ignored. The
 *	number of logical drives is the highest letter named (the current
 *	drive included); letters below it that are not named are no such
 *	drive. The current drive defaults to the first drive that exists.
 *	Without the variable, or when it names no drive, the table holds one
 *	fixed drive, C:, the current one.
 *
 *	Code page. The active code page is VORN_DOS_CODEPAGE, a number such
 *	as 850; without it (or with anything but a number from 1 to 65535)
 *	the query fails.
 */

#include "doshostFile.h"

#include <ctype.h>
#include <dirent.h>
#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#define DOSATTRIB_NAME	"user.DOSATTRIB"
#define STORED_BITS \
	(DOSHOST_ATTR_HIDDEN | DOSHOST_ATTR_SYSTEM | DOSHOST_ATTR_ARCHIVE)
#define WRITE_BITS	(S_IWUSR | S_IWGRP | S_IWOTH)

/*
 * The entries of one directory.
 */

typedef struct NameList {
    char **names;
    int count;
    int space;
} NameList;

static int	IsNotSupported(int err);
static int	ReadStoredValue(const char *path, Tcl_DString *valuePtr);
static int	ReadStoredBits(const char *path, int *bitsPtr);
static void	RestoreStoredValue(const char *path, Tcl_DString *valuePtr,
		    int had);
static int	SplitHostPath(const char *path, Tcl_DString *dirPtr,
		    Tcl_DString *namePtr);
static int	ReadDirectory(const char *dir, NameList *listPtr);
static void	AddName(NameList *listPtr, const char *name);
static void	FreeNameList(NameList *listPtr);
static const char *StoredName(NameList *listPtr, const char *dir,
		    const char *name, const struct stat *statPtr);
static int	FindNamedEntry(const char *path, struct stat *statPtr,
		    Tcl_DString *dirPtr, Tcl_DString *namePtr,
		    NameList *listPtr);
static int	CompareNames(const void *a, const void *b);
static int	AsciiUpper(int c);
static int	IsShortNameChar(int c);
static int	NextShortChar(const unsigned char **sPtr);
static int	IsValidShortName(const char *name);
static void	MakeAliasParts(const char *name, char *basis, char *ext);
static void	ShortAlias(NameList *listPtr, const char *target,
		    Tcl_DString *aliasPtr);

/*
 *----------------------------------------------------------------------
 * Attribute word
 *----------------------------------------------------------------------
 */

/*
 * IsNotSupported --
 *	Returns 1 when err says that the file system keeps no extended
 *	attributes.
 */

static int
IsNotSupported(int err)
{
    return err == ENOTSUP || err == EOPNOTSUPP;
}

/*
 * ReadStoredValue --
 *	Reads the raw value of "user.DOSATTRIB" into *valuePtr (initialised
 *	here). Returns 1 when there is one, 0 when there is none or the file
 *	system keeps no extended attributes, -1 with errno on other errors.
 */

static int
ReadStoredValue(const char *path, Tcl_DString *valuePtr)
{
    Tcl_DStringInit(valuePtr);
    for (;;) {
	ssize_t size = getxattr(path, DOSATTRIB_NAME, NULL, 0);
	ssize_t got;

	if (size < 0) {
	    if (errno == ENODATA || IsNotSupported(errno)) {
		return 0;
	    }
	    return -1;
	}
	Tcl_DStringSetLength(valuePtr, (int) size);
	got = getxattr(path, DOSATTRIB_NAME, Tcl_DStringValue(valuePtr),
		(size_t) size);
	if (got >= 0) {
	    Tcl_DStringSetLength(valuePtr, (int) got);
	    return 1;
	}
	if (errno != ERANGE) {
	    /* Removed in between, or a real error. */
	    Tcl_DStringSetLength(valuePtr, 0);
	    if (errno == ENODATA) {
		return 0;
	    }
	    return -1;
	}
	/* The value grew between the two calls: ask again. */
    }
}

/*
 * ReadStoredBits --
 *	Reads the hidden, system and archive bits kept for the file into
 *	*bitsPtr. Returns 1 when they are kept, 0 when not (or the value
 *	holds no number), -1 with errno on errors.
 */

static int
ReadStoredBits(const char *path, int *bitsPtr)
{
    Tcl_DString value;
    const char *text;
    char *end;
    unsigned long bits;
    int code = ReadStoredValue(path, &value);

    if (code == 1) {
	/* The DString keeps a NUL behind the value; a NUL inside ends it. */
	text = Tcl_DStringValue(&value);
	bits = strtoul(text, &end, 16);
	if (end == text) {
	    code = 0;
	} else {
	    *bitsPtr = (int) (bits & STORED_BITS);
	}
    }
    Tcl_DStringFree(&value);
    return code;
}

/*
 * RestoreStoredValue --
 *	Puts back the value read by ReadStoredValue (had its answer), best
 *	effort, and frees it.
 */

static void
RestoreStoredValue(const char *path, Tcl_DString *valuePtr, int had)
{
    int saved = errno;

    if (had == 1) {
	setxattr(path, DOSATTRIB_NAME, Tcl_DStringValue(valuePtr),
		(size_t) Tcl_DStringLength(valuePtr), 0);
    } else if (had == 0) {
	removexattr(path, DOSATTRIB_NAME);
    }
    Tcl_DStringFree(valuePtr);
    errno = saved;
}

/*
 * DosHostGetAttributes --
 *	Returns the DOS attribute word of the file, or -1 with errno.
 */

int
DosHostGetAttributes(const char *path)
{
    struct stat st;
    int attributes = 0;
    int bits = 0;
    int stored;

    if (stat(path, &st) != 0) {
	return -1;
    }
    if (S_ISDIR(st.st_mode)) {
	attributes |= DOSHOST_ATTR_DIRECTORY;
    }
    if (!(st.st_mode & S_IWUSR)) {
	attributes |= DOSHOST_ATTR_READONLY;
    }
    stored = ReadStoredBits(path, &bits);
    if (stored < 0) {
	return -1;
    }
    if (stored) {
	attributes |= bits;
    } else {
	Tcl_DString dir, name;

	if (!S_ISDIR(st.st_mode)) {
	    attributes |= DOSHOST_ATTR_ARCHIVE;
	}
	if (SplitHostPath(path, &dir, &name) != 0) {
	    return -1;
	}
	if (Tcl_DStringValue(&name)[0] == '.') {
	    attributes |= DOSHOST_ATTR_HIDDEN;
	}
	Tcl_DStringFree(&dir);
	Tcl_DStringFree(&name);
    }
    return attributes;
}

/*
 * DosHostSetAttributes --
 *	Writes the DOS attribute word of the file (the directory bit is
 *	ignored). Returns 0, or -1 with errno when nothing was changed.
 *	Where writing the kept bits needs the write permission that the
 *	file lacks, it is lent to the owner for the moment of the write.
 */

int
DosHostSetAttributes(const char *path, int attributes)
{
    struct stat st;
    mode_t oldMode, newMode, mode;
    int readOnly = (attributes & DOSHOST_ATTR_READONLY) != 0;
    int had, err;
    Tcl_DString old;
    char value[16];
    size_t length;

    if (stat(path, &st) != 0) {
	return -1;
    }
    oldMode = st.st_mode & 07777;
    newMode = oldMode;
    if (readOnly && (oldMode & S_IWUSR)) {
	newMode &= ~WRITE_BITS;
    } else if (!readOnly && !(oldMode & S_IWUSR)) {
	newMode |= S_IWUSR;
    }

    had = ReadStoredValue(path, &old);
    length = (size_t) snprintf(value, sizeof(value), "0x%x",
	    (unsigned) (attributes & STORED_BITS));
    mode = oldMode;
    if (setxattr(path, DOSATTRIB_NAME, value, length, 0) != 0) {
	err = errno;
	if (err == EACCES && !(oldMode & S_IWUSR)
		&& chmod(path, oldMode | S_IWUSR) == 0) {
	    mode = oldMode | S_IWUSR;
	    if (setxattr(path, DOSATTRIB_NAME, value, length, 0) != 0) {
		err = errno;
		chmod(path, oldMode);
		mode = oldMode;
	    } else {
		err = 0;
	    }
	}
	if (err != 0) {
	    Tcl_DStringFree(&old);
	    errno = err;
	    return -1;
	}
    }
    if (mode != newMode && chmod(path, newMode) != 0) {
	err = errno;
	RestoreStoredValue(path, &old, had);
	if (mode != oldMode) {
	    chmod(path, oldMode);
	}
	errno = err;
	return -1;
    }
    Tcl_DStringFree(&old);
    return 0;
}

/*
 *----------------------------------------------------------------------
 * Long and short names
 *----------------------------------------------------------------------
 */

/*
 * SplitHostPath --
 *	Splits path into its directory and last element, both initialised
 *	here. A path ending in "." or ".." is resolved first; the root is
 *	its own directory and name, "/". Returns 0, or -1 with errno (the
 *	strings then hold nothing).
 */

static int
SplitHostPath(const char *path, Tcl_DString *dirPtr, Tcl_DString *namePtr)
{
    size_t end = strlen(path);
    size_t start;
    char *resolved = NULL;

    Tcl_DStringInit(dirPtr);
    Tcl_DStringInit(namePtr);
    for (;;) {
	while (end > 1 && path[end - 1] == '/') {
	    end--;
	}
	start = end;
	while (start > 0 && path[start - 1] != '/') {
	    start--;
	}
	if (end == 1 && path[0] == '/') {
	    Tcl_DStringAppend(dirPtr, "/", 1);
	    Tcl_DStringAppend(namePtr, "/", 1);
	    break;
	}
	if (resolved == NULL && ((end - start == 1 && path[start] == '.')
		|| (end - start == 2 && path[start] == '.'
		&& path[start + 1] == '.'))) {
	    resolved = realpath(path, NULL);
	    if (resolved == NULL) {
		return -1;
	    }
	    path = resolved;
	    end = strlen(path);
	    continue;
	}
	if (start == 0) {
	    Tcl_DStringAppend(dirPtr, ".", 1);
	} else if (start == 1) {
	    Tcl_DStringAppend(dirPtr, "/", 1);
	} else {
	    Tcl_DStringAppend(dirPtr, path, (int) (start - 1));
	}
	Tcl_DStringAppend(namePtr, path + start, (int) (end - start));
	break;
    }
    free(resolved);
    return 0;
}

/*
 * AddName, FreeNameList --
 *	Add a copy of a name to a list; free the list and its names.
 */

static void
AddName(NameList *listPtr, const char *name)
{
    size_t length = strlen(name);

    if (listPtr->count == listPtr->space) {
	if (listPtr->names == NULL) {
	    listPtr->space = 32;
	    listPtr->names = (char **) ckalloc(32 * sizeof(char *));
	} else {
	    listPtr->space *= 2;
	    listPtr->names = (char **) ckrealloc(listPtr->names,
		    listPtr->space * sizeof(char *));
	}
    }
    listPtr->names[listPtr->count] = (char *) ckalloc(length + 1);
    memcpy(listPtr->names[listPtr->count], name, length + 1);
    listPtr->count++;
}

static void
FreeNameList(NameList *listPtr)
{
    int i;

    for (i = 0; i < listPtr->count; i++) {
	ckfree(listPtr->names[i]);
    }
    if (listPtr->names != NULL) {
	ckfree(listPtr->names);
    }
    listPtr->names = NULL;
    listPtr->count = listPtr->space = 0;
}

/*
 * ReadDirectory --
 *	Fills *listPtr (empty on entry) with the entries of dir, without
 *	"." and "..". Returns 0, or -1 with errno.
 */

static int
ReadDirectory(const char *dir, NameList *listPtr)
{
    DIR *dirPtr = opendir(dir);
    struct dirent *entryPtr;

    if (dirPtr == NULL) {
	return -1;
    }
    for (;;) {
	errno = 0;
	entryPtr = readdir(dirPtr);
	if (entryPtr == NULL) {
	    break;
	}
	if (strcmp(entryPtr->d_name, ".") != 0
		&& strcmp(entryPtr->d_name, "..") != 0) {
	    AddName(listPtr, entryPtr->d_name);
	}
    }
    if (errno != 0) {
	int err = errno;

	closedir(dirPtr);
	FreeNameList(listPtr);
	errno = err;
	return -1;
    }
    closedir(dirPtr);
    return 0;
}

/*
 * StoredName --
 *	Returns the spelling under which dir holds the entry reached as
 *	name (statPtr describes it): name itself when the directory holds
 *	it so, else an entry that differs only in case and is the same
 *	file, else name.
 */

static const char *
StoredName(NameList *listPtr, const char *dir, const char *name,
	const struct stat *statPtr)
{
    Tcl_DString path;
    struct stat st;
    int i;

    for (i = 0; i < listPtr->count; i++) {
	if (strcmp(listPtr->names[i], name) == 0) {
	    return name;
	}
    }
    Tcl_DStringInit(&path);
    for (i = 0; i < listPtr->count; i++) {
	if (strcasecmp(listPtr->names[i], name) != 0) {
	    continue;
	}
	Tcl_DStringSetLength(&path, 0);
	Tcl_DStringAppend(&path, dir, -1);
	Tcl_DStringAppend(&path, "/", 1);
	Tcl_DStringAppend(&path, listPtr->names[i], -1);
	if (stat(Tcl_DStringValue(&path), &st) == 0
		&& st.st_dev == statPtr->st_dev
		&& st.st_ino == statPtr->st_ino) {
	    Tcl_DStringFree(&path);
	    return listPtr->names[i];
	}
    }
    Tcl_DStringFree(&path);
    return name;
}

/*
 * FindNamedEntry --
 *	Finds the file path names: stats it, splits the path, and, unless
 *	listPtr is NULL, reads its directory into *listPtr (which then
 *	holds the entry's name too). Returns 1 for the root, 0 for other
 *	entries, -1 with errno (nothing to free then).
 */

static int
FindNamedEntry(const char *path, struct stat *statPtr, Tcl_DString *dirPtr,
	Tcl_DString *namePtr, NameList *listPtr)
{
    const char *dir, *name;
    int i;

    if (stat(path, statPtr) != 0) {
	return -1;
    }
    if (SplitHostPath(path, dirPtr, namePtr) != 0) {
	return -1;
    }
    dir = Tcl_DStringValue(dirPtr);
    name = Tcl_DStringValue(namePtr);
    if (strcmp(name, "/") == 0) {
	return 1;
    }
    if (listPtr == NULL) {
	return 0;
    }
    if (ReadDirectory(dir, listPtr) != 0) {
	int err = errno;

	Tcl_DStringFree(dirPtr);
	Tcl_DStringFree(namePtr);
	errno = err;
	return -1;
    }
    for (i = 0; i < listPtr->count; i++) {
	if (strcmp(listPtr->names[i], name) == 0) {
	    return 0;
	}
    }
    /* Created after the directory was read, or held in another case. */
    AddName(listPtr, name);
    return 0;
}

/*
 * DosHostGetLongName --
 *	Appends the long name of the path's last element to *namePtr.
 *	Returns 0, or -1 with errno. When the directory cannot be read the
 *	name is taken as the path gives it.
 */

int
DosHostGetLongName(const char *path, Tcl_DString *namePtr)
{
    struct stat st;
    Tcl_DString dir, name;
    NameList list = {NULL, 0, 0};
    int code = FindNamedEntry(path, &st, &dir, &name, NULL);

    if (code < 0) {
	return -1;
    }
    if (code == 0 && ReadDirectory(Tcl_DStringValue(&dir), &list) == 0) {
	Tcl_DStringAppend(namePtr, StoredName(&list, Tcl_DStringValue(&dir),
		Tcl_DStringValue(&name), &st), -1);
	FreeNameList(&list);
    } else {
	Tcl_DStringAppend(namePtr, Tcl_DStringValue(&name), -1);
    }
    Tcl_DStringFree(&dir);
    Tcl_DStringFree(&name);
    return 0;
}

/*
 * DosHostGetShortName --
 *	Appends the 8.3 alias of the path's last element to *namePtr ("/"
 *	for the root). Returns 0, or -1 with errno.
 */

int
DosHostGetShortName(const char *path, Tcl_DString *namePtr)
{
    struct stat st;
    Tcl_DString dir, name;
    NameList list = {NULL, 0, 0};
    int code = FindNamedEntry(path, &st, &dir, &name, &list);

    if (code < 0) {
	return -1;
    }
    if (code == 1) {
	Tcl_DStringAppend(namePtr, "/", 1);
    } else {
	ShortAlias(&list, StoredName(&list, Tcl_DStringValue(&dir),
		Tcl_DStringValue(&name), &st), namePtr);
    }
    FreeNameList(&list);
    Tcl_DStringFree(&dir);
    Tcl_DStringFree(&name);
    return 0;
}

/*
 * AsciiUpper --
 *	Returns c in upper case when it is an ASCII letter, else c, whatever
 *	the locale says.
 */

static int
AsciiUpper(int c)
{
    return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
}

/*
 * IsShortNameChar --
 *	Returns 1 when the ASCII character c may stand in a short name
 *	(letters of either case, which the alias upper-cases).
 */

static int
IsShortNameChar(int c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')
	    || (c >= '0' && c <= '9') || (c != 0 && strchr("$%'-_@~`!(){}^#&", c));
}

/*
 * NextShortChar --
 *	Returns the short-name form of the character at *sPtr (upper case,
 *	or "_" for one that short names cannot hold) and steps over it. A
 *	UTF-8 sequence is one character; other bytes from 0x80 up are one
 *	character each.
 */

static int
NextShortChar(const unsigned char **sPtr)
{
    const unsigned char *s = *sPtr;
    int c = *s;
    int length = 1, i;

    if (c < 0x80) {
	*sPtr = s + 1;
	if (IsShortNameChar(c)) {
	    return AsciiUpper(c);
	}
	return '_';
    }
    if (c >= 0xc2 && c <= 0xdf) {
	length = 2;
    } else if (c >= 0xe0 && c <= 0xef) {
	length = 3;
    } else if (c >= 0xf0 && c <= 0xf4) {
	length = 4;
    }
    for (i = 1; i < length; i++) {
	if ((s[i] & 0xc0) != 0x80) {
	    length = 1;
	    break;
	}
    }
    *sPtr = s + length;
    return '_';
}

/*
 * IsValidShortName --
 *	Returns 1 when name is a valid 8.3 name in any case: one to eight
 *	short-name characters, then optionally a dot and one to three more.
 */

static int
IsValidShortName(const char *name)
{
    const char *s = name;
    int n = 0;

    while (*s != '\0' && *s != '.') {
	if (!IsShortNameChar((unsigned char) *s) || ++n > 8) {
	    return 0;
	}
	s++;
    }
    if (n == 0) {
	return 0;
    }
    if (*s == '\0') {
	return 1;
    }
    s++;
    n = 0;
    while (*s != '\0') {
	if (!IsShortNameChar((unsigned char) *s) || ++n > 3) {
	    return 0;
	}
	s++;
    }
    return n > 0;
}

/*
 * MakeAliasParts --
 *	Makes the basis (up to 8 characters, "_" when nothing is left) and
 *	the extension (up to 3, maybe empty) of a generated alias for name.
 *	basis has room for 9 bytes, ext for 4.
 */

static void
MakeAliasParts(const char *name, char *basis, char *ext)
{
    const unsigned char *s = (const unsigned char *) name;
    const unsigned char *lastDot;
    int n = 0;

    while (*s == ' ' || *s == '.') {
	s++;
    }
    lastDot = (const unsigned char *) strrchr((const char *) s, '.');
    while (*s != '\0' && s != lastDot) {
	if (*s == ' ' || *s == '.') {
	    s++;
	    continue;
	}
	int c = NextShortChar(&s);
	if (n < 8) {
	    basis[n++] = (char) c;
	}
    }
    if (n == 0) {
	basis[n++] = '_';
    }
    basis[n] = '\0';
    n = 0;
    if (lastDot != NULL) {
	s = lastDot + 1;
	while (*s != '\0' && n < 3) {
	    if (*s == ' ') {
		s++;
		continue;
	    }
	    ext[n++] = (char) NextShortChar(&s);
	}
    }
    ext[n] = '\0';
}

static int
CompareNames(const void *a, const void *b)
{
    return strcmp(*(char *const *) a, *(char *const *) b);
}

/*
 * ShortAlias --
 *	Appends to *aliasPtr the alias of target, one of the names of the
 *	directory listed in *listPtr (which this sorts).
 */

static void
ShortAlias(NameList *listPtr, const char *target, Tcl_DString *aliasPtr)
{
    Tcl_HashTable taken, lastTail;
    Tcl_HashEntry *hPtr;
    char *needsTail;
    char alias[24], basis[9], ext[4], key[16];
    int i, n, isNew, done = 0;

    qsort(listPtr->names, listPtr->count, sizeof(char *), CompareNames);
    Tcl_InitHashTable(&taken, TCL_STRING_KEYS);
    Tcl_InitHashTable(&lastTail, TCL_STRING_KEYS);
    needsTail = (char *) ckalloc(listPtr->count + 1);

    /* Valid 8.3 names claim themselves first. */
    for (i = 0; i < listPtr->count; i++) {
	const char *name = listPtr->names[i];

	needsTail[i] = 1;
	if (!IsValidShortName(name)) {
	    continue;
	}
	for (n = 0; name[n] != '\0'; n++) {
	    alias[n] = (char) AsciiUpper((unsigned char) name[n]);
	}
	alias[n] = '\0';
	Tcl_CreateHashEntry(&taken, alias, &isNew);
	if (isNew) {
	    needsTail[i] = 0;
	    if (strcmp(name, target) == 0) {
		Tcl_DStringAppend(aliasPtr, alias, -1);
		done = 1;
		break;
	    }
	}
    }

    /*
     * Then the others, in order, each with the smallest free tail. Names
     * with the same six-character basis and extension try the same
     * aliases, so each starts behind the tail the last one took.
     */

    for (i = 0; !done && i < listPtr->count; i++) {
	int first = 1;

	if (!needsTail[i]) {
	    continue;
	}
	MakeAliasParts(listPtr->names[i], basis, ext);
	snprintf(key, sizeof(key), "%.6s.%s", basis, ext);
	hPtr = Tcl_CreateHashEntry(&lastTail, key, &isNew);
	if (!isNew) {
	    first = (int) (intptr_t) Tcl_GetHashValue(hPtr) + 1;
	}
	for (n = first; n < 10000000; n++) {
	    int digits = snprintf(NULL, 0, "%d", n);

	    snprintf(alias, sizeof(alias), "%.*s~%d%s%s", 7 - digits, basis,
		    n, ext[0] ? "." : "", ext);
	    Tcl_CreateHashEntry(&taken, alias, &isNew);
	    if (isNew) {
		break;
	    }
	}
	Tcl_SetHashValue(hPtr, (ClientData) (intptr_t) n);
	if (strcmp(listPtr->names[i], target) == 0) {
	    Tcl_DStringAppend(aliasPtr, alias, -1);
	    done = 1;
	}
    }

    ckfree(needsTail);
    Tcl_DeleteHashTable(&taken);
    Tcl_DeleteHashTable(&lastTail);
}

/*
 *----------------------------------------------------------------------
 * Drive table
 *----------------------------------------------------------------------
 */

enum {
    DRIVE_NONE, DRIVE_FIXED, DRIVE_REMOVABLE, DRIVE_FAIL
};

typedef struct DriveTable {
    unsigned char kind[27];	/* Indexed by drive number, 1 = A. */
    int map[27];		/* Logical drive map answer, -1: fails. */
    unsigned count;		/* Number of logical drives. */
    unsigned current;		/* Current drive. */
} DriveTable;

static unsigned selectedDrive;	/* Drive chosen by DosHostSetDrive, 0: none. */

static unsigned	DriveLetter(int c);
static void	ReadDriveTable(DriveTable *tablePtr);
static int	DriveExists(const DriveTable *tablePtr, unsigned drive);

/*
 * DriveLetter --
 *	Returns the drive number of the letter c (either case), 1 for A, or
 *	0 when c is no drive letter.
 */

static unsigned
DriveLetter(int c)
{
    if (c >= 'a' && c <= 'z') {
	return (unsigned) (c - 'a' + 1);
    }
    if (c >= 'A' && c <= 'Z') {
	return (unsigned) (c - 'A' + 1);
    }
    return 0;
}

/*
 * ReadDriveTable --
 *	Fills *tablePtr from VORN_DOS_DRIVES (see the head of this file).
 */

static void
ReadDriveTable(DriveTable *tablePtr)
{
    const char *setting = getenv("VORN_DOS_DRIVES");
    const char *s = setting ? setting : "";
    char word[64];
    unsigned drive, highest = 0;
    int named = 0;

    memset(tablePtr, 0, sizeof(*tablePtr));
    while (*s != '\0') {
	size_t length;
	const char *value;
	char *end;

	while (isspace((unsigned char) *s)) {
	    s++;
	}
	length = strcspn(s, " \t\n\r\f\v");
	if (length == 0) {
	    break;
	}
	if (length >= sizeof(word)) {
	    s += length;
	    continue;
	}
	memcpy(word, s, length);
	word[length] = '\0';
	s += length;

	if (strncasecmp(word, "current=", 8) == 0) {
	    if (DriveLetter(word[8]) != 0 && word[9] == '\0') {
		tablePtr->current = DriveLetter(word[8]);
	    }
	    continue;
	}
	drive = DriveLetter(word[0]);
	if (drive == 0 || word[1] != '=') {
	    continue;
	}
	value = word + 2;
	if (strcasecmp(value, "fixed") == 0) {
	    tablePtr->kind[drive] = DRIVE_FIXED;
	} else if (strcasecmp(value, "nodrive") == 0) {
	    tablePtr->kind[drive] = DRIVE_NONE;
	} else if (strcasecmp(value, "fail") == 0) {
	    tablePtr->kind[drive] = DRIVE_FAIL;
	} else if (strcasecmp(value, "removable") == 0) {
	    tablePtr->kind[drive] = DRIVE_REMOVABLE;
	    tablePtr->map[drive] = 0;
	} else if (strncasecmp(value, "removable:", 10) == 0) {
	    long map;

	    value += 10;
	    if (strcasecmp(value, "fail") == 0) {
		map = -1;
	    } else {
		map = strtol(value, &end, 10);
		if (!isdigit((unsigned char) *value) || *end != '\0'
			|| map > 26) {
		    continue;
		}
	    }
	    tablePtr->kind[drive] = DRIVE_REMOVABLE;
	    tablePtr->map[drive] = (int) map;
	} else {
	    continue;
	}
	named = 1;
	if (drive > highest) {
	    highest = drive;
	}
    }
    if (!named) {
	tablePtr->kind[3] = DRIVE_FIXED;
	highest = 3;
    }
    if (tablePtr->current == 0) {
	for (drive = 1; drive <= highest; drive++) {
	    if (DriveExists(tablePtr, drive)) {
		break;
	    }
	}
	tablePtr->current = drive <= highest ? drive : 3;
    }
    tablePtr->count = highest > tablePtr->current ? highest
	    : tablePtr->current;
}

static int
DriveExists(const DriveTable *tablePtr, unsigned drive)
{
    return tablePtr->kind[drive] == DRIVE_FIXED
	    || tablePtr->kind[drive] == DRIVE_REMOVABLE;
}

/*
 * DosHostGetDrive --
 *	Returns the current drive, 1 for A.
 */

unsigned
DosHostGetDrive(void)
{
    DriveTable table;

    ReadDriveTable(&table);
    if (selectedDrive != 0 && selectedDrive <= table.count
	    && DriveExists(&table, selectedDrive)) {
	return selectedDrive;
    }
    return table.current;
}

/*
 * DosHostSetDrive --
 *	Makes drive (1 for A) the current drive when it exists. Returns the
 *	number of logical drives.
 */

unsigned
DosHostSetDrive(unsigned drive)
{
    DriveTable table;

    ReadDriveTable(&table);
    if (drive >= 1 && drive <= table.count && DriveExists(&table, drive)) {
	selectedDrive = drive;
    }
    return table.count;
}

/*
 * DosHostDriveIsRemovable --
 *	Returns 1 when the drive is removable, 0 when fixed, -1 with errno
 *	(ENODEV: no such drive) when the query fails.
 */

int
DosHostDriveIsRemovable(unsigned drive)
{
    DriveTable table;

    ReadDriveTable(&table);
    if (drive < 1 || drive > table.count) {
	errno = ENODEV;
	return -1;
    }
    switch (table.kind[drive]) {
    case DRIVE_FIXED:
	return 0;
    case DRIVE_REMOVABLE:
	return 1;
    case DRIVE_FAIL:
	errno = EIO;
	return -1;
    default:
	errno = ENODEV;
	return -1;
    }
}

/*
 * DosHostGetDriveMap --
 *	Returns the logical drive map answer for the drive: 0 when its
 *	device has one letter, else the number of the letter in use for it.
 *	Returns -1 with errno when the query fails.
 */

int
DosHostGetDriveMap(unsigned drive)
{
    DriveTable table;

    ReadDriveTable(&table);
    if (drive < 1 || drive > table.count
	    || table.kind[drive] == DRIVE_NONE) {
	errno = ENODEV;
	return -1;
    }
    if (table.kind[drive] == DRIVE_FAIL
	    || (table.kind[drive] == DRIVE_REMOVABLE
	    && table.map[drive] < 0)) {
	errno = EIO;
	return -1;
    }
    return table.kind[drive] == DRIVE_REMOVABLE ? table.map[drive] : 0;
}

/*
 *----------------------------------------------------------------------
 * Code page
 *----------------------------------------------------------------------
 */

/*
 * DosHostGetCodePage --
 *	Returns the active code page, or -1 with errno when there is none.
 */

int
DosHostGetCodePage(void)
{
    const char *setting = getenv("VORN_DOS_CODEPAGE");
    char *end;
    long page;

    if (setting == NULL || !isdigit((unsigned char) setting[0])) {
	errno = EINVAL;
	return -1;
    }
    page = strtol(setting, &end, 10);
    if (*end != '\0' || page < 1 || page > 65535) {
	errno = EINVAL;
	return -1;
    }
    return (int) page;
}
