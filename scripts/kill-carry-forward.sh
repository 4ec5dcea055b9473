#!/usr/bin/env bash
# Kills `tallimo-cli carry-forward` at random moments and checks that the
# closed year and next year's file are always in step: after every kill the
# pair is either both as before or both as a whole run leaves them (counting
# what the run left aside, which the next run settles), and a following run
# always ends with both complete.
#
# Half of the kills come from the tool itself between its steps
# (TALLIMO_TEST_CARRY_FORWARD_KILL=1..5), half as a SIGKILL after a random
# delay within the second half of the time a whole run takes.
#
# Usage: scripts/kill-carry-forward.sh [BUILD_DIR] [RUNS] [POSTINGS]
#   RUNS kills for creating next year and as many for updating it (default 50)
set -euo pipefail

build=${1:-build}
runs=${2:-50}
postings=${3:-20000}
cli=$(realpath "$build/src/cli/tallimo-cli")
gen=$(realpath "$build/bench/tallimo-bench-gen")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$HOME"
"$gen" "$postings" "$work/closed.seed" "$work/journal.unused" >/dev/null
cutoff=$("$cli" journal "$work/closed.seed" | sed -n 2p | cut -d, -f1 | tr -d '"')

# The reference: what whole runs leave. Next year is first made with the
# balances of the first day only, so that updating it changes it.
mkdir "$work/ref"
cp "$work/closed.seed" "$work/ref/商店2024"
"$cli" carry-forward "$work/ref/商店2024" "$work/ref/商店2025" --cutoff "$cutoff" >/dev/null
cp "$work/ref/商店2024" "$work/closed.linked"
cp "$work/ref/商店2025" "$work/next.early"
"$cli" carry-forward "$work/ref/商店2024" "$work/ref/商店2025" >/dev/null
cp "$work/ref/商店2025" "$work/next.updated"
rm -rf "$work/ref"; mkdir "$work/ref"
cp "$work/closed.seed" "$work/ref/商店2024"
"$cli" carry-forward "$work/ref/商店2024" "$work/ref/商店2025" >/dev/null
cp "$work/ref/商店2024" "$work/closed.done"
cp "$work/ref/商店2025" "$work/next.created"
start=$(date +%s%N)
"$cli" carry-forward "$work/ref/商店2024" "$work/ref/商店2025" >/dev/null
whole_ms=$((($(date +%s%N) - start) / 1000000))
echo "a whole run takes ${whole_ms} ms ($postings postings, $(stat -c %s "$work/closed.seed") bytes)"

same() { [[ -e $1 && -e $2 ]] && cmp -s "$1" "$2" || [[ ! -e $1 && ! -e $2 ]]; }

failures=0
declare -A seen
for mode in create update; do
  if [[ $mode == create ]]; then
    closed_old=$work/closed.seed next_old=$work/none next_new=$work/next.created
  else
    closed_old=$work/closed.linked next_old=$work/next.early next_new=$work/next.updated
  fi
  # The closed year a whole run leaves is the same in both modes.
  closed_new=$work/closed.done
  for ((i = 1; i <= runs; i++)); do
    d=$work/run; rm -rf "$d"; mkdir "$d"
    cp "$closed_old" "$d/商店2024"
    [[ -e $next_old ]] && cp "$next_old" "$d/商店2025"
    if ((RANDOM % 2)); then
      step=$((RANDOM % 5 + 1))
      how="step $step"
      # In a subshell that outlives the tool, so that the shell's "Killed"
      # notice goes with the tool's output.
      (TALLIMO_TEST_CARRY_FORWARD_KILL=$step "$cli" carry-forward "$d/商店2024" "$d/商店2025" \
        >/dev/null 2>&1 || true) 2>/dev/null
    else
      # The first half of a run is starting and reading; the files are
      # written in the second.
      delay=$((whole_ms / 2 + RANDOM % (whole_ms / 2 + 1)))
      how="delay"
      "$cli" carry-forward "$d/商店2024" "$d/商店2025" >/dev/null 2>&1 &
      pid=$!
      sleep "$(awk -v ms="$delay" 'BEGIN { printf "%.3f", ms / 1000 }')"
      kill -KILL "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
    # The pair as the next run will settle it.
    eff_closed=$d/商店2024
    if [[ -e $d/.商店2024.carry-next ]]; then
      state=before
    elif [[ -e $d/.商店2024.carry-closed ]]; then
      state=between; eff_closed=$d/.商店2024.carry-closed
    else
      state=plain
    fi
    if same "$eff_closed" "$closed_old" && same "$d/商店2025" "$next_old"; then
      outcome=old
    elif same "$eff_closed" "$closed_new" && same "$d/商店2025" "$next_new"; then
      outcome=new
    else
      outcome=OUT-OF-STEP; failures=$((failures + 1))
    fi
    seen["$mode $how $state $outcome"]=$((${seen["$mode $how $state $outcome"]:-0} + 1))
    # The next run settles whatever was left and finishes the work.
    if ! "$cli" carry-forward "$d/商店2024" "$d/商店2025" >/dev/null 2>"$work/err" ||
       ! same "$d/商店2024" "$closed_new" ||
       ! same "$d/商店2025" "$next_new" ||
       [[ -n $(find "$d" -name '.*carry*') ]]; then
      echo "$mode run $i ($how): the following run did not end in step" >&2
      cat "$work/err" >&2
      failures=$((failures + 1))
    fi
  done
done

echo "mode how state-left outcome: count"
for key in "${!seen[@]}"; do echo "$key: ${seen[$key]}"; done | sort
if ((failures)); then
  echo "$failures failures" >&2
  exit 1
fi
echo "all $((2 * runs)) kills left the two files in step"
