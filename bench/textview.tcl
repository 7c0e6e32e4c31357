# textview.tcl --
#
#	vornsh textview.tcl ROUNDS REPS FILE: the cost of the text widget's
#	view against the length of its text, at 10,000, 100,000 and 1,000,000
#	lines in a text of 80 columns by 20 rows: "see" of a far line, "yview
#	moveto 0.5" (and back to 0), one character typed at the insert mark
#	in the middle of the text, and "yview scroll 1 pages", each with its
#	redisplay and screen update. Each round times REPS of each operation
#	at each size. Also the bytes that one typed character writes to the
#	terminal, against those of a row whose every cell changes, and the
#	key-to-screen latency of a key typed into the text of 1,000,000 lines
#	against one typed into a label, the two taking turns key by key.
#	Writes to FILE a dict of microseconds per operation, one figure per
#	round, keyed "OP.SIZE", and "bytes.typed", "bytes.row", "latency.text"
#	and "latency.label".

source [file join [file dirname [info script]] common.tcl]

lassign $argv rounds reps path

# A text of 80 by 20 at the top, a label below it.
text .t -wrap char
place .t -x 0 -y 0 -width 80 -height 20
label .l -text x -anchor w
place .l -x 0 -y 21 -width 80 -height 1
update

# Fills .t with n numbered lines; the insert mark in the middle line.
proc load {n} {
    .t delete 1.0 end
    set chunk {}
    for {set i 1} {$i <= $n} {incr i} {
	append chunk "line number $i of the text, with some words after it\n"
	if {$i % 10000 == 0} {
	    .t insert end $chunk
	    set chunk {}
	}
    }
    .t insert end $chunk
    .t mark set insert [expr {$n / 2}].5
    .t yview 0
    update
    if {[.t index end] ne "[expr {$n + 2}].0"} {
	error "text not loaded: end is [.t index end]"
    }
}

# Microseconds per operation of script, run reps times at global level
# with the count in i, each followed by the redisplay and the screen
# update; the median of the operations.
proc per {reps script} {
    set times {}
    for {set ::i 0} {$::i < $reps} {incr ::i} {
	set t0 [clock microseconds]
	uplevel #0 $script
	update idletasks
	lappend times [expr {[clock microseconds] - $t0}]
    }
    lindex [lsort -integer $times] [expr {$reps / 2}]
}

# The four figures of a text of n lines.
proc timeOps {n reps} {
    set far [expr {$n / 10}]
    set r [list [per $reps [format {
	.t see [expr {$i %% 2 ? %d : %d}].0
    } $far [expr {$n - $far}]]]]
    lappend r [per $reps {.t yview moveto [expr {$i % 2 ? 0 : 0.5}]}]
    .t see insert
    update
    lappend r [per $reps {.t insert insert x}]
    .t delete "insert linestart" "insert lineend"
    .t insert insert "line number [expr {$n / 2}] retyped"
    .t yview [expr {$n / 2}]
    update
    lappend r [per $reps {.t yview scroll 1 pages}]
    return $r
}

set sizes {10k 10000 100k 100000 1M 1000000}
set results {}
foreach {name n} $sizes {
    load $n
    timeOps $n 10
    for {set round 0} {$round < $rounds} {incr round} {
	foreach key {see moveto type page} figure [timeOps $n $reps] {
	    dict lappend results $key.$name $figure
	}
    }
}

# Bytes: one character typed in the middle of a visible line (the rest
# of the row moves on by one cell), against the same row rewritten with
# other text.
.t see insert
update
vt::mark
.t insert insert y
update
dict set results bytes.typed [vt::count]
set row [.t index "insert linestart"]
vt::mark
.t delete $row "$row lineend"
.t insert $row [string repeat Q 70]
update
dict set results bytes.row [vt::count]

# Latency: a key read from the terminal inserted at the text's insert
# mark, or set as the label's text, up to the screen update that shows
# it. The two windows take turns key by key.
bindtags .t {.t}
bindtags .l {.l}
bind .t <Key> {.t insert insert %A; after idle awaitShown}
bind .l <Key> {.l configure -text %A; after idle awaitShown}

set latency {text {} label {}}
for {set k 0} {$k < 2 * $reps * $rounds} {incr k} {
    set w [expr {$k % 2 ? ".l" : ".t"}]
    set key [expr {$w eq ".t" ? "text" : "label"}]
    focus $w
    update
    set before [updates]
    vt::send [expr {$k % 4 < 2 ? "a" : "b"}]
    set t0 [vt::time]
    vwait shown
    dict lappend latency $key [expr {[vt::time] - $t0}]
}
dict set results latency.text [dict get $latency text]
dict set results latency.label [dict get $latency label]

writeResults $path $results
exit
