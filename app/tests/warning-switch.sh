#!/usr/bin/env bash
# Where a compiler's warning stops a build. test.sh, as the CI runs it, configures both builds
# to fail on one; the release preset, as README's install configures it, lets a warning pass
# and builds with g++ whatever CXX names. test.sh runs from a copy in which installing,
# building and testing are stubbed; the preset is configured, without the GUI, in a scratch
# folder (seconds). Usage: warning-switch.sh path/to/repository
set -u
src=$1
work=$(mktemp -d /tmp/lumo-warning-switch-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "warning-switch: $*"; exit 1; }

repo=$work/repo
mkdir -p "$repo/tools/setup" "$repo/build/asan" "$work/stubs"
cp "$src/test.sh" "$repo/test.sh"
cat >"$repo/tools/setup/packages.sh" <<'STUB'
lumo_install_packages() { :; }
lumo_ensure_test_locale() { :; }
lumo_test_packages=()
STUB
for tool in cmake ctest xvfb-run; do
  printf '#!/usr/bin/env bash\necho "%s $*" >>"%s"\n' "$tool" "$work/calls.log" >"$work/stubs/$tool"
  chmod +x "$work/stubs/$tool"
done
(cd "$repo" && PATH="$work/stubs:$PATH" ./test.sh >/dev/null) || fail "test.sh failed: $(cat "$work/calls.log")"
for preset in asan release; do
  grep -q "^cmake --preset $preset .*-DLUMO_WERROR=ON" "$work/calls.log" ||
    fail "test.sh lets a warning pass in the $preset build: $(cat "$work/calls.log")"
done

(cd "$src" && CXX=clang++ cmake --preset release -B "$work/release" -DLUMO_GUI=OFF >"$work/configure.log" 2>&1) ||
  fail "the release preset does not configure: $(cat "$work/configure.log")"
grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*/g++$' "$work/release/CMakeCache.txt" ||
  fail "the release preset does not build with g++: $(grep '^CMAKE_CXX_COMPILER:' "$work/release/CMakeCache.txt")"
! grep -q -- '-Werror' "$work/release/build.ninja" || fail "a warning stops the release preset's build"
echo "warning-switch: test.sh fails on a warning; the release preset builds with g++ and does not"
