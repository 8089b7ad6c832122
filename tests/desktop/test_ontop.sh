# SPDX-License-Identifier: GPL-3.0-or-later
# "Always On Top" sets and clears _NET_WM_STATE_ABOVE on the same window, without the bar
# leaving the screen or its place, and a restart keeps the choice.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/desklib.sh"

# Right-click the bar, then Options > Always On Top with the keyboard.
toggle_on_top() {
    local cx cy
    read -r cx cy < <(client_origin "$1")
    xdotool mousemove $((cx + 20)) $((cy + 100)) click 3
    wait_popup >/dev/null || { fail "no menu"; return; }
    xdotool key Up Right
    # The submenu opens on Right; the keys after it are its own.
    wait_for 200 submenu_open || { fail "no Options submenu"; return; }
    xdotool key Down Down Return
}
submenu_open() { [ "$(popups | wc -l)" -ge 2 ]; }

# Watches the bar until it is on top (1) or not (0), and for at least a second: it must stay
# mapped all the time. Prints how many looks found it unmapped; up to 15 s.
stays_mapped() {
    local id=$1 want=$2 gone=0 looks=0
    for _ in $(seq 600); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable' || gone=$((gone + 1))
        looks=$((looks + 1))
        [ "$looks" -ge 40 ] && on_top_is "$id" "$want" && break
        sleep 0.025
    done
    echo "$gone"
}

above() { net_wm_state "$1" | grep -c _NET_WM_STATE_ABOVE; }
on_top_is() { [ "$(above "$1")" == "$2" ]; }

new_profile
start_quillet
id=$(wait_window Notes) || { fail "no bar window"; cat "$profile/quillet.log"; finish; }
# On a loaded machine the program sizes its window a second time once it knows the frame, and
# may get to it only after the window manager has been still for a while: the bar has its place
# when it rests at the screen's right edge.
settle_placed "$id" || fail "the bar never came to rest"
wait_still "$id" || fail "the bar never came to rest at the right edge"
place=$(frame_geometry "$id")
check "not on top at first" "$(above "$id")" 0

toggle_on_top "$id"
check "the bar never left the screen" "$(stays_mapped "$id" 1)" 0
check "on top" "$(above "$id")" 1
check "the same window" "$(xdotool search --onlyvisible --name '^Notes$')" "$id"
check "in its place" "$(frame_geometry "$id")" "$place"
# The choice reaches the file when the program next commits, a moment after the state.
wait_for 200 grep -q '^AOT=True$' "$store" && echo "ok: AOT stored" || fail "AOT: $(grep AOT "$store")"

stop_quillet
start_quillet
id=$(wait_window Notes) || { fail "no bar window after the restart"; finish; }
settle_placed "$id" || fail "the bar never came to rest"
wait_still "$id" || fail "the bar never came to rest at the right edge"
wait_for 200 on_top_is "$id" 1
check "on top again after a restart" "$(above "$id")" 1
check "still skips the taskbar" "$(net_wm_state "$id" | grep -c _NET_WM_STATE_SKIP_TASKBAR)" 1

toggle_on_top "$id"
check "the bar never left the screen when cleared" "$(stays_mapped "$id" 0)" 0
check "no longer on top" "$(above "$id")" 0
check "in its place after clearing" "$(frame_geometry "$id")" "$place"
wait_for 200 grep -q '^AOT=False$' "$store" && echo "ok: AOT cleared" || fail "AOT: $(grep AOT "$store")"
stop_quillet
finish
