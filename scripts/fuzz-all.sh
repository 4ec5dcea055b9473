#!/usr/bin/env bash
# Runs every fuzz target for a while, one after the other, each on a copy of
# its seed corpus, and fails when one of them stops before its time is up (a
# crash, or a rule of its check broken, even on the first inputs). Prints how
# many inputs each one ran.
#
# Usage: scripts/fuzz-all.sh [SECONDS] [BUILD_DIR]
#   SECONDS per target (default 120); BUILD_DIR the clang build (default
#   build-fuzz, configured here when missing). What a run leaves (its corpus
#   and, for a target that stopped, the input it stopped on) stays in
#   BUILD_DIR/fuzz-runs/<target>; a fixed input belongs in
#   fuzz/regressions/<target>.
set -euo pipefail

seconds=${1:-120}
build=${2:-build-fuzz}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

"$root/scripts/install-deps.sh" --fuzz
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DTALLIMO_FUZZ=ON \
        -DTALLIMO_BUILD_APP=OFF -DTALLIMO_BUILD_BENCH=OFF >/dev/null
fi
targets=(book_reader handoff relayed_message settings)
cmake --build "$build" --target "${targets[@]/%/_fuzz}"

# The longest input each target takes: an accounting file runs to pages.
declare -A max_len=([book_reader]=16384)

failed=()
printf '%-16s %10s %8s  %s\n' target inputs seconds result
for t in "${targets[@]}"; do
  work="$build/fuzz-runs/$t"
  rm -rf "$work"
  mkdir -p "$work/corpus"
  log="$work/log"
  status=0
  "$build/fuzz/${t}_fuzz" -max_total_time="$seconds" -max_len="${max_len[$t]:-4096}" \
      -print_final_stats=1 -artifact_prefix="$work/" \
      "$work/corpus" "fuzz/corpus/$t" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  if [[ $status -ne 0 ]]; then
    # What the check said, and the input it said it of.
    reason=$(grep -m1 -E '^(book reader|hand-off file|relayed message|settings file): |ERROR:|deadly signal' "$log" || true)
    artifact=$(ls "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* 2>/dev/null |
               head -1 || true)
    printf '%-16s %10s %8s  %s\n' "$t" "${runs:-?}" "${took:-?}" "stopped: ${reason:-exit $status}"
    [[ -n "$artifact" ]] && echo "                 input: $artifact"
    failed+=("$t")
  else
    printf '%-16s %10s %8s  %s\n' "$t" "${runs:-?}" "${took:-?}" ok
  fi
done

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "stopped before its time: ${failed[*]} (logs in $build/fuzz-runs/<target>/log)" >&2
  exit 1
fi
