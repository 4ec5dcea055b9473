#!/usr/bin/env bash
# Installs what is missing, builds Tallimo and starts the desktop program.
# Arguments are passed on to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target tallimo
program=build/src/app/tallimo
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "表示できる画面がないため、仮想画面 (Xvfb) の上で起動します。" >&2
  echo "No display found: starting Tallimo under Xvfb." >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$program" "$@"
fi
exec "$program" "$@"
