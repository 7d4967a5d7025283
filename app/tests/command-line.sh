#!/usr/bin/env bash
# The lumo program's command line without a window: --help and --version print and end with
# status 0, an option the program does not know ends with 2 and the usage hint, and with no
# display to open the program ends with its own message and status 1 (not Qt's abort).
# Usage: command-line.sh path/to/lumo
set -u
lumo=$1
work=$(mktemp -d /tmp/lumo-command-line-XXXXXX)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "command-line: $*"; failed=1; }

# Runs the program without a display (or on the offscreen platform, where Qt starts without
# one); prints its status, keeps its output in $work.
run() {
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work" \
    timeout 60 "$lumo" "$@" >"$work/out" 2>"$work/err")
  echo $?
}
run_offscreen() {
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen HOME="$work" \
    timeout 60 "$lumo" "$@" >"$work/out" 2>"$work/err")
  echo $?
}

status=$(run --help)
[ "$status" = 0 ] || fail "--help ended with $status: $(cat "$work/err")"
grep -q '^用法：lumo' "$work/out" || fail "--help printed no usage: $(cat "$work/out")"
[ -s "$work/err" ] && fail "--help wrote to stderr: $(cat "$work/err")"

status=$(run 甲.lmo --version)
[ "$status" = 0 ] || fail "--version ended with $status"
grep -qE '^LUMO2006电力造价 [0-9]+\.[0-9]+' "$work/out" || fail "--version printed: $(cat "$work/out")"

# An unknown option is told first, also where no display could be opened (Qt's options, with
# their values, are passed over), and where Qt starts.
run_xcb() {
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb HOME="$work" \
    timeout 60 "$lumo" "$@" >"$work/out" 2>"$work/err")
  echo $?
}
for how in run run_xcb run_offscreen; do
  for line in "--bogus" "-style fusion -platform xcb 甲.lmo --bogus"; do
    # shellcheck disable=SC2086
    status=$($how $line)
    [ "$status" = 2 ] || fail "$how $line: an unknown option ended with $status: $(cat "$work/err")"
    grep -q '不认识的选项“--bogus”' "$work/err" || fail "$how $line: an unknown option said: $(cat "$work/err")"
    grep -q '显示' "$work/err" && fail "$how $line: the display was spoken of: $(cat "$work/err")"
  done
done
# One of the X11 platform's options that the offscreen platform does not take is refused
# once Qt has started.
status=$(run_offscreen -display :0)
[ "$status" = 2 ] || fail "-display on the offscreen platform ended with $status"
grep -q '不认识的选项“-display”' "$work/err" || fail "-display on the offscreen platform said: $(cat "$work/err")"

# No display: the budget is not taken for a file, and the end is the program's own.
status=$(run 甲.lmo)
[ "$status" = 1 ] || fail "without a display the program ended with $status: $(cat "$work/err")"
grep -q '没有可用的图形显示' "$work/err" || fail "without a display it said: $(cat "$work/err")"
grep -q 'Reinstalling' "$work/err" && fail "Qt's text of reinstalling reached the person"
ls "$work"/core* >/dev/null 2>&1 && fail "a core file was left"

[ "$failed" = 0 ] && echo "command-line: usage, version, an unknown option and no display each answered"
exit "$failed"
