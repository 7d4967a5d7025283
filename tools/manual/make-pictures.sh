#!/usr/bin/env bash
# Makes the pictures of the operating manual (data/manual/images/*.png) again from the real
# windows: builds the optimised build's picture tool and runs it on a copy of the sample
# budget on an X server (Xvfb) at 1280 x 800. Run it after a window the manual shows has
# changed, look at the pictures, and commit them with the manual.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/setup/packages.sh
lumo_install_packages xvfb xauth
cmake --preset release >/dev/null
cmake --build --preset release --target lumo-manual-pictures sysdata templates libraries examples
mkdir -p data/manual/images
LUMO_HOME="$PWD/build/release/bin" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x800x24" build/release/tools/lumo-manual-pictures data/manual/images
echo "pictures in data/manual/images"
