#!/usr/bin/env bash
# run.sh as a newcomer calls it: from another folder, with a budget named relative to that
# folder. The script runs from a copy of the repository's scripts in which installing and
# building are stubbed and the program is a stand-in that reports what it was given, so the
# test needs no build of its own. Usage: run-script.sh path/to/run.sh
set -u
script=$1
source "$(dirname "$0")/stubbed-copy.sh"
stubbed_copy
stub "$work/cmake.log" cmake

mkdir -p "$repo/build/release/bin" "$work/caller/sub"
cp "$script" "$repo/run.sh"
cat >"$repo/build/release/bin/lumo" <<STUB
#!/usr/bin/env bash
{ echo "cwd \$PWD"; for a in "\$@"; do [ -f "\$a" ] && echo "found \$a" || echo "missing \$a"; done; } >"$work/lumo.log"
STUB
chmod +x "$repo/run.sh" "$repo/build/release/bin/lumo"
echo budget >"$work/caller/sub/工程 1.lmo"

(cd "$work/caller" && PATH="$work/stubs:$PATH" "$repo/run.sh" "sub/工程 1.lmo") || fail "run.sh failed"
[ -s "$work/lumo.log" ] || fail "the program was not started"
grep -qx "found sub/工程 1.lmo" "$work/lumo.log" || fail "the budget was not found: $(cat "$work/lumo.log")"
grep -qx "cwd $work/caller" "$work/lumo.log" || fail "the program did not start in the caller's folder"
# The build runs in the repository and asks for the program's target, not every test program.
grep -q "^$repo: cmake --build --preset release .*--target program" "$work/cmake.log" ||
  fail "the build was not of the program alone: $(cat "$work/cmake.log")"
# A warning of the compiler does not stop the program's build, also in a tree test.sh
# configured to fail on one.
grep -q "^$repo: cmake --preset release .*-DLUMO_WERROR=OFF" "$work/cmake.log" ||
  fail "the build may stop at a warning: $(cat "$work/cmake.log")"
echo "run-script: a budget named relative to the caller's folder reached the program"
