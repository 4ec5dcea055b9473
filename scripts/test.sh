#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds everything and runs
# every test.
# Set TALLIMO_SANITIZE=1 to build and test under AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-format.sh
build=build
opts=()
if [[ "${TALLIMO_SANITIZE:-0}" == 1 ]]; then
  build=build-asan
  opts+=(-DTALLIMO_SANITIZE=ON -DTALLIMO_BUILD_BENCH=OFF)
fi
cmake -S . -B "$build" -G Ninja "${opts[@]}"
cmake --build "$build"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j2
