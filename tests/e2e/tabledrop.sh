#!/usr/bin/env bash
# Files dropped on 相関データ設定 from another program, by real XDND on the
# real program: dragsource starts a drag when xdotool presses the mouse in
# its window, the pointer moves to 相関データ設定 and lets go. A dropped
# correlation data file loads as 読込 loads it (saved with 登録 and compared
# byte for byte), also when dropped on the table or a text box; with the
# Scorvel option, a file of the score folder imports the rounds. A folder,
# two files, a file over the readers' cap and a FIFO each give their
# message titled 読込 and leave the table as it was; text is not taken.
#   tabledrop.sh PATH/TO/Rytmo PATH/TO/dragsource PATH/TO/scorefiles
# Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
set -uo pipefail

program=${1:?usage: tabledrop.sh PATH/TO/Rytmo PATH/TO/dragsource PATH/TO/scorefiles}
dragsource=${2:?usage: tabledrop.sh PATH/TO/Rytmo PATH/TO/dragsource PATH/TO/scorefiles}
scorefiles=${3:?usage: tabledrop.sh PATH/TO/Rytmo PATH/TO/dragsource PATH/TO/scorefiles}
source "$(dirname "$0")/xvfb.sh"
require_tools Xvfb xdotool xwininfo xclip iconv mkfifo truncate

# Places to drop on, in twips: the window's own background (right of the
# person frame, under Cancel), the table's cell (3, 3) and the name field.
on_window=(5100 1200 600 200)
on_table=(2895 4185 620 405)
on_name=(1680 540 2175 405)

# drop WHERE ARGUMENT...: dragsource started with the arguments (files, or
# --text TEXT), pressed, the pointer moved over 相関データ設定 to the middle
# of WHERE (an array's name) and let go; waits for dragsource to end and
# sets $dropped to what it says the window did ("copy", "ignore").
drop() {
    local -n where=$1
    local source_pid source_window x y i
    shift
    "$dragsource" "$@" >"$work/dragged" 2>>"$work/app.log" &
    source_pid=$!
    wait_for 100 appeared '^dragsource$' || fail "dragsource did not show its window"
    source_window=$win
    xdotool mousemove --window "$source_window" 60 40 mousedown 1
    read -r x y <<<"$(centre "${where[@]}")"
    for i in 1 2 3 4 5 6; do
        sleep 0.1
        xdotool mousemove --window "$data_window" $((x * i / 6)) $((y * i / 6))
    done
    sleep 0.3
    xdotool mousemove --window "$data_window" $((x + 1)) "$y"
    sleep 0.3
    xdotool mouseup 1
    wait_for 100 eval '! kill -0 $source_pid 2>/dev/null' || {
        kill "$source_pid"
        fail "dragsource did not end after the drop"
    }
    wait "$source_pid"
    dropped=$(cat "$work/dragged")
}

# unchanged NAME: 登録 into NAME writes what marks.txt holds, and no message
# of a load is left.
unchanged() {
    save_table "$data_window" "$1"
    gone '^読込$' || {
        echo "  a message titled 読込 is open"
        return 1
    }
    same_bytes "$data_dir/$1" "$data_dir/marks.txt"
}

# marks FIRST: a table of 8 rows whose marks start at FIRST.
marks() {
    local n
    echo " 12 "
    echo " 8 "
    table_row "  ＼" "         No" "${column_numbers[@]}"
    table_row "  No" "日付＼ｲﾍﾞﾝﾄ" 国語 数学
    for n in 1 2 3 4 5 6; do table_row "   $n" "95/04/0$n" $(($1 + n)) $(($1 - n)); done
}

start_xvfb
settings_file "$work/settings.ini"
marks 70 | cp932 >"$data_dir/marks.txt"
marks 40 | cp932 >"$data_dir/other marks.txt"
mkdir -p "$data_dir/folder" "$work/scorvel"
"$scorefiles" "$work/scorvel" || fail "the score files could not be written"
truncate -s 17M "$data_dir/huge.dat" # above the 16 MiB the reader takes
mkfifo "$data_dir/fifo.dat"
start_program "$work/settings.ini"
click "$menu" "${menu_correlation[@]}"
await '^相関データ設定$'
data_window=$win

# A file dropped on the window's background loads as 読込 loads it.
drop on_window "$data_dir/marks.txt"
[[ $dropped == copy ]] || fail "the window did not take the dropped file: dragsource says '$dropped'"
wait_for 100 size_is "$data_window" 9500 7735 >/dev/null || fail "the dropped marks.txt (8 rows) did not size the table"
expect "the dropped file did not load as it is" unchanged loaded.txt
echo "a dropped file loads"

# What is refused, each with its message, the table left as it was.
for what in folder "two files" "over the cap" fifo; do
    case $what in
        folder) drop on_table "$data_dir/folder" ;;
        "two files") drop on_window "$data_dir/marks.txt" "$data_dir/other marks.txt" ;;
        "over the cap") drop on_table "$data_dir/huge.dat" ;;
        fifo) drop on_window "$data_dir/fifo.dat" ;;
    esac
    [[ $dropped == copy ]] || fail "the window did not take the drop of a $what: dragsource says '$dropped'"
    answer '^読込$' Return
    expect "the drop of a $what changed the table" unchanged "refused $what.txt"
    echo "dropped, $what: its message, nothing changed"
done

# Text is no file: not taken, no message, nothing changed.
drop on_table --text "95/05/05"
[[ $dropped == ignore ]] || fail "the window took dropped text: dragsource says '$dropped'"
expect "the dropped text changed the table" unchanged text.txt
echo "dropped text: not taken"

# A file dropped on the name field loads too, and the name stays.
drop on_name "$data_dir/other marks.txt"
[[ $dropped == copy ]] || fail "the name field did not pass the file on: dragsource says '$dropped'"
save_table "$data_window" other.txt
expect "the file dropped on the name field did not load" \
    same_bytes "$data_dir/other.txt" "$data_dir/other marks.txt"
expect "the file dropped on the name field changed the name" \
    text_is "$data_window" "${on_name[@]}" 山田
echo "a file dropped on the name field loads"

# With the Scorvel option, a file of the score folder imports its rounds.
click "$data_window" "${relset_scorvel[@]}"
drop on_table "$work/scorvel/Vorna.Dat"
[[ $dropped == copy ]] || fail "the window did not take Vorna.Dat: dragsource says '$dropped'"
wait_for 100 size_is "$data_window" 9500 6630 >/dev/null || fail "the import (5 rows) did not size the table"
save_table "$data_window" golf.txt
golf_table >"$work/golf.txt"
expect "the dropped score file did not import the rounds" same_bytes "$data_dir/golf.txt" "$work/golf.txt"
echo "a dropped score file imports"

click "$data_window" "${relset_end[@]}"
gone_window "$data_window" "相関データ設定 after Cancel"
end_program
echo "PASS"
