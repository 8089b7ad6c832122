# SPDX-License-Identifier: GPL-3.0-or-later
# Two reminders due in the same second, while a new note is being written: three note windows,
# none exactly on top of another, so every one is seen; each reminder's red heading shows.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/desklib.sh"

new_profile
due=$(($(date +%s) + 8))
when="$(date -d "@$due" +%-m/%-d/%Y) $(date -d "@$due" +%H:%M:%S)"
printf '%s\n' "[Notes]" "001=Stand up and stretch" "002=Water the plants" "[Times]" "000=" \
    "001=$when, 001" "002=$when, 002" "[Options]" "Visible=True" "Descend=False" > "$store"
LC_ALL=en_US.UTF-8 ASAN_OPTIONS=detect_leaks=0 "$QUILLET_BIN" >"$profile/quillet.log" 2>&1 &
quillet_pid=$!
bar=$(wait_window Notes) || { fail "no bar window"; cat "$profile/quillet.log"; finish; }
settle_placed "$bar" || fail "the bar never came to rest"
read -r cx cy < <(client_origin "$bar")
xdotool mousemove $((cx + 20)) $((cy + 300)) click 3
wait_popup >/dev/null || { fail "no bar menu"; finish; }
xdotool key Down Return
editor=$(wait_window Note) || { fail "no editor"; finish; }
settle "$editor"
[ "$(date +%s)" -lt "$due" ] || fail "the editor took past the due second; the test says nothing"

windows=""
for _ in $(seq 150); do
    windows=$(xdotool search --onlyvisible --name '^Note$' 2>/dev/null | sort -u)
    [ "$(echo "$windows" | wc -l)" -ge 3 ] && break
    sleep 0.1
done
check "the editor and two reminder windows" "$(echo "$windows" | wc -l)" 3
# Each window is placed by the program and then framed by the window manager: wait for both.
for w in $windows; do
    settle_placed "$w" || fail "a note window never came to rest"
done
places=""
for w in $windows; do
    places+="$(frame_geometry "$w")"$'\n'
done
echo "$places" | sed '/^$/d; s/^/  window at /'
shot="$profile/reminders-together.png"
# Each reminder (159 px high) shows its red heading on the screen.
headings() {
    local n=0 x y w h red
    while read -r x y w h; do
        [ "$h" -eq 159 ] || continue
        red=$(count_colour "$shot" $((w - 16)) 14 $((x + 8)) $((y + 3)) '#E60000')
        [ "$red" -gt 40 ] && n=$((n + 1))
    done <<< "$(echo "$places" | sed '/^$/d')"
    echo "$n"
}
both_headings() { [ "$(headings)" == 2 ]; }
# Mapped windows are painted when the program next gets the processor.
wait_shot "$shot" both_headings
[ -n "${QUILLET_SHOT_DIR:-}" ] && cp "$shot" "$QUILLET_SHOT_DIR/reminders-together.png"
# Every two of them stand at least 16 px apart across and down: each one's top-left is seen.
mapfile -t rects < <(echo "$places" | sed '/^$/d')
apart=1
for ((i = 0; i < ${#rects[@]}; i++)); do
    for ((j = i + 1; j < ${#rects[@]}; j++)); do
        read -r x1 y1 _ _ <<< "${rects[i]}"
        read -r x2 y2 _ _ <<< "${rects[j]}"
        dx=$((x1 - x2)); dy=$((y1 - y2))
        { [ "${dx#-}" -lt 16 ] || [ "${dy#-}" -lt 16 ]; } && apart=0
    done
done
check "no window hides another's top-left corner" "$apart" 1
distinct=$(echo "$places" | sed '/^$/d' | awk '{print $1, $2}' | sort -u | wc -l)
check "three different places" "$distinct" 3
check "both red headings are seen" "$(headings)" 2
stop_quillet
finish
