#!/usr/bin/env bash
# Installs what is missing, builds a release build of LUMO and starts it.
# Usage: ./run.sh [budget.lmo]
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup/packages.sh
lumo_install_packages

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)"
exec "$build/bin/lumo" "$@"
