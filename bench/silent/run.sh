#!/bin/sh
# Unattended installs as whole processes, in one Wine prefix, alternating who
# goes first, several rounds; prints min and median of each and their ratios.
#  1. "Setup.exe /S" installing the copy benchmark's package (2,000 small files
#     and 4 x 32 MiB, "*.*" into an empty folder) against copy_floor, the
#     FindFirstFileA/CopyFileA loop, run as a process of its own on the same files.
#  2. The fixed cost: "Setup.exe /S" with an empty [Files] section against a
#     Win32 program that does nothing.
#     And the same against a program that only loads Setup.exe's system DLLs,
#     which tells the cost of those imports from Setup's own.
# Usage: bench/silent/run.sh [rounds] [all|copy|fixed] (default 5 all; under the
# i386 emulator a round of the copy takes a minute or more)
set -eu

rounds=${1:-5}
part=${2:-all}
src=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$src/build/win}

cmake -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$build" --target Setup copy_floor empty_program imports_program -j2 >/dev/null

work=$build/bench-silent
. "$src/bench/wine-prefix-for-bench.sh"

c=$work/prefix/drive_c
mkdir -p "$c/pkg" "$c/empty"
[ "$part" = fixed ] || PYTHONPATH="$src/bench" python3 -c 'import sys, whole_process; whole_process.write_copy_package(sys.argv[1])' "$c/pkg"
# Both copy "*.*" of the package, so Setup.exe and Setup.isu are among the
# files each of them copies. No shortcuts; the uninstall entry and log are kept.
printf '[AppName]\r\n~n=Bench\r\n~b=Bench\r\n~u=Bench\r\n\r\n[Paths]\r\n~a=C:\\dest\r\n~i=Bench\r\n~o=~a\r\n\r\n[Files]\r\n*.*=~a\r\n\r\n[Options]\r\n~z=1\r\n\r\n[0]\r\nBench.\r\n' >"$c/pkg/Setup.isu"
printf '[AppName]\r\n~n=Empty\r\n~b=Empty\r\n~u=Empty\r\n\r\n[Paths]\r\n~a=C:\\empty-dest\r\n~i=Empty\r\n\r\n[Files]\r\n\r\n[Options]\r\n~z=1\r\n~u=1\r\n\r\n[0]\r\nEmpty.\r\n' >"$c/empty/Setup.isu"
cp "$build/startup/Setup.exe" "$c/pkg/"
cp "$build/startup/Setup.exe" "$c/empty/"
cp "$build/bench/copy/copy_floor.exe" "$build/bench/silent/empty_program.exe" \
    "$build/bench/silent/imports_program.exe" "$c/"

PYTHONPATH="$src/bench" python3 - "$work" "$rounds" "$part" <<'PY'
import os, statistics, sys
from whole_process import alternate, fresh, whole
work, rounds, part = sys.argv[1], int(sys.argv[2]), sys.argv[3]
c = os.path.join(work, "prefix", "drive_c")

def setup_copy():
    fresh(c, "dest")
    return whole(c, "pkg", "C:\\pkg\\Setup.exe", "/S")

def floor_copy():
    fresh(c, "dest")
    return whole(c, "pkg", "C:\\copy_floor.exe", "C:\\pkg", "C:\\dest")

def setup_empty():
    return whole(c, "empty", "C:\\empty\\Setup.exe", "/S")

def empty_program():
    return whole(c, "empty", "C:\\empty_program.exe")

def imports_program():
    return whole(c, "empty", "C:\\imports_program.exe")

def compare(title, ours, floor, count):
    a, b = alternate(ours, floor, count)
    print(title + ", %d rounds, ms per whole process" % count)
    print("            min     median")
    print("setup   %8.1f  %8.1f" % (1000 * min(a), 1000 * statistics.median(a)))
    print("floor   %8.1f  %8.1f" % (1000 * min(b), 1000 * statistics.median(b)))
    print("ratio   %8.2fx %8.2fx" % (min(a) / min(b), statistics.median(a) / statistics.median(b)))
    # A round's two runs share the machine's load of that moment.
    print("median of the rounds' own ratios: %.2fx" % statistics.median([x / y for x, y in zip(a, b)]))
    print()

if part != "fixed":
    compare("Setup.exe /S against copy_floor, 2000 small files + 4 x 32 MiB (target <= 1.10x)",
            setup_copy, floor_copy, rounds)
if part != "copy":
    compare("fixed cost: Setup.exe /S with an empty [Files] against an empty Win32 program",
            setup_empty, empty_program, max(rounds, 10))
    compare("the same against a program that only loads Setup.exe's system DLLs",
            setup_empty, imports_program, max(rounds, 10))
PY
wineserver -k
rm -rf "$c/pkg" "$c/dest"
