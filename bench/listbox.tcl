# listbox.tcl --
#
#	vornsh listbox.tcl ROUNDS FILE: the cost of the listbox widget
#	against the number of its elements, at 1,000, 10,000 and 100,000
#	elements in a listbox of 40 columns by 20 lines: filling it one
#	element at a time at the end, "get $i" over every element in turn,
#	"see $i" over every element in turn, 1,000 views moved between the
#	end ("yview moveto 1") and the start, each with its display, and
#	"delete 0" until it is empty. Writes to FILE a dict of microseconds
#	per operation per case, one figure per round, keyed "OP.COUNT".

source [file join [file dirname [info script]] common.tcl]

lassign $argv rounds path

listbox .l
place .l -x 0 -y 0 -width 40 -height 20
update

# The five figures of n elements: fill, get, see, moveto, delete.
proc timeCase {n} {
    set r [list [per $n {.l insert end "element number $i"}]]
    update
    lappend r [per $n {.l get $i}]
    lappend r [per $n {.l see $i}]
    update
    lappend r [per 1000 {
	.l yview moveto [expr {$i % 2 ? 0 : 1}]
	update idletasks
    }]
    lappend r [per $n {.l delete 0}]
    if {[.l size] != 0} {
	error "listbox not emptied: [.l size] elements left"
    }
    update
    return $r
}

set cases {1k 1000 10k 10000 100k 100000}
set results [runRounds $rounds $cases {} {fill get see moveto delete} 1000]
writeResults $path $results
exit
