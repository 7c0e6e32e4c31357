# common.tcl --
#
#	Shared by the benchmark scripts, which vornsh runs under "vtrun --ctl":
#	loads the test-support commands and the harness client, and paints
#	the screen the way plaincurses does, so that the two programs start
#	from the same screen.

load {} Vorntest
source [file join [file dirname [info script]] .. tests harness harness.tcl]

# "." is mapped at the first idle pass, which gives it a fresh curses
# window: anything painted into it before would be lost.
update

# paint --
#	Gives window w the colours fg on bg and fills every cell with text:
#	row y holds pattern repeated, started y characters in, so that no
#	two rows are alike. Asks for a refresh; draws nothing yet.

proc paint {w fg bg pattern} {
    lassign [testwin geometry $w] width height
    set n [expr {($width + $height) / [string length $pattern] + 1}]
    set line [string repeat $pattern $n]
    testwin attr $w $fg $bg
    for {set y 0} {$y < $height} {incr y} {
	testwin fill $w [string range $line $y [expr {$y + $width - 1}]] 0 $y
    }
}

# updates --
#	The number of times the terminal has been written.

proc updates {} {
    dict get [testapp] updates
}

# awaitShown --
#	Idle callback, queued after the refresh that a key's handler asked
#	for: sets the global shown once the terminal has been written since
#	the global before was read, so that the clock is read right after
#	the update.

proc awaitShown {} {
    global before shown
    if {[updates] > $before} {
	set shown 1
    } else {
	after idle awaitShown
    }
}

# oneUpdate --
#	Runs "update" and fails unless it wrote the terminal exactly once.

proc oneUpdate {} {
    set before [updates]
    update
    if {[updates] != $before + 1} {
	error "expected one screen update, got [expr {[updates] - $before}]"
    }
}

# writeResults --
#	Writes the dict results to the file path.

proc writeResults {path results} {
    set f [open $path w]
    puts $f $results
    close $f
}

# size --
#	Window w's width (i 0) or height (i 1) in cells.

proc size {w i} {
    lindex [testwin geometry $w] $i
}

# timeChanges --
#	Times relayouts changes of window w's height (2 and 3 in turn), each
#	with the layout it causes, and as many changes of its colour: its
#	redisplay and the screen refresh without a layout. Fails when a
#	change was not laid out. Returns the medians {relayout redraw} in
#	microseconds.

proc timeChanges {w relayouts} {
    set times {}
    set redraws {}
    for {set k 0} {$k < $relayouts} {incr k} {
	set h [expr {$k % 2 + 2}]
	set t0 [clock microseconds]
	$w configure -height $h
	update idletasks
	lappend times [expr {[clock microseconds] - $t0}]
	set t0 [clock microseconds]
	$w configure -background [lindex {red green} [expr {$k % 2}]]
	update idletasks
	lappend redraws [expr {[clock microseconds] - $t0}]
	if {[size $w 1] != $h} {
	    error "relayout did not run: $w is [size $w 1] high"
	}
    }
    set mid [expr {$relayouts / 2}]
    list [lindex [lsort -integer $times] $mid] \
	    [lindex [lsort -integer $redraws] $mid]
}

# per --
#	Microseconds per operation of script, run count times at global level
#	with the count in i. Scripts with other needs (text.tcl, textview.tcl)
#	define their own.

proc per {count script} {
    set t0 [clock microseconds]
    for {set ::i 0} {$::i < $count} {incr ::i} {
	uplevel #0 $script
    }
    expr {([clock microseconds] - $t0) / double($count)}
}

# runRounds --
#	Times the cases of the dict cases (a name, then the arguments of the
#	procedure timeCase, to which the list extra is added) once per round
#	for rounds rounds, the order reversed in every other round, after
#	one untimed call with the arguments warm so that the allocator is
#	warm. timeCase returns one figure for each name in keys; the result
#	maps KEY.CASE to the list of the figures of every round.

proc runRounds {rounds cases extra keys warm} {
    set names [dict keys $cases]
    set results {}
    timeCase {*}$warm
    for {set round 0} {$round < $rounds} {incr round} {
	foreach name [expr {$round % 2 ? [lreverse $names] : $names}] {
	    foreach key $keys figure [timeCase {*}[dict get $cases $name] \
		    {*}$extra] {
		dict lappend results $key.$name $figure
	    }
	}
    }
    return $results
}
