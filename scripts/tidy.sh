#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over every source file under
# src/, from the compile commands of the build folder (default: build).
# Fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [[ ! -f "$build/compile_commands.json" ]]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
fi
# The generated sources (moc, resources) are not ours to tidy.
run-clang-tidy -quiet -p "$build" -j "$(nproc)" "^$PWD/src/.*\.cpp$"
