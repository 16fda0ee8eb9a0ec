#!/bin/sh
# Usage: wine_run_test.sh <wine-run.sh> <wine_run_probe.exe>
# The emulator passes the program's exit code on, and every run starts in a
# fresh prefix and working folder.
set -u
wine_run=$1
probe=$2
failed=0

"$wine_run" "$probe" exit 42
code=$?
[ "$code" -eq 42 ] || { echo "FAIL: exit code 42 came back as $code"; failed=1; }

for run in first second; do
    "$wine_run" "$probe" leave-traces || { echo "FAIL: the $run run did not start fresh"; failed=1; }
done
exit $failed
