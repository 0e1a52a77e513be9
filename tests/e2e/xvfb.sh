# The one library of the scripts that run the program on a display of their
# own; sourced, not run. Each function is defined once, its arguments in the
# comment above it. Controls are given as their designed twips, LEFT TOP
# WIDTH HEIGHT, in the client area of WINDOW (an X window id); a TITLE is an
# extended regular expression for a window's caption.
#
# State the functions keep: $work, a scratch folder removed on exit, with
# $program_dir (the program's own folder, where its settings file lands;
# a script may move it before place_program) and $data_dir in it; $app_pid
# and $menu, the running program and its main menu; $win, the window the
# last await or appeared found. A script sets $program to the path of the
# program it tests before start_program or place_program.
#
# chains.sh, once sourced after this file, is part of it now. Calls that
# changed then: start_program PROGRAM [named] is settings_file FILE and
# start_program [FILE]; a program started by hand is launch COMMAND... and
# await_menu, or run_program COMMAND...; end_program, open_manual and
# settings_ok use $menu instead of taking it; window_titled TITLE is await
# TITLE, then $win.
#
# An absence (a window that must not come, a file that must not change) is
# checked only after a positive sign that the program handled the event
# that could have brought it, never after a pause: see round_trip.

work=$(mktemp -d)
program_dir=$work/program
data_dir=$work/data
mkdir -p "$program_dir" "$data_dir"
menu_title='^バイオリズムと相関図$'
xvfb_pid=
wm_pid=
app_pid=
menu=

# The main menu's buttons.
menu_biorhythm=(120 480 1695 735)
menu_correlation=(1920 480 1695 735)
menu_twoperson=(3720 480 1695 735)
menu_settings=(120 1260 1695 735)
menu_end=(3720 1260 1695 735)
menu_manual=(4440 60 375 375)
menu_version=(4920 60 375 375)

# cleanup: stops the program, the window manager and Xvfb and removes
# $work; runs on exit.
cleanup() {
    [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null
    [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# fail MESSAGE...: says where the script failed and what the program wrote,
# and exits 1.
fail() {
    echo "FAIL: $*"
    local i
    for ((i = 1; i < ${#FUNCNAME[@]}; i++)); do
        echo "  at ${BASH_SOURCE[i]##*/}:${BASH_LINENO[i - 1]} (${FUNCNAME[i]})"
    done
    [[ -s $work/app.log ]] && { echo "--- program output"; cat "$work/app.log"; }
    exit 1
}

# expect MESSAGE COMMAND...: fails with MESSAGE unless the command succeeds.
expect() {
    local message=$1
    shift
    "$@" || fail "$message"
}

# wait_for TENTHS COMMAND...: waits up to TENTHS tenths of a second for the
# command to succeed; returns whether it did.
wait_for() {
    local tenths=$1 t
    shift
    for ((t = 0; t < tenths; t++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# require_tools TOOL...: exits 77 (skipped) unless every tool is installed.
require_tools() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is not installed"
            exit 77
        fi
    done
}

# start_xvfb: a display of our own at 96 dpi (Xvfb picks a free number and
# writes it to fd 3), with Qt on xcb and no scaling from the caller's
# environment. No reset when the last client leaves, so a key map set
# before the program starts stays.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp -noreset \
        3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    wait_for 100 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=:$(head -n1 "$work/display")
    mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
    export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb
    unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_FONT_DPI
}

# start_wm: a window manager (openbox) on the display, for what a user's
# desktop puts around the windows: frames, their buttons, the allowed
# actions, the activation given back when a window closes.
start_wm() {
    mkdir -p "$work/wmhome"
    local tries i
    for tries in 1 2 3; do
        HOME=$work/wmhome openbox --sm-disable >"$work/wm.log" 2>&1 &
        wm_pid=$!
        for ((i = 0; i < 100; i++)); do
            wm_running && return 0
            # On a busy machine a new display may turn the first client away.
            kill -0 "$wm_pid" 2>/dev/null || break
            sleep 0.1
        done
    done
    fail "openbox did not start: $(cat "$work/wm.log")"
}

# wm_running: a window manager has announced itself on the display.
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# active_is WINDOW: the window manager reports WINDOW as the active window.
active_is() {
    [[ $(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*# //p') == "$(printf '0x%x' "$1")" ]]
}

# map_keys TEXT...: binds the characters of the texts that the key map
# lacks to free keys, before the program starts: xdotool would remap a key
# for each of them while typing, and the program loses characters typed
# during a remap.
map_keys() {
    local -a free
    local ch i=0
    mapfile -t free < <(xmodmap -pke | awk 'NF == 3 && $2 > 8 { print $2 }')
    for ch in $(printf '%s' "$*" | grep -o . | grep -v '[ -~]' | sort -u); do
        ((i < ${#free[@]})) || fail "no free key left for $ch"
        xmodmap -e "keycode ${free[i]} = $(printf 'U%04X' "'$ch")"
        ((i++))
    done
}

# px TWIPS: pixels, as the program places its controls (15 twips a pixel).
px() { echo $((($1 + 7) / 15)); }

# centre LEFT TOP WIDTH HEIGHT: "x y", the middle of a control in pixels.
centre() { echo "$(px $(($1 + $3 / 2))) $(px $(($2 + $4 / 2)))"; }

# cp932: text on stdin (UTF-8, LF) as the program writes its files: CP932,
# CR LF.
cp932() { sed 's/$/\r/' | iconv -f UTF-8 -t CP932; }

# settings_file FILE [LINE...]: the settings of a user who has set the
# program up (山田, born 60/01/01, data in $data_dir), then the LINEs.
settings_file() {
    local file=$1
    shift
    printf '%s\n' "氏名= 山田" "生年月日= 60/01/01" "DataDir= $data_dir/" "Printer= " "$@" | cp932 >"$file"
}

# dates_of_today: sets $today and $this_month as the date fields write them:
# two-digit years for 1900-1999 only.
dates_of_today() {
    local year
    year=$(date +%Y)
    ((year >= 1900 && year <= 1999)) && year=$(date +%y)
    today=$year/$(date +%m/%d)
    this_month=$year/$(date +%m)
}

# place_program [SETTINGS]: copies $program into $program_dir as Rytmo and
# the settings file SETTINGS beside it as Rytmo.ini.
place_program() {
    [[ $# -le 1 && ! -x ${1:-} ]] || fail "place_program and start_program take one settings file, not $*"
    mkdir -p "$program_dir"
    cp "$program" "$program_dir/Rytmo"
    [[ $# -eq 0 ]] || cp "$1" "$program_dir/Rytmo.ini"
}

# launch COMMAND...: starts the command that runs the program in the
# background, its output added to $work/app.log, and sets $app_pid to it.
launch() {
    "$@" >>"$work/app.log" 2>&1 &
    app_pid=$!
}

# await_menu: waits up to 30 s for the main menu and sets $menu to it.
await_menu() {
    wait_for 300 menu_shown || fail "the main menu did not appear"
    menu=$win
}

# menu_shown: the main menu is shown (told by its size from a message
# titled as it); sets $win to it.
menu_shown() {
    local id
    for id in $(visible "$menu_title"); do
        size_is "$id" 5550 2160 >/dev/null && {
            win=$id
            return 0
        }
    done
    return 1
}

# run_program COMMAND...: launch, then await_menu.
run_program() {
    launch "$@"
    await_menu
}

# start_program [SETTINGS]: place_program, then run_program on the copy.
start_program() {
    place_program "$@"
    run_program "$program_dir/Rytmo"
}

# end_program: "終了" in the main menu ends the program, with status 0.
end_program() {
    local status
    [[ $# -eq 0 ]] || fail "end_program takes no argument (it ends \$menu)"
    click "$menu" "${menu_end[@]}"
    wait_for 150 stopped || fail "the program did not end after 終了"
    reap_program
    [[ $status -eq 0 ]] || fail "the program ended with status $status"
}

# reap_program: waits for the program, which has ended or is ending, and
# leaves its exit status in $status.
reap_program() {
    wait "$app_pid"
    status=$?
    app_pid=
}

# running, stopped: whether the program's process is still there.
running() { kill -0 "$app_pid" 2>/dev/null; }
stopped() { ! running; }

# visible TITLE: the ids of the shown windows whose title matches, a line
# each.
visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null; }

# visible_count TITLE: how many shown windows have a title that matches.
visible_count() { visible "$1" | wc -l; }

# count_is N TITLE: exactly N shown windows have a title that matches.
count_is() { [[ $(visible_count "$2") -eq $1 ]]; }

# shown TITLE, gone TITLE: some, or no, shown window has a title that
# matches, now.
shown() { [[ $(visible_count "$1") -ge 1 ]]; }
gone() { [[ $(visible_count "$1") -eq 0 ]]; }

# viewable WINDOW, closed WINDOW: the window is, or is not, shown now.
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
closed() { ! viewable "$1"; }

# appeared TITLE [NOT...]: a window whose title matches, other than the
# windows NOT, is shown now; sets $win to it.
appeared() {
    local title=$1 id
    shift
    for id in $(visible "$title"); do
        [[ " $* " == *" $id "* ]] || {
            win=$id
            return 0
        }
    done
    return 1
}

# await TITLE [NOT...]: waits up to 30 s for a window that appeared (see
# there) and sets $win to it; fails if none comes.
await() {
    wait_for 300 appeared "$@" || fail "no window titled $1${2:+ other than ${*:2}} came"
}

# gone_window WINDOW WHAT: waits up to 15 s for the window to close; fails,
# naming it WHAT, if it stays.
gone_window() { wait_for 150 closed "$1" || fail "$2 did not close"; }

# answer TITLE KEY [NOT...]: a message box titled TITLE (other than the
# windows NOT), awaited and answered with KEY; waits for it to close.
answer() {
    local title=$1 key=$2 box
    shift 2
    await "$title" "$@"
    box=$win
    xdotool windowfocus --sync "$box" 2>/dev/null
    xdotool key --clearmodifiers "$key"
    gone_window "$box" "the message titled $title"
}

# round_trip: a right click on the main menu's バイオリズム (nothing may lie
# over it) and the hint box it opens, answered. The program takes X events in the order they came,
# so once the hint is up it has handled every event sent before the click,
# and what they would have brought is there by then. Returns 1 when no hint
# came (a window of the program's own blocks the main menu).
round_trip() {
    local before
    before=$(visible '^バイオリズム$')
    click "$menu" "${menu_biorhythm[@]}" 3
    wait_for 100 appeared '^バイオリズム$' $before || return 1
    answer '^バイオリズム$' Return $before
}

# click WINDOW LEFT TOP WIDTH HEIGHT [BUTTON]: a click (button 1 unless
# BUTTON is given) in the middle of the control.
click() {
    local x y
    read -r x y <<<"$(centre "$2" "$3" "$4" "$5")"
    xdotool mousemove --window "$1" "$x" "$y" click "${6:-1}"
}

# type_into WINDOW LEFT TOP WIDTH HEIGHT TEXT: replaces a text box's text as
# a user does: click, select all, delete, type.
type_into() {
    click "$1" "$2" "$3" "$4" "$5"
    xdotool key --clearmodifiers ctrl+a BackSpace
    xdotool type --delay 20 "$6"
}

# read_text WINDOW LEFT TOP WIDTH HEIGHT: sets $text to what a text box
# shows, taken as a user copies it: click, select all, the X selection.
read_text() {
    printf '\001' | xclip -selection primary -i # a mark no text box holds
    click "$@"
    xdotool key --clearmodifiers ctrl+a
    if wait_for 100 selection_taken; then
        text=$(xclip -selection primary -o)
    else
        text=
    fi
}

# selection_taken: the X selection holds something other than read_text's
# mark.
selection_taken() { [[ $(xclip -selection primary -o 2>/dev/null) != $'\001' ]]; }

# text_is WINDOW LEFT TOP WIDTH HEIGHT EXPECTED: the text box shows
# EXPECTED; says what it shows otherwise.
text_is() {
    read_text "$1" "$2" "$3" "$4" "$5"
    [[ $text == "$6" ]] || {
        echo "  the text box shows '$text', expected '$6'"
        return 1
    }
}

# size_is WINDOW WIDTH HEIGHT: the client area is the size in twips, to a
# pixel.
size_is() {
    local w h
    read -r w h <<<"$(xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')"
    ((w >= $(px "$2") - 1 && w <= $(px "$2") + 1 && h >= $(px "$3") - 1 && h <= $(px "$3") + 1)) || {
        echo "  the window is ${w}x${h}, expected $(px "$2")x$(px "$3")"
        return 1
    }
}

# same_bytes FILE EXPECTED: the files are equal; shows both, decoded, where
# they differ otherwise.
same_bytes() {
    cmp -s "$1" "$2" && return 0
    diff <(iconv -f CP932 -t UTF-8 "$2" | cat -A) <(iconv -f CP932 -t UTF-8 "$1" | cat -A)
    return 1
}

# clear_clipboard: the clipboard holds a word of another program's.
clear_clipboard() { printf 'other' | xclip -selection clipboard -i; }

# popups: how many menus (viewable override-redirect windows) are open.
popups() {
    local id n=0
    for id in $(xwininfo -root -children | awk '/^ +0x/ { print $1 }'); do
        xwininfo -id "$id" | grep -q 'Override Redirect State: yes' \
            && xwininfo -id "$id" | grep -q 'IsViewable' && ((n++))
    done
    echo "$n"
}

# pixels IMAGE HEX [GEOMETRY]: how many pixels of the image (or of a part of
# it) have the colour #HEX.
pixels() {
    convert "$1" ${3:+-crop "$3" +repage} -format %c histogram:info:- \
        | awk -v colour=" #$2 " 'index($0, colour) { n += $1 } END { print n + 0 }'
}

# snapshot WINDOW FILE: the window's picture as shown.
snapshot() { import -window "$1" "$2"; }

# Every window's controls, in twips as the window lays them out (inside a
# frame the frame's corner added), for click, type_into and read_text.
# バイオリズム設定 (BioSet).
bioset_name=(1800 540 2175 405)
bioset_birthday=(1800 960 2175 405)
bioset_pick=(4080 540 735 795)
bioset_day_view=(360 1920 2655 435)
bioset_month_view=(360 2400 2655 435)
bioset_date=(3720 2340 2055 495)
bioset_ok=(5040 120 855 495)
bioset_cancel=(5040 720 855 495)
# ネームリスト (BNameLst).
names_ok=(4920 120 855 435)
names_cancel=(4920 660 855 435)
names_delete=(4920 1860 855 435)
names_name=(1680 4020 2175 405)
names_birthday=(1680 4440 2175 405)
names_add=(3960 4020 735 795)
# バイオリズム (RYBio); rybio_graph is the chart itself.
rybio_file=(6720 2100 735 435)
rybio_print=(7560 2100 735 435)
rybio_end=(8400 2100 735 435)
rybio_graph=(120 2640 9015 4035)
# 印刷スタイル (BioPri).
biopri_ok=(2040 180 855 495)
# バイオ－バイオ設定 (BoBioSet).
boboset_ok=(5040 120 855 495)
boboset_name0=(1680 540 2175 405)
boboset_birthday0=(1680 960 2175 405)
boboset_name1=(1680 1920 2175 405)
boboset_birthday1=(1680 2340 2175 405)
boboset_date=(5040 1980 1455 495)
# バイオ－バイオ (BioBio).
biobio_date=(1560 60 1455 450)
biobio_back=(3240 60 735 435)
biobio_forward=(3960 60 735 435)
biobio_file=(6720 60 735 435)
biobio_end=(8400 60 735 435)
biobio_graph=(120 660 9015 6015)
# 相関データ設定 (RYRelSet): its buttons and the option of the golf
# program's score files (on its indicator, the part of an option button
# that takes a click).
relset_ok=(4920 120 855 435)
relset_end=(4920 660 855 435)
relset_input=(120 1680 615 435)
relset_read=(720 1680 615 435)
relset_title=(2520 1680 615 435)
relset_save=(3120 1680 615 435)
relset_scorvel=(2880 2460 600 315)
# 相関図 (RYRel).
ryrel_physical=(120 120 735 435)
ryrel_emotional=(840 120 735 435)
ryrel_intellectual=(1560 120 735 435)
ryrel_file=(6720 120 735 435)
ryrel_end=(8400 120 735 435)
ryrel_graph=(120 660 9015 6015)
# 動作環境 (BEnv).
benv_ok=(3120 120 975 375)
benv_cancel=(4200 120 975 375)
benv_name=(2160 630 3015 405)
benv_birthday=(2160 1080 3015 435)
benv_datadir_button=(120 2580 1935 435)
benv_datadir=(2160 2580 3015 435)

# table_row CELL...: one table line of a correlation data file, 12 cells
# joined by tabs; column_numbers, the numbers of row 0.
table_row() {
    local -a cells=("$@")
    while ((${#cells[@]} < 12)); do cells+=(""); done
    local IFS=$'\t'
    echo "${cells[*]}"
}
column_numbers=(1 2 3 4 5 6 7 8 9 10)

# golf_table: the correlation data file "登録" writes of the rounds that
# the score files of tests/e2e/scorefiles import to: three rounds (a record
# without a round between them), each scaled to 72.
golf_table() {
    {
        echo " 12 "
        echo " 5 "
        table_row "＼" "        No" "${column_numbers[@]}"
        table_row No "日付＼ｲﾍﾞﾝﾄ" スコア パット OB ペナ
        table_row 1 96/05/12 86 34 1 3
        table_row 2 96/06/02 89.4857142857143 34.9714285714286 2.05714285714286 3.08571428571429
        table_row 3 96/06/23 79 31 0 0
    } | cp932
}

# save_table WINDOW NAME: "登録" of 相関データ設定 WINDOW through the chooser into
# $data_dir/NAME, confirmed by its message.
save_table() {
    click "$1" "${relset_save[@]}"
    open_chooser '^相関データファイル名（登録）$' "$data_dir/*.*"
    choose_path "$data_dir/$2"
    answer '^相関データ$' Return
}

# The table of 相関データ設定 in twips: its corner inside its
# outer grid line, and the designed edges of its cells, each cell its width
# or height and one grid line (620 + 15 for a number or event column, 1500 +
# 15 for the dates; rows 405 + 15, the event names 525 + 15).
table_left=$((120 + 15))
table_top=$((2940 + 495 + 85 + 15))
cell_width() { (($1 == 1)) && echo 1500 || echo 620; }
cell_height() { (($1 == 1)) && echo 525 || echo 405; }
# cell_left COL, cell_top ROW [FIRST]: the left (top) edge of a column
# (row); rows count from row 0 and then FIRST (1 unless given), the first
# row in view under the fixed row.
cell_left() {
    local c t=$table_left
    for ((c = 0; c < $1; c++)); do t=$((t + $(cell_width "$c") + 15)); done
    echo "$t"
}
cell_top() {
    local r t=$table_top
    t=$((t + $(cell_height 0) + 15))
    for ((r = ${2:-1}; r < $1; r++)); do t=$((t + $(cell_height "$r") + 15)); done
    echo "$t"
}
# cell_centre ROW COL: "x y", the middle of the cell in pixels, in a table
# with one fixed row scrolled to its top.
cell_centre() {
    echo "$(px $(($(cell_left "$2") + $(cell_width "$2") / 2))) $(px $(($(cell_top "$1") + $(cell_height "$1") / 2)))"
}
# click_cell WINDOW ROW COL [BUTTON]: a click (button 1 unless BUTTON is
# given) in the middle of the cell.
click_cell() {
    local x y
    read -r x y <<<"$(cell_centre "$2" "$3")"
    xdotool mousemove --window "$1" "$x" "$y" click "${4:-1}"
}

# The file chooser (getfile).
chooser_fullpath=(120 600 4695 405)
chooser_ok=(2400 60 1215 435)
chooser_pattern=(120 5280 2415 390)
chooser_files=(2760 1800 2055 3810)

# open_chooser TITLE START: awaits the file chooser titled TITLE, which
# must show START in フルパス名; sets $chooser.
open_chooser() {
    await "$1"
    chooser=$win
    expect "the chooser titled $1 did not start at $2" \
        text_is "$chooser" "${chooser_fullpath[@]}" "$2"
}

# choose_path PATH: PATH typed into $chooser's フルパス名, then ＯＫ; waits
# for the chooser to close.
choose_path() {
    type_into "$chooser" "${chooser_fullpath[@]}" "$1"
    click "$chooser" "${chooser_ok[@]}"
    gone_window "$chooser" "the file chooser"
}

# open_manual CAPTION FILE: the main menu's manual button opens the viewer
# captioned CAPTION (a TITLE), which shows FILE's first line (the sign that
# it read the file) and no cannot-open message; Escape closes it.
open_manual() {
    local viewer first
    click "$menu" "${menu_manual[@]}"
    await "^$1\$"
    viewer=$win
    first=$(head -n1 "$2" | iconv -f CP932 -t UTF-8 | tr -d '\r')
    # The text area fills the window below the menu bar.
    read_text "$viewer" 0 1500 9000 3000
    [[ ${text%%$'\n'*} == "$first" ]] \
        || fail "the viewer does not show the manual: '${text%%$'\n'*}', expected '$first'"
    gone '^Rytmo$' || fail "the viewer says it cannot open the manual"
    xdotool windowfocus --sync "$viewer" 2>/dev/null
    xdotool key --clearmodifiers Escape
    gone_window "$viewer" "the manual viewer"
}

# settings_ok NAME BIRTHDATE: 環境 from the main menu, the name and birth
# date typed, OK; waits for the dialog to close.
settings_ok() {
    local env
    click "$menu" "${menu_settings[@]}"
    await '^動作環境$'
    env=$win
    type_into "$env" "${benv_name[@]}" "$1"
    type_into "$env" "${benv_birthday[@]}" "$2"
    click "$env" "${benv_ok[@]}"
    gone_window "$env" "the settings dialog after OK"
}
