#!/bin/sh
# Usage: bench/wine-overhead.sh <build-dir> [runs]
# What tests/wine-run.sh costs per test: a program that only returns 0, run
# through wine-run.sh (fresh prefix copy, own server and display) beside the
# same program run straight in one warm prefix with its server up (the floor).
# Prints min and median wall times of both and their ratio.
set -eu

build_dir=$(cd "${1:?usage: $0 <build-dir> [runs]}" && pwd)
runs=${2:-5}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$build_dir/bench-wine-overhead
mkdir -p "$work"

printf 'int main(void) { return 0; }\n' >"$work/nothing.c"
i686-w64-mingw32-gcc -O2 -s -o "$work/nothing.exe" "$work/nothing.c"

template=$("$here/tools/wine-prefix.sh" "$build_dir" win32)
floor_prefix=$work/prefix
rm -rf "$floor_prefix"
cp -a "$template" "$floor_prefix"

now() { date +%s.%N; }
stats() {  # min and median of the numbers on stdin
    sort -n | awk '{ v[NR] = $1 } END { printf "%.3f %.3f", v[1], v[int((NR + 1) / 2)] }'
}

export WINEDEBUG=-all WINEARCH=win32 HOME="$build_dir/wine/home"
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
WINEPREFIX=$floor_prefix wineserver -p
WINEPREFIX=$floor_prefix wine "$work/nothing.exe"  # warm the server and services up

: >"$work/floor.txt"
: >"$work/run.txt"
i=0
while [ $i -lt "$runs" ]; do
    t0=$(now); WINEPREFIX=$floor_prefix wine "$work/nothing.exe"; t1=$(now)
    echo "$t1 $t0" | awk '{ print $1 - $2 }' >>"$work/floor.txt"
    t0=$(now); "$here/tests/wine-run.sh" "$work/nothing.exe"; t1=$(now)
    echo "$t1 $t0" | awk '{ print $1 - $2 }' >>"$work/run.txt"
    i=$((i + 1))
done
WINEPREFIX=$floor_prefix wineserver -k

floor=$(stats <"$work/floor.txt")
run=$(stats <"$work/run.txt")
echo "wine-run.sh overhead, $runs runs each (seconds, min / median):"
echo "  warm prefix (floor): ${floor% *} / ${floor#* }"
echo "  wine-run.sh:         ${run% *} / ${run#* }"
echo "  ratio of medians:    $(echo "${run#* } ${floor#* }" | awk '{ printf "%.1f", $1 / $2 }')"
