# SPDX-License-Identifier: GPL-3.0-or-later
# A panel across the top of the screen that reserves its strip (a strut): the bar hangs from the
# top-right corner of the work area below it, and nothing of it, title bar and `up` arrow
# included, lies under the panel. When the panel goes, the bar goes back up.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/desklib.sh"

read -r ax ay aw ah < <(work_area)
check "the panel reserves the top 32 px" "$ay" 32
new_profile
seed_notes 40
start_quillet
id=$(wait_window Notes) || { fail "no bar window"; cat "$profile/quillet.log"; finish; }
settle_placed "$id" || fail "the bar never came to rest"
wait_still "$id" || fail "the bar kept moving"
read -r x y w h < <(frame_geometry "$id")
check "hangs from the top of the work area" "$y" "$ay"
check "outer right edge on the work area's right edge" "$((x + w))" "$((ax + aw))"
check "outer height is the work area's height less 420 twips" "$h" $((ah - 28))
read -r cx cy < <(client_origin "$id")
shot="$profile/top-panel.png"
screenshot "$shot"
[ -n "${QUILLET_SHOT_DIR:-}" ] && cp "$shot" "$QUILLET_SHOT_DIR/top-panel.png"
# 40 notes need the arrows; `up` shows at the top of the client area.
read -r black face < <(arrow_pixels "$shot" "$cx" "$cy")
[ "$black" -gt 40 ] && [ "$face" -gt 300 ] \
    && echo "ok: the up arrow shows below the panel ($black black, $face face pixels)" \
    || fail "the up arrow is not seen: $black black, $face face pixels"

# The panel goes while the bar runs: the work area is the whole screen again, and the bar
# hangs from its top.
kill "$QUILLET_TRAYER_PID"
for _ in $(seq 400); do
    xprop -root _NET_WORKAREA | grep -q '= 0, 0,' && break
    sleep 0.05
done
wait_frame "$id" "$x 0 $w $((h + 32))" && echo "ok: back at the top of the screen when the panel went" \
    || fail "after the panel went the bar stands at $(frame_geometry "$id")"
stop_quillet
finish
