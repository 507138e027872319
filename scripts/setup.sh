#!/usr/bin/env bash
# Installs the Debian 12 packages Tavrimo needs to build, run and test,
# skipping those already present. Runs apt-get as root or through sudo.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev qt6-translations-l10n libgl-dev
  libgtest-dev libgmock-dev
  fonts-liberation
  xdg-utils desktop-file-utils shared-mime-info libfile-mimeinfo-perl
  appstream dpkg-dev
  clang-14 libclang-rt-14-dev
  poppler-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  # The status is read whole (no pipe into grep -q, which under pipefail can
  # fail the query by closing the pipe early and count a package as missing).
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  if [ "$status" != "install ok installed" ]; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
# As root apt-get runs directly; otherwise through sudo, which keeps
# DEBIAN_FRONTEND only when it is passed as an assignment on its command line.
apt=(apt-get)
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "scripts/setup.sh: these packages are missing: ${missing[*]}" >&2
    echo "Run this script as root, or install sudo, to install them." >&2
    exit 1
  fi
  apt=(sudo DEBIAN_FRONTEND=noninteractive apt-get)
fi
export DEBIAN_FRONTEND=noninteractive
"${apt[@]}" update -qq
"${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
