#!/usr/bin/env bash
# Builds the Debian package of Veltrane from an optimised build:
#   bash scripts/package.sh [BUILD_FOLDER]     (default build/package)
# and prints the path of the .deb, ready for `sudo apt install ./PATH`.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh package
build="${1:-build/package}"
desktop-file-validate packaging/veltrane.desktop
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTRANE_BUILD_TESTS=OFF \
  -DVELTRANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build"
rm -f "$build"/veltrane_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/veltrane_*.deb
