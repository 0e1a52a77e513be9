#!/usr/bin/env bash
# The build folder's compile_commands.json, from which clangd and IDEs take
# each source's flags: every C++ source of the program and its tests has an
# entry, compiled with the tree's root on the include path and as C++20.
#   compilecommands.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=${1:?} source=${2:?}
db=$build/compile_commands.json
[[ -s $db ]] || { echo "FAIL: the build wrote no $db"; exit 1; }

failed=0
while IFS= read -r -d '' file; do
    # CMake writes one entry per source: "command" first, then "file".
    entry=$(grep -B2 -F "\"file\": \"$file\"" "$db")
    if [[ -z $entry ]]; then
        echo "FAIL: no entry for $file"
        failed=1
    elif [[ $entry != *"-I$source "* || $entry != *-std=c++20* ]]; then
        echo "FAIL: $file is not compiled with -I$source and -std=c++20: $entry"
        failed=1
    fi
done < <(find "$source/core" "$source/files" "$source/ui" "$source/app" "$source/tests" \
    -name '*.cpp' -print0)
[[ $failed -eq 0 ]] && echo "PASS"
exit $failed
