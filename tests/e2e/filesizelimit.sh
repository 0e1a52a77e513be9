#!/usr/bin/env bash
# Starts the real program under a file-size limit (ulimit -f) on a private
# Xvfb display and saves twice past the limit: the settings through 環境 and
# its OK, then the biorhythm chart as a bitmap through ﾌｧｲﾙ. Each time the
# program must stay alive, show its save-failure message (a second window of
# the same title as the window that saved) and leave the old file as it was;
# then 終了 ends it with status 0.
#   filesizelimit.sh PATH/TO/Rytmo
# Exit status: 0 passed, 1 failed, 77 skipped (no Xvfb or xdotool).
set -uo pipefail

program=${1:?usage: filesizelimit.sh PATH/TO/Rytmo}
source "$(dirname "$0")/xvfb.sh"
require_tools Xvfb xdotool xwininfo cmp

start_xvfb

# A settings file of about 4 KB: the user and 80 persons of the person list.
# OK rewrites all of it, four times what the limit of 1 KB lets through.
{
    printf '氏名= 山田太郎\r\n生年月日= 60/01/01\r\nDataDir= %s/\r\nPrinter= モノクロ\r\n' "$program_dir"
    for ((i = 1; i <= 80; i++)); do
        printf 'Name= %3d  %-24s%s\r\n' "$i" "person$i" "70/01/$(printf %02d $((i % 28 + 1)))"
    done
} >"$work/before.ini"
place_program "$work/before.ini"
(( $(stat -c %s "$work/before.ini") > 3072 )) || fail "the settings file is too small to cross the limit"

# After a save past the limit from window $2 (title $1): the program lives,
# a message of the same title is up, file $3 of the program directory is
# byte for byte copy $4, nothing else was left there; then the message is
# answered.
save_refused() {
    local title="^$1\$" window=$2 name=$3 old=$4 left
    seen() { stopped || count_is 2 "$title"; }
    wait_for 150 seen
    if stopped; then
        reap_program
        fail "the program died while saving $name (status $status)"
    fi
    count_is 2 "$title" || fail "no save-failure message after saving $name"
    appeared "$title" "$window"
    echo "$name: save-failure message, window $win"
    cmp -s "$old" "$program_dir/$name" || fail "the old $name was changed"
    left=$(find "$program_dir" -mindepth 1 -not -name Rytmo -not -name Rytmo.ini -not -name chart.bmp)
    [[ -z $left ]] || fail "the failed save of $name left files behind: $left"
    answer "$title" Return "$window"
    running || fail "the program ended after the message about $name"
}

# The limit is set by the shell that then becomes the program, as a user's
# login limit would be: the program sees it from its first instruction.
run_program bash -c 'ulimit -f 1 && exec "$0"' "$program_dir/Rytmo"
echo "main menu: window $menu"

click "$menu" "${menu_settings[@]}"
await '^動作環境$'
dialog=$win
echo "settings dialog: window $dialog"

# OK: the save crosses the limit.
click "$dialog" "${benv_ok[@]}"
save_refused '動作環境' "$dialog" Rytmo.ini "$work/before.ini"

click "$dialog" "${benv_cancel[@]}"
gone_window "$dialog" "the settings dialog after Cancel"

# The chart as a bitmap of some 480 KB over an old one: バイオリズム, ＯＫ in
# its request dialog, ﾌｧｲﾙ, a name typed into the chooser's path box, ＯＫ.
printf 'BM an old picture' >"$work/before.bmp"
cp "$work/before.bmp" "$program_dir/chart.bmp"
click "$menu" "${menu_biorhythm[@]}"
await '^バイオリズム設定$'
click "$win" "${bioset_ok[@]}"
await '^バイオリズム$'
chart=$win
click "$chart" "${rybio_file[@]}"
await '^バイオリズムセーブ$'
chooser=$win
type_into "$chooser" "${chooser_fullpath[@]}" "$program_dir/chart"
click "$chooser" "${chooser_ok[@]}"
save_refused 'バイオリズム' "$chart" chart.bmp "$work/before.bmp"
click "$chart" "${rybio_end[@]}"
gone_window "$chart" "the chart after 終了"

# 終了 in the main menu: a clean end.
end_program
cmp -s "$work/before.ini" "$program_dir/Rytmo.ini" || fail "the settings file changed after the failed save"

echo "PASS"
