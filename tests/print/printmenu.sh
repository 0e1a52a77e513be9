#!/bin/bash
# The real program prints from its biorhythm chart on a private CUPS, by
# real clicks on a private Xvfb: on a queue whose backend fails and stops
# the queue, the message after the print dialog (CUPS took the job) is
# followed a moment later, without a click, by a second one: the job
# failed. On the cups-pdf queue the PDF arrives and no second message
# comes. (What the messages say is checked by printtest.sh.)
#   printmenu.sh PATH/TO/Rytmo
# Needs root and what printtest.sh needs, and Xvfb, xdotool, x11-utils.
# Exit status: 0 passed, 1 failed, 77 skipped (not root, a tool missing, or
# RYTMO_SKIP_SYSTEM_TESTS=1: the queue's cups-pdf file goes in /etc/cups).
set -uo pipefail

if [ "${RYTMO_SKIP_SYSTEM_TESTS:-0}" = 1 ]; then
    echo "SKIP: RYTMO_SKIP_SYSTEM_TESTS=1: no cupsd is started, nothing written to /etc/cups"
    exit 77
fi
if [ "$(id -u)" != 0 ]; then
    echo "SKIP: the private cupsd and cups-pdf need root"
    exit 77
fi

program=${1:?usage: printmenu.sh PATH/TO/Rytmo}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/xvfb.sh"

# Beside $work, which only root may enter: CUPS' filters run as lp.
cups=$(mktemp -d "${TMPDIR:-/tmp}/rytmo-print-XXXXXX")
stop_cups() {
    local status=$?
    # Fails when the queue's file in /etc/cups or its cupsd is left.
    "$here/cupsd.sh" stop "$cups" || status=1
    rm -rf "$cups"
    cleanup
    exit "$status"
}
trap stop_cups EXIT
queue=$("$here/cupsd.sh" start "$cups") || fail "private cupsd could not be set up"
export CUPS_SERVER=$cups/cups.sock CUPS_SERVERROOT=$cups/conf HOME=$cups/home
unset LPDEST
start_xvfb

# print_chart QUEUE: the chain to the chart and 印刷 in monochrome, with
# QUEUE as the user's printer, and the message that follows answered;
# leaves $chart.
print_chart() {
    settings_file "$work/Rytmo.ini"
    PRINTER=$1 start_program "$work/Rytmo.ini"
    click "$menu" "${menu_biorhythm[@]}"
    await '^バイオリズム設定$'
    click "$win" "${bioset_ok[@]}"
    await '^バイオリズム$'
    chart=$win
    click "$chart" "${rybio_print[@]}"
    await '^プリンター$'
    click "$win" "${biopri_ok[@]}"
    gone_window "$win" "the print dialog after ＯＫ"
    answer '^バイオリズム$' Return "$chart"
}

print_chart "${queue}_stop"
await '^バイオリズム$' "$chart"
echo "later message: window $win"
[[ -n ${KEEP_SCREENSHOT:-} ]] && import -window root "$KEEP_SCREENSHOT"
timeout 10 lpstat -p "${queue}_stop" | grep -q disabled || fail "CUPS did not stop ${queue}_stop"
answer '^バイオリズム$' Return "$chart"
click "$chart" "${rybio_end[@]}"
gone_window "$chart" "the chart after 終了"
end_program

print_chart "$queue"
for _ in $(seq 300); do
    ls "$cups"/out/*.pdf >/dev/null 2>&1 && [[ -z $(timeout 5 lpstat -o "$queue") ]] && break
    sleep 0.2
done
ls "$cups"/out/*.pdf >/dev/null 2>&1 || fail "no PDF from the cups-pdf queue"
sleep 3
[[ $(visible_count '^バイオリズム$') -eq 1 ]] || fail "a later message came for a job that printed"
click "$chart" "${rybio_end[@]}"
gone_window "$chart" "the chart after 終了"
end_program
echo "PASS"
