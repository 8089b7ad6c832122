# SPDX-License-Identifier: GPL-3.0-or-later
# A locked note on the real desktop: a click on its panel opens the password prompt in the
# middle of the screen, without a title bar and out of the taskbar; a wrong password typed is
# refused with a message and a fresh prompt; the right one opens the note in the read view.
# Needs the bar's panel click handler.
source "$(dirname "$0")/lib.sh"
new_profile
seed_locked_store "sesame" "The safe code is 4711"
cp "$store" "$profile/before.ini"
start_quillet
id=$(wait_window Notes) || { fail "no bar window"; cat "$profile/quillet.log"; finish; }
if type wait_still >/dev/null 2>&1; then wait_still "$id"; else settle "$id"; fi
sleep 0.5
read -r cx cy < <(xwininfo -id "$id" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}')
read -r sw sh < <(xdpyinfo | awk '/dimensions:/{split($2,a,"x"); print a[1], a[2]}')

# Panel 2 of the strip: its top is 610 twips; click its middle.
xdotool mousemove $((cx + 25)) $((cy + (610 + 7) / 15 + 8)) click 1
prompt=$(wait_window Password) || { fail "no password prompt after a click on the locked panel"; finish; }
settle "$prompt"
read -r px py pw ph < <(frame_geometry "$prompt")
check "prompt is 2175 x 1480 twips" "$pw x $ph" "145 x 99"
# Centred to the pixel: the twips are rounded once, at the window's edge.
near() { local d=$(($1 - $2)); [ "${d#-}" -le 1 ]; }
near "$((px + pw / 2))" "$((sw / 2))" && echo "ok: prompt centred across" \
    || fail "prompt not centred across: left $px of $sw"
near "$((py + ph / 2))" "$((sh / 2))" && echo "ok: prompt centred down" \
    || fail "prompt not centred down: top $py of $sh"
extents=$(xprop -id "$prompt" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
check "no title bar or frame of the window manager" "${extents:-0,0,0,0}" "0,0,0,0"
[[ "$(net_wm_state "$prompt")" == *_NET_WM_STATE_SKIP_TASKBAR* ]] \
    && echo "ok: prompt out of the taskbar" || fail "prompt in the taskbar: $(net_wm_state "$prompt")"
screenshot "$profile/prompt.png"
keep_shot "$profile/prompt.png" password-prompt.png

# Typed keys go to the window with the focus: the prompt must have it first.
wait_for 300 has_focus "$prompt" || fail "the prompt does not have the keyboard"
xdotool type --delay 30 "wrong"
xdotool key Return
box=$(wait_window "Quillet v1.0") || { fail "no message after a wrong password"; finish; }
sleep 0.3
xdotool search --onlyvisible --name '^Password$' >/dev/null 2>&1 \
    && fail "prompt still open beside the message" || echo "ok: prompt closed before the message"
xdotool windowactivate --sync "$box" 2>/dev/null
xdotool key Return
prompt=$(wait_window Password) || { fail "no fresh prompt after the message"; finish; }
settle "$prompt"
wait_for 300 has_focus "$prompt" || fail "the fresh prompt does not have the keyboard"
xdotool type --delay 30 "sesame"
xdotool key Return
note=$(wait_window Note) || { fail "no read view after the right password"; finish; }
settle "$note"
read -r nx ny nw nh < <(frame_geometry "$note")
check "read view is 2380 twips high" "$nh" 159
shot="$profile/read.png"
# The text area (120, 240, 3675 x 1455 twips) holds black letters on the face colour.
text_dark() { convert "$shot" -crop "245x97+$((nx + 8))+$((ny + 16))" +repage -threshold 30% -negate \
    -format '%[fx:int(mean*w*h)]' info:; }
text_shown() { [ "$(text_dark)" -gt 40 ]; }
wait_shot "$shot" text_shown
keep_shot "$shot" password-read.png
dark=$(text_dark)
[ "${dark:-0}" -gt 40 ] && echo "ok: the note's text shows in the read view ($dark dark pixels)" \
    || fail "no text in the read view ($dark dark pixels)"
stop_quillet
cmp -s "$store" "$profile/before.ini" && echo "ok: reading stored nothing" || {
    # Start-up writes its own counters; the note's records must be as they were.
    grep -q "^002=$verifier\$" "$store" && grep -qF "002=$sealed" "$store" \
        && echo "ok: the locked note's records unchanged" || fail "locked note changed in the store"
}
grep -qF "code is 4711" "$store" && fail "the text is readable in the store" || echo "ok: text sealed in the store"
finish
