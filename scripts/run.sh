#!/usr/bin/env bash
# Installs what is missing, builds, and starts Rytmo.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
exec "${RYTMO_BUILD_DIR:-$root/build}/app/Rytmo"
