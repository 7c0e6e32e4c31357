/*
 * interp_fixture.h --
 *
 *	A GoogleTest fixture with one Tcl interpreter per test suite, for
 *	tests of procedures that leave their messages in an interpreter.
 */

#ifndef VORN_INTERP_FIXTURE_H
#define VORN_INTERP_FIXTURE_H

#include <gtest/gtest.h>
#include <string>
#include <tcl.h>

class InterpTest : public ::testing::Test {
protected:
    static inline Tcl_Interp *interp = NULL;

    static void SetUpTestSuite() {
	Tcl_FindExecutable(NULL);
	interp = Tcl_CreateInterp();
    }
    static void TearDownTestSuite() {
	Tcl_DeleteInterp(interp);
	interp = NULL;
    }
    void SetUp() override {
	Tcl_ResetResult(interp);
    }
    std::string Result() {
	return Tcl_GetStringResult(interp);
    }
};

#endif /* VORN_INTERP_FIXTURE_H */
