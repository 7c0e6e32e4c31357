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
puts "2. Key-to-screen latency; medians of $n keys, the two programs taking"
puts "   turns. Baseline: the plain ncursesw program reading the same key and"
puts "   making the same change, so the ratio is what the toolkit's road"
puts "   (input handler, dispatch, handler script, refresh at idle) costs"
puts "   against a bare getch and doupdate. Timed by the driver: from the key"
puts "   being written to the terminal to the driver seeing the cell it"
puts "   changes. Goal: at most 1.3."
set r [expr {[median [dict get $ours keytime]]
	/ [median [dict get $plain keytime]]}]
line "vornsh / plain ncursesw" $r \
	[expr {$r <= 1.3 ? "goal met" : "GOAL NOT MET"}]
puts "   Timed by each program's own control requests instead: from the key"
puts "   being readable to a time request after the update, so that one"
puts "   round trip to the driver, made by the script, is counted as well."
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

set r [readResults options]
puts ""
puts "4. Creating 1000 frames with entries in the option database, against"
puts "   the same with an empty database; medians of [llength [dict get $r none]]\
	rounds, the cases"
puts "   taking turns. Non-matching entries: *NomatchN.foo; matching entries:"
puts "   *Frame.optN (the window part matches every frame). Goal: the cost"
puts "   grows with the entries that match, not with all entries."
set growth {}
foreach kind {nomatch match} {
    foreach n {100 1000} {
	set ratio [medianRatio [dict get $r $kind$n] [dict get $r none]]
	dict set growth $kind$n $ratio
	line "$kind, $n entries / no entries" $ratio
    }
}
# Per entry, what a non-matching entry adds against a matching one.
set share [expr {([dict get $growth nomatch1000] - 1)
	/ max([dict get $growth match1000] - 1, 0.01)}]
if {[dict get $growth nomatch1000] <= 1.2} {
    puts "   goal met: 1000 non-matching entries add at most 20%"
} else {
    puts [format "   GOAL NOT MET: a non-matching entry costs %.0f%% of a\
	    matching one;" [expr {100 * $share}]]
    puts "   every frame's lookup scans all wildcard node entries (*Nomatch...)"
    puts "   whether or not they match."
}

set r [readResults packing]
puts ""
puts "5. Packing N slave frames into one 80x24 master (no propagation): the"
puts "   pack calls, one per slave; the pack calls with the first layout; the"
puts "   layout again after one slave changes its height (the figure less the"
puts "   same slave's redisplay and refresh after a colour change, measured"
puts "   alongside); and forgetting the slaves one per call, last slave first."
puts "   Slaves against the top, without and with -expand, and \"mixed\":"
puts "   expanding slaves against the left taking turns with expanding slaves"
puts "   against the top. Medians of [llength [dict get $r first.10]] rounds.\
	Linear growth is 10, quadratic 100."
puts "   Only the first few slaves fit and are mapped; the rest get no room"
puts "   and stay unmapped, but the layout still visits every one."
proc verdict {ratio} {
    expr {$ratio >= 40 ? "quadratic" : $ratio >= 15 ? "worse than linear"
	    : "linear or better"}
}
# The verdict on a ratio for ten times the size whose goal is linear
# growth or a flat cost.
proc goalNote {goal ratio} {
    if {$goal eq "linear"} {
	return [expr {$ratio <= 12 ? "linear or better" : "ABOVE LINEAR"}]
    }
    expr {$ratio <= 1.5 ? "flat" : "NOT FLAT"}
}

proc layoutOnly {r name} {
    lmap t [dict get $r relayout.$name] d [dict get $r redraw.$name] {
	expr {max($t - $d, 1)}
    }
}
foreach {what label} {
    pack "pack calls"
    first "pack calls, first layout"
    relayout "relayout after one change"
    forget "forget calls"
} {
    foreach kind {{} expand mixed} {
	set tag [dict get {{} {} expand {, -expand} mixed {, mixed}} $kind]
	foreach {big small} {100 10 1000 100} {
	    if {$what eq "relayout"} {
		# With few slaves the layout may cost less than the noise of
		# the redisplay it is separated from: no ratio then.
		set base [median [layoutOnly $r $small$kind]]
		if {$base < 0.1 * [median [dict get $r redraw.$small$kind]]} {
		    puts [format "   %-44s %5s   %s" "$label$tag, $big / $small" \
			    - "layout at the smaller size within the noise"]
		    continue
		}
		set ratio [medianRatio [layoutOnly $r $big$kind] \
			[layoutOnly $r $small$kind]]
	    } else {
		set ratio [medianRatio [dict get $r $what.$big$kind] \
			[dict get $r $what.$small$kind]]
	    }
	    line "$label$tag, $big / $small" $ratio [verdict $ratio]
	}
    }
}

set utf [readResults chars-utf8]
set lat [readResults chars-latin1]
puts ""
puts "6. Text in cells: measuring a 10,000 and a 100,000 character string in"
puts "   one pass, and drawing 1,000 rows of 80 cells into an 80x24 window;"
puts "   medians of [llength [dict get $utf ascii.measure10k]] rounds.\
	UTF-8 terminal, and a terminal taking"
puts "   ISO 8859-1 (VORN_USE_ENCODING=iso8859-1: one conversion per"
puts "   character; CJK there becomes escapes of six cells). Goals: cost"
puts "   linear in length (10.0), a long string drawn into a row costs only"
puts "   the row (1.0), no heap growth."
foreach {kind label} {ascii ASCII latin1 Latin-1 cjk CJK} {
    foreach {r enc} [list $utf UTF-8 $lat iso8859-1] {
	set m10 [median [dict get $r $kind.measure10k]]
	set row [dict get $r $kind.rowchars]
	set d [median [dict get $r $kind.display]]
	line "$label, $enc: measure 100k / 10k chars" \
		[medianRatio [dict get $r $kind.measure100k] \
		[dict get $r $kind.measure10k]] \
		[format "(drawing a character costs %.1f times measuring it)" \
		[expr {($d / (1000.0 * $row)) / ($m10 / 10000.0)}]]
	line "$label, $enc: draw 100k / 10k string" \
		[medianRatio [dict get $r $kind.long100k] \
		[dict get $r $kind.long10k]]
    }
    line "$label: measure, iso8859-1 / UTF-8" \
	    [expr {double([median [dict get $lat $kind.measure100k]])
	    / [median [dict get $utf $kind.measure100k]]}]
}
line "measure per char, CJK / ASCII (UTF-8)" \
	[expr {double([median [dict get $utf cjk.measure100k]])
	/ [median [dict get $utf ascii.measure100k]]}]
puts [format "   heap growth over any pass: %d and %d bytes" \
	[dict get $utf heap] [dict get $lat heap]]

set r [readResults binding]
puts ""
puts "7. Binding match cost: one key event dispatched to a window whose"
puts "   binding tags hold N sequences of 1 to 5 letters (spread over the"
puts "   tags) besides a <Key> binding on each tag, so that every event runs"
puts "   one empty script per tag whatever N is; medians of\
	[llength [dict get $r hit.4.10]] rounds."
puts "   \"hit\": letters, whose lookups find buckets of sequences to walk"
puts "   against the event ring; \"miss\": digits, which end no sequence."
puts "   Lookup is by hash on {tag, last event}, so only the sequences that"
puts "   end in the typed key are walked: the cost grows with N / (tags x 26)"
puts "   sequences per bucket, not with N."
foreach tags {4 25} {
    foreach n {100 1000} {
	foreach kind {hit miss} {
	    line "$kind, $tags tags, $n / 10 seqs" \
		    [medianRatio [dict get $r $kind.$tags.$n] \
		    [dict get $r $kind.$tags.10]] \
		    [format "(%d distinct sequences, %.1f per bucket)" \
		    [dict get $r count.$tags.$n] \
		    [expr {[dict get $r count.$tags.$n] / ($tags * 26.0)}]]
	}
    }
}
foreach n {10 1000} {
    line "hit, 25 / 4 tags, $n seqs" [medianRatio \
	    [dict get $r hit.25.$n] [dict get $r hit.4.$n]] \
	    "(6.25 times the scripts run)"
}

set r [readResults paste]
puts ""
puts "8. Pasting into a window bound to <Key>: events per second of a paste"
puts "   of 10 kB against one of 1 kB (3 kB alongside), ASCII letters and"
puts "   UTF-8 text of two- and three-byte characters; medians of\
	[llength [dict get $r ascii.1000]] rounds."
puts "   Goal: flat (1.0) as the paste grows past the terminal's input"
puts "   queue."
foreach kind {ascii utf8} {
    foreach size {3000 10000} {
	line "$kind, $size / 1000 bytes, events/s" \
		[medianRatio [dict get $r $kind.$size] \
		[dict get $r $kind.1000]] \
		[format "(%d events)" [dict get $r events.$kind.$size]]
    }
}
line "utf8 / ascii events/s, 10 kB" \
	[medianRatio [dict get $r utf8.10000] [dict get $r ascii.10000]] \
	"(1.5 bytes per UTF-8 event)"

set r [readResults grid]
puts ""
puts "9. Gridding 10 x 10 and 100 x 100 slave frames into one 80x24 master"
puts "   (no propagation), one grid command per row: the grid calls, the"
puts "   calls with the first layout, and the layout again after one slave"
puts "   changes its height (less the same slave's redisplay and refresh"
puts "   after a colour change); medians of [llength [dict get $r first.10]]\
	rounds. 100 times the"
puts "   slaves: linear growth is 100, quadratic 10000. The 100 x 100 table"
puts "   is larger than the master and hangs over its edges."
foreach {what label} {
    grid "grid calls, one per row"
    first "grid calls and first layout"
    relayout "relayout after one change"
} {
    if {$what eq "relayout"} {
	set ratio [medianRatio [layoutOnly $r 100] [layoutOnly $r 10]]
    } else {
	set ratio [medianRatio [dict get $r $what.100] [dict get $r $what.10]]
    }
    line "$label, 100x100 / 10x10" $ratio [expr {$ratio >= 1000
	    ? "worse than linear" : $ratio >= 300 ? "above linear"
	    : "linear or better"}]
}

set r [readResults placing]
puts ""
puts "10. Placing N slave frames in one master as wide as the terminal, each"
puts "    at a relative position and, unless noted, with a relative size;"
puts "    medians of [llength [dict get $r first.10]] rounds. Linear growth is\
	10, quadratic 100."
foreach {key label} {
    place	"place calls, one per slave"
    first	"place calls and first placement"
    replace	"placement after a master resize"
    replacemove	"the same, slaves only moved"
    walk	"placement changing no window"
    destroy	"destroying master and slaves"
    lastfirst	"destroying slaves, last first"
} {
    set what [string map {move {}} $key]
    set kind [expr {[string match *move $key] ? "move" : ""}]
    set ratio [medianRatio [dict get $r $what.1000$kind] \
	    [dict get $r $what.100$kind]]
    line "$label, 1000 / 100" $ratio [verdict $ratio]
}
puts "   The placer's own work is linear: each place call costs the same,"
puts "   and so does each slave of a placement that changes no window. The"
puts "   window work underneath is linear too. Deleting or resizing a curses"
puts "   window makes curses search its list of all windows, so the curses"
puts "   windows that destroyed and resized windows give up are kept by size"
puts "   and used again; a resized master rechecks its children's sizes"
puts "   without preserving each one in the interpreter's preserve list,"
puts "   which is searched as well; and a destroyed child leaves its"
puts "   parent's list of children, linked both ways, without a walk over"
puts "   its siblings."

set r [readResults message]
puts ""
puts "11. Laying out a message of N words (1 to 9 letters, a newline after"
puts "    every 50th) by the -aspect search and at -width 40, each with its"
puts "    redisplay, and its redisplay alone after an Expose in an 80x20"
puts "    window; medians of [llength [dict get $r aspect.1000]] rounds.\
	Linear growth is 10, quadratic 100;"
puts "    the redisplay breaks only the lines that show and stays flat (1.0)."
foreach {what label} {
    aspect "layout by the aspect"
    width "layout at -width 40"
    redraw "redisplay alone"
} {
    foreach {big small} {10000 1000 100000 10000} {
	set ratio [medianRatio [dict get $r $what.$big] [dict get $r $what.$small]]
	line "$label, [expr {$big / 1000}]k / [expr {$small / 1000}]k words" \
		$ratio [verdict $ratio]
    }
}
puts "   The 1k texts cost little more than the fixed work of a configure"
puts "   and a redisplay, so the 10k / 1k figures lie below 10."

set r [readResults entry]
puts ""
puts "12. The entry widget against the length of its text, in a 40-column"
puts "    entry: cost per operation; medians of [llength [dict get $r index.1k]]\
	rounds. An insert copies"
puts "    and measures the whole text, so it may grow at most linearly (10 for"
puts "    ten times the text); index @x and redisplay look only at the"
puts "    visible part from the first visible character, so they stay"
puts "    flat (near 1)."
foreach {op label goal} {
    insertEnd	"insert at the end"	linear
    insertMid	"insert in the middle"	linear
    index	"index @x, view at the end"	flat
    redisplay	"redisplay, view at the end"	flat
} {
    foreach {big small} {10k 1k 100k 10k} {
	set ratio [medianRatio [dict get $r $op.$big] [dict get $r $op.$small]]
	line "$label, $big / $small" $ratio [goalNote $goal $ratio]
    }
}

set r [readResults listbox]
puts ""
puts "13. The listbox widget against the number of its elements, in a"
puts "    listbox of 40 columns by 20 lines: cost per operation; medians of"
puts "    [llength [dict get $r get.1k]] rounds. No operation on one element walks the list from its"
puts "    head: a lookup starts from the element reached last or from the"
puts "    nearer end, and the widest width is kept by counts of the widths;"
puts "    so each stays flat (near 1) as the list grows ten times."
foreach {op label} {
    fill	"insert at the end, one by one"
    get		"get \$i over every element"
    see		"see \$i over every element"
    moveto	"yview moveto 1 or 0, displayed"
    delete	"delete 0 until empty"
} {
    foreach {big small} {10k 1k 100k 10k} {
	set ratio [medianRatio [dict get $r $op.$big] [dict get $r $op.$small]]
	set note [expr {$ratio <= 1.5 ? "flat" : "NOT FLAT"}]
	line "$label, $big / $small" $ratio $note
    }
}

set r [readResults tree]
puts ""
puts "14. The tree widget against its number of nodes, a ten-way tree in a"
puts "    window 20 lines high: cost of each whole operation; medians of\
	[llength [dict get $r build.1k]] rounds."
puts "    Linear growth is 10 for ten times the nodes, quadratic 100. At 100k"
puts "    the nodes (over 20 MB) no longer fit the caches: freeing them all, as"
puts "    destroying the tree does without any search, grows alike."
foreach {op label} {
    build	"build, node by node"
    scroll	"view to the end + redisplay"
    delete	"delete all + redisplay"
} {
    foreach {big small} {10k 1k 100k 10k} {
	set ratio [medianRatio [dict get $r $op.$big] [dict get $r $op.$small]]
	line "$label, $big / $small" $ratio [verdict $ratio]
    }
}

set r [readResults menu]
puts ""
puts "15. The menu widget against its number of entries: a post with its"
puts "    display, and one activation with its display; medians of\
	[llength [dict get $r post.10]] rounds."
puts "    A post lays out and draws every entry, so it may grow linearly (10"
puts "    for ten times the entries); an activation draws only the two entries"
puts "    concerned, so it stays flat (near 1)."
foreach {op label goal} {
    post	"post + display"	linear
    activate	"activate + display"	flat
} {
    foreach {big small} {100 10 1000 100} {
	set ratio [medianRatio [dict get $r $op.$big] [dict get $r $op.$small]]
	line "$label, $big / $small" $ratio [goalNote $goal $ratio]
    }
}

set r [readResults text]
puts ""
puts "16. The text widget's storage against the length of its text, at 10k,"
puts "    100k and 1M lines of 40 bytes: cost per operation over pseudo-random"
puts "    lines; medians of [llength [dict get $r lookup.10k]] rounds. Lines sit in a balanced tree"
puts "    that counts lines and tag toggles in every node, so each operation"
puts "    costs a pass down or up the tree: 1M / 10k at most 1.5. A search"
puts "    that finds nothing and the load visit every line: their cost per"
puts "    line stays flat (near 1)."
foreach {op label} {
    lookup	"line lookup, index N.0"
    parse	"index N.M"
    parsechars	"index \"N.M + 5 chars\""
    parseend	"index \"end - 1 lines\""
    insert	"insert one character"
    delete	"delete one character"
    tagadd	"tag add over one line"
    nextrange	"tag nextrange to the last line"
    get		"get one line"
    search	"search miss, per line"
    load	"load in pieces, per line"
} {
    foreach {big small} {100k 10k 1M 10k} {
	set ratio [medianRatio [dict get $r $op.$big] [dict get $r $op.$small]]
	line "$label, $big / $small" $ratio \
		[expr {$ratio <= 1.5 ? "goal met" : "GOAL NOT MET"}]
    }
}
set bytes [dict get $r memory]
puts [format "   %-44s %5.0f   %s" "peak memory per line of 40 bytes at 1M" \
	$bytes [expr {$bytes <= 150 ? "goal met (150)" : "GOAL NOT MET (150)"}]]
set r [readResults textview]
puts ""
puts "17. The text widget's view against the length of its text, in a text"
puts "    of 80 columns by 20 rows: cost of one operation with its redisplay"
puts "    and screen update; medians of [llength [dict get $r see.10k]] rounds.\
	Only the lines in the window"
puts "    are laid out and drawn, and a position is found through the B-tree's"
puts "    line counts, so each cost stays within 1.5 times from 10k to 1M lines."
foreach {op label} {
    see		"see a far line"
    moveto	"yview moveto 0.5 or 0"
    type	"type one character in the middle"
    page	"yview scroll 1 pages"
} {
    set ratio [medianRatio [dict get $r $op.1M] [dict get $r $op.10k]]
    line "$label, 1M / 10k" $ratio \
	    [expr {$ratio <= 1.5 ? "goal met" : "GOAL NOT MET"}]
}
set typed [dict get $r bytes.typed]
set row [dict get $r bytes.row]
set ratio [expr {double($typed) / $row}]
line "bytes of one typed character / a new row" $ratio \
	[format "(%d / %d bytes)  %s" $typed $row \
	[expr {$ratio <= 1.0 ? "only the line written" : "MORE THAN THE LINE"}]]
set ratio [expr {[median [dict get $r latency.text]]
	/ [median [dict get $r latency.label]]}]
line "key-to-screen, text of 1M lines / label" $ratio \
	[expr {$ratio <= 1.5 ? "goal met" : "GOAL NOT MET"}]

set r [readResults lifecycle]
lassign [dict get $r rss] warm first second
set n [dict get $r cycles]
puts ""
puts "18. Widgets made and destroyed: $n cycles of every class (made, shown,"
puts "    filled, drawn, destroyed), twice, after a warm-up. Nothing a widget"
puts "    takes outlives it, so the resident size stays flat: the second"
puts "    round over the first near 1."
line "resident size after round 2 / after round 1" \
	[expr {double($second) / $first}] \
	[format "(%d, %d, %d kB)  %s" $warm $first $second \
	[expr {$second - $first <= 64 ? "flat" : "GROWS"}]]
