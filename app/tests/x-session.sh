# What the scripts that drive lumo on a real X server share; they source this file.
#
# x_session_start: exits 77 (skipped) when xvfb-run or xdotool is missing, else makes the
#   work folder $work, removed when the script ends.
# x_session_home WORK: run inside the X session (xvfb-run keeps the environment, so the
#   session's script finds this file through $LUMO_X_SESSION): a home, profile, data and
#   runtime folder of their own under WORK, which start empty, and Qt's X11 platform. The
#   program finds its data beside itself or in its installation (LUMO_HOME is unset).
# waitfor COMMAND...: true once COMMAND succeeds, tried every 0.1 s for 20 s.
# x_find SECONDS NAME: prints the first visible window whose name matches the pattern NAME,
#   looked for every 0.1 s for up to SECONDS; false when none shows. A search that meets a
#   window closing under it (the welcome picture, a tip) ends with an X error, so each look
#   is a search of its own rather than one xdotool --sync that such an error ends for good.
# x_quit FRAME: 文件 → 退出 by the keys (Alt+F, X) in the main window FRAME, then waits for
#   the program $pid to end; the script's fail is called when it does not end, or ends with
#   a status other than 0 (in the sanitized build a leak ends it with another status).
export LUMO_X_SESSION
LUMO_X_SESSION=$(readlink -f "${BASH_SOURCE[0]}")

x_session_start() {
  local tool
  for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
  done
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
}

x_session_home() {
  export HOME=$1/home XDG_CONFIG_HOME=$1/config XDG_DATA_HOME=$1/data XDG_RUNTIME_DIR=$1/run
  export QT_QPA_PLATFORM=xcb
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  unset LUMO_HOME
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
