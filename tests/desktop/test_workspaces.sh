# SPDX-License-Identifier: GPL-3.0-or-later
# Two workspaces: the bar is on both (_NET_WM_DESKTOP 0xFFFFFFFF), so switching to the second
# one leaves it on the screen; and the window manager offers it a close box only.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/desklib.sh"

check "two workspaces" "$(xprop -root _NET_NUMBER_OF_DESKTOPS | sed 's/.*= //')" 2
new_profile
seed_notes 3 still
start_quillet
id=$(wait_window Notes) || { fail "no bar window"; cat "$profile/quillet.log"; finish; }
settle_placed "$id" || fail "the bar never came to rest"
check "on every workspace" "$(xprop -id "$id" _NET_WM_DESKTOP | sed 's/.*= //')" 4294967295
on_workspace() { [ "$(xprop -root _NET_CURRENT_DESKTOP | sed 's/.*= //')" == "$1" ]; }
xdotool set_desktop 1
wait_for 300 on_workspace 1
check "on workspace 2" "$(xprop -root _NET_CURRENT_DESKTOP | sed 's/.*= //')" 1
xwininfo -id "$id" | grep -q IsViewable && echo "ok: the bar shows on workspace 2" \
    || fail "the bar is not mapped on workspace 2"
read -r cx cy < <(client_origin "$id")
shot="$profile/workspace2.png"
first_panel() { pixel "$shot" $((cx + 3 + 44)) $((cy + 20 + 2 + 12)); }
# A window shown on the new workspace is painted when the program next gets the processor.
first_panel_shown() { [ "$(first_panel)" == "0,0,160" ]; }
wait_shot "$shot" first_panel_shown
check "its first panel is on the screen" "$(first_panel)" "0,0,160"
# Back and forth again: still there.
xdotool set_desktop 0
wait_for 300 on_workspace 0
xdotool set_desktop 1
wait_for 300 on_workspace 1
xwininfo -id "$id" | grep -q IsViewable && echo "ok: still there after switching back and forth" \
    || fail "the bar went after switching back and forth"

# A close box only: no minimise, maximise, resize or full screen is offered.
actions=$(xprop -id "$id" _NET_WM_ALLOWED_ACTIONS)
for a in MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE FULLSCREEN; do
    [[ "$actions" == *"_NET_WM_ACTION_$a"* ]] && fail "the bar is offered $a: $actions" \
        || echo "ok: no $a for the bar"
done
[[ "$actions" == *_NET_WM_ACTION_CLOSE* ]] && echo "ok: the bar can be closed" || fail "no close: $actions"
# Motif hints: functions (second value) without minimise (8) and maximise (16).
read -r _ functions _ < <(xprop -id "$id" _MOTIF_WM_HINTS | sed 's/.*= //; s/,//g')
check "Motif functions offer no minimise or maximise" "$((functions & 24))" 0
stop_quillet
finish
