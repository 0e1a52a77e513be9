#!/usr/bin/env bash
# Starts the real program with a Rytmo.ini that is no settings file: a FIFO
# (which no one writes), a link to a FIFO, a link to /dev/zero, a directory
# and a file over the size the reader takes. Each time the main menu must
# come up as on a first start (the settings read as missing), and 終了 must
# end the program with status 0, leaving the odd Rytmo.ini as it was.
#   specialsettings.sh PATH/TO/Rytmo
# Exit status: 0 passed, 1 failed, 77 skipped (no Xvfb or xdotool).
set -uo pipefail

program=${1:?usage: specialsettings.sh PATH/TO/Rytmo}
source "$(dirname "$0")/xvfb.sh"
require_tools Xvfb xdotool timeout mkfifo truncate

title='^バイオリズムと相関図$'
start_xvfb

for kind in fifo fifo-link zero-link directory oversized; do
    dir=$work/$kind
    mkdir -p "$dir"
    cp "$program" "$dir/Rytmo"
    ini=$dir/Rytmo.ini
    case $kind in
        fifo) mkfifo "$ini" ;;
        fifo-link) mkfifo "$dir/pipe" && ln -s "$dir/pipe" "$ini" ;;
        zero-link) ln -s /dev/zero "$ini" ;;
        directory) mkdir "$ini" ;;
        oversized) printf '氏名= 山田\r\n' >"$ini" && truncate -s 5M "$ini" ;;
    esac
    before=$(stat -c '%F %s' "$ini")

    # The timeout ends a start-up that hangs, so the test fails, not waits.
    timeout 60 "$dir/Rytmo" >"$work/app.log" 2>&1 &
    app_pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name "$title" | head -n1)
    [[ -n $window ]] || fail "$kind: the main menu did not appear"
    echo "$kind: main menu is up"

    # Read as missing: no name, so バイオリズム gives the name check.
    click "$window" 120 480 1695 735
    wait_for 100 eval '[[ $(visible_count "$title") -eq 2 ]]' \
        || fail "$kind: no name check, so settings were read from Rytmo.ini"
    message=$(visible "$title" | grep -v -x "$window" | head -n1)
    xdotool windowfocus --sync "$message" 2>/dev/null
    xdotool key --clearmodifiers Return
    wait_for 100 eval '[[ $(visible_count "$title") -eq 1 ]]' \
        || fail "$kind: the name-check message did not close"

    end_program "$window"
    [[ $(stat -c '%F %s' "$ini") == "$before" ]] || fail "$kind: Rytmo.ini was changed"
done
echo "all starts passed"
