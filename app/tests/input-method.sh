#!/usr/bin/env bash
# Chinese typed through a real input method onto a selected cell, as an estimator types it:
# under a real X server, with the IBus daemon and its pinyin engine that
# tools/setup/ibus-test-session.sh starts for the test, a copy of the sample budget opens;
# F6 reaches the tree, the arrows 杆塔列表, F6 its list of towers, Right the 杆塔名称 cell of
# the first row, selected and not being edited. "nihao" and Space type 你好 there, Enter
# ends the edit. Down, and "nihao" is being composed on the second row when a click on the
# third row's 杆号 cell comes: the input method hands over 你好 to the second row first, and
# the cell clicked is the current one. Right, and "nihao" is being composed on the third
# row's 杆塔名称 when a click on the toolbar's 保存 saves: 你好 goes in first. Down, "kuaijie"
# is composed on the fourth row and dropped with Esc; a double click opens its editor with
# J1-21 selected, "kuaijie" takes its place and is dropped with Esc, which gives J1-21 back; a
# click on 金具列表 in the tree (which stores the editor's text) and one back on 杆塔列表 must
# not bring 快捷 back nor lose J1-21. A click on the fifth row's 杆塔名称, "nihao" is
# being composed when a click opens 文件 in the menu bar, and its 保存 saves: 你好 goes in,
# the cell is never emptied. Every click waits until IBus has shown the composition (read on
# the daemon's bus). lumo-dump then reads the saved budget: the towers but the fourth are
# named 你好, the third keeps its 杆号, the fourth its name, and neither the pinyin nor 快捷
# is anywhere. Left, and "nihao" is being composed on the fifth row's 杆号 when a click
# opens 文件; Esc closes the menu and hands the keyboard to the menu bar, a second Esc hands
# it back: "ceshi", Space and Enter type 测试 into the 杆塔名称 to its right, and Ctrl+S
# saves. lumo-dump reads 你好 as the fifth tower's 杆号 and 测试 as its name. Shift+F6 and Up
# reach 线路信息, F6 its property grid, the keys 导线型号, F2 and End its editor: "nihao" is
# being composed after LGJ-150/25 when a click on the toolbar's 保存 saves, and 你好 goes in
# first; "ceshi" and Space commit 测试 after it, and Ctrl+F4 asks whether to save, with 测试 in
# the budget; 是 saves it. lumo-dump reads each save. Alt+F X ends the program.
# Usage: ibus-test-session.sh input-method.sh path/to/lumo path/to/lumo-dump. Exits 77
# (skipped) when xvfb-run or xdotool is missing, or when it runs without the input method.
set -u
lumo=$1 dump=$2
[ "${QT_IM_MODULE:-}" = ibus ] && [ -n "${IBUS_ADDRESS_FILE:-}" ] || { echo "skipped: no input method session"; exit 77; }
source "$(dirname "$0")/x-session.sh"
x_session "$@"
budget=$work/样例.lmo
cp "$(dirname "$lumo")/examples/35kV示例线路工程.lmo" "$budget" || { echo "input-method: no sample budget"; exit 1; }
touch -d @0 "$budget"  # saving gives it a time of now

# What the daemon tells the program's input context: the compositions it shows
# (UpdatePreeditText, with their text) and hides (HidePreeditText).
stdbuf -oL dbus-monitor --address "$(ibus address)" \
  "type='signal',interface='org.freedesktop.IBus.InputContext'" >"$work/ime.log" 2>&1 &
monitor=$!
trap 'kill "$monitor" 2>/dev/null' EXIT
# It listens once it has said how (the daemon's bus lets it eavesdrop).
waitfor grep -q . "$work/ime.log" || fail "cannot listen on IBus's bus"
# Types pinyin and waits until IBus has given the program the composition WORD to show.
compose() {
  local pinyin=$1 word=$2 from
  from=$(wc -l <"$work/ime.log")
  xdotool type --delay 150 "$pinyin"
  waitfor sh -c "tail -n +$((from + 1)) '$work/ime.log' | grep -q 'string \"$word\"'" ||
    fail "IBus did not show $word for $pinyin"
}
# Esc, and waits until IBus has hidden the composition.
drop() {
  local from
  from=$(wc -l <"$work/ime.log")
  xdotool key Escape
  waitfor sh -c "tail -n +$((from + 1)) '$work/ime.log' | grep -q 'member=HidePreeditText'" ||
    fail "IBus did not hide the composition on Esc"
}
click() { xdotool mousemove --window "$frame" "$1" "$2" click 1; sleep 0.25; }
double_click() { xdotool mousemove --window "$frame" "$1" "$2" click --repeat 2 --delay 80 1; sleep 0.25; }
saved_at() { stat -c %y "$budget"; }
# Waits until the budget was written after it was at time $1.
saved_after() { waitfor sh -c "[ \"\$(stat -c %y '$budget')\" != '$1' ]" || fail "the budget was not saved"; }

x_start '^LUMO2006电力造价 - 样例.lmo$' "$lumo" "$budget"
sleep 0.5

keys F6 Down Down F6 Right               # the tree, 杆塔列表, its towers, 杆塔名称 of row 1
compose nihao 你好
keys space Return
# The frame stands at the screen's top left, 853 x 533 pixels: the cells, the tree's nodes,
# the toolbar's 保存 and the menu's are at the places clicked below.
eval "$(xdotool getwindowgeometry --shell "$frame")"
[ "$WIDTH" = 853 ] && [ "$HEIGHT" = 533 ] || fail "the frame is ${WIDTH}x$HEIGHT, not the 853x533 the clicks are placed for"
keys Down
compose nihao 你好
click 405 227                            # row 3's 杆号
keys Right
compose nihao 你好
before=$(saved_at)
click 94 41                              # 保存 on the toolbar
saved_after "$before"

keys Down                                # row 4's 杆塔名称
compose kuaijie 快捷
drop
double_click 527 247                     # its editor, J1-21 selected
compose kuaijie 快捷
drop
click 110 197                            # 金具列表 in the tree
click 110 177                            # 杆塔列表
click 527 267                            # row 5's 杆塔名称
compose nihao 你好
click 20 11                              # 文件
waitfor xdotool search --onlyvisible --pid "$pid" --name '^LUMO$' || fail "the 文件 menu did not open"
before=$(saved_at)
click 55 100                             # its 保存
saved_after "$before"

# The save puts the whole new file in the budget's place at once.
"$dump" --kind budget "$budget" >"$work/dump.txt" || fail "lumo-dump cannot read the saved budget"
"$dump" --kind budget "$(dirname "$lumo")/examples/35kV示例线路工程.lmo" >"$work/sample.txt"
names=$(grep -c '"mc": "你好"' "$work/dump.txt")
[ "$names" = 4 ] || fail "你好 is in the saved budget $names times, not 4"
grep -q '"gh": "N8、N14、N20"' "$work/dump.txt" || fail "the third tower's 杆号 changed"
[ "$(grep -c '"mc": "J1-21"' "$work/dump.txt")" = "$(grep -c '"mc": "J1-21"' "$work/sample.txt")" ] ||
  fail "the fourth tower's name changed"
grep -q 'nihao\|kuaijie' "$work/dump.txt" && fail "the pinyin is in the saved budget"
grep -q '快捷' "$work/dump.txt" && fail "the word dropped with Esc is in the saved budget"

keys Left                                # row 5's 杆号
compose nihao 你好
click 20 11                              # 文件
waitfor xdotool search --onlyvisible --pid "$pid" --name '^LUMO$' || fail "the 文件 menu did not open"
keys Escape Escape                       # the menu, then the menu bar's hold on the keyboard
keys Right
compose ceshi 测试
keys space Return
before=$(saved_at)
keys ctrl+s
saved_after "$before"
"$dump" --kind budget "$budget" >"$work/dump.txt" || fail "lumo-dump cannot read the budget saved again"
grep -q '"gh": "你好"' "$work/dump.txt" || fail "你好 is not the fifth tower's 杆号"
grep -q '"mc": "测试"' "$work/dump.txt" || fail "the keys after the menu bar let go reached nothing"

# The property grid's editor, left open with a composition, then with a committed word.
conductor() { "$dump" --kind budget "$budget" | grep -o '"dxxh": "[^"]*"'; }
keys shift+F6 Up F6 Home                 # the tree, 线路信息, its property grid, the first line
for _ in $(seq 9); do keys Down; done    # 线路 ... 导线, 导线型号
keys F2 End
compose nihao 你好
before=$(saved_at)
click 94 41                              # 保存 on the toolbar
saved_after "$before"
[ "$(conductor)" = '"dxxh": "LGJ-150/25你好"' ] || fail "the composition in the property grid was not saved: $(conductor)"
keys F2 End
compose ceshi 测试
keys space
before=$(saved_at)
keys ctrl+F4
waitfor xdotool search --onlyvisible --pid "$pid" --name '^LUMO$' || fail "Ctrl+F4 did not ask whether to save"
keys Return                              # 是
saved_after "$before"
waitfor sh -c "xdotool getwindowname $frame | grep -qx 'LUMO2006电力造价'" || fail "the budget did not close"
[ "$(conductor)" = '"dxxh": "LGJ-150/25你好测试"' ] || fail "the word in the property grid was not saved on closing: $(conductor)"

x_quit "$frame"
echo "input-method: 你好 typed through IBus onto selected cells, taken before a click, a save or a menu, 快捷 dropped with Esc for good, the keyboard back after the menu bar, the property grid's editor taken by 保存 and by Ctrl+F4's question, saved"
