#!/usr/bin/env bash
# Installs what is missing, builds the optimised build of LUMO (build/release, which
# test.sh tests too) and starts it.
# Usage: ./run.sh [budget.lmo]
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup/packages.sh
lumo_install_packages

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
exec build/release/bin/lumo "$@"
