# demo.tcl --
#
#	What the toolkit shows so far: coloured toplevel windows with line
#	borders stacked over the main window, raised and lowered from the
#	keyboard. Until
#	widgets, bindings and geometry managers exist, the demo drives the
#	windows through the test-support commands.

load {} Vorntest

# "." draws itself at idle: let it, before drawing into it.
update idletasks

testwin attr . white blue
testwin fill . " vornsh demo: keys 1 2 3 raise a window, l lowers the top one, q quits " 0 0

set colours {{black yellow} {white red} {black cyan}}
set n 0
foreach c $colours {
    incr n
    set w .w$n
    testwin create $w toplevel
    testwin move $w [expr {8 + 14 * $n}] [expr {2 + 3 * $n}]
    testwin resize $w 30 9
    testwin map $w
    testwin raise $w
    testwin attr $w {*}$c
    testborder draw $w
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
        1 - 2 - 3 { testwin raise .w[lindex $event 5] }
        l         { testwin lower [lindex [testwin stack] 0] }
        q         { exit }
    }
}

foreach w {. .w1 .w2 .w3} {
    testevents $w 1
    set vorntest_script($w) key
}
