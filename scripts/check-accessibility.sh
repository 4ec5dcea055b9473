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
# A window manager, so that the program's window is activated as on a desktop.
openbox >/dev/null 2>&1 &
pids+=($!)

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
