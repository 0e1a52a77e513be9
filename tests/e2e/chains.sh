# Shared by the chain flows; sourced after xvfb.sh. Starts the program in a
# folder of its own, waits for its windows by title, clicks controls at
# their designed twips, types, reads what a text box shows, and compares the
# files the program keeps byte for byte.

require_tools Xvfb xdotool xmodmap xclip xwininfo import convert identify iconv

program_dir=$work/program
data_dir=$work/data
mkdir -p "$program_dir" "$data_dir"
menu_title='^バイオリズムと相関図$'

# expect MESSAGE COMMAND...: fails with MESSAGE unless the command succeeds.
expect() {
    local message=$1
    shift
    "$@" || fail "$message"
}

# Binds the characters of the texts that the key map lacks to free keys
# before the program starts: xdotool would remap a key for each of them while
# typing, and the program loses characters typed during a remap.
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

# Text on stdin (UTF-8, LF) as the program writes its files: CP932, CR LF.
cp932() { sed 's/$/\r/' | iconv -f UTF-8 -t CP932; }

# settings_file FILE [LINE...]: the settings of a user who has set the
# program up (山田, born 60/01/01, data in $data_dir), then the LINEs.
settings_file() {
    local file=$1
    shift
    printf '%s\n' "氏名= 山田" "生年月日= 60/01/01" "DataDir= $data_dir/" "Printer= " "$@" | cp932 >"$file"
}

# Sets $today and $this_month as the date fields write them: two-digit years
# for 1900-1999 only.
dates_of_today() {
    local year
    year=$(date +%Y)
    ((year >= 1900 && year <= 1999)) && year=$(date +%y)
    today=$year/$(date +%m/%d)
    this_month=$year/$(date +%m)
}

# start_program [SETTINGS]: the program in its folder, SETTINGS (a file) as
# its Rytmo.ini; sets $menu to the main menu.
start_program() {
    cp "$program" "$program_dir/Rytmo"
    [[ $# -eq 0 ]] || cp "$1" "$program_dir/Rytmo.ini"
    "$program_dir/Rytmo" >"$work/app.log" 2>&1 &
    app_pid=$!
    await "$menu_title"
    menu=$win
}

# end_program: "終了" in the main menu ends the program with status 0.
end_program() {
    click "$menu" 3720 1260 1695 735
    wait_for 150 stopped || fail "the program did not end after 終了"
    wait "$app_pid"
    local status=$?
    app_pid=
    [[ $status -eq 0 ]] || fail "the program ended with status $status"
}

viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
closed() { ! viewable "$1"; }

# await TITLE [NOT...]: waits for a shown window whose title matches TITLE,
# other than the windows NOT, and sets $win to it.
await() {
    local title=$1 id t
    shift
    for ((t = 0; t < 300; t++)); do
        for id in $(visible "$title"); do
            [[ " $* " == *" $id "* ]] || {
                win=$id
                return 0
            }
        done
        sleep 0.1
    done
    fail "no window titled $title"
}

# gone_window WINDOW WHAT: waits for the window to close.
gone_window() { wait_for 150 closed "$1" || fail "$2 did not close"; }

# answer TITLE KEY [NOT...]: a message box titled TITLE (other than the
# windows NOT) answered with KEY; waits for it to close.
answer() {
    local title=$1 key=$2
    shift 2
    await "$title" "$@"
    local box=$win
    xdotool windowfocus --sync "$box" 2>/dev/null
    xdotool key --clearmodifiers "$key"
    gone_window "$box" "the message titled $title"
}

# click WINDOW LEFT TOP WIDTH HEIGHT [BUTTON]: the middle of a control
# designed at these twips, in the window's client area.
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
selection_taken() { [[ $(xclip -selection primary -o 2>/dev/null) != $'\001' ]]; }

# text_is WINDOW LEFT TOP WIDTH HEIGHT EXPECTED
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

# same_bytes FILE EXPECTED: shows both, decoded, where they differ.
same_bytes() {
    cmp -s "$1" "$2" && return 0
    diff <(iconv -f CP932 -t UTF-8 "$2" | cat -A) <(iconv -f CP932 -t UTF-8 "$1" | cat -A)
    return 1
}

# pixels IMAGE HEX [GEOMETRY]: how many pixels of the image (or of a part of
# it) have the colour #HEX.
pixels() {
    convert "$1" ${3:+-crop "$3" +repage} -format %c histogram:info:- \
        | awk -v colour=" #$2 " 'index($0, colour) { n += $1 } END { print n + 0 }'
}

# The file chooser (getfile), in twips.
chooser_fullpath=(120 600 4695 405)
chooser_ok=(2400 60 1215 435)
chooser_pattern=(120 5280 2415 390)
chooser_files=(2760 1800 2055 3810)

# open_chooser TITLE START: waits for the file chooser titled TITLE, which
# must show START in フルパス名; sets $chooser.
open_chooser() {
    await "$1"
    chooser=$win
    expect "the chooser titled $1 did not start at $2" \
        text_is "$chooser" "${chooser_fullpath[@]}" "$2"
}

# choose_path PATH: PATH typed into フルパス名, then ＯＫ.
choose_path() {
    type_into "$chooser" "${chooser_fullpath[@]}" "$1"
    click "$chooser" "${chooser_ok[@]}"
    gone_window "$chooser" "the file chooser"
}

# snapshot WINDOW FILE: the window's picture as shown.
snapshot() { import -window "$1" "$2"; }
