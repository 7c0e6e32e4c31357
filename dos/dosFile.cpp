/*
 * dosFile.cpp --
 *
 *	DOS file attributes under "file attributes" (-archive, -hidden,
 *	-readonly and -system from the DOS attribute word, -longname and
 *	-shortname from the file's long and short names) and the drive
 *	letters under "file volumes". The commands ::tcl::file::attributes
 *	and ::tcl::file::volumes, which the "file" ensemble maps these
 *	subcommands to, are replaced by the ones here. They keep the forms
 *	and messages of the interpreter's own; paths that belong to another
 *	filesystem than the native one (a virtual one a script mounts) are
 *	still served by the interpreter's command.
 */

#include "dos.h"
#include "doshostFile.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

/*
 * The attributes, by the index the attribute procedures get.
 */

const char *const dosFileAttrStrings[] = {
    "-archive", "-hidden", "-longname", "-readonly", "-shortname",
    "-system", NULL
};

static const int dosFileAttrBits[] = {
    DOSHOST_ATTR_ARCHIVE, DOSHOST_ATTR_HIDDEN, 0, DOSHOST_ATTR_READONLY, 0,
    DOSHOST_ATTR_SYSTEM
};

const DosFileAttrProcs dosFileAttrProcs[] = {
    {GetDosFileAttribute, SetDosFileAttribute},
    {GetDosFileAttribute, SetDosFileAttribute},
    {GetDosFileLongName, CannotSetAttribute},
    {GetDosFileAttribute, SetDosFileAttribute},
    {GetDosFileShortName, CannotSetAttribute},
    {GetDosFileAttribute, SetDosFileAttribute}
};

/*
 * The interpreter's own command, kept for paths of other filesystems.
 */

typedef struct SavedCommand {
    Tcl_ObjCmdProc *proc;
    ClientData clientData;
} SavedCommand;

static int	DosFileAttrsObjCmd(ClientData clientData, Tcl_Interp *interp,
		    int objc, Tcl_Obj *const objv[]);
static int	DosFileVolumesObjCmd(ClientData clientData,
		    Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]);
static void	FreeSavedCommand(ClientData clientData);
static int	GetDosFileName(Tcl_Interp *interp, Tcl_Obj *fileName,
		    Tcl_Obj **attrObjPtrPtr, int form);
static int	ReadDosAttributes(Tcl_Interp *interp, Tcl_Obj *fileName);
static void	SetFileError(Tcl_Interp *interp, Tcl_Obj *fileName, int err,
		    const char *tail);

/*
 * SetFileError --
 *	Makes the interpreter result the path, ":", the error text of err
 *	and tail (may be NULL), and sets the error code from err.
 */

static void
SetFileError(Tcl_Interp *interp, Tcl_Obj *fileName, int err,
	const char *tail)
{
    Tcl_Obj *msgPtr;
    const char *text;

    Tcl_SetErrno(err);
    text = Tcl_PosixError(interp);
    msgPtr = Tcl_NewStringObj(Tcl_GetString(fileName), -1);
    Tcl_AppendStringsToObj(msgPtr, ":", text, tail, (char *) NULL);
    Tcl_SetObjResult(interp, msgPtr);
}

/*
 * ReadDosAttributes --
 *	Returns the DOS attribute word of the file, or -1 with the error in
 *	the interpreter.
 */

static int
ReadDosAttributes(Tcl_Interp *interp, Tcl_Obj *fileName)
{
    const char *native = (const char *) Tcl_FSGetNativePath(fileName);
    int attributes;

    if (native == NULL) {
	SetFileError(interp, fileName, ENOENT, NULL);
	return -1;
    }
    attributes = DosHostGetAttributes(native);
    if (attributes < 0) {
	SetFileError(interp, fileName, errno, NULL);
    }
    return attributes;
}

/*
 * GetDosFileAttribute --
 *	Answers 1 or 0 for the attribute bit of objIndex. Returns TCL_OK,
 *	or TCL_ERROR when the attributes cannot be read.
 */

int
GetDosFileAttribute(Tcl_Interp *interp, int objIndex, Tcl_Obj *fileName,
	Tcl_Obj **attrObjPtrPtr)
{
    int attributes = ReadDosAttributes(interp, fileName);

    if (attributes < 0) {
	return TCL_ERROR;
    }
    *attrObjPtrPtr = Tcl_NewIntObj((attributes & dosFileAttrBits[objIndex])
	    != 0);
    return TCL_OK;
}

/*
 * SetDosFileAttribute --
 *	Sets or clears the attribute bit of objIndex, as the boolean
 *	attrObjPtr says, leaving the others as they are. Returns TCL_OK or
 *	TCL_ERROR; a failed write names the attribute word it tried.
 */

int
SetDosFileAttribute(Tcl_Interp *interp, int objIndex, Tcl_Obj *fileName,
	Tcl_Obj *attrObjPtr)
{
    int attributes = ReadDosAttributes(interp, fileName);
    int value;
    char word[TCL_INTEGER_SPACE];

    if (attributes < 0) {
	return TCL_ERROR;
    }
    if (Tcl_GetBooleanFromObj(interp, attrObjPtr, &value) != TCL_OK) {
	return TCL_ERROR;
    }
    if (value) {
	attributes |= dosFileAttrBits[objIndex];
    } else {
	attributes &= ~dosFileAttrBits[objIndex];
    }
    if (DosHostSetAttributes((const char *) Tcl_FSGetNativePath(fileName),
	    attributes) != 0) {
	int err = errno;

	snprintf(word, sizeof(word), "%d", attributes);
	SetFileError(interp, fileName, err, word);
	return TCL_ERROR;
    }
    return TCL_OK;
}

/*
 * CannotSetAttribute --
 *	Fails: the attribute of objIndex cannot be set.
 */

int
CannotSetAttribute(Tcl_Interp *interp, int objIndex, Tcl_Obj *fileName,
	Tcl_Obj *attrObjPtr)
{
    (void) attrObjPtr;
    Tcl_AppendResult(interp, "cannot set attribute \"",
	    dosFileAttrStrings[objIndex], "\" for file \"",
	    Tcl_GetString(fileName), "\": attribute is readonly",
	    (char *) NULL);
    return TCL_ERROR;
}

/*
 * GetDosFileLongName, GetDosFileShortName --
 *	Answer the last element of the file's long or short name.
 */

int
GetDosFileLongName(Tcl_Interp *interp, int objIndex, Tcl_Obj *fileName,
	Tcl_Obj **attrObjPtrPtr)
{
    (void) objIndex;
    return GetDosFileName(interp, fileName, attrObjPtrPtr, 2);
}

int
GetDosFileShortName(Tcl_Interp *interp, int objIndex, Tcl_Obj *fileName,
	Tcl_Obj **attrObjPtrPtr)
{
    (void) objIndex;
    return GetDosFileName(interp, fileName, attrObjPtrPtr, 1);
}

/*
 * GetDosFileName --
 *	Answers the last element of the file's short (form 1) or long
 *	(form 2) name, in the form "file split" gives path elements (a name
 *	beginning with "~" as "./~..."). Returns TCL_OK, or TCL_ERROR with
 *	the path and the error text when the file cannot be found.
 */

static int
GetDosFileName(Tcl_Interp *interp, Tcl_Obj *fileName,
	Tcl_Obj **attrObjPtrPtr, int form)
{
    const char *native = (const char *) Tcl_FSGetNativePath(fileName);
    Tcl_DString nameDs, utfDs;
    Tcl_Obj *namePtr;
    int code;

    if (native == NULL) {
	SetFileError(interp, fileName, ENOENT, NULL);
	return TCL_ERROR;
    }
    Tcl_DStringInit(&nameDs);
    if (form == 1) {
	code = DosHostGetShortName(native, &nameDs);
    } else {
	code = DosHostGetLongName(native, &nameDs);
    }
    if (code != 0) {
	int err = errno;

	Tcl_DStringFree(&nameDs);
	SetFileError(interp, fileName, err, NULL);
	return TCL_ERROR;
    }
    Tcl_ExternalToUtfDString(NULL, Tcl_DStringValue(&nameDs),
	    Tcl_DStringLength(&nameDs), &utfDs);
    if (Tcl_DStringValue(&utfDs)[0] == '~') {
	namePtr = Tcl_NewStringObj("./", 2);
	Tcl_AppendToObj(namePtr, Tcl_DStringValue(&utfDs),
		Tcl_DStringLength(&utfDs));
    } else {
	namePtr = Tcl_NewStringObj(Tcl_DStringValue(&utfDs),
		Tcl_DStringLength(&utfDs));
    }
    Tcl_DStringFree(&utfDs);
    Tcl_DStringFree(&nameDs);
    *attrObjPtrPtr = namePtr;
    return TCL_OK;
}

/*
 * ListDosVolumes --
 *	Returns the list of existing drives, "a:/" and so on, with its
 *	reference count raised by one. A removable drive is listed only
 *	while its letter is the one in use for its device.
 */

Tcl_Obj *
ListDosVolumes(void)
{
    Tcl_Obj *listPtr = Tcl_NewListObj(0, NULL);
    unsigned current = DosHostGetDrive();
    unsigned count = DosHostSetDrive(current);
    unsigned drive;

    for (drive = 1; drive <= count && drive <= 26; drive++) {
	int removable = DosHostDriveIsRemovable(drive);
	char volume[4];

	if (removable < 0 && errno == ENODEV) {
	    continue;
	}
	if (removable > 0) {
	    int map = DosHostGetDriveMap(drive);

	    if (map < 0) {
		continue;
	    }
	    map &= 0xff;
	    if (map != 0 && (unsigned) map != drive) {
		continue;
	    }
	}
	volume[0] = (char) ('a' + drive - 1);
	volume[1] = ':';
	volume[2] = '/';
	volume[3] = '\0';
	Tcl_ListObjAppendElement(NULL, listPtr, Tcl_NewStringObj(volume, 3));
    }
    Tcl_IncrRefCount(listPtr);
    return listPtr;
}

/*
 * DosFileAttrsObjCmd --
 *	"file attributes name ?option? ?value option value ...?": lists all
 *	attributes as option-value pairs, answers one, or sets the pairs in
 *	turn.
 */

static int
DosFileAttrsObjCmd(ClientData clientData, Tcl_Interp *interp, int objc,
	Tcl_Obj *const objv[])
{
    SavedCommand *savedPtr = (SavedCommand *) clientData;
    Tcl_Obj *fileName;
    const Tcl_Filesystem *fsPtr;
    int index, i;

    if (objc < 2) {
	Tcl_WrongNumArgs(interp, 1, objv, "name ?-option value ...?");
	return TCL_ERROR;
    }
    fileName = objv[1];
    if (Tcl_FSConvertToPathType(interp, fileName) != TCL_OK) {
	return TCL_ERROR;
    }
    fsPtr = Tcl_FSGetFileSystemForPath(fileName);
    if (fsPtr == NULL) {
	Tcl_SetErrno(ENOENT);
	Tcl_SetObjResult(interp, Tcl_ObjPrintf("could not read \"%s\": %s",
		Tcl_GetString(fileName), Tcl_PosixError(interp)));
	return TCL_ERROR;
    }
    if (strcmp(fsPtr->typeName, "native") != 0 && savedPtr->proc != NULL) {
	return savedPtr->proc(savedPtr->clientData, interp, objc, objv);
    }
    objc -= 2;
    objv += 2;

    if (objc == 0) {
	Tcl_Obj *listPtr = Tcl_NewListObj(0, NULL);
	int code = TCL_OK, found = 0;

	for (index = 0; dosFileAttrStrings[index] != NULL; index++) {
	    Tcl_Obj *valuePtr;

	    if (code != TCL_OK) {
		Tcl_ResetResult(interp);
	    }
	    code = dosFileAttrProcs[index].getProc(interp, index, fileName,
		    &valuePtr);
	    if (code == TCL_OK) {
		Tcl_ListObjAppendElement(NULL, listPtr,
			Tcl_NewStringObj(dosFileAttrStrings[index], -1));
		Tcl_ListObjAppendElement(NULL, listPtr, valuePtr);
		found++;
	    }
	}
	if (found == 0) {
	    /* The last attribute's error stays in the result. */
	    Tcl_DecrRefCount(listPtr);
	    return TCL_ERROR;
	}
	Tcl_ResetResult(interp);
	Tcl_SetObjResult(interp, listPtr);
	return TCL_OK;
    }

    if (objc == 1) {
	Tcl_Obj *valuePtr;

	if (Tcl_GetIndexFromObj(interp, objv[0], dosFileAttrStrings,
		"option", 0, &index) != TCL_OK) {
	    return TCL_ERROR;
	}
	if (dosFileAttrProcs[index].getProc(interp, index, fileName,
		&valuePtr) != TCL_OK) {
	    return TCL_ERROR;
	}
	Tcl_SetObjResult(interp, valuePtr);
	return TCL_OK;
    }

    for (i = 0; i < objc; i += 2) {
	if (Tcl_GetIndexFromObj(interp, objv[i], dosFileAttrStrings,
		"option", 0, &index) != TCL_OK) {
	    return TCL_ERROR;
	}
	if (i + 1 == objc) {
	    Tcl_SetObjResult(interp, Tcl_ObjPrintf("value for \"%s\" missing",
		    Tcl_GetString(objv[i])));
	    Tcl_SetErrorCode(interp, "TCL", "OPERATION", "FATTR", "NOVALUE",
		    (char *) NULL);
	    return TCL_ERROR;
	}
	if (dosFileAttrProcs[index].setProc(interp, index, fileName,
		objv[i + 1]) != TCL_OK) {
	    return TCL_ERROR;
	}
    }
    return TCL_OK;
}

/*
 * DosFileVolumesObjCmd --
 *	"file volumes": the volumes of other filesystems, then the drives.
 */

static int
DosFileVolumesObjCmd(ClientData clientData, Tcl_Interp *interp, int objc,
	Tcl_Obj *const objv[])
{
    Tcl_Obj *allPtr, *resultPtr, *drivesPtr, **elemPtrs;
    int count;

    (void) clientData;
    if (objc != 1) {
	Tcl_WrongNumArgs(interp, 1, objv, NULL);
	return TCL_ERROR;
    }

    /*
     * Every filesystem's volumes, the native one's ("/") last: all but
     * that one are kept.
     */

    allPtr = Tcl_FSListVolumes();
    Tcl_IncrRefCount(allPtr);
    if (Tcl_ListObjGetElements(NULL, allPtr, &count, &elemPtrs) != TCL_OK) {
	count = 0;
    }
    if (count > 0 && strcmp(Tcl_GetString(elemPtrs[count - 1]), "/") == 0) {
	count--;
    }
    resultPtr = Tcl_NewListObj(count, elemPtrs);
    Tcl_DecrRefCount(allPtr);

    drivesPtr = ListDosVolumes();
    Tcl_ListObjAppendList(NULL, resultPtr, drivesPtr);
    Tcl_DecrRefCount(drivesPtr);
    Tcl_SetObjResult(interp, resultPtr);
    return TCL_OK;
}

static void
FreeSavedCommand(ClientData clientData)
{
    ckfree(clientData);
}

/*
 * DosInstallFileCmds --
 *	Replaces the commands behind "file attributes" and "file volumes"
 *	in interp with the ones above.
 */

void
DosInstallFileCmds(Tcl_Interp *interp)
{
    SavedCommand *savedPtr = (SavedCommand *) ckalloc(sizeof(SavedCommand));
    Tcl_CmdInfo info;

    savedPtr->proc = NULL;
    savedPtr->clientData = NULL;
    if (Tcl_GetCommandInfo(interp, "::tcl::file::attributes", &info)
	    && info.isNativeObjectProc) {
	savedPtr->proc = info.objProc;
	savedPtr->clientData = info.objClientData;
    }
    Tcl_CreateObjCommand(interp, "::tcl::file::attributes",
	    DosFileAttrsObjCmd, savedPtr, FreeSavedCommand);
    Tcl_CreateObjCommand(interp, "::tcl::file::volumes",
	    DosFileVolumesObjCmd, NULL, NULL);
}
