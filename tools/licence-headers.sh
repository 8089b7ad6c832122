#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the licence's SPDX line at the top of every source file the project keeps, or with
# --check only lists the files that lack it and fails. Sources are what git tracks: C++,
# shell, Python, CMake and the Makefile; pictures, catalogues and packaging data are not.
set -euo pipefail
cd "$(dirname "$0")/.."
line='SPDX-License-Identifier: GPL-3.0-or-later'
check=
[ "${1:-}" == --check ] && check=1

missing=0
while IFS= read -r -d '' file; do
    case "$file" in
        *.cpp | *.h) comment='//' ;;
        *.sh | *.py | *CMakeLists.txt | Makefile | *.cmake) comment='#' ;;
        *) continue ;;
    esac
    head -n 3 "$file" | grep -qF "$line" && continue
    if [ -n "$check" ]; then
        echo "no licence line: $file"
        missing=$((missing + 1))
        continue
    fi
    # After a "#!" line, which must stay first.
    if head -n 1 "$file" | grep -q '^#!'; then
        sed -i "1a $comment $line" "$file"
    else
        sed -i "1i $comment $line" "$file"
    fi
done < <(git ls-files -z)
if [ -n "$check" ]; then
    [ "$missing" == 0 ] && echo "licence-check: every source file names its licence"
    [ "$missing" == 0 ]
fi
