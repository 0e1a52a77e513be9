#!/usr/bin/env bash
# Installs what is missing, checks that every include of the program points
# down the layers (scripts/check-layers.sh) and that the sources are
# formatted (scripts/check-format.sh), builds, and runs every test;
# then builds again with AddressSanitizer and UBSan and runs the core, files
# and ui tests there, and builds the fuzz targets with clang and runs each
# for a short while. Every stage runs even when an earlier one failed (a stage whose
# build failed is skipped); the summary at the end says what passed, and the
# script exits non-zero if anything failed.
#
# Arguments go to the first ctest run (the main tests).
# Build directories: RYTMO_BUILD_DIR (build/), RYTMO_ASAN_DIR (build-asan/),
# RYTMO_FUZZ_DIR (build-fuzz/). RYTMO_EXTRA=0 runs only the main tests.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${RYTMO_BUILD_DIR:-$root/build}
asan=${RYTMO_ASAN_DIR:-$root/build-asan}
fuzz=${RYTMO_FUZZ_DIR:-$root/build-fuzz}
jobs=$(nproc)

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

stage "layers (include directions)" "$root/scripts/check-layers.sh"
stage "format (clang-format)" "$root/scripts/check-format.sh"

if stage "build" "$root/scripts/build.sh"; then
    stage "tests" ctest --test-dir "$build" --output-on-failure -j"$jobs" "$@"
else
    skip "tests" "the build failed"
fi

if [[ ${RYTMO_EXTRA:-1} != 0 ]]; then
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
echo "=== Summary ($(($(date +%s) - started)) s on $jobs cores)"
for i in "${!names[@]}"; do
    printf '  %-36s %6s s  %s\n' "${names[$i]}" "${seconds[$i]}" "${results[$i]}"
done
if [[ $failed -ne 0 ]]; then
    echo "test.sh: FAILED"
    exit 1
fi
echo "test.sh: all passed"
