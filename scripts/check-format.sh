#!/usr/bin/env bash
# Fails, naming each file, when a C++ source differs from the committed
# .clang-format. Debian 12's clang-format (14) is the one the tree is
# formatted with; another version may lay some lines out differently.
#
#   check-format.sh [ROOT]   ROOT defaults to this tree
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

command -v clang-format >/dev/null || { echo "check-format: clang-format is not installed"; exit 1; }

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
    mapfile -t files < <(find core files ui app tests bench fuzz -name '*.cpp' -o -name '*.h' | sort)
fi

bad=()
for f in "${files[@]}"; do
    clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if ((${#bad[@]})); then
    printf 'check-format: not formatted (clang-format -i FILE): %s\n' "${bad[@]}"
    exit 1
fi
echo "check-format: ${#files[@]} files formatted"
