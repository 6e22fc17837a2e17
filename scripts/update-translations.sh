#!/usr/bin/env bash
# Brings every translation in translations/ up to date with the texts in src/: new texts come in
# unfinished, texts no longer in the program go. English, the language of the texts themselves,
# has its plural forms only. The build compiles the files with lrelease.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/translation-files.sh
for ts in translations/*.ts; do
  run_lupdate "$ts" "$ts"
done
