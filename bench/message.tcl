# message.tcl --
#
#	vornsh message.tcl ROUNDS FILE: the cost of laying out a message of
#	1,000, 10,000 and 100,000 words (words of 1 to 9 letters, with a newline
#	after every 50th), once by the -aspect search and once at a -width
#	of 40 cells, and of redisplaying it in a window of 80x20 cells
#	after an Expose event, which only the lines that show may cost.
#	Each round times every case once, the order reversed in every other
#	round; a case's time is the fastest of three passes. Writes to FILE
#	a dict of microseconds per case, one per round: keys "aspect.N",
#	"width.N" and "redraw.N" for N words.

source [file join [file dirname [info script]] common.tcl]

lassign $argv rounds path
set sizes {1000 10000 100000}

# A text of n words.
proc textOf {n} {
    set words {}
    for {set i 0} {$i < $n} {incr i} {
	lappend words [string repeat [format %c [expr {97 + $i % 26}]] \
		[expr {$i % 9 + 1}]]
	if {$i % 50 == 49} {
	    lappend words \n
	}
    }
    join $words
}

# Microseconds of the fastest of three runs of script, each followed by
# the idle work it caused.
proc best {script} {
    set best {}
    for {set pass 0} {$pass < 3} {incr pass} {
	update
	set t0 [clock microseconds]
	uplevel #0 $script
	update idletasks
	set t [expr {[clock microseconds] - $t0}]
	if {$best eq "" || $t < $best} {
	    set best $t
	}
    }
    return $best
}

message .m
place .m -x 0 -y 0 -width 80 -height 20
foreach n $sizes {
    set text($n) [textOf $n]
}

# Lays out or redraws the message with text of n words in mode.
proc measure {mode n} {
    global text
    switch $mode {
	aspect {
	    .m configure -width 0
	    best [list .m configure -text $text($n)]
	}
	width {
	    .m configure -width 40
	    best [list .m configure -text $text($n)]
	}
	redraw {
	    .m configure -text $text($n) -width 0
	    best {testbindevent .m Expose}
	}
    }
}

set cases {}
foreach mode {aspect width redraw} {
    foreach n $::sizes {
	lappend cases [list $mode $n]
    }
}
# One untimed pass first.
foreach c $cases {
    measure {*}$c
}
set results {}
for {set round 0} {$round < $rounds} {incr round} {
    foreach c [expr {$round % 2 ? [lreverse $cases] : $cases}] {
	dict lappend results [join $c .] [measure {*}$c]
    }
}
writeResults $path $results
exit
