#!/bin/sh
# step.sh TITLE COMMAND ARG... --
#	Runs one step of a make target and prints TITLE as its one line of
#	progress. What the command writes is kept aside: when it fails it is
#	shown whole, so the compiler's own messages stay visible; when it
#	succeeds only the compiler's warnings are shown.
title=$1
shift
log=$(mktemp "${TMPDIR:-/tmp}/vornstep.XXXXXX")
trap 'rm -f "$log"' EXIT
echo "$title"
if "$@" >"$log" 2>&1; then
    grep -E -A3 '(warning|note):' "$log" || true
    exit 0
fi
cat "$log"
echo "failed: $title" >&2
exit 1
