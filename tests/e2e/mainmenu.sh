#!/usr/bin/env bash
# --help, --version and an unknown option without a display; then the real
# program on a private Xvfb display (an unknown option there, too) and its
# main menu: window size, a right-button hint, the name check of a first
# start, the manual button without a manual, and "終了", which must end the
# program with status 0 and write nothing.
#   mainmenu.sh PATH/TO/Rytmo
# Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
set -uo pipefail

program=${1:?usage: mainmenu.sh PATH/TO/Rytmo}
source "$(dirname "$0")/xvfb.sh"
require_tools Xvfb xdotool xwininfo timeout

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

# No settings file: a first start. Qt's own options still reach Qt.
place_program
run_program "$program_dir/Rytmo" -platform xcb
echo "main menu: window $menu"
expect "the main menu is not 5550 x 2160 twips" size_is "$menu" 5550 2160

# Right button on "バイオリズム": its hint, and not the name check. The hint
# comes on the press; once the program has handled the release too
# (round_trip), no name-check message means the click started nothing.
click "$menu" "${menu_biorhythm[@]}" 3
await '^バイオリズム$'
echo "hint: window $win"
answer '^バイオリズム$' Return
round_trip && count_is 1 "$menu_title" || fail "a right click also started the button's action"

# Left button on a first start: the name check, titled like the main menu.
click "$menu" "${menu_biorhythm[@]}"
wait_for 100 count_is 2 "$menu_title" || fail "no name-check message after a click on バイオリズム"
answer "$menu_title" Return "$menu"

# The manual button with no manual beside the program: one message naming
# the path, then the viewer closes; getting the activation back must not
# make it read (and complain) again. The test gives the main menu the
# activation, as a desktop does when a window closes; once the program has
# handled that (round_trip), a message that has not come will not come.
click "$menu" "${menu_manual[@]}"
await '^Rytmo$'
echo "missing manual: window $win"
answer '^Rytmo$' Return
wait_for 100 gone 'Rytmo\.Doc$' || fail "the manual viewer did not close after its message"
xdotool windowfocus --sync "$menu"
round_trip || fail "the main menu did not answer a right click after the manual's message$(
    shown '^Rytmo$' && echo ': the message came back')"
gone '^Rytmo$' || fail "the missing-manual message came back"
gone 'Rytmo\.Doc$' || fail "the manual viewer came back"

# "終了" ends the program at once, with status 0, saving nothing.
end_program
[[ ! -e $program_dir/Rytmo.ini ]] || fail "終了 wrote a settings file"

echo "PASS"
