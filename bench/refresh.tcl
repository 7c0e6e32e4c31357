# refresh.tcl --
#
#	vornsh refresh.tcl REPS ROUNDS FILE: the cost of one screen refresh
#	with ten overlapping toplevels, on an 80x24 and on a 200x60 terminal.
#	A refresh is forced by every toplevel rewriting one cell and asking
#	for a refresh, then one "update". Each round times REPS refreshes at
#	each size, the terminal being resized in between, so that both sizes
#	see the same machine load. Writes "small {...} large {...}" to FILE:
#	microseconds per refresh at 80x24 and at 200x60, one per round.

source [file join [file dirname [info script]] common.tcl]

lassign $argv reps rounds path
set sizes {small {80 24} large {200 60}}

set tops {}
foreach i {0 1 2 3 4 5 6 7 8 9} {
    lappend tops [testwin create .t$i toplevel]
    testwin map .t$i
    testwin raise .t$i
}

# layout --
#	Makes the terminal cols by rows and lays the toplevels out on it:
#	half the screen's size each, stepped down the diagonal so that each
#	overlaps the next, with colours and text of their own.

proc layout {cols rows} {
    global tops
    vt::resize $cols $rows
    # The driver answers once the size is set, so the resize signal has
    # been delivered; the event loop takes it up at the next update.
    update
    if {[lrange [testwin geometry .] 0 1] ne [list $cols $rows]} {
	error "the main window did not follow the terminal to $cols x $rows"
    }
    paint . white black .
    set colours {blue green cyan red magenta yellow white blue green cyan}
    foreach t $tops colour $colours i {0 1 2 3 4 5 6 7 8 9} {
	testwin move $t [expr {$i * $cols / 20}] [expr {$i * $rows / 20}]
	testwin resize $t [expr {$cols / 2}] [expr {$rows / 2}]
	paint $t black $colour "window $i "
    }
    update
}

# timeRefreshes --
#	Returns the microseconds per refresh over reps forced refreshes.

proc timeRefreshes {reps} {
    global tops
    set before [updates]
    set t0 [clock microseconds]
    for {set i 0} {$i < $reps} {incr i} {
	foreach t $tops {
	    testwin fill $t [expr {$i % 2 ? "+" : "*"}] 0 0
	}
	update
    }
    set t [expr {double([clock microseconds] - $t0) / $reps}]
    if {[updates] != $before + $reps} {
	error "expected one screen update per refresh"
    }
    return $t
}

set results {small {} large {}}
for {set round 0} {$round < $rounds} {incr round} {
    # Alternate which size goes first.
    set order [expr {$round % 2 ? {large small} : {small large}}]
    foreach name $order {
	layout {*}[dict get $sizes $name]
	dict lappend results $name [timeRefreshes $reps]
    }
}

writeResults $path $results
exit
