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
  exec 3< <(exec Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp 2>/dev/null)
  xvfb_pid=$!
  read -r display <&3
  export DISPLAY=":$display"
  trayer --edge top --align right --widthtype pixel --width 200 --height 32 \
    --SetDockType false --SetPartialStrut false >/dev/null 2>&1 &
  trayer_pid=$!
  trap 'kill "$trayer_pid" "$xvfb_pid" 2>/dev/null || true' EXIT
  echo "No display found: Veltrane runs on the virtual X display $DISPLAY (Xvfb)."
  echo "Look at it with: DISPLAY=$DISPLAY import -window root shot.png"
fi
echo "Starting $program"
"$program"
