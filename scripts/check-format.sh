#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from what clang-format makes
# of it with the repository's .clang-format; lists the files.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/tallimo-format.$$; then
  grep -o '^[^:]*\.\(cpp\|h\)' /tmp/tallimo-format.$$ | sort -u | sed 's/^/not formatted: /' >&2
  rm -f /tmp/tallimo-format.$$
  echo "Run: clang-format -i <file>" >&2
  exit 1
fi
rm -f /tmp/tallimo-format.$$
