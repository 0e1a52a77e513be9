#!/usr/bin/env bash
# The table of 相関データ設定 on the real program, clicked and looked at: its
# cells lie where the design puts them (each its width plus one grid line:
# 620 + 15 twips for a number or event column, 1500 + 15 for the dates, rows
# 405 + 15 and 525 + 15), a click near a cell's designed edge picks that
# cell, and the editor covers exactly the cell it edits, also after a save
# with two fixed rows while the table is scrolled.
#   grid.sh PATH/TO/Rytmo
# Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
set -uo pipefail

program=${1:?usage: grid.sh PATH/TO/Rytmo}
source "$(dirname "$0")/xvfb.sh"
require_tools Xvfb xdotool xwininfo xclip iconv import convert

# Twips to the nearest pixel.
pixel() { echo $((($1 * 2 + 15) / 30)); }

focus_frame=26709E # the editor's frame while it has the focus
idle_frame=898989 # and without it
grid_line=A0A0A0
# The table in pixels: left, top, width, height.
grid_px=($(pixel 120) $(pixel $((2940 + 495 + 85))) $(pixel 8765) $(pixel 3760))

# editor_box WINDOW: sets box to "left top right bottom" (pixels, inclusive)
# of the editor's frame as shown, from a picture of the window: its sides
# are the columns and rows of the table that hold many pixels of the
# frame's colour (with the focus, or without it), which no text draws.
editor_box() {
    local colour
    xdotool windowfocus --sync "$1" 2>/dev/null
    sleep 0.3
    snapshot "$1" "$work/window.png"
    for colour in "$focus_frame" "$idle_frame"; do
        box=$(convert "$work/window.png" -crop "${grid_px[2]}x${grid_px[3]}+${grid_px[0]}+${grid_px[1]}" \
            txt:- | awk -v c="#$colour" -v x0="${grid_px[0]}" -v y0="${grid_px[1]}" '
            index($0, c) { split($1, p, "[,:]"); cols[p[1]]++; rows[p[2]]++ }
            END {
                l = r = t = b = -1
                for (x in cols) if (cols[x] >= 15) { if (l < 0 || x + 0 < l) l = x + 0; if (x + 0 > r) r = x + 0 }
                for (y in rows) if (rows[y] >= 25) { if (t < 0 || y + 0 < t) t = y + 0; if (y + 0 > b) b = y + 0 }
                if (l >= 0 && t >= 0 && r > l && b > t) print l + x0, t + y0, r + x0, b + y0
            }')
        [[ -n $box ]] && return 0
    done
    fail "no editor in view"
}
# colour_at X Y: the colour of one pixel of the last picture, as RRGGBB.
colour_at() { convert "$work/window.png" -crop "1x1+$1+$2" +repage -format '%[hex:u.p{0,0}]' info: | cut -c1-6; }

# over_designed_cell WINDOW ROW COL: the editor covers the cell's designed
# inside (its width and height, right of and below its grid lines), to a
# pixel.
over_designed_cell() {
    local left top right bottom x y x2 y2
    editor_box "$1"
    read -r left top right bottom <<<"$box"
    x=$(pixel "$(cell_left "$3")") y=$(pixel "$(cell_top "$2")")
    x2=$(($(pixel $(($(cell_left "$3") + $(cell_width "$3")))) - 1))
    y2=$(($(pixel $(($(cell_top "$2") + $(cell_height "$2")))) - 1))
    ((left >= x - 1 && left <= x + 1 && top >= y - 1 && top <= y + 1 && right >= x2 - 1 \
        && right <= x2 + 1 && bottom >= y2 - 1 && bottom <= y2 + 1)) || {
        echo "  the editor covers ($left,$top)-($right,$bottom); cell ($2, $3) is designed at ($x,$y)-($x2,$y2)"
        return 1
    }
}

# between_grid_lines WINDOW: right outside each edge of the editor, at its
# middle, is a grid line: it sits exactly over one cell.
between_grid_lines() {
    local left top right bottom mx my at
    editor_box "$1"
    read -r left top right bottom <<<"$box"
    mx=$(((left + right) / 2)) my=$(((top + bottom) / 2))
    for at in "$mx $((top - 1))" "$mx $((bottom + 1))" "$((left - 1)) $my" "$((right + 1)) $my"; do
        [[ $(colour_at $at) == "$grid_line" ]] || {
            echo "  the editor ($left,$top)-($right,$bottom) has no grid line at ($at) beside it"
            return 1
        }
    done
}

start_xvfb
settings_file "$work/settings.ini"
start_program "$work/settings.ini"
click "$menu" "${menu_correlation[@]}"
await '^相関データ設定$'
data_window=$win
click "$data_window" "${relset_input[@]}"
wait_for 100 size_is "$data_window" 9500 8000 >/dev/null || fail "入力 did not grow 相関データ設定"

# 入力 leaves the editor on the first event name; then clicks a few pixels
# inside a cell's designed edges pick that cell.
expect "the editor is not over (1, 2)" over_designed_cell "$data_window" 1 2
for target in "5 11 right" "2 1 left" "7 6 bottom" "3 10 top" "6 0 right"; do
    read -r row col edge <<<"$target"
    x=$(pixel $(($(cell_left "$col") + $(cell_width "$col") / 2)))
    y=$(pixel $(($(cell_top "$row") + $(cell_height "$row") / 2)))
    case $edge in
        right) x=$(($(pixel $(($(cell_left "$col") + $(cell_width "$col")))) - 3)) ;;
        left) x=$(($(pixel "$(cell_left "$col")") + 2)) ;;
        bottom) y=$(($(pixel $(($(cell_top "$row") + $(cell_height "$row")))) - 3)) ;;
        top) y=$(($(pixel "$(cell_top "$row")") + 2)) ;;
    esac
    xdotool mousemove --window "$data_window" "$x" "$y" click 1
    if ((col == 0)); then
        # The number column is a title column: the editor stays where it was.
        expect "a click on the number column moved the editor" over_designed_cell "$data_window" 3 10
        echo "click near the $edge edge of ($row, $col), a title cell: the editor stays"
    else
        expect "a click near the $edge edge of ($row, $col) did not put the editor over it" \
            over_designed_cell "$data_window" "$row" "$col"
        echo "click near the $edge edge of ($row, $col): editor over the designed cell"
    fi
done

# Two fixed rows, the table scrolled down, a cell picked, 登録: the save
# leaves one fixed row and the editor still exactly over its cell, which
# takes what is typed once it has the keys back (登録 took them).
xdotool mousemove --window "$data_window" "$(pixel $(($(cell_left 2) + 310)))" \
    "$(pixel $(($(cell_top 1) + 262)))" click 1
xdotool type --delay 20 dash
xdotool key --clearmodifiers Return
click "$data_window" "${relset_title[@]}"
xdotool mousemove --window "$data_window" 300 400
for _ in 1 2 3; do
    xdotool click 5
    sleep 0.1
done
xdotool mousemove --window "$data_window" "$(pixel $(($(cell_left 2) + 300)))" 425 click 1
expect "the editor is not over its cell in the scrolled table" between_grid_lines "$data_window"
click "$data_window" "${relset_save[@]}"
open_chooser '^相関データファイル名（登録）$' "$data_dir/*.*"
choose_path "$data_dir/first.txt"
answer '^相関データ$' Return
expect "after 登録 the editor is not over its cell" between_grid_lines "$data_window"
read -r left top right bottom <<<"$box"
xdotool mousemove --window "$data_window" $(((left + right) / 2)) $(((top + bottom) / 2)) click 1
xdotool type --delay 20 77
xdotool key --clearmodifiers Return
click "$data_window" "${relset_save[@]}"
open_chooser '^相関データファイル名（登録）$' "$data_dir/*.*"
choose_path "$data_dir/second.txt"
answer '^相関データ$' Return
LC_ALL=C grep -a -q $'^  10\t\t77\t' "$data_dir/second.txt" \
    || fail "what was typed after 登録 did not reach the cell picked before it: $(grep -a -n 77 "$data_dir/second.txt")"
LC_ALL=C grep -a -q $'^  No\t.*\tdash\t' "$data_dir/second.txt" || fail "the event name typed first is not in the file"
echo "after 登録 with two fixed rows, scrolled: editor over its cell"

click "$data_window" "${relset_end[@]}"
gone_window "$data_window" "相関データ設定 after Cancel"
end_program
echo "PASS"
