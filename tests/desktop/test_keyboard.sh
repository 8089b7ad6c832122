# SPDX-License-Identifier: GPL-3.0-or-later
# The bar without a mouse, and the wheel: the wheel scrolls the strip and back; a panel's tool
# tip shows while the bar is not the active window; with the keyboard only, note 3 (locked) is
# found with the arrow keys and read with Enter, the Menu key opens its note menu beside it and
# Shift+F10 the bar menu at the bar.
source "$(dirname "$0")/lib.sh"
: "${QUILLET_SEALNOTE:?QUILLET_SEALNOTE must name the note sealing helper}"

shots=${QUILLET_SHOT_DIR:-}
active() { echo "$(($(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# //p')))"; }
wait_gone() {
    for _ in $(seq 400); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.05
    done
    return 1
}
strip_picture() { import -window "$bar" rgb:- 2>/dev/null | md5sum; }
# A tool tip window of the program, if one shows.
tooltip() {
    local w
    for w in $(xdotool search --onlyvisible --class quillet 2>/dev/null); do
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP && { echo "$w"; return 0; }
    done
    return 1
}

new_profile
{ read -r verifier; read -r sealed; } < <("$QUILLET_SEALNOTE" "sesame" "Dentist at three")
{
    echo "[Notes]"
    for n in $(seq 1 40); do
        if [ "$n" -eq 3 ]; then echo "003=$sealed"; else printf '%03d=note %d\n' "$n" "$n"; fi
    done
    printf '%s\n' "[Times]" "000=" "[Options]" "003=$verifier" "Visible=True"
} >"$store"
start_quillet
bar=$(wait_window Notes) || { fail "no bar window"; cat "$profile/quillet.log"; finish; }
wait_still "$bar"
read -r cx cy < <(client_origin "$bar")

# --- the wheel: two notches down move the strip, turning back brings it to rest again
rest=$(strip_picture)
xdotool mousemove $((cx + 25)) $((cy + 200))
xdotool click 5 click 5
# The strip moves when the program gets to the notches; then it comes to rest.
moved() { [ "$(strip_picture)" != "$rest" ]; }
wait_for 300 moved
wait_still "$bar"
[ "$(strip_picture)" != "$rest" ] && echo "ok: the wheel scrolls the strip" || fail "the wheel moved nothing"
[ -n "$shots" ] && screenshot "$shots/keyboard-wheel-down.png"
for _ in $(seq 6); do xdotool click 4; done
back() { [ "$(strip_picture)" == "$rest" ]; }
wait_for 300 back
wait_still "$bar"
check "turned back, the strip rests where it started" "$(strip_picture)" "$rest"

# --- a tool tip while another window (none) is active
[ "$(active)" != "$((bar))" ] && echo "ok: the bar is not the active window" || fail "the bar is active"
xdotool mousemove $((cx + 20)) $((cy + (305 + 7) / 15 + 6)) sleep 0.2 mousemove $((cx + 24)) $((cy + (305 + 7) / 15 + 8))
tip=""
for _ in $(seq 150); do
    tip=$(tooltip) && break
    sleep 0.1
done
[ -n "$tip" ] && echo "ok: the panel's tool tip shows while the bar is not active" \
    || fail "no tool tip over a panel of the inactive bar"
[ -n "$shots" ] && screenshot "$shots/keyboard-tooltip-inactive.png"
xdotool mousemove 300 300

# --- keyboard only from here: the desktop hands the bar the keyboard (as Alt+Tab does)
xdotool windowactivate --sync "$bar" 2>/dev/null
check "the bar is active" "$(active)" "$((bar))"
xdotool key Down Down Down
# The focus frame on panel 3: white and black dots along the top of its inside.
top3=$((cy + (3 * 305 + 7) / 15 + 2))
ring_dots() { convert "$profile/focus.png" -crop "40x1+$((cx + 4))+$top3" +repage txt: | grep -c -e '#FFFFFF' -e '#000000'; }
ring_shown() { [ "$(ring_dots)" -gt 20 ]; }
wait_shot "$profile/focus.png" ring_shown
[ -n "$shots" ] && cp "$profile/focus.png" "$shots/keyboard-focus-note3.png"
ring=$(ring_dots)
[ "$ring" -gt 20 ] && echo "ok: panel 3 shows the keyboard focus ($ring dots)" || fail "no focus frame on panel 3 ($ring)"
xdotool key Return
prompt=$(wait_window Password) || { fail "Enter on panel 3 did not ask for its password"; finish; }
settle "$prompt"
wait_for 300 has_focus "$prompt" || fail "the prompt does not have the keyboard"
xdotool type --delay 30 "sesame"
xdotool key Return
note=$(wait_window Note) || { fail "no read view of note 3"; finish; }
settle "$note"
[ -n "$shots" ] && screenshot "$shots/keyboard-read-note3.png"
xdotool key Return
wait_gone Note && echo "ok: Enter closes the read view" || fail "read view still open"
wait_for 300 is_active "$bar"
check "the bar is active again" "$(active)" "$((bar))"

# --- the Menu key on the focused panel: its note menu, beside it
xdotool key Menu
menu=$(wait_popup) || { fail "no note menu from the Menu key"; finish; }
read -r _ mx my mw mh <<<"$menu"
[ -n "$shots" ] && screenshot "$shots/keyboard-note-menu.png"
near() { local d=$(($1 - $2)); [ "${d#-}" -le 2 ]; }
near "$((mx + mw))" "$((cx + 1))" && echo "ok: the note menu opens beside the panel" \
    || fail "note menu right edge at $((mx + mw)), panel at $((cx + 1))"
near "$my" "$((cy + (3 * 305) / 15 + 17))" && echo "ok: the note menu opens below panel 3's top" \
    || fail "note menu top at $my"
xdotool key Escape
no_popup() { [ -z "$(popups)" ]; }
wait_for 300 no_popup || fail "Esc left the note menu open"
# --- Esc takes the focus off the panels; Shift+F10 opens the bar menu at the bar
xdotool key Escape shift+F10
menu=$(wait_popup) || { fail "no bar menu from Shift+F10"; finish; }
read -r _ mx my mw mh <<<"$menu"
near "$((mx + mw))" "$cx" && near "$my" "$cy" && echo "ok: the bar menu opens at the bar" \
    || fail "bar menu at $mx,$my ${mw}x$mh, bar client at $cx,$cy"
xdotool key Escape
stop_quillet
finish
