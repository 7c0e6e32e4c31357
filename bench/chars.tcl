# chars.tcl --
#
#	vornsh chars.tcl ROUNDS FILE: the cost of measuring and drawing text
#	in cells, for ASCII, Latin-1 and CJK text, on whatever terminal
#	encoding the run has (VORN_USE_ENCODING). Per kind of text: one
#	measuring pass over 10,000 and over 100,000 characters; 1,000 rows
#	drawn, each a row's worth of text (as many characters as fit in 80
#	cells); and 1,000 draws of a 10,000 and of a 100,000 character
#	string into the 80-cell row, which only the row's worth of it may
#	cost. A case's time is the fastest of three passes. Writes to FILE a
#	dict of microseconds per case, one per round, with the characters
#	per row ("KIND.rowchars") and the largest change of the heap in use
#	over any pass ("heap").

source [file join [file dirname [info script]] common.tcl]

lassign $argv rounds path

set texts {
    ascii  "The quick brown fox jumps over the lazy dog. "
    latin1 "\u00dcbergr\u00f6\u00dfentr\u00e4ger fa\u00e7ade na\u00efve d\u00e9j\u00e0 \u00bfqu\u00e9? "
    cjk    "\u4e2d\u6587\u5b57\u7b26\u6e2c\u8a66\u6f22\u5b57\u304b\u306a\u30ab\u30ca\ud55c\uad6d\uc5b4"
}

testwin create .b
testwin resize .b 80 24
testwin move .b 0 0
testwin map .b
update

# A string of exactly n characters of the kind's text.
proc textOf {kind n} {
    set unit [dict get $::texts $kind]
    string range [string repeat $unit [expr {$n / [string length $unit] + 1}]] \
	    0 [expr {$n - 1}]
}

# The first characters of s that fit in 80 cells.
proc rowOf {s} {
    lassign [testchars measure $s -1 0 80 0 {}] count x bytes
    encoding convertfrom utf-8 \
	    [string range [encoding convertto utf-8 $s] 0 [expr {$bytes - 1}]]
}

# Fastest of three passes of the bench command args; the heap change is
# kept in ::heap.
proc best {args} {
    set best {}
    for {set pass 0} {$pass < 3} {incr pass} {
	lassign [testchars bench {*}$args] t heap
	if {abs($heap) > $::heap} {
	    set ::heap [expr {abs($heap)}]
	}
	if {$best eq "" || $t < $best} {
	    set best $t
	}
    }
    return $best
}

set heap 0
set results {}
foreach kind [dict keys $texts] {
    set s10k($kind) [textOf $kind 10000]
    set s100k($kind) [textOf $kind 100000]
    set row($kind) [rowOf $s100k($kind)]
    dict set results $kind.rowchars [string length $row($kind)]
}
# One untimed pass of everything first.
foreach kind [dict keys $texts] {
    testchars bench measure $s100k($kind) 1
    testchars bench display .b $row($kind) 100
}
set heap 0
for {set round 0} {$round < $rounds} {incr round} {
    foreach kind [dict keys $texts] {
	dict lappend results $kind.measure10k [best measure $s10k($kind) 1]
	dict lappend results $kind.measure100k [best measure $s100k($kind) 1]
	dict lappend results $kind.display [best display .b $row($kind) 1000]
	dict lappend results $kind.long10k [best display .b $s10k($kind) 1000]
	dict lappend results $kind.long100k [best display .b $s100k($kind) 1000]
	update
    }
}
dict set results heap $heap
dict set results encoding [testchars termencoding]
writeResults $path $results
exit
