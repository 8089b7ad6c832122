#!/usr/bin/env bash
# Makes docs/screenshot.png: the bar with a few notes, photographed on a private X desktop.
# Usage: tools/screenshot.sh [path/to/quillet]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/release/src/app/quillet}
QUILLET_BIN=$(realpath "$bin") tests/desktop/xsession.sh bash -c '
    source tests/desktop/lib.sh
    new_profile
    printf "%s\n" "[Notes]" "001=Dentist at nine" "002=Call Mum" "003=private" "004=Buy milk" \
        "[Times]" "000=" "001=12/24/2099 18:30:00, 002" \
        "[Options]" "003=verifier" "Visible=True" > "$store"
    start_quillet
    id=$(wait_window Notes)
    settle "$id"; sleep 3
    import -window root "$profile/full.png"
    convert "$profile/full.png" -crop 160x240+864+0 +repage -scale 200% docs/screenshot.png
    stop_quillet'
echo "wrote docs/screenshot.png"
