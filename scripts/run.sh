#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tavrimo with its bundled data.
# Extra arguments are passed to the program (a template to open at start).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
if [ -x build/bin/tavrimo ]; then
  exec build/bin/tavrimo "$@"
else
  exec build/bin/tavrimo-cli fill build/bin/Templates/Small.shab --seed 1
fi
