#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Formats the project's C++ sources (*.cpp and *.h, nothing else) with the style in .clang-format,
# or with --check only says which files differ from it and fails if any does.
#   tools/format.sh [--check]
# One clang-format version for everyone: another major version lays some lines out differently,
# and the check would then pass on one machine and fail on the next.
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=${CLANG_FORMAT:-clang-format-14}
if ! command -v "$formatter" >/dev/null; then
    echo "tools/format.sh: $formatter is not installed (Debian package clang-format-14)." >&2
    exit 1
fi
version=$("$formatter" --version)
if [[ "$version" != *" version 14."* ]]; then
    echo "tools/format.sh: the project is formatted with clang-format 14; $formatter is: $version" >&2
    exit 1
fi

# The sources git knows of, plus new ones not yet added; never what a build folder made. Outside
# a git checkout, every source of the tree but the build folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t listed < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' | LC_ALL=C sort -u)
else
    mapfile -t listed < <(find . -path './build*' -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) \
        -printf '%P\n' | LC_ALL=C sort)
fi
files=()
for f in "${listed[@]}"; do
    [ -f "$f" ] && files+=("$f") # a file deleted but not yet committed
done
[ ${#files[@]} -gt 0 ] || { echo "tools/format.sh: no sources found" >&2; exit 1; }

if [ "${1:-}" == "--check" ]; then
    if ! "$formatter" --style=file --dry-run --Werror "${files[@]}" 2>/dev/null; then
        echo "Not formatted as .clang-format says (run 'make format'):"
        for f in "${files[@]}"; do
            "$formatter" --style=file --dry-run --Werror "$f" >/dev/null 2>&1 || echo "  $f"
        done
        exit 1
    fi
    echo "format-check: ${#files[@]} files formatted as .clang-format says"
else
    "$formatter" --style=file -i "${files[@]}"
fi
