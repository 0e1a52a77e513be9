#!/usr/bin/env bash
# --help, --version and an unknown option without a display; then the real
# program on a private Xvfb display (an unknown option there, too) and its
# main menu: window size, a right-button hint,
# the name check of a first start, the manual button without a manual, and
# "終了", which must end the program with status 0 and write nothing.
#   mainmenu.sh PATH/TO/Rytmo
# Exit status: 0 passed, 1 failed, 77 skipped (no Xvfb or xdotool).
set -uo pipefail

program=${1:?usage: mainmenu.sh PATH/TO/Rytmo}
source "$(dirname "$0")/xvfb.sh"
require_tools Xvfb xdotool timeout

count_is() { [[ $(visible_count "$2") -eq $1 ]]; }

# --version and --help answer without a display: no window is made.
version=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" --version 2>&1) \
    || fail "--version failed: $version"
[[ $version == 'Rytmo 2.0' ]] || fail "--version says: $version"
help=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" --help 2>&1) \
    || fail "--help failed: $help"
grep -q -- '-v, --version' <<<"$help" || fail "--help lists no --version: $help"
grep -q 'バイオリズム' <<<"$help" || fail "--help has no Japanese description: $help"

# An option the program does not know: a Japanese message and the usage line
# on standard error, status 2 at once, nothing on standard output; without a
# display and (below) with one, where a program that started would run on
# until the timeout.
refused_option() { # option [env-argument...]
    local status option=$1
    shift
    env "$@" timeout 10 "$program" "$option" >"$work/out.txt" 2>"$work/err.txt"
    status=$?
    [[ $status -eq 2 ]] || fail "$option ended with status $status: $(cat "$work/err.txt")"
    [[ ! -s $work/out.txt ]] || fail "$option wrote to standard output: $(cat "$work/out.txt")"
    grep -qF "「${option%%=*}」というオプションはありません。" "$work/err.txt" \
        || fail "$option did not name the option in Japanese: $(cat "$work/err.txt")"
    grep -q '^使い方: .*Rytmo \[オプション\]$' "$work/err.txt" \
        || fail "$option gave no usage line: $(cat "$work/err.txt")"
}
for option in --no-such-option -x --colour=red; do
    refused_option "$option" -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb
done

start_xvfb

for option in --no-such-option -q; do
    refused_option "$option"
done

# A program directory of its own, so that its settings file would land there.
mkdir -p "$work/program"
cp "$program" "$work/program/Rytmo"
# Qt's own options still reach Qt.
"$work/program/Rytmo" -platform xcb >"$work/app.log" 2>&1 &
app_pid=$!

title='^バイオリズムと相関図$'
window=$(timeout 15 xdotool search --sync --onlyvisible --name "$title" | head -n1)
[[ -n $window ]] || fail "main menu window did not appear"
echo "main menu: window $window"

geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
read -r width height <<<"$geometry"
echo "main menu: ${width}x${height}"
(( width >= 368 && width <= 372 && height >= 142 && height <= 146 )) \
    || fail "main menu is ${width}x${height}, expected 370x144 (5550 x 2160 twips)"

# Right button on "バイオリズム": its hint, and not the name check.
read -r x y <<<"$(centre 120 480 1695 735)"
xdotool mousemove --window "$window" "$x" "$y" click 3
hint=$(timeout 10 xdotool search --sync --onlyvisible --name '^バイオリズム$' | head -n1)
[[ -n $hint ]] || fail "no hint box titled バイオリズム after a right click"
echo "hint: window $hint"
count_is 1 "$title" || fail "a right click also started the button's action"
xdotool windowfocus --sync "$hint" 2>/dev/null
xdotool key --clearmodifiers Return
wait_for 100 gone '^バイオリズム$' || fail "the hint box did not close"

# Left button on a first start: the name check, titled like the main menu.
xdotool mousemove --window "$window" "$x" "$y" click 1
wait_for 100 count_is 2 "$title" || fail "no name-check message after a click on バイオリズム"
message=$(visible "$title" | grep -v -x "$window" | head -n1)
echo "name check: window $message"
xdotool windowfocus --sync "$message" 2>/dev/null
xdotool key --clearmodifiers Return
wait_for 100 count_is 1 "$title" || fail "the name-check message did not close"

# The manual button with no manual beside the program: one message naming
# the path, then the viewer closes; getting the activation back must not
# make it read (and complain) again.
read -r x y <<<"$(centre 4440 60 375 375)"
xdotool mousemove --window "$window" "$x" "$y" click 1
missing=$(timeout 10 xdotool search --sync --onlyvisible --name '^Rytmo$' | head -n1)
[[ -n $missing ]] || fail "no message about the missing manual"
echo "missing manual: window $missing"
xdotool windowfocus --sync "$missing" 2>/dev/null
xdotool key --clearmodifiers Return
wait_for 100 gone '^Rytmo$' || fail "the missing-manual message did not close"
wait_for 100 gone 'Rytmo\.Doc$' || fail "the manual viewer did not close after its message"
sleep 1
gone '^Rytmo$' || fail "the missing-manual message came back"
gone 'Rytmo\.Doc$' || fail "the manual viewer came back"

# "終了" ends the program at once, with status 0, saving nothing.
end_program "$window"
[[ ! -e $work/program/Rytmo.ini ]] || fail "終了 wrote a settings file"

echo "PASS"
