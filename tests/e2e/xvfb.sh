# Shared by the scripts that run the program on a display of their own;
# sourced, not run. Gives a scratch folder $work, a cleanup on exit that
# stops $app_pid, the window manager and Xvfb, fail, wait_for, start_xvfb,
# start_wm, a few xdotool helpers and the main-menu steps the install tests
# share.

work=$(mktemp -d)
xvfb_pid=
app_pid=
wm_pid=
cleanup() {
    [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null
    [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    [[ -s $work/app.log ]] && { echo "--- program output"; cat "$work/app.log"; }
    exit 1
}

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
    local tenths=$1
    shift
    for ((i = 0; i < tenths; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# Exits 77 (skipped) unless every named tool is installed.
require_tools() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is not installed"
            exit 77
        fi
    done
}

# A display of our own at 96 dpi (Xvfb picks a free number and writes it to
# fd 3), with Qt on xcb and no scaling from the caller's environment. No
# reset when the last client leaves, so a key map set before the program
# starts stays.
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

# A window manager (openbox) on the display, for what a user's desktop
# puts around the windows: frames, their buttons, the allowed actions.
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
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Pixels from twips, as the program places its controls (15 twips a pixel).
px() { echo $((($1 + 7) / 15)); }
# Centre of a control given in twips as left, top, width, height.
centre() { echo "$(px $(($1 + $3 / 2))) $(px $(($2 + $4 / 2)))"; }
# Waits for the program, which has ended or is ending, and leaves its exit
# status in $status.
reap_program() {
    wait "$app_pid"
    status=$?
    app_pid=
}

# Copies the program into a folder of its own, $dir (where its settings file
# lands), with a settings file that names the user when $2 is "named";
# starts it and waits for its main menu, $menu.
start_program() { # program [named]
    dir=$work/program
    mkdir -p "$dir"
    cp "$1" "$dir/Rytmo"
    if [[ ${2:-} == named ]]; then
        printf '氏名= 山田\r\n生年月日= 60/01/01\r\n' | iconv -f UTF-8 -t CP932 >"$dir/Rytmo.ini"
    fi
    "$dir/Rytmo" >"$work/app.log" 2>&1 &
    app_pid=$!
    menu=$(window_titled '^バイオリズムと相関図$')
    [[ -n $menu ]] || fail "main menu window did not appear"
}

# The id of the first visible window whose title matches $1, waiting up to
# 15 s for it; empty when none came.
window_titled() { timeout 15 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n1; }

visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null; }
visible_count() { visible "$1" | wc -l; }
shown() { [[ $(visible_count "$1") -ge 1 ]]; }
gone() { [[ $(visible_count "$1") -eq 0 ]]; }
running() { kill -0 "$app_pid" 2>/dev/null; }
stopped() { ! running; }

# Clicks the centre of a control of window $1 given in twips.
click() { # window left top width height
    local x y
    read -r x y <<<"$(centre "$2" "$3" "$4" "$5")"
    xdotool mousemove --window "$1" "$x" "$y" click 1
}

# Replaces the text of the text box of window $1 given in twips by $6.
type_into() { # window left top width height text
    click "$1" "$2" "$3" "$4" "$5"
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 20 "$6"
}

# The main menu's manual button: the viewer must open captioned $2 (a
# pattern) without the cannot-open message, and close on Escape.
open_manual() { # menu caption
    local viewer
    click "$1" 4440 60 375 375
    viewer=$(timeout 10 xdotool search --sync --onlyvisible --name "^$2\$" | head -n1)
    [[ -n $viewer ]] || fail "no manual viewer captioned $2"
    gone '^Rytmo$' || fail "the viewer says it cannot open the manual"
    xdotool windowfocus --sync "$viewer" 2>/dev/null
    xdotool key --clearmodifiers Escape
    wait_for 100 gone 'Rytmo\.Doc$' || fail "the manual viewer did not close"
}

# 環境 from the main menu: types the name and birth date, presses OK and
# waits for the dialog to close.
settings_ok() { # menu name birthdate
    local env
    click "$1" 120 1260 1695 735
    env=$(timeout 10 xdotool search --sync --onlyvisible --name '^動作環境$' | head -n1)
    [[ -n $env ]] || fail "the settings dialog did not open"
    type_into "$env" 2160 630 3015 405 "$2"
    type_into "$env" 2160 1080 3015 435 "$3"
    click "$env" 3120 120 975 375
    wait_for 100 gone '^動作環境$' || fail "the settings dialog did not close on OK"
}

# 終了: the program $app_pid must end, with status 0.
end_program() { # menu
    local status
    click "$1" 3720 1260 1695 735
    wait_for 100 stopped || fail "the program did not end after 終了"
    reap_program
    [[ $status -eq 0 ]] || fail "the program ended with status $status"
}
