#!/usr/bin/env bash
# Installs what is missing, builds LUMO with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test. The last lines are ctest's summary.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup/packages.sh
# poppler-utils and python3-openpyxl read back the reports' PDF and .xlsx files in the tests.
lumo_install_packages xvfb xauth xdotool locales unrtf poppler-utils python3-openpyxl
lumo_ensure_test_locale

jobs=$(nproc)
build=build/asan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMO_SANITIZE=ON \
      -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" >/dev/null
cmake --build "$build" -j "$jobs"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Qt's own libraries hold a few process-lifetime allocations.
export LSAN_OPTIONS=suppressions="$PWD/tools/setup/lsan.supp":print_suppressions=0
cd "$build"
ctest --output-on-failure -j "$jobs" --timeout 600
