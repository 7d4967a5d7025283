#!/usr/bin/env bash
# A budget made without the mouse, under a real X server with real key events: Ctrl+N and
# Enter make a budget from the shipped template; F6 reaches the tree, the arrows an item
# with sub-items, F6 its list, 记录 → 新增 (Alt+R A) a sub-item that is named by typing;
# Shift+F6 goes back to the tree, the arrows to a leaf item, F6 and Ctrl+Tab to its norms,
# 记录 → 新增 again by its access key, with other commands disabled in that empty list, a
# norm row whose quantity is typed as its formula; Ctrl+S saves under a typed name, Ctrl+F4
# closes the budget, Alt+F X ends the program with status 0. lumo-dump then reads the saved
# budget: the sub-item and the quantity are in it.
# Usage: keyboard.sh path/to/lumo path/to/lumo-dump. Exits 77 (skipped) when xvfb-run or
# xdotool is missing.
set -u
lumo=$1 dump=$2
source "$(dirname "$0")/x-session.sh"
x_session "$@"
saved=$work/keyboard.lmo

x_start '^LUMO2006电力造价$' "$lumo"

# A new budget from the shipped template.
keys ctrl+n
dialog=$(x_find 20 '^新建文档$')
[ -n "$dialog" ] || fail "the new-budget dialog did not show"
xdotool windowfocus --sync "$dialog"
keys Return
waitfor sh -c "xdotool getwindowname $frame | grep -q ' - 电力造价文件1'" || fail "no budget: $(title)"
xdotool windowfocus --sync "$frame"
sleep 0.5

# The tree, and the first item of the line project (it has sub-items): its sub-item list.
keys F6
for _ in $(seq 11); do keys Down; done  # 线路信息 ... 工程概预算, 一、架空输电线路本体工程
keys Right Down                          # 1 基础工程
keys F6                                  # its list of sub-items, on the first row
# 记录 → 新增 by its access key, which no disabled item before it changes.
keys alt+r a
keys Right
xdotool type --delay 100 KB1
keys Return

# Back in the tree: the item's first sub-item, a leaf; its norms; a new norm row, whose
# quantity is the formula typed in 计算公式.
keys shift+F6 Right Down
keys F6 ctrl+Tab
keys alt+r a                             # 新增, where most of the menu is disabled
keys Right Right Right Right
xdotool type --delay 100 12.5
keys Return

# Saved under a typed name, then closed.
keys ctrl+s
saveas=$(x_find 20 '^另存为$')
[ -n "$saveas" ] || fail "the save dialog did not show"
xdotool windowfocus --sync "$saveas"
keys ctrl+a
xdotool type --delay 20 "$saved"
keys Return
waitfor sh -c "xdotool getwindowname $frame | grep -q ' - keyboard.lmo'" || fail "not saved: $(title)"
xdotool windowfocus --sync "$frame"
keys ctrl+F4
waitfor sh -c "xdotool getwindowname $frame | grep -qx 'LUMO2006电力造价'" || fail "the budget did not close: $(title)"
x_quit "$frame"

"$dump" --kind budget "$saved" >"$work/dump.txt" || fail "lumo-dump cannot read the saved budget"
grep -q '"mc": "KB1"' "$work/dump.txt" || fail "the typed sub-item is not in the saved budget"
grep -A4 '"deh": "预:?"' "$work/dump.txt" | grep -q '"sl": 12.5,' || fail "the typed quantity is not in the saved budget"
echo "keyboard: a budget made, edited, saved and closed with the keyboard alone"
