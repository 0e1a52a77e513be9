#!/bin/bash
# Private CUPS for the print test: its own configuration, spool, logs and
# socket under a work directory, one cups-pdf queue as the default printer,
# and two queues whose backend fails: QUEUE_stop (the backend asks CUPS to
# stop the queue) and QUEUE_abort (it fails, and the queue's policy aborts
# the job).
#   cupsd.sh start WORKDIR   starts cupsd, creates the queues, prints the
#                            default queue's name
#   cupsd.sh stop WORKDIR    stops that cupsd and removes the queue's config;
#                            fails when either is still there
# cups-pdf reads its configuration only from /etc/cups, so the queue gets a
# file of its own there (cups-pdf-<queue>.conf), removed again by "stop".
set -u

action=${1:?start or stop}
work=${2:?work directory}
queue=rytmo_$(basename "$work" | sed 's/.*-//' | tr -cd 'A-Za-z0-9')
pdfconf=/etc/cups/cups-pdf-$queue.conf

die() { echo "cupsd.sh: $*" >&2; exit 1; }

case $action in
start)
    [ "$(id -u)" = 0 ] || die "needs root: cups-pdf and a private cupsd run as root"
    for tool in cupsd lpadmin lpstat gs timeout; do
        command -v "$tool" >/dev/null || die "missing $tool"
    done
    [ -x /usr/lib/cups/backend/cups-pdf ] || die "missing the cups-pdf backend (printer-driver-cups-pdf)"
    ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
    [ -f "$ppd" ] || die "missing $ppd"

    mkdir -p "$work"/{conf,spool/tmp,cache,state,log,out,home,serverbin/backend}
    # CUPS' programs, with a backend of our own beside cups-pdf: it reads
    # the job, says why it failed and exits as its device URI asks
    # (4: stop the queue; otherwise 1: the job failed).
    for part in filter daemon cgi-bin notifier driver monitor; do
        [ -e "/usr/lib/cups/$part" ] && ln -s "/usr/lib/cups/$part" "$work/serverbin/$part"
    done
    ln -s /usr/lib/cups/backend/cups-pdf "$work/serverbin/backend/cups-pdf"
    cat >"$work/serverbin/backend/rytmofail" <<'BACKEND'
#!/bin/sh
[ $# -eq 0 ] && { echo 'direct rytmofail "Unknown" "Rytmo failing printer"'; exit 0; }
cat >/dev/null
echo "ERROR: the test printer failed" >&2
case $DEVICE_URI in *stop) exit 4 ;; esac
exit 1
BACKEND
    chmod 755 "$work/serverbin" "$work/serverbin/backend" "$work/serverbin/backend/rytmofail"
    # Filters run as lp and must reach the spool; cups-pdf writes to out.
    chmod 755 "$work" "$work"/conf "$work"/cache "$work"/state "$work"/log
    chmod 1777 "$work"/out "$work"/spool/tmp
    chmod 710 "$work"/spool
    chgrp lp "$work"/spool 2>/dev/null || true

    cat >"$work/conf/cupsd.conf" <<CONF
Listen $work/cups.sock
LogLevel debug
MaxLogSize 0
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
    cat >"$work/conf/cups-files.conf" <<CONF
ServerRoot $work/conf
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
ServerBin $work/serverbin
DataDir /usr/share/cups
SystemGroup root
User lp
Group lp
Sandboxing Relaxed
CONF
    # Client side: no lpoptions or client.conf of the machine or the user.
    : >"$work/conf/client.conf"

    cat >"$pdfconf" <<CONF
Out $work/out
AnonDirName $work/out
Label 0
Log $work/log
LogType 7
CONF

    # Bounded, so that a test killed from outside leaves no cupsd behind for long.
    timeout 900 cupsd -f -c "$work/conf/cupsd.conf" -s "$work/conf/cups-files.conf" \
        >"$work/log/cupsd.out" 2>&1 &
    echo $! >"$work/cupsd.pid"

    export CUPS_SERVER=$work/cups.sock CUPS_SERVERROOT=$work/conf HOME=$work/home
    for _ in $(seq 50); do
        [ -S "$work/cups.sock" ] && lpstat -r >/dev/null 2>&1 && break
        sleep 0.2
    done
    lpstat -r >/dev/null 2>&1 || { cat "$work/log/cupsd.out" "$work/log/error_log" >&2 2>/dev/null; die "cupsd did not start"; }
    timeout 30 lpadmin -p "$queue" -E -v "cups-pdf:/$queue" -P "$ppd" 2>"$work/log/lpadmin.err" ||
        die "lpadmin failed: $(cat "$work/log/lpadmin.err")"
    timeout 30 lpadmin -p "${queue}_stop" -E -v rytmofail:/stop -P "$ppd" 2>>"$work/log/lpadmin.err" ||
        die "lpadmin failed: $(cat "$work/log/lpadmin.err")"
    timeout 30 lpadmin -p "${queue}_abort" -E -v rytmofail:/abort -P "$ppd" \
        -o printer-error-policy=abort-job 2>>"$work/log/lpadmin.err" ||
        die "lpadmin failed: $(cat "$work/log/lpadmin.err")"
    timeout 30 lpadmin -d "$queue" || die "cannot make $queue the default"
    echo "$queue"
    ;;
stop)
    if [ -f "$work/cupsd.pid" ]; then
        pid=$(cat "$work/cupsd.pid")
        kill "$pid" 2>/dev/null
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null
        rm -f "$work/cupsd.pid"
    fi
    rm -f "$pdfconf"
    # Nothing the test started or wrote outside its folder may outlive it.
    left=0
    if [ -e "$pdfconf" ]; then
        echo "FAIL: left behind $pdfconf"
        left=1
    fi
    if ps -C cupsd -o args= | grep -qF -- "$work/conf/"; then
        echo "FAIL: left behind a cupsd of $work"
        left=1
    fi
    exit "$left"
    ;;
*)
    die "unknown action $action"
    ;;
esac
