#!/usr/bin/env bash
# Enters the entry bar with Orca running, as a screen reader user does, and
# reads what Orca would have said from its debug log
# (scripts/check-orca.py): each field tabbed to must be read by its name and
# role, the record button as a button, and the tax category by its value and
# by a change of it. Speech itself is switched off; the log keeps what would
# have been spoken. The log is left in orca-debug.log of the build folder.
# A hand-run check (about half a minute), not part of scripts/test.sh.
#
#   scripts/check-orca.sh [BUILD-FOLDER]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
source scripts/a11y-desktop.sh

log=$(realpath "$build")/orca-debug.log
rm -f "$log"
dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  bus=$!
  sleep 1
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$1" &
  program=$!
  # Role names in English, whatever the desktop language, so that the log
  # can be read by one rule.
  LANGUAGE=C LC_ALL=C.UTF-8 orca -d speech -d braille -u "$3/orca" --debug-file="$2" \
    >/dev/null 2>&1 &
  orca=$!
  status=0
  /usr/bin/python3 scripts/check-orca.py "$2" $orca || status=$?
  kill $orca $program $bus 2>/dev/null
  wait $program 2>/dev/null
  exit $status
' check "$(realpath "$build")/src/app/tallimo" "$log" "$work"
echo "log: $log"
