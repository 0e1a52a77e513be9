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
# Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
set -uo pipefail

program=${1:?usage: specialsettings.sh PATH/TO/Rytmo}
source "$(dirname "$0")/xvfb.sh"
require_tools Xvfb xdotool xwininfo timeout mkfifo truncate setpriv

start_xvfb
chmod 755 "$work"

for kind in fifo fifo-link zero-link directory oversized loop unreadable; do
    rm -rf "$program_dir"
    place_program
    ini=$program_dir/Rytmo.ini
    as_user=()
    case $kind in
        fifo) mkfifo "$ini" ;;
        fifo-link) mkfifo "$program_dir/pipe" && ln -s "$program_dir/pipe" "$ini" ;;
        zero-link) ln -s /dev/zero "$ini" ;;
        directory) mkdir "$ini" ;;
        oversized) printf '氏名= 山田\r\n' >"$ini" && truncate -s 5M "$ini" ;;
        loop) ln -s "$ini" "$ini" ;;
        unreadable)
            printf '氏名= 山田\r\n' >"$ini" && chmod 200 "$ini"
            if [[ $(id -u) -eq 0 ]]; then
                as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$program_dir/home")
                mkdir -p "$program_dir/home" "$program_dir/rt"
                chown nobody:nogroup "$ini" "$program_dir" "$program_dir/home" "$program_dir/rt"
                chmod 700 "$program_dir/rt"
                as_user+=(XDG_RUNTIME_DIR="$program_dir/rt")
            fi
            ;;
    esac
    before=$(stat -c '%F %s %Y %a' "$ini" 2>/dev/null || readlink "$ini")
    echo "$kind: starting the program"

    # The timeout ends a start-up that hangs, so the test fails, not waits.
    run_program timeout 60 "${as_user[@]}" "$program_dir/Rytmo"
    # The message about the file comes up over the main menu, titled as it.
    wait_for 200 count_is 2 "$menu_title" || fail "$kind: no message about Rytmo.ini at start"
    answer "$menu_title" Return "$menu"
    echo "$kind: a message at start, then the main menu"

    # Read as missing: no name, so バイオリズム gives the name check.
    click "$menu" "${menu_biorhythm[@]}"
    wait_for 100 count_is 2 "$menu_title" || fail "$kind: no name check, so settings were read from Rytmo.ini"
    answer "$menu_title" Return "$menu"

    # 環境 and OK: refused with the save-failure message.
    click "$menu" "${menu_settings[@]}"
    await '^動作環境$'
    env=$win
    type_into "$env" "${benv_name[@]}" "Suzuki"
    click "$env" "${benv_ok[@]}"
    wait_for 100 count_is 2 '^動作環境$' || fail "$kind: 環境's OK gave no save-failure message"
    answer '^動作環境$' Return "$env"
    click "$env" "${benv_cancel[@]}"
    gone_window "$env" "$kind: the settings dialog after Cancel"

    end_program
    after=$(stat -c '%F %s %Y %a' "$ini" 2>/dev/null || readlink "$ini")
    [[ $after == "$before" ]] || fail "$kind: Rytmo.ini was changed ($before, now $after)"
    echo "$kind: nothing saved, Rytmo.ini as it was"
done
echo "all starts passed"
