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

    lassign [timeChanges .m.s5 $relayouts] relayout redraw
    destroy .m
    update
    list [expr {$t1 - $t0}] [expr {$t2 - $t0}] $relayout $redraw
}

set cases {10 {10 0} 100 {100 0} 1000 {1000 0}
	10expand {10 1} 100expand {100 1} 1000expand {1000 1}}
set names [dict keys $cases]
set results {}
# One untimed pass first, so that the allocator is warm.
timeCase 1000 1 1
for {set round 0} {$round < $rounds} {incr round} {
    foreach name [expr {$round % 2 ? [lreverse $names] : $names}] {
	lassign [timeCase {*}[dict get $cases $name] $relayouts] \
		pack first relayout redraw
	dict lappend results pack.$name $pack
	dict lappend results first.$name $first
	dict lappend results relayout.$name $relayout
	dict lappend results redraw.$name $redraw
    }
}

writeResults $path $results
exit
