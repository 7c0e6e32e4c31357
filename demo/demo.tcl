# demo.tcl --
#
#	What the toolkit shows so far: nested frames with line borders,
#	laid out by the packer, and coloured toplevel windows over them that
#	are raised and lowered from the keyboard. Until labels and bindings
#	exist, the demo writes its text and takes its keys through the
#	test-support commands.

load {} Vorntest

set box {ulcorner hline urcorner vline lrcorner llcorner}

. configure -background blue
frame .top -background cyan -height 3 -border $box
frame .left -background white -width 24 -border $box
frame .right -background blue -border $box
frame .right.a -background green -border $box
frame .right.b -background magenta -border $box
pack .top -side top -fill x
pack .left -side left -fill y
pack .right -side left -fill both -expand 1
pack .right.a .right.b -side top -fill both -expand 1 -padx 1

# Let the frames lay themselves out and draw before writing into them.
update

testwin fill .top " vornsh demo: 1 2 raise a window, l lowers the top one, q quits " 1 1
testwin fill .left "packed frames" 2 1
testwin fill .right.a "nested" 2 1

set n 0
foreach {c x y} {{black yellow} 30 6 {white red} 42 11} {
    incr n
    set w .w$n
    toplevel $w -background [lindex $c 1] -border $box
    testwin move $w $x $y
    testwin resize $w 26 7
    testwin map $w
    testwin raise $w
    update
    testwin fill $w " window $n " 2 1
}

# Keys go to the focus window, which follows the top-most toplevel.

proc key {} {
    global vorntest_log
    set event [lindex $vorntest_log end]
    set vorntest_log {}
    if {[lindex $event 0] ne "KeyPress" || ![lindex $event 3]} {
	return
    }
    switch -- [lindex $event 5] {
	1 - 2 { testwin raise .w[lindex $event 5] }
	l     { testwin lower [lindex [testwin stack] 0] }
	q     { exit }
    }
}

foreach w {. .w1 .w2} {
    testevents $w 1
    set vorntest_script($w) key
}
