#!/bin/sh
# Installs with the clocks at UTC and removes with them an hour and a half
# ahead, in one prefix: Wine takes the local time from TZ when its server
# starts, so the server is ended between the two runs.
#   clock_change.sh <source dir> <build dir> <clock_test.exe>
set -u
source_dir=$1 build_dir=$2 program=$3
template=$("$source_dir/tools/wine-prefix.sh" "$build_dir" win32) || exit 2
run=$(mktemp -d "$build_dir/wine/runs/clock.XXXXXX")
trap 'WINEPREFIX=$run/prefix wineserver -k 2>/dev/null; rm -rf "$run"' EXIT
cp -a "$template" "$run/prefix"
export WINE_RUN_PREFIX="$run/prefix"
step() {
    TZ=$1 "$source_dir/tests/wine-run.sh" "$program" --gtest_filter="Clock.$2" || exit 1
    WINEPREFIX="$run/prefix" wineserver -k 2>/dev/null
    WINEPREFIX="$run/prefix" wineserver -w 2>/dev/null
}
step UTC0 Install
# POSIX spells an offset east of UTC with a minus.
step CLK-1:30 Remove
