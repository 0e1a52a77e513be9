#!/usr/bin/env bash
# Enter on a focused button clicks it, as Space does, on the buttons that
# are neither OK nor Cancel of their dialog: the main menu's two picture
# buttons (which show a mark inside their outline while they have the
# focus), 削除 of ネームリスト and ＯＫ / ｷｬﾝｾﾙ of the file chooser.
#   buttonkeys.sh PATH/TO/Rytmo
# Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
set -uo pipefail

program=${1:?usage: buttonkeys.sh PATH/TO/Rytmo}
source "$(dirname "$0")/xvfb.sh"
require_tools Xvfb xdotool xwininfo xmodmap xclip iconv import convert compare

key() { xdotool key --clearmodifiers "$@"; }

# inner_mark NAME WINDOW LEFT TOP WIDTH HEIGHT: the picture of a button,
# without its outermost two pixels (the style's own outline), in
# $work/NAME.png.
inner_mark() {
    local name=$1 x y w h
    x=$(($(px "$3") + 2)) y=$(($(px "$4") + 2)) w=$(($(px "$5") - 4)) h=$(($(px "$6") - 4))
    snapshot "$2" "$work/window.png"
    convert "$work/window.png" -crop "${w}x$h+$x+$y" +repage "$work/$name.png"
}
# How many pixels two such pictures differ in.
differing() { compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1; }

start_xvfb
map_keys 花子
settings_file "$work/settings.ini" "Name= 花子                     65/05/05  "
cp "$(dirname "$program")/Rytmo.Doc" "$program_dir/" || fail "no Rytmo.Doc beside $program"
start_program "$work/settings.ini"

# close_viewer: Escape closes the manual viewer; the main menu is active
# again (there is no window manager here to give it the keys back).
close_viewer() {
    await 'Rytmo\.Doc$'
    key Escape
    wait_for 100 gone 'Rytmo\.Doc$' || fail "the manual viewer did not close on Escape"
    xdotool windowfocus --sync "$menu"
    sleep 0.3
}

# A click on the manual button leaves the focus on it once the viewer is
# closed again; Tab moves it to the version button.
click "$menu" "${menu_manual[@]}"
close_viewer
inner_mark manual_focused "$menu" "${menu_manual[@]}"
inner_mark version_unfocused "$menu" "${menu_version[@]}"
key Tab
sleep 0.3
inner_mark manual_unfocused "$menu" "${menu_manual[@]}"
inner_mark version_focused "$menu" "${menu_version[@]}"
marked=$(differing manual_focused manual_unfocused)
((marked >= 40)) || fail "the manual button shows no focus mark ($marked pixels change inside its outline)"
marked=$(differing version_focused version_unfocused)
((marked >= 40)) || fail "the version button shows no focus mark ($marked pixels change inside its outline)"

key Return
answer 'について$' Return
xdotool windowfocus --sync "$menu"
sleep 0.3
inner_mark version_back "$menu" "${menu_version[@]}"
(($(differing version_back version_focused) == 0)) || fail "the version button lost the focus to its box"
key shift+Tab
sleep 0.3
key Return
close_viewer
echo "picture buttons: marked while focused, clicked by Enter"

# 削除 of ネームリスト: Tab from the list (ＯＫ, Cancel, 削除), then Enter.
click "$menu" "${menu_biorhythm[@]}"
await '^バイオリズム設定$'
bioset=$win
click "$bioset" "${bioset_pick[@]}"
await '^ネームリスト$'
names=$win
row_height=16
pick_line() {
    xdotool mousemove --window "$names" 100 $(($(px 540) + row_height * ($1 - 1) + row_height / 2)) click 1
}
pick_line 1
key Tab Tab Tab Return
answer '^削除$' Return
pick_line 2
key Tab Tab Tab Return
click "$names" "${names_ok[@]}"
gone_window "$names" "ネームリスト after ＯＫ"
settings_file "$work/expected.ini"
expect "Enter on 削除 did not delete 花子" same_bytes "$program_dir/Rytmo.ini" "$work/expected.ini"
click "$bioset" "${bioset_cancel[@]}"
gone_window "$bioset" "バイオリズム設定 after Cancel"
echo "削除: clicked by Enter"

# The file chooser: ＯＫ and ｷｬﾝｾﾙ before the path box in the Tab order.
click "$menu" "${menu_settings[@]}"
await '^動作環境$'
env=$win
mkdir -p "$data_dir/chosen" "$data_dir/other"
click "$env" "${benv_datadir_button[@]}"
await '^データディレクトリ名$'
chooser=$win
type_into "$chooser" "${chooser_fullpath[@]}" "$data_dir/chosen/*.*"
key shift+Tab shift+Tab Return
gone_window "$chooser" "the chooser after Enter on ＯＫ"
expect "Enter on ＯＫ did not hand the directory over" \
    text_is "$env" "${benv_datadir[@]}" "$data_dir/chosen/"
click "$env" "${benv_datadir_button[@]}"
await '^データディレクトリ名$'
chooser=$win
type_into "$chooser" "${chooser_fullpath[@]}" "$data_dir/other/*.*"
key shift+Tab Return
gone_window "$chooser" "the chooser after Enter on ｷｬﾝｾﾙ"
expect "Enter on ｷｬﾝｾﾙ handed a directory over" \
    text_is "$env" "${benv_datadir[@]}" "$data_dir/chosen/"
click "$env" "${benv_cancel[@]}"
gone_window "$env" "動作環境 after Cancel"
echo "file chooser: ＯＫ and ｷｬﾝｾﾙ clicked by Enter"

end_program
echo "PASS"
