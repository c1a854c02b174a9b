#!/usr/bin/env bash
# Fails when a C++ file of the tree is not laid out as .clang-format says, and names the lines.
#   check-format.sh          check (what CTest runs as format_clean)
#   check-format.sh --fix    lay every file out as .clang-format says
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
format=$(command -v clang-format-14 || command -v clang-format) \
    || { echo "check-format.sh: clang-format is missing (Debian package clang-format)" >&2; exit 1; }
# The tracked sources in a clone; every source outside the build folders elsewhere.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    list() { git ls-files -z -- '*.cpp' '*.h'; }
else
    list() { find . \( -name 'build*' -prune \) -o \( -name '*.cpp' -o -name '*.h' \) -print0; }
fi
if [ "${1:-}" = --fix ]; then
    list | xargs -0 "$format" -i
else
    list | xargs -0 "$format" --dry-run --Werror
fi
