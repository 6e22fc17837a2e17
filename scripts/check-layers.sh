#!/usr/bin/env bash
# Checks that the core folders stay below the windows and the desktop backends: no file in them
# includes a header of src/ui or of a platform backend. The build refuses most such includes on
# its own (a library sees only the headers of the libraries it links); this check names the rule.
set -euo pipefail
cd "$(dirname "$0")/.."

core=(app capture control files history rename text update)
if grep -rnE '#include[[:space:]]*"(ui|platform/(linux|wayland))/' "${core[@]/#/src/}"; then
  echo "A core folder includes a window's or a desktop backend's header (listed above)." >&2
  exit 1
fi
echo "Layers: no core folder includes a window's or a desktop backend's header."
