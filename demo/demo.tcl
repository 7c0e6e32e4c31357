# demo.tcl --
#
#	What the toolkit shows so far: nested frames with line borders,
#	laid out by the packer, coloured toplevel windows over them that are
#	raised and lowered from the keyboard, and a row of buttons,
#	checkbuttons and radiobuttons that work from the keyboard (Tab and
#	Shift-Tab move between them, Return and space press them) and from
#	the mouse. The mouse reaches the top-most window only: lower the
#	windows (l) to use the row below them. Until the placer exists, the
#	toplevels are placed and stacked through the test-support commands.

load {} Vorntest

set box {ulcorner hline urcorner vline lrcorner llcorner}

. configure -background blue
frame .top -background cyan -border $box
label .top.text -background cyan -foreground black \
    -text " vornsh demo: 1 2 raise a window, l lowers the top one, q quits "
pack .top.text -anchor w
frame .row -background cyan -border $box
frame .left -background white -width 24 -border $box
frame .right -background blue -border $box
frame .right.a -background green -border $box
frame .right.b -background magenta -border $box
label .left.text -background white -foreground black -text "packed frames"
label .right.a.text -background green -foreground black -text "nested"
pack .left.text .right.a.text -anchor nw -padx 1
pack .top -side top -fill x
pack .row -side bottom -fill x
pack .left -side left -fill y
pack .right -side left -fill both -expand 1
pack .right.a .right.b -side top -fill both -expand 1 -padx 1

# The row: the buttons raise the windows and quit, the checkbutton
# switches the border of the right-hand frame, the radiobuttons choose the
# colour of the nested frame, and the label counts the presses.

set presses 0
set border 1
set colour green
foreach {name value} {background cyan foreground black
	activeBackground black activeForeground yellow
	underlineForeground red selectColor red} {
    option add *row*$name $value
}
button .row.one -text "Raise 1" -underline 6 -command {press; raise .w1}
button .row.two -text "Raise 2" -underline 6 -command {press; raise .w2}
checkbutton .row.border -text Border -variable border -command {
    press
    .right configure -border [expr {$border ? $box : ""}]
}
foreach c {green yellow red} {
    radiobutton .row.$c -text $c -variable colour -value $c -command {
	press
	.right.a configure -background $colour
	.right.a.text configure -background $colour
    }
}
button .row.quit -text Quit -underline 0 -command exit
label .row.count -textvariable count
pack {*}[winfo children .row] -side left -padx 1
pack configure .row.count -padx 0
.row.count configure -underline -1 -foreground blue

proc press {} {
    global presses count
    incr presses
    set count "presses $presses"
}
set count "presses 0"

set n 0
foreach {c x y} {{black yellow} 30 6 {white red} 42 11} {
    incr n
    set w .w$n
    toplevel $w -background [lindex $c 1] -border $box
    label $w.text -text " window $n " -foreground [lindex $c 0] \
	-background [lindex $c 1]
    button $w.lower -text Lower -underline 0 -command [list lower $w] \
	-foreground [lindex $c 0] -background [lindex $c 1] \
	-activeforeground [lindex $c 1] -activebackground [lindex $c 0]
    pack $w.text -anchor nw -padx 1 -pady 1
    pack $w.lower -anchor se -side bottom -padx 1
    testwin move $w $x $y
    testwin resize $w 26 7
    testwin map $w
    raise $w
}

# Keys go to the focus window, which follows the top-most toplevel; the
# bindings of a toplevel's path serve every window inside it.

foreach w {. .w1 .w2} {
    bind $w <Key-1> {raise .w1}
    bind $w <Key-2> {raise .w2}
    bind $w <Key-l> {lower [lindex [testwin stack] 0]}
    bind $w <Key-q> exit
}
