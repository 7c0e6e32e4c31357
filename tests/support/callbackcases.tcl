# callbackcases.tcl --
#
#	The scripts that widgets run, as cases for tests that make them do
#	what a widget must survive (destroy the widget, its parent or ".",
#	configure it, call update): each case names a class, its options and
#	what makes it run its script. Sourced by vornsh with the harness
#	loaded (the binding cases type a key through the pty).

# typed --
#	Types the key k into the widget w, focused, and waits until the key
#	has been dispatched: the binding of k on tag, which comes first,
#	notes it before its own script runs.
proc typed {w k tag} {
    focus $w
    update
    set ::typed 0
    bind $tag <Key-$k> "set ::typed 1\n[bind $tag <Key-$k>]"
    vt::type $k
    for {set i 0} {!$::typed && $i < 500} {incr i} {
	after 10 {set ::tick 1}
	vwait ::tick
    }
}

# Each case: the class, its options and what makes it run its script, with
# %W for the widget's path and %S for the script.
set callbackCases {
    button	{-command {%S}}			{%W invoke}
    checkbutton	{-variable v -command {%S}}	{%W invoke}
    checkbutton	{-variable v}	{trace add variable ::v write {apply {args {%S}}}
				 %W invoke}
    radiobutton	{-variable v -value 1 -command {%S}}	{%W invoke}
    entry	{-textvariable v}	{trace add variable ::v write {apply {args {%S}}}
				 %W insert 0 abc}
    entry	{-xscrollcommand {%S;#}}	{%W insert 0 [string repeat x 100]}
    listbox	{-yscrollcommand {%S;#}}	{%W insert 0 a b c d e f g h i j k l}
    listbox	{-xscrollcommand {%S;#}}	{%W insert 0 [string repeat x 300]}
    tree	{-yscrollcommand {%S;#}}	{
	for {set i 0} {$i < 30} {incr i} {%W insert end -text n$i}
    }
    text	{-yscrollcommand {%S;#}}	{%W insert end [string repeat "l\n" 50]}
    text	{-xscrollcommand {%S;#}}	{%W insert end [string repeat x 300]}
    scrollbar	{-command {%S;#}}		{::vorn::ScrollbarScroll %W scroll 1 units}
    menu	{-postcommand {%S}}	{%W add command -label a; %W post 0 0}
    menu	{}	{%W add command -label a -command {%S}; %W invoke 0}
    menu	{}	{%W add checkbutton -label a -variable v
		 trace add variable ::v write {apply {args {%S}}}; %W invoke 0}
    menubutton	{-textvariable v}	{trace add variable ::v write {apply {args {%S}}}
				 set ::v hi}
    label	{-textvariable v}	{trace add variable ::v write {apply {args {%S}}}
				 set ::v hi}
    message	{-textvariable v}	{trace add variable ::v write {apply {args {%S}}}
				 set ::v hi}
    entry	{}	{bind %W <Key-a> {%S}; typed %W a %W}
    text	{}	{bind Text <Key-b> {%S}; typed %W b Text}
    label	{}	{after idle {%S}}
    label	{}	{after 1 {%S}; after 20 {set ::tick 1}; vwait ::tick}
}

# runCase --
#	Runs case n of the list (class, options, action) with script, the
#	widget .f<n>.w inside its own frame .f<n>.
proc runCase {n class options action script} {
    frame .f$n
    pack .f$n
    set w .f$n.w
    set s [string map [list %W $w] $script]
    set map [list %W $w %S $s]
    $class $w {*}[string map $map $options]
    if {$class ne "menu"} {
	pack $w
    }
    update
    catch [string map $map $action]
    update
}
