# placing.tcl --
#
#	vornsh placing.tcl ROUNDS REPLACES FILE: the cost of placing 10, 100
#	and 1000 slave frames in one master, each at a position relative to
#	the master, of placing them all again after the master is resized,
#	and of destroying the master with its slaves. In the cases "N" the
#	slaves' sizes are relative too, so that a resize of the master
#	resizes every slave (a new curses window each); in the cases
#	"Nmove" they are given in cells, so that it only moves them. The
#	master fills the terminal's width, so every slave is mapped. Each
#	round times every case once, in turn, the order reversed in every
#	other round. Writes a dict to FILE with, per case, microseconds per
#	round under the keys place.CASE (the place calls, one per slave),
#	first.CASE (the place calls and the first placement), replace.CASE
#	(the median of REPLACES resizes of the master, each with the
#	placement it causes), walk.CASE (the median of REPLACES runs of 20
#	placements of the master, each after one slave is configured again
#	without a change: the placer's own walk over the slaves, which
#	changes no window), destroy.CASE (destroying the master and its
#	slaves) and lastfirst.CASE (destroying as many placed slaves one by
#	one, the last made first).

source [file join [file dirname [info script]] common.tcl]

lassign $argv rounds replaces path

# width --
#	Window w's width in cells.

proc width {w} {
    lindex [testwin geometry $w] 0
}

# makeMaster --
#	Makes the master .m, filling the terminal, with n slave frames, and
#	shows them.

proc makeMaster {n} {
    frame .m
    place .m -relwidth 1.0 -relheight 1.0
    for {set i 0} {$i < $n} {incr i} {
	frame .m.s$i -width 1 -height 1
    }
    update
}

# placeSlaves --
#	Places the n slaves of .m, each at its own relative position and
#	with the place options size.

proc placeSlaves {n size} {
    for {set i 0} {$i < $n} {incr i} {
	place .m.s$i -relx [expr {$i % 10 / 10.0}] \
		-rely [expr {$i / 10 % 20 / 20.0}] {*}$size
    }
}

# timeCase --
#	Places n new slaves in a new master and times it, their sizes
#	relative unless move is 1; then times replaces resizes of the
#	master, as many placements that change nothing, and its
#	destruction; then places n slaves again and times destroying them
#	one by one, the last first. Returns {place first replace walk
#	destroy lastfirst} in microseconds.

proc timeCase {n move replaces} {
    set size [expr {$move ? {-width 4 -height 1}
	    : {-relwidth 0.1 -relheight 0.05}}]
    makeMaster $n

    set t0 [clock microseconds]
    placeSlaves $n $size
    set t1 [clock microseconds]
    update idletasks
    set t2 [clock microseconds]
    if {[width .m.s0] != ($move ? 4 : 8)} {
	error "first placement did not run: .m.s0 is [width .m.s0] wide"
    }

    set times {}
    for {set k 0} {$k < $replaces} {incr k} {
	set rel [lindex {0.5 1.0} [expr {$k % 2}]]
	set t3 [clock microseconds]
	place .m -relwidth $rel
	update idletasks
	lappend times [expr {[clock microseconds] - $t3}]
	set x [lindex [testwin geometry .m.s1] 2]
	if {$x != int(80 * $rel * 0.1 + 0.5)} {
	    error "placement after resize did not run: .m.s1 is at $x"
	}
    }
    set walks {}
    for {set k 0} {$k < $replaces} {incr k} {
	set t3 [clock microseconds]
	for {set j 0} {$j < 20} {incr j} {
	    place .m.s0 -x 0
	    update idletasks
	}
	lappend walks [expr {[clock microseconds] - $t3}]
    }
    set t4 [clock microseconds]
    destroy .m
    update idletasks
    set t5 [clock microseconds]
    update

    makeMaster $n
    placeSlaves $n $size
    update
    set t6 [clock microseconds]
    for {set i [expr {$n - 1}]} {$i >= 0} {incr i -1} {
	destroy .m.s$i
    }
    update idletasks
    set t7 [clock microseconds]
    destroy .m
    update
    set mid [expr {$replaces / 2}]
    list [expr {$t1 - $t0}] [expr {$t2 - $t0}] \
	    [lindex [lsort -integer $times] $mid] \
	    [lindex [lsort -integer $walks] $mid] [expr {$t5 - $t4}] \
	    [expr {$t7 - $t6}]
}

set results [runRounds $rounds {10 {10 0} 100 {100 0} 1000 {1000 0}
	10move {10 1} 100move {100 1} 1000move {1000 1}} $replaces \
	{place first replace walk destroy lastfirst} {1000 0 1}]

writeResults $path $results
exit
