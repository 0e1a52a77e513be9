#!/usr/bin/env bash
# The real program run from where it is installed, its manual missing, as
# root: the package's /usr/bin and the bin/ folder of the prefix the build
# installs to. Nothing is installed: in a mount namespace of its own (gone
# with the program) a scratch folder holding the program is mounted over
# that folder, and an empty one over share/rytmo beside it. Whatever lies
# beside the program or is missing there, its settings are the user's:
# 環境's OK writes $XDG_CONFIG_HOME/rytmo/Rytmo.ini (~/.config/rytmo when
# XDG_CONFIG_HOME is relative), never beside the program, and a Rytmo.ini
# found beside it is neither read nor written.
#   installed.sh PATH/TO/Rytmo BINDIR...
# Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing, or no
# mount namespace may be made).
set -uo pipefail

program=${1:?usage: installed.sh PATH/TO/Rytmo BINDIR...}
shift
source "$(dirname "$0")/xvfb.sh"
require_tools Xvfb xdotool xwininfo unshare iconv

if [[ $(id -u) -eq 0 ]]; then
    namespace=(unshare --mount --propagation private)
else
    namespace=(unshare --mount --propagation private --map-root-user)
fi
"${namespace[@]}" true 2>/dev/null || {
    echo "SKIP: no mount namespace may be made here"
    exit 77
}
start_xvfb

# run BINDIR NAME: the program as BINDIR/NAME, in the working folder $work.
run() { # bindir name
    local bindir=$1 name=$2 share
    share=$(dirname "$bindir")/share/rytmo
    run_program "${namespace[@]}" sh -c '
        mount --bind "$1" "$2" || exit 3
        if [ -d "$3" ]; then mount --bind "$4" "$3" || exit 3; fi
        cd "$5" && exec "$2/$6"' sh "$work/bin" "$bindir" "$share" "$work/empty" "$work" "$name"
}

for bindir in "$@"; do
    for row in "nothing beside" "a Rytmo.ini beside" "XDG_CONFIG_HOME relative"; do
        case="$bindir, $row"
        rm -rf "$work/bin" "$work/empty" "$work/home" "$work/config" "$work/rel"
        mkdir -p "$work/bin" "$work/empty" "$work/home"
        name=Rytmo
        [[ $bindir == /usr/bin ]] && name=rytmo
        cp "$program" "$work/bin/$name"
        if [[ $row == "a Rytmo.ini beside" ]]; then
            printf '氏名= 前の人\r\n生年月日= 50/05/05\r\n' | iconv -f UTF-8 -t CP932 >"$work/bin/Rytmo.ini"
            cp "$work/bin/Rytmo.ini" "$work/beside.ini"
        fi
        if [[ $row == "XDG_CONFIG_HOME relative" ]]; then
            config=rel/cfg
            expected=$work/home/.config/rytmo/Rytmo.ini
        else
            config=$work/config
            expected=$work/config/rytmo/Rytmo.ini
        fi
        HOME=$work/home XDG_CONFIG_HOME=$config run "$bindir" "$name"

        # Nothing was read from beside the program: the name check asks.
        click "$menu" "${menu_biorhythm[@]}"
        wait_for 100 count_is 2 "$menu_title" \
            || fail "$case: no name check, so settings were read from beside the program"
        answer "$menu_title" Return "$menu"

        settings_ok Suzuki 60/01/01
        end_program

        [[ -f $expected ]] || fail "$case: no settings in $expected"
        iconv -f CP932 -t UTF-8 "$expected" | grep -q '^氏名= Suzuki' \
            || fail "$case: $expected does not hold the typed name"
        if [[ $row == "a Rytmo.ini beside" ]]; then
            cmp -s "$work/bin/Rytmo.ini" "$work/beside.ini" || fail "$case: the Rytmo.ini beside was changed"
            [[ $(ls -A "$work/bin") == $'Rytmo.ini\n'"$name" || $(ls -A "$work/bin") == "$name"$'\nRytmo.ini' ]] \
                || fail "$case: files were written beside the program: $(ls -A "$work/bin")"
        else
            [[ $(ls -A "$work/bin") == "$name" ]] \
                || fail "$case: files were written beside the program: $(ls -A "$work/bin")"
        fi
        [[ ! -e $work/rel ]] || fail "$case: a relative XDG_CONFIG_HOME was used"
        echo "$case: settings in $expected only"
    done
done
echo "PASS"
