# storm.tcl --
#
#	Random storms of keys, mouse presses and releases and terminal
#	resizes through the pseudo-terminal, for tests that a program
#	survives them and that its screen is whole afterwards. Sourced after
#	testutil.tcl.
#
#	The storm's parameters come from the environment: STORM_SEED replays
#	a storm, STORM_STEPS makes it a fixed number of steps instead of
#	STORM_MS milliseconds, so that a failing storm can be cut down to the
#	step that breaks the screen.

# Serves events for ms milliseconds.
proc settle {ms} {
    after $ms {set ::settled 1}
    vwait ::settled
    update
}

proc stormParam {name default} {
    if {[info exists ::env($name)]} {
	return $::env($name)
    }
    return $default
}

# storm --
#	Sends a storm of the named keys, of characters typed from chars,
#	of button-1 presses and releases anywhere on an 80x24 screen, and of
#	resizes, serving events after each step; then gives the terminal
#	80x24 back and lets the program settle. Prints the seed. Returns
#	the steps taken, for a failing test to show.

proc storm {keys chars} {
    set seed [stormParam STORM_SEED [expr {[clock milliseconds] % 100000}]]
    set steps [stormParam STORM_STEPS -1]
    set end [expr {[clock milliseconds] + [stormParam STORM_MS 1500]}]
    puts [tcltest::outputChannel] "storm seed $seed"
    expr {srand($seed)}
    set sizes {{80 24} {60 18} {100 30} {40 12} {81 25}}
    set trace {}
    while {$steps < 0 ? [clock milliseconds] < $end : [incr steps -1] >= 0} {
	set what [expr {int(rand() * 10)}]
	if {$what < 5} {
	    set key [lindex $keys [expr {int(rand() * [llength $keys])}]]
	    vt::key $key
	    lappend trace $key
	} elseif {$what < 7} {
	    set c [string index $chars \
		    [expr {int(rand() * [string length $chars])}]]
	    vt::type $c
	    lappend trace "type $c"
	} elseif {$what < 9} {
	    set x [expr {int(rand() * 78)}]
	    set y [expr {int(rand() * 22)}]
	    vt::mouse press 1 $x $y
	    set x2 [expr {int(rand() * 78)}]
	    vt::mouse release 1 $x2 $y
	    lappend trace "click $x $y $x2"
	} else {
	    set size [lindex $sizes [expr {int(rand() * [llength $sizes])}]]
	    vt::resize {*}$size
	    lappend trace "resize $size"
	}
	update
    }
    vt::resize 80 24
    settle 300
    return $trace
}

# screenWhole --
#	Returns 1 when the screen equals what a forced full redraw from
#	curses' picture of it shows, else 0 after printing the last steps of
#	trace and the rows that differ.

proc screenWhole {trace} {
    set before [vt::screen]
    update screen
    settle 200
    set after [vt::screen]
    if {$after eq $before} {
	return 1
    }
    set out [tcltest::outputChannel]
    puts $out "[llength $trace] steps, the last: [lrange $trace end-20 end]"
    for {set row 0} {$row < 24} {incr row} {
	if {[lindex $before $row] ne [lindex $after $row]} {
	    puts $out "row $row was: [lindex $before $row]"
	    puts $out "row $row now: [lindex $after $row]"
	}
    }
    return 0
}
