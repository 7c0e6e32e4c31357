/*
 * vorntestRecorder.cpp --
 *
 *	Test-support command for the event recorder: testrecorderclock ms
 *	makes the recorder measure pauses on a clock that stands at ms
 *	milliseconds until it is set again; testrecorderclock without an
 *	argument gives it the real clock back. Timers are not affected.
 */

#include "toolkit.h"

static Tcl_WideInt fakeTime = 0;

static Tcl_WideInt
FakeClock(void)
{
    return fakeTime;
}

static int
TestrecorderclockCmd(ClientData, Tcl_Interp *interp, int argc,
	const char *argv[])
{
    if (argc > 2) {
	Tcl_SetResult(interp, (char *) "usage: testrecorderclock ?ms?",
		TCL_STATIC);
	return TCL_ERROR;
    }
    if (argc == 1) {
	vornRecorderClock = NULL;
	return TCL_OK;
    }
    Tcl_Obj *objPtr = Tcl_NewStringObj(argv[1], -1);
    int result;

    Tcl_IncrRefCount(objPtr);
    result = Tcl_GetWideIntFromObj(interp, objPtr, &fakeTime);
    Tcl_DecrRefCount(objPtr);
    if (result == TCL_OK) {
	vornRecorderClock = FakeClock;
    }
    return result;
}

extern "C" int
VorntestRecorder_Init(Tcl_Interp *interp)
{
    Tcl_CreateCommand(interp, "testrecorderclock", TestrecorderclockCmd,
	    NULL, NULL);
    return TCL_OK;
}
