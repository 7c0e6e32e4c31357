# textutil.tcl --
#
#	Shared by the text widget's test files: the table runner, the clean-up
#	between tests, and a widget with a given text.

source [file join [file dirname [info script]] .. support testutil.tcl]

testConstraint color [dict get [testapp] color]
testConstraint mono [expr {![dict get [testapp] color]}]

proc bgerror {msg} {
    lappend ::bgerrs $msg $::errorInfo
}

proc cleanup {} {
    foreach w [testwin children .] {
	destroy $w
    }
    foreach v {bgerrs n trace} {
	unset -nocomplain ::$v
    }
    update
}

# A text widget .t holding contents (before its final newline), with the
# B-tree checked after every change.
proc textWith {contents args} {
    text .t {*}$args
    .t debug 1
    .t insert 1.0 $contents
    return .t
}
