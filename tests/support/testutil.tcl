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

# vtest::WaitFor --
#	Serves events until the expression cond (evaluated in the global
#	scope) holds, or until 5 seconds pass without that: a fail-safe for
#	broken cases, which then see what arrived so far.

proc vtest::WaitFor {cond} {
    set guard [after 5000 {set ::vtest::timedOut 1; set ::vtest::wake 1}]
    set ::vtest::timedOut 0
    while {![uplevel #0 [list expr $cond]] && !$::vtest::timedOut} {
	vwait ::vtest::wake
    }
    after cancel $guard
}

# The log's variable trace wakes WaitFor.
trace add variable ::vorntest_log write {apply {args {set ::vtest::wake 1}}}
set ::vorntest_log {}

# vtest::waitEvents --
#	Waits until the log holds at least n entries; returns the log and
#	empties it.

proc vtest::waitEvents {n} {
    WaitFor "\[llength \$::vorntest_log\] >= $n"
    set log $::vorntest_log
    set ::vorntest_log {}
    return $log
}

# vtest::keysThen --
#	Sends bytes followed by a sentinel key "~" and waits for the
#	sentinel's KeyPress on the focus window, so that everything the bytes
#	caused has been dispatched. Returns the events before the sentinel.

proc vtest::keysThen {bytes} {
    vt::send "$bytes~"
    WaitFor {[lindex $::vorntest_log end 0] eq "KeyPress"
	    && [lindex $::vorntest_log end 4] == 126}
    set log [lrange $::vorntest_log 0 end-1]
    set ::vorntest_log {}
    return $log
}

# cases --
#	Runs each {script expected} case in the caller's scope; returns the
#	cases that differ, each with what it gave ({error message} on
#	errors).

proc cases {list} {
    set bad {}
    foreach {script expected} $list {
	if {[catch {uplevel 1 $script} got]} {
	    set got [list error $got]
	}
	if {$got ne $expected} {
	    lappend bad $script $got
	}
    }
    return $bad
}
