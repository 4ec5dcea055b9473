#!/usr/bin/env bash
# Builds the Debian package of Tallimo (the desktop program, the command-line
# tool, the chart files, the help page, the desktop entry, the icons and the
# manual page, installed under /usr) into build-deb/.
# Its dependencies are taken from the libraries the binaries link
# (dpkg-shlibdeps), so installing it on a clean machine brings in Qt.
# Usage: scripts/package-deb.sh [cmake options...]
#   e.g. scripts/package-deb.sh -DTALLIMO_WEB_SITE=https://...
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build=build-deb
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALLIMO_BUILD_BENCH=OFF "$@"
# Only what the package holds; the tests are not part of it.
cmake --build "$build" --target tallimo tallimo-cli
(cd "$build" && cpack -G DEB)
ls -1 "$build"/*.deb
