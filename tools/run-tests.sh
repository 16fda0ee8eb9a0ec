#!/bin/sh
# The whole test suite: installs what is missing, builds the native
# configuration (clang, sanitizers) into build/native and the Windows one
# (mingw-w64, run under Wine) into build/win, runs ctest in both, and ends with
# a summary. Exits non-zero if anything failed to build or any test failed.
#
# The native tests run twice: in the machine's zone, then in one five and a
# half hours from UTC, where a local time taken for UTC shows. Each fuzz
# target also hunts from its seeds for FUZZ_SECONDS.
#
# Environment: JOBS (build and native test parallelism, default: the number
# of cores), WINE_JOBS (Windows tests, default: twice that; measured on two
# cores, four at once finish about 12% sooner than two, as every test waits
# while its prefix boots), FUZZ_SECONDS (each fuzz target's hunt, default 30:
# nine targets on two cores add about two and a half minutes; 0: none).
set -u
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${JOBS:-$(nproc)}
wine_jobs=${WINE_JOBS:-$((jobs * 2))}
summary=""
passed=0
failed=0
broken=0

note() { summary="$summary$1
"; }

# Reads ctest's closing line "NN% tests passed, F tests failed out of T".
count_results() {
    line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$1" | tail -n 1)
    if [ -z "$line" ]; then
        note "$2: ctest ran no test"
        broken=$((broken + 1))
        return
    fi
    f=$(echo "$line" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/')
    t=$(echo "$line" | sed -E 's/.* failed out of ([0-9]+).*/\1/')
    passed=$((passed + t - f))
    failed=$((failed + f))
    note "$2: $((t - f)) passed, $f failed"
}

# build_and_test <name> <build-dir> <test jobs> <cmake options...>
build_and_test() {
    name=$1
    dir=$2
    test_jobs=$3
    shift 3
    log=$root/$dir.log
    echo "=== $name: configure and build ($dir)"
    if ! { cmake -S "$root" -B "$root/$dir" "$@" && cmake --build "$root/$dir" -j "$jobs"; } >"$log" 2>&1; then
        tail -n 60 "$log"
        note "$name: BUILD FAILED (full log: $log)"
        broken=$((broken + 1))
        return 1
    fi
    echo "=== $name: tests"
    ctest --test-dir "$root/$dir" --output-on-failure -j "$test_jobs" ${ctest_skip:+-LE "$ctest_skip"} 2>&1 |
        tee "$root/$dir.ctest.log"
    count_results "$root/$dir.ctest.log" "$name"
}

mkdir -p build
./tools/install-deps.sh || { echo "run-tests: installing the dependencies failed"; exit 1; }

# The template prefix is made once, while the native configuration builds,
# and is ready before the Wine tests start side by side.
./tools/wine-prefix.sh build/win >build/wine-prefix.log 2>&1 &
prefix_pid=$!
# The fuzz targets' timed hunts run on one core beside the Windows build and
# tests, which spend much of their time waiting for Wine, instead of before them.
ctest_skip=fuzz_timed
if build_and_test native build/native "$jobs" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DFUZZ_SECONDS="${FUZZ_SECONDS:-30}"; then
    # India's zone, written out: it needs no time zone database.
    echo "=== native: tests again in a zone five and a half hours from UTC"
    TZ=IST-5:30 ctest --test-dir "$root/build/native" --output-on-failure -j "$jobs" -LE fuzz 2>&1 |
        tee "$root/build/native.tz.ctest.log"
    count_results "$root/build/native.tz.ctest.log" "native, TZ=IST-5:30"
fi
if ! wait "$prefix_pid"; then
    cat build/wine-prefix.log
    note "windows: the Wine prefix could not be made"
    broken=$((broken + 1))
fi
hunt_pid=""
if [ -f build/native/CTestTestfile.cmake ]; then
    ctest --test-dir "$root/build/native" --output-on-failure -j 1 -L fuzz_timed >"$root/build/native.hunt.ctest.log" 2>&1 &
    hunt_pid=$!
fi
ctest_skip=""
build_and_test windows build/win "$wine_jobs" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake"

if [ -n "$hunt_pid" ]; then
    wait "$hunt_pid"
    echo "=== native: the fuzz targets' hunts"
    cat "$root/build/native.hunt.ctest.log"
    if [ "${FUZZ_SECONDS:-30}" -gt 0 ]; then
        count_results "$root/build/native.hunt.ctest.log" "native, fuzz hunts"
    fi
fi

if [ -f build/win/startup/Setup.exe ]; then
    echo "=== size report"
    cmake --build build/win --target size-report 2>/dev/null | grep -v '^\[\|Built target\|^Size and imports'
fi

echo "=== summary"
printf '%s' "$summary"
echo "tests: $passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$broken" -eq 0 ]
