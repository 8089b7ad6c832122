# SPDX-License-Identifier: GPL-3.0-or-later
# Over a panel the pointer is the hand; on a screen that scales by two it is the hand drawn at
# twice the size (64 x 64), and the point that clicks is still its fingertip (24, 2).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/desklib.sh"
: "${QUILLET_CURSORIMAGE:?QUILLET_CURSORIMAGE must name the cursor helper}"

new_profile
seed_notes 2 still
start_quillet
id=$(wait_window Notes) || { fail "no bar window"; cat "$profile/quillet.log"; finish; }
settle_placed "$id" || fail "the bar never came to rest"
read -r cx cy < <(client_origin "$id")
# Over panel 1 (logical 1-50 across, 20-37 down; twice that in device pixels).
xdotool mousemove $((cx + 60)) $((cy + 56))
cursor=""
for _ in $(seq 150); do
    cursor=$("$QUILLET_CURSORIMAGE")
    [[ "$cursor" == 64\ * ]] && break
    sleep 0.1
done
check "the hand at twice its size, hot spot at the fingertip" "$cursor" "64 64 24 2"
stop_quillet
finish
