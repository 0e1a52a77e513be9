#!/usr/bin/env bash
# What the real program has loaded once its main menu is on the screen and
# painted: not libcups (loaded by the first print), not Qt's print support,
# and no image plugin (the menu's pictures are PNG, which Qt reads itself).
# Read from /proc/PID/maps of the running program on a private Xvfb. And
# the menu's controls are drawn into its one X window, none is an X window
# of its own (each would be made, painted and sent apart).
#   startmaps.sh PATH/TO/Rytmo
# Exit status: 0 passed, 1 failed, 77 skipped (no Xvfb, xdotool or ImageMagick).
set -uo pipefail

program=${1:?usage: startmaps.sh PATH/TO/Rytmo}
source "$(dirname "$0")/xvfb.sh"
require_tools Xvfb xdotool timeout import convert xwininfo

start_xvfb
start_program

# Painted: the window's picture holds the main menu's green and the light
# blue of its label, not only the background of a window not yet drawn.
colour_count() { # window hex
    import -window "$1" png:- 2>/dev/null | convert png:- -format %c histogram:info:- \
        | awk -v colour=" #$2 " 'index($0, colour) { n += $1 } END { print n + 0 }'
}
painted() { (($(colour_count "$menu" 008000) > 1000 && $(colour_count "$menu" 80FFFF) > 1000)); }
wait_for 100 painted || fail "the main menu was not painted"

maps=$(cat "/proc/$app_pid/maps") || fail "cannot read the program's maps"
objects=$(awk '$6 ~ /\.so/ { print $6 }' <<<"$maps" | sort -u)
echo "mapped after the first paint: $(wc -l <<<"$objects") shared objects"
for unwanted in '/libcups\.so' '/libQt6PrintSupport\.so' '/imageformats/'; do
    found=$(grep -E "$unwanted" <<<"$objects")
    [[ -z $found ]] || fail "mapped at start: $found"
done

children=$(xwininfo -children -id "$menu" | sed -n 's/^ *\([0-9]*\) child.*/\1/p')
[[ $children == 0 ]] || fail "the main menu has ${children:-?} X windows of its own controls"

end_program
echo "PASS"
