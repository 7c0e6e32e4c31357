# keys.tcl --
#
#	The vornsh side of the tmux end-to-end test: shows "vornsh ready",
#	then shows each key it receives as "key <char>" and writes the
#	character to the file named by its first argument; q ends it.

load {} Vorntest
set keyFile [lindex $argv 0]

# "." draws itself at idle once; let it, so it does not clear the text.
update idletasks
testwin attr . white blue
testwin fill . "vornsh ready" 0 0

proc key {} {
    global vorntest_log keyFile
    set event [lindex $vorntest_log end]
    set vorntest_log {}
    if {[lindex $event 0] ne "KeyPress" || ![lindex $event 3]} {
	return
    }
    set c [lindex $event 5]
    if {$c eq "q"} {
	exit
    }
    testwin fill . "key $c" 0 1
    set f [open $keyFile w]
    puts $f $c
    close $f
}

testevents . 1
set vorntest_script(.) key
