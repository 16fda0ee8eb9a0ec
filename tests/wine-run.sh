#!/bin/sh
# Usage: tests/wine-run.sh <program.exe> [arguments...]
#
# Runs one Windows program under Wine and returns its exit code. Each run gets
# a fresh copy of the build tree's template prefix (tools/wine-prefix.sh), so
# that no test sees another's registry or files, its own virtual display, so
# that tests with windows can run side by side, and its own empty working
# folder: ctest starts the tests of one source folder in the same directory,
# and Windows process ids repeat across prefixes, so names made from them
# would collide there.
#
# Environment:
#   WINE_RUN_DISPLAY  own (default): a private Xvfb; inherit: the caller's
#                     DISPLAY, to watch a test on a real screen.
#   WINE_RUN_KEEP     1: keep the run's folder (prefix, logs) for a look after.
#   WINE_RUN_PREFIX   run in this prefix as it is instead of a fresh copy.
#   WINE_RUN_SCREEN   the private display's size and depth (default 1024x768x24).
#   WINE_RUN_ARCH     win64: run a 32-bit program in a 64-bit prefix, under WOW64
#                     as on 64-bit Windows (the template-win64 prefix).
#   E2E_SCREENSHOTS   a folder whose BMP files are turned into PNG afterwards.
#   WINEDEBUG         passed on; -all unless set.
set -u

[ $# -ge 1 ] || { echo "usage: $0 <program.exe> [arguments...]" >&2; exit 2; }
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
shift
source_dir=$(cd "$(dirname "$0")/.." && pwd)

# The build tree is the nearest folder above the program with a CMakeCache.txt.
build_dir=$(cd "$(dirname "$program")" && pwd)
while [ "$build_dir" != / ] && [ ! -f "$build_dir/CMakeCache.txt" ]; do
    build_dir=$(dirname "$build_dir")
done
[ -f "$build_dir/CMakeCache.txt" ] || { echo "wine-run: $program is not in a build tree" >&2; exit 2; }

# The program's machine type decides the prefix: PE32 (i386) runs in a 32-bit
# prefix, PE32+ (x86-64) in a 64-bit one (tests built with
# cmake/mingw-x86_64.cmake). On a kernel without 32-bit support, 32-bit Wine
# runs only through the emulator that tools/install-deps.sh registers.
pe_offset=$(od -An -tu4 -j60 -N4 "$program" | tr -d ' ')
machine=$(od -An -tx2 -j$((pe_offset + 4)) -N2 "$program" | tr -d ' ')
case "$machine" in
    8664) arch=win64 wine=/usr/lib/wine/wine64 ;;
    014c)
        arch=${WINE_RUN_ARCH:-win32} wine=wine
        case "$arch" in win32|win64) ;; *) echo "wine-run: WINE_RUN_ARCH must be win32 or win64" >&2; exit 2 ;; esac
        if ! /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
            echo "wine-run: this machine cannot run 32-bit code: run tools/install-deps.sh, or build the tests with cmake/mingw-x86_64.cmake" >&2
            exit 2
        fi ;;
    *) echo "wine-run: $program is not a Windows program (machine $machine)" >&2; exit 2 ;;
esac
template=$("$source_dir/tools/wine-prefix.sh" "$build_dir" "$arch") || exit 2
wine_root=$build_dir/wine
mkdir -p "$wine_root/runs"
run=$(mktemp -d "$wine_root/runs/run.XXXXXX")

xvfb_pid=
cleanup() {
    [ -z "${WINE_RUN_PREFIX:-}" ] && WINEPREFIX=$run/prefix wineserver -k 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    if [ "${WINE_RUN_KEEP:-0}" = 1 ]; then
        echo "wine-run: kept $run" >&2
    else
        rm -rf "$run"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Xvfb picks a free display itself and writes its number when it is ready;
# xvfb-run -a guesses a number first, and parallel tests then collide.
start_display() {
    Xvfb -displayfd 3 -screen 0 "${WINE_RUN_SCREEN:-1024x768x24}" -nolisten tcp 3>"$run/display" \
        >"$run/xvfb.log" 2>&1 &
    xvfb_pid=$!
    tries=0
    while [ ! -s "$run/display" ]; do
        if ! kill -0 "$xvfb_pid" 2>/dev/null || [ $tries -gt 200 ]; then
            echo "wine-run: Xvfb did not start:" >&2
            cat "$run/xvfb.log" >&2
            return 1
        fi
        tries=$((tries + 1))
        sleep 0.05
    done
    DISPLAY=:$(head -n 1 "$run/display")
    export DISPLAY
}

case "${WINE_RUN_DISPLAY:-own}" in
    own) start_display || exit 2 ;;
    inherit) ;;
    *) echo "wine-run: WINE_RUN_DISPLAY must be own or inherit" >&2; exit 2 ;;
esac

export WINEDEBUG="${WINEDEBUG:--all}" WINEARCH=$arch HOME="$wine_root/home"
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
if [ -n "${WINE_RUN_PREFIX:-}" ]; then
    export WINEPREFIX="$WINE_RUN_PREFIX"
else
    export WINEPREFIX="$run/prefix"
    cp -a "$template" "$WINEPREFIX"
    # A persistent server, started before any Wine process of the prefix,
    # spares every later process of the run the server's start-up.
    wineserver -p
fi

mkdir "$run/work"
(cd "$run/work" && exec $wine "$program" "$@")
status=$?

if [ -n "${E2E_SCREENSHOTS:-}" ] && [ -d "$E2E_SCREENSHOTS" ]; then
    for bmp in "$E2E_SCREENSHOTS"/*.bmp; do
        [ -f "$bmp" ] || continue
        convert "$bmp" "${bmp%.bmp}.png" && rm -f "$bmp"
    done
fi
exit $status
