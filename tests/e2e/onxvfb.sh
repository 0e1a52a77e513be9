#!/usr/bin/env bash
# Runs a command on a private Xvfb display with Qt's xcb platform; with
# --wm, under a window manager (openbox).
#   onxvfb.sh [--wm] COMMAND [ARG...]
# Exit status: the command's; 77 (skipped) when Xvfb (or openbox) is not
# installed.
set -uo pipefail

source "$(dirname "$0")/xvfb.sh"
require_tools Xvfb timeout
with_wm=
if [[ ${1:-} == --wm ]]; then
    with_wm=1
    shift
    require_tools openbox xprop
fi
start_xvfb
[[ -n $with_wm ]] && start_wm
timeout 60 "$@"
