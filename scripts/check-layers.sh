#!/usr/bin/env bash
# Fails on an #include in the program's sources that points up or sideways
# in the stack of layers, naming file and line. Includes are written from the
# project root ("core/dates.h"), so the folder of the included file is its
# layer; an include without a folder is one of the includer's own files (or a
# generated one beside it).
#
#   check-layers.sh [ROOT]   ROOT defaults to this tree
#
# tests/, bench/ and fuzz/ sit on top of the stack and are not checked.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}

# The one table of allowed directions: each layer and the layers its files
# may include besides their own, lowest first. Keep it in step with the
# link lines of the folders' CMakeLists.txt and with docs/architecture.md.
# app may include core because main() makes the one SharedState.
layers=(core files ui/kit ui/data ui/charts ui/shell app)
declare -A may=(
    [core]=""
    [files]="core"
    [ui/kit]=""
    [ui/data]="core files ui/kit"
    [ui/charts]="core files ui/kit ui/data"
    [ui/shell]="core files ui/kit ui/data ui/charts"
    [app]="core ui/shell"
)

# layer_of PATH: sets layer to the layer a root-relative path lies in, or
# to nothing.
layer_of() {
    local l
    layer=
    for l in "${layers[@]}"; do
        if [[ $1 == "$l"/* ]]; then
            layer=$l
            return
        fi
    done
}

cd "$root"
bad=0
# Every folder under ui/ must be a layer of the table, or its files would
# go unchecked.
for dir in ui/*/; do
    dir=${dir%/}
    layer_of "$dir/x"
    if [[ -d $dir && -z $layer ]]; then
        echo "$dir: not a layer in scripts/check-layers.sh"
        bad=1
    fi
done

pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)"'
# The root is on the include path, so <ui/shell/rytmo.h> would reach a layer
# too; other <…> includes are Qt's and the system's.
angled='^[[:space:]]*#[[:space:]]*include[[:space:]]*<([^>]+)>'
while IFS= read -r -d '' file; do
    layer_of "$file"
    from=$layer
    [[ -n $from ]] || continue
    while IFS=: read -r n line; do
        if [[ $line =~ $pattern ]]; then
            target=${BASH_REMATCH[1]}
            written="\"$target\""
            [[ $target == */* ]] || continue
        elif [[ $line =~ $angled ]]; then
            target=${BASH_REMATCH[1]}
            written="<$target>"
            layer_of "$target"
            [[ -n $layer ]] || continue
        else
            continue
        fi
        # Like the preprocessor: beside the includer first, then the root.
        if [[ $target == .* || -e ${file%/*}/$target ]]; then
            target=${file%/*}/$target
        fi
        if [[ $target == *..* || $target == ./* || $target == */./* ]]; then
            target=$(realpath -m --relative-to=. "$target")
        fi
        layer_of "$target"
        to=$layer
        if [[ $to == "$from" ]]; then
            continue
        fi
        if [[ -z $to ]]; then
            echo "$file:$n: includes $written, which is in no layer"
            bad=1
        elif [[ " ${may[$from]} " != *" $to "* ]]; then
            echo "$file:$n: $from must not include $to ($written)"
            bad=1
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include' "$file")
done < <(find core files ui app -type f \( -name '*.h' -o -name '*.cpp' \) -print0 2>/dev/null | sort -z)

if [[ $bad -ne 0 ]]; then
    echo "check-layers: includes against the direction of the layers (table in scripts/check-layers.sh)"
    exit 1
fi
echo "check-layers: every include points down the layers"
