#!/usr/bin/env bash
# Installs the Debian packages Rytmo needs that are not installed yet.
#   deps.sh        what building and running need
#   deps.sh test   also what the tests need
# Idempotent: prints what it installs, or that nothing was missing.
set -euo pipefail

packages=(build-essential cmake qt6-base-dev qt6-base-dev-tools libgl-dev
          qt6-translations-l10n fonts-ipafont-mincho fonts-ipafont-gothic)
if [[ "${1:-}" == test ]]; then
    packages+=(xvfb xdotool x11-utils imagemagick cups cups-bsd printer-driver-cups-pdf
               poppler-utils clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
    echo "deps: all required packages are installed"
    exit 0
fi

echo "deps: installing ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
