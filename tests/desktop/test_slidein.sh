# SPDX-License-Identifier: GPL-3.0-or-later
# A real slide-in: the bar comes in from beyond the right edge of the screen, rolls its panels
# down with a bounce and comes to rest with its outer right edge on the screen edge (left edge at
# screen width - 870 twips) and the strip at top 1 twip, which is pixel 0.
source "$(dirname "$0")/lib.sh"

new_profile
{
    echo "[Notes]"
    for n in $(seq 1 10); do printf '%03d=note %d\n' "$n" "$n"; done
    echo "[Options]"
    echo "Visible=True"
} > "$store"
read -r sw sh < <(xdpyinfo | awk '/dimensions:/{split($2,a,"x"); print a[1], a[2]}')
rest=$((sw - 58))
record_moves
start_quillet
id=$(wait_window Notes) || { fail "no bar window"; cat "$profile/quillet.log"; finish; }
frame=$(frame_of "$id")
wait_still "$id" || fail "the bar kept moving"
# Watch it come in: every place it had on the way, before it came to rest.
rightmost=$(frame_xs "$frame" | sort -n | tail -1)
[ "${rightmost:-0}" -gt "$rest" ] && echo "ok: came in from the right ($rightmost)" \
    || fail "never seen right of its place: $(frame_xs "$frame" | tr '\n' ' ')"
read -r x y w h < <(frame_geometry "$id")
check "left edge at screen width - 870 twips" "$x" "$rest"
check "right edge on the screen edge" "$((x + w))" "$sw"
check "hangs from the top" "$y" 0

read -r cx cy < <(client_origin "$id")
shot="$profile/slidein.png"
screenshot "$shot"
keep_shot "$shot" slidein.png
# With the strip at top 1, panel n's top edge is at (1 + 305 n) / 15 px: its grey border line.
for n in 1 10; do
    top=$(( (2 * (1 + 305 * n) + 15) / 30 ))
    check "panel $n border at its resting place" "$(pixel "$shot" $((cx + 1 + 5)) $((cy + top)))" "128,128,128"
    check "panel $n ground" "$(pixel "$shot" $((cx + 3 + 44)) $((cy + top + 2 + 12)))" "0,0,160"
done

# "Exit" rolls the panels up, slides the bar out to the right, then ends the program.
read -r cx cy < <(client_origin "$id")
xdotool mousemove $((cx + 20)) $((cy + 300)) click 3
wait_popup >/dev/null || fail "no bar menu"
# From the bottom of the menu: Options, Hide me, Exit.
mark_moves exit || fail "no mark in the record of window moves"
xdotool key Up Up Up Return
# Rolling up and sliding out take a while on a loaded machine; the bound is for a program that
# never ends.
for _ in $(seq 600); do
    kill -0 "$quillet_pid" 2>/dev/null || break
    sleep 0.05
done
leftmost=$(frame_xs "$frame" exit | sort -n | tail -1)
[ "${leftmost:-0}" -gt "$rest" ] && echo "ok: slid out to the right ($leftmost)" \
    || fail "never seen leaving: $(frame_xs "$frame" exit | tr '\n' ' ')"
if kill -0 "$quillet_pid" 2>/dev/null; then
    fail "still running after Exit"
    stop_quillet
else
    wait "$quillet_pid"
    check "ended after sliding out" "$?" 0
fi
finish
