#!/usr/bin/env bash
# Messages that name a path of some 3 800 characters, on a 1024 x 768
# screen without and with a window manager: the real program in a folder
# that deep, its Rytmo.ini a directory. The message about it at start and
# the save-failure message of 環境's OK must each lie inside the screen,
# frame included, the path wrapped over lines.
#   longpath.sh PATH/TO/Rytmo
# Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
set -uo pipefail

program=${1:?usage: longpath.sh PATH/TO/Rytmo}
source "$(dirname "$0")/xvfb.sh"
require_tools Xvfb xdotool timeout openbox xprop xwininfo

count_is() { [[ $(visible_count "$2") -eq $1 ]]; }

# inside WINDOW WHAT: the window, with the frame the window manager put
# around it, lies on the screen.
inside() {
    local x y w h left=0 right=0 top=0 bottom=0 extents
    eval "$(xwininfo -id "$1" | awk '
        /Absolute upper-left X/ { print "x=" $4 } /Absolute upper-left Y/ { print "y=" $4 }
        /Width:/ { print "w=" $2 } /Height:/ { print "h=" $2 }')"
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p')
    [[ -n $extents ]] && IFS=', ' read -r left right top bottom <<<"$extents"
    echo "$2: ${w}x${h} at $x,$y, frame $left $right $top $bottom"
    ((x - left >= 0 && y - top >= 0 && x + w + right <= 1024 && y + h + bottom <= 768)) \
        || fail "$2 does not lie inside the 1024 x 768 screen"
    # The path needs some 30 lines at that width.
    ((h > 200)) || fail "$2 is $h pixels high: the path is not wrapped"
}

# The message titled $1 over window $2 lies inside the screen; then it is
# answered.
message_inside() { # title window what
    local box
    wait_for 100 count_is 2 "$1" || fail "$3: not there"
    box=$(visible "$1" | grep -v -x "$2" | head -n1)
    inside "$box" "$3"
    xdotool windowfocus --sync "$box" 2>/dev/null
    xdotool key --clearmodifiers Return
    wait_for 100 count_is 1 "$1" || fail "$3 did not close"
}

start_xvfb
for wm in none openbox; do
    [[ $wm == openbox ]] && start_wm
    dir=$work/$wm
    while ((${#dir} < 3800)); do dir=$dir/$(printf 'a%.0s' {1..250}); done
    mkdir -p "$dir" "$dir/Rytmo.ini"
    cp "$program" "$dir/Rytmo"
    "$dir/Rytmo" >"$work/app.log" 2>&1 &
    app_pid=$!
    wait_for 200 count_is 2 '^バイオリズムと相関図$' || fail "$wm: no message at start"
    menu=$(window_titled '^バイオリズムと相関図$')
    for id in $(visible '^バイオリズムと相関図$'); do
        xwininfo -id "$id" | grep -q "Width: $(px 5550)\$" && menu=$id
    done
    message_inside '^バイオリズムと相関図$' "$menu" "$wm: the message at start"

    click "$menu" 120 1260 1695 735
    env=$(window_titled '^動作環境$')
    [[ -n $env ]] || fail "$wm: the settings dialog did not open"
    click "$env" 3120 120 975 375
    message_inside '^動作環境$' "$env" "$wm: the save-failure message"
    click "$env" 4200 120 975 375
    wait_for 100 gone '^動作環境$' || fail "$wm: Cancel did not close the settings dialog"
    end_program "$menu"
done
echo "PASS"
