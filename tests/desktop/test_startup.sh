# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a real desktop: where the bar hangs, how it stays out of the taskbar, what
# its panels look like on screen, and that a second start leaves everything alone.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/desklib.sh"

# --- first start on an empty store
new_profile
start_quillet
id=$(wait_window Notes) || { fail "no bar window"; cat "$profile/quillet.log"; finish; }
# On a loaded machine the program sizes its window a second time once it knows the frame, and
# may get to it only after the window manager has been still for a while: the bar has its place
# when it rests at the screen's right edge.
settle_placed "$id" || fail "the bar never came to rest"
wait_still "$id" || fail "the bar never came to rest at the right edge"
read -r x y w h < <(frame_geometry "$id")
read -r sw sh < <(xdpyinfo | awk '/dimensions:/{split($2,a,"x"); print a[1], a[2]}')
check "outer width is 870 twips" "$w" 58
check "outer height is the screen height less 420 twips" "$h" $((sh - 28))
check "outer right edge on the screen edge" "$((x + w))" "$sw"
check "hangs from the top" "$y" 0
state=$(net_wm_state "$id")
[[ "$state" == *_NET_WM_STATE_SKIP_TASKBAR* ]] && echo "ok: out of the taskbar" || fail "no SKIP_TASKBAR: $state"
check "caption" "$(xdotool getwindowname "$id")" "Notes"
# What the first start writes reaches the file at the program's next commit.
wait_for 200 grep -q '^SCount=1$' "$store" && echo "ok: first start counted" || fail "SCount: $(cat "$store")"
wait_for 200 grep -q '^000=$' "$store" && echo "ok: placeholder record" || fail "no placeholder record"
wait_for 200 grep -q '^Datum=.' "$store" && echo "ok: first-use date" || fail "no Datum"

# --- the bar has no taskbar button, so a minimize by the window manager must not strand it
normal() { xprop -id "$id" WM_STATE | grep -q 'window state: Normal' && bar_viewable; }
bar_viewable() { xwininfo -id "$id" | grep -q IsViewable; }
record_moves
frame=$(frame_of "$id")
mark_moves minimize
xdotool windowminimize "$id"
if xprop -id "$id" _NET_WM_ALLOWED_ACTIONS | grep -q _NET_WM_ACTION_MINIMIZE; then
    wait_for 200 frame_unmapped "$frame" minimize || fail "the window manager did not minimize the bar"
    wait_for 200 normal && echo "ok: a minimized bar comes back" \
        || fail "the bar stayed minimized: $(xprop -id "$id" WM_STATE | tr '\n' ' ')"
else
    # The bar asks for a close box only: the window manager offers no minimize and refuses one.
    normal && echo "ok: the bar cannot be minimized" \
        || fail "the bar was minimized: $(xprop -id "$id" WM_STATE | tr '\n' ' ')"
fi

# --- a second start exits at once and leaves the store byte for byte
cp "$store" "$profile/before.ini"
# The bound is for a start that hangs; a loaded machine takes its time.
timeout 60 env ASAN_OPTIONS=detect_leaks=0 "$QUILLET_BIN" >/dev/null 2>&1
check "second start exits at once, successfully" "$?" 0
cmp -s "$store" "$profile/before.ini" && echo "ok: store untouched by the second start" || fail "store changed"
check "still one bar" "$(xdotool search --onlyvisible --name '^Notes$' | wc -l)" 1

# --- the built-in tile shows below the panels: a pale lettered name on white
shot="$profile/empty.png"
read -r cx cy < <(xwininfo -id "$id" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}')
tile_colours() { convert "$shot" -crop "40x300+$cx+$((cy + 100))" +repage -unique-colors txt: | grep -oE 'srgb\([0-9,]+\)|#[0-9A-F]{6}' | sort -u | tr '\n' ' '; }
tile_shown() {
    colours=$(tile_colours)
    [[ "$colours" == *"#FFFFFF"* && "$colours" == *"#8CC6FF"* && "$colours" == *"#FFBDBD"* ]]
}
# The bar has just come back from the minimize: it paints again when it next gets the processor.
wait_shot "$shot" tile_shown && echo "ok: built-in tile behind the panels" || fail "tile colours: $(tile_colours)"
stop_quillet

# --- one note of each style, painted on screen
seal_note "pw" "secret"
cat > "$store" <<INI
[Notes]
001=Dentist
002=Dinner
003=$sealed
[Times]
000=
001=12/24/2099 18:30:00, 002
[Options]
003=$verifier
Visible=True
INI
start_quillet
id=$(wait_window Notes) || { fail "no bar window"; finish; }
settle_placed "$id" || fail "the bar never came to rest"
wait_still "$id" || fail "the bar kept moving"
read -r cx cy < <(xwininfo -id "$id" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}')
shot="$profile/styles.png"
# Panel n's top is 305 n twips; its inside starts 2 px in. Pixel (44, 12) of the inside is the
# panel's ground in every style (right of the caption, below the pictures' artwork).
ground() { pixel "$shot" $((cx + 1 + 2 + 44)) $((cy + (305 * $1 + 7) / 15 + 2 + 12)); }
painted() { [ "$(ground 1) $(ground 2) $(ground 3)" == "0,0,160 0,0,255 255,0,0" ]; }
wait_shot "$shot" painted
keep_shot "$shot" startup-styles.png
check "plain panel ground" "$(ground 1)" "0,0,160"
check "reminder panel ground" "$(ground 2)" "0,0,255"
check "locked panel ground" "$(ground 3)" "255,0,0"
top=$(( (305 * 3 + 7) / 15 ))
keycols=$(convert "$shot" -crop "45x13+$((cx + 3))+$((cy + top + 2))" +repage -unique-colors txt: | grep -c '#FFFF00')
check "locked panel shows the yellow key" "$keycols" 1
top=$(( (305 * 2 + 7) / 15 ))
clockcols=$(convert "$shot" -crop "18x13+$((cx + 3 + 27))+$((cy + top + 2))" +repage -unique-colors txt: | grep -c '#FFFFFF')
check "reminder panel shows the white clock face" "$clockcols" 1
stop_quillet
finish
