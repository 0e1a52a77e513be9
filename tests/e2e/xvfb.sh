# Shared by the scripts that run the program on a display of their own;
# sourced, not run. Gives a scratch folder $work, a cleanup on exit that
# stops $app_pid and Xvfb, fail, wait_for, start_xvfb and a few xdotool
# helpers.

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
    [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null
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
# fd 3), with Qt on xcb and no scaling from the caller's environment.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    wait_for 100 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=:$(head -n1 "$work/display")
    mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
    export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb
    unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_FONT_DPI
}

# Pixels from twips, as the program places its controls (15 twips a pixel).
px() { echo $((($1 + 7) / 15)); }
# Centre of a control given in twips as left, top, width, height.
centre() { echo "$(px $(($1 + $3 / 2))) $(px $(($2 + $4 / 2)))"; }

visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null; }
visible_count() { visible "$1" | wc -l; }
shown() { [[ $(visible_count "$1") -ge 1 ]]; }
gone() { [[ $(visible_count "$1") -eq 0 ]]; }
running() { kill -0 "$app_pid" 2>/dev/null; }
stopped() { ! running; }
