#!/usr/bin/env bash
# Fails, naming each file and its first line that differs, when a C++ source
# differs from the committed .clang-format. Debian 12's clang-format (14) is
# the one the tree is formatted with; another version may lay some lines out
# differently. In a git tree it checks the files git tracks and the new ones
# it would track (untracked and not ignored), but not the sources CMake
# generates in a build folder inside the tree.
#
#   check-format.sh [ROOT]   ROOT defaults to this tree
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

command -v clang-format >/dev/null || { echo "check-format: clang-format is not installed"; exit 1; }

# in_build_folder FILE: true when a folder above FILE holds a CMakeCache.txt.
in_build_folder() {
    local dir=${1%/*}
    [[ $dir != "$1" ]] || return 1
    while [[ -n $dir && $dir != . ]]; do
        [[ -f $dir/CMakeCache.txt ]] && return 0
        [[ $dir == */* ]] || break
        dir=${dir%/*}
    done
    return 1
}

files=()
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    while IFS= read -r f; do
        # A tracked file deleted in the working tree is not a source any more.
        [[ -f $f ]] || continue
        files+=("$f")
    done < <(git ls-files --cached -- '*.cpp' '*.h' | sort -u)
    while IFS= read -r f; do
        in_build_folder "$f" || files+=("$f")
    done < <(git ls-files --others --exclude-standard -- '*.cpp' '*.h')
else
    mapfile -t files < <(find core files ui app tests bench fuzz -name '*.cpp' -o -name '*.h' | sort)
fi

bad=0
for f in "${files[@]}"; do
    # clang-format's first complaint gives the line and, below it, its text.
    if ! report=$(clang-format --dry-run -Werror "$f" 2>&1); then
        first=$(grep -m1 -E ':[0-9]+:[0-9]+: ' <<<"$report" || true)
        if [[ $first =~ :([0-9]+):[0-9]+:\  ]]; then
            line=${BASH_REMATCH[1]}
            echo "$f:$line: not formatted: $(sed -n "${line}p" "$f")"
        else
            echo "$f: not formatted: $report"
        fi
        bad=1
    fi
done
if [[ $bad -ne 0 ]]; then
    echo "check-format: files not formatted; clang-format -i FILE... formats them"
    exit 1
fi
echo "check-format: ${#files[@]} files formatted"
