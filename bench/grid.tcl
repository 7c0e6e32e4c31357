# grid.tcl --
#
#	vornsh grid.tcl ROUNDS RELAYOUTS FILE: the cost of gridding 10 x 10
#	and 100 x 100 slave frames into one master, one grid command per
#	row (so every row takes the default row below the others), and of
#	laying them out again after one slave asks for a new height. The
#	master is as large as the terminal and does not propagate, so both
#	cases lay out into the same space. Each round times both cases once,
#	in turn, the order reversed in every other round. Writes a dict to
#	FILE with, per case N (slaves per row and rows), microseconds per
#	round under the keys grid.N (the grid calls), first.N (the grid
#	calls and the first layout), relayout.N (the median of RELAYOUTS
#	changes and layouts) and redraw.N (the median of as many colour
#	changes of the same slave: its redisplay and the screen refresh,
#	without a layout).

source [file join [file dirname [info script]] common.tcl]

lassign $argv rounds relayouts path

# timeCase --
#	Grids n rows of n new slaves into a new master and times it; then
#	times relayouts changes of one slave's height, and as many changes
#	of its colour. Returns {grid first relayout redraw} in microseconds.

proc timeCase {n relayouts} {
    frame .m
    pack .m -fill both -expand 1
    grid propagate .m 0
    set rows {}
    for {set r 0} {$r < $n} {incr r} {
	set row {}
	for {set c 0} {$c < $n} {incr c} {
	    lappend row [frame .m.s${r}_$c -width 1 -height 1]
	}
	lappend rows $row
    }
    update

    set t0 [clock microseconds]
    foreach row $rows {
	grid {*}$row
    }
    set t1 [clock microseconds]
    update idletasks
    set t2 [clock microseconds]
    if {[grid size .m] ne "$n $n" || ![winfo ismapped .m.s0_5]} {
	error "first layout did not run: [grid size .m]"
    }

    lassign [timeChanges .m.s0_5 $relayouts] relayout redraw
    destroy .m
    update
    list [expr {$t1 - $t0}] [expr {$t2 - $t0}] $relayout $redraw
}

set cases {10 100}
set results {}
# One untimed pass first, so that the allocator is warm.
timeCase 100 1
for {set round 0} {$round < $rounds} {incr round} {
    foreach n [expr {$round % 2 ? [lreverse $cases] : $cases}] {
	lassign [timeCase $n $relayouts] grid first relayout redraw
	dict lappend results grid.$n $grid
	dict lappend results first.$n $first
	dict lappend results relayout.$n $relayout
	dict lappend results redraw.$n $redraw
    }
}

writeResults $path $results
exit
