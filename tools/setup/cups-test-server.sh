#!/usr/bin/env bash
# Runs a program against a CUPS server of its own: a private cupsd on a free loopback port,
# with its configuration, spool, logs and state in a temporary folder, and one queue,
# "LUMO-PDF", made with the PDF printer's driver (A4 by default, one side of the sheet and
# both offered, colour and grey, two paper trays) and a file device, so a job goes through
# the real filter chain of CUPS.
# What the program sees:
#   CUPS_SERVER           the private server (127.0.0.1:port); the queue is its default
#   LUMO_TEST_CUPS_SPOOL  the spool folder, where the server keeps each job as it was sent
#                         (d<job>-001)
# Usage: cups-test-server.sh program [arguments...]
# Exits 77 (skipped) when the server cannot run here: not root, or cupsd, lpadmin or the
# PDF printer's driver missing.
set -u
[ "$(id -u)" -eq 0 ] || { echo "skipped: a private cupsd needs root"; exit 77; }
cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
for need in "$cupsd" /usr/sbin/lpadmin "$ppd"; do
  [ -e "$need" ] || { echo "skipped: $need is missing"; exit 77; }
done

root=$(mktemp -d /tmp/lumo-cups-XXXXXX)
pid=
stop() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$root"
}
trap stop EXIT
# The filters run as the user lp: they must reach the spool and the device's file.
chmod 755 "$root"
mkdir -p "$root"/{conf/ppd,conf/ssl,spool/tmp,log,cache,state/certs,out}
chown lp "$root/out" "$root/spool/tmp" 2>/dev/null || chmod 777 "$root/out" "$root/spool/tmp"

# A port nobody listens on.
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat >"$root/conf/cupsd.conf" <<EOF
Listen 127.0.0.1:$port
Browsing No
DefaultAuthType None
LogLevel warn
PreserveJobFiles Yes
PreserveJobHistory Yes
<Location />
  Order allow,deny
  Allow from 127.0.0.1
</Location>
<Location /admin>
  Order allow,deny
  Allow from 127.0.0.1
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow from 127.0.0.1
  </Limit>
</Policy>
EOF
cat >"$root/conf/cups-files.conf" <<EOF
ServerRoot $root/conf
RequestRoot $root/spool
TempDir $root/spool/tmp
CacheDir $root/cache
StateDir $root/state
ErrorLog $root/log/error_log
AccessLog $root/log/access_log
PageLog $root/log/page_log
Printcap $root/conf/printcap
FileDevice Yes
EOF
"$cupsd" -f -c "$root/conf/cupsd.conf" -s "$root/conf/cups-files.conf" &
pid=$!
export CUPS_SERVER=127.0.0.1:$port
for _ in $(seq 100); do lpstat -r 2>/dev/null | grep -q "is running" && break; sleep 0.1; done
lpstat -r 2>/dev/null | grep -q "is running" || { echo "the private cupsd did not start"; cat "$root/log/error_log" 2>/dev/null; exit 1; }
# The driver's options and those that printers of an office have: both sides of the sheet,
# colour or grey, and two paper trays, so that a job shows what a print dialog's 双面打印,
# 灰度 and paper source send.
awk '/^\*OpenGroup: General/ && !done { print; print "*OpenUI *Duplex/2-Sided Printing: PickOne";
       print "*OrderDependency: 10 AnySetup *Duplex"; print "*DefaultDuplex: None";
       print "*Duplex None/Off: \"<</Duplex false>>setpagedevice\"";
       print "*Duplex DuplexNoTumble/Long Edge: \"<</Duplex true/Tumble false>>setpagedevice\"";
       print "*Duplex DuplexTumble/Short Edge: \"<</Duplex true/Tumble true>>setpagedevice\"";
       print "*CloseUI: *Duplex";
       print "*OpenUI *ColorModel/Color Mode: PickOne"; print "*OrderDependency: 10 AnySetup *ColorModel";
       print "*DefaultColorModel: RGB";
       print "*ColorModel RGB/Color: \"<</ProcessColorModel /DeviceRGB>>setpagedevice\"";
       print "*ColorModel Gray/Grayscale: \"<</ProcessColorModel /DeviceGray>>setpagedevice\"";
       print "*CloseUI: *ColorModel";
       print "*OpenUI *InputSlot/Media Source: PickOne"; print "*OrderDependency: 10 AnySetup *InputSlot";
       print "*DefaultInputSlot: Tray1";
       print "*InputSlot Tray1/Tray 1: \"<</MediaPosition 0>>setpagedevice\"";
       print "*InputSlot Tray2/Tray 2: \"<</MediaPosition 1>>setpagedevice\"";
       print "*CloseUI: *InputSlot"; done = 1; next } { print }' "$ppd" >"$root/LUMO-PDF.ppd"
lpadmin -p LUMO-PDF -E -v "file://$root/out/printed" -P "$root/LUMO-PDF.ppd" -o printer-error-policy=abort-job &&
  lpadmin -d LUMO-PDF || { echo "the queue could not be made"; cat "$root/log/error_log"; exit 1; }
export LUMO_TEST_CUPS_SPOOL=$root/spool
# The program's own client settings must not point it elsewhere.
export CUPS_USER=root
unset PRINTER LPDEST
"$@"
status=$?
[ "$status" -ne 0 ] && [ -s "$root/log/error_log" ] && { echo "--- cupsd error log"; cat "$root/log/error_log"; }
exit "$status"
