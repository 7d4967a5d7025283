#!/usr/bin/env bash
# Chinese typed through a real input method onto a selected cell, as an estimator types it:
# under a real X server, with the IBus daemon and its pinyin engine that
# tools/setup/ibus-test-session.sh starts for the test, a copy of the sample budget opens;
# F6 reaches the tree, the arrows 杆塔列表, F6 its list of towers, Right the 杆塔名称 cell of
# the first row, selected and not being edited. "nihao" and Space type 你好 there, Enter
# ends the edit, Ctrl+S saves, Alt+F X ends the program. lumo-dump then reads the saved
# budget: the first tower is named 你好, once, and the pinyin is nowhere.
# Usage: ibus-test-session.sh input-method.sh path/to/lumo path/to/lumo-dump. Exits 77
# (skipped) when xvfb-run or xdotool is missing, or when it runs without the input method.
set -u
lumo=$1 dump=$2
[ "${QT_IM_MODULE:-}" = ibus ] && [ -n "${IBUS_ADDRESS_FILE:-}" ] || { echo "skipped: no input method session"; exit 77; }
source "$(dirname "$0")/x-session.sh"
x_session_start

cat > "$work/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
set -u
lumo=$1 dump=$2 work=$3
source "$LUMO_X_SESSION"
x_session_home "$work"
budget=$work/样例.lmo
cp "$(dirname "$lumo")/examples/35kV示例线路工程.lmo" "$budget" || { echo "input-method: no sample budget"; exit 1; }
touch -d @0 "$budget"  # saving gives it a time of now

fail() { echo "input-method: $*"; kill "$pid" 2>/dev/null; cat "$work/lumo.log"; exit 1; }
# Keys one after another, with time for the program (and the input method) to take each;
# the program must still run after them.
keys() {
  for k in "$@"; do xdotool key --clearmodifiers "$k"; sleep 0.25; done
  kill -0 "$pid" 2>/dev/null || { wait "$pid"; fail "the program ended while typing (status $?)"; }
}

"$lumo" "$budget" >"$work/lumo.log" 2>&1 &
pid=$!
frame=$(timeout 30 xdotool search --sync --onlyvisible --name '^LUMO2006电力造价 - 样例.lmo$' | head -1)
[ -n "$frame" ] || fail "the budget did not open"
xdotool windowfocus --sync "$frame"
sleep 0.5

keys F6 Down Down F6 Right               # the tree, 杆塔列表, its towers, 杆塔名称 of row 1
xdotool type --delay 150 nihao
keys space Return
keys ctrl+s
waitfor sh -c "[ \$(stat -c %Y '$budget') -gt 0 ]" || fail "the budget was not saved"
x_quit "$frame"

"$dump" --kind budget "$budget" >"$work/dump.txt" || fail "lumo-dump cannot read the saved budget"
names=$(grep -c '"mc": "你好"' "$work/dump.txt")
[ "$names" = 1 ] || fail "你好 is in the saved budget $names times, not once"
grep -q 'nihao' "$work/dump.txt" && fail "the pinyin is in the saved budget"
echo "input-method: 你好 typed through IBus onto a selected cell, saved once"
DRIVE
chmod +x "$work/drive.sh"
xvfb-run -a -s "-screen 0 1280x800x24" "$work/drive.sh" "$lumo" "$dump" "$work"
