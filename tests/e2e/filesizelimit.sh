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
require_tools Xvfb xdotool timeout cmp

count_is() { [[ $(visible_count "$2") -eq $1 ]]; }

start_xvfb

# A settings file of about 4 KB: the user and 80 persons of the person list.
# OK rewrites all of it, four times what the limit of 1 KB lets through.
mkdir -p "$work/program"
cp "$program" "$work/program/Rytmo"
{
    printf '氏名= 山田太郎\r\n生年月日= 60/01/01\r\nDataDir= %s/\r\nPrinter= モノクロ\r\n' "$work/program"
    for ((i = 1; i <= 80; i++)); do
        printf 'Name= %3d  %-24s%s\r\n' "$i" "person$i" "70/01/$(printf %02d $((i % 28 + 1)))"
    done
} >"$work/program/Rytmo.ini"
cp "$work/program/Rytmo.ini" "$work/before.ini"
(( $(stat -c %s "$work/before.ini") > 3072 )) || fail "the settings file is too small to cross the limit"

# After a save past the limit from window $2 (title $1): the program lives,
# a message of the same title is up, file $3 of the program directory is
# byte for byte copy $4, nothing else was left there; then the message is
# answered.
save_refused() {
    local title="^$1\$" window=$2 name=$3 old=$4 message left
    seen() { stopped || count_is 2 "$title"; }
    wait_for 150 seen
    if stopped; then
        reap_program
        fail "the program died while saving $name (status $status)"
    fi
    count_is 2 "$title" || fail "no save-failure message after saving $name"
    message=$(visible "$title" | grep -v -x "$window" | head -n1)
    echo "$name: save-failure message, window $message"
    cmp -s "$old" "$work/program/$name" || fail "the old $name was changed"
    left=$(find "$work/program" -mindepth 1 -not -name Rytmo -not -name Rytmo.ini -not -name chart.bmp)
    [[ -z $left ]] || fail "the failed save of $name left files behind: $left"
    xdotool windowfocus --sync "$message" 2>/dev/null
    xdotool key --clearmodifiers Return
    wait_for 100 count_is 1 "$title" || fail "the message about $name did not close"
    running || fail "the program ended after the message about $name"
}

# The limit is set by the shell that then becomes the program, as a user's
# login limit would be: the program sees it from its first instruction.
bash -c 'ulimit -f 1 && exec "$0"' "$work/program/Rytmo" >"$work/app.log" 2>&1 &
app_pid=$!

menu=$(timeout 15 xdotool search --sync --onlyvisible --name '^バイオリズムと相関図$' | head -n1)
[[ -n $menu ]] || fail "main menu window did not appear"
echo "main menu: window $menu"

click "$menu" 120 1260 1695 735
dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^動作環境$' | head -n1)
[[ -n $dialog ]] || fail "the settings dialog did not open after 環境"
echo "settings dialog: window $dialog"

# OK: the save crosses the limit.
click "$dialog" 3120 120 975 375
save_refused '動作環境' "$dialog" Rytmo.ini "$work/before.ini"

click "$dialog" 4200 120 975 375
wait_for 100 gone '^動作環境$' || fail "Cancel did not close the settings dialog"

# The chart as a bitmap of some 480 KB over an old one: バイオリズム, ＯＫ in
# its request dialog, ﾌｧｲﾙ, a name typed into the chooser's path box, ＯＫ.
printf 'BM an old picture' >"$work/program/chart.bmp"
cp "$work/program/chart.bmp" "$work/before.bmp"
click "$menu" 120 480 1695 735
request=$(timeout 10 xdotool search --sync --onlyvisible --name '^バイオリズム設定$' | head -n1)
[[ -n $request ]] || fail "the biorhythm request dialog did not open"
click "$request" 5040 120 855 495
chart=$(timeout 15 xdotool search --sync --onlyvisible --name '^バイオリズム$' | head -n1)
[[ -n $chart ]] || fail "the biorhythm chart did not open"
click "$chart" 6720 2100 735 435
chooser=$(timeout 10 xdotool search --sync --onlyvisible --name '^バイオリズムセーブ$' | head -n1)
[[ -n $chooser ]] || fail "no file chooser after ﾌｧｲﾙ"
type_into "$chooser" 120 600 4695 405 "$work/program/chart"
click "$chooser" 2400 60 1215 435
save_refused 'バイオリズム' "$chart" chart.bmp "$work/before.bmp"
click "$chart" 8400 2100 735 435
wait_for 100 gone '^バイオリズム$' || fail "終了 did not close the chart"

# 終了 in the main menu: a clean end.
end_program "$menu"
cmp -s "$work/before.ini" "$work/program/Rytmo.ini" || fail "the settings file changed after the failed save"

echo "PASS"
