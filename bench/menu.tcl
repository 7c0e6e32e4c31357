# menu.tcl --
#
#	vornsh menu.tcl ROUNDS FILE: the cost of the menu widget against its
#	number of entries, at 10, 100 and 1,000 command entries: a post
#	with the display that follows (after the entries were changed, so
#	that the layout runs too), and "activate $i" moving down every
#	entry in turn, each with its display. Writes to FILE a dict of
#	microseconds per operation per case, one figure per round, keyed
#	"OP.COUNT".

source [file join [file dirname [info script]] common.tcl]

lassign $argv rounds path

# The two figures of a menu of n entries: post, activate.
proc timeCase {n} {
    menu .m
    for {set k 0} {$k < $n} {incr k} {
	.m add command -label "entry number $k" -accelerator Ctrl+$k
    }
    update
    set r [list [per 20 {
	.m unpost
	.m entryconfigure 0 -label "entry number $i"
	.m post 0 0
	update idletasks
    }]]
    lappend r [per $n {
	.m activate $i
	update idletasks
    }]
    destroy .m
    update
    return $r
}

set cases {10 10 100 100 1000 1000}
set results [runRounds $rounds $cases {} {post activate} 100]
writeResults $path $results
exit
