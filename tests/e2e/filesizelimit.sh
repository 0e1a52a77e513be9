#!/usr/bin/env bash
# Starts the real program under a file-size limit (ulimit -f) on a private
# Xvfb display and saves the settings through 環境 and its OK: the new
# settings file is larger than the limit. The program must stay alive, show
# its save-failure message (a second window titled 動作環境) and leave the
# old settings file as it was; then 終了 ends it with status 0.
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

# The limit is set by the shell that then becomes the program, as a user's
# login limit would be: the program sees it from its first instruction.
bash -c 'ulimit -f 1 && exec "$0"' "$work/program/Rytmo" >"$work/app.log" 2>&1 &
app_pid=$!

menu=$(timeout 15 xdotool search --sync --onlyvisible --name '^バイオリズムと相関図$' | head -n1)
[[ -n $menu ]] || fail "main menu window did not appear"
echo "main menu: window $menu"

click_control "$menu" 120 1260 1695 735
dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^動作環境$' | head -n1)
[[ -n $dialog ]] || fail "the settings dialog did not open after 環境"
echo "settings dialog: window $dialog"

# OK: the save crosses the limit.
click_control "$dialog" 3120 120 975 375
saw_message() { stopped || count_is 2 '^動作環境$'; }
wait_for 100 saw_message
if stopped; then
    reap_program
    fail "the program died during the save (status $status)"
fi
count_is 2 '^動作環境$' || fail "no save-failure message after OK"
message=$(visible '^動作環境$' | grep -v -x "$dialog" | head -n1)
echo "save-failure message: window $message"

cmp -s "$work/before.ini" "$work/program/Rytmo.ini" || fail "the old settings file was changed"
left=$(find "$work/program" -mindepth 1 -not -name Rytmo -not -name Rytmo.ini)
[[ -z $left ]] || fail "the failed save left files behind: $left"

xdotool windowfocus --sync "$message" 2>/dev/null
xdotool key --clearmodifiers Return
wait_for 100 count_is 1 '^動作環境$' || fail "the message did not close"
running || fail "the program ended after the message"

# Cancel, then 終了: a clean end.
click_control "$dialog" 4200 120 975 375
wait_for 100 gone '^動作環境$' || fail "Cancel did not close the settings dialog"
click_control "$menu" 3720 1260 1695 735
wait_for 100 stopped || fail "the program did not end after 終了"
reap_program
[[ $status -eq 0 ]] || fail "the program ended with status $status"
cmp -s "$work/before.ini" "$work/program/Rytmo.ini" || fail "the settings file changed after the failed save"

echo "PASS"
