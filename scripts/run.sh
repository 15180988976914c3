#!/usr/bin/env bash
# Installs what is missing, builds, and opens the program in a window.
# Options after the command go to the launcher (see README.md).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
exec build/stopmo "$@"
