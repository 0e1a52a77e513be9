#!/usr/bin/env bash
# cmake --install into a temporary prefix, then the installed folder as it
# is: the program and its manual in bin/, the desktop entry and icons when
# they were asked for, and a run under Xvfb - the manual opens from beside
# the program, the settings dialog's OK writes bin/Rytmo.ini, 終了 ends it.
#   install.sh CMAKE BUILD_DIR SOURCE_DIR DESKTOP(0|1)
# Exit status: 0 passed, 1 failed, 77 when the files are right but a tool
# to run the program (Xvfb, xdotool) is missing.
set -uo pipefail
cmake=${1:?} build=${2:?} source=${3:?} desktop=${4:?}

source "$source/tests/e2e/xvfb.sh"

prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 \
    || { cat "$work/install.log"; fail "cmake --install failed"; }

bin=$prefix/bin
[[ -x $bin/Rytmo ]] || fail "no executable bin/Rytmo"
cmp -s "$bin/Rytmo.Doc" "$source/resources/Rytmo.Doc" || fail "bin/Rytmo.Doc is not the manual"
[[ ! -e $bin/Rytmo.ini ]] || fail "the installation brings a settings file"
# Nothing may point back into the build tree.
if command -v readelf >/dev/null; then
    readelf -d "$bin/Rytmo" | grep -E 'R(UN)?PATH' | grep -qF "$build" \
        && fail "bin/Rytmo looks for libraries in the build tree"
fi
ldd "$bin/Rytmo" | grep -q 'not found' && fail "libraries missing: $(ldd "$bin/Rytmo" | grep 'not found')"

entry=$prefix/share/applications/rytmo.desktop
if [[ $desktop == 1 ]]; then
    [[ -f $entry ]] || fail "no desktop entry"
    grep -qx "Exec=$bin/Rytmo" "$entry" || fail "the desktop entry does not start $bin/Rytmo"
    grep -qx 'Icon=rytmo' "$entry" || fail "the desktop entry names no icon rytmo"
    if command -v desktop-file-validate >/dev/null; then
        desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
    fi
    [[ -f $prefix/share/icons/hicolor/scalable/apps/rytmo.svg ]] || fail "no scalable icon"
    [[ -f $prefix/share/icons/hicolor/48x48/apps/rytmo.png ]] || fail "no 48x48 icon"
else
    [[ ! -e $entry ]] || fail "a desktop entry was installed without RYTMO_INSTALL_DESKTOP"
fi
echo "files: bin/Rytmo, bin/Rytmo.Doc$([[ $desktop == 1 ]] && echo ', desktop entry and icons')"

for tool in Xvfb xdotool xwininfo xclip iconv; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed, the installed program was not run"
        exit 77
    fi
done

start_xvfb

# Started from elsewhere: the program finds its files by its own place.
run_program env -C / "$bin/Rytmo"

# The manual beside the program opens in the viewer, captioned with its path.
open_manual "$bin/Rytmo.Doc" "$bin/Rytmo.Doc"

# First OK of the settings dialog: the settings file appears beside the program.
settings_ok Install 95/07/27
wait_for 50 test -f "$bin/Rytmo.ini" || fail "no bin/Rytmo.ini after OK"
settings=$(iconv -f CP932 -t UTF-8 "$bin/Rytmo.ini" | tr -d '\r')
grep -qx '氏名= Install' <<<"$settings" || fail "bin/Rytmo.ini holds no name line: $settings"
grep -qx '生年月日= 95/07/27' <<<"$settings" || fail "bin/Rytmo.ini holds no birth date: $settings"
grep -qx "DataDir= $bin/" <<<"$settings" || fail "the data directory is not bin/: $settings"

end_program
echo "PASS"
