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

# The layers, lowest first. Which layer may include which is not written
# here: it is read from the link lines, so that what compiles and what is
# allowed cannot drift apart. A layer may include the layers its target
# links directly (rytmo_add_layer(...) in its folder's CMakeLists.txt, or
# target_link_libraries of the program in app/); docs/architecture.md's
# table must say the same.
layers=(core files ui/kit ui/data ui/charts ui/shell app)
declare -A target_layer=(
    [rytmo_core]=core [rytmo_files]=files [rytmo_kit]=ui/kit [rytmo_data]=ui/data
    [rytmo_charts]=ui/charts [rytmo_shell]=ui/shell
)
declare -A may=()

# linked_layers FOLDER: the layers the folder's target links, from the first
# rytmo_add_layer( or target_link_libraries( call of its CMakeLists.txt.
linked_layers() {
    local file=$1/CMakeLists.txt call word out=
    [[ -f $file ]] || return 0
    call=$(awk '/^[[:space:]]*(rytmo_add_layer|target_link_libraries)[[:space:]]*\(/ { on = 1 }
                on { print; if (/\)/) exit }' "$file")
    for word in $call; do
        word=${word//[()]/}
        [[ -n ${target_layer[$word]:-} && ${target_layer[$word]} != "$1" ]] || continue
        out+="${target_layer[$word]} "
    done
    echo "${out% }"
}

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
for l in "${layers[@]}"; do
    may[$l]=$(linked_layers "$l")
done

# docs/architecture.md's table: its last column names the layers by their
# last folder (core, files, kit, data, charts, shell); other words (Qt's
# modules, xcb) are not layers.
doc=docs/architecture.md
if [[ -f $doc ]]; then
    for l in "${layers[@]}"; do
        row=$(grep -E "^\| \`$l/\` \|" "$doc" | head -n1)
        if [[ -z $row ]]; then
            echo "$doc: no row for $l in the table of layers"
            bad=1
            continue
        fi
        row=${row%|}
        said=
        for word in $(tr ',' ' ' <<<"${row##*|}"); do
            for t in "${layers[@]}"; do
                [[ ${t##*/} == "$word" ]] && said+="$t "
            done
        done
        said=$(tr ' ' '\n' <<<"$said" | sort | xargs)
        linked=$(tr ' ' '\n' <<<"${may[$l]}" | sort | xargs)
        if [[ $said != "$linked" ]]; then
            echo "$doc: $l may include \"${said:-nothing}\" in the table, its link line says \"${linked:-nothing}\""
            bad=1
        fi
    done
fi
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
    echo "check-layers: includes against the direction of the layers (the link lines of the folders' CMakeLists.txt)"
    exit 1
fi
echo "check-layers: every include points down the layers"
