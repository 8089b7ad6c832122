# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a user gets it, unpacked: its program answers --version without a
# display, its desktop entry and metainfo pass their validators and name each other, its
# manual page renders and is found by its name, and lintian finds no error. `make deb` (which
# `make test` runs) builds the package this looks at.
set -uo pipefail
: "${QUILLET_DEB:?QUILLET_DEB must name the package file}"
: "${QUILLET_APP_ID:?QUILLET_APP_ID must name the desktop id}"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { # check "what" actual expected
    if [ "$2" == "$3" ]; then echo "ok: $1"; else fail "$1: got '$2', expected '$3'"; fi
}
passes() { # passes "what" command...: the command succeeds and prints nothing but notes
    local what=$1 out
    shift
    if out=$("$@" 2>&1); then echo "ok: $what"; else fail "$what: $out"; fi
}

[ -f "$QUILLET_DEB" ] || { echo "FAIL: there is no package $QUILLET_DEB; 'make deb' builds it"; exit 1; }
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$QUILLET_DEB" "$root" || { echo "FAIL: the package does not unpack"; exit 1; }

check "the unpacked program's --version, without a display" \
    "$(env -u DISPLAY -u WAYLAND_DISPLAY HOME="$root/home" "$root/usr/bin/quillet" --version 2>&1)" "quillet 1.0"
check "--version touched no home folder" "$(ls -A "$root/home" 2>/dev/null)" ""

desktop="$root/usr/share/applications/$QUILLET_APP_ID.desktop"
metainfo="$root/usr/share/metainfo/$QUILLET_APP_ID.metainfo.xml"
passes "desktop-file-validate on the desktop entry" desktop-file-validate "$desktop"
check "the launcher always brings the bar" "$(grep '^Exec=' "$desktop" | head -1)" "Exec=quillet --show"
passes "appstreamcli validate --no-net on the metainfo" appstreamcli validate --no-net "$metainfo"
passes "appstreamcli validate-tree --no-net on the unpacked tree" appstreamcli validate-tree --no-net "$root"
check "the metainfo's id is the desktop file's name" \
    "$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")" "$QUILLET_APP_ID"
check "the metainfo launches that desktop file" \
    "$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")" \
    "$QUILLET_APP_ID.desktop"

manual="$root/usr/share/man/man1/quillet.1.gz"
[ -f "$manual" ] && echo "ok: the manual page is installed, compressed" || fail "no $manual"
warnings=$(MANWIDTH=80 man --warnings -l "$manual" 2>&1 >"$root/manual.txt")
check "man -l renders it without warnings" "$warnings" ""
for option in --show --new --toggle --export --import --help --version "Quillet v1.0.ini" Backups; do
    grep -q -- "$option" "$root/manual.txt" && echo "ok: the manual describes $option" \
        || fail "the manual says nothing of $option"
done
check "lexgrog finds its name" "$(lexgrog "$manual" | sed 's/^[^:]*: //')" \
    '"quillet - sticky-notes bar at the edge of the screen"'

[ -f "$root/usr/share/doc/quillet/copyright" ] && echo "ok: the copyright file" || fail "no copyright file"
# The About dialog opens these as they lie.
for doc in README.md THANKS.md; do
    [ -f "$root/usr/share/doc/quillet/$doc" ] && echo "ok: $doc, uncompressed" || fail "no $doc"
done
depends=$(dpkg-deb -f "$QUILLET_DEB" Depends)
for needed in libqt6widgets6 libsodium23 fonts-liberation2; do
    [[ "$depends" == *"$needed"* ]] && echo "ok: depends on $needed" || fail "Depends: $depends"
done

lintian_out=$(lintian --fail-on error "$QUILLET_DEB" 2>&1)
lintian_rc=$?
check "lintian finds no error" "$lintian_rc" 0
grep '^E: ' <<<"$lintian_out"

if [ "$failures" -eq 0 ]; then echo "1 passed, 0 failed"; exit 0; fi
echo "0 passed, 1 failed"
exit 1
