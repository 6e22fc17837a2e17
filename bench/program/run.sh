#!/usr/bin/env bash
# Runs the program benchmark; the arguments go to bench.py (see README.md beside this file).
set -euo pipefail
exec python3 "$(dirname "$0")/bench.py" "$@"
