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
require_tools Xvfb xdotool xprop openbox timeout iconv

start_xvfb
start_wm

dir=$work/program
mkdir -p "$dir"
cp "$program" "$dir/Rytmo"
printf '氏名= 山田\r\n生年月日= 60/01/01\r\n' | iconv -f UTF-8 -t CP932 >"$dir/Rytmo.ini"
"$dir/Rytmo" >"$work/app.log" 2>&1 &
app_pid=$!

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

menu=$(window_titled '^バイオリズムと相関図$')
[[ -n $menu ]] || fail "main menu window did not appear"
no_maximise "$menu" "main menu"

click "$menu" 120 1260 1695 735
env=$(window_titled '^動作環境$')
[[ -n $env ]] || fail "環境 did not open"
no_maximise "$env" "環境"
click "$env" 4200 120 975 375
wait_for 100 gone '^動作環境$' || fail "環境 did not close on Cancel"

click "$menu" 120 480 1695 735
bioset=$(window_titled '^バイオリズム設定$')
[[ -n $bioset ]] || fail "バイオリズム設定 did not open"
no_maximise "$bioset" "バイオリズム設定"
click "$bioset" 5040 720 855 495
wait_for 100 gone '^バイオリズム設定$' || fail "バイオリズム設定 did not close on Cancel"

end_program "$menu"
echo "PASS"
