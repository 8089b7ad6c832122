# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for the tests of the desktops people have (the settings of xsession.sh).

# The work area of the first workspace: "x y width height".
work_area() {
    xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' | awk '{print $1, $2, $3, $4}'
}

# A store of N plain notes, shown at start; "still" for no slide.
seed_notes() {
    local n=$1 still=${2:-}
    {
        echo "[Notes]"
        for i in $(seq 1 "$n"); do printf '%03d=note %d\n' "$i" "$i"; done
        echo "[Times]"
        echo "000="
        echo "[Options]"
        echo "Visible=True"
        [ -n "$still" ] && echo "Descend=False"
    } > "$store"
}

# Pixels of one colour (#RRGGBB) inside a rectangle of a screenshot.
count_colour() { # file w h x y colour
    convert "$1" -crop "$2x$3+$4+$5" +repage txt: | grep -c "$6"
}

# Waits until the bar's frame stands at "x y w h"; up to 10 s.
wait_frame() {
    local id=$1 want=$2
    for _ in $(seq 100); do
        [ "$(frame_geometry "$id")" == "$want" ] && return 0
        sleep 0.1
    done
    return 1
}

# Pixels of a button's light grey face (r = g = b, 236 to 253) inside a rectangle; the bar's
# panels, tile and borders have none of them.
count_button_face() { # file w h x y
    convert "$1" -crop "$2x$3+$4+$5" +repage txt: | sed -n 's/.*: (\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3/p' |
        awk '$1 == $2 && $2 == $3 && $1 >= 236 && $1 <= 253 { n++ } END { print n + 0 }'
}

# An arrow button: its black triangle on a light grey face. Prints "black face".
arrow_pixels() { # file x y (top-left of the 56 x 21 area)
    echo "$(count_colour "$1" 56 21 "$2" "$3" '#000000') $(count_button_face "$1" 56 21 "$2" "$3")"
}

# The contrast of the text in a rectangle against its ground, times 10: the ground is the
# commonest colour there, the text the pixel that stands out most from it (a glyph's core).
text_contrast() { # file w h x y
    convert "$1" -crop "$2x$3+$4+$5" +repage txt: |
        sed -n 's/.*: (\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3/p' | awk '
        function lin(c) { c /= 255; return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ^ 2.4 }
        function lum(r, g, b) { return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b) }
        { key = $1 " " $2 " " $3; n[key]++; l[key] = lum($1, $2, $3) }
        END {
            for (k in n) if (n[k] > most) { most = n[k]; ground = k }
            best = 1
            for (k in n) {
                hi = l[k] > l[ground] ? l[k] : l[ground]; lo = l[k] > l[ground] ? l[ground] : l[k]
                r = (hi + 0.05) / (lo + 0.05); if (r > best) best = r
            }
            printf "%d\n", best * 10
        }'
}

# Waits until the window manager has framed the window and nothing of its place, frame or size
# has changed for a second (five looks in a row); up to 15 s. On a loaded machine the program
# sizes its window a second time once it knows the frame, which `settle` can miss.
settle_placed() {
    local id=$1 last="" now same=0
    for _ in $(seq 75); do
        now="$(frame_geometry "$id" 2>/dev/null) $(client_origin "$id" 2>/dev/null) $(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null)"
        if [ "$now" == "$last" ] && [[ "$now" == *"= "* ]]; then
            same=$((same + 1))
            [ "$same" -ge 5 ] && return 0
        else
            same=0
        fi
        last=$now
        sleep 0.2
    done
    return 1
}
