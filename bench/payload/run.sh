#!/bin/sh
# Single-file installs as whole processes, in one Wine prefix, alternating who
# goes first, several rounds; prints min and median of each and their ratios,
# and the packing figures.
#  1. Stored: the copy benchmark's package (2,000 small files and 4 x 32 MiB of
#     noise, which does not compress), packed with --files; "Setup.exe /S" of
#     that one file against copy_floor (FindFirstFileA/CopyFileA) on the same
#     files unpacked.
#  2. Compressed: the first BENCH_MB megabytes (default 117, by name) of the
#     Windows DLLs that Wine ships, the same way; and the packed file's size
#     against "xz -9" of a tar of the same files, and the packing speed.
# Usage: bench/payload/run.sh [rounds] [all|stored|compressed] (default 3 all)
set -eu

rounds=${1:-3}
part=${2:-all}
megabytes=${BENCH_MB:-117}
src=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$src/build/win}
tool_build=${TOOL_BUILD_DIR:-$src/build/tool}

cmake -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$build" --target Setup copy_floor -j2 >/dev/null
cmake -S "$src" -B "$tool_build" -DCMAKE_BUILD_TYPE=Release -DSETUP_SANITIZE=OFF >/dev/null
cmake --build "$tool_build" --target isutool -j2 >/dev/null
isutool=$tool_build/tools/isutool

work=$build/bench-payload
. "$src/bench/wine-prefix-for-bench.sh"
c=$work/prefix/drive_c
script='[AppName]\r\n~n=Bench\r\n~b=Bench\r\n\r\n[Paths]\r\n~a=C:\\dest\r\n\r\n[Files]\r\n*.*=~a\r\n\r\n[Options]\r\n~z=1\r\n~u=1\r\n'
printf "$script" >"$work/setup.isu"

if [ "$part" != compressed ]; then
    mkdir -p "$c/stored-files" "$c/stored"
    PYTHONPATH="$src/bench" python3 -c 'import sys, whole_process; whole_process.write_copy_package(sys.argv[1])' \
        "$c/stored-files"
    "$isutool" pack --files "$c/stored-files" "$build/startup/Setup.exe" "$work/setup.isu" "$c/stored/Setup.exe"
fi
if [ "$part" != stored ]; then
    dlls=""
    for d in /usr/lib/i386-linux-gnu/wine/i386-windows /usr/lib/x86_64-linux-gnu/wine/i386-windows \
        /usr/lib/x86_64-linux-gnu/wine/x86_64-windows; do
        [ -d "$d" ] && { dlls=$d; break; }
    done
    [ -n "$dlls" ] || { echo "no Wine DLL folder found" >&2; exit 2; }
    mkdir -p "$c/dll-files" "$c/compressed"
    limit=$((megabytes * 1000 * 1000))
    total=0
    for f in $(cd "$dlls" && ls | LC_ALL=C sort); do
        [ -f "$dlls/$f" ] || continue
        [ "$total" -lt "$limit" ] || break
        cp "$dlls/$f" "$c/dll-files/"
        total=$((total + $(stat -c %s "$dlls/$f")))
    done
    start=$(date +%s.%N)
    "$isutool" pack --files "$c/dll-files" "$build/startup/Setup.exe" "$work/setup.isu" "$c/compressed/Setup.exe"
    end=$(date +%s.%N)
    (cd "$c/dll-files" && LC_ALL=C tar cf - --sort=name .) >"$work/dlls.tar"
    xstart=$(date +%s.%N)
    xz -9 -T1 -c "$work/dlls.tar" >"$work/dlls.tar.xz"
    xend=$(date +%s.%N)
    python3 - "$total" "$(stat -c %s "$c/compressed/Setup.exe")" "$(stat -c %s "$build/startup/Setup.exe")" \
        "$(stat -c %s "$work/dlls.tar.xz")" "$start" "$end" "$xstart" "$xend" "$(ls "$c/dll-files" | wc -l)" <<'PY'
import sys
raw, packed, setup, xz, s, e, xs, xe, count = (float(x) for x in sys.argv[1:])
payload = packed - setup
print("compressed payload: %d DLLs, %.1f MB (%s)" % (count, raw / 1e6, "the first %.0f MB by name" % (raw / 1e6)))
print("  packed Setup.exe %d bytes (payload %d, ratio %.2f:1)" % (packed, payload, raw / payload))
print("  xz -9 of a tar   %d bytes; packed file / xz = %.4f (%+.2f %%)" % (xz, packed / xz, 100 * (packed / xz - 1)))
print("  packing: %.1f s, %.2f MB/s; xz -9 -T1: %.1f s, %.2f MB/s" % (e - s, raw / 1e6 / (e - s), xe - xs, raw / 1e6 / (xe - xs)))
print()
PY
fi

cp "$build/bench/copy/copy_floor.exe" "$c/"
PYTHONPATH="$src/bench" python3 - "$work" "$rounds" "$part" <<'PY'
import os, statistics, sys
from whole_process import alternate, fresh, whole
work, rounds, part = sys.argv[1], int(sys.argv[2]), sys.argv[3]
c = os.path.join(work, "prefix", "drive_c")

def single(kind):
    def run():
        fresh(c, "dest")
        return whole(c, kind, "C:\\%s\\Setup.exe" % kind, "/S")
    return run

def floor(files):
    def run():
        fresh(c, "dest")
        return whole(c, files, "C:\\copy_floor.exe", "C:\\" + files, "C:\\dest")
    return run

def compare(title, ours, theirs, count):
    a, b = alternate(ours, theirs, count)
    ratios = [x / y for x, y in zip(a, b)]
    print(title + ", %d rounds, s per whole process" % count)
    print("              min     median")
    print("single    %8.2f  %8.2f" % (min(a), statistics.median(a)))
    print("floor     %8.2f  %8.2f" % (min(b), statistics.median(b)))
    print("ratio     %8.2fx %8.2fx   (the rounds' own ratios: min %.2fx, median %.2fx)"
          % (min(a) / min(b), statistics.median(a) / statistics.median(b), min(ratios), statistics.median(ratios)))
    print()

if part != "compressed":
    compare("stored payload: Setup.exe /S of one file against copy_floor (goal <= 0.90x)",
            single("stored"), floor("stored-files"), rounds)
if part != "stored":
    compare("compressed payload (Wine's DLLs): Setup.exe /S of one file against copy_floor (goal <= 3.0x)",
            single("compressed"), floor("dll-files"), rounds)
PY
wineserver -k
rm -rf "$c/stored-files" "$c/dll-files" "$c/dest" "$work/dlls.tar"
