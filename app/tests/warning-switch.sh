#!/usr/bin/env bash
# Where a compiler's warning stops a build. test.sh, as the CI runs it, configures both builds
# to fail on one; the release preset, as README's install configures it, lets a warning pass
# and builds with g++ whatever CXX names. test.sh runs from a copy in which installing,
# building and testing are stubbed; the preset is configured, without the GUI, in a scratch
# folder (seconds). Usage: warning-switch.sh path/to/repository
set -u
src=$1
source "$(dirname "$0")/stubbed-copy.sh"
stubbed_copy
stub "$work/calls.log" cmake ctest xvfb-run

mkdir -p "$repo/build/asan"
cp "$src/test.sh" "$repo/test.sh"
(cd "$repo" && PATH="$work/stubs:$PATH" ./test.sh >/dev/null) || fail "test.sh failed: $(cat "$work/calls.log")"
for preset in asan release; do
  grep -q "^$repo: cmake --preset $preset .*-DLUMO_WERROR=ON" "$work/calls.log" ||
    fail "test.sh lets a warning pass in the $preset build: $(cat "$work/calls.log")"
done

(cd "$src" && CXX=clang++ cmake --preset release -B "$work/release" -DLUMO_GUI=OFF >"$work/configure.log" 2>&1) ||
  fail "the release preset does not configure: $(cat "$work/configure.log")"
grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*/g++$' "$work/release/CMakeCache.txt" ||
  fail "the release preset does not build with g++: $(grep '^CMAKE_CXX_COMPILER:' "$work/release/CMakeCache.txt")"
! grep -q -- '-Werror' "$work/release/build.ninja" || fail "a warning stops the release preset's build"
echo "warning-switch: test.sh fails on a warning; the release preset builds with g++ and does not"
