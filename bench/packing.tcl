# packing.tcl --
#
#	vornsh packing.tcl ROUNDS RELAYOUTS FILE: the cost of packing 10,
#	100 and 1000 slave frames into one master, of laying them out again
#	after one slave asks for a new height, and of forgetting them, last
#	slave first. Three kinds of case: every slave against the top,
#	without and with -expand, and "mixed", where expanding slaves
#	against the left take turns with expanding slaves against the top,
#	so that each one's share of the room depends on those of the other
#	side after it. The master is as large as the terminal and does not
#	propagate, so every case lays out into the same space. Each round
#	times every case once, in turn, the order reversed in every other
#	round. Writes a dict to FILE with, per case ("N", "Nexpand" or
#	"Nmixed"), microseconds per round under the keys pack.CASE (the pack
#	calls, one per slave), first.CASE (the pack calls and the first
#	layout), relayout.CASE (the median of RELAYOUTS changes and
#	layouts), redraw.CASE (the median of as many colour changes of the
#	same slave: its redisplay and the screen refresh, without a layout)
#	and forget.CASE (the forget calls, one per slave, last slave
#	first).

source [file join [file dirname [info script]] common.tcl]

lassign $argv rounds relayouts path

# packOptions --
#	The pack options of slave i of a case of the given kind.

proc packOptions {kind i} {
    switch -- $kind {
	top {return {-side top -fill x -expand 0}}
	expand {return {-side top -fill x -expand 1}}
	mixed {
	    if {$i % 2} {
		return {-side top -fill x -expand 1}
	    }
	    return {-side left -fill y -expand 1}
	}
    }
}

# timeCase --
#	Packs n new slaves of the given kind into a new master and times
#	it; then times relayouts changes of one slave's height, and as many
#	changes of its colour, and then forgetting the slaves. Returns
#	{pack first relayout redraw forget} in microseconds.

proc timeCase {n kind relayouts} {
    frame .m
    pack .m -fill both -expand 1
    pack propagate .m 0
    for {set i 0} {$i < $n} {incr i} {
	frame .m.s$i -width 1 -height 1
    }
    update

    set options {}
    for {set i 0} {$i < $n} {incr i} {
	lappend options [packOptions $kind $i]
    }
    set t0 [clock microseconds]
    for {set i 0} {$i < $n} {incr i} {
	pack .m.s$i {*}[lindex $options $i]
    }
    set t1 [clock microseconds]
    update idletasks
    set t2 [clock microseconds]
    if {![winfo ismapped .m.s0]
	    || ($kind ne "mixed" && [size .m.s0 0] != [size .m 0])} {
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
    set t3 [clock microseconds]
    for {set i [expr {$n - 1}]} {$i >= 0} {incr i -1} {
	pack forget .m.s$i
    }
    set t4 [clock microseconds]
    destroy .m
    update
    set mid [expr {$relayouts / 2}]
    list [expr {$t1 - $t0}] [expr {$t2 - $t0}] \
	    [lindex [lsort -integer $times] $mid] \
	    [lindex [lsort -integer $redraws] $mid] [expr {$t4 - $t3}]
}

set results [runRounds $rounds {10 {10 top} 100 {100 top} 1000 {1000 top}
	10expand {10 expand} 100expand {100 expand} 1000expand {1000 expand}
	10mixed {10 mixed} 100mixed {100 mixed} 1000mixed {1000 mixed}} \
	$relayouts {pack first relayout redraw forget} {1000 expand 1}]

writeResults $path $results
exit
