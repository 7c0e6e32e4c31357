# latency.tcl --
#
#	vornsh latency.tcl REPS FILE: key-to-screen latency. For each of REPS
#	keys, the microseconds from the key being readable on the terminal
#	to the screen showing its effect, and next to each the bare round
#	trip of a control request. The key takes the road of every key: the
#	event loop (vwait here, as in the main loop) runs the console input
#	handler, the dispatcher gives the KeyPress to the focus window ".",
#	whose handler writes the key's character into a cell, and the refresh
#	at idle puts it on the screen. Writes "latency {...} roundtrip {...}"
#	to FILE; the same as "plaincurses latency".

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

set latency {}
set roundTrip {}
for {set i 0} {$i < $reps} {incr i} {
    set vorntest_log {}
    set t0 [vt::time]
    lappend roundTrip [expr {[vt::time] - $t0}]

    # The key alternates, so that every one changes the cell. When the
    # send is answered the key is readable; the clock starts there.
    set before [updates]
    vt::send [expr {$i % 2 ? "y" : "x"}]
    set t0 [vt::time]
    vwait shown
    lappend latency [expr {[vt::time] - $t0}]
    if {[updates] != $before + 1 || [llength $vorntest_log] != 1} {
	error "key $i: [expr {[updates] - $before}] updates,\
		events {$vorntest_log}"
    }
}
set cell [dict get [vt::cell -noupdate 5 10] char]
if {$cell ne [expr {$reps % 2 ? "x" : "y"}]} {
    error "the screen shows \"$cell\" where the last key should be"
}

writeResults $path [list latency $latency roundtrip $roundTrip]
exit
