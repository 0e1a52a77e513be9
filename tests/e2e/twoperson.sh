#!/usr/bin/env bash
# The two-person chain on the real program: バイオ－バイオ設定 with the user as
# person 0 and a second person typed, the chart for 99/12/31, "次" into 2000
# and "前" back (the chart redrawn each time, the same chart again for the
# same day), and "終了".
#   twoperson.sh PATH/TO/Rytmo
# Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
set -uo pipefail

program=${1:?usage: twoperson.sh PATH/TO/Rytmo}
source "$(dirname "$0")/xvfb.sh"
require_tools Xvfb xdotool xwininfo xmodmap xclip iconv import convert compare

# shot FILE: the chart area of the chart window as shown.
shot() {
    snapshot "$chart" "$work/window.png"
    convert "$work/window.png" \
        -crop "$(px "${biobio_graph[2]}")x$(px "${biobio_graph[3]}")+$(px "${biobio_graph[0]}")+$(px "${biobio_graph[1]}")" \
        +repage "$1"
}
same_picture() {
    shot "$work/now.png"
    [[ $(compare -metric AE "$1" "$work/now.png" null: 2>&1) == 0 ]]
}
other_picture() { ! same_picture "$1"; }

start_xvfb
map_keys 山田花子
settings_file "$work/settings.ini"
start_program "$work/settings.ini"

dates_of_today

click "$menu" "${menu_twoperson[@]}"
await '^バイオ－バイオ設定$'
request=$win
expect "バイオ－バイオ設定 is not 6630 x 2940 twips" size_is "$request" 6630 2940
expect "person 0 is not the user" text_is "$request" "${boboset_name0[@]}" 山田
expect "person 0 has not the user's birth date" text_is "$request" "${boboset_birthday0[@]}" 60/01/01
expect "the date field does not show today" text_is "$request" "${boboset_date[@]}" "$today"
type_into "$request" "${boboset_name1[@]}" 花子
type_into "$request" "${boboset_birthday1[@]}" 65/05/05
type_into "$request" "${boboset_date[@]}" 99/12/31
click "$request" "${boboset_ok[@]}"
gone_window "$request" "バイオ－バイオ設定 after ＯＫ"

await '^バイオ－バイオ$'
chart=$win
expect "バイオ－バイオ is not 9210 x 6720 twips" size_is "$chart" 9210 6720
wait_for 150 gone '^バイオリズムを計算中です$' || fail "the busy panel stayed with the chart"
expect "the chart is not for the requested day" text_is "$chart" "${biobio_date[@]}" 99/12/31
shot "$work/last_of_1999.png"

# Across the turn of the year and back: four-digit years from 2000 on.
click "$chart" "${biobio_forward[@]}"
expect "次 did not step into 2000" text_is "$chart" "${biobio_date[@]}" 2000/01/01
wait_for 100 other_picture "$work/last_of_1999.png" || fail "次 did not redraw the chart"
click "$chart" "${biobio_back[@]}"
expect "前 did not step back to 99/12/31" text_is "$chart" "${biobio_date[@]}" 99/12/31
wait_for 100 same_picture "$work/last_of_1999.png" \
    || fail "前 back to 99/12/31 did not show the chart of 99/12/31 again"
click "$chart" "${biobio_back[@]}"
expect "前 did not step to 99/12/30" text_is "$chart" "${biobio_date[@]}" 99/12/30

click "$chart" "${biobio_end[@]}"
gone_window "$chart" "バイオ－バイオ after 終了"
end_program
echo "PASS"
