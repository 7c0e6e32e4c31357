#!/bin/bash
# summary.sh --
#
#	Adds up the test counts of the last CTest run in a build directory
#	and prints one final line "N passed, N failed". Exits 1 when anything
#	failed or nothing ran, else 0.
#
#	usage: tests/summary.sh BUILD-DIR ?BUILD-DIR ...?
#
#	With several build directories (the plain and the sanitizer build)
#	their counts are added into the one line.
#
#	The tests that ran are read from CTest's log (Testing/Temporary/
#	LastTest.log). A test listed in test-counts/manifest.txt adds the
#	"PASSED FAILED" of its counts file; a missing or unreadable counts
#	file (the test crashed or never started) counts as one failure, and
#	so does a test that CTest saw fail while its file shows no failure.
#	A test outside the manifest counts as one case, passed or failed as
#	CTest saw it. Notes on such cases go to standard error.

count_build() {
    local build=$1
    counts_dir=$build/test-counts
    manifest=$counts_dir/manifest.txt
    ctest_log=$build/Testing/Temporary/LastTest.log
    reset_test=vorn_counts_reset

    unset counts_file outcome
    declare -A counts_file
    listed=()
    if [ -f "$manifest" ]; then
        while read -r name file; do
            [ -n "$name" ] || continue
            counts_file[$name]=$file
            listed+=("$name")
        done < "$manifest"
    fi

    # Each test that ran, with "passed" or "failed" as CTest saw it.
    declare -A outcome
    order=()
    if [ -f "$ctest_log" ]; then
        while IFS=$'\t' read -r name result; do
            outcome[$name]=$result
            order+=("$name")
        done < <(awk '
            /^[0-9]+\/[0-9]+ Test: / { sub(/^[0-9]+\/[0-9]+ Test: /, ""); name = $0; tail = 0; next }
            /^<end of output>$/ { tail = 1; next }
            tail && /^Test / && !/^Test time/ {
                print name "\t" ($0 == "Test Passed." ? "passed" : "failed")
                tail = 0
            }' "$ctest_log")
    else
        echo "summary: no CTest log in $build; counting the manifest" >&2
        for name in "${listed[@]}"; do
            outcome[$name]=unknown
            order+=("$name")
        done
    fi

    for name in "${order[@]}"; do
        [ "$name" = "$reset_test" ] && continue
        result=${outcome[$name]}
        file=${counts_file[$name]}
        if [ -z "$file" ]; then
            if [ "$result" = passed ]; then
                passed=$((passed + 1))
            else
                failed=$((failed + 1))
                echo "summary: $name failed" >&2
            fi
            continue
        fi
        p= f=
        [ -f "$file" ] && read -r p f _ < "$file"
        if ! [[ "$p" =~ ^[0-9]+$ && "$f" =~ ^[0-9]+$ ]]; then
            failed=$((failed + 1))
            echo "summary: $name left no counts (crashed or not run)" >&2
            continue
        fi
        passed=$((passed + p))
        failed=$((failed + f))
        if [ "$result" = failed ] && [ "$f" -eq 0 ]; then
            failed=$((failed + 1))
            echo "summary: $name failed outside its test cases" >&2
        fi
    done
}

passed=0
failed=0
[ $# -eq 0 ] && set -- build
for dir in "$@"; do
    count_build "$dir"
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
