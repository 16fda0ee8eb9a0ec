#!/bin/sh
# The single file's figures in one command: whole "Setup.exe /S" processes in
# one Wine prefix, alternating who goes first, several rounds; min and median
# of each, their ratios, the peak memory of ours, and the packing figures.
#  1. Stored: the copy benchmark's package (2,000 small files and 4 x 32 MiB of
#     noise, which does not compress), packed with --files, against copy_floor
#     (FindFirstFileA/CopyFileA) on the same files unpacked.
#  2. Compressed: the first BENCH_MB megabytes (default 117, by name) of the
#     Windows DLLs that Wine ships, the same way; the packed payload's size
#     against "xz -9" of a tar of the same files.
# When makensis is installed, the peer joins both: an installer of the same
# files (solid LZMA for the DLLs, stored for the noise), its size and its time.
# Goals: compressed <= 0.60x the peer's time, stored <= 0.90x the floor's,
# payload within 1.3 % of xz -9.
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
peer=$(command -v makensis || true)

work=$build/bench-payload
. "$src/bench/wine-prefix-for-bench.sh"
c=$work/prefix/drive_c
script='[AppName]\r\n~n=Bench\r\n~b=Bench\r\n\r\n[Paths]\r\n~a=C:\\dest\r\n\r\n[Files]\r\n*.*=~a\r\n\r\n[Options]\r\n~z=1\r\n~u=1\r\n'
printf "$script" >"$work/setup.isu"
setup_size=$(stat -c %s "$build/startup/Setup.exe")

# pack KIND: Setup.exe of $c/KIND-files into $c/KIND, with the packing's figures.
pack() {
    mkdir -p "$c/$1"
    start=$(date +%s.%N)
    "$isutool" pack --files "$c/$1-files" "$build/startup/Setup.exe" "$work/setup.isu" "$c/$1/Setup.exe" \
        >"$work/$1-pack.txt"
    end=$(date +%s.%N)
    echo "$start $end" >>"$work/$1-pack.txt"
}

# peer KIND COMPRESSION: the peer's installer of the same files in $c/peer-KIND.
peer() {
    [ -n "$peer" ] || return 0
    mkdir -p "$c/peer-$1"
    cat >"$work/peer-$1.nsi" <<NSI
Name "Bench"
OutFile "$c/peer-$1/Setup.exe"
InstallDir "C:\\dest"
SilentInstall silent
RequestExecutionLevel user
$2
Section
SetOutPath "\$INSTDIR"
File /r "$c/$1-files/*.*"
SectionEnd
NSI
    "$peer" -V1 "$work/peer-$1.nsi" >/dev/null
}

if [ "$part" != compressed ]; then
    mkdir -p "$c/stored-files"
    PYTHONPATH="$src/bench" python3 -c 'import sys, whole_process; whole_process.write_copy_package(sys.argv[1])' \
        "$c/stored-files"
    pack stored
    peer stored "SetCompress off"
fi
if [ "$part" != stored ]; then
    dlls=""
    for d in /usr/lib/i386-linux-gnu/wine/i386-windows /usr/lib/x86_64-linux-gnu/wine/i386-windows \
        /usr/lib/x86_64-linux-gnu/wine/x86_64-windows; do
        [ -d "$d" ] && { dlls=$d; break; }
    done
    [ -n "$dlls" ] || { echo "no Wine DLL folder found" >&2; exit 2; }
    mkdir -p "$c/compressed-files"
    limit=$((megabytes * 1000 * 1000))
    total=0
    for f in $(cd "$dlls" && ls | LC_ALL=C sort); do
        [ -f "$dlls/$f" ] || continue
        [ "$total" -lt "$limit" ] || break
        cp "$dlls/$f" "$c/compressed-files/"
        total=$((total + $(stat -c %s "$dlls/$f")))
    done
    pack compressed
    peer compressed "SetCompressor /SOLID lzma"
    (cd "$c/compressed-files" && LC_ALL=C tar cf - --sort=name .) | xz -9 -T1 -c >"$work/dlls.tar.xz"
fi

cp "$build/bench/copy/copy_floor.exe" "$c/"
PYTHONPATH="$src/bench" python3 - "$work" "$rounds" "$part" "$setup_size" "$peer" <<'PY'
import os, statistics, sys
from whole_process import alternate_all, fresh, measured
work, rounds, part, setup_size, peer = sys.argv[1], int(sys.argv[2]), sys.argv[3], int(sys.argv[4]), sys.argv[5]
c = os.path.join(work, "prefix", "drive_c")
print("(a shared machine: read the ratios, measured side by side, not the seconds)\n")

def run(folder, *command):
    def go():
        fresh(c, "dest")
        return measured(c, folder, *command)
    return go

def sizes(kind):
    raw = sum(os.path.getsize(os.path.join(c, kind + "-files", f)) for f in os.listdir(os.path.join(c, kind + "-files")))
    packed = os.path.getsize(os.path.join(c, kind, "Setup.exe")) - setup_size
    lines = open(os.path.join(work, kind + "-pack.txt")).read().split()
    took = float(lines[-1]) - float(lines[-2])
    print("%s: %d files, %.1f MB; payload %d bytes (%.2f:1), packed in %.1f s"
          % (kind, len(os.listdir(os.path.join(c, kind + "-files"))), raw / 1e6, packed, raw / packed, took))
    if peer:
        theirs = os.path.getsize(os.path.join(c, "peer-" + kind, "Setup.exe"))
        print("  peer's whole installer %d bytes; our payload / peer = %.4f" % (theirs, packed / theirs))
    return packed

def compare(kind, goal):
    runs = [run(kind, "C:\\%s\\Setup.exe" % kind, "/S"),
            run(kind + "-files", "C:\\copy_floor.exe", "C:\\%s-files" % kind, "C:\\dest")]
    if peer:
        runs.append(run("peer-" + kind, "C:\\peer-%s\\Setup.exe" % kind, "/S"))
    results = alternate_all(runs, rounds)
    times = [[t for t, _ in r] for r in results]
    floor = times[1]
    print("%s, %d rounds, seconds per whole process (min, median) and against the floor" % (kind, rounds))
    print("           min   median   /floor min  median  (rounds' own ratios: min, median)")
    for name, t in zip(["ours", "floor", "peer"], times):
        own = [x / y for x, y in zip(t, floor)]
        print("%-7s %8.2f %8.2f   %8.2fx %6.2fx  (%.2fx, %.2fx)" % (name, min(t), statistics.median(t),
              min(t) / min(floor), statistics.median(t) / statistics.median(floor), min(own), statistics.median(own)))
    print("ours: peak memory of the whole process %.0f MB (max of the rounds)" % (max(m for _, m in results[0]) / 1024))
    if peer:
        own = [x / y for x, y in zip(times[0], times[2])]
        print("ours / peer: min %.2fx, median %.2fx (rounds' own: min %.2fx, median %.2fx)"
              % (min(times[0]) / min(times[2]), statistics.median(times[0]) / statistics.median(times[2]),
                 min(own), statistics.median(own)))
    print("goal: %s" % goal)
    print()

if part != "compressed":
    sizes("stored")
    compare("stored", "ours <= 0.90x the floor")
if part != "stored":
    packed = sizes("compressed")
    xz = os.path.getsize(os.path.join(work, "dlls.tar.xz"))
    print("  xz -9 of a tar %d bytes; payload / xz = %.4f (%+.2f %%; goal within +1.3 %%)"
          % (xz, packed / xz, 100 * (packed / xz - 1)))
    compare("compressed", "ours <= 0.60x the peer's time")
PY
wineserver -k
rm -rf "$c/stored-files" "$c/compressed-files" "$c/dest"
