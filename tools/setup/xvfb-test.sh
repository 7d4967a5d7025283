#!/usr/bin/env bash
# Runs a test program on a real X server (Xvfb, 1280 x 1024, 24 bits), where windows are
# mapped, drawn with the desktop's fonts, take real pointer and keyboard input and show the
# keyboard's lamps. Usage: xvfb-test.sh program [arguments...]
# Exits 77 (skipped) when xvfb-run is missing.
command -v xvfb-run >/dev/null || { echo "skipped: xvfb-run is missing"; exit 77; }
export QT_QPA_PLATFORM=xcb
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
