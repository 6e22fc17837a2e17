#!/usr/bin/env bash
# The longest stall of the user-interface thread while a slow clipboard owner is read, on an Xvfb
# display of its own. Usage: read-stall.sh [BUILD_DIR] [READS]   (default build/release, 5 reads)
set -euo pipefail
build=${1:-build/release}
reads=${2:-5}
bench="$build/bench/veltrane_read_stall_bench"
owner="$build/tests/e2e/veltrane_hostile_owner"
for file in "$bench" "$owner"; do
  [ -x "$file" ] || { echo "missing $file: build it first" >&2; exit 2; }
done
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb "$bench" "$owner" "$reads"
