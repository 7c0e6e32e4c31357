# paste.tcl --
#
#	vornsh paste.tcl ROUNDS FILE: pastes of 1, 3 and 10 kB into "."
#	bound to <Key> (a script that counts the events), as ASCII letters
#	and as UTF-8 text of two- and three-byte characters. A paste is
#	timed from handing its bytes to the terminal to the last event's
#	script. Each round times every case once, in turn, the order
#	reversed in every other round. Writes a dict of events per second
#	per case, one per round, to FILE; keys "ascii.BYTES" and
#	"utf8.BYTES", and "events.KIND.BYTES" with the number of events.

source [file join [file dirname [info script]] common.tcl]

lassign $argv rounds path

# The bytes of a paste of kind (ascii or utf8) of about size bytes, and
# the number of characters in it.

proc pasteText {kind size} {
    if {$kind eq "ascii"} {
	set unit "The quick brown fox jumps over the lazy dog "
    } else {
	set unit "\u00e9t\u00e9 \u4e2d\u6587 \u00fcber \u00e7a "
    }
    set bytes {}
    set chars 0
    set ubytes [encoding convertto utf-8 $unit]
    while {[string length $bytes] + [string length $ubytes] <= $size} {
	append bytes $ubytes
	incr chars [string length $unit]
    }
    list $bytes $chars
}

bind . <Key> {if {[incr ::n] >= $::want} {set ::done 1}}

# Events per second of one paste.
proc timePaste {bytes chars} {
    set ::n 0
    set ::want $chars
    set ::done 0
    set t0 [clock microseconds]
    vt::send $bytes
    if {!$::done} {
	vwait ::done
    }
    set t [expr {[clock microseconds] - $t0}]
    if {$::n != $chars} {
	error "pasted $chars characters, saw $::n events"
    }
    expr {1e6 * $chars / $t}
}

set cases {}
foreach kind {ascii utf8} {
    foreach size {1000 3000 10000} {
	lappend cases $kind.$size
    }
}
set results {}
update
# One untimed paste first.
timePaste {*}[pasteText ascii 3000]
for {set round 0} {$round < $rounds} {incr round} {
    foreach case [expr {$round % 2 ? [lreverse $cases] : $cases}] {
	lassign [split $case .] kind size
	lassign [pasteText $kind $size] bytes chars
	dict set results events.$case $chars
	dict lappend results $case [timePaste $bytes $chars]
    }
}

writeResults $path $results
exit
