# tables.tcl --
#
#	Run by vornsh (see generate.tcl): writes to the file named by its
#	first argument what every widget class says about itself on this
#	screen: its options as `configure` lists them, and its subcommands,
#	from the message for a subcommand it does not have, each with the
#	usage from its own wrong-arguments message. Menu entries and text
#	tags are listed as sub-kinds of their widgets. The result is a Tcl
#	list of {kind options subcommands} triples.

set classes {
    frame toplevel label button checkbutton radiobutton entry message
    scrollbar listbox menu menubutton tree text
}

# usage --
#	The usage that the widget command w gives for the subcommand sub:
#	tried without further words, then with too many. Empty when neither
#	gives a wrong-arguments message.

proc usage {w words} {
    foreach extra {{} {a b c d e f g h i j k l}} {
	if {[catch {{*}$w {*}$words {*}$extra} msg]
		&& [regexp {^wrong # args: +(?:should|must) be +"([^"]*)"?} \
			$msg -> form]} {
	    return $form
	}
    }
    return {}
}

# subcommands --
#	The subcommands named by the message of the widget command w (with
#	words before the subcommand) for a word it does not know, each with
#	its usage, the widget's path written "pathName".

proc subcommands {w path {before {}}} {
    catch {{*}$w {*}$before ___} msg
    if {![regexp {must be (.*)$} $msg -> list]} {
	return {}
    }
    set result {}
    foreach sub [split [string map {", or " , " or " , ", " ,} $list] ,] {
	set form [usage $w [concat $before [list $sub]]]
	if {$form eq "" && $sub eq "configure" && $before eq ""} {
	    # Every widget lists, reads and sets its options the same way.
	    set form "$path configure ?option? ?value option value ...?"
	}
	if {[string first "$path " $form] == 0} {
	    set form "pathName[string range $form [string length $path] end]"
	}
	lappend result $sub $form
    }
    return $result
}

# options --
#	The option rows of a configure listing: option, database name,
#	class and default; a synonym has only its name and its target.

proc options {listing} {
    lmap row $listing {lrange $row 0 3}
}

set result {}
foreach class $classes {
    set w .$class
    if {[catch {$class $w} msg]} {
	continue
    }
    lappend result [list $class [options [$w configure]] \
	    [subcommands $w $w]]
    switch -- $class {
	menu {
	    foreach type {command checkbutton radiobutton cascade separator} {
		$w add $type
		lappend result [list "menu $type entry" \
			[options [$w entryconfigure last]] {}]
	    }
	}
	text {
	    lappend result [list "text tag" \
		    [options [$w tag configure sel]] \
		    [subcommands $w $w tag]]
	    lappend result [list "text mark" {} [subcommands $w $w mark]]
	}
    }
    destroy $w
}

set f [open [lindex $argv 0] w]
puts $f $result
close $f
exit
