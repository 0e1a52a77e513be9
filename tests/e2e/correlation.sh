#!/usr/bin/env bash
# The correlation chain on the real program: 相関データ設定 typed with Enter
# from cell to cell and saved ("登録", compared byte for byte), a saved file
# read back through the chooser with a pattern typed into ﾌｧｲﾙの種類, the
# golf program's score files imported, "ＯＫ" with its question (No, then
# Yes), the chart window and its three cycle buttons, and "終了".
#   correlation.sh PATH/TO/Rytmo PATH/TO/scorefiles
# Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
set -uo pipefail

program=${1:?usage: correlation.sh PATH/TO/Rytmo PATH/TO/scorefiles}
scorefiles=${2:?usage: correlation.sh PATH/TO/Rytmo PATH/TO/scorefiles}
source "$(dirname "$0")/xvfb.sh"
require_tools Xvfb xdotool xwininfo xmodmap xclip iconv import convert

# The chart area of 相関図, a little inside its border.
chart_area() {
    snapshot "$chart" "$work/window.png"
    convert "$work/window.png" -crop "$(($(px "${ryrel_graph[2]}") - 8))x$(($(px "${ryrel_graph[3]}") - 8))+$(($(px "${ryrel_graph[0]}") + 4))+$(($(px "${ryrel_graph[1]}") + 4))" \
        +repage "$work/area.png"
}
# drawn_in HEX NOT...: the chart area shows points in the colour HEX and
# nothing in the colours NOT.
drawn_in() {
    local colour
    chart_area
    (($(pixels "$work/area.png" "$1") > 30)) || return 1
    shift
    for colour in "$@"; do
        (($(pixels "$work/area.png" "$colour") == 0)) || return 1
    done
}

start_xvfb
map_keys 数学英語
settings_file "$work/settings.ini"
# A file saved earlier (12 columns, 8 rows), and a file the pattern hides.
{
    echo " 12 "
    echo " 8 "
    table_row "  ＼" "         No" "${column_numbers[@]}"
    table_row "  No" "日付＼ｲﾍﾞﾝﾄ" 国語
    for n in 1 2 3 4 5 6; do table_row "   $n" "95/04/0$n" "7$n"; done
} | cp932 >"$data_dir/older.txt"
echo "not a table" >"$data_dir/a.dat"
mkdir -p "$work/scorvel"
"$scorefiles" "$work/scorvel" || fail "the score files could not be written"
start_program "$work/settings.ini"

click "$menu" "${menu_correlation[@]}"
await '^相関データ設定$'
data_window=$win
expect "相関データ設定 is not 6000 x 3315 twips" size_is "$data_window" 6000 3315

# 入力: 12 x 12 cells, the window as large as it may grow (9500 x 8000).
click "$data_window" "${relset_input[@]}"
wait_for 100 size_is "$data_window" 9500 8000 >/dev/null || fail "入力 did not grow 相関データ設定 to 9500 x 8000 twips"
# Enter moves along the event names, from a column without a name to the
# next row's date, and from a row's last named event to its next column.
for typed in 数学 英語 "" 95/07/27 80 70 "" 95/08/10 60 90 ""; do
    [[ -n $typed ]] && xdotool type --delay 20 "$typed"
    xdotool key --clearmodifiers Return
done
save_table "$data_window" typed.txt
{
    echo " 12 "
    echo " 12 "
    table_row "  ＼" "         No" "${column_numbers[@]}"
    table_row "  No" "日付＼ｲﾍﾞﾝﾄ" 数学 英語
    table_row "   1" 95/07/27 80 70
    table_row "   2" 95/08/10 60 90
    for n in 3 4 5 6 7 8 9; do table_row "   $n"; done
    table_row "  10"
} | cp932 >"$work/typed.txt"
expect "the typed table was not saved as typed" same_bytes "$data_dir/typed.txt" "$work/typed.txt"

# 読込: "*.txt" typed into ﾌｧｲﾙの種類 with Enter shows only the tables, the
# first of which is then clicked.
click "$data_window" "${relset_read[@]}"
open_chooser '^相関データファイル名（読込）$' "$data_dir/*.*"
type_into "$chooser" "${chooser_pattern[@]}" '*.txt'
xdotool key --clearmodifiers Return
expect "Enter in ﾌｧｲﾙの種類 did not set the full path to the pattern" \
    text_is "$chooser" "${chooser_fullpath[@]}" "$data_dir/*.txt"
xdotool mousemove --window "$chooser" \
    $(($(px "${chooser_files[0]}") + 40)) $(($(px "${chooser_files[1]}") + 8)) click 1
expect "the first file the pattern shows is not older.txt" \
    text_is "$chooser" "${chooser_fullpath[@]}" "$data_dir/older.txt"
click "$chooser" "${chooser_ok[@]}"
gone_window "$chooser" "the file chooser"
wait_for 100 size_is "$data_window" 9500 7735 >/dev/null || fail "older.txt (8 rows) did not size the table"
save_table "$data_window" again.txt
expect "older.txt did not read back as it was" same_bytes "$data_dir/again.txt" "$data_dir/older.txt"

# The golf program's score files: three rounds (a record without a round
# between them), each scaled to 72.
click "$data_window" "${relset_scorvel[@]}"
click "$data_window" "${relset_read[@]}"
open_chooser '^Vorna･Qesti ﾃﾞｨﾚｸﾄﾘ名（読込）$' "$data_dir/*.dat"
choose_path "$work/scorvel/*.dat"
wait_for 100 size_is "$data_window" 9500 6630 >/dev/null || fail "the import (5 rows) did not size the table"
save_table "$data_window" golf.txt
golf_table >"$work/golf.txt"
expect "the imported rounds are not as the score files hold them" \
    same_bytes "$data_dir/golf.txt" "$work/golf.txt"

# ＯＫ asks first: No keeps the window, Yes opens the chart.
click "$data_window" "${relset_ok[@]}"
answer '^相関図作成$' Escape
viewable "$data_window" || fail "No to the question closed 相関データ設定"
click "$data_window" "${relset_ok[@]}"
answer '^相関図作成$' Return
gone_window "$data_window" "相関データ設定 after Yes"

await '^相関図$'
chart=$win
expect "相関図 is not 9210 x 6765 twips" size_is "$chart" 9210 6765
wait_for 150 gone '^相関を計算しています$' || fail "the busy panel stayed with the chart"
chart_area
(($(pixels "$work/area.png" 0000FF) + $(pixels "$work/area.png" FF0000) == 0)) \
    || fail "a chart is drawn before a cycle was picked"
# Each cycle draws in its own colour, and nothing of the one before stays.
click "$chart" "${ryrel_physical[@]}"
wait_for 100 drawn_in 0000FF 008000 FF0000 || fail "体力 did not draw the events in blue"
click "$chart" "${ryrel_emotional[@]}"
wait_for 100 drawn_in 008000 0000FF FF0000 || fail "感情 did not draw the events in green alone"
click "$chart" "${ryrel_intellectual[@]}"
wait_for 100 drawn_in FF0000 0000FF 008000 || fail "知性 did not draw the events in red alone"

click "$chart" "${ryrel_end[@]}"
gone_window "$chart" "相関図 after 終了"
end_program
echo "PASS"
