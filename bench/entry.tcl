# entry.tcl --
#
#	vornsh entry.tcl ROUNDS FILE: the cost of the entry widget against
#	the length of its text, at 1,000, 10,000 and 100,000 characters in
#	a 40-column entry: 1,000 one-character inserts at the end and 1,000
#	in the middle (the text is put back after each case), 1,000 "index
#	@x" lookups and 1,000 redisplays (a moved cursor and the screen
#	update it causes), both with the view at the end of the text. Writes
#	to FILE a dict of microseconds per operation per case, one figure
#	per round, keyed "OP.LENGTH".

source [file join [file dirname [info script]] common.tcl]

lassign $argv rounds path

entry .e -width 40
pack .e -anchor nw
update

set unit "The quick brown fox jumps over the lazy dog. "

# A text of exactly n characters.
proc textOf {n} {
    string range [string repeat $::unit [expr {$n / [string length $::unit] + 1}]] \
	    0 [expr {$n - 1}]
}

# Microseconds per operation of script, run 1,000 times at global level
# with the count in i.
proc per1000 {script} {
    set t0 [clock microseconds]
    for {set ::i 0} {$::i < 1000} {incr ::i} {
	uplevel #0 $script
    }
    expr {([clock microseconds] - $t0) / 1000.0}
}

# The four figures of one length: insert at the end, insert in the
# middle, index @x, redisplay.
proc timeCase {n} {
    .e delete 0 end
    .e insert 0 [textOf $n]
    update
    set mid [expr {$n / 2}]
    set r [list [per1000 {.e insert end x}]]
    .e delete $n end
    lappend r [per1000 [list .e insert $mid x]]
    .e delete $mid [expr {$mid + 1000}]
    if {[.e index end] != $n} {
	error "text not put back: [.e index end] characters, not $n"
    }
    .e xview end
    update
    lappend r [per1000 {.e index @20}]
    lappend r [per1000 {
	.e icursor [expr {[.e index end] - ($i % 2) - 1}]
	update idletasks
    }]
    return $r
}

set cases {1k 1000 10k 10000 100k 100000}
set results [runRounds $rounds $cases {} {insertEnd insertMid index redisplay} 100000]
writeResults $path $results
exit
