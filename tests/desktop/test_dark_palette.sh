# SPDX-License-Identifier: GPL-3.0-or-later
# Under a dark palette (qt6ct's "darker" scheme) every text keeps its contrast: the About
# dialog's labels on its light ground, the statistics frame's labels and lines on the window
# colour, the reminder heading's red; and the editor's separator is no hard white line.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/desklib.sh"

new_profile
[ -f "$XDG_CONFIG_HOME/qt6ct/qt6ct.conf" ] && echo "ok: the dark scheme is set" || fail "no qt6ct settings"
seed_notes 3 still
start_quillet
id=$(wait_window Notes) || { fail "no bar window"; cat "$profile/quillet.log"; finish; }
settle_placed "$id" || fail "the bar never came to rest"
read -r cx cy < <(client_origin "$id")
menu() {
    xdotool mousemove $((cx + 20)) $((cy + 300)) click 3
    wait_popup >/dev/null || fail "no bar menu"
    sleep 0.2
    xdotool key "$@"
}
shots=${QUILLET_SHOT_DIR:-}
# enough "name" w h x y: the text in that part of a window reads at least 4.5 : 1.
enough() {
    local ratio
    ratio=$(text_contrast "$shot" "$2" "$3" "$4" "$5")
    [ "$ratio" -ge 45 ] && echo "ok: $1 reads at $((ratio / 10)).$((ratio % 10)) : 1" \
        || fail "$1 reads at only $((ratio / 10)).$((ratio % 10)) : 1"
}

# About, About Me: the plain labels (Programming by:, HomePage, Thanks, the closing line).
menu Down Down Down Right Return
about=$(wait_window "About Quillet") || { fail "no About dialog"; finish; }
settle "$about"
read -r ax ay < <(client_origin "$about")
shot="$profile/about.png"
# The dialog is mapped before it is painted: wait for its first label.
labels_shown() { [ "$(text_contrast "$shot" 100 14 $((ax + 48)) $((ay + 32)))" -ge 45 ]; }
wait_shot "$shot" labels_shown
[ -n "$shots" ] && cp "$shot" "$shots/dark-about.png"
ground=$(pixel "$shot" $((ax + 5)) $((ay + 60)))
echo "About's ground: $ground"
enough '"Programming by:"' 100 14 $((ax + 48)) $((ay + 32))
enough '"Quillet HomePage:"' 100 14 $((ax + 48)) $((ay + 64))
enough '"Special Thanks to:"' 100 14 $((ax + 48)) $((ay + 96))
enough "the closing line" 170 28 $((ax + 18)) $((ay + 225))
enough "a link" 100 14 $((ax + 48)) $((ay + 48))

# About, Usage Statistics: the frame over the credits.
menu Down Down Down Right Down Return
# The frame covers the credits: wait until the blue of the links has gone.
shot="$profile/statistics.png"
for _ in $(seq 75); do
    screenshot "$shot"
    [ "$(count_colour "$shot" 100 14 $((ax + 48)) $((ay + 80)) '#0000FF')" -eq 0 ] && break
    sleep 0.2
done
[ -n "$shots" ] && cp "$shot" "$shots/dark-statistics.png"
enough "the days label" 170 26 $((ax + 16)) $((ay + 48))
enough "the starts label" 140 26 $((ax + 16)) $((ay + 80))
enough "the up-time label" 170 26 $((ax + 16)) $((ay + 152))
# The lines between the labels (y 720 twips into the frame: 80 px into the window).
enough "a line of the frame" 40 3 $((ax + 60)) $((ay + 79))
xdotool key Return
sleep 0.5

# New: the editor's etched separator (2880 and 2900 twips, 3 px inside the frame).
menu Down Return
editor=$(wait_window Note) || { fail "no editor"; finish; }
settle "$editor"
read -r ex ey < <(client_origin "$editor")
shot="$profile/editor.png"
face() { pixel "$shot" $((ex + 5)) $((ey + 3 + 185)); }
light_line() { pixel "$shot" $((ex + 3 + 100)) $((ey + 3 + 193)); }
# The editor is mapped before it is painted.
separator_shown() { [ "$(light_line)" != "255,255,255" ] && [ "$(light_line)" != "$(face)" ]; }
wait_shot "$shot" separator_shown
[ -n "$shots" ] && cp "$shot" "$shots/dark-editor.png"
face=$(face)
line2=$(light_line)
echo "editor face $face, light line $line2"
[ "$line2" != "255,255,255" ] && echo "ok: no hard white line" || fail "a white line on a dark editor"
[ "$line2" != "$face" ] && echo "ok: the separator's light line shows" || fail "the light line is gone"
stop_quillet
finish
