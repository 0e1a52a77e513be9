#!/usr/bin/env bash
# BioSet's 3-D option buttons take a click anywhere in their area, on the
# real program under a window manager. Each click lands in the right part
# of the option, away from its indicator and caption; a date field that
# only the other view reads shows whether the view changed: the chart
# opens, or the dialog refuses the date.
#   optionbuttons.sh PATH/TO/Rytmo
# Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
set -uo pipefail

program=${1:?usage: optionbuttons.sh PATH/TO/Rytmo}
source "$(dirname "$0")/xvfb.sh"
require_tools Xvfb xdotool xwininfo xprop openbox iconv

start_xvfb
start_wm

settings_file "$work/settings.ini"
start_program "$work/settings.ini"

# Controls of BioSet in its window's twips (those in 表示期間 moved by the
# frame's own left 240, top 1620).
opt_left=360
opt_top=(1920 2400)
opt_width=2655
opt_height=435

open_bioset() {
    click "$menu" "${menu_biorhythm[@]}"
    await '^バイオリズム設定$'
    bioset=$win
}
# A click on option $1 at $2 twips from its left edge.
click_option() {
    xdotool mousemove --window "$bioset" "$(px $((opt_left + $2)))" \
        "$(px $((${opt_top[$1]} + opt_height / 2)))" click 1
}
type_date() { type_into "$bioset" "${bioset_date[@]}" "$1"; }
# ＯＫ must open the chart; 終了 closes it again.
ok_opens_chart() {
    click "$bioset" "${bioset_ok[@]}"
    wait_for 100 appeared '^バイオリズム$' \
        || fail "$1: no chart after ＯＫ (the date was refused: the option did not take the click)"
    local chart=$win
    click "$chart" "${rybio_end[@]}"
    gone_window "$chart" "the chart after 終了"
}

far=$((opt_width - 200)) # well right of the caption
near=300                 # on the indicator

# 指定月 from its far right: the field becomes this month, so a month typed
# in view 0 (where it is no date) is replaced and ＯＫ charts.
open_bioset
type_date "95/02"
click_option 1 "$far"
ok_opens_chart "指定月"
echo "指定月: chosen by a click at its right end"

# 指定日中心２週間 from its far right, after 指定月 by its indicator: a day
# typed in view 1 (where it is no month) is replaced by today's date.
open_bioset
click_option 1 "$near"
type_date "95/02/03"
click_option 0 "$far"
ok_opens_chart "指定日中心２週間"
echo "指定日中心２週間: chosen by a click at its right end"

end_program
echo "PASS"
