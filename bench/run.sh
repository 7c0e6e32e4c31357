#!/bin/sh
# run.sh VORNSH VTRUN PLAINCURSES TCLSH --
#	Runs the benchmarks: each program on its own terminal under the
#	driver vtrun (80x24, TERM=xterm-256color), then prints the figures.
#	BENCH_KEYS, BENCH_REFRESHES and BENCH_ROUNDS change the number of
#	repetitions.
set -e

vornsh=$1 vtrun=$2 plain=$3 tclsh=$4
here=$(cd "$(dirname "$0")" && pwd)
keys=${BENCH_KEYS:-1000}
refreshes=${BENCH_REFRESHES:-100}
rounds=${BENCH_ROUNDS:-9}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export VORN_LIBRARY="$here/../library"

run() {
    "$vtrun" --ctl --size 80x24 --term xterm-256color --timeout 600 -- "$@" \
	|| { echo "bench: failed: $*" >&2; exit 1; }
}

run "$plain" bytes "$out/plain-bytes"
run "$vornsh" "$here/bytes.tcl" "$out/vornsh-bytes"
# The two programs take turns, in ten runs each, so that both meet the
# same changes of machine load.
for i in 1 2 3 4 5 6 7 8 9 10; do
    run "$plain" latency $((keys / 10)) "$out/plain-latency.$i"
    run "$vornsh" "$here/latency.tcl" $((keys / 10)) "$out/vornsh-latency.$i"
done
run "$vornsh" "$here/refresh.tcl" "$refreshes" 10 "$out/refresh"
run "$vornsh" "$here/options.tcl" "$rounds" 1000 "$out/options"
run "$vornsh" "$here/packing.tcl" "$rounds" 9 "$out/packing"
run "$vornsh" "$here/grid.tcl" "$rounds" 9 "$out/grid"
run "$vornsh" "$here/placing.tcl" "$rounds" 9 "$out/placing"
run "$vornsh" "$here/chars.tcl" "$rounds" "$out/chars-utf8"
(export VORN_USE_ENCODING=iso8859-1
 run "$vornsh" "$here/chars.tcl" "$rounds" "$out/chars-latin1")
run "$vornsh" "$here/binding.tcl" "$rounds" "$out/binding"
run "$vornsh" "$here/paste.tcl" "$rounds" "$out/paste"
run "$vornsh" "$here/message.tcl" "$rounds" "$out/message"
run "$vornsh" "$here/entry.tcl" "$rounds" "$out/entry"
run "$vornsh" "$here/listbox.tcl" "$rounds" "$out/listbox"
run "$vornsh" "$here/tree.tcl" "$rounds" "$out/tree"
run "$vornsh" "$here/menu.tcl" "$rounds" "$out/menu"
run "$vornsh" "$here/text.tcl" "$rounds" "$out/text"
run "$vornsh" "$here/textview.tcl" "$rounds" 20 "$out/textview"
run "$vornsh" "$here/lifecycle.tcl" 1000 "$out/lifecycle"
"$tclsh" "$here/report.tcl" "$out"
