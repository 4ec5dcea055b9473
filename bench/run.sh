#!/usr/bin/env bash
# Times `tallimo-cli trial-balance` beside `ledger balance` and `hledger balance`
# on the same generated postings, checks that every account's balance agrees,
# and prints the times, the ratios and the peak memory.
#
# Usage: bench/run.sh [N ...]                 (default: 100000 1000000)
# Environment:
#   BUILD_DIR       build folder (default: build-bench beside the sources)
#   WORK_DIR        where the generated files go (default: a temporary folder,
#                   removed at the end)
#   REPEAT          runs per tool; the best time and the largest peak memory
#                   are reported (default 3; hledger: HLEDGER_REPEAT, default 1)
#   SKIP_HLEDGER=1  leave hledger out (it needs several GB at 1,000,000)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
repeat=${REPEAT:-3}
hrepeat=${HLEDGER_REPEAT:-1}
sizes=("$@")
[[ ${#sizes[@]} -eq 0 ]] && sizes=(100000 1000000)

"$root/scripts/install-deps.sh" --bench
# A build folder of its own needs no desktop program.
if [[ -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$build" >/dev/null
else
  cmake -S "$root" -B "$build" -G Ninja -DTALLIMO_BUILD_APP=OFF >/dev/null
fi
cmake --build "$build" --target tallimo-cli tallimo-bench-gen
cli=$build/src/cli/tallimo-cli
gen=$build/bench/tallimo-bench-gen

if [[ -n "${WORK_DIR:-}" ]]; then
  work=$WORK_DIR
  mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
# hledger reads its input in the locale's encoding.
export LANG=C.UTF-8 LC_ALL=C.UTF-8

# measure RUNS OUT CMD...: runs CMD with stdout to OUT; sets best_s (seconds,
# wall clock), best_cpu (user + system seconds) and peak_kb (largest maximum
# resident set size). Other work on the machine stretches the wall clock, so
# both are shown.
measure() {
  local runs=$1 out=$2
  shift 2
  best_s="" best_cpu="" peak_kb=0
  local i start end s kb cpu
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    if ! /usr/bin/time -f '%M %U %S' -o "$work/time" "$@" >"$out" 2>"$work/stderr"; then
      echo "失敗: $*" >&2
      cat "$work/stderr" "$work/time" >&2
      exit 1
    fi
    end=$(date +%s%N)
    s=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
    read -r kb cpu < <(tail -n 1 "$work/time" | awk '{ printf "%d %.2f\n", $1, $2 + $3 }')
    if [[ -z "$best_s" ]] || awk -v a="$s" -v b="$best_s" 'BEGIN { exit !(a < b) }'; then
      best_s=$s
    fi
    if [[ -z "$best_cpu" ]] || awk -v a="$cpu" -v b="$best_cpu" 'BEGIN { exit !(a < b) }'; then
      best_cpu=$cpu
    fi
    if ((kb > peak_kb)); then peak_kb=$kb; fi
  done
}

mb() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1048576 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.1f", a / b; else printf "-" }'; }

status=0
for n in "${sizes[@]}"; do
  book=$work/book$n
  journal=$work/book$n.journal
  "$gen" "$n" "$book" "$journal"
  book_bytes=$(stat -c %s "$book")
  journal_bytes=$(stat -c %s "$journal")

  measure "$repeat" "$work/tb$n.csv" "$cli" trial-balance "$book"
  t_s=$best_s t_cpu=$best_cpu t_kb=$peak_kb
  measure "$repeat" "$work/ledger$n.txt" ledger -f "$journal" balance --flat
  l_s=$best_s l_cpu=$best_cpu l_kb=$peak_kb
  reports=("$work/ledger$n.txt")
  if [[ "${SKIP_HLEDGER:-}" != 1 ]]; then
    measure "$hrepeat" "$work/hledger$n.txt" hledger -f "$journal" balance --flat
    h_s=$best_s h_cpu=$best_cpu h_kb=$peak_kb
    reports+=("$work/hledger$n.txt")
  fi

  echo
  echo "== $n 件の仕訳 =="
  echo "会計ファイル $(mb "$book_bytes") MB、ledger 形式 $(mb "$journal_bytes") MB"
  if ! python3 "$root/bench/compare.py" "$work/tb$n.csv" "${reports[@]}"; then
    status=1
  fi
  row() { # name wall cpu kb
    printf '%-8s %9s %9s %11s %9s %9s\n' "$1" "$2" "$3" "$(mb $(($4 * 1024)))" \
      "$(ratio "$2" "$t_s")" "$(ratio "$3" "$t_cpu")"
  }
  printf '%-8s %9s %9s %11s %9s %9s\n' "" "実時間(s)" "CPU(s)" "最大RSS(MB)" "実時間比" "CPU比"
  row tallimo "$t_s" "$t_cpu" "$t_kb"
  row ledger "$l_s" "$l_cpu" "$l_kb"
  if [[ "${SKIP_HLEDGER:-}" != 1 ]]; then row hledger "$h_s" "$h_cpu" "$h_kb"; fi
  mem_ratio=$(awk -v a="$((t_kb * 1024))" -v b="$book_bytes" 'BEGIN { printf "%.2f", a / b }')
  echo "tallimo の最大RSS / 会計ファイルの大きさ: $mem_ratio"
  if [[ "$n" -ge 1000000 ]]; then
    speed_ok=$(awk -v a="$l_s" -v b="$t_s" -v c="$l_cpu" -v d="$t_cpu" \
      'BEGIN { print (a >= 20 * b ? "実時間 達成" : "実時間 未達") "・" (c >= 20 * d ? "CPU 達成" : "CPU 未達") }')
    mem_ok=$(awk -v r="$mem_ratio" 'BEGIN { print (r <= 3) ? "達成" : "未達" }')
    echo "目標 ledger の20倍以上の速さ: $speed_ok、メモリはファイルの3倍以下: $mem_ok"
  fi
done
exit $status
