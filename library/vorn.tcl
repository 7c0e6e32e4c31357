# vorn.tcl --
#
#	The toolkit's library script, sourced when the toolkit starts. It is
#	where the widget classes get the bindings that give them their
#	keyboard and mouse behaviour.

package require Tcl 8.6

# ------------------------------------------------------------------------
# Buttons, checkbuttons and radiobuttons.
#
# Focus in and out activate and deactivate the widget; Return and space
# invoke it. A press of mouse button 1 gives the widget the focus and
# activates it; the release invokes it when it comes on the same widget.
# Disabled widgets ignore all of this. Labels get no bindings.
# ------------------------------------------------------------------------

namespace eval ::vorn {
    # The widget that button 1 was pressed on, until its release.
    variable buttonWindow {}
}

apply {{} {
    foreach class {Button Checkbutton Radiobutton} {
	bind $class <FocusIn> {%W activate}
	bind $class <FocusOut> {%W deactivate}
	bind $class <Return> {%W invoke}
	bind $class <space> {%W invoke}
	bind $class <ButtonPress-1> {::vorn::ButtonDown %W}
	bind $class <ButtonRelease-1> {::vorn::ButtonUp %W}
    }
}}

# A release anywhere ends the press: the class binding of a button has run
# by then, and a press that ended off its widget must not invoke that
# widget at a later release.
bind all <ButtonRelease-1> {set ::vorn::buttonWindow {}}

# ::vorn::ButtonDown --
#	Button 1 went down on the widget w: focus and activate it, unless it
#	is disabled, and remember it for the release.

proc ::vorn::ButtonDown {w} {
    variable buttonWindow
    if {[$w cget -state] eq "disabled"} {
	set buttonWindow {}
	return
    }
    set buttonWindow $w
    focus $w
    $w activate
}

# ::vorn::ButtonUp --
#	Button 1 came up on the widget w: invoke w if the press was on it.

proc ::vorn::ButtonUp {w} {
    variable buttonWindow
    set pressed $buttonWindow
    set buttonWindow {}
    if {$pressed eq $w} {
	$w invoke
    }
}

# ------------------------------------------------------------------------
# Keyboard traversal, for every window (the tag "all").
#
# Tab gives the focus to the next window that takes the focus, BackTab
# (shift-tab) to the previous one. The order is a walk through the focus
# window's toplevel: each window before its children, children in their
# order; toplevels inside it are not entered, and the walk wraps around.
# A window takes the focus when it and its ancestors up to its toplevel
# are mapped, it is not disabled, and either its -takefocus option says
# so (a boolean, or a command prefix called with the window that answers
# one; a command that fails says no) or, when the option is empty or
# missing, it is a widget of a class that can use the focus (not a frame,
# toplevel, label, message or scrollbar). A class binding that ends with
# "break" keeps Tab for itself.
# ------------------------------------------------------------------------

bind all <Tab> {::vorn::FocusNext %W}
bind all <BackTab> {::vorn::FocusPrev %W}

namespace eval ::vorn {
    # Classes whose windows never take the focus by default.
    variable noFocusClasses {Frame Toplevel Label Message Scrollbar}
}

# ::vorn::FocusNext, ::vorn::FocusPrev --
#	Move the focus from w to the next or previous window that takes it.
#	Return that window, or nothing when none does.

proc ::vorn::FocusNext {w} {
    ::vorn::FocusTraverse $w 1
}

proc ::vorn::FocusPrev {w} {
    ::vorn::FocusTraverse $w -1
}

proc ::vorn::FocusTraverse {w dir} {
    if {$w eq "" || ![winfo exists $w]} {
	set w [focus]
	if {$w eq ""} {
	    return
	}
    }
    set order [::vorn::FocusOrder [winfo toplevel $w]]
    set n [llength $order]
    set i [lsearch -exact $order $w]
    if {$i < 0} {
	set i 0
    }
    for {set k 1} {$k <= $n} {incr k} {
	set c [lindex $order [expr {($i + $dir * $k) % $n}]]
	if {[::vorn::TakesFocus $c]} {
	    focus $c
	    return $c
	}
    }
    return
}

# ::vorn::FocusOrder --
#	The windows of the toplevel top in traversal order: top, then each
#	child's subtree; toplevels inside are left out.

proc ::vorn::FocusOrder {top} {
    set order [list $top]
    foreach c [winfo children $top] {
	if {[winfo toplevel $c] ne $c} {
	    lappend order {*}[::vorn::FocusOrder $c]
	}
    }
    return $order
}

# ::vorn::TakesFocus --
#	Whether the window w takes the focus in traversal (see above).

proc ::vorn::TakesFocus {w} {
    variable noFocusClasses
    set top [winfo toplevel $w]
    for {set v $w} {1} {set v [winfo parent $v]} {
	if {![winfo ismapped $v]} {
	    return 0
	}
	if {$v eq $top} {
	    break
	}
    }
    set command [expr {[llength [info commands $w]] == 1}]
    if {$command && ![catch {$w cget -state} state] && $state eq "disabled"} {
	return 0
    }
    if {$command && ![catch {$w cget -takefocus} value] && $value ne ""} {
	if {[string is boolean -strict $value]} {
	    return [string is true $value]
	}
	if {[catch {uplevel #0 $value [list $w]} value]} {
	    return 0
	}
	if {[string is boolean -strict $value]} {
	    return [string is true $value]
	}
    }
    set class [winfo class $w]
    if {$class eq "" || $class in $noFocusClasses} {
	return 0
    }
    return 1
}
