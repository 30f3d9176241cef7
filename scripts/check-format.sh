#!/usr/bin/env bash
# Fails when a tracked C++ file differs from the house style in .clang-format; prints the files.
set -euo pipefail
cd "$(dirname "$0")/.."
drift=()
while IFS= read -r f; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || drift+=("$f")
done < <(git ls-files '*.cpp' '*.h')
if [ ${#drift[@]} -ne 0 ]; then
  printf 'not in the house style (run clang-format -i on them):\n' >&2
  printf '  %s\n' "${drift[@]}" >&2
  exit 1
fi
echo "format: every C++ file is in the house style"
