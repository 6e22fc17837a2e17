#!/usr/bin/env bash
# Builds Veltrane and runs every test: formatting, the layers' includes and the translations; a
# release build of the program and the benchmarks; the unit and widget tests, the X11 clipboard on
# a real X server and the Wayland clipboard on a headless compositor, under AddressSanitizer and
# UndefinedBehaviorSanitizer; the history worker and the clipboard reader under ThreadSanitizer;
# each fuzz target for a short while; and last the debug build with every unit, widget and
# end-to-end test on a real X server and a Wayland compositor.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh test
bash scripts/check-format.sh
bash scripts/check-layers.sh
bash scripts/check-translations.sh

jobs=$(nproc)
section() { printf '\n=== %s ===\n' "$*"; }

section "Release build of the program and the benchmarks"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"

section "AddressSanitizer and UndefinedBehaviorSanitizer: unit and widget tests"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan -j "$jobs"
# The clipboard backends, the code that handles other programs' data: X11 on a real X server, in
# the test process and in the real program against clipboard owners that misbehave on purpose;
# Wayland in the real program on a headless compositor.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan --output-on-failure -j "$jobs" -R '^(x11|hostile|wayland)$'

section "ThreadSanitizer: the history worker and the clipboard reader"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target veltrane_history_tests veltrane_x11_tests
# The history threads wake the user-interface thread with queued calls, whose events QtCore
# allocates and frees out of ThreadSanitizer's sight (the file says which reports it drops).
TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tests/sanitizers/tsan-qt-core.supp" \
  build/tsan/tests/unit/history/veltrane_history_tests
# Qt's threads talk to libxcb and libdbus, which ThreadSanitizer cannot see into (the file says
# which reports it drops); the test forks the other programs it plays.
TSAN_OPTIONS="halt_on_error=1 die_after_fork=0 suppressions=$PWD/tests/sanitizers/tsan-qt-xcb.supp" \
  build/tsan/tests/e2e/veltrane_x11_tests --gtest_filter='X11ClipboardTest.*'

section "Fuzz targets"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target veltrane_fuzzers
bash tests/fuzz/run-fuzzers.sh build/fuzz "${FUZZ_SECONDS:-30}"

section "Debug build: unit, widget and end-to-end tests"
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"
