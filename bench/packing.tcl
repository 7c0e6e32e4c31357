# packing.tcl --
#
#	vornsh packing.tcl ROUNDS RELAYOUTS FILE: the cost of packing 10,
#	100 and 1000 slave frames against the top of one master, with and
#	without -expand, and of laying them out again after one slave asks
#	for a new height. The master is as large as the terminal and does
#	not propagate, so every case lays out into the same space. Each
#	round times every case once, in turn, the order reversed in every
#	other round. Writes a dict to FILE with, per case ("N" or "Nexpand"),
#	microseconds per round under the keys pack.CASE (the pack calls,
#	one per slave), first.CASE (the pack calls and the first layout)
#	relayout.CASE (the median of RELAYOUTS changes and layouts) and
#	redraw.CASE (the median of as many colour changes of the same
#	slave: its redisplay and the screen refresh, without a layout).

source [file join [file dirname [info script]] common.tcl]

lassign $argv rounds relayouts path

# size --
#	Window w's width (i 0) or height (i 1) in cells.

proc size {w i} {
    lindex [testwin geometry $w] $i
}

# timeCase --
#	Packs n new slaves into a new master, with -expand when expand is
#	1, and times it; then times relayouts changes of one slave's
#	height, and as many changes of its colour. Returns
#	{pack first relayout redraw} in microseconds.

proc timeCase {n expand relayouts} {
    frame .m
    pack .m -fill both -expand 1
    pack propagate .m 0
    for {set i 0} {$i < $n} {incr i} {
	frame .m.s$i -width 1 -height 1
    }
    update

    set t0 [clock microseconds]
    for {set i 0} {$i < $n} {incr i} {
	pack .m.s$i -side top -fill x -expand $expand
    }
    set t1 [clock microseconds]
    update idletasks
    set t2 [clock microseconds]
    if {[size .m.s0 0] != [size .m 0]} {
	error "first layout did not run: .m.s0 is [size .m.s0 0] wide"
    }

    set times {}
    set redraws {}
    for {set k 0} {$k < $relayouts} {incr k} {
	set h [expr {$k % 2 + 2}]
	set t3 [clock microseconds]
	.m.s5 configure -height $h
	update idletasks
	lappend times [expr {[clock microseconds] - $t3}]
	# The same redisplay and screen refresh without a layout.
	set t3 [clock microseconds]
	.m.s5 configure -background [lindex {red green} [expr {$k % 2}]]
	update idletasks
	lappend redraws [expr {[clock microseconds] - $t3}]
	if {[size .m.s5 1] != $h} {
	    error "relayout did not run: .m.s5 is [size .m.s5 1] high"
	}
    }
    destroy .m
    update
    set mid [expr {$relayouts / 2}]
    list [expr {$t1 - $t0}] [expr {$t2 - $t0}] \
	    [lindex [lsort -integer $times] $mid] \
	    [lindex [lsort -integer $redraws] $mid]
}

set results [runRounds $rounds {10 {10 0} 100 {100 0} 1000 {1000 0}
	10expand {10 1} 100expand {100 1} 1000expand {1000 1}} $relayouts \
	{pack first relayout redraw} {1000 1 1}]

writeResults $path $results
exit
