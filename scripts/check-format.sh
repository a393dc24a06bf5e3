#!/usr/bin/env bash
# Fails, listing the files, when a tracked C++ file differs from what
# clang-format makes of it with the repository's .clang-format.
# With --fix, formats those files in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format-14}
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  "$format" -i "${files[@]}"
  exit 0
fi
if ! report=$("$format" --dry-run --Werror "${files[@]}" 2>&1); then
  printf 'check-format: not formatted (scripts/check-format.sh --fix formats them):\n' >&2
  printf '%s\n' "$report" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error:.*/  \1/p' | sort -u >&2
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
