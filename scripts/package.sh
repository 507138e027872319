#!/usr/bin/env bash
# Builds the Debian package tavrimo_VERSION_ARCH.deb with CPack into the
# folder given (default: the repository's top folder). A separate build
# folder (build-package/) is used, without tests and benchmarks, installed
# under /usr. Jobs: $JOBS (default 4).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-.}")
jobs=${JOBS:-4}
scripts/setup.sh
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_INSTALL_PREFIX=/usr -DTAVRIMO_TESTS=OFF -DTAVRIMO_BENCH=OFF
cmake --build build-package -j"$jobs"
# The files the package ships must pass the desktop's own checks first.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install build-package >/dev/null
desktop-file-validate "$stage/usr/share/applications/tavrimo.desktop"
appstreamcli validate --no-net "$stage"/usr/share/metainfo/*.metainfo.xml
(cd build-package && cpack -G DEB -B "$out")
rm -rf "$out/_CPack_Packages"
ls "$out"/tavrimo_*.deb
