#!/usr/bin/env bash
# Runs check-format.sh on a scratch git tree, one case per row, and checks
# its verdict: an unformatted source fails, named with its first differing
# line, whether git tracks it or it is new; ignored files, a build folder's
# generated sources and a deleted tracked file do not count.
#   newsources.sh PATH-TO-check-format.sh PATH-TO-.clang-format
# Exit status: 0 passed, 1 failed, 77 skipped (no git or clang-format).
set -uo pipefail
check=${1:?} style=${2:?}
for tool in git clang-format; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

formatted=$'#include <QString>\n\nint main()\n{\n    return 0;\n}\n'
unformatted=$'#include <QString>\n\nint  main( ) {\n  return 0;\n}\n'

# how the file gets there | file | content (f: formatted, u: not) |
# expected: "pass" or the text the failure must show
cases=(
    'new|core/new.cpp|u|core/new.cpp:3: not formatted: int  main( ) {'
    'new|ui/newlayer/widget.h|u|ui/newlayer/widget.h:3: not formatted: int  main( ) {'
    'added|core/added.cpp|u|core/added.cpp:3: not formatted: int  main( ) {'
    'new|core/new.cpp|f|pass'
    'ignored|core/scratch.cpp|u|pass'
    'build|mybuild/app/Rytmo_autogen/mocs_compilation.cpp|u|pass'
    'deleted|core/old.cpp|f|pass'
)

failed=0
for c in "${cases[@]}"; do
    IFS='|' read -r how file content expected <<<"$c"
    tree=$scratch/tree
    rm -rf "$tree"
    mkdir -p "$tree/core"
    cp "$style" "$tree/.clang-format"
    printf '%s' "$formatted" >"$tree/core/kept.cpp"
    git -C "$tree" init -q
    git -C "$tree" add .clang-format core/kept.cpp
    mkdir -p "$tree/${file%/*}"
    if [[ $content == u ]]; then
        printf '%s' "$unformatted" >"$tree/$file"
    else
        printf '%s' "$formatted" >"$tree/$file"
    fi
    case $how in
    added) git -C "$tree" add "$file" ;;
    ignored) echo "/$file" >"$tree/.gitignore" ;;
    build) : >"$tree/mybuild/CMakeCache.txt" ;;
    deleted) git -C "$tree" add "$file" && rm "$tree/$file" ;;
    esac
    output=$(bash "$check" "$tree" 2>&1)
    status=$?
    if [[ $expected == pass ]]; then
        if [[ $status -ne 0 ]]; then
            echo "FAIL: $how $file was refused:"
            echo "$output"
            failed=1
        fi
    elif [[ $status -eq 0 || $output != *"$expected"* ]]; then
        echo "FAIL: $how $file: status $status, wanted \"$expected\" in:"
        echo "$output"
        failed=1
    fi
done
[[ $failed -eq 0 ]] && echo "PASS"
exit $failed
