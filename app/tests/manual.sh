#!/usr/bin/env bash
# 操作手册 of an installed LUMO: the build installed into a folder of its own, the installed
# lumo started on a real X server, Help > 操作手册 chosen with the keyboard, and the desktop's
# opener (a stand-in xdg-open that notes what it was given and runs on, as one that shows the
# manual in a browser it started does) gets the installed manual. File > Exit then ends the
# program with status 0 (in the sanitized build, nothing it made is left without an owner)
# and leaves the opener running.
# Usage: manual.sh path/to/build-folder
# Exits 77 (skipped) when xvfb-run or xdotool is missing.
set -u
build=$1
source "$(dirname "$0")/x-session.sh"
x_session "$@"
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }

mkdir -p "$work/opener"
cat > "$work/opener/xdg-open" <<OPENER
#!/bin/sh
echo \$\$ > "$work/opener.pid"
echo "\$1" >> "$work/opened"
exec sleep 300
OPENER
chmod +x "$work/opener/xdg-open"

export PATH="$work/opener:$PATH"

opener() { cat "$work/opener.pid" 2>/dev/null; }
fail() { echo "manual: $*"; kill "$pid" $(opener) 2>/dev/null; cat "$work/lumo.log"; exit 1; }

x_start '^LUMO2006电力造价$' "$work/prefix/bin/lumo"
xdotool key --clearmodifiers alt+h
sleep 0.3
xdotool key Return  # the first item: 操作手册
waitfor test -s "$work/opened" || fail "nothing was opened"
expected="file://$work/prefix/share/lumo/manual/index.html"
opened=$(head -1 "$work/opened")
[ "$opened" = "$expected" ] || fail "opened $opened, not $expected"
[ -f "$work/prefix/share/lumo/manual/images/main-frame.png" ] || fail "the manual's pictures are not installed"
x_quit "$frame"
kill -0 "$(opener)" 2>/dev/null || fail "the opener did not run on after the program ended"
kill "$(opener)"
echo "manual: 操作手册 opened $opened; the program ended cleanly and left it open"
