#!/bin/sh
# Runs the rollback program's cases in one prefix of its own: those of
# <filter> first; then, when <after restart> is given, the prefix is restarted
# as Windows restarts (wineboot -r carries out the renames a run scheduled for
# the restart) and those cases run. A 4 MiB disk (tmpfs) is mounted for the
# full-disk cases when this machine lets the test mount one; without it they
# are skipped and say so.
#   rollback_test.sh <source dir> <build dir> <e2e_rollback.exe> <filter> [<after restart>]
set -u
source_dir=$1 build_dir=$2 program=$3 filter=$4 after=${5:-}
template=$("$source_dir/tools/wine-prefix.sh" "$build_dir" win32) || exit 2
mkdir -p "$build_dir/wine/runs"
run=$(mktemp -d "$build_dir/wine/runs/rollback.XXXXXX")
export WINEPREFIX="$run/prefix" WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all} HOME="$build_dir/wine/home"
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
mounted=
cleanup() {
    wineserver -k 2>/dev/null
    [ -n "$mounted" ] && umount "$run/disk"
    rm -rf "$run"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
cp -a "$template" "$WINEPREFIX"
export WINE_RUN_PREFIX="$WINEPREFIX"
mkdir "$run/disk"
if mount -t tmpfs -o size=4m tmpfs "$run/disk" 2>/dev/null; then
    mounted=1
    export E2E_FULL_DISK="$run/disk"
fi
wineserver -p
"$source_dir/tests/wine-run.sh" "$program" --gtest_filter="$filter" || exit 1
[ -n "$after" ] || exit 0
# The restart: every process of the prefix ends, the scheduled renames are
# carried out, and the prefix starts again.
wineserver -k
wineserver -w
wineboot -r >"$run/wineboot.log" 2>&1 || { cat "$run/wineboot.log"; exit 1; }
wineserver -w
E2E_AFTER_RESTART=1 "$source_dir/tests/wine-run.sh" "$program" --gtest_filter="$after"
