#!/bin/sh
# Copy benchmark: the engine's copy step against a plain FindFirstFileA/CopyFileA
# loop, in one Wine prefix, alternating, several rounds. Prints min and median
# of each and their ratios.
# Usage: bench/copy/run.sh [rounds] [package] (default 5 rounds, package "mixed")
#   mixed: 2,000 small files (1-16 KiB) and four of 32 MiB
#   large: one file of LARGE_MIB MiB (default 1024) and LARGE_FILES files of
#          1-4 KiB (default 20,000); also prints what the pass that totals the
#          bytes for the progress bar costs against the copy, and the window's
#          answer times while the large file alone is copied (copy_probe)
#   record: LARGE_FILES files of 1-4 KiB (default 20,000), copied by the engine
#          without and with the install record, alternating; prints what the
#          record costs against the copy (the difference of the copies plus
#          writing the merged record)
set -eu

rounds=${1:-5}
package=${2:-mixed}
large_mib=${LARGE_MIB:-1024}
large_files=${LARGE_FILES:-20000}
src=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$src/build/win}

cmake -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$build" --target copy_engine copy_floor copy_probe -j2 >/dev/null

work=$build/bench-copy
. "$src/bench/wine-prefix-for-bench.sh"

pkg=$work/prefix/drive_c/pkg
mkdir -p "$pkg"
python3 - "$pkg" "$package" "$large_mib" "$large_files" <<'PY'
import os, random, sys
random.seed(1)
root, package, large_mib, large_files = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
def write(name, size):
    with open(os.path.join(root, name), "wb") as f:
        for left in range(size, 0, -(1 << 20)):
            f.write(os.urandom(min(left, 1 << 20)))
if package == "record":
    for k in range(large_files):
        write("f%05d.dat" % k, random.randint(1, 4) * 1024)
elif package == "large":
    write("big.bin", large_mib << 20)
    for k in range(large_files):
        write("f%05d.dat" % k, random.randint(1, 4) * 1024)
else:
    for k in range(2000):
        write("f%04d.dat" % k, random.randint(1, 16) * 1024)
    for k in range(4):
        write("big%d.bin" % k, 32 << 20)
PY
cp "$build/bench/copy/copy_engine.exe" "$build/bench/copy/copy_floor.exe" "$build/bench/copy/copy_probe.exe" \
    "$work/prefix/drive_c/"

one() {  # program [option] -> milliseconds of its copy, on an empty destination
    rm -rf "$work/prefix/drive_c/dest"
    mkdir "$work/prefix/drive_c/dest"
    wine "C:\\$1.exe" 'C:\pkg' 'C:\dest' ${2:-} | tr -d '\r'
}

one copy_engine >/dev/null  # warm the page cache and the prefix once
if [ "$package" = record ]; then
    : >"$work/plain.txt"
    : >"$work/recorded.txt"
    i=0
    while [ $i -lt "$rounds" ]; do
        if [ $((i % 2)) -eq 0 ]; then
            one copy_engine >>"$work/plain.txt"
            one copy_engine --record >>"$work/recorded.txt"
        else
            one copy_engine --record >>"$work/recorded.txt"
            one copy_engine >>"$work/plain.txt"
        fi
        i=$((i + 1))
    done
    wineserver -k
    python3 - "$work/plain.txt" "$work/recorded.txt" "$large_files" <<'PY'
import statistics, sys
plain = [float(x) for x in open(sys.argv[1])]
rows = [x.split() for x in open(sys.argv[2])]
recorded = [float(r[0]) for r in rows]
write = [float(r[1]) for r in rows]
items = rows[0][2]
print("copy of %s files of 1-4 KiB, %d rounds, ms inside the process; the record holds %s items"
      % (sys.argv[3], len(plain), items))
print("                     min     median")
print("copy              %8.1f  %8.1f" % (min(plain), statistics.median(plain)))
print("copy, recording   %8.1f  %8.1f" % (min(recorded), statistics.median(recorded)))
print("record written    %8.1f  %8.1f  (read, merged with an equal record, written, moved)"
      % (min(write), statistics.median(write)))
# A round's two copies share the machine's load of that moment.
pairs = [(r + w - p) / p for p, r, w in zip(plain, recorded, write)]
print("recording cost: median of the rounds' own shares %.2f%% of the copy; of the medians %.2f%% (target <= 2%%)"
      % (100 * statistics.median(pairs),
         100 * (statistics.median(recorded) + statistics.median(write) - statistics.median(plain))
         / statistics.median(plain)))
PY
    rm -rf "$work/prefix/drive_c/pkg" "$work/prefix/drive_c/dest"
    exit 0
fi
: >"$work/engine.txt"
: >"$work/floor.txt"
: >"$work/total.txt"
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
    if [ "$package" = large ]; then
        one copy_engine --total >>"$work/total.txt"
    fi
    i=$((i + 1))
done
if [ "$package" = large ]; then
    # The large file alone, with a probe asking the window for answers.
    find "$pkg" -name 'f*.dat' -delete
    # From a cold cache where this machine allows it, so that the copy waits
    # on the disk as on a user's machine.
    sync
    if [ -w /proc/sys/vm/drop_caches ]; then echo 3 >/proc/sys/vm/drop_caches; fi
    probe=$(one copy_probe)
fi
wineserver -k

python3 - "$work/engine.txt" "$work/floor.txt" "$work/total.txt" "$package" "$large_mib" "$large_files" \
    "${probe:-}" <<'PY'
import statistics, sys
engine = [float(x) for x in open(sys.argv[1])]
floor = [float(x) for x in open(sys.argv[2])]
total = [float(x) for x in open(sys.argv[3])]
package, large_mib, large_files, probe = sys.argv[4], sys.argv[5], sys.argv[6], sys.argv[7]
if package == "large":
    print("copy of 1 x %s MiB + %s files of 1-4 KiB, %d rounds, ms inside the process"
          % (large_mib, large_files, len(engine)))
else:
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
if total:
    share = [t / e for t, e in zip(total, engine)]
    print("byte total pass: min %.1f ms, median %.1f ms; median share of the engine's copy %.2f%% (target <= 2%%)"
          % (min(total), statistics.median(total), 100 * statistics.median(share)))
if probe:
    copy, answers, longest, p99 = probe.split()
    print("window answers while the %s MiB file alone is copied (%.0f ms): %s answers, longest %s ms, p99 %s ms"
          " (target longest <= 100 ms)" % (large_mib, float(copy), answers, longest, p99))
PY
rm -rf "$work/prefix/drive_c/pkg" "$work/prefix/drive_c/dest"
