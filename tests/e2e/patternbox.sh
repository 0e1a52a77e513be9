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
require_tools Xvfb xdotool xprop openbox timeout iconv

start_xvfb
start_wm

start_program "$program"
: >"$dir/a.dat"
: >"$dir/b.txt"
: >"$dir/c.txt"

data_dir_line() { iconv -f CP932 -t UTF-8 "$dir/Rytmo.ini" 2>/dev/null | tr -d '\r' | grep '^DataDir= '; }
ini_says() { [[ $(data_dir_line) == "DataDir= $1" ]]; }

# 環境 → データﾃﾞｨﾚｸﾄﾘ; in the chooser, the pattern typed and Enter; then
# $1 (a function) picks what to confirm; the chooser's answer is saved by OK.
choose_with_pattern() {
    click "$menu" 120 1260 1695 735
    local env chooser
    env=$(window_titled '^動作環境$')
    [[ -n $env ]] || fail "環境 did not open"
    click "$env" 120 2580 1935 435
    chooser=$(window_titled '^データディレクトリ名$')
    [[ -n $chooser ]] || fail "the chooser did not open"
    type_into "$chooser" 120 5280 2415 390 '*.txt'
    xdotool key --clearmodifiers Return
    "$1" "$chooser"
    click "$chooser" 2400 60 1215 435
    wait_for 100 gone '^データディレクトリ名$' || fail "the chooser did not close on ＯＫ"
    click "$env" 3120 120 975 375
    wait_for 100 gone '^動作環境$' || fail "環境 did not close on OK"
}

# The first line of the file list, once it shows only text files.
first_file() { xdotool mousemove --window "$1" "$(px 2900)" "$(($(px 1800) + 10))" click 1; }
nothing() { :; }

choose_with_pattern first_file
wait_for 100 ini_says "$dir/b.txt/" \
    || fail "after *.txt and Enter the first file was not b.txt: $(data_dir_line)"
echo "pattern box: the list shows text files only"

choose_with_pattern nothing
wait_for 100 ini_says "$dir/*.txt/" \
    || fail "after *.txt and Enter フルパス名 was not the directory and *.txt: $(data_dir_line)"
echo "pattern box: フルパス名 is the directory and the pattern"

end_program "$menu"
echo "PASS"
