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
require_tools Xvfb xdotool xwininfo openbox xprop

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
    wait_for 100 count_is 2 "$1" || fail "$3: not there"
    appeared "$1" "$2"
    inside "$win" "$3"
    answer "$1" Return "$2"
}

start_xvfb
for wm in none openbox; do
    [[ $wm == openbox ]] && start_wm
    program_dir=$work/$wm
    while ((${#program_dir} < 3800)); do program_dir=$program_dir/$(printf 'a%.0s' {1..250}); done
    mkdir -p "$program_dir/Rytmo.ini"
    start_program
    message_inside "$menu_title" "$menu" "$wm: the message at start"

    click "$menu" "${menu_settings[@]}"
    await '^動作環境$'
    env=$win
    click "$env" "${benv_ok[@]}"
    message_inside '^動作環境$' "$env" "$wm: the save-failure message"
    click "$env" "${benv_cancel[@]}"
    gone_window "$env" "$wm: the settings dialog after Cancel"
    end_program
done
echo "PASS"
