# binding.tcl --
#
#	vornsh binding.tcl ROUNDS FILE: the cost of dispatching a key event
#	to a window whose binding tags (4 or 25 of them) hold 10, 100 or
#	1000 bound sequences of 1 to 5 letters, spread over the tags in
#	turn, besides a <Key> binding on every tag. Whatever the number of
#	sequences, every event runs exactly one (empty) script per tag: the
#	best sequence or else <Key>. Two streams of 2000 events each: "hit"
#	types letters, so that the lookups find buckets of sequences and
#	walk them against the ring; "miss" types digits, which end no
#	sequence, so that each tag's script is found by its <Key> lookup.
#	Each round times every case once, in turn, the order reversed in
#	every other round. Writes a dict of nanoseconds per event per case,
#	one per round, to FILE; keys "hit.T.N" and "miss.T.N", and
#	"count.T.N" with the number of distinct sequences bound.

source [file join [file dirname [info script]] common.tcl]

lassign $argv rounds path

set letters abcdefghijklmnopqrstuvwxyz
set seed 1

# A reproducible number from 0 to n - 1.
proc random {n} {
    set ::seed [expr {($::seed * 1103515245 + 12345) % 2147483648}]
    expr {($::seed >> 8) % $n}
}

# fill --
#	Binds count sequences to the tags t1 .. tTAGS of .w, in turn, with
#	lengths 1 to 5 in turn. Returns the number of distinct sequences.

proc fill {tags count} {
    set ::seed 1
    set list {}
    for {set i 1} {$i <= 25} {incr i} {
	foreach seq [bind t$i] {
	    bind t$i $seq {}
	}
	lappend list t$i
    }
    bindtags .w [lrange $list 0 $tags-1]
    for {set i 1} {$i <= $tags} {incr i} {
	bind t$i <Key> {#}
    }
    for {set i 0} {$i < $count} {incr i} {
	set seq {}
	for {set k 0} {$k <= $i % 5} {incr k} {
	    append seq [string index $::letters [random 26]]
	}
	bind t[expr {$i % $tags + 1}] $seq {#}
    }
    set n 0
    for {set i 1} {$i <= $tags} {incr i} {
	incr n [expr {[llength [bind t$i]] - 1}]
    }
    return $n
}

# timeStream --
#	Nanoseconds per event for dispatching the stream keys reps times.

proc timeStream {keys reps} {
    set t0 [clock microseconds]
    testbindevent .w KeyPress -keys $keys -count $reps
    set t [expr {[clock microseconds] - $t0}]
    expr {1000.0 * $t / ([string length $keys] * $reps)}
}

testwin create .w
set hitKeys {}
set missKeys {}
for {set i 0} {$i < 200} {incr i} {
    append hitKeys [string index $letters [random 26]]
    append missKeys [random 10]
}

set cases {}
foreach tags {4 25} {
    foreach count {10 100 1000} {
	lappend cases $tags.$count
    }
}
set results {}
# One untimed pass first, so that the allocator and the uid table are warm.
fill 25 1000
timeStream $hitKeys 10
for {set round 0} {$round < $rounds} {incr round} {
    foreach case [expr {$round % 2 ? [lreverse $cases] : $cases}] {
	lassign [split $case .] tags count
	set n [fill $tags $count]
	dict set results count.$case $n
	dict lappend results hit.$case [timeStream $hitKeys 10]
	dict lappend results miss.$case [timeStream $missKeys 10]
    }
}

writeResults $path $results
exit
