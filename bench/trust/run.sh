#!/bin/sh
# The silent removal of FILES files the user changed since the install (every
# one kept) beside the removal of FILES unchanged ones, as whole processes
# under Wine: the real "Setup.exe /S" installs them (untimed), the entry's
# "Vazararo.exe /S" removes them (timed, the copy it runs from %TEMP% included,
# since the program waits for its code). Rounds alternate who goes first.
# Keeping a file should cost about what removing it does.
# Usage: bench/trust/run.sh [rounds] [files] (default 3 rounds, 20000 files;
# under the i386 emulator one round of 20,000 takes several minutes)
set -eu

rounds=${1:-3}
files=${2:-20000}
src=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$src/build/win}

cmake -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$build" --target Setup Vazararo -j2 >/dev/null

work=$build/bench-trust
. "$src/bench/wine-prefix-for-bench.sh"
c=$work/prefix/drive_c
pkg=$c/pkg
mkdir -p "$pkg"
cp "$build/startup/Setup.exe" "$build/uninstaller/Vazararo.exe" "$pkg/"

# Folders of 1,000 files of 1-4 KiB, one [Files] line each.
python3 - "$pkg" "$files" <<'PY'
import os, random, sys
random.seed(1)
root, files = sys.argv[1], int(sys.argv[2])
lines = []
for d in range((files + 999) // 1000):
    folder = "d%02d" % d
    os.mkdir(os.path.join(root, folder))
    lines.append(folder + "\\*.*=~a")
    for k in range(d * 1000, min(files, d * 1000 + 1000)):
        with open(os.path.join(root, folder, "f%05d.dat" % k), "wb") as f:
            f.write(os.urandom(random.randint(1, 4) * 1024))
script = ("[AppName]\r\n~n=Bench\r\n~b=Bench\r\n\r\n[Paths]\r\n~a=C:\\app\r\n~i=Bench\r\n~o=C:\\BenchUninst\r\n\r\n"
          "[Files]\r\n" + "".join(l + "\r\n" for l in lines) + "Vazararo.exe=~o\r\n\r\n[Options]\r\n~z=1\r\n\r\n"
          "[0]\r\nBench.\r\n")
open(os.path.join(root, "Setup.isu"), "w", newline="").write(script)
PY

PYTHONPATH="$src/bench" python3 - "$c" "$rounds" "$files" <<'PY'
import glob, os, re, shutil, statistics, subprocess, sys, time
c, rounds, files = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
app = os.path.join(c, "app")
key = "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Bench"
print("(a shared machine: read the ratios, measured side by side, not the seconds)\n")

def run(folder, codes, *command):
    start = time.perf_counter()
    code = subprocess.run(["wine", *command], cwd=os.path.join(c, folder), stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode
    took = time.perf_counter() - start
    if code not in codes:
        sys.exit("%s ended with %d" % (" ".join(command), code))
    return took

def app_files():
    return sum(len(names) for _, _, names in os.walk(app))

def install():
    for folder in ("app", "BenchUninst"):
        shutil.rmtree(os.path.join(c, folder), ignore_errors=True)
    # Setup.exe reads the script of the folder it is started in.
    took = run("pkg", {0}, "C:\\pkg\\Setup.exe", "/S")
    if app_files() != files:
        sys.exit("the install left %d files, not %d" % (app_files(), files))
    return took

def entry_command():
    out = subprocess.run(["wine", "reg", "query", key, "/v", "UninstallString"], capture_output=True,
                         text=True).stdout
    value = [l for l in out.splitlines() if "UninstallString" in l][0].split("REG_SZ", 1)[1].strip()
    # As Windows splits it: blanks between the words, quotes around a word with blanks.
    return [word.strip('"') for word in re.findall(r'"[^"]*"|[^ ]+', value)]

def removal(changed):
    installed = install()
    command = entry_command()
    if changed:
        # A byte more and a later time: the record no longer matches, so the file is kept.
        for folder, _, names in os.walk(app):
            for name in names:
                with open(os.path.join(folder, name), "ab") as f:
                    f.write(b"y")
    os.sync()
    # Changed files kept end the run with 1 (a file it installed stays).
    took = run("", {1} if changed else {0}, *command, "/S")
    left = app_files()
    if left != (files if changed else 0):
        sys.exit("the removal left %d files of %d (changed: %s)" % (left, files, changed))
    # The copy in %TEMP% ends after handing its code over; let it finish.
    for _ in range(300):
        if not glob.glob(os.path.join(c, "users", "*", "**", "Vazararo-*"), recursive=True):
            break
        time.sleep(0.1)
    return installed, took

removal(False)  # warms the page cache and the prefix
results = {False: [], True: []}
for i in range(rounds):
    for changed in ((False, True) if i % 2 == 0 else (True, False)):
        results[changed].append(removal(changed))
plain = [t for _, t in results[False]]
kept = [t for _, t in results[True]]
installs = [t for r in results.values() for t, _ in r]
print("silent removal of %d files, %d rounds, seconds per whole process" % (files, rounds))
print("                          min   median")
print("unchanged, all removed %8.2f %8.2f" % (min(plain), statistics.median(plain)))
print("changed, all kept      %8.2f %8.2f" % (min(kept), statistics.median(kept)))
own = [k / p for k, p in zip(kept, plain)]
print("kept / removed: min %.2fx, median %.2fx (rounds' own ratios: min %.2fx, median %.2fx)"
      % (min(kept) / min(plain), statistics.median(kept) / statistics.median(plain), min(own),
         statistics.median(own)))
print("(the installs before them, untimed in the figures: min %.2f s, median %.2f s)"
      % (min(installs), statistics.median(installs)))
print("goal: keeping a file costs no more than removing it")
PY
wineserver -k
rm -rf "$pkg" "$c/app" "$c/BenchUninst"
