# text.tcl --
#
#	vornsh text.tcl ROUNDS FILE: the cost of the text widget's storage
#	against the length of its text, at 10,000, 100,000 and 1,000,000
#	lines of 40 bytes, in an unmapped text widget: the lookup of a line
#	by number ("index N.0"), index parsing ("N.M", "N.M + 5 chars",
#	"end - 1 lines"), the insert and the delete of one character, "tag
#	add" over one line, "tag nextrange" from the start to a range on the
#	last line, "get" of one line (each of these over pseudo-random lines,
#	in microseconds per operation), a search that matches nothing over
#	the whole text and the load of the whole text in pieces of 1,000
#	lines (both in microseconds per line). Before anything else it loads
#	1,000,000 lines once and notes the peak resident memory of the
#	process less its resident memory before the load, in bytes per line.
#	Writes to FILE a dict: "OP.SIZE" keys with one figure per round, and
#	"memory" with its one figure.

source [file join [file dirname [info script]] common.tcl]

lassign $argv rounds path

# Operations per per-operation figure.
set ops 2000

# A field of /proc/self/status, in bytes.
proc status {field} {
    set f [open /proc/self/status]
    set text [read $f]
    close $f
    regexp -line "^$field:\\s+(\\d+) kB" $text -> kb
    expr {$kb * 1024}
}

# Fills the empty text .t with n lines of 40 bytes (39 characters and the
# newline), 1,000 lines to an insert. Returns the microseconds it took.
proc load {n} {
    set line [string range "[string repeat abcdefghij 4]" 0 38]\n
    set piece [string repeat $line 1000]
    set t0 [clock microseconds]
    for {set k 0} {$k < $n} {incr k 1000} {
	.t insert end $piece
    }
    set t [expr {[clock microseconds] - $t0}]
    if {[.t index end] ne "[expr {$n + 2}].0"} {
	error "load gave [.t index end] for $n lines"
    }
    return $t
}

# Microseconds per operation of script, run once for each line number of
# the list lines (in the variable n, at global level).
proc per {lines script} {
    set t0 [clock microseconds]
    foreach ::n $lines {
	uplevel #0 $script
    }
    expr {([clock microseconds] - $t0) / double([llength $lines])}
}

# count pseudo-random line numbers from 1 to n, drawn from seed: the
# same in every round.
proc randomLines {n count seed} {
    set list {}
    for {set k 0} {$k < $count} {incr k} {
	set seed [expr {($seed * 1103515245 + 12345) % 2147483648}]
	lappend list [expr {$seed % $n + 1}]
    }
    return $list
}

set keys {lookup parse parsechars parseend insert delete tagadd nextrange
    get search load}

# The figures of a text of n lines, in the order of keys.
proc timeCase {n} {
    global ops
    text .t
    update idletasks
    set load [expr {[load $n] / double($n)}]
    update idletasks
    # Each operation gets lines of its own, so that none finds the paths
    # to its lines in the caches from the one before.
    set r {}
    lappend r [per [randomLines $n $ops 1] {.t index $n.0}]
    lappend r [per [randomLines $n $ops 2] {.t index $n.7}]
    lappend r [per [randomLines $n $ops 3] {.t index "$n.7 + 5 chars"}]
    lappend r [per [randomLines $n $ops 4] {.t index "end - 1 lines"}]
    set lines [randomLines $n $ops 5]
    lappend r [per $lines {.t insert $n.5 x}]
    lappend r [per [lreverse $lines] {.t delete $n.5}]
    if {[.t search x 1.0] ne ""} {
	error "insert and delete did not cancel out"
    }
    lappend r [per [randomLines $n $ops 6] {.t tag add t $n.0 $n.end}]
    .t tag delete t
    .t tag add far $n.0 $n.end
    lappend r [per [randomLines $n $ops 7] {.t tag nextrange far 1.0}]
    if {[.t tag nextrange far 1.0] ne [list $n.0 $n.39]} {
	error "nextrange gave [.t tag nextrange far 1.0]"
    }
    lappend r [per [randomLines $n $ops 8] {.t get $n.0 $n.end}]
    set searches [expr {max(1, 100000 / $n)}]
    set t0 [clock microseconds]
    for {set k 0} {$k < $searches} {incr k} {
	if {[.t search zzz 1.0] ne ""} {
	    error "search found zzz"
	}
    }
    lappend r [expr {([clock microseconds] - $t0) / double($searches * $n)}]
    lappend r $load
    destroy .t
    update idletasks
    return $r
}

# The memory of one load of 1,000,000 lines, first, while the process has
# not grown yet.
text .t
update idletasks
set before [status VmRSS]
load 1000000
set memory [expr {([status VmHWM] - $before) / 1000000.0}]
destroy .t
update idletasks

set cases {10k 10000 100k 100000 1M 1000000}
set results [runRounds $rounds $cases {} $keys 10000]
dict set results memory $memory
writeResults $path $results
exit
