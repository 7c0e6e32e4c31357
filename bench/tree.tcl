# tree.tcl --
#
#	vornsh tree.tcl ROUNDS FILE: the cost of the tree widget against its
#	number of nodes, at 1,000, 10,000 and 100,000 nodes in a tree 20
#	lines high: building a ten-way tree node by node (each node the
#	last child of node (i - 1) / 10), moving the view to the end with
#	the redisplay it causes, and deleting all nodes with the redisplay
#	of the empty tree. Writes to FILE a dict of the microseconds of each
#	whole operation, one figure per round, keyed "OP.COUNT".

source [file join [file dirname [info script]] common.tcl]

lassign $argv rounds path

# The three figures of one count: build, scroll to the end, delete all.
proc timeCase {n} {
    tree .t -height 20
    pack .t -anchor nw
    update
    set t0 [clock microseconds]
    .t insert -text node
    for {set i 1} {$i < $n} {incr i} {
	.t insert [expr {($i - 1) / 10}] -text node
    }
    update idletasks
    set r [list [expr {[clock microseconds] - $t0}]]

    set t0 [clock microseconds]
    .t yview moveto 1
    update idletasks
    lappend r [expr {[clock microseconds] - $t0}]
    if {[lindex [.t yview] 1] != 1} {
	error "view not at the end: [.t yview]"
    }

    set t0 [clock microseconds]
    .t delete all
    update idletasks
    lappend r [expr {[clock microseconds] - $t0}]
    if {[.t find all] ne ""} {
	error "nodes left after delete all"
    }
    destroy .t
    return $r
}

set cases {1k 1000 10k 10000 100k 100000}
set results [runRounds $rounds $cases {} {build scroll delete} 10000]
writeResults $path $results
exit
