# demo.tcl --
#
#	What the toolkit shows so far: a menu bar that reaches every action
#	(F10, then the arrows, Return and the underlined letters); nested
#	frames with line borders laid out by the packer; coloured toplevel windows over them, put on the
#	screen by the placer and raised and lowered from the keyboard; a
#	dialog laid out by the grid; and a row of buttons that work from the
#	keyboard (Tab and Shift-Tab move between them, Return and space press
#	them) and from the mouse; F6 moves the focus from window to window,
#	and the focus starts on the main window's first menubutton. The
#	mouse reaches the top-most window only: lower the windows (l) to use
#	the row below them. The form has
#	entries (one showing stars), a scrollbar and a message. The editor
#	shows the file named on the command line in a text with a scrollbar
#	and saves it. The Record button writes what you type and click to a
#	file, with its pauses, and Replay plays it back.

set box {ulcorner hline urcorner vline lrcorner llcorner}

. configure -background blue
frame .top -background cyan -border $box
frame .row -background cyan -border $box
frame .left -background white -width 24 -border $box
frame .right -background blue -border $box
frame .right.a -background green -border $box
frame .right.b -background magenta -border $box
label .left.text -background white -foreground black -text "packed frames"
label .right.a.text -background green -foreground black -text "nested"
label .left.status -background white -foreground black -textvariable status
pack .left.text .right.a.text -anchor nw -padx 1
pack .left.status -side bottom -anchor sw -padx 1
pack .top -side top -fill x
pack .row -side bottom -fill x
pack .left -side left -fill y
pack .right -side left -fill both -expand 1
pack .right.a .right.b -side top -fill both -expand 1 -padx 1

foreach {name value} {background cyan foreground black
	activeBackground black activeForeground yellow
	underlineForeground red selectColor red} {
    option add *row*$name $value
    option add *dlg*$name $value
}

# The row: the buttons raise the windows, open the dialog, record and
# replay, and quit; the label counts the presses.

set presses 0
button .row.one -text "Raise 1" -underline 6 -command {press; raiseWindow .w1}
button .row.two -text "Raise 2" -underline 6 -command {press; raiseWindow .w2}
button .row.dialog -text Dialog -underline 0 -command {press; showDialog}
button .row.form -text Form -underline 0 -command {press; showForm}
button .row.lists -text Lists -underline 0 -command {press; showLists}
button .row.record -text Record -underline 2 -command {press; toggleRecording}
button .row.replay -text Replay -underline 2 -command {press; replay}
button .row.quit -text Quit -underline 0 -command quit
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

# Two toplevels, placed on the screen. The list stack keeps them in
# stacking order, top-most first.

set stack {}
proc raiseWindow {w} {
    global stack
    raise $w
    set stack [linsert [lsearch -all -inline -not -exact $stack $w] 0 $w]
}

proc lowerWindow {w} {
    global stack
    lower $w
    set stack [lsearch -all -inline -not -exact $stack $w]
    lappend stack $w
}

# The windows are placed relative to the screen, so that on a small screen
# they stay on it, cut to what fits, and come back to their place when the
# screen grows again.

set n 0
foreach {c x y} {{black yellow} 0.375 0.25 {white red} 0.525 0.46} {
    incr n
    set w .w$n
    toplevel $w -background [lindex $c 1] -border $box
    label $w.text -text " window $n " -foreground [lindex $c 0] \
	-background [lindex $c 1]
    button $w.lower -text Lower -underline 0 -command [list lowerWindow $w] \
	-foreground [lindex $c 0] -background [lindex $c 1] \
	-activeforeground [lindex $c 1] -activebackground [lindex $c 0]
    pack $w.text -anchor nw -padx 1 -pady 1
    pack $w.lower -anchor se -side bottom -padx 1
    place $w -relx $x -rely $y -width 26 -height 7
    raiseWindow $w
}

# The dialog: a toplevel in the middle of the screen whose contents the
# grid lays out in two columns. The checkbutton switches the border of
# the right-hand frame, the radiobuttons choose the colour of the nested
# frame.

set border 1
set colour green
toplevel .dlg -border $box
label .dlg.title -text "Settings"
label .dlg.borderLabel -text "Border:"
checkbutton .dlg.border -text "line border" -variable border \
    -command applyBorder
label .dlg.colourLabel -text "Colour:"
foreach c {green yellow red} {
    radiobutton .dlg.$c -text $c -variable colour -value $c \
	-command applyColour
}
button .dlg.close -text Close -underline 0 -command hideDialog
grid .dlg.title -
grid .dlg.borderLabel .dlg.border -sticky w -padx 1
grid .dlg.colourLabel .dlg.green -sticky w -padx 1
grid .dlg.yellow -column 1 -sticky w -padx 1
grid .dlg.red -column 1 -sticky w -padx 1
grid .dlg.close -
grid columnconfigure .dlg 1 -minsize 14
proc applyBorder {} {
    global border box
    .right configure -border [expr {$border ? $box : ""}]
}

proc applyColour {} {
    global colour
    .right.a configure -background $colour
    .right.a.text configure -background $colour
}

proc showDialog {} {
    showWindow .dlg .dlg.border
}

proc hideDialog {} {
    hideWindow .dlg .row.dialog
}

# showWindow, hideWindow --
#	Places the toplevel w in the middle of the screen on top of the
#	others and gives the focus to its widget first; takes it away again
#	and gives the focus to back.

proc showWindow {w first} {
    place $w -relx 0.5 -rely 0.5 -anchor center
    raiseWindow $w
    focus $first
}

proc hideWindow {w back} {
    global stack
    place forget $w
    set stack [lsearch -all -inline -not -exact $stack $w]
    focus $back
}

# The form: entries laid out by the grid, one showing stars for what is
# typed, one scrolled by the bar under it, and a message that breaks its
# text to the form's width.

toplevel .form -border $box
message .form.about -width 34 -justify left -text "Type into the\
	entries; Tab moves on, Escape closes. The password shows stars;\
	the notes scroll with the bar below them."
label .form.nameLabel -text "Name:"
entry .form.name -width 22 -textvariable name
label .form.passwordLabel -text "Password:"
entry .form.password -width 22 -show * -textvariable password
label .form.notesLabel -text "Notes:"
entry .form.notes -width 22 -textvariable notes \
    -xscrollcommand {.form.notesBar set}
scrollbar .form.notesBar -orient horizontal -command {.form.notes xview}
label .form.summary -textvariable summary
button .form.close -text Close -underline 0 -command hideForm
foreach {name value} {background white foreground black
	selectBackground blue selectForeground white} {
    option add *form*Entry.$name $value
}
grid .form.about - -padx 1
grid .form.nameLabel .form.name -sticky w -padx 1
grid .form.passwordLabel .form.password -sticky w -padx 1
grid .form.notesLabel .form.notes -sticky w -padx 1
grid .form.notesBar -column 1 -sticky ew -padx 1
grid .form.summary - -sticky w -padx 1
grid .form.close -
set notes "A long line of notes that does not fit the entry, so the\
	bar below it scrolls it."
foreach v {name password notes} {
    trace add variable $v write {apply {args {
	global name password summary
	set summary "[string length $name] letters, password\
		[string length $password]"
    }}}
}
set name ""
bind .form <Escape> hideForm

# The lists, laid out by the grid: a listbox of colours, where Return or
# a click gives the nested frame the colour chosen, and a tree of the
# demo's windows, each with its scrollbar.

toplevel .lists -border $box
label .lists.title -text "Lists"
listbox .lists.colours -width 12 -height 6 \
    -yscrollcommand {.lists.coloursBar set}
scrollbar .lists.coloursBar -command {.lists.colours yview}
tree .lists.windows -width 24 -height 6 \
    -yscrollcommand {.lists.windowsBar set}
scrollbar .lists.windowsBar -command {.lists.windows yview}
label .lists.chosen -textvariable chosen
button .lists.close -text Close -underline 0 -command hideLists
.lists.colours insert end black blue green cyan red magenta yellow white \
    black blue green cyan
.lists.colours activate 0
grid .lists.title - - -
grid .lists.colours .lists.coloursBar .lists.windows .lists.windowsBar \
    -sticky ns -padx 1
grid .lists.chosen - - - -sticky w -padx 1
grid .lists.close - - -

# The tree holds the demo's own windows; Right and Left show and hide a
# window's children, which start hidden.

proc addWindows {tree parent w} {
    set id [$tree insert $parent -text [winfo name $w]]
    set children [lsearch -all -inline -not -glob [winfo children $w] .lists*]
    if {[llength $children]} {
	$tree addtag hidechildren withtag $id
    }
    foreach c $children {
	addWindows $tree $id $c
    }
}
set chosen "Return: use it"
bind .lists.colours <Return> {chooseColour}
bind .lists.colours <ButtonRelease-1> {+chooseColour}
bind .lists <Escape> hideLists

proc chooseColour {} {
    global chosen
    set c [.lists.colours get active]
    .right.b configure -background $c
    set chosen "frame is $c"
}

proc showLists {} {
    .lists.windows delete all
    addWindows .lists.windows {} .
    .lists.windows addtag active withtag 0
    showWindow .lists .lists.colours
}

proc hideLists {} {
    hideWindow .lists .row.lists
}

proc showForm {} {
    showWindow .form .form.name
}

proc hideForm {} {
    hideWindow .form .row.form
}

# The editor: a text with a scrollbar and a status line, on the file named
# on the command line (none: a scratch text that cannot be saved).
# Control-s saves: the text goes to a new file beside the old one, which
# then takes the old one's place, so that a failed save never leaves half
# a file; a file that cannot be written is reported on the status line and
# the text is kept. Escape leaves the editor.

set editFile [lindex $argv 0]
toplevel .ed -background blue -border $box
text .ed.t -background blue -foreground white -width 64 -height 14 \
    -wrap none -yscrollcommand {.ed.s set}
scrollbar .ed.s -command {.ed.t yview}
label .ed.status -background cyan -foreground black -anchor w -width 65 \
    -textvariable edStatus
pack .ed.status -side bottom -fill x
pack .ed.s -side right -fill y
pack .ed.t -side left -fill both -expand 1
bindtags .ed.t {.ed.t Text EdStatus .ed all}
bind EdStatus <Key> showPosition
bind EdStatus <ButtonRelease-1> showPosition
bind .ed <Control-s> saveFile
bind .ed <Escape> hideEditor
bind .ed <F10> {focus .top.bar.windows; break}
set edNote ""

# showPosition --
#	Shows the file and the line and column of the insert mark.

proc showPosition {} {
    global editFile edStatus edNote
    scan [.ed.t index insert] %d.%d line col
    set name [expr {$editFile eq "" ? "(no file)" : $editFile}]
    set edStatus "$name  line $line, column [expr {$col + 1}]  $edNote"
    set edNote ""
}

# loadFile --
#	Reads the file named on the command line into the editor, if there
#	is one and it exists.

proc loadFile {} {
    global editFile edNote
    set edNote ""
    if {$editFile eq ""} {
	set edNote "Control-s needs a file named on the command line"
    } elseif {![file exists $editFile]} {
	set edNote "(new file)"
    } elseif {[catch {
	set f [open $editFile r]
	fconfigure $f -encoding utf-8
	.ed.t insert end [read $f]
	close $f
    } msg]} {
	set edNote "cannot read: $msg"
    }
    .ed.t mark set insert 1.0
    showPosition
}

# saveFile --
#	Writes the text to the file atomically: into a new file in the same
#	folder, which is then renamed over the old one.

proc saveFile {} {
    global editFile edNote
    if {$editFile eq ""} {
	set edNote "no file named on the command line: not saved"
	showPosition
	return
    }
    set tmp [file join [file dirname $editFile] \
	    ".[file tail $editFile].[pid].tmp"]
    if {[catch {
	# The new file gets the old one's permissions (less the umask).
	set mode 0644
	if {[file exists $editFile]} {
	    file stat $editFile st
	    set mode [expr {$st(mode) & 0777}]
	}
	set f [open $tmp {WRONLY CREAT EXCL} $mode]
	fconfigure $f -encoding utf-8 -translation lf
	puts -nonewline $f [.ed.t get 1.0 {end -1c}]
	close $f
	file rename -force $tmp $editFile
    } msg]} {
	catch {close $f}
	catch {file delete $tmp}
	set edNote "cannot save: $msg"
    } else {
	set edNote "saved"
    }
    showPosition
}

proc showEditor {} {
    showWindow .ed .ed.t
}

proc hideEditor {} {
    hideWindow .ed .row.one
}

loadFile

# Recording and replay. The recording lives in the home directory; while
# it is replayed the Record and Replay buttons only count their presses,
# and a script line appended after the recording ends the replay mode.

set recordFile [file join ~ .vornsh-demo.rec]
set recording 0
set replaying 0
set status ""

proc toggleRecording {} {
    global recordFile recording replaying status
    if {$replaying} {
	return
    }
    if {!$recording} {
	if {[catch {recorder start -withdelay $recordFile} msg]} {
	    set status $msg
	    return
	}
	set recording 1
	.row.record configure -text Stop
	set status "recording"
	return
    }
    recorder stop
    set recording 0
    .row.record configure -text Record
    set f [open $recordFile a]
    puts $f "set ::replaying 0; set ::status {replayed}"
    close $f
    set status "recorded"
}

# A recording still running at the end is closed as the Record button
# would close it, so that it replays whole.

proc quit {} {
    global recording
    if {$recording} {
	toggleRecording
    }
    exit
}

proc replay {} {
    global recordFile recording replaying status
    if {$replaying || $recording} {
	return
    }
    if {[catch {recorder replay $recordFile} msg]} {
	set status $msg
	return
    }
    set replaying 1
    set status "replaying"
}

# The menu bar: every action of the demo, by menu. F10 reaches it; Left
# and Right move along it while a menu is posted.

frame .top.bar -background cyan
foreach {menuName label under} {windows Windows 0 open Open 0 options Options 1
	record Record 0} {
    menubutton .top.bar.$menuName -text $label -underline $under \
	-menu .top.bar.$menuName.m -takefocus 1
    menu .top.bar.$menuName.m -border $box
    pack .top.bar.$menuName -side left -padx 1
}
label .top.hint -background cyan -foreground black \
    -text "F10 menus F6 windows; 1 2 l d f b e r p q"
pack .top.bar -side left
pack .top.hint -side right -padx 1

set m .top.bar.windows.m
$m add command -label "Raise window 1" -underline 13 -accelerator " 1" \
    -command {raiseWindow .w1}
$m add command -label "Raise window 2" -underline 13 -accelerator " 2" \
    -command {raiseWindow .w2}
$m add command -label "Lower the top one" -underline 0 -accelerator " l" \
    -command {lowerWindow [lindex $stack 0]}
$m add separator
$m add command -label Quit -underline 0 -accelerator " q" -command quit

set m .top.bar.open.m
$m add command -label Dialog -underline 0 -accelerator " d" -command showDialog
$m add command -label Form -underline 0 -accelerator " f" -command showForm
$m add command -label Lists -underline 0 -accelerator " b" -command showLists
$m add command -label Editor -underline 0 -accelerator " e" -command showEditor

set m .top.bar.options.m
$m add checkbutton -label "Line border" -underline 0 -variable border \
    -command applyBorder
$m add cascade -label Colour -underline 0 -menu $m.colour
menu $m.colour -border $box
foreach c {green yellow red} {
    $m.colour add radiobutton -label $c -underline 0 -variable colour \
	-value $c -command applyColour
}

set m .top.bar.record.m
$m add command -label "Start or stop recording" -underline 0 \
    -accelerator " r" -command toggleRecording
$m add command -label Replay -underline 0 -accelerator " p" -command replay

# nextWindow --
#	F6: the focus goes to the first widget of the next of the demo's
#	windows that is shown, in a fixed order that starts with the main
#	window. The focus follows the top-most window, so each window comes
#	to the top as it gets the focus, the main window over all the others.

array set firstWidget {
    . .top.bar.windows .w1 .w1.lower .w2 .w2.lower .dlg .dlg.border
    .form .form.name .lists .lists.colours .ed .ed.t
}

proc nextWindow {} {
    global firstWidget
    set order {. .w1 .w2 .dlg .form .lists .ed}
    set shown [lmap w $order {expr {[winfo ismapped $w] ? $w : [continue]}}]
    set i [lsearch -exact $shown [winfo toplevel [focus]]]
    set next [lindex $shown [expr {($i + 1) % [llength $shown]}]]
    if {$next ne "."} {
	raiseWindow $next
    }
    focus $firstWidget($next)
}

# Keys go to the focus window; the bindings of a toplevel's path serve
# every window inside it.

foreach w {. .w1 .w2} {
    bind $w <Key-1> {raiseWindow .w1}
    bind $w <Key-2> {raiseWindow .w2}
    bind $w <Key-l> {lowerWindow [lindex $stack 0]}
    bind $w <Key-d> showDialog
    bind $w <Key-f> showForm
    bind $w <Key-b> showLists
    bind $w <Key-e> showEditor
    bind $w <Key-r> {press; toggleRecording}
    bind $w <Key-p> {press; replay}
    bind $w <Key-q> quit
    bind $w <F10> {focus .top.bar.windows; break}
}
foreach w {. .w1 .w2 .dlg .form .lists .ed} {
    bind $w <F6> {nextWindow; break}
}
bind .dlg <Escape> hideDialog

# The demo starts with the focus on the first widget of the main window,
# which is then the top-most window: 1, 2 or F6 bring the others up.
focus $firstWidget(.)
