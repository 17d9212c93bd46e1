#!/usr/bin/env bash
# Checks that every C and C++ source of zentu/, indexer/, test_support/, fuzz/ and bench/ is
# formatted as .clang-format says, with clang-format 14 (Debian 12's, which scripts/setup.sh
# installs): names each file that is not and fails.
#   scripts/check-format.sh         check (what CI does)
#   scripts/check-format.sh --fix   format those files in place
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
# Another version of clang-format lays some lines out otherwise; its verdict would mean nothing.
version=$(clang-format --version)
if [[ ! "$version" =~ version\ 14\. ]]; then
  echo "check-format.sh: the sources are formatted with clang-format 14, found: $version" >&2
  exit 2
fi

mapfile -d '' files < <(find zentu indexer test_support fuzz bench -type f \
  \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
unformatted=()
for file in "${files[@]}"; do
  if ! clang-format "$file" | cmp -s - "$file"; then
    unformatted+=("$file")
  fi
done
if ((${#unformatted[@]} > 0)); then
  printf 'not formatted as .clang-format says: %s\n' "${unformatted[@]}" >&2
  echo "check-format.sh: run scripts/check-format.sh --fix" >&2
  exit 1
fi
echo "check-format.sh: ${#files[@]} files formatted as .clang-format says"
