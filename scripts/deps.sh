#!/usr/bin/env bash
# Installs the Debian packages Rytmo needs that are not installed yet.
#   deps.sh        what building and running need
#   deps.sh test   also what the tests need
# Idempotent: prints what it installs, or that nothing was missing.
set -euo pipefail

packages=(build-essential cmake pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
          libxcb1-dev qt6-translations-l10n fonts-ipafont-mincho fonts-ipafont-gothic libcups2-dev)
if [[ "${1:-}" == test ]]; then
    packages+=(xvfb xdotool x11-utils x11-xserver-utils xclip openbox imagemagick
               cups cups-bsd printer-driver-cups-pdf poppler-utils clang clang-format
               dpkg-dev lintian appstream desktop-file-utils
               ibus ibus-mozc dbus-daemon)
fi

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
    sudo_cmd=(sudo)
fi
updated=0
installed=0

# install_missing PACKAGE...: installs those of them that are not installed.
install_missing() {
    local p missing=()
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$p")
        fi
    done
    [[ ${#missing[@]} -ne 0 ]] || return 0
    echo "deps: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    if [[ $updated -eq 0 ]]; then
        "${sudo_cmd[@]}" apt-get update -qq
        updated=1
    fi
    "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
    installed=1
}

install_missing "${packages[@]}"
if [[ "${1:-}" == test ]]; then
    # The fuzz build needs libFuzzer and the sanitizer runtimes of the clang
    # that builds it; Debian names that package by clang's major version.
    install_missing "libclang-rt-$(clang++ -dumpversion | cut -d. -f1)-dev"
    # The package test runs the program in a D-Bus session of its own
    # (dbus-run-session), which ends with it.
    install_missing dbus-daemon
fi

if [[ $installed -eq 0 ]]; then
    echo "deps: all required packages are installed"
fi
