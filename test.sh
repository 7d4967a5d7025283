#!/usr/bin/env bash
# Installs what is missing, builds LUMO twice and runs every test in both builds (the
# presets are in CMakePresets.json):
#   build/asan     clang with AddressSanitizer and UndefinedBehaviorSanitizer
#   build/release  GCC, optimised (-O2); run.sh starts this build
# A fault that only an optimised build shows (or only the sanitizers find) fails the run, and
# so does a warning of either compiler: both builds are configured here with -DLUMO_WERROR=ON
# (run.sh builds the program without it, so a new compiler's new warning never keeps a
# newcomer from the program).
# The last lines are ctest's summary of the optimised build.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup/packages.sh
lumo_install_packages "${lumo_test_packages[@]}"
lumo_ensure_test_locale

jobs=$(nproc)
# The framework's GUI tests once more on a real X server (Xvfb), where windows are mapped,
# activated and parented as on a desktop: the sanitized build, before its ctest run.
fw_tests_on_x() {
  local log=build/asan/fw_tests_xvfb.log
  QT_QPA_PLATFORM=xcb LSAN_OPTIONS=suppressions="$PWD/tools/setup/lsan.supp":print_suppressions=0 \
    timeout 600 xvfb-run -a -s "-screen 0 1280x1024x24" build/asan/tests/fw_tests >"$log" 2>&1 ||
    { cat "$log"; echo "fw_tests failed under Xvfb"; return 1; }
  echo "fw_tests under Xvfb: $(grep '^\[  PASSED  \]' "$log")"
}

for preset in asan release; do
  cmake --preset "$preset" -DLUMO_WERROR=ON >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  if [ "$preset" = asan ]; then fw_tests_on_x; fi
  ctest --preset "$preset" -j "$jobs"
done
