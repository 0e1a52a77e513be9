#!/usr/bin/env bash
# A correlation data file that no real file resembles: one cell of 16.7 MB
# (the file inside the 16 MiB cap). 読込 on the real program must refuse it
# with the open-failure message instead of laying the cell out, and the
# window must then take input as before (入力 sizes the table).
#   longcell.sh PATH/TO/Rytmo
# Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
set -uo pipefail

program=${1:?usage: longcell.sh PATH/TO/Rytmo}
source "$(dirname "$0")/xvfb.sh"
require_tools Xvfb xdotool xwininfo xclip iconv

start_xvfb
settings_file "$work/settings.ini"
{
    printf ' 3 \r\n 3 \r\n  ＼\t         No\t1\r\n  No\t日付＼ｲﾍﾞﾝﾄ\t国語\r\n   1\t95/07/27\t'
    head -c 16700000 /dev/zero | tr '\0' '9'
    printf '\r\n'
} | iconv -f UTF-8 -t CP932 >"$data_dir/long.dat"
(($(stat -c %s "$data_dir/long.dat") < 16 * 1024 * 1024)) || fail "the file is over the cap"
start_program "$work/settings.ini"

click "$menu" "${menu_correlation[@]}"
await '^相関データ設定$'
data_window=$win
click "$data_window" "${relset_read[@]}"
open_chooser '^相関データファイル名（読込）$' "$data_dir/*.*"
choose_path "$data_dir/long.dat"
answer '^読込$' Return
# The window answers: 入力 grows it to the 12 x 12 table.
click "$data_window" "${relset_input[@]}"
wait_for 100 size_is "$data_window" 9500 8000 >/dev/null || fail "入力 did not size the table after the refusal"
click "$data_window" "${relset_end[@]}"
gone_window "$data_window" "相関データ設定"
end_program
echo "PASS"
