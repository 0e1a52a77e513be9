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

    opened "$menu" 120 480 1695 735 バイオリズム設定
    local bioset=$win
    opened "$bioset" 4080 540 735 795 ネームリスト
    closed_by "$win" 4920 660 855 435 # Cancel
    click "$bioset" 5040 120 855 495  # ＯＫ
    await '^バイオリズム$'
    centred "$win" "バイオリズム"
    closed_by "$win" 8400 2100 735 435 # 終了

    opened "$menu" 120 1260 1695 735 動作環境
    closed_by "$win" 4200 120 975 375 # Cancel

    opened "$menu" 1920 480 1695 735 相関データ設定
    click "$win" 120 1680 615 435 # 入力
    wait_for 100 size_is "$win" 9500 8000 >/dev/null || fail "入力 did not grow 相関データ設定"
    centred "$win" "相関データ設定 after 入力"
    closed_by "$win" 4920 660 855 435 # Cancel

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
