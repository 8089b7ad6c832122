# SPDX-License-Identifier: GPL-3.0-or-later
# A reminder on the real clock: the note pops up in its second, above a full-screen window,
# headed "Today is: " in red, and goes again with Esc.
source "$(dirname "$0")/lib.sh"
: "${QUILLET_FULLSCREEN_BIN:?QUILLET_FULLSCREEN_BIN must name the full-screen helper}"

shots=${QUILLET_SHOT_DIR:-}

# The client windows from bottom to top, as the window manager stacks them.
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'; }
position_in_stack() {
    local i=0 w
    for w in $(stacking); do
        [ "$((w))" -eq "$(($1))" ] && { echo "$i"; return; }
        i=$((i + 1))
    done
    echo -1
}

new_profile
# The reminder is due a few seconds from now, written as the program writes it in en_US:
# the short date "M/d/yyyy" and the time "hh:mm:ss".
due=$(($(date +%s) + 6))
cat >"$store" <<INI
[Notes]
001=Stand up and stretch
[Times]
000=
001=$(date -d "@$due" +%-m/%-d/%Y) $(date -d "@$due" +%H:%M:%S), 001
[Options]
Visible=True
INI

"$QUILLET_FULLSCREEN_BIN" >"$profile/fullscreen.log" 2>&1 &
fullscreen_pid=$!
full=$(wait_window Fullscreen) || { fail "no full-screen window"; finish; }
settle "$full"

LC_ALL=en_US.UTF-8 ASAN_OPTIONS=detect_leaks=0 "$QUILLET_BIN" >"$profile/quillet.log" 2>&1 &
quillet_pid=$!
bar=$(wait_window Notes) || { fail "no bar window"; cat "$profile/quillet.log"; finish; }
# The user goes back to the full-screen window and works there until the reminder comes.
xdotool windowactivate --sync "$full" 2>/dev/null
sleep 0.3
[[ "$(net_wm_state "$full")" == *_NET_WM_STATE_FULLSCREEN* ]] && echo "ok: full-screen window" \
    || fail "not full screen: $(net_wm_state "$full")"
check "full-screen window is active" "$(($(xdotool getactivewindow)))" "$((full))"
[ "$(date +%s)" -lt "$due" ] || fail "start-up took past the due second; the timing says nothing"

# --- the reminder window appears within its second
reminder=""
while [ "$(date +%s)" -lt $((due + 30)) ]; do
    reminder=$(xdotool search --onlyvisible --name '^Note$' 2>/dev/null | head -1)
    [ -n "$reminder" ] && break
done
shown=$(date +%s.%N)
[ -n "$reminder" ] || { fail "no reminder window"; cat "$profile/quillet.log"; finish; }
latency=$(awk -v s="$shown" -v d="$due" 'BEGIN { printf "%d", (s - d) * 1000 }')
# How soon after its second it shows is a figure of the reminder latency benchmark (bench/); a
# loaded machine may take longer than the second. Before its second is a fault everywhere.
echo "latency from the start of the due second to the window shown: ${latency} ms"
[ "$latency" -ge 0 ] && echo "ok: not shown before its second" \
    || fail "shown $((-latency)) ms before the start of its second"
settle "$reminder"

state=$(net_wm_state "$reminder")
[[ "$state" == *_NET_WM_STATE_ABOVE* ]] && echo "ok: reminder kept on top" || fail "not on top: $state"
# The window manager raises it over the full-screen window once it is activated, which on a
# loaded machine may come a moment after it is mapped and settled.
reminder_over_full() { [ "$(position_in_stack "$reminder")" -gt "$(position_in_stack "$full")" ]; }
wait_for 200 reminder_over_full
above=$(position_in_stack "$reminder")
below=$(position_in_stack "$full")
[ "$above" -gt "$below" ] && echo "ok: stacked above the full-screen window" \
    || fail "reminder at $above in the stack, full-screen window at $below: $(stacking)"

# On screen: the reminder's own face, not the full-screen green, and a red heading.
read -r rx ry rw rh < <(frame_geometry "$reminder")
shot="$profile/reminder.png"
screenshot "$shot"
[ -n "$shots" ] && cp "$shot" "$shots/reminder-over-fullscreen.png"
check "reminder window height is 2390 twips" "$rh" 159
[ "$(pixel "$shot" $((rx + rw / 2)) $((ry + rh - 5)))" != "0,128,0" ] \
    && echo "ok: reminder drawn over the full-screen window" || fail "full-screen green where the reminder is"
red=$(convert "$shot" -crop "$((rw - 16))x14+$((rx + 8))+$((ry + 3))" +repage txt: | grep -c '#E60000')
[ "$red" -gt 40 ] && echo "ok: heading in red ($red pixels)" || fail "heading red pixels: $red"
# "Today is: M/D/YYYY, H:MM:SS PM" in bold reaches well across the window.
rightmost=$(convert "$shot" -crop "$((rw - 16))x14+$((rx + 8))+$((ry + 3))" +repage txt: \
    | awk -F'[,:]' '/#E60000/ { if ($1 > m) m = $1 } END { print m + 0 }')
[ "$rightmost" -gt 120 ] && echo "ok: heading holds the date and time (${rightmost} px wide)" \
    || fail "heading only ${rightmost} px wide"
# The record goes at the program's next commit after the window shows.
record_gone() { ! grep -A2 '^\[Times\]' "$store" | grep -q ', 001'; }
wait_for 200 record_gone && echo "ok: record removed" || fail "record still stored"

# --- Esc closes it
xdotool key Escape
gone=1
for _ in $(seq 400); do
    xdotool search --onlyvisible --name '^Note$' >/dev/null 2>&1 || { gone=0; break; }
    sleep 0.05
done
check "Esc closes the reminder" "$gone" 0
kill -0 "$quillet_pid" 2>/dev/null && echo "ok: the bar runs on" || fail "the program ended"
grep -q '^001=Stand up and stretch$' "$store" && echo "ok: the note stays" || fail "note lost"

kill "$fullscreen_pid" 2>/dev/null
stop_quillet
finish
