#!/usr/bin/env bash
# Checks that every translation in translations/ holds exactly the program's texts, each one
# translated: lupdate would change nothing, and no translation is unfinished.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/translation-files.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
for ts in translations/*.ts; do
  copy="$scratch/$(basename "$ts")"
  run_lupdate "$ts" "$copy"
  if ! diff -u "$ts" "$copy"; then
    echo "$ts: out of date with the program's texts; run scripts/update-translations.sh" >&2
    status=1
  fi
  if grep -q 'type="unfinished"' "$copy"; then
    echo "$ts: some texts have no translation yet" >&2
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "Translations: $(ls translations/*.ts | wc -l) file(s) hold every text of the program."
exit "$status"
