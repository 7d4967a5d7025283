#!/usr/bin/env bash
# Chinese typed through a real input method onto a selected cell, as an estimator types it:
# under a real X server, with the IBus daemon and its pinyin engine that
# tools/setup/ibus-test-session.sh starts for the test, a copy of the sample budget opens;
# F6 reaches the tree, the arrows 杆塔列表, F6 its list of towers, Right the 杆塔名称 cell of
# the first row, selected and not being edited. "nihao" and Space type 你好 there, Enter
# ends the edit. Down, and "nihao" is being composed on the second row when a click on the
# third row's 杆号 cell comes: the input method hands over 你好 to the second row first, and
# the cell clicked is the current one. Right, and "nihao" is being composed on the third
# row's 杆塔名称 when a click on the toolbar's 保存 saves: 你好 goes in first. lumo-dump
# then reads the saved budget: the first three towers are named 你好, the third keeps its
# 杆号, and the pinyin is nowhere. Alt+F X ends the program.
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
# The frame stands at the screen's top left, 853 x 533 pixels: the third row's 杆号 cell and
# the toolbar's 保存 are at the places clicked below.
eval "$(xdotool getwindowgeometry --shell "$frame")"
[ "$WIDTH" = 853 ] && [ "$HEIGHT" = 533 ] || fail "the frame is ${WIDTH}x$HEIGHT, not the 853x533 the clicks are placed for"
keys Down
xdotool type --delay 150 nihao
xdotool mousemove --window "$frame" 405 227 click 1; sleep 0.25
keys Right
xdotool type --delay 150 nihao
xdotool mousemove --window "$frame" 94 41 click 1
waitfor sh -c "[ \$(stat -c %Y '$budget') -gt 0 ]" || fail "the budget was not saved"
# The save puts the whole new file in the budget's place at once.
"$dump" --kind budget "$budget" >"$work/dump.txt" || fail "lumo-dump cannot read the saved budget"
names=$(grep -c '"mc": "你好"' "$work/dump.txt")
[ "$names" = 3 ] || fail "你好 is in the saved budget $names times, not 3"
grep -q '"gh": "N8、N14、N20"' "$work/dump.txt" || fail "the third tower's 杆号 changed"
grep -q 'nihao' "$work/dump.txt" && fail "the pinyin is in the saved budget"

x_quit "$frame"
echo "input-method: 你好 typed through IBus onto selected cells, taken before a click, saved"
DRIVE
chmod +x "$work/drive.sh"
xvfb-run -a -s "-screen 0 1280x800x24" "$work/drive.sh" "$lumo" "$dump" "$work"
