#!/usr/bin/env bash
# What the window manager offers on the real program's fixed-size windows:
# no maximise, as openbox reports it (_NET_WM_ALLOWED_ACTIONS) and as the
# program asks for it (_MOTIF_WM_HINTS, read by every window manager that
# honours them). The busy panel has its own test (e2e_busyframe).
#   windowframes.sh PATH/TO/Rytmo
# Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
set -uo pipefail

program=${1:?usage: windowframes.sh PATH/TO/Rytmo}
source "$(dirname "$0")/xvfb.sh"
require_tools Xvfb xdotool xwininfo xprop openbox iconv

start_xvfb
start_wm

settings_file "$work/settings.ini"
start_program "$work/settings.ini"

# The window manager's allowed actions, once it has framed the window.
allowed() { xprop -id "$1" _NET_WM_ALLOWED_ACTIONS 2>/dev/null | grep ' = '; }
# Field $2 (1 flags, 2 functions, 3 decorations) of the Motif hints.
motif() { xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.* = //p' | cut -d, -f"$2" | tr -d ' '; }

no_maximise() {
    local window=$1 name=$2 actions functions decorations
    wait_for 100 allowed "$window" || fail "$name: the window manager set no allowed actions"
    actions=$(allowed "$window")
    [[ $actions != *MAXIMIZE* ]] || fail "$name offers maximise: $actions"
    [[ $actions == *_NET_WM_ACTION_CLOSE* ]] || fail "$name lost its close box: $actions"
    functions=$(motif "$window" 2)
    decorations=$(motif "$window" 3)
    [[ -n $functions && -n $decorations ]] || fail "$name has no Motif hints"
    (( (functions & 0x10) == 0 )) || fail "$name asks for the maximise function ($functions)"
    (( (decorations & 0x40) == 0 )) || fail "$name asks for a maximise button ($decorations)"
    (( (functions & 0x20) != 0 )) || fail "$name asks for no close function ($functions)"
    echo "$name: no maximise"
}

# A dialog opened by the main-menu button at $2..$5, captioned $1, closed
# again by its Cancel at $6..$9.
dialog_offers_no_maximise() { # caption button(4) cancel(4)
    local dialog
    click "$menu" "$2" "$3" "$4" "$5"
    await "^$1\$"
    dialog=$win
    no_maximise "$dialog" "$1"
    click "$dialog" "$6" "$7" "$8" "$9"
    gone_window "$dialog" "$1 after Cancel"
}

no_maximise "$menu" "main menu"
dialog_offers_no_maximise 動作環境 "${menu_settings[@]}" 4200 120 975 375
dialog_offers_no_maximise バイオリズム設定 "${menu_biorhythm[@]}" 5040 720 855 495

end_program
echo "PASS"
