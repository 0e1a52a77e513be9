#!/usr/bin/env bash
# Starts the real program with a Rytmo.ini that is there but no settings
# file it can read: a FIFO (which no one writes), a link to a FIFO, a link
# to /dev/zero, a directory, a file over the size the reader takes, a link
# to itself, and a file the user may not read (as root the program then
# runs as nobody, since root reads every file). Each time the start must not
# hang, a message about the file must come up over the main menu, the
# settings must read as missing (バイオリズム gives the name check), 環境 and
# its OK must refuse to save with the save-failure message, and 終了 must
# end the program with status 0, leaving the odd Rytmo.ini as it was.
#   specialsettings.sh PATH/TO/Rytmo
# Exit status: 0 passed, 1 failed, 77 skipped (no Xvfb or xdotool).
set -uo pipefail

program=${1:?usage: specialsettings.sh PATH/TO/Rytmo}
source "$(dirname "$0")/xvfb.sh"
require_tools Xvfb xdotool timeout mkfifo truncate setpriv

title='^バイオリズムと相関図$'
start_xvfb
chmod 755 "$work"

count_is() { [[ $(visible_count "$2") -eq $1 ]]; }
# Answers the one window titled $2 that is not $1 with Return, and waits
# for the windows of that title to be $3 again.
answer_other() { # window title count what
    local box
    box=$(visible "$2" | grep -v -x "$1" | head -n1)
    [[ -n $box ]] || fail "$4: not there to answer"
    xdotool windowfocus --sync "$box" 2>/dev/null
    xdotool key --clearmodifiers Return
    wait_for 100 count_is "$3" "$2" || fail "$4: did not close"
}

for kind in fifo fifo-link zero-link directory oversized loop unreadable; do
    dir=$work/$kind
    mkdir -p "$dir"
    cp "$program" "$dir/Rytmo"
    ini=$dir/Rytmo.ini
    as_user=()
    case $kind in
        fifo) mkfifo "$ini" ;;
        fifo-link) mkfifo "$dir/pipe" && ln -s "$dir/pipe" "$ini" ;;
        zero-link) ln -s /dev/zero "$ini" ;;
        directory) mkdir "$ini" ;;
        oversized) printf '氏名= 山田\r\n' >"$ini" && truncate -s 5M "$ini" ;;
        loop) ln -s "$ini" "$ini" ;;
        unreadable)
            printf '氏名= 山田\r\n' >"$ini" && chmod 200 "$ini"
            if [[ $(id -u) -eq 0 ]]; then
                as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$dir/home")
                mkdir -p "$dir/home" "$dir/rt"
                chown nobody:nogroup "$ini" "$dir" "$dir/home" "$dir/rt"
                chmod 700 "$dir/rt"
                as_user+=(XDG_RUNTIME_DIR="$dir/rt")
            fi
            ;;
    esac
    before=$(stat -c '%F %s %Y %a' "$ini" 2>/dev/null || readlink "$ini")

    # The timeout ends a start-up that hangs, so the test fails, not waits.
    timeout 60 "${as_user[@]}" "$dir/Rytmo" >"$work/app.log" 2>&1 &
    app_pid=$!
    # The message about the file comes up over the main menu, titled as it.
    wait_for 200 count_is 2 "$title" || fail "$kind: no message about Rytmo.ini at start"
    window=$(visible "$title" \
        | while read -r id; do
            geometry=$(xwininfo -id "$id")
            grep -q "Width: $(px 5550)\$" <<<"$geometry" && grep -q "Height: $(px 2160)\$" <<<"$geometry" \
                && echo "$id"
        done | head -n1)
    [[ -n $window ]] || fail "$kind: the main menu did not appear"
    answer_other "$window" "$title" 1 "$kind: the message about Rytmo.ini"
    echo "$kind: a message at start, then the main menu"

    # Read as missing: no name, so バイオリズム gives the name check.
    click "$window" 120 480 1695 735
    wait_for 100 count_is 2 "$title" || fail "$kind: no name check, so settings were read from Rytmo.ini"
    answer_other "$window" "$title" 1 "$kind: the name-check message"

    # 環境 and OK: refused with the save-failure message.
    click "$window" 120 1260 1695 735
    env=$(window_titled '^動作環境$')
    [[ -n $env ]] || fail "$kind: the settings dialog did not open"
    type_into "$env" 2160 630 3015 405 "Suzuki"
    click "$env" 3120 120 975 375
    wait_for 100 count_is 2 '^動作環境$' || fail "$kind: 環境's OK gave no save-failure message"
    answer_other "$env" '^動作環境$' 1 "$kind: the save-failure message"
    click "$env" 4200 120 975 375
    wait_for 100 gone '^動作環境$' || fail "$kind: Cancel did not close the settings dialog"

    end_program "$window"
    after=$(stat -c '%F %s %Y %a' "$ini" 2>/dev/null || readlink "$ini")
    [[ $after == "$before" ]] || fail "$kind: Rytmo.ini was changed ($before, now $after)"
    echo "$kind: nothing saved, Rytmo.ini as it was"
done
echo "all starts passed"
