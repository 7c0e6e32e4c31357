# report.tcl --
#
#	tclsh report.tcl DIR: prints the benchmark figures from the results
#	files that run.sh left in DIR, each as a ratio of two measurements
#	taken in the same run.

lassign $argv dir

# The dict in the results file name.
proc readResults {name} {
    global dir
    set f [open [file join $dir $name]]
    set d [read $f]
    close $f
    return $d
}

# The dicts of the results files name.1, name.2 ..., their lists joined.
proc readRuns {name} {
    global dir
    set all {}
    foreach file [lsort [glob [file join $dir $name.*]]] {
	dict for {key values} [readResults [file tail $file]] {
	    dict lappend all $key {*}$values
	}
    }
    return $all
}

proc median {values} {
    set s [lsort -real $values]
    set n [llength $s]
    if {$n % 2} {
	return [lindex $s [expr {$n / 2}]]
    }
    set half [expr {$n / 2}]
    expr {([lindex $s $half-1] + [lindex $s $half]) / 2.0}
}

# The median of the ratios of two lists, element by element.
proc medianRatio {nums dens} {
    median [lmap n $nums d $dens {expr {double($n) / $d}}]
}

proc line {label ratio {note {}}} {
    puts [string trimright [format "   %-44s %5.2f   %s" $label $ratio $note]]
}

set ours [readResults vornsh-bytes]
set plain [readResults plain-bytes]
puts "1. Bytes written to the terminal by one screen update: vornsh / a plain"
puts "   ncursesw program making the same change (80x24, TERM=xterm-256color,"
puts "   same colours and first screen). Goal 1.0, at most 1.1."
foreach {key label} {
    onecell "one changed cell"
    full    "full redraw, every cell new"
} {
    set o [dict get $ours $key]
    set p [dict get $plain $key]
    set r [expr {double($o) / $p}]
    line $label $r [format "(%d / %d bytes)  %s" $o $p \
	    [expr {$r <= 1.1 ? "goal met" : "GOAL NOT MET"}]]
}

set ours [readRuns vornsh-latency]
set plain [readRuns plain-latency]
set n [llength [dict get $ours latency]]
puts ""
puts "2. Key-to-screen latency: from a key being readable on the terminal to"
puts "   the driver seeing the cell it changes; medians of $n keys, the two"
puts "   programs taking turns. Baseline: the plain ncursesw program reading"
puts "   the same key and making the same change, so the ratio is what the"
puts "   toolkit's road (input handler, dispatch, handler script, refresh at"
puts "   idle) costs against a bare getch and doupdate. Both figures include"
puts "   one control round trip, shown also as a unit of its own."
line "vornsh / plain ncursesw" [expr {[median [dict get $ours latency]]
	/ [median [dict get $plain latency]]}]
line "vornsh / round trip measured alongside" \
	[medianRatio [dict get $ours latency] [dict get $ours roundtrip]] \
	[format "(plain ncursesw: %.2f)" [medianRatio \
	[dict get $plain latency] [dict get $plain roundtrip]]]

set r [readResults refresh]
puts ""
puts "3. One refresh with 10 overlapping toplevels, each rewriting a cell and"
puts "   asking for a refresh, then one update; timed inside vornsh, the two"
puts "   sizes taking turns in [llength [dict get $r small]] rounds."
line "200x60 / 80x24, median of the rounds" \
	[medianRatio [dict get $r large] [dict get $r small]] \
	[format "(%.2f times the cells)" \
	[expr {200.0 * 60 / (80 * 24)}]]
