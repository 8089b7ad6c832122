# SPDX-License-Identifier: GPL-3.0-or-later
# Title bars of about 42 px (openbox with a 22-point title font): the bar keeps its outer place
# and size, its inside is the client area the window manager really gives, so the `down` arrow
# is inside the window and holding it scrolls to the 40th and last note.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/desklib.sh"

new_profile
seed_notes 40
start_quillet
id=$(wait_window Notes) || { fail "no bar window"; cat "$profile/quillet.log"; finish; }
settle_placed "$id" || fail "the bar never came to rest"
wait_still "$id" || fail "the bar kept moving"
read -r _ _ title _ < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
[ "${title:-0}" -ge 38 ] && echo "ok: a tall title bar ($title px)" || fail "title bar only ${title:-?} px"
check "outer place and size as designed" "$(frame_geometry "$id")" "966 0 58 740"
read -r cx cy < <(client_origin "$id")
ch=$(xwininfo -id "$id" | awk '/Height:/{print $NF}')
shot="$profile/tall-title.png"
screenshot "$shot"
[ -n "${QUILLET_SHOT_DIR:-}" ] && cp "$shot" "$QUILLET_SHOT_DIR/tall-title.png"
# `down` (a black triangle pointing up) sits 4 px above the bottom of the client area.
read -r black face < <(arrow_pixels "$shot" "$cx" $((cy + ch - 21)))
[ "$black" -gt 40 ] && [ "$face" -gt 300 ] \
    && echo "ok: the down arrow is inside the window ($black black, $face face pixels)" \
    || fail "no down arrow at the bottom of the window: $black black, $face face pixels"

# Hold it until the strip stops: its bottom 500 twips below the top, the last panel at 200.
xdotool mousemove $((cx + 26)) $((cy + ch - 12))
wait_still "$id"
before=$(import -window "$id" rgb:- 2>/dev/null | md5sum)
xdotool mousedown 1
# The strip starts to move when the program gets to the press; then wait until it stops.
strip_moved() { [ "$(import -window "$id" rgb:- 2>/dev/null | md5sum)" != "$before" ]; }
wait_for 300 strip_moved
wait_still "$id" || fail "the strip kept moving"
xdotool mouseup 1
shot="$profile/tall-title-scrolled.png"
screenshot "$shot"
[ -n "${QUILLET_SHOT_DIR:-}" ] && cp "$shot" "$QUILLET_SHOT_DIR/tall-title-scrolled.png"
# Panel 40 spans 200-455 twips (pixels 13-30), half under `up`; the strip ends at 500 (33 px).
check "the last panel shows below the up arrow" "$(pixel "$shot" $((cx + 3 + 44)) $((cy + 27)))" "0,0,160"
below=$(pixel "$shot" $((cx + 3 + 44)) $((cy + 40)))
[ "$below" != "0,0,160" ] && echo "ok: nothing after the last panel ($below)" \
    || fail "a panel below the last one"
stop_quillet
finish
