#!/usr/bin/env bash
# A modal window of the real program destroyed by another program
# (XDestroyWindow, through xdotool windowclose), without and with a window
# manager: 動作環境 with a name typed into it, the name-check message, and
# the version box. The program must end that window as its close box would
# (動作環境 as Cancel: nothing saved) and take input again: 環境 opens the
# settings dialog anew, and 終了 ends the program with status 0.
#   destroyedwindow.sh PATH/TO/Rytmo
# Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
set -uo pipefail

program=${1:?usage: destroyedwindow.sh PATH/TO/Rytmo}
source "$(dirname "$0")/xvfb.sh"
require_tools Xvfb xdotool timeout openbox xprop cmp

title='^バイオリズムと相関図$'
count_is() { [[ $(visible_count "$2") -eq $1 ]]; }

start_xvfb
for wm in none openbox; do
    [[ $wm == openbox ]] && start_wm
    for target in settings "name check" "version box"; do
        case="$target, window manager $wm"
        rm -rf "$work/program"
        if [[ $target == "name check" ]]; then
            start_program "$program"
        else
            start_program "$program" named
        fi
        saved() { cat "$dir/Rytmo.ini" 2>/dev/null || echo "no settings file"; }
        saved >"$work/before.ini"
        case $target in
            settings)
                click "$menu" 120 1260 1695 735
                window=$(window_titled '^動作環境$')
                [[ -n $window ]] && type_into "$window" 2160 630 3015 405 "Suzuki"
                ;;
            "name check")
                click "$menu" 120 480 1695 735
                wait_for 100 count_is 2 "$title"
                window=$(visible "$title" | grep -v -x "$menu" | head -n1)
                ;;
            "version box")
                click "$menu" 4920 60 375 375
                window=$(window_titled 'について$')
                ;;
        esac
        [[ -n $window ]] || fail "$case: the window did not open"

        xdotool windowclose "$window"
        running || fail "$case: the program ended when its window was destroyed"
        # The main menu takes input again: 環境 opens the settings dialog
        # (clicked again while the program may not yet have heard of the
        # destruction).
        env=
        for ((try = 0; try < 20; try++)); do
            click "$menu" 120 1260 1695 735
            wait_for 5 shown '^動作環境$' && break
        done
        env=$(visible '^動作環境$' | head -n1)
        [[ -n $env ]] || fail "$case: the main menu takes no input after the window was destroyed"
        click "$env" 4200 120 975 375
        wait_for 100 gone '^動作環境$' || fail "$case: Cancel did not close the settings dialog"
        end_program "$menu"
        saved | cmp -s - "$work/before.ini" || fail "$case: the settings were saved"
        echo "$case: ended as its close box would, the main menu answers"
    done
done
echo "PASS"
