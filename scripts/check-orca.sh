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
scripts/install-deps.sh --a11y
[[ -x $build/src/app/tallimo ]] || cmake --build "$build" --target tallimo

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A home of its own with one book, named in the settings as the last file.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME/会計_Data" "$XDG_CONFIG_HOME/tallimo" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cp fuzz/corpus/ledger_reader/current_ver800 "$HOME/会計_Data/商店2024"
cp fuzz/corpus/settings/usual "$XDG_CONFIG_HOME/tallimo/zubrika.ini"

display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)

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
