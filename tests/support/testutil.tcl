# testutil.tcl --
#
#	Common set-up of the toolkit's tcltest files, which run inside vornsh
#	under "vtrun --ctl": the terminal harness, tcltest logging to a file,
#	and the test-support commands. Events that testevents logs collect in
#	the global list vorntest_log.

source $env(VT_HARNESS)
vt::init
namespace import ::tcltest::*
load {} Vorntest

namespace eval vtest {}

# vtest::clear --
#	Empties the event log.

proc vtest::clear {} {
    set ::vorntest_log {}
}

# vtest::waitEvents --
#	Serves events until the log holds at least n entries, or until
#	5 seconds pass without that (a fail-safe for broken cases: the test
#	then sees the short log). Returns the log and empties it.

proc vtest::waitEvents {n} {
    if {![info exists ::vorntest_log]} {
	set ::vorntest_log {}
    }
    set guard [after 5000 {set ::vtest::timedOut 1; set ::vtest::wake 1}]
    set ::vtest::timedOut 0
    while {[llength $::vorntest_log] < $n && !$::vtest::timedOut} {
	vwait ::vtest::wake
    }
    after cancel $guard
    set log $::vorntest_log
    set ::vorntest_log {}
    return $log
}

# The log's variable trace wakes waitEvents.
trace add variable ::vorntest_log write {apply {args {set ::vtest::wake 1}}}
set ::vorntest_log {}

# vtest::keysThen --
#	Sends bytes followed by a sentinel key "~" and waits for the
#	sentinel's KeyPress on the focus window, so that everything the bytes
#	caused has been dispatched. Returns the events before the sentinel.

proc vtest::keysThen {bytes} {
    vt::send "$bytes~"
    set log {}
    set guard [after 5000 {set ::vtest::timedOut 1; set ::vtest::wake 1}]
    set ::vtest::timedOut 0
    while {!$::vtest::timedOut} {
	set last [lindex $::vorntest_log end]
	if {[lindex $last 0] eq "KeyPress" && [lindex $last 4] == 126} {
	    break
	}
	vwait ::vtest::wake
    }
    after cancel $guard
    set log [lrange $::vorntest_log 0 end-1]
    set ::vorntest_log {}
    return $log
}
