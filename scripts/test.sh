#!/usr/bin/env bash
# Installs what is missing, checks that every include of the program points
# down the layers (scripts/check-layers.sh) and that the sources are
# formatted (scripts/check-format.sh), builds (the benchmarks too), and
# runs every test;
# then builds again with AddressSanitizer and UBSan and runs the core, files
# and ui tests there, and builds the fuzz targets with clang and runs each
# for a short while. Every stage runs even when an earlier one failed (a stage whose
# build failed is skipped); the summary at the end says what passed, and the
# script exits non-zero if anything failed.
#
#   test.sh [--quick] [CTEST ARGUMENTS...]
# Arguments go to the first ctest run (the main tests): -R tst_dates, -L core.
# --quick builds what changed and runs only those main tests: no layer or
# format check, no sanitizer or fuzz stage. Either way the tests run only
# after their build succeeded, so none runs a binary older than the sources.
# Build directories: RYTMO_BUILD_DIR (build/), RYTMO_ASAN_DIR (build-asan/),
# RYTMO_FUZZ_DIR (build-fuzz/). RYTMO_EXTRA=0 runs only the main tests, and
# RYTMO_SKIP_SYSTEM_TESTS=1 skips the tests that change the machine (README).
# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL set the number of
# compile jobs and of tests at once (default: one per core).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${RYTMO_BUILD_DIR:-$root/build}
asan=${RYTMO_ASAN_DIR:-$root/build-asan}
fuzz=${RYTMO_FUZZ_DIR:-$root/build-fuzz}
jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}
quick=0
if [[ ${1:-} == --quick ]]; then
    quick=1
    shift
fi

"$root/scripts/deps.sh" test || { echo "test.sh: installing the packages failed"; exit 1; }

names=()
results=()
seconds=()
failed=0
started=$(date +%s)

# stage NAME COMMAND...: runs the command, records its outcome and time.
stage() {
    local name=$1 start status
    shift
    echo
    echo "=== $name"
    start=$(date +%s)
    "$@"
    status=$?
    names+=("$name")
    seconds+=($(($(date +%s) - start)))
    if [[ $status -eq 0 ]]; then
        results+=(passed)
    else
        results+=("FAILED ($status)")
        failed=1
    fi
    return $status
}

skip() {
    names+=("$1")
    seconds+=(0)
    results+=("skipped: $2")
}

if [[ $quick -eq 0 ]]; then
    stage "layers (include directions)" "$root/scripts/check-layers.sh"
    stage "format (clang-format)" "$root/scripts/check-format.sh"
fi

# The full run also compiles the benchmarks (not run: they are no tests),
# so that they keep up with the code they measure.
build_args=()
[[ $quick -eq 1 ]] || build_args=(-DRYTMO_BENCH=ON)
# A selection that matches no test fails rather than passing empty.
if stage "build" "$root/scripts/build.sh" "${build_args[@]}"; then
    stage "tests" ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$jobs" "$@"
else
    skip "tests" "the build failed, so no test runs an old binary"
fi

if [[ $quick -eq 0 && ${RYTMO_EXTRA:-1} != 0 ]]; then
    # Unoptimised: it compiles a third faster, and the sanitizer runs are short.
    if stage "sanitizer build (ASan, UBSan)" \
        env RYTMO_BUILD_DIR="$asan" "$root/scripts/build.sh" -DRYTMO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug; then
        stage "sanitizer tests: core, files, ui" \
            ctest --test-dir "$asan" --output-on-failure -j"$jobs" -L '^(core|files|ui)$'
    else
        skip "sanitizer tests: core, files, ui" "the sanitizer build failed"
    fi

    if stage "fuzz build (clang, libFuzzer)" \
        env RYTMO_BUILD_DIR="$fuzz" "$root/scripts/build.sh" \
        -DCMAKE_CXX_COMPILER=clang++ -DRYTMO_FUZZ=ON; then
        stage "fuzz runs (10 s each)" \
            ctest --test-dir "$fuzz" --output-on-failure -j"$jobs" -L '^fuzz$'
    else
        skip "fuzz runs (10 s each)" "the fuzz build failed"
    fi
fi

echo
echo "=== Summary ($(($(date +%s) - started)) s on $jobs cores$([[ $quick -eq 1 ]] && echo ', --quick: no layer, format, sanitizer or fuzz stage'))"
for i in "${!names[@]}"; do
    printf '  %-36s %6s s  %s\n' "${names[$i]}" "${seconds[$i]}" "${results[$i]}"
done
if [[ $failed -ne 0 ]]; then
    echo "test.sh: FAILED"
    exit 1
fi
echo "test.sh: all passed"
