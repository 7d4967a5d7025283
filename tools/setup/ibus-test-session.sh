#!/usr/bin/env bash
# Runs a program with an input method of its own: an IBus daemon with the pinyin engine
# (ibus-libpinyin) on a private session bus, with its address, settings and user data in
# a temporary folder, so that nothing of the machine's own session is used or changed. The
# engine starts in Chinese mode with its default settings and a fresh user dictionary:
# typing "nihao" and Space commits 你好. What the program sees:
#   QT_IM_MODULE=ibus   Qt programs type through the daemon
#   IBUS_ADDRESS_FILE   where Qt's input method plugin finds the private daemon
# Usage: ibus-test-session.sh program [arguments...]
# Exits 77 (skipped) when dbus-run-session, the daemon, its memory settings, the pinyin
# engine or Qt's IBus plugin is missing.
set -u
skip() { echo "skipped: $1"; exit 77; }
for tool in dbus-run-session ibus-daemon ibus; do
  command -v "$tool" >/dev/null || skip "$tool is missing"
done
for need in /usr/libexec/ibus-memconf /usr/share/ibus/component/libpinyin.xml; do
  [ -e "$need" ] || skip "$need is missing"
done
compgen -G "/usr/lib/*/qt6/plugins/platforminputcontexts/libibusplatforminputcontextplugin.so" >/dev/null ||
  skip "Qt's IBus plugin is missing"

# The session bus first. It starts none of the machine's services (the daemon asks it for
# a portal, which it does without).
if [ -z "${LUMO_IBUS_TEST_ROOT:-}" ]; then
  root=$(mktemp -d /tmp/lumo-ibus-XXXXXX)
  trap 'rm -rf "$root"' EXIT
  cat >"$root/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$root</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  LUMO_IBUS_TEST_ROOT=$root dbus-run-session --config-file="$root/bus.conf" -- "$0" "$@"
  exit $?
fi

root=$LUMO_IBUS_TEST_ROOT
pid=
# The daemon leads a process group of its own, which its engine and settings processes join;
# all of them have ended (the engine writes its dictionary as it ends) before the folder goes.
stop() {
  [ -n "$pid" ] || return 0
  kill -TERM -- "-$pid" 2>/dev/null
  for _ in $(seq 100); do kill -0 -- "-$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL -- "-$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}
trap stop EXIT
export IBUS_ADDRESS_FILE=$root/address
# The daemon and its engine keep their settings in memory and their dictionary in the
# folder; no panel, no emoji window, no X input method server.
XDG_CONFIG_HOME=$root/config XDG_CACHE_HOME=$root/cache XDG_DATA_HOME=$root/data GSETTINGS_BACKEND=memory \
  setsid ibus-daemon --panel=disable --emoji-extension=disable --config=/usr/libexec/ibus-memconf --cache=none \
  >"$root/daemon.log" 2>&1 &
pid=$!
# Ready once the daemon has taken the pinyin engine as the one every input uses (the
# engine's own start takes a second or two).
ready() { [ "$(ibus engine 2>/dev/null)" = libpinyin ]; }
for _ in $(seq 300); do
  ready && break
  kill -0 "$pid" 2>/dev/null || break
  ibus engine libpinyin >/dev/null 2>&1
  sleep 0.1
done
ready || { echo "the private IBus daemon did not take the pinyin engine"; cat "$root/daemon.log"; exit 1; }
export QT_IM_MODULE=ibus
unset XMODIFIERS GTK_IM_MODULE
"$@"
status=$?
[ "$status" -ne 0 ] && [ -s "$root/daemon.log" ] && { echo "--- IBus daemon log"; cat "$root/daemon.log"; }
exit "$status"
