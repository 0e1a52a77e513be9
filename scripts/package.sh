#!/usr/bin/env bash
# Builds the Debian package rytmo_<version>_amd64.deb into DIR (default: the
# current folder) from build/ (or $RYTMO_BUILD_DIR), configuring and building
# that tree first when needed. Install the result with
#   apt install ./rytmo_<version>_amd64.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${RYTMO_BUILD_DIR:-$root/build}
out=$(mkdir -p "${1:-.}" && cd "${1:-.}" && pwd)

if [[ ! -f $build/CMakeCache.txt ]]; then
    RYTMO_BUILD_DIR=$build "$root/scripts/build.sh"
else
    if grep -qx 'RYTMO_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
        echo "package.sh: $build is a sanitizer build; package from a plain one" >&2
        exit 1
    fi
    cmake --build "$build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
fi

staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$staging" >"$staging/cpack.log" 2>&1 \
    || { cat "$staging/cpack.log" >&2; exit 1; }
deb=$(find "$staging" -maxdepth 1 -name 'rytmo_*.deb')
[[ -n $deb ]] || { cat "$staging/cpack.log" >&2; echo "package.sh: no package was made" >&2; exit 1; }
mv "$deb" "$out/"
echo "$out/$(basename "$deb")"
