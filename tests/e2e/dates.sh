#!/usr/bin/env bash
# Dates as a Japanese input method types them, typed into バイオリズム設定 of
# the real program: every dash it gives for "-" (the minus sign of mozc's
# conversion, the long-vowel marks of kana mode, the hyphens and dashes
# U+2010-U+2015) reads as "-" in a birth date and a day; 指定月 takes "-", "."
# and full-width forms as the day view does; mixed separators stay refused.
#   dates.sh PATH/TO/Rytmo
# Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
set -uo pipefail

program=${1:?usage: dates.sh PATH/TO/Rytmo}
source "$(dirname "$0")/xvfb.sh"
require_tools Xvfb xdotool xwininfo xmodmap xclip iconv

# view birth-date date outcome: "chart" when the chart opens, "refused" when
# the dialog says it cannot read a date and stays.
cases=(
    "day|１９６１−０２−０３|95‐07‐27|chart"
    "day|61‑02‑03|95‒07‒27|chart"
    "day|61–02–03|95—07—27|chart"
    "day|61―02―03|９５ー０７ー２７|chart"
    "day|61ｰ02ｰ03|95/07/27|chart"
    "day|1961−02/03|95/07/27|refused"
    "day|60/01/01|95ー07.27|refused"
    "month|60/01/01|1995-02|chart"
    "month|60/01/01|95.02|chart"
    "month|60/01/01|１９９５－０２|chart"
    "month|60/01/01|1995−02|chart"
    "month|60/01/01|95-02/|refused"
)

start_xvfb
typed=
for entry in "${cases[@]}"; do typed+=$entry; done
map_keys "$typed"
settings_file "$work/settings.ini"
start_program "$work/settings.ini"

for entry in "${cases[@]}"; do
    IFS='|' read -r view birth date outcome <<<"$entry"
    click "$menu" "${menu_biorhythm[@]}"
    await '^バイオリズム設定$'
    bioset=$win
    type_into "$bioset" "${bioset_birthday[@]}" "$birth"
    if [[ $view == month ]]; then
        click "$bioset" "${bioset_month_view[@]}"
    else
        click "$bioset" "${bioset_day_view[@]}"
    fi
    type_into "$bioset" "${bioset_date[@]}" "$date"
    expect "the birth date did not arrive as typed" text_is "$bioset" "${bioset_birthday[@]}" "$birth"
    expect "the date did not arrive as typed" text_is "$bioset" "${bioset_date[@]}" "$date"
    click "$bioset" "${bioset_ok[@]}"
    if [[ $outcome == chart ]]; then
        for ((t = 0; t < 150; t++)); do
            shown '^バイオリズム$' && break
            [[ $(visible_count '^バイオリズム設定$') -ge 2 ]] \
                && fail "$view view, $birth, $date: refused as unreadable"
            sleep 0.1
        done
        await '^バイオリズム$'
        click "$win" "${rybio_end[@]}"
        gone_window "$win" "バイオリズム after 終了"
        echo "$view view, birth date $birth, date $date: charted"
    else
        answer '^バイオリズム設定$' Return "$bioset"
        viewable "$bioset" || fail "$view view, $birth, $date: the dialog closed after a date it cannot read"
        gone '^バイオリズム$' || fail "$view view, $birth, $date: charted a date it should refuse"
        click "$bioset" "${bioset_cancel[@]}"
        gone_window "$bioset" "バイオリズム設定 after Cancel"
        echo "$view view, birth date $birth, date $date: refused"
    fi
done

end_program
echo "PASS"
