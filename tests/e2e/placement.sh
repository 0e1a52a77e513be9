#!/usr/bin/env bash
# Every window of the real program opens centred on the screen: without a
# window manager the window itself, exactly; under one (openbox) the window
# with the frame the window manager puts around it, and where it first
# appears, so it never jumps there afterwards. The correlation data window
# centres itself again when 入力 grows it.
#   placement.sh PATH/TO/Rytmo
# Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
set -uo pipefail

program=${1:?usage: placement.sh PATH/TO/Rytmo}
source "$(dirname "$0")/xvfb.sh"
require_tools Xvfb xdotool xwininfo iconv openbox xprop

screen_width=1024
screen_height=768

# frame WINDOW: "left top width height" of the window with its frame (the
# window alone when nothing frames it).
frame() {
    local x y w h l=0 r=0 t=0 b=0 extents
    read -r x y w h < <(xwininfo -id "$1" | awk '
        /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }')
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ',')
    [[ -n $extents ]] && read -r l r t b <<<"$extents"
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}
framed() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q ' = '; }

# centred WINDOW NAME: the frame lies at (screen - frame) / 2 on both axes,
# once the window manager (if any) has framed it, and stays there.
centred() {
    local x y w h x2 y2
    [[ -z $wm_pid ]] || wait_for 100 framed "$1" || fail "$2: the window manager did not frame it"
    read -r x y w h < <(frame "$1")
    (( x == (screen_width - w) / 2 && y == (screen_height - h) / 2 )) \
        || fail "$2$where: ${w}x$h at ($x,$y), centred is ($(((screen_width - w) / 2)),$(((screen_height - h) / 2)))"
    sleep 0.5
    read -r x2 y2 w h < <(frame "$1")
    (( x2 == x && y2 == y )) || fail "$2$where: moved from ($x,$y) to ($x2,$y2) after it appeared"
    echo "$2$where: ${w}x$h at ($x,$y)"
}

# opened WINDOW LEFT TOP WIDTH HEIGHT TITLE: a click on a control of WINDOW
# opens the window TITLE ($win), which must be centred.
opened() {
    click "$1" "$2" "$3" "$4" "$5"
    await "^$6\$"
    centred "$win" "$6"
}
# closed_by WINDOW LEFT TOP WIDTH HEIGHT: a click on a control closes it.
closed_by() {
    click "$1" "$2" "$3" "$4" "$5"
    gone_window "$1" "a window after a click on its button"
}

# The windows, opened and closed as a user does.
every_window() {
    start_program "$work/settings.ini"
    centred "$menu" "main menu"

    opened "$menu" "${menu_biorhythm[@]}" バイオリズム設定
    local bioset=$win
    opened "$bioset" "${bioset_pick[@]}" ネームリスト
    closed_by "$win" "${names_cancel[@]}"
    click "$bioset" "${bioset_ok[@]}"
    await '^バイオリズム$'
    centred "$win" "バイオリズム"
    closed_by "$win" "${rybio_end[@]}"

    opened "$menu" "${menu_settings[@]}" 動作環境
    closed_by "$win" "${benv_cancel[@]}"

    opened "$menu" "${menu_correlation[@]}" 相関データ設定
    click "$win" "${relset_input[@]}"
    wait_for 100 size_is "$win" 9500 8000 >/dev/null || fail "入力 did not grow 相関データ設定"
    centred "$win" "相関データ設定 after 入力"
    closed_by "$win" "${relset_end[@]}"

    end_program
}

start_xvfb
settings_file "$work/settings.ini"
where=" (no window manager)"
every_window
start_wm
# As on a desktop, where the window manager is up long before the program.
wait_for 100 eval "xprop -root _NET_SUPPORTED | grep -q _NET_REQUEST_FRAME_EXTENTS" \
    || fail "openbox offers no _NET_REQUEST_FRAME_EXTENTS"
where=" (openbox)"
every_window
echo "PASS"
