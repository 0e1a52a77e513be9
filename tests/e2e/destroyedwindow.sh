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
require_tools Xvfb xdotool xwininfo iconv openbox xprop cmp

start_xvfb
settings_file "$work/settings.ini"
for wm in none openbox; do
    [[ $wm == openbox ]] && start_wm
    for target in settings "name check" "version box"; do
        case="$target, window manager $wm"
        rm -rf "$program_dir"
        if [[ $target == "name check" ]]; then
            start_program
        else
            start_program "$work/settings.ini"
        fi
        saved() { cat "$program_dir/Rytmo.ini" 2>/dev/null || echo "no settings file"; }
        saved >"$work/before.ini"
        case $target in
            settings)
                click "$menu" "${menu_settings[@]}"
                await '^動作環境$'
                window=$win
                type_into "$window" "${benv_name[@]}" "Suzuki"
                ;;
            "name check")
                click "$menu" "${menu_biorhythm[@]}"
                wait_for 100 count_is 2 "$menu_title" || fail "$case: no name-check message"
                appeared "$menu_title" "$menu"
                window=$win
                ;;
            "version box")
                click "$menu" "${menu_version[@]}"
                await 'について$'
                window=$win
                ;;
        esac

        xdotool windowclose "$window"
        running || fail "$case: the program ended when its window was destroyed"
        # The main menu takes input again: 環境 opens the settings dialog
        # (clicked again while the program may not yet have heard of the
        # destruction).
        env=
        for ((try = 0; try < 20; try++)); do
            click "$menu" "${menu_settings[@]}"
            wait_for 5 shown '^動作環境$' && break
        done
        env=$(visible '^動作環境$' | head -n1)
        [[ -n $env ]] || fail "$case: the main menu takes no input after the window was destroyed"
        click "$env" "${benv_cancel[@]}"
        gone_window "$env" "$case: the settings dialog after Cancel"
        end_program
        saved | cmp -s - "$work/before.ini" || fail "$case: the settings were saved"
        echo "$case: ended as its close box would, the main menu answers"
    done
done
echo "PASS"
