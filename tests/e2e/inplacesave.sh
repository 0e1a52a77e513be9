#!/usr/bin/env bash
# The real program saving its settings in a folder that forbids new files
# (the one save rewritten in place, journalled), run as an unprivileged
# user (root ignores the folder's permissions; as root the program runs as
# nobody). 環境 and its OK on a Rytmo.ini of 300 persons:
#   - under a file-size limit (ulimit -f 4): the save-failure message, the
#     old file byte for byte, no journal left;
#   - without one: the new contents in the same file, no journal left;
#   - stopped half-way through the rewrite (the test hook), the file then
#     a mix of old and new, and killed (SIGKILL, or SIGTERM): the next start
#     finishes the rewrite, so the file holds the new contents whole;
#   - the same, and the next start killed too while it finishes: the start
#     after that finishes it.
#   inplacesave.sh PATH/TO/Rytmo
# Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
set -uo pipefail

program=${1:?usage: inplacesave.sh PATH/TO/Rytmo}
source "$(dirname "$0")/xvfb.sh"
require_tools Xvfb xdotool xwininfo cmp iconv setpriv

# Who runs the program, and the files that must be theirs.
if [[ $(id -u) -eq 0 ]]; then
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    owner=nobody:nogroup
else
    as_user=()
    owner=$(id -u):$(id -g)
fi
start_xvfb
chmod 755 "$work"
state=$work/state

# The settings as the test writes them (UTF-8, LF; with junk lines the
# program drops when $1 is "shorter") and as the program writes them back
# (CP932, CR LF, junk gone).
old_settings() {
    printf '氏名= 山田太郎\n生年月日= 60/01/01\nDataDir= %s/\nPrinter= モノクロ\n' "$work"
    for ((i = 1; i <= 300; i++)); do
        printf 'Name= %-24s70/01/%02d\n' "person$i" $((i % 28 + 1))
        [[ $1 == shorter ]] && printf 'Memo= a line the program drops, number %d\n' "$i"
    done
}
new_settings() { old_settings "$1" | grep -v '^Memo=' | iconv -f UTF-8 -t CP932 | sed 's/$/\r/'; }

# A fresh program folder that forbids new files, its Rytmo.ini the user's.
prepare() { # longer|shorter
    rm -rf "$program_dir" "$state" "$work/home" "$work/rt"
    mkdir -p "$state" "$work/home" "$work/rt"
    old_settings "$1" >"$work/old.ini"
    place_program "$work/old.ini"
    new_settings "$1" >"$work/new.ini"
    cmp -s "$work/old.ini" "$work/new.ini" && fail "old and new settings are the same"
    chown "$owner" "$program_dir/Rytmo.ini" "$state" "$work/home" "$work/rt"
    chmod 700 "$work/rt"
    chmod 555 "$program_dir"
    inode=$(stat -c %i "$program_dir/Rytmo.ini")
}

# start [limit] [hook]: the program as the user, with a file-size limit
# (in KiB) and the stop-in-rewrite hook when asked.
start() { # limit hook
    local limit=${1:-unlimited} hook=${2:-}
    launch bash -c 'ulimit -f "$0" && exec "$@"' "$limit" "${as_user[@]}" env HOME="$work/home" \
        XDG_STATE_HOME="$state" XDG_RUNTIME_DIR="$work/rt" ${hook:+RYTMO_TEST_STOP_IN_REWRITE=1} \
        "$program_dir/Rytmo"
}
stopped_itself() { [[ $(awk '{print $3}' "/proc/$app_pid/stat" 2>/dev/null) == T ]]; }
journals() { find "$state" -type f 2>/dev/null; }

# 環境 and its OK, the settings unchanged.
press_ok() {
    click "$menu" "${menu_settings[@]}"
    await '^動作環境$'
    env=$win
    click "$env" "${benv_ok[@]}"
}

# The rewrite comes out whole: the new bytes, in the same file, no journal.
rewritten() { # case
    cmp -s "$program_dir/Rytmo.ini" "$work/new.ini" || fail "$1: Rytmo.ini does not hold the new settings whole"
    [[ $(stat -c %i "$program_dir/Rytmo.ini") == "$inode" ]] || fail "$1: Rytmo.ini was replaced, not rewritten"
    [[ -z $(journals) ]] || fail "$1: a journal was left: $(journals)"
    [[ $(ls -A "$program_dir") == $'Rytmo\nRytmo.ini' ]] || fail "$1: files were left: $(ls -A "$program_dir")"
}

# 1. Under a file-size limit of 4 KiB the save fails before a byte of the
#    15 KB file changes.
prepare longer
start 4
await_menu
press_ok
wait_for 150 count_is 2 '^動作環境$' || fail "size limit: no save-failure message"
cmp -s "$program_dir/Rytmo.ini" "$work/old.ini" || fail "size limit: the old Rytmo.ini was changed"
[[ -z $(journals) ]] || fail "size limit: a journal was left: $(journals)"
answer '^動作環境$' Return "$env"
click "$env" "${benv_cancel[@]}"
gone_window "$env" "size limit: the settings dialog after Cancel"
end_program
cmp -s "$program_dir/Rytmo.ini" "$work/old.ini" || fail "size limit: Rytmo.ini changed by the end"
echo "size limit: refused, the old file whole"

# 2. Without a limit: rewritten in place.
prepare longer
start
await_menu
press_ok
gone_window "$env" "rewrite: the settings dialog after OK"
rewritten "rewrite"
end_program
echo "rewrite: the new file whole, in place"

# 3. Killed half-way through the rewrite; the next start finishes it.
for signal in KILL TERM; do
    for size in longer shorter; do
        case="killed ($signal, new file $size)"
        prepare "$size"
        echo "$case"
        start unlimited hook
        await_menu
        press_ok
        wait_for 150 stopped_itself || fail "$case: the rewrite did not stop half-way"
        cmp -s "$program_dir/Rytmo.ini" "$work/old.ini" && fail "$case: the file was still the old one"
        cmp -s "$program_dir/Rytmo.ini" "$work/new.ini" && fail "$case: the file was already the new one"
        [[ -n $(journals) ]] || fail "$case: no journal while the file is half rewritten"
        kill -s "$signal" "$app_pid"
        kill -s CONT "$app_pid"
        { reap_program; } 2>/dev/null
        [[ $status -ne 0 ]] || fail "$case: the program was not killed"
        start
        await_menu
        rewritten "$case, next start"
        end_program
        echo "$case: the next start finished the rewrite"
    done
done

# 4. The next start killed too, while it finishes the rewrite.
case="killed twice"
prepare shorter
start unlimited hook
await_menu
press_ok
wait_for 150 stopped_itself || fail "$case: the rewrite did not stop half-way"
kill -s KILL "$app_pid"
{ reap_program; } 2>/dev/null
start unlimited hook
wait_for 150 stopped_itself || fail "$case: the next start did not stop finishing the rewrite"
[[ -n $(journals) ]] || fail "$case: the journal went before the rewrite was finished"
kill -s KILL "$app_pid"
{ reap_program; } 2>/dev/null
start
await_menu
rewritten "$case, third start"
end_program
echo "$case: the third start finished the rewrite"

echo "PASS"
