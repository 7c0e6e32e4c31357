#!/bin/bash
# gtest_counts.sh --
#
#	Runs a GoogleTest program and writes its counts "PASSED FAILED" to
#	COUNTS-FILE for tests/summary.sh. A program that fails without a
#	failed test case to show for it (a crash, a sanitizer report at exit)
#	counts one failure more. Exits with the program's status.
#
#	usage: gtest_counts.sh COUNTS-FILE PROGRAM [ARGS...]

counts=$1
shift
rm -f "$counts"
xml=$(mktemp "${TMPDIR:-/tmp}/gtest.XXXXXX") || exit 125
trap 'rm -f "$xml"' EXIT

"$@" --gtest_output="xml:$xml"
status=$?

# The root element carries the number of failed tests; every test case
# that ran to its end has result="completed".
passed=0
failed=0
if [ -s "$xml" ]; then
    completed=$(grep -c 'result="completed"' "$xml")
    failed=$(sed -n 's/.*<testsuites [^>]*failures="\([0-9]*\)".*/\1/p' "$xml" | head -n 1)
    failed=${failed:-0}
    passed=$((completed - failed))
fi
if [ "$status" -ne 0 ] && [ "$failed" -eq 0 ]; then
    failed=1
fi
echo "$passed $failed" > "$counts"
exit "$status"
