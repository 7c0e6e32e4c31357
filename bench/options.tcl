# options.tcl --
#
#	vornsh options.tcl ROUNDS FRAMES FILE: the cost of creating FRAMES
#	frames with an option database of 0, 100 and 1000 entries, either
#	entries whose window part never matches a frame ("*NomatchN.foo")
#	or entries whose window part matches every frame ("*Frame.optN",
#	ending with one "*Frame.background" that the frames take up). Each
#	round times every case once, in turn, the order reversed in every
#	other round; a case's time is the fastest of three passes, since
#	one pass takes only a few milliseconds and a busy machine stretches
#	single passes. Writes a dict of microseconds per case, one per
#	round, to FILE; keys "none", "nomatch100", "nomatch1000", "match100"
#	and "match1000".

source [file join [file dirname [info script]] common.tcl]

lassign $argv rounds frames path

# fill --
#	Empties the option database and adds count entries of kind.

proc fill {kind count} {
    option clear
    for {set i 0} {$i < $count} {incr i} {
	switch $kind {
	    nomatch {option add *Nomatch$i.foo x}
	    match {
		if {$i == $count - 1} {
		    option add *Frame.background blue
		} else {
		    option add *Frame.opt$i x
		}
	    }
	}
    }
}

# timeFrames --
#	Returns the microseconds taken to create frames frames, the fastest
#	of three passes; checks that they took their background from the
#	database when they should have.

proc timeFrames {frames expected} {
    set best {}
    for {set pass 0} {$pass < 3} {incr pass} {
	update
	set t0 [clock microseconds]
	for {set i 0} {$i < $frames} {incr i} {
	    frame .f$i
	}
	set t [expr {[clock microseconds] - $t0}]
	if {[.f0 cget -background] ne $expected} {
	    error "frame background [.f0 cget -background], expected $expected"
	}
	for {set i 0} {$i < $frames} {incr i} {
	    destroy .f$i
	}
	if {$best eq "" || $t < $best} {
	    set best $t
	}
    }
    return $best
}

set cases {
    none	{none 0 black}
    nomatch100	{nomatch 100 black}
    nomatch1000	{nomatch 1000 black}
    match100	{match 100 blue}
    match1000	{match 1000 blue}
}
set results {}
set names [dict keys $cases]
# One untimed pass first, so that the allocator and the uid table are warm.
fill match 1000
timeFrames $frames blue
for {set round 0} {$round < $rounds} {incr round} {
    foreach name [expr {$round % 2 ? [lreverse $names] : $names}] {
	lassign [dict get $cases $name] kind count expected
	fill $kind $count
	dict lappend results $name [timeFrames $frames $expected]
    }
}
option clear

writeResults $path $results
exit
