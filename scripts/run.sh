#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tavrimo with its bundled data.
# Extra arguments are passed to the program (a template to open at start).
set -euo pipefail
# Arguments naming files are made absolute before leaving the caller's folder.
args=()
for a in "$@"; do
  if [ -e "$a" ]; then args+=("$(realpath "$a")"); else args+=("$a"); fi
done
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
if [ -x build/bin/tavrimo ]; then
  exec build/bin/tavrimo "${args[@]}"
else
  exec build/bin/tavrimo-cli fill build/bin/Templates/Small.shab --seed 1
fi
