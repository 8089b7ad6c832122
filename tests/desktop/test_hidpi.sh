# SPDX-License-Identifier: GPL-3.0-or-later
# A screen that scales: QT_SCALE_FACTOR=2, or Xft.dpi 192 or 144 (xsession.sh). At a ratio of 2
# the pictures are drawn from their double-size versions (only their own colours, finer steps
# than a doubled picture), and the bar's inside reaches the bottom of its window with no strip
# of bare window below it. At 1.5 the panels' sunken borders are alike on every panel.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/desklib.sh"

new_profile
# Note 1 carries a reminder and no text, so nothing is drawn over its clock.
printf '%s\n' "[Notes]" "001=" "002=note 2" "003=note 3" "004=note 4" "[Times]" "000=" \
    "001=12/24/2099 18:30:00, 001" "[Options]" "Visible=True" "Descend=False" > "$store"
start_quillet
id=$(wait_window Notes) || { fail "no bar window"; cat "$profile/quillet.log"; finish; }
settle_placed "$id" || fail "the bar never came to rest"
sleep 1
read -r cx cy < <(client_origin "$id")
read -r x y w h < <(frame_geometry "$id")
cw=$(xwininfo -id "$id" | awk '/Width:/{print $NF}')
ch=$(xwininfo -id "$id" | awk '/Height:/{print $NF}')
echo "frame $x $y ${w}x$h, client ${cw}x$ch at $cx $cy"
shot="$profile/hidpi.png"
screenshot "$shot"
[ -n "${QUILLET_SHOT_DIR:-}" ] && cp "$shot" "$QUILLET_SHOT_DIR/hidpi-${QUILLET_SCALE:-1}-${QUILLET_DPI:-96}.png"
ratio=${QUILLET_SCALE:-$(( ${QUILLET_DPI:-96} * 10 / 96 ))}
[ "$ratio" == 2 ] && ratio=20

if [ "$ratio" == 20 ]; then
    # The clock: panel 1's inside starts at 3, 22 logical pixels; the clock 27 further right.
    area="36x26+$((cx + 60))+$((cy + 44))"
    colours=$(convert "$shot" -crop "$area" +repage -unique-colors txt: | grep -oE '#[0-9A-F]{6}' | sort -u | tr '\n' ' ')
    echo "clock colours: $colours"
    others=$(echo "$colours" | tr ' ' '\n' | grep -vE '^(#0000FF|#000000|#FFFFFF|#808080|)$' | wc -l)
    check "the clock shows only its own colours (no blurred enlargement)" "$others" 0
    # Some 2 x 2 block of device pixels holds two colours: finer than a doubled picture.
    mixed=$(convert "$shot" -crop "$area" +repage txt: | sed -n 's/^\([0-9]*\),\([0-9]*\): .*\(#[0-9A-F]\{6\}\).*/\1 \2 \3/p' |
        awk '{ b = int($1 / 2) "," int($2 / 2); if (b in c && c[b] != $3) m[b] = 1; c[b] = $3 }
             END { n = 0; for (k in m) n++; print n }')
    [ "$mixed" -gt 0 ] && echo "ok: the clock has detail finer than its doubled picture ($mixed blocks)" \
        || fail "the clock is a doubled picture"
    # The bottom two device rows of the client area: mainpic's tile, not the bare window.
    bare=$(count_button_face "$shot" "$cw" 2 "$cx" $((cy + ch - 2)))
    tile=$(count_colour "$shot" "$cw" 4 "$cx" $((cy + ch - 4)) '#FFFFFF')
    [ "$bare" -eq 0 ] && [ "$tile" -gt 0 ] && echo "ok: no strip below mainpic" \
        || fail "a strip of bare window at the bottom: $bare grey, $tile white pixels"
fi

if [ "$ratio" == 15 ]; then
    # Down a column through the panels: each panel's top border is a grey run above a black
    # one, the same thickness on every panel, and nothing black between the panels.
    runs=$(convert "$shot" -crop "1x$ch+$((cx + 45))+$cy" +repage txt: |
        sed -n 's/^0,\([0-9]*\): .*\(#[0-9A-F]\{6\}\).*/\2/p' | uniq -c | awk '{print $2 "x" $1}' | tr '\n' ' ')
    echo "column: $runs"
    grey=$(echo "$runs" | tr ' ' '\n' | grep '^#808080x' | sort -u)
    black=$(echo "$runs" | tr ' ' '\n' | grep -c '^#000000x')
    check "four grey top borders, all of one thickness" "$(echo "$runs" | tr ' ' '\n' | grep -c '^#808080x') $(echo "$grey" | wc -l)" "4 1"
    check "one black line per panel, none between them" "$black" 4
fi
stop_quillet
finish
