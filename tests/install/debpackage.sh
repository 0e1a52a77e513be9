#!/usr/bin/env bash
# The Debian package on this machine: scripts/package.sh builds it, lintian
# finds no error or warning, dpkg -i installs it, and /usr/bin/rytmo runs
# under Xvfb as a user made for the test, in a D-Bus session of its own: the
# manual opens from /usr/share/rytmo, the first OK of the settings dialog
# writes ~/.config/rytmo/Rytmo.ini, 終了 ends it. Then dpkg -r and --purge
# must leave no file of the package behind, and the user goes with every
# process it still has. However the test ends, it removes what it made and
# fails when an account, a group, a home folder, a mail spool, the package
# or one of its files is left.
#   debpackage.sh BUILD_DIR SOURCE_DIR
# Exit status: 0 passed, 1 failed, 77 skipped (not root, no dpkg, no Xvfb,
# a rytmo package already installed, which the test will not replace, or
# RYTMO_SKIP_SYSTEM_TESTS=1).
set -uo pipefail
build=${1:?} source=${2:?}

source "$source/tests/e2e/xvfb.sh"

skip() {
    echo "SKIP: $*"
    exit 77
}
[[ ${RYTMO_SKIP_SYSTEM_TESTS:-0} != 1 ]] || skip "RYTMO_SKIP_SYSTEM_TESTS=1: no package or user is made"
[[ $(id -u) -eq 0 ]] || skip "installing a package needs root"
for tool in dpkg dpkg-query useradd userdel setpriv lintian appstreamcli desktop-file-validate \
    iconv Xvfb xdotool xwininfo xclip dbus-run-session ps; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
if dpkg-query -W -f='${Status}' rytmo 2>/dev/null | grep -q 'installed'; then
    skip "a rytmo package is already installed here"
fi
for path in /usr/bin/rytmo /usr/bin/Rytmo.ini; do
    [[ ! -e $path ]] || skip "$path exists, though no rytmo package is installed"
done

# The machine as the test found it, to compare with at the end.
accounts() { getent passwd | cut -d: -f1 | sort; }
group_names() { getent group | cut -d: -f1 | sort; }
homes() { find /home -mindepth 1 -maxdepth 1 2>/dev/null | sort; }
accounts_before=$(accounts)
groups_before=$(group_names)
homes_before=$(homes)

user=rytmotest$$
uid=
home=
installed=
made_user=
passed=
left=()

# The PIDs of every process the test user runs as (real, effective or saved).
user_pids() { ps -e -o pid=,ruid=,euid=,suid= | awk -v u="$uid" '$2 == u || $3 == u || $4 == u { print $1 }'; }

# Ends every process of the test user by its PID (TERM, then KILL), then
# removes the account with its home folder and mail spool; what it cannot
# remove goes to left.
remove_user() {
    local round pid
    for round in TERM TERM KILL KILL; do
        mapfile -t pids < <(user_pids)
        ((${#pids[@]})) || break
        for pid in "${pids[@]}"; do
            echo "ending process $pid of $user ($(ps -o args= -p "$pid")) with $round"
            kill -s "$round" "$pid" 2>/dev/null
        done
        wait_for 50 test -z "$(user_pids)"
    done
    [[ -z $(user_pids) ]] || left+=("processes of $user: $(user_pids | tr '\n' ' ')")
    local status=0
    userdel --remove "$user" >"$work/userdel.log" 2>&1 || status=$?
    [[ $status -eq 0 ]] || left+=("userdel --remove $user: status $status, $(cat "$work/userdel.log")")
    made_user=
}

# Purges the package when it is still there, then compares the machine with
# what it was and names everything the test left.
remove_all() {
    local status=$?
    kill "$watchdog" 2>/dev/null
    [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null
    [[ -n $made_user ]] && remove_user
    if [[ -n $installed ]]; then
        dpkg --purge rytmo >"$work/purge.log" 2>&1 || left+=("dpkg --purge rytmo failed: $(cat "$work/purge.log")")
        installed=
    fi
    if [[ -n $uid ]]; then
        getent passwd "$user" >/dev/null && left+=("the account $user")
        getent group "$user" >/dev/null && left+=("the group $user")
        [[ -e $home ]] && left+=("the home folder $home")
        [[ -e /var/mail/$user ]] && left+=("the mail spool /var/mail/$user")
        [[ -n $(user_pids) ]] && left+=("processes of uid $uid")
    fi
    [[ $(accounts) == "$accounts_before" ]] || left+=("accounts: $(diff <(echo "$accounts_before") <(accounts) | grep '^[<>]' | tr '\n' ' ')")
    [[ $(group_names) == "$groups_before" ]] || left+=("groups: $(diff <(echo "$groups_before") <(group_names) | grep '^[<>]' | tr '\n' ' ')")
    [[ $(homes) == "$homes_before" ]] || left+=("home folders: $(diff <(echo "$homes_before") <(homes) | grep '^[<>]' | tr '\n' ' ')")
    dpkg-query -W -f='${Status}' rytmo 2>/dev/null | grep -q 'installed' && left+=("the package rytmo")
    if [[ -f $work/files ]]; then
        while read -r path; do
            [[ -e $path && ! -d $path ]] && left+=("$path")
        done <"$work/files"
    fi
    for path in /usr/bin/rytmo /usr/bin/Rytmo.ini /usr/share/rytmo /usr/share/doc/rytmo; do
        [[ -e $path ]] && left+=("$path")
    done
    cleanup
    if ((${#left[@]})); then
        printf 'FAIL: left behind: %s\n' "${left[@]}"
        status=1
    elif [[ -n $passed ]]; then
        echo "PASS"
    fi
    exit "$status"
}
trap remove_all EXIT
trap 'exit 1' INT TERM HUP
# CTest ends a test past its TIMEOUT with SIGKILL, which no trap sees: the
# test stops itself well before that, through remove_all.
( trap 'kill "$nap" 2>/dev/null; exit 0' TERM
  sleep 240 & nap=$!
  wait "$nap" && echo "FAIL: no end after 240 s" && kill -s TERM $$ ) &
watchdog=$!

RYTMO_BUILD_DIR=$build "$source/scripts/package.sh" "$work/out" >"$work/package.log" 2>&1 \
    || { cat "$work/package.log"; fail "scripts/package.sh failed"; }
deb=$(tail -n1 "$work/package.log")
[[ $(basename "$deb") == rytmo_2.0_amd64.deb ]] || fail "package named $(basename "$deb")"

lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 \
    || { cat "$work/lintian.log"; fail "lintian reports errors or warnings"; }

# Printing loads libcups when something is printed, so dpkg-shlibdeps does
# not see it: the package names it itself.
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libcups2 (>= ' <<<"$depends" || fail "Depends has no libcups2: $depends"

installed=1
dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i failed"; }
dpkg-query -L rytmo | sort >"$work/files"

[[ -x /usr/bin/rytmo ]] || fail "no /usr/bin/rytmo"
cmp -s /usr/share/rytmo/Rytmo.Doc "$source/resources/Rytmo.Doc" \
    || fail "/usr/share/rytmo/Rytmo.Doc is not the manual"
desktop-file-validate /usr/share/applications/rytmo.desktop \
    || fail "desktop-file-validate rejects the desktop entry"
grep -qx 'Exec=rytmo' /usr/share/applications/rytmo.desktop || fail "the entry does not start rytmo"
grep -qx 'Name\[ja\]=バイオリズムと相関図' /usr/share/applications/rytmo.desktop \
    || fail "the entry has no Japanese name"
appstreamcli validate --no-net /usr/share/metainfo/*.metainfo.xml >"$work/appstream.log" 2>&1 \
    || { cat "$work/appstream.log"; fail "appstreamcli rejects the metainfo"; }
for size in 16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256; do
    [[ -f /usr/share/icons/hicolor/$size/apps/rytmo.png ]] || fail "no $size icon"
done
[[ -f /usr/share/icons/hicolor/scalable/apps/rytmo.svg ]] || fail "no scalable icon"
zcat /usr/share/man/man1/rytmo.1.gz | grep -q '^\.TH RYTMO 1' || fail "no manual page rytmo(1)"

useradd --create-home --shell /bin/sh "$user" || fail "useradd $user failed"
made_user=1
uid=$(id -u "$user") && home=$(getent passwd "$user" | cut -d: -f6) && [[ -n $home ]] \
    || fail "useradd made no account $user"
as_user() {
    setpriv --reuid="$user" --regid="$user" --init-groups \
        env -i HOME="$home" USER="$user" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"
}

# The answers that need no window, and no display.
version=$(as_user /usr/bin/rytmo --version) || fail "rytmo --version failed"
[[ $version == 'Rytmo 2.0' ]] || fail "rytmo --version says: $version"
as_user /usr/bin/rytmo --help | grep -q -- '--version' || fail "rytmo --help lists no --version"

start_xvfb
runtime=$home/.runtime
as_user mkdir -m 700 "$runtime"
# A session bus of its own, as a desktop session has, which ends with the
# program: without one, D-Bus would start a bus for the user that outlives it.
run_program env -C / setpriv --reuid="$user" --regid="$user" --init-groups \
    env -i HOME="$home" USER="$user" PATH=/usr/bin:/bin LANG=C.UTF-8 DISPLAY="$DISPLAY" \
    XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=xcb dbus-run-session -- /usr/bin/rytmo

# The manual from the shared data folder, captioned with its path.
open_manual '/usr/share/rytmo/Rytmo\.Doc' /usr/share/rytmo/Rytmo.Doc

# First OK of the settings dialog: the per-user settings file and its folder.
settings_ok Package 95/07/27
settings=$home/.config/rytmo/Rytmo.ini
wait_for 50 test -f "$settings" || fail "no ~/.config/rytmo/Rytmo.ini after OK"
# No data directory given and /usr/bin not the user's: the home folder.
printf '氏名= Package\r\n生年月日= 95/07/27\r\nDataDir= %s/\r\nPrinter= \r\n' "$home" \
    | iconv -f UTF-8 -t CP932 >"$work/expected.ini"
cmp "$settings" "$work/expected.ini" \
    || fail "Rytmo.ini holds: $(iconv -f CP932 -t UTF-8 "$settings" | od -c | head -20)"
[[ $(stat -c %U "$settings") == "$user" ]] || fail "Rytmo.ini does not belong to $user"
[[ ! -e /usr/bin/Rytmo.ini ]] || fail "a settings file appeared in /usr/bin"

end_program

# The user goes first, with whatever it still runs (the session bus may
# take a moment to follow the program).
wait_for 30 test -z "$(user_pids)"
remove_user
((${#left[@]} == 0)) || fail "the test user could not be removed: ${left[*]}"
getent passwd "$user" >/dev/null && fail "userdel left the account $user"
[[ ! -e $home ]] || fail "userdel left the home folder $home"

# Removal leaves none of the package's files; folders it shares with other
# packages (/usr/share/icons/...) may stay.
dpkg -r rytmo >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -r failed"; }
dpkg --purge rytmo >>"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg --purge failed"; }
installed=
while read -r path; do
    [[ -e $path && ! -d $path ]] && fail "$path is left after dpkg --purge"
done <"$work/files"
for dir in /usr/share/rytmo /usr/share/doc/rytmo; do
    [[ ! -e $dir ]] || fail "$dir is left after dpkg --purge"
done
dpkg-query -W -f='${Status}' rytmo 2>/dev/null | grep -q 'installed' && fail "dpkg still lists rytmo"
# PASS comes from remove_all, once it has found nothing left.
passed=1
