#!/usr/bin/env bash
# Installs what is missing, builds the optimised build of LUMO (build/release, which
# test.sh tests too) with what the program needs, and starts it. A compiler's warning does
# not stop this build (the warning check is test.sh's). The program starts in the caller's
# folder, so a budget named relative to it opens.
# Usage: ./run.sh [budget.lmo]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
(
  cd "$here"
  source tools/setup/packages.sh
  lumo_install_packages
  cmake --preset release -DLUMO_WERROR=OFF >/dev/null
  cmake --build --preset release -j "$(nproc)" --target program
)
exec "$here/build/release/bin/lumo" "$@"
