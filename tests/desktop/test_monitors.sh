# SPDX-License-Identifier: GPL-3.0-or-later
# Two monitors side by side, the right one primary: the bar hangs at the right edge of the
# primary monitor, not of the left one. When the monitors change while it runs (the primary one
# goes, a new mode), it moves back to the corner of the primary one, never left off every screen.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/desklib.sh"

xrandr --listmonitors | grep -q '\*right' && echo "ok: two monitors, the right one primary" \
    || fail "monitors: $(xrandr --listmonitors | tr '\n' ' ')"
new_profile
seed_notes 3 still
start_quillet
id=$(wait_window Notes) || { fail "no bar window"; cat "$profile/quillet.log"; finish; }
settle_placed "$id" || fail "the bar never came to rest"
read -r x y w h < <(frame_geometry "$id")
check "left edge on the primary monitor: 2048 - 870 twips" "$x" $((2048 - 58))
check "hangs from the top" "$y" 0
check "outer height is the monitor's height less 420 twips" "$h" $((768 - 28))
shot="$profile/two-monitors.png"
screenshot "$shot"
[ -n "${QUILLET_SHOT_DIR:-}" ] && cp "$shot" "$QUILLET_SHOT_DIR/two-monitors.png"

# The right monitor is unplugged: the left one becomes primary.
xrandr --delmonitor right >/dev/null 2>&1
xrandr --delmonitor left >/dev/null 2>&1
xrandr --setmonitor '*left' 1024/271x768/203+0+0 none >/dev/null 2>&1
wait_frame "$id" "$((1024 - 58)) 0 58 740" && echo "ok: back in the corner of the left monitor" \
    || fail "after the right monitor went the bar stands at $(frame_geometry "$id")"

# The left monitor now shows 800 x 600 of the screen.
xrandr --delmonitor left >/dev/null 2>&1
xrandr --setmonitor '*small' 800/212x600/159+0+0 none >/dev/null 2>&1
wait_frame "$id" "$((800 - 58)) 0 58 $((600 - 28))" && echo "ok: follows a smaller monitor" \
    || fail "on an 800 x 600 monitor the bar stands at $(frame_geometry "$id")"
kill -0 "$quillet_pid" 2>/dev/null && echo "ok: the bar runs on" || fail "the program ended"
stop_quillet
finish
