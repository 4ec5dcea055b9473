#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds everything and runs
# every test and runs each benchmark once at a small size; then builds again under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test there too.
# TALLIMO_SANITIZE=0 skips the sanitizer pass, TALLIMO_SANITIZE=only runs
# nothing else.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-format.sh
scripts/check-layers.sh
export QT_QPA_PLATFORM=offscreen

run_suite() {
  local build=$1
  shift
  cmake -S . -B "$build" -G Ninja "$@"
  cmake --build "$build"
  ctest --test-dir "$build" --output-on-failure -j2
}

sanitize=${TALLIMO_SANITIZE:-1}
if [[ "$sanitize" != only ]]; then
  run_suite build -DTALLIMO_WERROR=ON
  bench/smoke.sh build
fi
if [[ "$sanitize" != 0 ]]; then
  echo "== the same tests under AddressSanitizer and UndefinedBehaviorSanitizer"
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
  run_suite build-asan -DTALLIMO_SANITIZE=ON -DTALLIMO_BUILD_BENCH=OFF
fi
