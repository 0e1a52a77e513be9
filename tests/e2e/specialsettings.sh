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
require_tools Xvfb xdotool xwininfo timeout mkfifo truncate

start_xvfb

for kind in fifo fifo-link zero-link directory oversized; do
    rm -rf "$program_dir"
    place_program
    ini=$program_dir/Rytmo.ini
    case $kind in
        fifo) mkfifo "$ini" ;;
        fifo-link) mkfifo "$program_dir/pipe" && ln -s "$program_dir/pipe" "$ini" ;;
        zero-link) ln -s /dev/zero "$ini" ;;
        directory) mkdir "$ini" ;;
        oversized) printf '氏名= 山田\r\n' >"$ini" && truncate -s 5M "$ini" ;;
    esac
    before=$(stat -c '%F %s' "$ini")
    echo "$kind: starting the program"

    # The timeout ends a start-up that hangs, so the test fails, not waits.
    run_program timeout 60 "$program_dir/Rytmo"
    echo "$kind: main menu is up"

    # Read as missing: no name, so バイオリズム gives the name check.
    click "$menu" "${menu_biorhythm[@]}"
    wait_for 100 count_is 2 "$menu_title" \
        || fail "$kind: no name check, so settings were read from Rytmo.ini"
    answer "$menu_title" Return "$menu"

    end_program
    [[ $(stat -c '%F %s' "$ini") == "$before" ]] || fail "$kind: Rytmo.ini was changed"
done
echo "all starts passed"
