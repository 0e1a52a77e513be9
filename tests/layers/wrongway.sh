#!/usr/bin/env bash
# Runs check-layers.sh on a scratch tree with one include per case and checks
# its verdict: a wrong-way include fails, naming the file and line; an
# include down the stack passes. The scratch tree has this tree's link lines
# and architecture page, which say what may include what; the last cases
# change those.
#   wrongway.sh PATH-TO-check-layers.sh
set -uo pipefail
check=$1
source_root=$(cd "$(dirname "$check")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# file | include (quoted unless written <…>) | expected: "pass" or the text
# the failure must show
cases=(
    'ui/kit/hintbutton.h|ui/shell/rytmo.h|ui/kit/hintbutton.h:3: ui/kit must not include ui/shell'
    'ui/kit/twips.cpp|../shell/rytmo.h|ui/kit/twips.cpp:3: ui/kit must not include ui/shell'
    'ui/kit/twips.cpp|core/dates.h|ui/kit/twips.cpp:3: ui/kit must not include core'
    'core/dates.cpp|files/scoreimport.h|core/dates.cpp:3: core must not include files'
    'core/dates.h|ui/kit/twips.h|core/dates.h:3: core must not include ui/kit'
    'files/scoreimport.cpp|ui/data/bnamelst.h|files/scoreimport.cpp:3: files must not include ui/data'
    'ui/data/bnamelst.cpp|ui/charts/chartview.h|ui/data/bnamelst.cpp:3: ui/data must not include ui/charts'
    'ui/charts/rybio.cpp|ui/shell/onway.h|ui/charts/rybio.cpp:3: ui/charts must not include ui/shell'
    'ui/shell/rytmo.cpp|app/main.h|ui/shell/rytmo.cpp:3: ui/shell must not include app'
    'app/main.cpp|ui/charts/chartview.h|app/main.cpp:3: app must not include ui/charts'
    'ui/data/getfile.cpp|tests/support/testsupport.h|ui/data/getfile.cpp:3: includes "tests/support/testsupport.h", which is in no layer'
    'ui/extra/thing.h|core/dates.h|ui/extra: not a layer'
    'ui/kit/twips.h|<ui/shell/rytmo.h>|ui/kit/twips.h:3: ui/kit must not include ui/shell'
    'core/dates.h|ui/kit/../../ui/kit/twips.h|core/dates.h:3: core must not include ui/kit'
    'ui/charts/rybio.cpp|ui/data/bnamelst.h|pass'
    'ui/shell/rytmo.cpp|ui/kit/panel3d.h|pass'
    'files/scoreimport.cpp|core/textfile.h|pass'
    'app/main.cpp|ui/shell/rytmo.h|pass'
    'app/main.cpp|core/sharedstate.h|pass'
    'ui/kit/twips.cpp|ui/kit/twips.h|pass'
    'ui/kit/twips.cpp|sub/local.h|pass'
    'ui/kit/twips.cpp|<QtWidgets/QWidget>|pass'
    'ui/charts/chartview.h|<core/dates.h>|pass'
    # Allowed only where the link line links it: charts does not link files.
    'ui/charts/ryrel.cpp|files/scoreimport.h|ui/charts/ryrel.cpp:3: ui/charts must not include files'
    'ui/data/ryrelset.cpp|files/scoreimport.h|pass'
)

# A scratch tree with the link lines and the architecture page, and one file.
make_tree() { # tree file include
    rm -rf "$1"
    mkdir -p "$1"
    (cd "$source_root" && find core files ui app -name CMakeLists.txt -print0 \
        | xargs -0 cp --parents -t "$1")
    mkdir -p "$1/docs" "$1/${2%/*}" "$1/ui/kit/sub"
    cp "$source_root/docs/architecture.md" "$1/docs/"
    printf '#pragma once\n\n#include %s\n#include <QString>\n' "$3" >"$1/$2"
    : >"$1/ui/kit/sub/local.h"
}

failed=0
for c in "${cases[@]}"; do
    IFS='|' read -r file include expected <<<"$c"
    tree=$scratch/tree
    [[ $include == \<* ]] || include="\"$include\""
    make_tree "$tree" "$file" "$include"
    output=$(bash "$check" "$tree" 2>&1)
    status=$?
    if [[ $expected == pass ]]; then
        if [[ $status -ne 0 ]]; then
            echo "FAIL: $file including $include was refused:"
            echo "$output"
            failed=1
        fi
    elif [[ $status -eq 0 || $output != *"$expected"* ]]; then
        echo "FAIL: $file including $include: status $status, wanted \"$expected\" in:"
        echo "$output"
        failed=1
    fi
done
# The link lines decide: data without its link to files may not include it.
tree=$scratch/tree
make_tree "$tree" ui/data/ryrelset.cpp '"files/scoreimport.h"'
sed -i 's/ rytmo_files//' "$tree/ui/data/CMakeLists.txt"
output=$(bash "$check" "$tree" 2>&1)
if [[ $? -eq 0 || $output != *"ui/data/ryrelset.cpp:3: ui/data must not include files"* ]]; then
    echo "FAIL: an include of a layer the link line does not link was taken:"
    echo "$output"
    failed=1
fi
# The architecture page must say what the link lines say.
make_tree "$tree" ui/kit/twips.h '<QString>'
sed -i 's/^\(| `ui\/charts\/` .*\)| core, kit, data |$/\1| core, files, kit, data |/' "$tree/docs/architecture.md"
output=$(bash "$check" "$tree" 2>&1)
if [[ $? -eq 0 || $output != *'ui/charts may include "core files ui/data ui/kit" in the table'* ]]; then
    echo "FAIL: an architecture page that disagrees with the link lines passed:"
    echo "$output"
    failed=1
fi

if [[ $failed -eq 0 ]]; then
    echo "wrongway: all ${#cases[@]} cases and the two table cases gave the expected verdict"
fi
exit $failed
