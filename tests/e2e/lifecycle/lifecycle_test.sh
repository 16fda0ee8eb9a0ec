#!/bin/sh
# Runs the life-cycle table in one prefix of its own of the given kind: for
# each row its first part, then a restart of the prefix as Windows restarts
# (every program ends; wineboot -r carries out the renames waiting for it),
# then its second part, which compares the machine with the look taken
# before the row's first install. The packages lie on a drive of their own,
# D: (a stick), from which Setup is started.
#   lifecycle_test.sh <source dir> <build dir> <e2e_lifecycle.exe> <win32|win64>
set -u
source_dir=$1 build_dir=$2 program=$3 arch=$4
template=$("$source_dir/tools/wine-prefix.sh" "$build_dir" "$arch") || exit 2
mkdir -p "$build_dir/wine/runs"
run=$(mktemp -d "$build_dir/wine/runs/lifecycle.XXXXXX")
export WINEPREFIX="$run/prefix" WINEARCH=$arch WINEDEBUG=${WINEDEBUG:--all} HOME="$build_dir/wine/home"
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
cleanup() {
    wineserver -k 2>/dev/null
    rm -rf "$run"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
cp -a "$template" "$WINEPREFIX"
mkdir "$run/stick"
ln -s "$run/stick" "$WINEPREFIX/dosdevices/d:"
case "$arch" in win32) kind=Windows32 ;; *) kind=Windows64 ;; esac
export WINE_RUN_PREFIX="$WINEPREFIX" WINE_RUN_ARCH="$arch" E2E_STICK=D:
# The looks and pictures of an earlier run must not stand in for this run's.
mkdir -p "${E2E_SCRATCH:?}"
rm -f "$E2E_SCRATCH"/*.machine
[ -n "${E2E_SCREENSHOTS:-}" ] && rm -rf "$E2E_SCREENSHOTS"

wineserver -p
rows=$("$source_dir/tests/wine-run.sh" "$program" --gtest_list_tests | tr -d '\r' |
       sed -n "s|^  UntilTheRestart/\\(${kind}_[A-Za-z0-9]*\\).*|\\1|p")
[ -n "$rows" ] || { echo "lifecycle: the program lists no rows" >&2; exit 1; }
failed=0
for row in $rows; do
    echo "=== $row"
    "$source_dir/tests/wine-run.sh" "$program" --gtest_filter="*/Lifecycle.UntilTheRestart/$row" || failed=1
    wineserver -k
    wineserver -w
    wineboot -r >"$run/wineboot.log" 2>&1 || { cat "$run/wineboot.log"; exit 1; }
    wineserver -w
    wineserver -p
    E2E_AFTER_RESTART=1 "$source_dir/tests/wine-run.sh" "$program" \
        --gtest_filter="*/Lifecycle.AfterTheRestart/$row" || failed=1
done
exit $failed
