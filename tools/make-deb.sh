#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the tree as it stands (committed or not) with debian/ and
# dpkg-buildpackage, then checks it with lintian. Everything happens under build/deb:
#   build/deb/quillet-<version>/   a fresh copy of the tree (dpkg-buildpackage writes its
#                                  results next to the source folder, so never the tree itself)
#   build/deb/obj/                 the compiler's build folder, kept between runs
#   build/deb/quillet_<version>_<arch>.deb
# The copy keeps the files' times, so a second run recompiles only what changed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build/deb"
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
src="$out/quillet-$version"
jobs=${JOBS:-$(nproc)}

rm -rf "$src"
mkdir -p "$src" "$out/obj"
cd "$root"
# What the package is built from: the program, its resources and the packaging. The tests,
# benchmarks' data and fuzzing corpus are not needed for it.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -co --exclude-standard -z -- . ':!tests' ':!fuzz' ':!build'
else
    find . -path ./build -prune -o -path ./tests -prune -o -path ./fuzz -prune -o -path ./.git -prune \
        -o -type f -print0
fi | tar --null -T - -c | tar -x -C "$src"

cd "$src"
DEB_BUILD_OPTIONS="nocheck noautodbgsym parallel=$jobs" QUILLET_BUILDDIR="$out/obj" \
    dpkg-buildpackage -b -nc -us -uc >"$out/build.log" 2>&1 ||
    { tail -40 "$out/build.log"; echo "make deb: dpkg-buildpackage failed (log: $out/build.log)"; exit 1; }
deb=$(ls "$out"/quillet_"$version"_*.deb)
lintian --fail-on error --display-info --tag-display-limit 0 "$deb" | tee "$out/lintian.log"
echo "make deb: $deb"
