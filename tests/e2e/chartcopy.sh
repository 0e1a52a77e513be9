#!/usr/bin/env bash
# Copying a chart on the real program: Ctrl+C in a chart window, and コピー
# of the menu a right click on the chart opens, put the chart on the
# clipboard as an image, pixel for pixel the bitmap file ﾌｧｲﾙ writes, as PNG
# and BMP, without a message. A right click on a button still shows its hint
# and opens no menu; Ctrl+C in a text box copies its text, not the chart.
# The clipboard is read back with xclip, as another program would paste it.
#   chartcopy.sh PATH/TO/Rytmo
# Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
set -uo pipefail

program=${1:?usage: chartcopy.sh PATH/TO/Rytmo}
source "$(dirname "$0")/xvfb.sh"
require_tools Xvfb xdotool xwininfo xclip iconv import convert compare identify

# save_bitmap CHART BUTTON... TITLE NAME: ﾌｧｲﾙ of CHART into $data_dir/NAME.bmp
# through the chooser titled TITLE, and the message that says it was saved.
save_bitmap() {
    local chart=$1 title=$6 name=$7
    click "$chart" "$2" "$3" "$4" "$5"
    open_chooser "^${title}セーブ\$" "$data_dir/*.bmp"
    choose_path "$data_dir/$name"
    answer "^${title}\$" Return "$chart"
    [[ -s $data_dir/$name.bmp ]] || fail "no $name.bmp was written"
}

# clipboard_has_image: an image is offered on the clipboard.
clipboard_has_image() { xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -qx 'image/png'; }

# copied_like BITMAP: the clipboard's PNG and BMP are the bitmap's pixels.
copied_like() {
    local targets kind
    wait_for 100 clipboard_has_image || fail "no image came on the clipboard"
    targets=$(xclip -selection clipboard -t TARGETS -o)
    grep -qx 'image/bmp' <<<"$targets" || fail "the clipboard offers no BMP: $targets"
    for kind in png bmp; do
        xclip -selection clipboard -t "image/$kind" -o >"$work/copied.$kind" \
            || fail "the clipboard's image/$kind could not be read"
        differing=$(compare -metric AE "$1" "$work/copied.$kind" null: 2>&1)
        [[ $differing == 0 ]] || fail "the copied image/$kind differs from ${1##*/} in $differing pixels"
    done
}

# key_to WINDOW KEYS: the keys typed into WINDOW with the focus on it.
key_to() {
    xdotool windowfocus --sync "$1" 2>/dev/null
    xdotool key --clearmodifiers "$2"
}

start_xvfb
map_keys 花子
settings_file "$work/settings.ini"
{
    echo " 12 "
    echo " 5 "
    printf '%s\t' "  ＼" "         No" 1 2 3 4 5 6 7 8 9; echo 10
    printf '%s\t' "  No" "日付＼ｲﾍﾞﾝﾄ" 国語 数学 "" "" "" "" "" "" ""; echo
    printf '%s\t' "   1" 95/04/01 71 60 "" "" "" "" "" "" ""; echo
    printf '%s\t' "   2" 95/05/12 85 75 "" "" "" "" "" "" ""; echo
    printf '%s\t' "   3" 95/06/23 64 92 "" "" "" "" "" "" ""; echo
} | cp932 >"$data_dir/marks.txt"
start_program "$work/settings.ini"
dates_of_today

# バイオリズム: Ctrl+C with the focus on the chart window.
click "$menu" "${menu_biorhythm[@]}"
await '^バイオリズム設定$'
click "$win" "${bioset_ok[@]}"
await '^バイオリズム$'
chart=$win
wait_for 150 gone '^バイオリズムを計算中です$' || fail "the busy panel stayed with the chart"
save_bitmap "$chart" "${rybio_file[@]}" バイオリズム rybio
clear_clipboard
key_to "$chart" ctrl+c
copied_like "$data_dir/rybio.bmp"
expect "copying showed a message" count_is 1 '^バイオリズム$'

# コピー of the chart's menu, picked with the keyboard.
clear_clipboard
read -r x y <<<"$(centre "${rybio_graph[@]}")"
xdotool mousemove --window "$chart" "$x" "$y" click 3
wait_for 100 eval '(($(popups) == 1))' || fail "a right click on the chart opened no menu"
xdotool key --clearmodifiers Down Return
wait_for 100 eval '(($(popups) == 0))' || fail "the menu stayed after コピー"
copied_like "$data_dir/rybio.bmp"
expect "copying showed a message" count_is 1 '^バイオリズム$'

# A right click on ﾌｧｲﾙ shows its hint, and no menu.
click "$chart" "${rybio_file[@]}" 3
await '^ﾌｧｲﾙ$'
hint=$win
(($(popups) == 0)) || fail "a right click on ﾌｧｲﾙ opened a menu"
answer '^ﾌｧｲﾙ$' Return
click "$chart" "${rybio_end[@]}"
gone_window "$chart" "バイオリズム after 終了"

# バイオ－バイオ: Ctrl+C copies the chart; in the date field it copies the
# date's selected text instead.
click "$menu" "${menu_twoperson[@]}"
await '^バイオ－バイオ設定$'
request=$win
type_into "$request" "${boboset_name1[@]}" 花子
type_into "$request" "${boboset_birthday1[@]}" 65/05/05
click "$request" "${boboset_ok[@]}"
await '^バイオ－バイオ$'
chart=$win
wait_for 150 gone '^バイオリズムを計算中です$' || fail "the busy panel stayed with the chart"
save_bitmap "$chart" "${biobio_file[@]}" バイオ－バイオ biobio
clear_clipboard
key_to "$chart" ctrl+c
copied_like "$data_dir/biobio.bmp"
clear_clipboard
click "$chart" "${biobio_date[@]}"
xdotool key --clearmodifiers ctrl+a ctrl+c
wait_for 100 eval '[[ $(xclip -selection clipboard -o 2>/dev/null) == "$today" ]]' \
    || fail "Ctrl+C in the date field did not copy the date $today"
clipboard_has_image && fail "Ctrl+C in the date field copied the chart"
click "$chart" "${biobio_end[@]}"
gone_window "$chart" "バイオ－バイオ after 終了"

# 相関図: a table read from a file, 体力, Ctrl+C.
click "$menu" "${menu_correlation[@]}"
await '^相関データ設定$'
data_window=$win
click "$data_window" "${relset_read[@]}"
open_chooser '^相関データファイル名（読込）$' "$data_dir/*.*"
choose_path "$data_dir/marks.txt"
click "$data_window" "${relset_ok[@]}"
answer '^相関図作成$' Return
gone_window "$data_window" "相関データ設定 after Yes"
await '^相関図$'
chart=$win
wait_for 150 gone '^相関を計算しています$' || fail "the busy panel stayed with the chart"
click "$chart" "${ryrel_physical[@]}"
save_bitmap "$chart" "${ryrel_file[@]}" 相関図 ryrel
clear_clipboard
key_to "$chart" ctrl+c
copied_like "$data_dir/ryrel.bmp"
click "$chart" "${ryrel_end[@]}"
gone_window "$chart" "相関図 after 終了"

end_program
echo "PASS"
