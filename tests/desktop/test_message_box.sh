# SPDX-License-Identifier: GPL-3.0-or-later
# A message box opened from the bar ("Delete All" asks first) appears in the middle of the
# screen's work area, not over the bar at its edge, and is offered no maximise or resize.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/desklib.sh"

new_profile
seed_notes 2 still
start_quillet
id=$(wait_window Notes) || { fail "no bar window"; cat "$profile/quillet.log"; finish; }
settle_placed "$id" || fail "the bar never came to rest"
read -r cx cy < <(client_origin "$id")
xdotool mousemove $((cx + 20)) $((cy + 300)) click 3
wait_popup >/dev/null || { fail "no bar menu"; finish; }
# New, Delete All.
xdotool key Down Down Return
box=$(wait_window "Quillet v1.0") || { fail "no message box"; finish; }
settle "$box"
read -r bx by bw bh < <(frame_geometry "$box")
read -r ax ay aw ah < <(work_area)
mx=$((bx + bw / 2 - (ax + aw / 2))); my=$((by + bh / 2 - (ay + ah / 2)))
[ "${mx#-}" -le 12 ] && [ "${my#-}" -le 12 ] && echo "ok: centred on the work area ($mx, $my px off)" \
    || fail "the box stands at $bx $by ${bw}x$bh, $mx and $my px off the centre"
shot="$profile/message-box.png"
screenshot "$shot"
[ -n "${QUILLET_SHOT_DIR:-}" ] && cp "$shot" "$QUILLET_SHOT_DIR/message-box.png"
actions=$(xprop -id "$box" _NET_WM_ALLOWED_ACTIONS)
for a in MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE; do
    [[ "$actions" == *"_NET_WM_ACTION_$a"* ]] && fail "the box is offered $a: $actions" \
        || echo "ok: no $a for the box"
done
read -r _ functions _ < <(xprop -id "$box" _MOTIF_WM_HINTS | sed 's/.*= //; s/,//g')
check "Motif functions offer no minimise or maximise" "$((functions & 24))" 0
# No is the default: Escape keeps the notes.
xdotool key Escape
sleep 0.5
grep -q '^002=note 2$' "$store" && echo "ok: No kept the notes" || fail "notes lost"
stop_quillet
finish
