#!/usr/bin/env bash
# Smoke test of the lumo program under a real X server: it starts with the shipped system
# data, Ctrl+N and Enter make a new budget from the shipped template in a tab (without loading
# the print system's library), and File > Exit ends the program with status 0.
# Usage: smoke.sh path/to/lumo
# Exits 77 (skipped) when xvfb-run or xdotool is missing.
set -u
lumo=$1
source "$(dirname "$0")/x-session.sh"
x_session "$@"

x_start '^LUMO2006电力造价$' "$lumo"
grep -q "can not open" "$work/lumo.log" && fail "system data missing"

xdotool key --clearmodifiers ctrl+n
dialog=$(x_find 20 '^新建文档$')
[ -n "$dialog" ] || fail "the new-budget dialog did not show"
xdotool windowfocus --sync "$dialog"
xdotool key Return  # OK: the shipped template is chosen
waitfor sh -c "xdotool getwindowname $frame | grep -q ' - 电力造价文件1'" || fail "no budget tab: $(title)"
# The print system's library, with the score of libraries it brings, waits for the first
# job sent to a print queue.
grep -q '/libcups\.so' "/proc/$pid/maps" && fail "the print system's library was loaded without a print"

x_quit "$frame"
echo "smoke: started, opened a budget from the template and quit cleanly"
