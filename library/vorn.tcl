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

# ------------------------------------------------------------------------
# Scrollbars.
#
# Button 1 on an arrow scrolls by one unit, on the trough by one page:
# back before the slider, forward after it. A press on the slider and the
# release of button 1 anywhere on the screen move the slider by as many
# cells as the pointer moved along the bar (the terminal reports no
# motion, so the release alone sets the new place). With the focus, the
# arrow keys of the bar's direction (Up and Down, or Left and Right)
# scroll by units, Prior and Next by pages, Home and End to the start and
# to the end. Each action evaluates the scrollbar's -command at global
# level with "scroll N units", "scroll N pages" or "moveto F" appended;
# the command may destroy the scrollbar. Focus in and out activate and
# deactivate the bar.
# ------------------------------------------------------------------------

namespace eval ::vorn {
    # While the slider is held: the scrollbar, the screen position of the
    # press and the coordinate of the slider's first cell.
    variable scrollDrag {}
}

bind Scrollbar <FocusIn> {%W activate}
bind Scrollbar <FocusOut> {%W deactivate}
bind Scrollbar <ButtonPress-1> {::vorn::ScrollbarPress %W %x %y %X %Y}
bind all <ButtonRelease-1> {+::vorn::ScrollbarRelease %X %Y}
bind Scrollbar <Up> {::vorn::ScrollbarKey %W 1 -1}
bind Scrollbar <Down> {::vorn::ScrollbarKey %W 1 1}
bind Scrollbar <Left> {::vorn::ScrollbarKey %W 0 -1}
bind Scrollbar <Right> {::vorn::ScrollbarKey %W 0 1}
bind Scrollbar <Prior> {::vorn::ScrollbarScroll %W scroll -1 pages}
bind Scrollbar <Next> {::vorn::ScrollbarScroll %W scroll 1 pages}
bind Scrollbar <Home> {::vorn::ScrollbarScroll %W moveto 0}
bind Scrollbar <End> {::vorn::ScrollbarScroll %W moveto 1}

# ::vorn::ScrollbarVertical --
#	Whether the scrollbar w stands upright: its -orient agrees with
#	"vertical" over the word's length, as the widget reads it.

proc ::vorn::ScrollbarVertical {w} {
    set orient [$w cget -orient]
    string equal -length [string length $orient] $orient vertical
}

# ::vorn::ScrollbarScroll --
#	Evaluates the -command of the scrollbar w with args appended, if it
#	has one. Nothing here touches w afterwards.

proc ::vorn::ScrollbarScroll {w args} {
    set command [$w cget -command]
    if {$command ne ""} {
	uplevel #0 $command $args
    }
}

# ::vorn::ScrollbarKey --
#	An arrow key for a vertical (vertical 1) or horizontal bar: scrolls
#	by n units when w lies that way.

proc ::vorn::ScrollbarKey {w vertical n} {
    if {[::vorn::ScrollbarVertical $w] == $vertical} {
	::vorn::ScrollbarScroll $w scroll $n units
    }
}

# ::vorn::ScrollbarAlong --
#	Runs the subcommand (identify or fraction) of the scrollbar w for
#	the point at a along the bar and c across it.

proc ::vorn::ScrollbarAlong {w vertical subcommand a c} {
    if {$vertical} {
	$w $subcommand $c $a
    } else {
	$w $subcommand $a $c
    }
}

# ::vorn::ScrollbarPress --
#	Button 1 went down at x, y in the scrollbar w (rootX, rootY on the
#	screen): scroll for an arrow or the trough, or hold the slider.

proc ::vorn::ScrollbarPress {w x y rootX rootY} {
    variable scrollDrag
    set scrollDrag {}
    switch -- [$w identify $x $y] {
	arrow1 {::vorn::ScrollbarScroll $w scroll -1 units}
	trough1 {::vorn::ScrollbarScroll $w scroll -1 pages}
	trough2 {::vorn::ScrollbarScroll $w scroll 1 pages}
	arrow2 {::vorn::ScrollbarScroll $w scroll 1 units}
	slider {
	    set vertical [::vorn::ScrollbarVertical $w]
	    if {$vertical} {
		lassign [list $y $x] first across
	    } else {
		lassign [list $x $y] first across
	    }
	    while {[::vorn::ScrollbarAlong $w $vertical identify \
		    [expr {$first - 1}] $across] eq "slider"} {
		incr first -1
	    }
	    set scrollDrag [list $w $rootX $rootY $first]
	}
    }
}

# ::vorn::ScrollbarRelease --
#	Button 1 came up at rootX, rootY on the screen: a slider held since
#	the press moves along with the pointer, to the view that a slider
#	starting at its new first cell stands for.

proc ::vorn::ScrollbarRelease {rootX rootY} {
    variable scrollDrag
    if {$scrollDrag eq ""} {
	return
    }
    lassign $scrollDrag w pressX pressY first
    set scrollDrag {}
    if {![winfo exists $w]} {
	return
    }
    set vertical [::vorn::ScrollbarVertical $w]
    if {$vertical} {
	set delta [expr {$rootY - $pressY}]
    } else {
	set delta [expr {$rootX - $pressX}]
    }
    if {$delta != 0} {
	::vorn::ScrollbarScroll $w moveto [::vorn::ScrollbarAlong $w \
		$vertical fraction [expr {$first + $delta}] 0]
    }
}

# Entries.
#
# Printable keys insert at the cursor, replacing the selection when the
# cursor stands in it. Left and Right move by a character, Home and End
# (and Control-a, Control-e) to the start and the end. BackSpace (the
# terminal's key, ASCII DEL and Control-h) deletes before the cursor,
# Delete and Control-d at it, both the selection instead when the cursor
# stands in it; Control-k deletes to the end, Control-u to the start.
# Control-t starts a keyboard selection at the cursor that the moves
# extend, until Control-t again or an edit ends it; other moves clear
# the selection. A press of mouse button 1 focuses the entry and sets the
# cursor; its release elsewhere in the same entry selects the characters
# between. After every key the cursor is scrolled into view.
# ------------------------------------------------------------------------

namespace eval ::vorn {
    # The entry whose keyboard selection is under way, if any.
    variable entrySelecting {}
    # The entry that button 1 was pressed on, until its release.
    variable entryPressed {}
}

apply {{} {
    foreach {seq script} {
	<Key>		{::vorn::EntryInsert %W %A}
	<Left>		{::vorn::EntryMove %W [expr {[%W index insert] - 1}]}
	<Right>		{::vorn::EntryMove %W [expr {[%W index insert] + 1}]}
	<Home>		{::vorn::EntryMove %W 0}
	<Control-a>	{::vorn::EntryMove %W 0}
	<End>		{::vorn::EntryMove %W end}
	<Control-e>	{::vorn::EntryMove %W end}
	<BackSpace>	{::vorn::EntryBackspace %W}
	<ASCIIDelete>	{::vorn::EntryBackspace %W}
	<Control-h>	{::vorn::EntryBackspace %W}
	<Delete>	{::vorn::EntryDelete %W}
	<Control-d>	{::vorn::EntryDelete %W}
	<Control-k>	{::vorn::EntryKill %W insert end}
	<Control-u>	{::vorn::EntryKill %W 0 insert}
	<Control-t>	{::vorn::EntryStartSelect %W}
	<ButtonPress-1>	{::vorn::EntryPress %W %x}
	<ButtonRelease-1> {::vorn::EntryRelease %W %x}
    } {
	bind Entry $seq $script
    }
}}

# ::vorn::EntrySee --
#	Scrolls the entry w so that its cursor is in view.

proc ::vorn::EntrySee {w} {
    set i [$w index insert]
    if {$i < [$w index @0]} {
	$w xview $i
	return
    }
    set right [expr {[winfo width $w] - 1}]
    if {$i <= [$w index @$right]} {
	return
    }

    # First guess: one cell per character; wider ones need a few more.
    set left [expr {$i - $right}]
    $w xview $left
    while {$left < $i && $i > [$w index @$right]} {
	$w xview [incr left]
    }
}

# ::vorn::EntrySelectionHolds --
#	Whether the entry w has a selection with its cursor in it.

proc ::vorn::EntrySelectionHolds {w} {
    if {![$w selection present]} {
	return 0
    }
    set i [$w index insert]
    expr {$i >= [$w index sel.first] && $i <= [$w index sel.last]}
}

# ::vorn::EntryEndSelect --
#	An edit ends a keyboard selection under way on w.

proc ::vorn::EntryEndSelect {w} {
    variable entrySelecting
    if {$entrySelecting eq $w} {
	set entrySelecting {}
    }
}

# ::vorn::EntryInsert --
#	A key with the character ch: a printable character goes in at the
#	cursor, in place of the selection when the cursor is in it.

proc ::vorn::EntryInsert {w ch} {
    if {![string is print -strict $ch]} {
	return
    }
    EntryEndSelect $w
    if {[EntrySelectionHolds $w]} {
	$w delete sel.first sel.last
    }
    $w insert insert $ch
    EntrySee $w
}

# ::vorn::EntryBackspace, ::vorn::EntryDelete --
#	Delete the selection when the cursor is in it, else the character
#	before the cursor or the one after it.

proc ::vorn::EntryBackspace {w} {
    EntryEndSelect $w
    if {[EntrySelectionHolds $w]} {
	$w delete sel.first sel.last
    } elseif {[set i [$w index insert]] > 0} {
	$w delete [expr {$i - 1}]
    }
    EntrySee $w
}

proc ::vorn::EntryDelete {w} {
    EntryEndSelect $w
    if {[EntrySelectionHolds $w]} {
	$w delete sel.first sel.last
    } else {
	$w delete insert
    }
    EntrySee $w
}

# ::vorn::EntryKill --
#	Deletes from first to last (indices of the entry w).

proc ::vorn::EntryKill {w first last} {
    EntryEndSelect $w
    $w delete $first $last
    EntrySee $w
}

# ::vorn::EntryMove --
#	Moves the cursor of w to index; a keyboard selection under way
#	follows it, else the selection is cleared.

proc ::vorn::EntryMove {w index} {
    variable entrySelecting
    $w icursor $index
    if {$entrySelecting eq $w} {
	$w selection to insert
    } else {
	$w selection clear
    }
    EntrySee $w
}

# ::vorn::EntryStartSelect --
#	Starts a keyboard selection at the cursor of w, or ends the one
#	under way, keeping what it selected.

proc ::vorn::EntryStartSelect {w} {
    variable entrySelecting
    if {$entrySelecting eq $w} {
	set entrySelecting {}
	return
    }
    set entrySelecting $w
    $w selection clear
    $w selection from insert
}

# ::vorn::EntryPress, ::vorn::EntryRelease --
#	Button 1 went down on the entry w at column x: focus w (unless it is
#	disabled) and put the cursor and the anchor there. It came up at
#	column x: if the press was on w, select from the anchor to there and
#	move the cursor with it.

proc ::vorn::EntryPress {w x} {
    variable entryPressed $w
    EntryEndSelect $w
    if {[$w cget -state] ne "disabled"} {
	focus $w
    }
    $w icursor @$x
    $w selection clear
    $w selection from @$x
}

proc ::vorn::EntryRelease {w x} {
    variable entryPressed
    set pressed $entryPressed
    set entryPressed {}
    if {$pressed ne $w} {
	return
    }
    set i [$w index @$x]
    if {$i != [$w index anchor]} {
	$w selection to $i
	$w icursor $i
    }
}

# A release anywhere ends the press: a press that ended off its entry must
# not select in that entry at a later release.
bind all <ButtonRelease-1> {+set ::vorn::entryPressed {}}

# ------------------------------------------------------------------------
# Listboxes.
#
# Up and Down make the element above or below the active one active,
# Prior and Next the one a page away (the lines of the view less two, at
# least one, the view scrolling by a page too), Home and End the first and
# the last; the active element is then scrolled into view. Left and Right
# scroll the view sideways by a character. What a move does to the
# selection follows -selectmode: "browse" and "single" select the active
# element alone; "multiple" leaves the selection as it is, and space
# toggles the active element; "extended" selects the active element alone
# and puts the anchor there, except while a range selection is under way:
# Control-t starts one at the active element, the moves then select from
# the anchor to the active element, and Control-t again ends it, keeping
# what it selected. Space selects the active element alone in every mode
# but "multiple". A press of mouse button 1 focuses the listbox and
# activates the element under the pointer, which "multiple" toggles and
# the other modes select alone, with the anchor there; in "extended" mode
# the release of button 1 on another element of the same listbox selects
# from the anchor to that element and makes it active. An unknown mode
# acts as "browse".
# ------------------------------------------------------------------------

namespace eval ::vorn {
    # The listbox whose keyboard range selection is under way, if any.
    variable listboxRange {}
    # The listbox that button 1 was pressed on, until its release.
    variable listboxPressed {}
}

apply {{} {
    foreach {seq script} {
	<Up>		{::vorn::ListboxGo %W [expr {[%W index active] - 1}]}
	<Down>		{::vorn::ListboxGo %W [expr {[%W index active] + 1}]}
	<Prior>		{::vorn::ListboxPage %W -1}
	<Next>		{::vorn::ListboxPage %W 1}
	<Home>		{::vorn::ListboxGo %W 0}
	<End>		{::vorn::ListboxGo %W end}
	<Left>		{%W xview scroll -1 units}
	<Right>		{%W xview scroll 1 units}
	<space>		{::vorn::ListboxSpace %W}
	<Control-t>	{::vorn::ListboxRange %W}
	<ButtonPress-1>	{::vorn::ListboxPress %W %y}
	<ButtonRelease-1> {::vorn::ListboxRelease %W %y}
    } {
	bind Listbox $seq $script
    }
}}

# ::vorn::ListboxMode --
#	The selection mode of the listbox w: browse, single, multiple or
#	extended.

proc ::vorn::ListboxMode {w} {
    set mode [$w cget -selectmode]
    if {$mode ni {single multiple extended}} {
	return browse
    }
    return $mode
}

# ::vorn::ListboxSelectOnly --
#	Selects the element index of w alone and puts the anchor there.

proc ::vorn::ListboxSelectOnly {w index} {
    $w selection clear 0 end
    $w selection set $index
    $w selection anchor $index
}

# ::vorn::ListboxGo --
#	Makes the element index of w active, scrolls it into view and
#	selects as the mode says.

proc ::vorn::ListboxGo {w index} {
    variable listboxRange
    $w activate $index
    $w see active
    switch -- [ListboxMode $w] {
	multiple {}
	extended {
	    if {$listboxRange eq $w} {
		$w selection clear 0 end
		$w selection set anchor active
	    } else {
		ListboxSelectOnly $w active
	    }
	}
	default {
	    ListboxSelectOnly $w active
	}
    }
}

# ::vorn::ListboxPage --
#	Scrolls w by n pages and moves the active element as far.

proc ::vorn::ListboxPage {w n} {
    set lines [winfo height $w]
    set page [expr {$lines >= 3 ? $lines - 2 : 1}]
    $w yview scroll $n pages
    ListboxGo $w [expr {[$w index active] + $n * $page}]
}

# ::vorn::ListboxSpace --
#	Space: toggles the active element of w in "multiple" mode, else
#	selects it alone, ending a range selection.

proc ::vorn::ListboxSpace {w} {
    variable listboxRange
    if {$listboxRange eq $w} {
	set listboxRange {}
    }
    if {[ListboxMode $w] ne "multiple"} {
	ListboxSelectOnly $w active
    } elseif {[$w selection includes active]} {
	$w selection clear active
    } else {
	$w selection set active
    }
}

# ::vorn::ListboxRange --
#	Control-t in "extended" mode: starts a range selection of w at the
#	active element, or ends the one under way.

proc ::vorn::ListboxRange {w} {
    variable listboxRange
    if {[ListboxMode $w] ne "extended"} {
	return
    }
    if {$listboxRange eq $w} {
	set listboxRange {}
	return
    }
    set listboxRange $w
    ListboxSelectOnly $w active
}

# ::vorn::ListboxPress, ::vorn::ListboxRelease --
#	Button 1 went down on line y of the listbox w: focus w, activate the
#	element there and select it as the mode says. It came up on line y:
#	in "extended" mode, if the press was on w, select from the anchor to
#	the element there.

proc ::vorn::ListboxPress {w y} {
    variable listboxRange
    variable listboxPressed $w
    if {$listboxRange eq $w} {
	set listboxRange {}
    }
    focus $w
    set index [$w index @0,$y]
    $w activate $index
    if {[ListboxMode $w] ne "multiple"} {
	ListboxSelectOnly $w $index
    } elseif {[$w selection includes $index]} {
	$w selection clear $index
    } else {
	$w selection set $index
    }
}

proc ::vorn::ListboxRelease {w y} {
    variable listboxPressed
    set pressed $listboxPressed
    set listboxPressed {}
    if {$pressed ne $w || [ListboxMode $w] ne "extended"} {
	return
    }
    set index [$w index @0,$y]
    if {$index != [$w index anchor]} {
	$w selection clear 0 end
	$w selection set anchor $index
	$w activate $index
    }
}

# A release anywhere ends the press: a press that ended off its listbox
# must not select in that listbox at a later release.
bind all <ButtonRelease-1> {+set ::vorn::listboxPressed {}}

# Trees.
#
# Up and Down make the node before or after the active one (in display
# order) active, the first node when none is; Right shows the active
# node's children and Left hides them (the "hidechildren" tag); space
# selects the active node, or clears it when it is selected. A press of
# mouse button 1 focuses the tree and makes the node under it active.
# After every move the active node is scrolled into view.
# ------------------------------------------------------------------------

apply {{} {
    foreach {seq script} {
	<Up>		{::vorn::TreeActivate %W [%W find prev active]}
	<Down>		{::vorn::TreeActivate %W [%W find next active]}
	<Right>		{%W dtag active hidechildren}
	<Left>		{%W addtag hidechildren withtag active}
	<space>		{::vorn::TreeToggleSelect %W}
	<ButtonPress-1>	{focus %W; ::vorn::TreeActivate %W [%W find nearest %x %y]}
    } {
	bind Tree $seq $script
    }
}}

# ::vorn::TreeActivate --
#	Makes node (an id; nothing when empty) the active node of the tree w
#	and brings it into view.

proc ::vorn::TreeActivate {w node} {
    if {$node eq ""} {
	return
    }
    $w addtag active withtag $node
    $w yview $node
}

# ::vorn::TreeToggleSelect --
#	Selects the active node of the tree w, or clears it when selected.

proc ::vorn::TreeToggleSelect {w} {
    if {[$w find withtag active] eq ""} {
	return
    }
    if {[$w select includes active]} {
	$w select clear active
    } else {
	$w select set active
    }
}

# ------------------------------------------------------------------------
# Menu: Up and Down move over the entries that can be picked (wrapping),
# Home and End go to the first and last of them, Right enters a cascade,
# Left and Escape leave one (or unpost the menu), a letter picks the entry
# whose underlined character it is, Return and space invoke. Button 1
# activates on its press and invokes on its release over the same entry;
# a press outside every menu unposts them all.
# ------------------------------------------------------------------------

apply {{} {
    foreach {seq script} {
	<Up>		{::vorn::MenuMove %W -1}
	<Down>		{::vorn::MenuMove %W 1}
	<Home>		{::vorn::MenuEdge %W 0}
	<End>		{::vorn::MenuEdge %W 1}
	<Right>		{::vorn::MenuEnterCascade %W}
	<Left>		{::vorn::MenuLeave %W}
	<Escape>	{::vorn::MenuLeave %W}
	<Return>	{::vorn::MenuInvoke %W}
	<space>		{::vorn::MenuInvoke %W}
	<Key>		{::vorn::MenuLetter %W %A}
	<ButtonPress-1>	{::vorn::MenuPress %W %x %y}
	<ButtonRelease-1> {::vorn::MenuRelease %W %y}
    } {
	bind Menu $seq $script
    }
}}
bind all <ButtonPress-1> {+::vorn::MenuPressOutside %W}

# ::vorn::MenuPickable --
#	Whether entry i of the menu w can become active.

proc ::vorn::MenuPickable {w i} {
    expr {[$w type $i] ne "separator"
	    && [$w entrycget $i -state] ne "disabled"}
}

# ::vorn::MenuMove --
#	Activates the next pickable entry of w in direction dir, wrapping.

proc ::vorn::MenuMove {w dir} {
    set last [$w index end]
    if {$last eq "none"} {
	return
    }
    set n [expr {$last + 1}]
    set i [$w index active]
    if {$i eq "none"} {
	set i [expr {$dir > 0 ? -1 : $n}]
    }
    for {set k 0} {$k < $n} {incr k} {
	set i [expr {($i + $dir + $n) % $n}]
	if {[MenuPickable $w $i]} {
	    $w activate $i
	    return
	}
    }
}

# ::vorn::MenuEdge --
#	Activates the first (end 0) or last (end 1) pickable entry of w.

proc ::vorn::MenuEdge {w end} {
    $w activate none
    MenuMove $w [expr {$end ? -1 : 1}]
}

# ::vorn::MenuEnterCascade --
#	Posts the cascade of w's active entry and moves into it.

proc ::vorn::MenuEnterCascade {w} {
    set i [$w index active]
    if {$i eq "none" || [$w type $i] ne "cascade"} {
	return
    }
    $w postcascade $i
    set sub [$w entrycget $i -menu]
    if {[winfo exists $sub] && [winfo ismapped $sub]} {
	focus $sub
	MenuEdge $sub 0
    }
}

# ::vorn::MenuTop --
#	The first menu of the cascade chain that holds w.

proc ::vorn::MenuTop {w} {
    while {[winfo class [winfo parent $w]] eq "Menu"} {
	set w [winfo parent $w]
    }
    return $w
}

# ::vorn::MenuLeave --
#	Leaves the cascade w for the menu that posted it, or unposts w.

proc ::vorn::MenuLeave {w} {
    set parent [winfo parent $w]
    if {[winfo class $parent] eq "Menu"} {
	$parent postcascade none
	focus $parent
    } else {
	$w unpost
    }
}

# ::vorn::MenuInvoke --
#	Invokes w's active entry: a cascade is entered; any other entry is
#	invoked after the whole chain is unposted and the focus is back.

proc ::vorn::MenuInvoke {w} {
    set i [$w index active]
    if {$i eq "none"} {
	return
    }
    if {[$w type $i] eq "cascade"} {
	MenuEnterCascade $w
	return
    }
    set top [MenuTop $w]
    if {$top ne $w} {
	focus $top
    }
    $top unpost
    $w invoke $i
}

# ::vorn::MenuLetter --
#	Picks the entry of w whose underlined character is ch.

proc ::vorn::MenuLetter {w ch} {
    if {$ch eq "" || [set last [$w index end]] eq "none"} {
	return
    }
    for {set i 0} {$i <= $last} {incr i} {
	if {[$w type $i] eq "separator" || ![MenuPickable $w $i]} {
	    continue
	}
	set u [$w entrycget $i -underline]
	set c [string index [$w entrycget $i -label] $u]
	if {$u >= 0 && [string equal -nocase $c $ch]} {
	    $w activate $i
	    MenuInvoke $w
	    return
	}
    }
}

# ::vorn::MenuPress --
#	Button 1 pressed at x y of w: activates the entry on that line. The
#	topmost window gets presses outside it too; those unpost all menus.

proc ::vorn::MenuPress {w x y} {
    if {$x < 0 || $y < 0 || $x >= [winfo width $w]
	    || $y >= [winfo height $w]} {
	MenuUnpostAll
	return
    }
    $w activate @$y
}

# ::vorn::MenuRelease --
#	Button 1 released on line y of w: invokes the entry that the press
#	activated there.

proc ::vorn::MenuRelease {w y} {
    set i [$w index @$y]
    if {$i ne "none" && $i eq [$w index active]} {
	MenuInvoke $w
    }
}

# ::vorn::MenuPressOutside --
#	A press on a window that is no menu unposts every posted menu.

proc ::vorn::MenuPressOutside {w} {
    if {![winfo exists $w] || [winfo class $w] ne "Menu"} {
	MenuUnpostAll
    }
}

# ::vorn::MenuUnpostAll --
#	Unposts every posted menu.

proc ::vorn::MenuUnpostAll {} {
    set todo [winfo children .]
    while {[llength $todo]} {
	set todo [lassign $todo m]
	if {[winfo class $m] eq "Menu" && [winfo ismapped $m]} {
	    $m unpost
	}
	lappend todo {*}[winfo children $m]
    }
}

# ------------------------------------------------------------------------
# Menubuttons and menu bars.
#
# Focus in and out activate and deactivate a menubutton. Return, space,
# Down or a press of mouse button 1 post its menu (-menu) below it, give
# the menu the focus and activate the menu's first entry that is neither a
# separator nor disabled; a press on a menubutton whose menu is posted
# unposts it instead. Only one menu is posted through a menubutton at
# a time. However the menu comes off the screen (its own unpost, Escape,
# an unmapped window), the focus goes back to its menubutton and the
# menubutton's toplevel is raised above the menu's, so that the mouse
# reaches it again.
#
# A menu bar is a frame holding menubuttons. F10 gives the focus to the
# first menubutton that is not disabled of the menu bar of the focus
# window's toplevel: the first frame, in the order of keyboard traversal,
# with a menubutton among its children. Left and Right move along the
# menubuttons of the same parent, skipping disabled ones and wrapping
# around: from a menubutton with the focus they move the focus, from a
# posted menu they post the neighbour's menu instead. Disabled
# menubuttons ignore all of this.
# ------------------------------------------------------------------------

namespace eval ::vorn {
    # The menubutton whose menu is posted, and that menu; empty when none.
    variable mbPosted {}
    variable mbPostedMenu {}
}

apply {{} {
    bind Menubutton <FocusIn> {::vorn::MbFocus %W active}
    bind Menubutton <FocusOut> {::vorn::MbFocus %W normal}
    foreach seq {<Return> <space> <Down>} {
	bind Menubutton $seq {::vorn::MbPost %W}
    }
    bind Menubutton <ButtonPress-1> {::vorn::MbPress %W}
    bind Menubutton <Left> {::vorn::MbMove %W -1}
    bind Menubutton <Right> {::vorn::MbMove %W 1}
}}

bind all <F10> {+::vorn::MbFocusBar %W}
bind all <Left> {+::vorn::MbMenuMove %W -1}
bind all <Right> {+::vorn::MbMenuMove %W 1}
bind all <Escape> {+::vorn::MbMenuEscape %W}
# Only the menubutton whose menu is posted and that menu carry this tag
# (an unmapped toplevel unmaps the windows inside it too).
bind VornMbPosted <Unmap> {::vorn::MbUnposted %W}

# ::vorn::MbFocus --
#	Focus came to or left the menubutton w: put it into state, unless it
#	is disabled or its menu is posted.

proc ::vorn::MbFocus {w state} {
    variable mbPosted
    variable mbPostedMenu
    if {($w eq $mbPosted && [winfo exists $mbPostedMenu])
	    || [$w cget -state] eq "disabled"} {
	return
    }
    $w configure -state $state
}

# ::vorn::MbPost --
#	Posts the menu of the menubutton w below it, after unposting any
#	menu posted before; gives the menu the focus and activates its first
#	enabled entry. Does nothing for a disabled menubutton or one without
#	a menu command. Errors of the menu's commands are returned; the menu's
#	post command may destroy w or the menu.

proc ::vorn::MbPost {w} {
    variable mbPosted
    variable mbPostedMenu
    if {[$w cget -state] eq "disabled"} {
	return
    }
    set m [$w cget -menu]
    if {$m eq "" || [info commands $m] eq ""} {
	return
    }
    MbUnpost
    if {![winfo exists $w]} {
	return
    }
    $m post [winfo rootx $w] [expr {[winfo rooty $w] + [winfo height $w]}]
    if {![winfo exists $w] || ![winfo exists $m]} {
	return
    }
    set mbPosted $w
    set mbPostedMenu $m
    MbWatch $w $m
    $w configure -state active
    focus $m
    MbActivateFirst $m
}

# ::vorn::MbPress --
#	Button 1 pressed on the menubutton w: unposts its menu when that is
#	posted, else posts it.

proc ::vorn::MbPress {w} {
    variable mbPosted
    variable mbPostedMenu
    if {$w eq $mbPosted && [winfo exists $mbPostedMenu]
	    && [winfo ismapped $mbPostedMenu]} {
	MbUnpost
	return
    }
    MbPost $w
}

# ::vorn::MbActivateFirst --
#	Activates the first entry of the menu m that is neither a separator
#	nor disabled; with none such, none.

proc ::vorn::MbActivateFirst {m} {
    set last [$m index last]
    if {$last eq "none"} {
	return
    }
    for {set i 0} {$i <= $last} {incr i} {
	if {[$m type $i] ne "separator"
		&& [$m entrycget $i -state] ne "disabled"} {
	    $m activate $i
	    return
	}
    }
}

# ::vorn::MbUnpost --
#	Unposts the menu posted through a menubutton, if any; the focus goes
#	back to that menubutton.

proc ::vorn::MbUnpost {} {
    variable mbPostedMenu
    set m $mbPostedMenu
    if {$m eq ""} {
	return
    }
    set code 0
    set msg {}
    if {[info commands $m] ne ""} {
	set code [catch {$m unpost} msg]
    }
    MbUnposted $m
    return -code $code $msg
}

# ::vorn::MbUnposted --
#	The window w was unmapped: if it is the menu posted through a
#	menubutton (or that menubutton), forget the post and give the
#	menubutton the focus back, when it still exists.

proc ::vorn::MbUnposted {w} {
    variable mbPosted
    variable mbPostedMenu
    if {$mbPostedMenu eq "" || ($w ne $mbPostedMenu && $w ne $mbPosted)} {
	return
    }
    set mb $mbPosted
    MbWatch
    set mbPosted {}
    set mbPostedMenu {}
    if {![winfo exists $mb] || $w eq $mb} {
	return
    }
    if {[$mb cget -state] ne "disabled"} {
	$mb configure -state normal
    }
    raise [winfo toplevel $mb]
    focus $mb
}

# ::vorn::MbWatch --
#	Moves the tag VornMbPosted, whose Unmap binding notes the end of a
#	post, from the windows of the current post to the windows given.

proc ::vorn::MbWatch {args} {
    variable mbPosted
    variable mbPostedMenu
    foreach w [list $mbPosted $mbPostedMenu {*}$args] {
	if {[winfo exists $w]} {
	    set tags [lsearch -all -inline -not -exact [bindtags $w] \
		    VornMbPosted]
	    if {$w in $args} {
		lappend tags VornMbPosted
	    }
	    bindtags $w $tags
	}
    }
}

# ::vorn::MbMenuEscape --
#	Escape in the window w: unposts the menu if w is the menu posted
#	through a menubutton.

proc ::vorn::MbMenuEscape {w} {
    variable mbPostedMenu
    if {$mbPostedMenu ne "" && $w eq $mbPostedMenu} {
	MbUnpost
    }
}

# ::vorn::MbNeighbour --
#	The next (dir 1) or previous (dir -1) menubutton after w among the
#	children of w's parent that is not disabled, wrapping around; w
#	itself when there is no other.

proc ::vorn::MbNeighbour {w dir} {
    set bar {}
    foreach c [winfo children [winfo parent $w]] {
	if {[winfo class $c] eq "Menubutton"
		&& ($c eq $w || [$c cget -state] ne "disabled")} {
	    lappend bar $c
	}
    }
    set i [lsearch -exact $bar $w]
    return [lindex $bar [expr {($i + $dir) % [llength $bar]}]]
}

# ::vorn::MbMove --
#	Left or Right on the menubutton w: the focus goes to its neighbour
#	on the bar.

proc ::vorn::MbMove {w dir} {
    focus [MbNeighbour $w $dir]
}

# ::vorn::MbMenuMove --
#	Left or Right in the window w: if w is the menu posted through a
#	menubutton, post the menu of that menubutton's neighbour instead.

proc ::vorn::MbMenuMove {w dir} {
    variable mbPosted
    variable mbPostedMenu
    if {$mbPostedMenu eq "" || $w ne $mbPostedMenu} {
	return
    }
    set next [MbNeighbour $mbPosted $dir]
    if {$next ne $mbPosted} {
	MbPost $next
    }
}

# ::vorn::MbFocusBar --
#	F10 in the window w: the focus goes to the first menubutton that is
#	not disabled of the menu bar of w's toplevel (see above).

proc ::vorn::MbFocusBar {w} {
    if {![winfo exists $w]} {
	return
    }
    foreach f [FocusOrder [winfo toplevel $w]] {
	if {[winfo class $f] ne "Frame"} {
	    continue
	}
	set found 0
	foreach c [winfo children $f] {
	    if {[winfo class $c] ne "Menubutton"} {
		continue
	    }
	    set found 1
	    if {[$c cget -state] ne "disabled"} {
		focus $c
		return
	    }
	}
	if {$found} {
	    return
	}
    }
}

# ------------------------------------------------------------------------
# Texts.
#
# Printable keys insert at the insert mark, replacing the selection (the
# tag "sel") when the mark stands in it; Return inserts a newline and Tab
# a tab (Tab does not traverse out of a text). Left and Right move by a
# character, Up and Down by a line keeping the column, Home and End (and
# Control-a, Control-e) to the start and the end of the line, Prior and
# Next by the lines of the view less two. BackSpace (the terminal's key,
# ASCII DEL and Control-h) deletes before the mark, Delete and Control-d at it,
# both the selection instead when the mark stands in it; Control-k
# deletes to the end of the line, or the newline when the mark is there.
# Control-t starts a keyboard selection at the mark that the moves extend,
# until Control-t again or an edit ends it; other moves clear the
# selection. A press of mouse button 1 focuses the text and sets the mark
# there; its release elsewhere in the same text selects the characters
# between. After every key the mark is scrolled into view. In a disabled
# text the moves and the selection still work; edits change nothing.
# ------------------------------------------------------------------------

namespace eval ::vorn {
    # The text whose keyboard selection is under way, if any.
    variable textSelecting {}
    # The text that button 1 was pressed on, until its release.
    variable textPressed {}
}

apply {{} {
    foreach {seq script} {
	<Key>		{::vorn::TextInsert %W %A}
	<Return>	{::vorn::TextInsert %W \n}
	<Tab>		{::vorn::TextInsert %W \t; break}
	<Left>		{::vorn::TextMove %W {insert -1c}}
	<Right>		{::vorn::TextMove %W {insert +1c}}
	<Up>		{::vorn::TextMove %W [::vorn::TextLines %W -1]}
	<Down>		{::vorn::TextMove %W [::vorn::TextLines %W 1]}
	<Prior>		{::vorn::TextMove %W [::vorn::TextLines %W \
				[expr {-[::vorn::TextPage %W]}]]}
	<Next>		{::vorn::TextMove %W [::vorn::TextLines %W \
				[::vorn::TextPage %W]]}
	<Home>		{::vorn::TextMove %W {insert linestart}}
	<Control-a>	{::vorn::TextMove %W {insert linestart}}
	<End>		{::vorn::TextMove %W {insert lineend}}
	<Control-e>	{::vorn::TextMove %W {insert lineend}}
	<BackSpace>	{::vorn::TextBackspace %W}
	<ASCIIDelete>	{::vorn::TextBackspace %W}
	<Control-h>	{::vorn::TextBackspace %W}
	<Delete>	{::vorn::TextDelete %W}
	<Control-d>	{::vorn::TextDelete %W}
	<Control-k>	{::vorn::TextKill %W}
	<Control-t>	{::vorn::TextStartSelect %W}
	<ButtonPress-1>	{::vorn::TextPress %W %x %y}
	<ButtonRelease-1> {::vorn::TextRelease %W %x %y}
    } {
	bind Text $seq $script
    }
}}

# ::vorn::TextPage --
#	Lines that Prior and Next move in the text w: its view less two, at
#	least one.

proc ::vorn::TextPage {w} {
    expr {max(1, [winfo height $w] - 2)}
}

# ::vorn::TextLines --
#	The index n lines below (above, for a negative n) the insert mark of
#	the text w, in the same column or at the end of a shorter line.

proc ::vorn::TextLines {w n} {
    scan [$w index insert] %d.%d line col
    set line [expr {max(1, $line + $n)}]
    $w index $line.$col
}

# ::vorn::TextSelectionHolds --
#	Whether the text w has a selection with its insert mark in it.

proc ::vorn::TextSelectionHolds {w} {
    if {[$w tag nextrange sel 1.0] eq ""} {
	return 0
    }
    expr {[$w compare insert >= sel.first]
	    && [$w compare insert <= sel.last]}
}

# ::vorn::TextEdit --
#	Before an edit of the text w: ends a keyboard selection under way.
#	When the insert mark stands in the selection, deletes the selection
#	and answers 1; else answers 0.

proc ::vorn::TextEdit {w} {
    variable textSelecting
    if {$textSelecting eq $w} {
	set textSelecting {}
    }
    if {[TextSelectionHolds $w]} {
	$w delete sel.first sel.last
	return 1
    }
    return 0
}

# ::vorn::TextInsert --
#	A key with the character ch: a printable character, a newline or a
#	tab goes in at the insert mark, in place of the selection when the
#	mark is in it.

proc ::vorn::TextInsert {w ch} {
    if {$ch ni {"\n" "\t"} && ![string is print -strict $ch]} {
	return
    }
    TextEdit $w
    $w insert insert $ch
    $w see insert
}

# ::vorn::TextBackspace, ::vorn::TextDelete --
#	Delete the selection when the insert mark is in it, else the
#	character before the mark or the one after it.

proc ::vorn::TextBackspace {w} {
    if {![TextEdit $w] && [$w compare insert > 1.0]} {
	$w delete {insert -1c}
    }
    $w see insert
}

proc ::vorn::TextDelete {w} {
    if {![TextEdit $w]} {
	$w delete insert
    }
    $w see insert
}

# ::vorn::TextKill --
#	Deletes from the insert mark to the end of its line, or the newline
#	when the mark stands at the end.

proc ::vorn::TextKill {w} {
    TextEdit $w
    if {[$w compare insert == {insert lineend}]} {
	$w delete insert
    } else {
	$w delete insert {insert lineend}
    }
    $w see insert
}

# ::vorn::TextMove --
#	Moves the insert mark of w to index; a keyboard selection under way
#	follows it from the mark "anchor", else the selection is cleared.

proc ::vorn::TextMove {w index} {
    variable textSelecting
    $w mark set insert $index
    $w tag remove sel 1.0 end
    if {$textSelecting eq $w} {
	TextSelectTo $w insert
    }
    $w see insert
}

# ::vorn::TextSelectTo --
#	Selects the characters between the mark "anchor" and index in w.

proc ::vorn::TextSelectTo {w index} {
    $w tag remove sel 1.0 end
    if {[$w compare anchor < $index]} {
	$w tag add sel anchor $index
    } else {
	$w tag add sel $index anchor
    }
}

# ::vorn::TextStartSelect --
#	Starts a keyboard selection at the insert mark of w, or ends the one
#	under way, keeping what it selected.

proc ::vorn::TextStartSelect {w} {
    variable textSelecting
    if {$textSelecting eq $w} {
	set textSelecting {}
	return
    }
    set textSelecting $w
    $w tag remove sel 1.0 end
    $w mark set anchor insert
}

# ::vorn::TextPress, ::vorn::TextRelease --
#	Button 1 went down on the text w at cell x,y: focus w and put the
#	insert mark and the anchor there. It came up at x,y: if the press
#	was on w, select from the anchor to there and move the mark with it.

proc ::vorn::TextPress {w x y} {
    variable textPressed $w
    variable textSelecting
    if {$textSelecting eq $w} {
	set textSelecting {}
    }
    focus $w
    $w mark set insert @$x,$y
    $w mark set anchor insert
    $w tag remove sel 1.0 end
}

proc ::vorn::TextRelease {w x y} {
    variable textPressed
    set pressed $textPressed
    set textPressed {}
    if {$pressed ne $w || ![winfo exists $w]} {
	return
    }
    set i [$w index @$x,$y]
    if {[$w compare $i != anchor]} {
	TextSelectTo $w $i
	$w mark set insert $i
    }
}

# A release anywhere ends the press (see the entries above).
bind all <ButtonRelease-1> {+set ::vorn::textPressed {}}

# ------------------------------------------------------------------------
# Leaving a program.
#
# The terminal is in raw mode, so Control-C arrives as a key: by default
# it ends the program with status 130 (as a shell reports a program ended
# by an interrupt), after the terminal has been restored. A binding of
# Control-C on a window, its class or its toplevel that ends with "break"
# keeps the key for the program.
# ------------------------------------------------------------------------

bind all <Control-c> {exit 130}
