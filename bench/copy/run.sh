#!/bin/sh
# Copy benchmark: the engine's copy step against a plain FindFirstFileA/CopyFileA
# loop, on a generated package of 2,000 small files (1-16 KiB) and four of
# 32 MiB, in one Wine prefix, alternating, several rounds. Prints min and median
# of each and their ratios. Usage: bench/copy/run.sh [rounds] (default 5)
set -eu

rounds=${1:-5}
src=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$src/build/win}

cmake -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$build" --target copy_engine copy_floor -j2 >/dev/null

template=$("$src/tools/wine-prefix.sh" "$build")
work=$build/bench-copy
rm -rf "$work"
mkdir -p "$work/home"
cp -a "$template" "$work/prefix"
export WINEDEBUG=-all WINEARCH=win32 WINEPREFIX="$work/prefix" HOME="$work/home"
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
unset DISPLAY
wineserver -p

pkg=$work/prefix/drive_c/pkg
mkdir -p "$pkg"
python3 - "$pkg" <<'PY'
import os, random, sys
random.seed(1)
root = sys.argv[1]
for k in range(2000):
    with open(os.path.join(root, "f%04d.dat" % k), "wb") as f:
        f.write(os.urandom(random.randint(1, 16) * 1024))
for k in range(4):
    with open(os.path.join(root, "big%d.bin" % k), "wb") as f:
        f.write(os.urandom(32 * 1024 * 1024))
PY
cp "$build/bench/copy/copy_engine.exe" "$build/bench/copy/copy_floor.exe" "$work/prefix/drive_c/"

one() {  # program -> milliseconds of its copy, on an empty destination
    rm -rf "$work/prefix/drive_c/dest"
    mkdir "$work/prefix/drive_c/dest"
    wine "C:\\$1.exe" 'C:\pkg' 'C:\dest' | tr -d '\r'
}

one copy_engine >/dev/null  # warm the page cache and the prefix once
: >"$work/engine.txt"
: >"$work/floor.txt"
i=0
while [ $i -lt "$rounds" ]; do
    # Who goes first alternates, so that the write-back of the previous round's
    # copy weighs on both alike.
    if [ $((i % 2)) -eq 0 ]; then
        one copy_engine >>"$work/engine.txt"
        one copy_floor >>"$work/floor.txt"
    else
        one copy_floor >>"$work/floor.txt"
        one copy_engine >>"$work/engine.txt"
    fi
    i=$((i + 1))
done
wineserver -k

python3 - "$work/engine.txt" "$work/floor.txt" <<'PY'
import statistics, sys
engine = [float(x) for x in open(sys.argv[1])]
floor = [float(x) for x in open(sys.argv[2])]
print("copy of 2000 small files + 4 x 32 MiB, %d rounds, ms inside the process" % len(engine))
print("            min     median")
print("engine  %8.1f  %8.1f" % (min(engine), statistics.median(engine)))
print("floor   %8.1f  %8.1f" % (min(floor), statistics.median(floor)))
print("ratio   %8.2fx %8.2fx  (target <= 1.10x)" % (min(engine) / min(floor),
      statistics.median(engine) / statistics.median(floor)))
# A round's two runs share the machine's load of that moment, so their ratio
# is steadier than ratios of figures taken minutes apart.
pairs = [e / f for e, f in zip(engine, floor)]
print("median of the rounds' own ratios: %.2fx" % statistics.median(pairs))
PY
rm -rf "$work/prefix/drive_c/pkg" "$work/prefix/drive_c/dest"
