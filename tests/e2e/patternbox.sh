#!/usr/bin/env bash
# The file chooser's pattern box under real keyboard input, on the real
# program under a window manager: typing *.txt and Enter refilters the file
# list and sets フルパス名 to the directory and the pattern. Reached through
# 環境 → データﾃﾞｨﾚｸﾄﾘ; what the chooser returned ends up in Rytmo.ini.
#   patternbox.sh PATH/TO/Rytmo
# Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
set -uo pipefail

program=${1:?usage: patternbox.sh PATH/TO/Rytmo}
source "$(dirname "$0")/xvfb.sh"
require_tools Xvfb xdotool xwininfo xprop openbox iconv

start_xvfb
start_wm

start_program # no settings file: the chooser starts in the program's folder
: >"$program_dir/a.dat"
: >"$program_dir/b.txt"
: >"$program_dir/c.txt"

data_dir_line() { iconv -f CP932 -t UTF-8 "$program_dir/Rytmo.ini" 2>/dev/null | tr -d '\r' | grep '^DataDir= '; }
ini_says() { [[ $(data_dir_line) == "DataDir= $1" ]]; }

# 環境 → データﾃﾞｨﾚｸﾄﾘ; in the chooser, the pattern typed and Enter; then
# $1 (a function) picks what to confirm; the chooser's answer is saved by OK.
choose_with_pattern() {
    click "$menu" "${menu_settings[@]}"
    local env
    await '^動作環境$'
    env=$win
    click "$env" "${benv_datadir_button[@]}"
    await '^データディレクトリ名$'
    chooser=$win
    type_into "$chooser" "${chooser_pattern[@]}" '*.txt'
    xdotool key --clearmodifiers Return
    "$1" "$chooser"
    click "$chooser" "${chooser_ok[@]}"
    gone_window "$chooser" "the chooser after ＯＫ"
    click "$env" "${benv_ok[@]}"
    gone_window "$env" "環境 after OK"
}

# The first line of the file list, once it shows only text files.
first_file() { xdotool mousemove --window "$1" "$(px 2900)" "$(($(px 1800) + 10))" click 1; }
nothing() { :; }

choose_with_pattern first_file
wait_for 100 ini_says "$program_dir/b.txt/" \
    || fail "after *.txt and Enter the first file was not b.txt: $(data_dir_line)"
echo "pattern box: the list shows text files only"

choose_with_pattern nothing
wait_for 100 ini_says "$program_dir/*.txt/" \
    || fail "after *.txt and Enter フルパス名 was not the directory and *.txt: $(data_dir_line)"
echo "pattern box: フルパス名 is the directory and the pattern"

end_program
echo "PASS"
