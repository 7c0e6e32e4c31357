# lifecycle.tcl --
#
#	vornsh lifecycle.tcl CYCLES FILE: the resident size of the process
#	while widgets of every class are made, shown, filled, destroyed and
#	made again. After a warm-up of 200 cycles of each class, its
#	resident size is noted, then after CYCLES more cycles of each class,
#	then after CYCLES more again. Writes "cycles N rss {A B C}" (kB) to
#	FILE.

source [file join [file dirname [info script]] common.tcl]

lassign $argv cycles path

# The resident size of the process, in kB.
proc rss {} {
    set f [open /proc/self/status]
    set text [read $f]
    close $f
    regexp -line {^VmRSS:\s+(\d+) kB} $text -> kb
    return $kb
}

# n cycles of one class: made, shown, given contents, drawn, destroyed.
proc cycle {class n} {
    for {set i 0} {$i < $n} {incr i} {
	$class .w
	if {$class ni {menu toplevel}} {
	    pack .w
	}
	switch -- $class {
	    entry {.w insert 0 hello}
	    listbox {.w insert end a b c}
	    tree {.w insert -text a}
	    text {
		.w insert end "hello\nworld"
		.w tag add t 1.0 1.3
		.w mark set m 1.2
	    }
	    menu {.w add command -label x; .w add separator}
	}
	update
	destroy .w
	update
    }
}

set classes {frame toplevel label button checkbutton radiobutton entry
    message scrollbar listbox menu menubutton tree text}
foreach class $classes {
    cycle $class 200
}
set sizes [list [rss]]
foreach round {1 2} {
    foreach class $classes {
	cycle $class $cycles
    }
    lappend sizes [rss]
}
writeResults $path [list cycles $cycles rss $sizes]
exit
