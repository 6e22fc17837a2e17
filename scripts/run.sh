#!/usr/bin/env bash
# Builds Veltrane and starts it. Without a display it starts a virtual X display (with a tray
# host) and runs Veltrane there.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh run
# The program alone: no tests or benchmarks, so nothing but the build packages is needed.
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTRANE_BUILD_TESTS=OFF \
  -DVELTRANE_BUILD_BENCH=OFF >/dev/null
cmake --build build/run --target veltrane
program="$PWD/build/run/veltrane"

if [ -z "${DISPLAY:-}" ]; then
  source scripts/virtual-desktop.sh
  start_virtual_desktop
  trap 'kill "${virtual_desktop_pids[@]}" 2>/dev/null || true' EXIT
  echo "No display found: Veltrane runs on the virtual X display $DISPLAY (Xvfb)."
  echo "Look at it with: DISPLAY=$DISPLAY import -window root shot.png"
fi
echo "Starting $program"
"$program"
