/*
 * embed.cpp --
 *
 *	A program of its own that carries the toolkit: its main procedure
 *	hands the command line to Vorn_Main with an application-init
 *	procedure that starts Tcl and the toolkit and adds a command.
 *
 *	g++ embed.cpp -I/usr/local/include/vorn -I/usr/include/tcl8.6 \
 *	    -L/usr/local/lib -lvorn -ltcl8.6 -lncursesw -lz -lm -o embed
 *	./embed script.tcl
 */

#include <toolkit.h>

/* The command "greeting": answers a fixed text. */

static int
GreetingCmd(ClientData, Tcl_Interp *interp, int, const char *[])
{
    Tcl_SetResult(interp, (char *) "Hello from C++", TCL_STATIC);
    return TCL_OK;
}

static int
AppInit(Tcl_Interp *interp)
{
    if (Tcl_Init(interp) == TCL_ERROR || Vorn_Init(interp) == TCL_ERROR) {
	return TCL_ERROR;
    }
    Tcl_CreateCommand(interp, "greeting", GreetingCmd, NULL, NULL);
    return TCL_OK;
}

int
main(int argc, char **argv)
{
    Vorn_Main(argc, argv, AppInit);
    return 0;
}
