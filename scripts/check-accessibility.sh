#!/usr/bin/env bash
# Starts Tallimo under Xvfb with the accessibility bus, as a screen reader
# user's desktop has it, over a small book, and reads it through AT-SPI
# (scripts/check-accessibility.py): the names of the fields and buttons, the
# journal lines, the trial-balance cells, and the focus following the keys.
# The tree it saw is left in accessible-tree.txt of the build folder.
#
#   scripts/check-accessibility.sh [BUILD-FOLDER]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
source scripts/a11y-desktop.sh

out=$(realpath "$build")/accessible-tree.txt
dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  bus=$!
  sleep 1
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$1" &
  program=$!
  status=0
  /usr/bin/python3 scripts/check-accessibility.py "$2" || status=$?
  kill $program $bus 2>/dev/null
  wait $program 2>/dev/null
  exit $status
' check "$(realpath "$build")/src/app/tallimo" "$out"
echo "tree: $out"
