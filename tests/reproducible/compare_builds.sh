#!/bin/sh
# Builds the given targets from the source tree in a fresh second folder, with
# the stamp the first build took, and compares each program with the first
# build's: any byte that differs is a build path, a time or an order that
# leaked into a program.
#
# Usage: compare_builds.sh <cmake> <source> <first build> <second build> <stamp>
#            <targets, comma-separated> <programs, comma-separated> <configure options...>
set -u
cmake=$1 source=$2 first=$3 second=$4 stamp=$5 targets=$6 programs=$7
shift 7

rm -rf "$second"
mkdir -p "$second"
log=$second.log
if ! SOURCE_DATE_EPOCH=$stamp "$cmake" -S "$source" -B "$second" "$@" >"$log" 2>&1; then
    tail -n 30 "$log"
    echo "FAIL: the second build folder could not be configured"
    exit 1
fi
# shellcheck disable=SC2086
if ! "$cmake" --build "$second" -j 2 --target $(echo "$targets" | tr ',' ' ') >>"$log" 2>&1; then
    tail -n 30 "$log"
    echo "FAIL: the second build failed"
    exit 1
fi

failures=0
for program in $(echo "$programs" | tr ',' ' '); do
    if [ ! -f "$first/$program" ]; then
        echo "FAIL: $first/$program was not built"
        failures=$((failures + 1))
    elif cmp -s "$first/$program" "$second/$program"; then
        echo "same: $program ($(wc -c <"$first/$program") bytes)"
    else
        echo "FAIL: $program differs between $first and $second; the first differing bytes (offset, first, second):"
        cmp -l "$first/$program" "$second/$program" | head -n 8
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] && rm -rf "$second" "$log"
[ "$failures" -eq 0 ]
