#!/usr/bin/env bash
# Runs a command on a private Xvfb display with Qt's xcb platform.
#   onxvfb.sh COMMAND [ARG...]
# Exit status: the command's; 77 (skipped) when Xvfb is not installed.
set -uo pipefail

source "$(dirname "$0")/xvfb.sh"
require_tools Xvfb timeout
start_xvfb
timeout 60 "$@"
