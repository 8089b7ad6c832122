# SPDX-License-Identifier: GPL-3.0-or-later
# The screen's mode changes while the bar runs (a new resolution): the bar moves back to the
# top-right corner of the new screen, with the new height; it is never left off the screen.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/desklib.sh"

new_profile
seed_notes 3 still
start_quillet
id=$(wait_window Notes) || { fail "no bar window"; cat "$profile/quillet.log"; finish; }
settle_placed "$id" || fail "the bar never came to rest"
check "at its corner first" "$(frame_geometry "$id")" "966 0 58 740"
output=$(xrandr | awk '/ connected/{print $1; exit}')
xrandr --newmode 800x600q 40 800 840 968 1056 600 601 605 628 >/dev/null 2>&1
xrandr --addmode "$output" 800x600q >/dev/null 2>&1
xrandr --output "$output" --mode 800x600q >/dev/null 2>&1
read -r sw sh < <(xdpyinfo | awk '/dimensions:/{split($2,a,"x"); print a[1], a[2]}')
check "the screen is 800 x 600 now" "$sw x $sh" "800 x 600"
wait_frame "$id" "$((800 - 58)) 0 58 $((600 - 28))" && echo "ok: back in the corner of the new mode" \
    || fail "after the mode change the bar stands at $(frame_geometry "$id")"
# And back to the first mode.
xrandr --output "$output" --mode 1024x768 >/dev/null 2>&1
wait_frame "$id" "966 0 58 740" && echo "ok: and back again" \
    || fail "after the mode came back the bar stands at $(frame_geometry "$id")"
stop_quillet
finish
