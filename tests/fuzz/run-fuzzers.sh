#!/bin/sh
# Runs every fuzz target of a fuzz build for a while, each from its seed corpus in corpus/<Target>:
# a few small inputs, each reaching another path of the code under test. An input that once made
# a target fail belongs there too, so that every run tries it first.
# Usage: run-fuzzers.sh BUILD_DIR SECONDS [SEED]
# The mutations follow SEED (1 unless given), so a run that passed here tries the same inputs
# wherever it runs again for as long; another seed explores further. Crash inputs are kept in
# BUILD_DIR/fuzz-artifacts, and the end of the output says which targets failed and why.
# Exits non-zero when a target fails.
set -eu

if [ $# -lt 2 ] || [ $# -gt 3 ]; then
    echo "usage: $0 BUILD_DIR SECONDS [SEED]" >&2
    exit 2
fi
build_dir=$1
seconds=$2
seed=${3:-1}
for number in "$seconds" "$seed"; do
    case $number in
        '' | *[!0-9]*)
            echo "SECONDS and SEED must be whole numbers" >&2
            exit 2
            ;;
    esac
done

here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
artifacts="$build_dir/fuzz-artifacts"
mkdir -p "$artifacts"

# Every <Target>.cpp beside this script is a target, and corpus/<Target> holds its seeds. They are
# copied so that what a run adds to its corpus never lands in the source tree.
targets=""
for source in "$here"/*Fuzz.cpp; do
    target=$(basename "$source" .cpp)
    targets="$targets $target"
    mkdir -p "$work/$target"
    if [ -d "$here/corpus/$target" ]; then
        cp -R "$here/corpus/$target/." "$work/$target/"
    fi
done

failures=""
for target in $targets; do
    binary="$build_dir/tests/fuzz/$target"
    if [ ! -x "$binary" ]; then
        failures="$failures$target: not found at $binary
"
        continue
    fi
    if [ -z "$(ls -A "$work/$target")" ]; then
        failures="$failures$target: no seeds in $here/corpus/$target
"
        continue
    fi
    echo "== $target ($seconds s, seed $seed)"
    log="$work/$target.log"
    if "$binary" -seed="$seed" -max_total_time="$seconds" \
        -artifact_prefix="$artifacts/$target-" "$work/$target" >"$log" 2>&1; then
        grep -E '^(#[0-9]+[[:space:]]+DONE|Done )' "$log" || true
    else
        tail -n 40 "$log"
        # The sanitizer's or libFuzzer's own verdict, and where the failing input was kept.
        reason=$(grep -E '^(==[0-9]+== ?ERROR|SUMMARY|artifact_prefix|Test unit written)' \
            "$log" || true)
        failures="$failures$target: FAILED
$reason
"
    fi
done
if [ -n "$failures" ]; then
    printf '\n== Fuzz targets that failed\n%s' "$failures" >&2
    exit 1
fi
