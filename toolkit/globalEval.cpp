/*
 * globalEval.cpp --
 *
 *	Evaluation of a widget's command script from a private copy, so
 *	that a script that reconfigures its own widget (and so frees the
 *	option string it came from) keeps running on intact text.
 */

#include "toolkit.h"

/*
 *----------------------------------------------------------------------
 * Vorn_GlobalEvalCopy --
 *	Evaluates a copy of script at global level. Returns the Tcl code
 *	of the evaluation; the result is left in the interpreter.
 *----------------------------------------------------------------------
 */

int
Vorn_GlobalEvalCopy(Tcl_Interp *interp, const char *script)
{
    Tcl_DString copy;
    int code;

    Tcl_DStringInit(&copy);
    Tcl_DStringAppend(&copy, script, -1);
    code = Tcl_GlobalEval(interp, Tcl_DStringValue(&copy));
    Tcl_DStringFree(&copy);
    return code;
}
