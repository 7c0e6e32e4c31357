# harness.tcl --
#
#	Client side of the terminal test driver vtrun, for test scripts that
#	run inside a program started by "vtrun --ctl". Requests go to the
#	driver in-band on the terminal (/dev/tty), so each one is ordered
#	after everything the program wrote before it; replies come back as
#	lines on the FIFO named by $env(VT_REPLY). A reply line is a Tcl list
#	{ok value} or {error message}.
#
#	Screen-reading requests first run "update", so that a toolkit that
#	refreshes the screen at idle has drawn before the screen is read;
#	give -noupdate as the first argument to read the screen as it is.
#
#	Also holds vt::init and vt::finish, which set tcltest up to log to
#	$env(VT_LOG) (the terminal belongs to the program under test) and
#	report the counts of passed and failed tests to $env(VT_COUNTS).

package require Tcl 8.6
package provide vtharness 1.0

namespace eval vt {
    variable tty {}		;# Channel to the terminal, for requests.
    variable replies {}		;# Channel from the reply FIFO.

    # Named keys as vtrun knows them; keys not listed here may still be
    # given with modifiers, as in Ctrl-x, Alt-Left or Shift-F3.
    variable keyNames {
	Return Enter Tab BackTab BackSpace Escape Up Down Left Right
	Insert Delete Home End Prior PageUp Next PageDown space
    }
}

# vt::Open --
#	Opens the channels of the control channel on first use.

proc vt::Open {} {
    variable tty
    variable replies
    global env

    if {$tty ne {}} {
	return
    }
    if {![info exists env(VT_REPLY)]} {
	return -code error "not running under \"vtrun --ctl\""
    }
    # The driver holds the FIFO open read-write, so this open does not
    # wait for a writer.
    set replies [open $env(VT_REPLY) {RDONLY}]
    fconfigure $replies -encoding utf-8 -translation lf -blocking 1
    set tty [open /dev/tty {WRONLY}]
    fconfigure $tty -translation binary -buffering full
}

# vt::Request --
#	Sends one request to the driver and waits for its reply. Returns the
#	reply value, or raises the driver's error message.

proc vt::Request {request} {
    Post $request
    Reply
}

# vt::Post, vt::Reply --
#	The two halves of a request: Post sends it, Reply waits for the
#	driver's reply and returns its value or raises its error message.

proc vt::Post {request} {
    variable tty

    Open
    puts -nonewline $tty "\033\]5379;$request\007"
    flush $tty
}

proc vt::Reply {} {
    variable replies

    if {[gets $replies line] < 0} {
	return -code error "vtrun closed the control channel"
    }
    lassign $line status value
    if {$status ne "ok"} {
	return -code error $value
    }
    return $value
}

# vt::Update --
#	Runs "update" unless args begins with -noupdate; returns args
#	without that option.

proc vt::Update {argList} {
    if {[lindex $argList 0] eq "-noupdate"} {
	return [lrange $argList 1 end]
    }
    uplevel #0 update
    return $argList
}

# vt::send --
#	Writes bytes (a binary string, one byte per character) to the
#	program's terminal input. When it returns, the bytes are readable
#	on the program's standard input.

proc vt::send {bytes} {
    Request "send [binary encode hex $bytes]"
    return
}

# vt::type --
#	Types text (any characters), encoded in UTF-8.

proc vt::type {text} {
    send [encoding convertto utf-8 $text]
}

# vt::key --
#	Presses the named keys in turn, as the terminal sends them: names
#	from vt::keyNames, F1 to F63, or a single printable character, each
#	optionally with prefixes Shift-, Ctrl- (Control-), Alt- (Meta-):
#	vt::key Down Return Ctrl-x F10 BackTab.

proc vt::key {args} {
    foreach name $args {
	Request "key $name"
    }
    return
}

# vt::mouse --
#	Sends an xterm (X10) mouse report: press of button 1-3 or release
#	(the button is ignored), at 0-based screen column col and row row.

proc vt::mouse {action button col row} {
    switch -- $action {
	press {
	    if {$button ni {1 2 3}} {
		return -code error "bad button \"$button\": must be 1, 2 or 3"
	    }
	    set code [expr {$button - 1}]
	}
	release {
	    set code 3
	}
	default {
	    return -code error \
		    "bad action \"$action\": must be press or release"
	}
    }
    if {$col < 0 || $row < 0 || $col > 222 || $row > 222} {
	return -code error "position $col $row cannot be reported"
    }
    send [binary format a3ccc "\033\[M" [expr {32 + $code}] \
	    [expr {33 + $col}] [expr {33 + $row}]]
}

# vt::click --
#	Presses and releases button at col, row.

proc vt::click {button col row} {
    mouse press $button $col $row
    mouse release $button $col $row
}

# vt::screen --
#	Returns the screen as a list of its rows' text, trailing blanks
#	trimmed; a wide character appears once.

proc vt::screen {args} {
    Update $args
    Request screen
}

# vt::row --
#	Returns the text of screen row n.

proc vt::row {args} {
    set args [Update $args]
    if {[llength $args] != 1} {
	return -code error "wrong # args: should be \"vt::row ?-noupdate? n\""
    }
    lindex [Request screen] [lindex $args 0]
}

# vt::cell --
#	Returns a dict describing the cell at row r, column c: char (its
#	text; empty for the right half of a wide character), fg and bg
#	(palette index 0-255, "default", or #rrggbb), bold, underline,
#	reverse, blink, italic (0 or 1) and width (1 or 2).

proc vt::cell {args} {
    set args [Update $args]
    if {[llength $args] != 2} {
	return -code error \
		"wrong # args: should be \"vt::cell ?-noupdate? r c\""
    }
    Request "cell [lindex $args 0] [lindex $args 1]"
}

# vt::cursor --
#	Returns the cursor as a list: row, column, visible (0 or 1).

proc vt::cursor {args} {
    Update $args
    Request cursor
}

# vt::mode --
#	Returns a dict of terminal modes: cursor_visible, mouse (any mouse
#	reporting on), altscreen, cursorkeys (cursor keys in application
#	mode) and keypad (keypad in application mode).

proc vt::mode {args} {
    Update $args
    Request mode
}

# vt::stty --
#	Returns the terminal's tty modes, as "stty -g" would write them.

proc vt::stty {args} {
    Update $args
    Request stty
}

# vt::mark, vt::bytes, vt::count --
#	vt::mark starts recording the raw bytes the program writes to the
#	terminal; vt::bytes returns them as a binary string and vt::count
#	their number. Neither runs "update" unless asked with -update, so
#	that a test controls exactly which output it measures.

proc vt::mark {args} {
    if {$args eq "-update"} {
	uplevel #0 update
    }
    Request mark
    return
}

proc vt::bytes {args} {
    if {$args eq "-update"} {
	uplevel #0 update
    }
    binary decode hex [Request bytes]
}

proc vt::count {args} {
    if {$args eq "-update"} {
	uplevel #0 update
    }
    Request count
}

# vt::resize --
#	Resizes the terminal to cols by rows; the program receives SIGWINCH.

proc vt::resize {cols rows} {
    Request "resize $cols $rows"
    return
}

# vt::keytime, vt::keytimeResult --
#	vt::keytime writes bytes to the program's input, as vt::send does,
#	and returns at once, while the driver watches the cell at row, col.
#	The program then reads its input and draws as it always does, and
#	vt::keytimeResult waits until the cell shows something else than it
#	did and returns the microseconds from the bytes being written to the
#	output that changed the cell being interpreted.

proc vt::keytime {bytes row col} {
    Post "keytime [binary encode hex $bytes] $row $col"
}

proc vt::keytimeResult {} {
    Reply
}

# vt::time --
#	Returns the driver's monotonic clock in microseconds, read once all
#	output before the request has been interpreted.

proc vt::time {} {
    Request time
}

# vt::init --
#	Loads tcltest, sends its output and error output to the file
#	$env(VT_LOG) (else to stderr, since stdout is the terminal) and
#	applies args as tcltest configuration options. Returns nothing.

proc vt::init {args} {
    global env

    package require tcltest 2.5
    if {[info exists env(VT_LOG)] && $env(VT_LOG) ne {}} {
	# Both channels append to the file; line buffering keeps their
	# lines in order.
	tcltest::configure -outfile $env(VT_LOG) -errfile $env(VT_LOG)
	foreach chan [list [tcltest::outputChannel] [tcltest::errorChannel]] {
	    fconfigure $chan -buffering line -encoding utf-8
	}
    } else {
	tcltest::configure -outfile stderr -errfile stderr
    }
    if {[llength $args]} {
	tcltest::configure {*}$args
    }
    return
}

# vt::finish --
#	Ends the test file: runs tcltest::cleanupTests, writes "PASSED FAILED"
#	to the file $env(VT_COUNTS) when it is set, and exits with status 1
#	if any test failed, else 0.

proc vt::finish {} {
    global env

    # cleanupTests resets the counts, so read them first.
    set passed $tcltest::numTests(Passed)
    set failed $tcltest::numTests(Failed)
    tcltest::cleanupTests
    if {[info exists env(VT_COUNTS)] && $env(VT_COUNTS) ne {}} {
	set f [open $env(VT_COUNTS) w]
	puts $f "$passed $failed"
	close $f
    }
    exit [expr {$failed > 0}]
}
