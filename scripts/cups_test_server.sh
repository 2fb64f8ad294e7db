#!/usr/bin/env bash
# cups_test_server.sh start DIR | stop DIR
# A throw-away CUPS scheduler for the printing tests: its own configuration,
# spool, cache and log folders in DIR, listening only on a socket in DIR (no
# network port), with three queues:
#   pdf       the cups-pdf backend, writing PDF files into DIR/out/pdf
#   label203  the Zebra ZPL driver that CUPS ships, 203 dpi, into the file
#             DIR/out/label203.prn, so the raster a label printer would get
#             can be decoded back into an image
#   label300  the same driver at 300 dpi, into DIR/out/label300.prn
#   refuse    idle and accepting, but it refuses every job of root
#   roll      a label printer whose driver offers its roll as the paper
#             source "main-roll" (the DYMO driver that CUPS ships); it
#             prints into /dev/null
# "pdf" is the server's default printer. start writes DIR/env with
# DEPORA_CUPS_DIR; a CUPS client, Qt's included, uses the server when
# CUPS_SERVER names its socket, DIR/sock/cups.sock.
#
# It needs root: cups-pdf refuses to run unless the scheduler starts it as
# root. The filters run as the "lp" user, as on a normal system. cups-pdf
# reads its settings only from /etc/cups, so each server gets a file of its
# own there (cups-pdf-deporatest<tag>.conf, for the queue's device
# cups-pdf:/deporatest<tag>, <tag> made from the folder's full path: two
# servers in folders of the same name keep apart), removed again by stop.
set -euo pipefail
cmd=$1; dir=$2
SBIN=/usr/sbin/cupsd

tag() { realpath -m "$dir" | sha256sum | cut -c1-16; }
pdf_conf() { echo "/etc/cups/cups-pdf-deporatest$(tag).conf"; }

case "$cmd" in
start)
  if [ "$(id -u)" -ne 0 ]; then
    echo "The CUPS test server needs root (cups-pdf runs only under a scheduler started by root)." >&2
    exit 1
  fi
  [ -x "$SBIN" ] && [ -x /usr/lib/cups/backend/cups-pdf ] || {
    echo "cups or printer-driver-cups-pdf is not installed (scripts/setup.sh installs them)." >&2; exit 1; }
  mkdir -p "$dir"/conf/ppd "$dir"/spool/tmp "$dir"/cache "$dir"/state "$dir"/log "$dir"/sock \
           "$dir"/out/pdf "$dir"/cups-pdf
  # The filters run as lp and must reach the spool; the socket stays root's.
  chmod 711 "$dir"
  chmod 700 "$dir/sock"
  cat >"$dir/conf/cups-files.conf" <<CONF
ServerRoot $dir/conf
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
DataDir /usr/share/cups
ServerBin /usr/lib/cups
DocumentRoot /usr/share/cups/doc-root
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $dir/printcap
FileDevice Yes
User lp
Group lp
SystemGroup root
CONF
  cat >"$dir/conf/cupsd.conf" <<CONF
LogLevel info
Listen $dir/sock/cups.sock
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultAuthType None
# A job whose filter fails is cancelled; the queue goes on with the next.
ErrorPolicy abort-job
<Location />
  Order allow,deny
  Allow localhost
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  cat >"$(pdf_conf)" <<CONF
Out $dir/out/pdf
Spool $dir/cups-pdf
GSTmp $dir/cups-pdf
AnonDirName $dir/out/pdf
Label 0
CONF
  setsid "$SBIN" -f -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
  echo $! >"$dir/cupsd.pid"
  export CUPS_SERVER="$dir/sock/cups.sock"
  for _ in $(seq 1 100); do lpstat -r >/dev/null 2>&1 && break; sleep 0.05; done
  lpstat -r >/dev/null
  # Printer drivers are deprecated in CUPS, and lpadmin says so: quiet.
  # The label printer's PPD is compiled once from the sample drivers that
  # CUPS ships, for both label queues.
  ppdc -d "$dir/drivers" /usr/share/cups/drv/sample.drv >/dev/null
  lpadmin -p pdf -E -v "cups-pdf:/deporatest$(tag)" -P /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd 2>/dev/null
  for dpi in 203 300; do
    lpadmin -p "label$dpi" -E -v "file://$dir/out/label$dpi.prn" -P "$dir/drivers/zebra.ppd" \
      -o Resolution=${dpi}dpi 2>/dev/null
  done
  # Idle and accepting, but it takes no job of the user the tests run as.
  lpadmin -p refuse -E -v file:///dev/null -P "$dir/drivers/zebra.ppd" -u "deny:$(id -un)" 2>/dev/null
  lpadmin -p roll -E -v file:///dev/null -P "$dir/drivers/dymo.ppd" 2>/dev/null
  lpadmin -d pdf
  # Only the tests that print point their CUPS clients at this server
  # (CUPS_SERVER=DIR/sock/cups.sock); the others keep the machine's.
  cat >"$dir/env" <<ENV
export DEPORA_CUPS_DIR="$dir"
ENV
  ;;
stop)
  if [ -f "$dir/cupsd.pid" ]; then
    pid=$(cat "$dir/cupsd.pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fi
  rm -f "$(pdf_conf)"
  rm -rf "$dir"
  ;;
*) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
