#!/bin/sh
# What a run that can be rolled back ([Options] ~r=1) costs, as whole
# processes in one Wine prefix, rounds alternating who goes first; prints min
# and median of each and the ratios the cost is judged by (target <= 1.03x).
#  1. A fresh install of the copy benchmark's package (2,000 small files and
#     4 x 32 MiB into an empty folder): "Setup.exe /S" without the line, with
#     it, and copy_floor (FindFirstFileA/CopyFileA) on the same files.
#  2. An upgrade over the same files (every file replaced): the same three,
#     each over a folder the install without the line made just before (not
#     timed), so that with the line every file is kept aside and deleted.
# Usage: bench/rollback/run.sh [rounds] [fresh|upgrade|all] (default 3 all;
# under the i386 emulator a round takes several minutes)
set -eu

rounds=${1:-3}
part=${2:-all}
src=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$src/build/win}

cmake -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$build" --target Setup copy_floor -j2 >/dev/null

work=$build/bench-rollback
. "$src/bench/wine-prefix-for-bench.sh"

c=$work/prefix/drive_c
mkdir -p "$c/plain" "$c/roll"
PYTHONPATH="$src/bench" python3 -c 'import sys, whole_process; whole_process.write_copy_package(sys.argv[1])' "$c/plain"
cp "$c"/plain/* "$c/roll/"
# Both install "*.*" of the package into the same folder, with the uninstall
# entry, log and record; no shortcuts. Only the [Options] line differs.
script='[AppName]\r\n~n=Bench\r\n~b=Bench\r\n~u=Bench\r\n\r\n[Paths]\r\n~a=C:\\dest\r\n~i=Bench\r\n~o=~a\r\n\r\n[Files]\r\n*.*=~a\r\n\r\n[Options]\r\n~z=1\r\n%s\r\n[0]\r\nBench.\r\n'
printf "$script" '' >"$c/plain/Setup.isu"
printf "$script" '~r=1\r\n' >"$c/roll/Setup.isu"
cp "$build/startup/Setup.exe" "$c/plain/"
cp "$build/startup/Setup.exe" "$c/roll/"
cp "$build/bench/copy/copy_floor.exe" "$c/"

PYTHONPATH="$src/bench" python3 - "$work" "$rounds" "$part" <<'PY'
import os, statistics, sys
from whole_process import alternate_all, fresh, whole
work, rounds, part = sys.argv[1], int(sys.argv[2]), sys.argv[3]
c = os.path.join(work, "prefix", "drive_c")

def start(upgrade):
    fresh(c, "dest")
    if upgrade:
        whole(c, "plain", "C:\\plain\\Setup.exe", "/S")
        os.sync()

def run(upgrade, folder, *command):
    def one():
        start(upgrade)
        return whole(c, folder, *command)
    return one

def compare(title, upgrade):
    runs = [run(upgrade, "plain", "C:\\plain\\Setup.exe", "/S"),
            run(upgrade, "roll", "C:\\roll\\Setup.exe", "/S"),
            run(upgrade, "plain", "C:\\copy_floor.exe", "C:\\plain", "C:\\dest")]
    plain, roll, floor = alternate_all(runs, rounds)
    print(title + ", %d rounds, ms per whole process" % rounds)
    print("                 min     median")
    for name, xs in (("without ~r=1", plain), ("with ~r=1", roll), ("floor", floor)):
        print("%-13s %8.1f  %8.1f" % (name, 1000 * min(xs), 1000 * statistics.median(xs)))
    print("with/without  %8.3fx %8.3fx   (rounds' own ratios, median %.3fx)" % (
        min(roll) / min(plain), statistics.median(roll) / statistics.median(plain),
        statistics.median([r / p for r, p in zip(roll, plain)])))
    print("with/floor    %8.3fx %8.3fx" % (min(roll) / min(floor), statistics.median(roll) / statistics.median(floor)))
    print("without/floor %8.3fx %8.3fx" % (min(plain) / min(floor), statistics.median(plain) / statistics.median(floor)))
    print()

if part != "upgrade":
    compare("fresh install: 2000 small files + 4 x 32 MiB", False)
if part != "fresh":
    compare("upgrade over the same files", True)
PY
wineserver -k
rm -rf "$c/plain" "$c/roll" "$c/dest"
