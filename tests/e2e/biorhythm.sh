#!/usr/bin/env bash
# The biorhythm chain on the real program: バイオリズム設定 with both views and
# a date it refuses, the person list through "参照" (add, delete, pick, OK;
# the settings file keeps the list), the chart window, its bitmap saved
# through the file chooser, and "終了".
#   biorhythm.sh PATH/TO/Rytmo
# Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
set -uo pipefail

program=${1:?usage: biorhythm.sh PATH/TO/Rytmo}
source "$(dirname "$0")/xvfb.sh"
require_tools Xvfb xdotool xwininfo xmodmap xclip iconv import convert compare identify

# choose_view VIEW: clicks the middle of an option button.
choose_view() {
    local -n option=$1
    click "$bioset" "${option[@]}"
}

# pick_line N: a click on line N of the person list, whose lines are 16
# pixels high in its fixed-pitch font.
pick_line() {
    local row_height=16
    xdotool mousemove --window "$names" 100 $(($(px 540) + row_height * ($1 - 1) + row_height / 2)) click 1
}

open_names() {
    click "$bioset" "${bioset_pick[@]}"
    await '^ネームリスト$'
    names=$win
}

start_xvfb
map_keys 山田花子佐藤
# Person-list entries: a 24-byte name field, a blank, a 10-byte birth date.
settings_file "$work/settings.ini" "Name= 花子                     65/05/05  "
start_program "$work/settings.ini"

dates_of_today

click "$menu" "${menu_biorhythm[@]}"
await '^バイオリズム設定$'
bioset=$win
expect "バイオリズム設定 is not 6030 x 3075 twips" size_is "$bioset" 6030 3075
expect "the name is not the user's own" text_is "$bioset" "${bioset_name[@]}" 山田
expect "the date field does not show today" text_is "$bioset" "${bioset_date[@]}" "$today"

choose_view bioset_month_view
expect "a click on the middle of 指定月 did not show this month" \
    text_is "$bioset" "${bioset_date[@]}" "$this_month"
# A month that does not exist is refused; the dialog stays.
type_into "$bioset" "${bioset_date[@]}" 95/13
click "$bioset" "${bioset_ok[@]}"
answer '^バイオリズム設定$' Return "$bioset"
viewable "$bioset" || fail "バイオリズム設定 closed after a date it cannot read"
choose_view bioset_day_view
expect "a click on the middle of 指定日中心２週間 did not show today" \
    text_is "$bioset" "${bioset_date[@]}" "$today"
type_into "$bioset" "${bioset_date[@]}" 95/07/27

# The person list: the user's own line cannot go; 佐藤 added, 花子 deleted.
open_names
expect "ネームリスト is not 5835 x 5010 twips" size_is "$names" 5835 5010
pick_line 1
click "$names" "${names_delete[@]}"
answer '^削除$' Return
type_into "$names" "${names_name[@]}" 佐藤
type_into "$names" "${names_birthday[@]}" 70/03/03
click "$names" "${names_add[@]}"
pick_line 2
click "$names" "${names_delete[@]}"
click "$names" "${names_ok[@]}"
gone_window "$names" "ネームリスト after ＯＫ"
settings_file "$work/expected.ini" "Name= 佐藤                     70/03/03  "
expect "Rytmo.ini does not hold the edited person list" \
    same_bytes "$program_dir/Rytmo.ini" "$work/expected.ini"
# Nothing was picked after the deletion: the fields stay.
expect "ＯＫ after 削除 handed over a person nobody picked" \
    text_is "$bioset" "${bioset_name[@]}" 山田
# Picking 佐藤, now line 2, hands 佐藤 over.
open_names
pick_line 2
click "$names" "${names_ok[@]}"
gone_window "$names" "ネームリスト after ＯＫ"
expect "the picked name did not arrive" text_is "$bioset" "${bioset_name[@]}" 佐藤
expect "the picked birth date did not arrive" text_is "$bioset" "${bioset_birthday[@]}" 70/03/03

click "$bioset" "${bioset_ok[@]}"
gone_window "$bioset" "バイオリズム設定 after ＯＫ"
await '^バイオリズム$'
chart=$win
expect "バイオリズム is not 9240 x 6735 twips" size_is "$chart" 9240 6735
wait_for 150 gone '^しばらくお待ちください$|^バイオリズムを計算中です$' \
    || fail "the busy panel stayed with the chart"

# The bitmap: the path typed without an extension gets ".bmp"; the picture
# is the chart as shown, in the three cycles' colours.
click "$chart" "${rybio_file[@]}"
open_chooser '^バイオリズムセーブ$' "$data_dir/*.bmp"
choose_path "$data_dir/chart"
answer '^バイオリズム$' Return "$chart"
[[ -s $data_dir/chart.bmp ]] || fail "no chart.bmp was written"
read -r kind size < <(identify -format '%m %wx%h\n' "$data_dir/chart.bmp")
[[ $kind == BMP* && $size == "$(px "${rybio_graph[2]}")x$(px "${rybio_graph[3]}")" ]] \
    || fail "chart.bmp is $kind $size, expected a BMP of the chart's $(px "${rybio_graph[2]}")x$(px "${rybio_graph[3]}")"
for colour in 0000FF 008000 FF0000; do
    (($(pixels "$data_dir/chart.bmp" "$colour") > 100)) || fail "chart.bmp has no line in #$colour"
done
snapshot "$chart" "$work/chart.png"
read -r x y < <(echo "$(px "${rybio_graph[0]}") $(px "${rybio_graph[1]}")")
convert "$work/chart.png" -crop "${size}+$x+$y" +repage "$work/shown.png"
differing=$(compare -metric AE "$data_dir/chart.bmp" "$work/shown.png" null: 2>&1)
[[ $differing == 0 ]] || fail "chart.bmp differs from the chart on screen in $differing pixels"

click "$chart" "${rybio_end[@]}"
gone_window "$chart" "バイオリズム after 終了"
end_program
echo "PASS"
