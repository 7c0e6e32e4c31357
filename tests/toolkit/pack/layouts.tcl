# layouts.tcl --
#
#	Layout cases of the packer. Sourced, it defines packCase, which lays
#	one case out and answers what the slaves got. Run as a script on an
#	80x24 terminal, from the top of the source tree after a build,
#
#	    VORN_LIBRARY=library build/tests/vtrun --ctl --size 80x24 -- \
#		build/vornsh tests/toolkit/pack/layouts.tcl FILE
#
#	it lays out the written-out cases below and then seeded
#	pseudo-random ones, and writes one line per case to FILE: the case
#	and its result, as a two-element list. layouts.txt beside it holds
#	what the packer answered when the cases were made; pack.test
#	replays them.
#
#	A case is {width height border propagate slaves}: a master .m of the
#	given size, with or without the internal border, propagating or
#	not, packed at the top-left of "."; slaves is a list of
#	{reqWidth reqHeight options}, packed into .m in order. The result
#	lists "widthxheight+x+y mapped" of .m and then of every slave.

# packCase --
#	Lays the case out and returns its result; leaves no window behind.

proc packCase {case} {
    lassign $case width height border propagate slaves
    testwin create .m
    testgeom request .m $width $height
    pack .m -anchor nw
    pack propagate .m $propagate
    testgeom border .m $border
    set i 0
    foreach s $slaves {
	lassign $s w h options
	testwin create .m.s$i
	testgeom request .m.s$i $w $h
	pack .m.s$i {*}$options
	incr i
    }
    update
    set r {}
    foreach w [linsert [pack slaves .m] 0 .m] {
	lappend r [list [winfo geometry $w] [winfo ismapped $w]]
    }
    destroy .m
    update
    return $r
}

# Pick --
#	A random element of the list.

proc Pick {list} {
    lindex $list [expr {int(rand() * [llength $list])}]
}

# Below --
#	A random integer from 0 to n - 1.

proc Below {n} {
    expr {int(rand() * $n)}
}

# RandomSlave --
#	One slave. With dense set, mostly expanding slaves against the left
#	and right, narrow, between slaves against the top and bottom, one
#	cell high and of any width (with vertical set, the same with the
#	axes exchanged), so that the room the later slaves need limits the
#	shares of the expanding ones.

proc RandomSlave {dense vertical} {
    if {$dense} {
	set along [expr {[Below 3] != 0}]
	set side [Pick [expr {$along == $vertical
		? {top bottom} : {left right}}]]
	set expand [expr {[Below 4] != 0}]
	set pads {0 0 0 0 1}
	if {$along} {
	    set w [expr {1 + [Below 4]}]
	    set h [expr {1 + [Below 3]}]
	} else {
	    set w [expr {1 + [Below 20]}]
	    set h 1
	}
	if {$vertical} {
	    lassign [list $w $h] h w
	}
    } else {
	set side [Pick {top bottom left right}]
	set expand [Below 2]
	set pads {0 0 0 1 2}
	set w [expr {1 + [Below 10]}]
	set h [expr {1 + [Below 5]}]
    }
    # Options at their defaults are left out, to keep the cases short.
    set options {}
    set anchor [Pick {n ne e se s sw w nw center}]
    set fill [Pick {none x y both}]
    foreach {option value default} [list -side $side top \
	    -expand $expand 0 -anchor $anchor center -fill $fill none] {
	if {$value ne $default} {
	    lappend options $option $value
	}
    }
    foreach option {-padx -pady -ipadx -ipady} {
	set pad [Pick $pads]
	if {$pad} {
	    lappend options $option $pad
	}
    }
    list $w $h $options
}

# RandomCase --
#	One case: small masters that are often too small, or (dense) larger
#	ones with many slaves.

proc RandomCase {dense} {
    if {$dense} {
	set width [expr {20 + [Below 60]}]
	set height [expr {5 + [Below 19]}]
	set count [expr {8 + [Below 17]}]
    } else {
	set width [expr {1 + [Below 30]}]
	set height [expr {1 + [Below 12]}]
	set count [expr {1 + [Below [expr {[Below 5] ? 8 : 16}]]}]
    }
    set vertical [Below 2]
    set slaves {}
    for {set i 0} {$i < $count} {incr i} {
	lappend slaves [RandomSlave $dense $vertical]
    }
    list $width $height [expr {[Below 4] == 0}] \
	    [expr {[Below 5] == 0}] $slaves
}

# Cases written out: expanding slaves of sizes and paddings near the int
# range, and expanding slaves whose shares the slaves after them limit.

set fixedCases {
    {80 24 0 0 {{2147483647 1 {-side left -expand 1}}
	{2147483647 1 {-expand 1}}
	{5 1 {-side left -expand 1 -padx 2000000000 -ipadx 2000000000}}
	{3 1 {-side right -expand 1}} {2147483647 1 {-side bottom}}}}
    {80 24 1 0 {{3 1 {-side left -expand 1}}
	{10 2147483647 {-expand 1 -side left}}
	{4 2 {-expand 1 -pady 2000000000}} {3 1 {-side right -expand 1}}
	{70 1 {-side bottom}} {3 1 {-side right -expand 1 -fill both}}}}
    {60 20 0 0 {{1 1 {-side left -expand 1 -fill x}} {50 1 {}}
	{1 1 {-side left -expand 1 -fill x}}
	{1 1 {-side left -expand 1 -fill x}} {40 1 {}}
	{1 1 {-side right -expand 1 -fill x}} {45 1 {-side bottom}}}}
}

if {[info script] eq $argv0} {
    load {} Vorntest
    expr {srand(20261226)}
    set f [open [lindex $argv 0] w]
    foreach case $fixedCases {
	# Rebuilt as lists, so that each case takes one line.
	set case [list {*}[lrange $case 0 3] \
		[lmap s [lindex $case 4] {list {*}$s}]]
	puts $f [list $case [packCase $case]]
    }
    for {set n 0} {$n < 300} {incr n} {
	set case [RandomCase [expr {$n >= 200}]]
	puts $f [list $case [packCase $case]]
    }
    close $f
    exit
}
