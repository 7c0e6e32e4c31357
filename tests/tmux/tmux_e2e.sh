#!/bin/bash
# tmux_e2e.sh --
#
#	End-to-end test of a full-screen program in a real terminal
#	multiplexer: runs the program in a detached tmux pane, waits for it
#	to show a text, sends a key, checks that the program saw it, sends
#	the key that ends it and checks that it left the terminal in its
#	normal state (cursor shown, mouse reporting off, main screen).
#
#	The pane runs the program under a shell that, once the program has
#	ended, prints "[tmux_e2e exit STATUS]" and waits, so that the pane
#	still shows the terminal as the program left it: tmux hides the
#	cursor of a dead pane when it writes its "Pane is dead" line.
#
#	usage: tmux_e2e.sh [options]
#	    --program CMD    Command line to run in the pane (a shell command;
#	                     @KEYFILE@ in it is replaced by the path of an
#	                     empty file the program may write what it reads
#	                     into). Required. For vornsh, for instance:
#	                     --program "/path/vornsh demo/keys.tcl @KEYFILE@"
#	    --expect TEXT    Text the screen shows once the program is ready.
#	                     Required.
#	    --key KEY        Key to send, in tmux send-keys notation (x, Down,
#	                     C-x, F1, Escape...). Default: x.
#	    --seen TEXT      Text the screen must show after the key.
#	    --seen-file LINE Line @KEYFILE@ must hold after the key.
#	                     At least one of --seen and --seen-file is needed.
#	    --quit KEY       Key that ends the program. Default: q.
#	    --status N       Expected exit status. Default: 0.
#	    --size CxR       Pane size. Default: 80x24.
#	    --term NAME      TERM in the pane. Default: xterm-256color.
#	    --timeout SECS   Bound of each wait. Default: 20.
#	    --counts FILE    Write "PASSED FAILED" (one case per check) here.
#
#	The waits poll the pane with capture-pane until the text shows or the
#	time-out passes. The tmux server is private to the run (its socket
#	lives in a temporary directory) and is killed at the end. Exits 0
#	when every check passed, 1 otherwise, 2 on bad usage.

program= expect= key=x seen= seen_file= quit=q want_status=0
size=80x24 term=xterm-256color timeout=20 counts=

usage() {
    echo "tmux_e2e.sh: $1" >&2
    sed -n '/^#	usage:/,/^#	The waits/p' "$0" | sed 's/^#//' >&2
    exit 2
}

while [ $# -gt 0 ]; do
    case $1 in
	--program|--expect|--key|--seen|--seen-file|--quit|--status|--size|\
	--term|--timeout|--counts)
	    [ $# -ge 2 ] || usage "missing value for $1" ;;
	*) usage "unknown option $1" ;;
    esac
    case $1 in
	--program) program=$2 ;;
	--expect) expect=$2 ;;
	--key) key=$2 ;;
	--seen) seen=$2 ;;
	--seen-file) seen_file=$2 ;;
	--quit) quit=$2 ;;
	--status) want_status=$2 ;;
	--size) size=$2 ;;
	--term) term=$2 ;;
	--timeout) timeout=$2 ;;
	--counts) counts=$2 ;;
    esac
    shift 2
done
[ -n "$program" ] || usage "no --program"
[ -n "$expect" ] || usage "no --expect"
[ -n "$seen$seen_file" ] || usage "neither --seen nor --seen-file"
[[ $size =~ ^([0-9]+)x([0-9]+)$ ]] || usage "bad --size $size"
cols=${BASH_REMATCH[1]}
rows=${BASH_REMATCH[2]}

[ -n "$counts" ] && rm -f "$counts"
work=$(mktemp -d "${TMPDIR:-/tmp}/tmux_e2e.XXXXXX") || exit 1
keyfile=$work/keys
: > "$keyfile"
sock=$work/socket

tm() {
    tmux -S "$sock" "$@"
}

cleanup() {
    tm kill-server 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

passed=0
failed=0

# check NAME ACTUAL EXPECTED: one check case.
check() {
    if [ "$2" = "$3" ]; then
	passed=$((passed + 1))
    else
	failed=$((failed + 1))
	echo "FAILED $1: got \"$2\", expected \"$3\"" >&2
    fi
}

finish() {
    [ -n "$counts" ] && echo "$passed $failed" > "$counts"
    echo "tmux_e2e: $passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    exit
}

# wait_for DESCRIPTION COMMAND...: polls until COMMAND succeeds or the
# time-out passes; returns its last status.
wait_for() {
    local what=$1 end=$((SECONDS + timeout))
    shift
    until "$@"; do
	if [ "$SECONDS" -ge "$end" ]; then
	    echo "timed out waiting for $what; the pane shows:" >&2
	    tm capture-pane -p -t e2e >&2
	    return 1
	fi
	sleep 0.02
    done
}

screen_has() {
    tm capture-pane -p -t e2e | grep -qF -- "$1"
}

file_has() {
    grep -qxF -- "$1" "$keyfile"
}

ended() {
    tm capture-pane -p -t e2e | grep -qE '^\[tmux_e2e exit [0-9]+\]'
}

cat > "$work/tmux.conf" <<EOF
set -g remain-on-exit on
set -g default-terminal "$term"
set -g status off
EOF

export LANG=C.UTF-8
unset LC_ALL TMUX
command="${program//@KEYFILE@/$keyfile}
printf '\\n[tmux_e2e exit %d]\\n' \$?; read _"
if ! tm -f "$work/tmux.conf" new-session -d -s e2e -x "$cols" -y "$rows" \
	"$command"; then
    check "tmux starts" failed ok
    finish
fi

wait_for "\"$expect\"" screen_has "$expect"
check "program shows \"$expect\"" $? 0

tm send-keys -t e2e "$key"
if [ -n "$seen" ]; then
    wait_for "\"$seen\"" screen_has "$seen"
    check "program shows \"$seen\" after the key" $? 0
fi
if [ -n "$seen_file" ]; then
    wait_for "\"$seen_file\" in the key file" file_has "$seen_file"
    check "program read \"$seen_file\"" $? 0
fi

tm send-keys -t e2e "$quit"
wait_for "the program to end" ended
check "program ends" $? 0

status=$(tm capture-pane -p -t e2e |
    sed -n 's/^\[tmux_e2e exit \([0-9]*\)\]$/\1/p')
state=$(tm display -p -t e2e \
    '#{cursor_flag} #{mouse_standard_flag} #{mouse_button_flag} #{mouse_any_flag} #{alternate_on}')
read -r cursor mouse_standard mouse_button mouse_any alternate <<< "$state"
check "exit status" "$status" "$want_status"
check "cursor shown" "$cursor" 1
check "mouse reporting off" "$mouse_standard$mouse_button$mouse_any" 000
check "main screen" "$alternate" 0
finish
