#!/usr/bin/env bash
# The messages of lumo and lumo-dump on a terminal whose locale is not UTF-8 (zh_CN.GB18030):
# the usage, a refused option, the missing display and lumo-dump's errors come in the locale's
# encoding, byte for byte what iconv makes of the UTF-8 ones; a file's name typed in GB18030
# comes back as it was typed, from lumo-dump and from lumo's line for a message box it cannot
# show offscreen; lumo-dump's JSON stays UTF-8.
# Skipped (77) where the locale or iconv is missing (tools/setup/packages.sh makes the locale).
# Usage: locale-messages.sh path/to/lumo path/to/lumo-dump fixtures-folder
set -u
lumo=$1
dump=$2
fixtures=$3
locale=zh_CN.GB18030
if ! locale -a 2>/dev/null | grep -qix 'zh_CN\.gb18030'; then
  echo "locale-messages: skipped, the locale $locale is not installed (tools/setup/packages.sh makes it)"
  exit 77
fi
command -v iconv >/dev/null || { echo "locale-messages: skipped, no iconv"; exit 77; }
work=$(mktemp -d /tmp/lumo-locale-messages-XXXXXX)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "locale-messages: $*"; failed=1; }

# Runs a program under a locale, without a display; keeps its output in $work/LOCALE.out/.err.
run() {
  local as=$1
  shift
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LANGUAGE LC_ALL="$as" HOME="$work" \
    timeout 60 "$@" >"$work/$as.out" 2>"$work/$as.err")
  echo $? >"$work/$as.status"
}

# The same command under C.UTF-8 and under GB18030: the same status, and GB18030 output that
# is the UTF-8 output converted (which must hold Chinese, or the check shows nothing).
# A stream "err-last" is the last line of stderr: where Qt has started, its own warnings (in
# English, and one on the locale that is not UTF-8) come before the program's.
compare() {
  local what=$1 stream=$2
  shift 2
  run C.UTF-8 "$@"
  run "$locale" "$@"
  if [ "$stream" = err-last ]; then
    for as in C.UTF-8 "$locale"; do tail -n 1 "$work/$as.err" >"$work/$as.err-last"; done
  fi
  [ "$(cat "$work/C.UTF-8.status")" = "$(cat "$work/$locale.status")" ] ||
    fail "$what: ended with $(cat "$work/$locale.status") under $locale, $(cat "$work/C.UTF-8.status") under UTF-8"
  LC_ALL=C grep -q $'\xe7\x94\xa8\|\xe6\x96\x87\|\xe6\x95\xb0\|\xe9\x80\x89' "$work/C.UTF-8.$stream" ||
    fail "$what: no Chinese in its $stream: $(cat "$work/C.UTF-8.$stream")"
  iconv -f UTF-8 -t GB18030 "$work/C.UTF-8.$stream" >"$work/expected" || fail "$what: iconv failed"
  cmp -s "$work/expected" "$work/$locale.$stream" ||
    fail "$what: its $stream under $locale is not the GB18030 encoding: $(od -c "$work/$locale.$stream" | head -5)"
}

compare "lumo --help" out "$lumo" --help
compare "lumo --bogus" err "$lumo" --bogus
compare "lumo without a display" err-last "$lumo" 甲.lmo
compare "lumo-dump of a missing file" err "$dump" "$work/no-such-file.objects"
compare "lumo-dump of a damaged file" err "$dump" --kind objects "$fixtures/truncated.objects"
compare "lumo-dump --bogus" err "$dump" --bogus

# A name typed in GB18030 whose bytes read as UTF-8 too (缺失 is "ȱʧ") comes back as it was
# typed: the program's words in GB18030 around the bytes given, from lumo-dump and from lumo's
# line for the message box it cannot show offscreen.
gb() { printf '%s' "$1" | iconv -f UTF-8 -t GB18030; }
name=$'\xc8\xb1\xca\xa7.lmo'
run "$locale" "$dump" "$name"
{ printf 'lumo-dump: '; gb 无法打开文件; printf '%s' "$name"; gb ：文件不存在; echo; } >"$work/expected"
cmp -s "$work/expected" "$work/$locale.err" ||
  fail "lumo-dump of a name typed in GB18030 said: $(od -c "$work/$locale.err" | head -5)"
# lumo goes on after the message that the budget is not there: it is ended once the line is out.
(cd "$work" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u LANGUAGE LC_ALL="$locale" QT_QPA_PLATFORM=offscreen \
  HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" timeout 120 "$lumo" "$name" \
  >/dev/null 2>"$work/lumo.err") &
started=$!
while kill -0 "$started" 2>/dev/null && ! grep -q 'not shown on the offscreen platform' "$work/lumo.err"; do sleep 0.2; done
kill "$started" 2>/dev/null
wait "$started"
{ printf 'lumo: message box not shown on the offscreen platform: '; gb '无法打开文件['; printf '%s/%s' "$work" "$name"
  gb ']!'; echo; gb 文件不存在; echo; } >"$work/expected"
sed -n '/not shown on the offscreen platform/{p;n;p}' "$work/lumo.err" >"$work/box"
cmp -s "$work/expected" "$work/box" ||
  fail "lumo's line for a box offscreen, of a name typed in GB18030, said: $(od -c "$work/box" | head -8)"

# The JSON is a file format, UTF-8 whatever the terminal.
run C.UTF-8 "$dump" "$fixtures/gridsets.objects"
run "$locale" "$dump" "$fixtures/gridsets.objects"
LC_ALL=C grep -q $'[\x80-\xff]' "$work/C.UTF-8.out" || fail "lumo-dump's JSON holds no Chinese to check"
cmp -s "$work/C.UTF-8.out" "$work/$locale.out" || fail "lumo-dump's JSON changed under $locale"

[ "$failed" = 0 ] && echo "locale-messages: lumo's and lumo-dump's messages come in GB18030 under $locale, the JSON in UTF-8"
exit "$failed"
