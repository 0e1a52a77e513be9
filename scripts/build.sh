#!/usr/bin/env bash
# Configures and builds into build/ (or $RYTMO_BUILD_DIR); arguments go to
# the configure step. A new folder builds RelWithDebInfo; a type given once
# (-DCMAKE_BUILD_TYPE=Debug) stays with its folder. CMAKE_BUILD_PARALLEL_LEVEL
# sets the number of compile jobs (default: one per core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${RYTMO_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" "$@" >/dev/null
cmake --build "$build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
