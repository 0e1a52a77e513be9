#!/usr/bin/env bash
# The real Japanese input method, IBus with mozc, on the real program, typed
# through with real keys: a name converted to kanji in バイオリズム設定
# arrives as kanji in its own field and nowhere else when the user clicks on
# to the next field, and a birth date as mozc types it (full-width digits,
# "−" for "-") is charted; in 相関データ設定's table, text still being composed is
# dropped when a click moves the editor to another cell: not committed there
# and not stored anywhere by Enter or 登録, while text converted and
# confirmed is stored.
#
# mozc refuses to run as root, so the program, a D-Bus session and the
# input method run as a user made for the test (rytmoime<n>) on a display of
# their own. Afterwards every process of that user is ended by its number,
# the user removed, and the test fails if a process, the user, its group or
# a file of it outside the scratch folder is left.
#   inputmethod.sh PATH/TO/Rytmo
# Exit status: 0 passed, 1 failed, 77 skipped (not root, a package missing,
# RYTMO_SKIP_SYSTEM_TESTS=1).
set -uo pipefail

program=${1:?usage: inputmethod.sh PATH/TO/Rytmo}
source "$(dirname "$0")/xvfb.sh"

skip() {
    echo "SKIP: $*"
    exit 77
}
[[ ${RYTMO_SKIP_SYSTEM_TESTS:-0} != 1 ]] || skip "RYTMO_SKIP_SYSTEM_TESTS=1: no user is made"
[[ $(id -u) -eq 0 ]] || skip "making a user for mozc (which refuses root) needs root"
require_tools useradd userdel runuser dbus-run-session ibus-daemon ibus
mozc_engine=/usr/lib/ibus-mozc/ibus-engine-mozc
[[ -x $mozc_engine ]] || skip "ibus-mozc is not installed"
compgen -G '/usr/lib/*/qt6/plugins/platforminputcontexts/libibusplatforminputcontextplugin.so' >/dev/null \
    || skip "Qt's IBus plugin is not installed"
require_tools Xvfb xdotool xwininfo xclip iconv

# The user's own folder inside the scratch folder, which it may pass through.
chmod 711 "$work"
home=$work/ime
program_dir=$home/program
data_dir=$home/data
mkdir -p "$home/run" "$home/.config/mozc" "$program_dir" "$data_dir"
chmod 700 "$home/run"

ime_user=
ime_uid=
# useradd and userdel answer 10 while another program holds the user
# files' lock (another test making its user): they are asked again.
retry_locked() {
    local tries status
    for ((tries = 0; tries < 50; tries++)); do
        "$@"
        status=$?
        ((status == 10)) || return $status
        sleep 0.2
    done
    return $status
}
make_user() {
    local n status
    for ((n = 1; n <= 99; n++)); do
        retry_locked useradd --no-create-home --home-dir "$home" --shell /usr/sbin/nologin \
            --no-log-init --user-group "rytmoime$n" 2>"$work/useradd.log"
        status=$?
        if ((status == 0)); then
            ime_user=rytmoime$n
            ime_uid=$(id -u "$ime_user")
            return 0
        fi
        ((status == 9)) || fail "useradd failed ($status): $(cat "$work/useradd.log")"
    done
    fail "no free name rytmoime1 ... rytmoime99"
}

# Files and folders of the user's number outside the scratch folder (one
# removed earlier may have had the same number and left some).
user_files() {
    find /tmp /var/tmp /dev/shm -xdev -uid "$ime_uid" -not -path "$work/*" 2>/dev/null | sort
}

# The user's processes, by number.
user_pids() { [[ -n $ime_uid ]] && ps -o pid= -u "$ime_uid" | tr -d ' '; }

# Ends every process of the user, removes it, and checks that nothing of it
# is left; then the shared cleanup (program, Xvfb, scratch folder).
remove_user() {
    local left=() pid tries status files
    if [[ -n $ime_user ]]; then
        for ((tries = 0; tries < 50; tries++)); do
            mapfile -t left < <(user_pids)
            ((${#left[@]} == 0)) && break
            for pid in "${left[@]}"; do
                kill "$([[ $tries -lt 30 ]] && echo -TERM || echo -KILL)" "$pid" 2>/dev/null
            done
            sleep 0.1
        done
        mapfile -t left < <(user_pids)
        ((${#left[@]} == 0)) || leftover+=("processes of $ime_user: $(ps -o pid=,comm= -p "$(IFS=,; echo "${left[*]}")" | tr '\n' ' ')")
        retry_locked userdel "$ime_user" 2>"$work/userdel.log"
        status=$?
        ((status == 0)) || leftover+=("userdel $ime_user failed ($status): $(cat "$work/userdel.log")")
        getent passwd "$ime_user" >/dev/null && leftover+=("the user $ime_user")
        getent group "$ime_user" >/dev/null && leftover+=("the group $ime_user")
        user_files >"$work/files.after"
        files=$(comm -13 "$work/files.before" "$work/files.after")
        if [[ -n $files ]]; then
            leftover+=("files of $ime_user: $files")
            xargs -d '\n' rm -rf -- <<<"$files"
        fi
        findmnt -rn -o TARGET | grep -qF "$work" && leftover+=("a file system mounted under $work")
    fi
    cleanup
    if ((${#leftover[@]})); then
        printf 'FAIL: left behind: %s\n' "${leftover[@]}"
        exit 1
    fi
}
leftover=()
trap remove_user EXIT

start_xvfb
make_user
user_files >"$work/files.before"
echo "user $ime_user ($ime_uid)"

# as_user COMMAND...: runs in the user's environment on our display.
as_user() {
    runuser -u "$ime_user" -- env -i HOME="$home" USER="$ime_user" LOGNAME="$ime_user" \
        PATH=/usr/bin:/bin DISPLAY="$DISPLAY" LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=Asia/Tokyo \
        XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=xcb "$@"
}

# mozc starts in hiragana mode.
cat >"$home/.config/mozc/ibus_config.textproto" <<'EOF'
engines {
  name : "mozc-jp"
  longname : "Mozc"
  layout : "default"
  layout_variant : ""
  layout_option : ""
  rank : 80
}
active_on_launch: True
EOF
# The session: the input method, then the program until it ends. mozc's own
# candidate window (mozc_renderer) would cover the cells below the one being
# typed in and take the clicks meant for them; it is not used in a session
# it takes for Wayland, where IBus's own list (no panel here) stands in.
cat >"$home/session.sh" <<EOF
XDG_SESSION_TYPE=wayland ibus-daemon --single --panel=disable --emoji-extension=disable \\
    --daemonize --replace 2>"$home/ibus.log"
for ((i = 0; i < 100; i++)); do
    ibus engine mozc-jp 2>/dev/null && [[ \$(ibus engine) == mozc-jp ]] && break
    sleep 0.1
done
[[ \$(ibus engine) == mozc-jp ]] || exit 3
export IBUS_ADDRESS=\$(ibus address)
echo ready >"$home/ready"
QT_IM_MODULE=ibus "$program_dir/Rytmo" >"$home/app.log" 2>&1
echo \$? >"$home/status"
ibus exit
EOF
cp "$program" "$program_dir/Rytmo"
settings_file "$program_dir/Rytmo.ini"
chown -R "$ime_user:$ime_user" "$home"

as_user dbus-run-session -- bash "$home/session.sh" >"$work/session.log" 2>&1 &
session_pid=$!
wait_for 300 test -e "$home/ready" || fail "the input method did not start: $(cat "$work/session.log" "$home/ibus.log" 2>/dev/null)"
await "$menu_title"
menu=$win
# engine NAME: the user's input method from now on.
engine() { as_user ibus engine "$1" || fail "could not switch the input method to $1"; }

# バイオリズム設定: "yamada" and Space, shown as 山田 being converted; a click
# on the birth-date field commits it where it was typed, and only there.
click "$menu" "${menu_biorhythm[@]}"
await '^バイオリズム設定$'
bioset=$win
click "$bioset" "${bioset_name[@]}"
xdotool key --clearmodifiers ctrl+a BackSpace
xdotool type --delay 50 yamada
xdotool key --clearmodifiers space
sleep 0.5
click "$bioset" "${bioset_birthday[@]}"
sleep 1
expect "the name typed with the input method did not arrive as kanji" \
    text_is "$bioset" "${bioset_name[@]}" 山田
expect "the name was committed into the birth-date field too" \
    text_is "$bioset" "${bioset_birthday[@]}" 60/01/01
echo "バイオリズム設定: 山田 arrived as kanji, in the name field only"
# A birth date as mozc types "1961-02-03" and Enter confirms it: full-width
# digits and minus signs (U+2212) for the dashes, which the chart reads.
click "$bioset" "${bioset_birthday[@]}"
xdotool key --clearmodifiers ctrl+a BackSpace
xdotool type --delay 50 1961-02-03
xdotool key --clearmodifiers Return
sleep 0.3
expect "mozc did not type the birth date as expected" \
    text_is "$bioset" "${bioset_birthday[@]}" "１９６１−０２−０３"
click "$bioset" "${bioset_ok[@]}"
for ((t = 0; t < 150; t++)); do
    shown '^バイオリズム$' && break
    [[ $(visible_count '^バイオリズム設定$') -ge 2 ]] && fail "the birth date mozc typed was refused"
    sleep 0.1
done
await '^バイオリズム$'
click "$win" "${rybio_end[@]}"
gone_window "$win" "バイオリズム after 終了"
echo "バイオリズム設定: the birth date mozc typed, with minus signs, charted"

# 相関データ設定: "nihon" shows にほn being composed in (1, 2); a click on
# (3, 3) drops it: Enter there stores nothing. Then "nihon", Space and Enter
# confirm 日本 in (4, 1), where the next Enter stores it.
click "$menu" "${menu_correlation[@]}"
await '^相関データ設定$'
data_window=$win
click "$data_window" "${relset_input[@]}"
wait_for 100 size_is "$data_window" 9500 8000 >/dev/null || fail "入力 did not grow 相関データ設定"
xdotool type --delay 50 nihon
sleep 0.5
# Cell (3, 3): the table's corner is at 120 + 15, 3520 + 15 twips; each cell
# is its width (620, 1500 for column 1; rows 405, 525 for row 1) plus 15.
xdotool mousemove --window "$data_window" "$(px $((135 + 635 + 1515 + 635 + 310)))" \
    "$(px $((3535 + 420 + 540 + 420 + 202)))" click 1
sleep 1
xdotool key --clearmodifiers Return
sleep 0.3
xdotool type --delay 50 nihon
xdotool key --clearmodifiers space
sleep 0.3
xdotool key --clearmodifiers Return
sleep 0.3
xdotool key --clearmodifiers Return
sleep 0.3

# Saved through the chooser, the path typed without the input method.
engine xkb:us::eng
click "$data_window" "${relset_save[@]}"
open_chooser '^相関データファイル名（登録）$' "$data_dir/*.*"
choose_path "$data_dir/table.txt"
answer '^相関データ$' Return
row() {
    local -a cells=("$@")
    while ((${#cells[@]} < 12)); do cells+=(""); done
    local IFS=$'\t'
    echo "${cells[*]}"
}
{
    echo " 12 "
    echo " 12 "
    row "  ＼" "         No" 1 2 3 4 5 6 7 8 9 10
    row "  No" "日付＼ｲﾍﾞﾝﾄ"
    row "   1"
    row "   2"
    row "   3" 日本
    for n in 4 5 6 7 8 9; do row "   $n"; done
    row "  10"
} | cp932 >"$work/expected.txt"
expect "the table holds what was being composed, or not what was confirmed" \
    same_bytes "$data_dir/table.txt" "$work/expected.txt"
click "$data_window" "${relset_end[@]}"
gone_window "$data_window" "相関データ設定 after Cancel"
echo "相関データ設定: にほn dropped with its cell, 日本 stored"

click "$menu" "${menu_end[@]}"
wait_for 150 test -s "$home/status" || fail "the program did not end after 終了"
[[ $(cat "$home/status") == 0 ]] || fail "the program ended with status $(cat "$home/status")"
wait_for 100 eval '! kill -0 "$session_pid" 2>/dev/null' || fail "the session did not end with the program"
echo "PASS"
