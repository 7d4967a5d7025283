#!/usr/bin/env bash
# Installs what is missing, builds LUMO twice and runs every test in both builds (the
# presets are in CMakePresets.json):
#   build/asan     clang with AddressSanitizer and UndefinedBehaviorSanitizer
#   build/release  GCC, optimised (-O2); run.sh starts this build
# A fault that only an optimised build shows (or only the sanitizers find) fails the run.
# The last lines are ctest's summary of the optimised build.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup/packages.sh
# poppler-utils and python3-openpyxl read back the reports' PDF and .xlsx files in the tests.
lumo_install_packages xvfb xauth xdotool locales unrtf poppler-utils python3-openpyxl
lumo_ensure_test_locale

jobs=$(nproc)
for preset in asan release; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
