#!/usr/bin/env bash
# Brings every translation in translations/ up to date with the texts in src/: new texts come in
# unfinished, texts no longer in the program go. The build compiles the files with lrelease.
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=/usr/lib/qt6/bin/lupdate
[ -x "$lupdate" ] || lupdate=$(command -v lupdate)
"$lupdate" -silent -locations none -no-obsolete src -ts translations/*.ts
