#!/bin/sh
# Page-change benchmark: Next and Back on the welcome page with a short and a
# 1 MB welcome text, and the copying page with a short and a 5,000-character
# destination, in one Wine prefix and display. Prints min and median and the
# ratio long/short. Usage: bench/pages/run.sh [rounds] [Setup.exe]
# (default 3 rounds, the tree's own Setup.exe; name another to compare builds).
set -eu

rounds=${1:-3}
src=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$src/build/win}

cmake -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$build" --target Setup page_times -j2 >/dev/null

setup=${2:-$build/startup/Setup.exe}
work=$build/bench-pages
rm -rf "$work"
mkdir -p "$work"
SETUP_EXE=$(cd "$(dirname "$setup")" && pwd)/$(basename "$setup") E2E_SCRATCH=$work \
    "$src/tests/wine-run.sh" "$build/bench/pages/page_times.exe" "$rounds"
