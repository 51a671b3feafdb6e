#!/usr/bin/env bash
# Fails, naming the lines, when a source file is not laid out as .clang-format says.
# Fix with: scripts/check-format.sh --fix
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(find app arrange bench browse comms editors library model perform resources tests tools widgets \
                          \( -name '*.cpp' -o -name '*.h' \) | sort)
if [ "${1:-}" = "--fix" ]; then
    clang-format -i --style=file "${files[@]}"
else
    clang-format --dry-run --Werror --style=file "${files[@]}"
fi
