#!/bin/bash
# Prints one chart in each style on a private CUPS whose default printer is
# a cups-pdf queue, then checks each PDF: one page of the queue's paper,
# something drawn, no colour in the monochrome page and colour in the colour
# page; libcups is loaded by the first print, not before. Then the queue
# refuses jobs (cupsreject): the program must say that nothing was printed,
# and why, and CUPS must hold no new job. Jobs that CUPS takes and then
# stops or aborts (a failing backend) are told in a later message naming
# the printer; a job waiting in a disabled queue or held is not. A server
# that takes the connection and never answers, a libcups that cannot be
# loaded and a stopped daemon fail the print with their reason, the first
# within seconds and with the window's thread running meanwhile.
#   printtest.sh PRINTCHART_PROGRAM
# Needs root, cupsd, lpadmin, lpstat (cups, cups-client), cups-filters,
# ghostscript, printer-driver-cups-pdf and pdfinfo/pdftoppm (poppler-utils).
# Exit status: 0 passed, 1 failed, 77 skipped (not root, or
# RYTMO_SKIP_SYSTEM_TESTS=1: the queue's cups-pdf file goes in /etc/cups).
set -u

if [ "${RYTMO_SKIP_SYSTEM_TESTS:-0}" = 1 ]; then
    echo "SKIP: RYTMO_SKIP_SYSTEM_TESTS=1: no cupsd is started, nothing written to /etc/cups"
    exit 77
fi
if [ "$(id -u)" != 0 ]; then
    echo "SKIP: the private cupsd and cups-pdf need root"
    exit 77
fi

driver=${1:?path of printchart}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/rytmo-print-XXXXXX")

cleanup() {
    local status=$?
    # Fails when the queue's file in /etc/cups or its cupsd is left.
    "$here/cupsd.sh" stop "$work" || status=1
    if [ "${KEEP_PRINT_OUTPUT:-}" ]; then
        echo "output kept in $work"
    else
        rm -rf "$work"
    fi
    exit "$status"
}
trap cleanup EXIT
trap "exit 1" INT TERM HUP

fail() {
    echo "FAIL: $*" >&2
    tail -n 20 "$work/log/driver.err" >&2 2>/dev/null
    tail -n 40 "$work/log/error_log" >&2 2>/dev/null
    exit 1
}

queue=$("$here/cupsd.sh" start "$work") || fail "private cupsd could not be set up"
echo "printing on $queue"

export CUPS_SERVER=$work/cups.sock CUPS_SERVERROOT=$work/conf HOME=$work/home
unset LPDEST PRINTER
export QT_QPA_PLATFORM=offscreen TZ=Asia/Tokyo LC_ALL=C.UTF-8 LANG=C.UTF-8

# Waits for the next PDF (count $1) in the output directory, finished
# writing and its job done.
wait_pdf() {
    local want=$1
    for _ in $(seq 300); do
        mapfile -t pdfs < <(ls -1tr "$work"/out/*.pdf 2>/dev/null)
        if [ "${#pdfs[@]}" -ge "$want" ] && [ -z "$(timeout 5 lpstat -o "$queue" 2>/dev/null)" ]; then
            echo "${pdfs[$((want - 1))]}"
            return 0
        fi
        sleep 0.2
    done
    return 1
}

jobs_known() { timeout 10 lpstat -W all -o 2>/dev/null | wc -l; }

count=0
for style in 0 1; do
    timeout 60 "$driver" print "$style" --report "$work/report$style" >"$work/message" 2>>"$work/log/driver.err" ||
        fail "style $style: the chart was not printed: $(cat "$work/message")"
    count=$((count + 1))
    pdf=$(wait_pdf $count) || fail "style $style: no PDF within 60 s"
    pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
    [ "$pages" = 1 ] || fail "style $style: $pages pages in $pdf"
    # The queue's default paper (A4 in the cups-pdf PPD).
    pdfinfo "$pdf" | grep -q '^Page size: *595\(\.[0-9]*\)\? x 842\(\.[0-9]*\)\? pts' ||
        fail "style $style: not an A4 page: $(pdfinfo "$pdf" | grep '^Page size')"
    timeout 60 pdftoppm -r 60 -png -singlefile "$pdf" "$work/page$style" 2>>"$work/log/pdftoppm.err" ||
        fail "pdftoppm failed"
    read -r saturation dark < <("$driver" measure "$work/page$style.png")
    echo "style $style: $pdf, saturation $saturation, $dark dark pixels"
    [ "${dark:-0}" -gt 500 ] || fail "style $style: the page is (nearly) blank"
    if [ "$style" = 0 ]; then
        [ "$saturation" -le 8 ] || fail "monochrome page has colour (saturation $saturation)"
    else
        [ "$saturation" -ge 128 ] || fail "colour page has no colour (saturation $saturation)"
    fi
    # Loaded by the print, not at start.
    grep -qx 'cups_before=0' "$work/report$style" || fail "libcups was mapped before the first print"
    grep -qx 'cups_after=1' "$work/report$style" || fail "printing did not load libcups"
done
# Runs the driver where printing must fail; $1 is the exact message wanted
# up to the reason, which follows on a line of its own and is left in $reason.
refused() {
    local head=$1 status text
    timeout 60 "$driver" print 0 >"$work/message" 2>>"$work/log/driver.err"
    status=$?
    echo "message: $(tail -n +2 "$work/message" | tr '\n' ' ')"
    [[ $status -eq 1 ]] || fail "driver status $status, expected 1 (a message other than success)"
    [[ $(head -n1 "$work/message") == "icon: exclamation" ]] || fail "not an exclamation message"
    text=$(tail -n +2 "$work/message")
    [[ $text == "$head"$'\n'* ]] || fail "message does not begin with: $head"
    reason=${text#"$head"$'\n'}
    [[ -n $reason && $reason != *$'\n'* ]] || fail "no reason on the last line"
    # CUPS' own texts are English; the user reads only ours.
    [[ $reason != *[A-Za-z]* ]] || fail "the reason holds a text that is not Japanese: $reason"
}

# A queue that refuses jobs: CUPS answers, but makes no job.
before=$(jobs_known)
echo "jobs known to CUPS: $before"
[[ $before -ge 2 ]] || fail "CUPS does not list the two jobs just printed"
timeout 30 cupsreject "$queue" || fail "cupsreject failed"
refused "プリンタ $queue に"$'\n'"バイオリズムのグラフを出力できませんでした。"
echo "refusing queue: $reason"
[[ $reason == プリンタが印刷を受け付けていません。* ]] || fail "the reason is not the refusal: $reason"
[[ $(jobs_known) -eq $before ]] || fail "CUPS holds a new job although the queue refuses jobs"
timeout 30 cupsaccept "$queue" || fail "cupsaccept failed"

# Jobs CUPS takes and then fails: the success message, then a later one
# naming the printer with CUPS' reason in our words.
later_failure() { # queue reason
    local status
    PRINTER=$1 timeout 60 "$driver" print 0 --watch 30 >"$work/message" 2>>"$work/log/driver.err"
    status=$?
    echo "$1: $(tr '\n' ' ' <"$work/message")"
    [[ $status -eq 3 ]] || fail "$1: driver status $status, expected 3 (success, then a later message)"
    [[ $(sed -n 2,3p "$work/message") == "プリンタに"$'\n'"バイオリズムのグラフを出力しました。" ]] ||
        fail "$1: the job CUPS took was not reported as printed first"
    [[ $(sed -n 4,5p "$work/message") == "later:"$'\n'"icon: exclamation" ]] ||
        fail "$1: the later message is not an exclamation"
    [[ $(tail -n +6 "$work/message") == "プリンタ $1 に"$'\n'"バイオリズムのグラフを出力できませんでした。"$'\n'"$2" ]] ||
        fail "$1: the later message is not: $2"
}
later_failure "${queue}_stop" "印刷システムが印刷を止めました。プリンタが停止しています。"
timeout 10 lpstat -p "${queue}_stop" | grep -q disabled || fail "CUPS did not stop ${queue}_stop"
later_failure "${queue}_abort" "印刷システムが印刷を中止しました。"

# A job that waits, in a disabled queue or held: printed as far as we can
# tell, and no later message while it waits.
waits() { # what
    local status
    timeout 60 "$driver" print 1 --watch 6 >"$work/message" 2>>"$work/log/driver.err"
    status=$?
    echo "$1: $(tr '\n' ' ' <"$work/message")"
    [[ $status -eq 0 ]] || fail "$1: driver status $status, expected 0: $(cat "$work/message")"
    [[ -n $(timeout 10 lpstat -o "$queue") ]] || fail "$1: CUPS holds no waiting job"
}
timeout 30 cupsdisable "$queue" || fail "cupsdisable failed"
waits "disabled queue"
timeout 30 cupsenable "$queue" || fail "cupsenable failed"
count=$((count + 1))
wait_pdf $count >/dev/null || fail "the job of the disabled queue was not printed once it was enabled"
timeout 30 lpadmin -p "$queue" -o job-hold-until-default=indefinite || fail "lpadmin failed"
waits "held job"
timeout 10 lpstat -l -o "$queue" | grep -q 'job-hold-until-specified\|held' ||
    echo "note: lpstat does not call the job held"
timeout 30 cancel -a "$queue" || fail "cancel failed"
timeout 30 lpadmin -p "$queue" -o job-hold-until-default=no-hold || fail "lpadmin failed"

# Where the print fails before a job: the message names no printer, only
# the reason.
no_print() { # reason [driver options]
    local reason=$1 status
    shift
    CUPS_SERVER=${server:-$CUPS_SERVER} timeout 60 "$driver" print 0 --report "$work/report" "$@" \
        >"$work/message" 2>>"$work/log/driver.err"
    status=$?
    echo "message: $(tail -n +2 "$work/message" | tr '\n' ' ')"
    [[ $status -eq 1 ]] || fail "driver status $status, expected 1 (a message other than success)"
    [[ $(head -n1 "$work/message") == "icon: exclamation" ]] || fail "not an exclamation message"
    [[ $(tail -n +2 "$work/message") == "バイオリズムのグラフを印刷できませんでした。"$'\n'"$reason" ]] ||
        fail "the message is not the failure with: $reason"
}

# A server that takes the connection and never answers.
no_print "印刷システムが応答しません。" --silent-server "$work/silent.sock"
read -r took < <(sed -n 's/^chartout_ms=//p' "$work/report")
read -r ticks < <(sed -n 's/^ticks=//p' "$work/report")
echo "silent server: answered after $took ms, $ticks ticks of 100 ms meanwhile"
((took < 15000)) || fail "the silent server held the print for $took ms"
((ticks * 100 * 2 >= took)) || fail "the window's thread stood still: $ticks ticks in $took ms"

# A libcups that cannot be loaded.
no_print "印刷システムのライブラリが見つかりません。" --library rytmo-no-such-cups
grep -qx 'cups_after=0' "$work/report" || fail "libcups was loaded although another name was asked for"

# No daemon at all.
"$here/cupsd.sh" stop "$work"
pdfs=$(ls -1 "$work"/out/*.pdf 2>/dev/null | wc -l)
no_print "印刷システムに接続できません。"
[[ $(ls -1 "$work"/out/*.pdf 2>/dev/null | wc -l) -eq $pdfs ]] || fail "a PDF appeared without a print system"

echo "PASS"
