# bytes.tcl --
#
#	vornsh bytes.tcl FILE: bytes written to the terminal by one screen
#	update for one changed cell, and for a redraw in which every cell
#	changes (colours and text). Writes "onecell N full N" to FILE; the
#	same changes as "plaincurses bytes".

source [file join [file dirname [info script]] common.tcl]

# The first screen: text in white on blue over the start-up screen.
paint . white blue abcdefghijklmnopqrstuvwxyz
oneUpdate

vt::mark
testwin fill . X 10 5
oneUpdate
set oneCell [vt::count]

vt::mark
paint . black cyan 0123456789
oneUpdate
set full [vt::count]

writeResults [lindex $argv 0] [list onecell $oneCell full $full]
exit
