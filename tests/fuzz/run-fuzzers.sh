#!/bin/sh
# Runs every fuzz target of a fuzz build for a while, each from a small seed corpus.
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

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
artifacts="$build_dir/fuzz-artifacts"
mkdir -p "$artifacts"

targets="IniFileFuzz OptionsFileFuzz SnapshotFileFuzz SlotFileFuzz RenameTemplateFuzz \
    HandOverListFuzz UpdateInputFuzz FormatTableFuzz ClipboardFilesFuzz DataFolderFuzz \
    StoredFormFuzz"
for target in $targets; do
    mkdir -p "$work/$target"
done
printf '[Main]\r\nKey=Value\r\nPath=C:\\Temp\\a,b\r\n\r\n[Other]\r\nn=-12\r\n' \
    >"$work/IniFileFuzz/crlf.ini"
printf '; comment\nkey=orphan\n[ Spaced ]\n  a = b = c  \n[broken\n[SPACED]\nA=dup\n' \
    >"$work/IniFileFuzz/lf.ini"
printf '1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n' >"$work/OptionsFileFuzz/nine"
printf ' -2147483648\n+7 \n99999999999\n' >"$work/OptionsFileFuzz/edges"
printf '\001\000\000\000\015\000\000\000\006\000\000\000a\000b\000\000\000' \
    >"$work/SnapshotFileFuzz/text"
printf '\003\000\000\000\017\000\000\000\000\000\000\000\001\300\000\000\377\377\377\377xy' \
    >"$work/SnapshotFileFuzz/hostile"
printf 'CF_TEXT\r\n(09:05) \r\n\r\nfirst\r\n\r\nlast\r\n\r\n' >"$work/SlotFileFuzz/record"
printf '/home/u/a b\r\n\r\n/tmp/\320\264\r\n12\r\n' >"$work/SlotFileFuzz/list"
printf '\077\005\001\003\002\004<<Counter>>-<<Filename>> <<Random>>\000a\000/\000:\000/home/u/a.txt\000/tmp/.htaccess' \
    >"$work/RenameTemplateFuzz/tags"
printf '2\000\357\273\277/home/u/a b/\r\n\r\n/tmp/\320\264\r\n' >"$work/HandOverListFuzz/utf8"
printf '3\000\377\376/\000a\000\r\000\n\000' >"$work/HandOverListFuzz/utf16"
printf '1.8\r\n' >"$work/UpdateInputFuzz/latest"
printf '[update]\r\nserver=https://example.org/\r\n' >"$work/UpdateInputFuzz/server"
printf '00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF' \
    >"$work/UpdateInputFuzz/key"
printf '49152 text/html\r\n49153 image/png\r\n49152 text/x-dup\r\n1 low/id\r\n' \
    >"$work/FormatTableFuzz/table"
printf 'text/x-new\000application/x-other' >"$work/FormatTableFuzz/names"
printf '# comment\r\nfile:///home/u/a%%20b\r\nfile://host/share\r\n' >"$work/ClipboardFilesFuzz/uris"
printf '\024\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\001\000\000\000/\000a\000\000\000\000\000' \
    >"$work/ClipboardFilesFuzz/drop"
printf '[dir]\r\ncount=2\r\ndir=@/chosen/../folder/\r\n' >"$work/DataFolderFuzz/chosen"
printf '[DIR]\ncount = 7\n' >"$work/DataFolderFuzz/unknown"
printf '\003\011say "\320\237\321\200\320\270" <<!<tiravele>>!\r\n%%_' >"$work/StoredFormFuzz/quotes"

failures=""
for target in $targets; do
    binary="$build_dir/tests/fuzz/$target"
    if [ ! -x "$binary" ]; then
        failures="$failures$target: not found at $binary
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
