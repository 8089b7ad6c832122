#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes docs/screenshot.png: the bar with a few notes, photographed on a private X desktop.
# Usage: tools/screenshot.sh [path/to/quillet]
# The locked note is locked for real, by the program's own code: the test build's note sealing
# helper makes it (QUILLET_SEALNOTE names another one); it is built here when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/release/src/app/quillet}
sealnote=${QUILLET_SEALNOTE:-build/test/tests/desktop/quillet_sealnote}
if [ -z "${QUILLET_SEALNOTE:-}" ] && [ ! -x "$sealnote" ]; then
    cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLET_SANITIZE=ON \
        -DQUILLET_WERROR=ON >/dev/null
    cmake --build build/test --target quillet_sealnote >/dev/null
fi
QUILLET_BIN=$(realpath "$bin") QUILLET_SEALNOTE=$(realpath "$sealnote") ASAN_OPTIONS=detect_leaks=0 \
    tests/desktop/xsession.sh bash -c '
    source tests/desktop/lib.sh
    new_profile
    seal_note "private" "Locker code 2710"
    printf "%s\n" "[Notes]" "001=Dentist at nine" "002=Call Mum" "003=$sealed" "004=Buy milk" \
        "[Times]" "000=" "001=12/24/2099 18:30:00, 002" \
        "[Options]" "003=$verifier" "Visible=True" > "$store"
    start_quillet
    id=$(wait_window Notes)
    settle "$id"; sleep 3
    import -window root "$profile/full.png"
    convert "$profile/full.png" -crop 160x240+864+0 +repage -scale 200% docs/screenshot.png
    stop_quillet || : # the bar ends on our TERM signal, which wait reports as a failure'
echo "wrote docs/screenshot.png"
