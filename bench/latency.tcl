# latency.tcl --
#
#	vornsh latency.tcl REPS FILE: key-to-screen latency. The keys take
#	the road of every key: the event loop (vwait here, as in the main
#	loop) runs the console input handler, the dispatcher gives the
#	KeyPress to the focus window ".", whose handler writes the key's
#	character into a cell, and the refresh at idle puts it on the screen.
#	For each of REPS pairs of keys: the first is timed by the driver,
#	from its being written to the terminal to the output that changes
#	the cell; the second by the script's own requests, from its being
#	readable to a time request after the update (so one round trip to
#	the driver is included), next to the bare round trip of a control
#	request. Writes "keytime {...} latency {...} roundtrip {...}" to
#	FILE; the same as "plaincurses latency".

source [file join [file dirname [info script]] common.tcl]

lassign $argv reps path
paint . white blue abcdefghijklmnopqrstuvwxyz
focus .
testevents . 1
set vorntest_script(.) {
    testwin fill . [lindex $vorntest_log end 5] 10 5
    after idle awaitShown
}
oneUpdate

# Fails unless the last key drew in one screen update and was the only
# event.
proc checkKey {i} {
    global before vorntest_log
    if {[updates] != $before + 1 || [llength $vorntest_log] != 1} {
	error "key $i: [expr {[updates] - $before}] updates,\
		events {$vorntest_log}"
    }
}

set keytime {}
set latency {}
set roundTrip {}
for {set i 0} {$i < $reps} {incr i} {
    # The two keys of a pair differ, so that every one changes the cell.
    set vorntest_log {}
    set before [updates]
    vt::keytime x 5 10
    vwait shown
    lappend keytime [vt::keytimeResult]
    checkKey $i

    set vorntest_log {}
    set t0 [vt::time]
    lappend roundTrip [expr {[vt::time] - $t0}]
    set before [updates]
    vt::send y
    set t0 [vt::time]
    vwait shown
    lappend latency [expr {[vt::time] - $t0}]
    checkKey $i
}
set cell [dict get [vt::cell -noupdate 5 10] char]
if {$cell ne "y"} {
    error "the screen shows \"$cell\" where the last key should be"
}

writeResults $path [list keytime $keytime latency $latency \
	roundtrip $roundTrip]
exit
