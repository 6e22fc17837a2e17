#!/usr/bin/env bash
# Builds Veltrane and runs every test: formatting, unit, widget and end-to-end tests on a real X
# server, the unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer, and each
# fuzz target for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh test
bash scripts/check-format.sh

jobs=$(nproc)
section() { printf '\n=== %s ===\n' "$*"; }

section "Debug build: unit, widget and end-to-end tests"
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"

section "AddressSanitizer and UndefinedBehaviorSanitizer: unit and widget tests"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan -j "$jobs"

section "Fuzz targets"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
bash tests/fuzz/run-fuzzers.sh build/fuzz "${FUZZ_SECONDS:-30}"
