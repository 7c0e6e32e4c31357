/*
 * dos.h --
 *
 *	The MS-DOS additions to the interpreter that all three programs
 *	carry: the exec command that runs one command line through the
 *	command processor, the DOS file attributes and names under
 *	"file attributes", the drive letters under "file volumes", and the
 *	system encoding named after the active code page. The host services
 *	they need come from the host layer of this directory (doshostExec.h
 *	and doshostFile.h), the only code that knows the host system.
 */

#ifndef VORN_DOS_H
#define VORN_DOS_H

#include <tcl.h>

/* dosExec.cpp */
extern int	DosExecObjCmd(ClientData clientData, Tcl_Interp *interp,
		    int objc, Tcl_Obj *const objv[]);
extern void	DosInstallExec(Tcl_Interp *interp);

/* dosFile.cpp */
typedef int (DosGetFileAttrProc)(Tcl_Interp *interp, int objIndex,
		    Tcl_Obj *fileName, Tcl_Obj **attrObjPtrPtr);
typedef int (DosSetFileAttrProc)(Tcl_Interp *interp, int objIndex,
		    Tcl_Obj *fileName, Tcl_Obj *attrObjPtr);
typedef struct DosFileAttrProcs {
    DosGetFileAttrProc *getProc;
    DosSetFileAttrProc *setProc;
} DosFileAttrProcs;

extern const char *const dosFileAttrStrings[];
extern const DosFileAttrProcs dosFileAttrProcs[];
extern DosGetFileAttrProc GetDosFileAttribute;
extern DosSetFileAttrProc SetDosFileAttribute;
extern DosSetFileAttrProc CannotSetAttribute;
extern DosGetFileAttrProc GetDosFileLongName;
extern DosGetFileAttrProc GetDosFileShortName;
extern Tcl_Obj *ListDosVolumes(void);
extern void	DosInstallFileCmds(Tcl_Interp *interp);

/* dosEncoding.cpp */
extern const char *GetDosCodePageName(void);
extern void	DosSetSystemEncoding(void);

/* dosInit.cpp */
extern void	Dos_InitInterp(Tcl_Interp *interp);

#endif /* VORN_DOS_H */
