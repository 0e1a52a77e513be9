#!/usr/bin/env bash
# The table of 相関データ設定 and the real clipboard, as another program
# (a spreadsheet) meets it, on the real program: cells put on the clipboard
# with xclip and pasted into the cell editor - Ctrl+V, Shift+Insert, 貼り付け
# of the editor's menu, the middle button's X selection - fill a block from
# the editor's cell (saved with 登録 and compared byte for byte), adding rows
# at the end; one Ctrl+Z puts the table back; a block past the last column
# is refused with a message saying what fits, the table unchanged; a paste
# without tabs or line breaks goes into the editor. A block marked with
# Shift+click, a drag or Shift+arrows is copied by Ctrl+C, and 表をコピー of
# the grid's menu copies the whole table, both read back with xclip as
# tab-separated lines, without a message.
#   tableclipboard.sh PATH/TO/Rytmo
# Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
set -uo pipefail

program=${1:?usage: tableclipboard.sh PATH/TO/Rytmo}
source "$(dirname "$0")/xvfb.sh"
require_tools Xvfb xdotool xwininfo xclip iconv

# marks [CHANGE...]: the table of marks.txt as 登録 writes it, with the
# changes "ROW COL TEXT" made (ROW a data row from 1, COL a column of the
# table: 1 the date, 2 the first event) and, with "rows N", N data rows.
marks() {
    local -A cell=()
    local -a line
    local rows=6 change r c text n
    for change in "$@"; do
        read -r r c text <<<"$change"
        if [[ $r == rows ]]; then
            rows=$c
        else
            cell[$r.$c]=$text
        fi
    done
    echo " 12 "
    echo " $((rows + 2)) "
    table_row "  ＼" "         No" "${column_numbers[@]}"
    table_row "  No" "日付＼ｲﾍﾞﾝﾄ" 国語 数学
    for ((n = 1; n <= rows; n++)); do
        line=("$(printf '%4d' "$n")")
        if ((n <= 6)); then
            line+=("95/04/0$n" "7$n" "6$n")
        else
            line+=("" "" "")
        fi
        for c in 1 2 3; do
            [[ -v cell[$n.$c] ]] && line[c]=${cell[$n.$c]}
        done
        table_row "${line[@]}"
    done
}

# load_marks: 読込 of marks.txt; the editor is over (1, 1) then.
load_marks() {
    click "$data_window" "${relset_read[@]}"
    open_chooser '^相関データファイル名（読込）$' "$data_dir/*.*"
    choose_path "$data_dir/marks.txt"
}

# saved_as NAME CHANGE...: 登録 into NAME writes marks with the changes.
saved_as() {
    local name=$1
    shift
    save_table "$data_window" "$name"
    marks "$@" | cp932 >"$work/$name"
    same_bytes "$data_dir/$name" "$work/$name"
}

# keys KEY...: keys typed into 相関データ設定.
keys() {
    xdotool windowfocus --sync "$data_window" 2>/dev/null
    xdotool key --clearmodifiers "$@"
}

# copied FORMAT: the clipboard holds what printf writes of FORMAT, byte for
# byte, and no message came with it; copied_as FILE: it holds what FILE
# does.
copied() {
    printf "$1" >"$work/expected"
    copied_as "$work/expected"
}
copied_as() {
    wait_for 100 eval '[[ $(xclip -selection clipboard -o 2>/dev/null) != other ]]' || {
        echo "  nothing came on the clipboard"
        return 1
    }
    xclip -selection clipboard -o >"$work/copied"
    cmp -s "$work/copied" "$1" || {
        diff <(cat -A "$1") <(cat -A "$work/copied")
        return 1
    }
    gone '^相関データ$' || {
        echo "  copying showed a message"
        return 1
    }
}

# shift_click ROW COL: a click on the cell with Shift held.
shift_click() {
    local x y
    read -r x y <<<"$(cell_centre "$1" "$2")"
    xdotool mousemove --window "$data_window" "$x" "$y"
    xdotool keydown shift click 1 keyup shift
}

# drag ROW COL ROW COL: the left button pressed on one cell, moved over the
# cells to the other, released.
drag() {
    local x y x2 y2 i
    read -r x y <<<"$(cell_centre "$1" "$2")"
    read -r x2 y2 <<<"$(cell_centre "$3" "$4")"
    xdotool mousemove --window "$data_window" "$x" "$y" mousedown 1
    for i in 1 2 3 4; do
        xdotool mousemove --window "$data_window" $((x + (x2 - x) * i / 4)) $((y + (y2 - y) * i / 4))
        sleep 0.05
    done
    xdotool mouseup 1
}

start_xvfb
settings_file "$work/settings.ini"
marks | cp932 >"$data_dir/marks.txt"
start_program "$work/settings.ini"
click "$menu" "${menu_correlation[@]}"
await '^相関データ設定$'
data_window=$win
load_marks
wait_for 100 size_is "$data_window" 9500 7735 >/dev/null || fail "marks.txt (8 rows) did not size the table"

# A 2 x 2 block from a spreadsheet (CR LF line ends) at data row 1, the
# first event, by each way a paste reaches the editor; then Ctrl+Z.
# (The cell first: the editor's text, selected, may take the X selection.)
for way in ctrl+v shift+Insert menu middle; do
    click_cell "$data_window" 2 2
    block=$'81\t82\r\n91\t92\r\n'
    if [[ $way == middle ]]; then
        printf '%s' "$block" | xclip -selection primary -i
    else
        printf '%s' "$block" | xclip -selection clipboard -i
    fi
    case $way in
        menu)
            click_cell "$data_window" 2 2 3
            wait_for 100 eval '(($(popups) == 1))' || fail "a right click on the editor opened no menu"
            xdotool key --clearmodifiers p # 貼り付け(&P)
            ;;
        middle) click_cell "$data_window" 2 2 2 ;;
        *) keys "$way" ;;
    esac
    expect "the block pasted by $way did not fill the four cells" \
        saved_as "$way.txt" "1 2 81" "1 3 82" "2 2 91" "2 3 92"
    click_cell "$data_window" 3 2
    keys ctrl+z
    expect "Ctrl+Z after the block pasted by $way did not put the table back" \
        saved_as "$way-undone.txt"
    echo "a block pasted by $way, and Ctrl+Z"
done

# Rows past the end are added as 追加 adds them, numbered on.
printf 'a\nb\nc\n' | xclip -selection clipboard -i
click_cell "$data_window" 7 3
keys ctrl+v
expect "three rows pasted on the last row did not add two rows" \
    saved_as added.txt "rows 8" "6 3 a" "7 3 b" "8 3 c"
click_cell "$data_window" 2 2
keys ctrl+z
expect "Ctrl+Z did not remove the rows the paste added" saved_as added-undone.txt

# Past the last column: refused with a message (what it says is the widget
# tests'), nothing changed.
printf '1\t2\n3\t4\n' | xclip -selection clipboard -i
click_cell "$data_window" 4 11
keys ctrl+v
answer '^相関データ$' Return
expect "the refused block changed the table" saved_as refused.txt

# Copying. A block marked by Shift+click, by a drag and by Shift+arrows,
# then Ctrl+C.
clear_clipboard
click_cell "$data_window" 2 2
shift_click 3 3
keys ctrl+c
expect "Ctrl+C did not copy the block marked by Shift+click" copied '71\t61\n72\t62\n'
clear_clipboard
drag 2 2 4 3 # from the current cell, under the editor
keys ctrl+c
expect "Ctrl+C did not copy the block marked by a drag" copied '71\t61\n72\t62\n73\t63\n'
clear_clipboard
drag 7 3 5 2 # from another cell, up and to the left
keys ctrl+c
expect "Ctrl+C did not copy the block marked by a drag upwards" copied '74\t64\n75\t65\n76\t66\n'
clear_clipboard
click_cell "$data_window" 3 1
keys shift+Down shift+Right
keys ctrl+c
expect "Ctrl+C did not copy the block marked by Shift+arrows" copied '95/04/02\t72\n95/04/03\t73\n'
# One cell is no block: Ctrl+C copies the editor's selected text.
clear_clipboard
click_cell "$data_window" 5 3
keys ctrl+c
expect "Ctrl+C on one cell did not copy the editor's text" copied '64'
# 表をコピー of the grid's menu: the whole table, as the file holds it.
clear_clipboard
click_cell "$data_window" 6 5 3
wait_for 100 eval '(($(popups) == 1))' || fail "a right click on the grid opened no menu"
xdotool key --clearmodifiers Down Return
wait_for 100 eval '(($(popups) == 0))' || fail "the menu stayed after 表をコピー"
marks | tail -n +3 >"$work/whole"
expect "表をコピー did not copy the whole table" copied_as "$work/whole"
# Neither the right click nor the copies moved the editor's cell.
expect "表をコピー changed the table" saved_as copied.txt

# A paste without a tab or a line break goes into the editor, as typed.
printf '55' | xclip -selection clipboard -i
click_cell "$data_window" 2 1
keys ctrl+v Return
expect "a plain paste did not go into the cell as typed" saved_as plain.txt "1 1 55"

click "$data_window" "${relset_end[@]}"
gone_window "$data_window" "相関データ設定 after Cancel"
end_program

# A clipboard of a whole log (5 million lines, 30 MB) pasted by a user whose
# program may take 300 MB of data: refused with the message, not split into
# cells first (that took 900 MB and ended the program with bad_alloc).
yes $'12\t34' | head -n 5000000 | xclip -selection clipboard -i
place_program "$work/settings.ini"
run_program bash -c 'ulimit -d 300000 && exec "$0"' "$program_dir/Rytmo"
click "$menu" "${menu_correlation[@]}"
await '^相関データ設定$'
data_window=$win
click "$data_window" "${relset_input[@]}"
wait_for 100 size_is "$data_window" 9500 8000 >/dev/null || fail "入力 did not show the table"
click_cell "$data_window" 2 2
keys ctrl+v
wait_for 300 shown '^相関データ$' || fail "a paste of 5 million rows showed no message: $(tail -3 "$work/app.log")"
answer '^相関データ$' Return
running || fail "the program ended after a paste of 5 million rows"
click "$data_window" "${relset_end[@]}"
gone_window "$data_window" "相関データ設定 after Cancel"
end_program
echo "PASS"
