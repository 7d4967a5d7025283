# What the scripts that drive lumo on a real X server share; they source this file.
#
# x_session ARGS...: the script's start, called with the script's own arguments before it
#   does anything else. Outside the X session it exits 77 (skipped) when xvfb-run or xdotool
#   is missing; else it makes the work folder $work, removed when the script ends, runs the
#   script again with the same arguments on an X server of its own (xvfb-run, 1280x800) and
#   ends with that run's status. Inside, it returns with $work and a home, profile, data and
#   runtime folder of their own under it, which start empty, and Qt's X11 platform. The
#   program finds its data beside itself or in its installation (LUMO_HOME is unset).
# fail MESSAGE: says "SCRIPT: MESSAGE" (SCRIPT is the script's name without .sh), ends the
#   program $pid when one was started, shows what it printed and exits 1. A script that has
#   more to end defines its own after x_session.
# x_start TITLE COMMAND...: starts the program (COMMAND) as $pid, what it prints going to
#   $work/lumo.log; waits up to 30 s for its main window, whose title is the regular
#   expression TITLE, as $frame, and gives it the keyboard. fail when it does not show.
# title: the main window's title.
# keys KEY...: the keys one after another, with time for the program (and an input method) to
#   take each; fail when the program has ended meanwhile.
# waitfor COMMAND...: true once COMMAND succeeds, tried every 0.1 s for 20 s.
# x_find SECONDS NAME: prints the first visible window whose name matches the pattern NAME,
#   looked for every 0.1 s for up to SECONDS; false when none shows. A search that meets a
#   window closing under it (the welcome picture, a tip) ends with an X error, so each look
#   is a search of its own rather than one xdotool --sync that such an error ends for good.
# x_quit FRAME: 文件 → 退出 by the keys (Alt+F, X) in the main window FRAME, then waits for
#   the program $pid to end; fail when it does not end, or ends with a status other than 0
#   (in the sanitized build a leak ends it with another status).

x_session() {
  if [ -z "${LUMO_X_WORK:-}" ]; then
    local tool
    for tool in xvfb-run xdotool; do
      command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
    done
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    LUMO_X_WORK=$work xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$@"
    exit
  fi
  work=$LUMO_X_WORK
  export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run
  export QT_QPA_PLATFORM=xcb
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  unset LUMO_HOME
  pid=
}

fail() {
  echo "$(basename "$0" .sh): $*"
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  cat "$work/lumo.log" 2>/dev/null
  exit 1
}

x_start() {
  local name=$1
  shift
  "$@" >"$work/lumo.log" 2>&1 &
  pid=$!
  frame=$(x_find 30 "$name")
  [ -n "$frame" ] || fail "no window titled $name showed"
  xdotool windowfocus --sync "$frame"
}

title() { xdotool getwindowname "$frame" 2>/dev/null; }

keys() {
  for k in "$@"; do xdotool key --clearmodifiers "$k"; sleep 0.25; done
  kill -0 "$pid" 2>/dev/null || { wait "$pid"; fail "the program ended while typing (status $?)"; }
}

waitfor() {
  for _ in $(seq 200); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}

x_find() {
  local end=$((SECONDS + $1)) id
  while :; do
    id=$(xdotool search --onlyvisible --name "$2" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}

x_quit() {
  xdotool windowfocus --sync "$1"
  xdotool key --clearmodifiers alt+f
  sleep 0.3
  xdotool key x  # 退出(&X)
  waitfor sh -c "! kill -0 $pid" || fail "the program did not quit"
  wait "$pid"
  local status=$?
  [ "$status" -eq 0 ] || fail "exit status $status"
}
