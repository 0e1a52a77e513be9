#!/usr/bin/env bash
# The settings chain on the real program: "環境" on a first start, name and
# birth date typed, the data directory chosen through the file chooser, OK;
# the settings file must hold exactly those values, in CP932 with CR LF.
# Opened again the dialog shows them, and Cancel writes nothing.
#   settings.sh PATH/TO/Rytmo
# Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
set -uo pipefail

program=${1:?usage: settings.sh PATH/TO/Rytmo}
source "$(dirname "$0")/xvfb.sh"
require_tools Xvfb xdotool xwininfo xmodmap xclip iconv

start_xvfb
map_keys 山田 田中
start_program # no settings file: a first start

click "$menu" "${menu_settings[@]}"
await '^動作環境$'
env=$win
expect "動作環境 is not 5295 x 3600 twips" size_is "$env" 5295 3600

type_into "$env" "${benv_name[@]}" 山田
type_into "$env" "${benv_birthday[@]}" 60/01/01

# The data directory through the chooser: it starts in the program's folder
# (the button empties the data directory first), and a directory followed by
# the pattern comes back without the pattern.
click "$env" "${benv_datadir_button[@]}"
open_chooser '^データディレクトリ名$' "$program_dir/*.*"
choose_path "$data_dir/*.*"
expect "データﾃﾞｨﾚｸﾄﾘ did not take the chosen directory" \
    text_is "$env" "${benv_datadir[@]}" "$data_dir/"

click "$env" "${benv_ok[@]}"
gone_window "$env" "動作環境 after OK"
settings_file "$work/expected.ini"
expect "Rytmo.ini does not hold what was typed" \
    same_bytes "$program_dir/Rytmo.ini" "$work/expected.ini"

# Opened again it starts from the file; Cancel leaves the file alone.
click "$menu" "${menu_settings[@]}"
await '^動作環境$'
env=$win
expect "動作環境 does not show the saved name" text_is "$env" "${benv_name[@]}" 山田
expect "動作環境 does not show the saved birth date" text_is "$env" "${benv_birthday[@]}" 60/01/01
type_into "$env" "${benv_name[@]}" 田中
click "$env" "${benv_cancel[@]}"
gone_window "$env" "動作環境 after Cancel"
expect "Cancel changed Rytmo.ini" same_bytes "$program_dir/Rytmo.ini" "$work/expected.ini"

end_program
echo "PASS"
