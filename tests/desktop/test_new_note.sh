# SPDX-License-Identifier: GPL-3.0-or-later
# A note written in the real editor: "New" from the bar menu, the editor's look in the new-note
# view, typing with the keyboard, "Ok", and the note on the bar and in the store.
source "$(dirname "$0")/lib.sh"

shots=${QUILLET_SHOT_DIR:-}

# Until the bar has stopped moving: its picture the same for three looks in a row.
at_rest() {
    local id=$1 last="" now same=0
    for _ in $(seq 60); do
        now=$(import -window "$id" rgb:- 2>/dev/null | md5sum)
        if [ "$now" == "$last" ]; then
            same=$((same + 1))
            [ "$same" -ge 3 ] && return 0
        else
            same=0
        fi
        last=$now
        sleep 0.25
    done
    return 1
}

# The visible windows of the program other than the bar, newest last.
other_windows() {
    xdotool search --onlyvisible --pid "$quillet_pid" 2>/dev/null | grep -vx "$1"
}

client_origin() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}'; }

new_profile
start_quillet
bar=$(wait_window Notes) || { fail "no bar window"; cat "$profile/quillet.log"; finish; }
settle "$bar"
at_rest "$bar"
read -r bx by < <(client_origin "$bar")

# --- "New" from the menu that a right-click on the empty bar opens
xdotool mousemove $((bx + 25)) $((by + 300)) click 3
menu=""
for _ in $(seq 300); do
    menu=$(other_windows "$bar" | tail -1)
    [ -n "$menu" ] && break
    sleep 0.05
done
[ -n "$menu" ] || { fail "no bar menu after a right-click on the bar"; finish; }
read -r mx my < <(client_origin "$menu")
# "New" is the first item, at the top of the menu.
xdotool mousemove $((mx + 30)) $((my + 10)) click 1
editor=$(wait_window Note) || { fail "no editor after New"; finish; }
settle "$editor"

# --- the window: 3960 x 3495 twips of client in a three-pixel frame, centred, no title bar
read -r ex ey ew eh < <(frame_geometry "$editor")
read -r sw sh < <(xdpyinfo | awk '/dimensions:/{split($2,a,"x"); print a[1], a[2]}')
check "editor width" "$ew" 270
check "editor height" "$eh" 239
check "editor centred across" "$ex" $(((sw - 270) / 2))
check "editor centred down" "$ey" $(((sh * 15 - 3585) / 2 / 15))
state=$(net_wm_state "$editor")
[[ "$state" == *_NET_WM_STATE_ABOVE* ]] && echo "ok: editor kept on top" || fail "editor not on top: $state"
[[ "$state" == *_NET_WM_STATE_SKIP_TASKBAR* ]] && echo "ok: editor out of the taskbar" || fail "editor in the taskbar: $state"
extents=$(xprop -id "$editor" _NET_FRAME_EXTENTS | sed -n 's/.*= //p')
check "no title bar or frame from the window manager" "${extents:-0, 0, 0, 0}" "0, 0, 0, 0"

shot="$profile/new-note.png"
screenshot "$shot"
convert "$shot" -crop "${ew}x${eh}+${ex}+${ey}" +repage "$profile/editor.png"
[ -n "$shots" ] && cp "$profile/editor.png" "$shots/editor-new-note.png"
# Client pixel (x, y) of the editor in the screenshot.
at() { pixel "$profile/editor.png" $(($1 + 3)) $(($2 + 3)); }
face=$(at 200 5)
check "background in the button face" "$face" "$(at 4 120)"
check "text box ground is white" "$(at 100 60)" "255,255,255"
dark=$(at 100 192)
[ "$dark" != "$face" ] && [ "$dark" != "255,255,255" ] && echo "ok: etched line, dark row ($dark)" \
    || fail "etched line, dark row: $dark"
check "etched line, white row" "$(at 100 193)" "255,255,255"
check "below the lines, face again" "$(at 100 195)" "$face"
# The raised frame: light at the top left, the shadow at the bottom right.
check "frame light edge" "$(pixel "$profile/editor.png" 1 1)" "255,255,255"
shadow=$(pixel "$profile/editor.png" $((ew - 1)) $((eh - 1)))
[ "$shadow" != "$face" ] && [ "$shadow" != "255,255,255" ] && echo "ok: frame shadow ($shadow)" \
    || fail "frame shadow: $shadow"

# --- the background drags the window, with the right button as with the left
xdotool mousemove $((ex + 3 + 230)) $((ey + 3 + 6)) mousedown 3 \
    mousemove $((ex + 3 + 250)) $((ey + 3 + 21)) mousemove $((ex + 3 + 270)) $((ey + 3 + 36)) mouseup 3
settle "$editor"
read -r dx dy _ _ < <(frame_geometry "$editor")
check "dragged across" "$((dx - ex))" 40
check "dragged down" "$((dy - ey))" 30
ex=$dx ey=$dy

# --- type a note and press "Ok"
xdotool type --delay 20 "Buy milk"
xdotool key Return
xdotool type --delay 20 "and bread"
xdotool mousemove $((ex + 3 + 72)) $((ey + 3 + 212)) click 1
for _ in $(seq 400); do
    xdotool search --onlyvisible --name '^Note$' >/dev/null 2>&1 || break
    sleep 0.05
done
xdotool search --onlyvisible --name '^Note$' >/dev/null 2>&1 && fail "editor still open after Ok"
stored=""
for _ in $(seq 400); do
    stored=$(sed -n '/^\[Notes\]/,/^\[/{s/^001=//p}' "$store")
    [ -n "$stored" ] && break
    sleep 0.05
done
check "stored text, line break as CR LF" "$stored" '"Buy milk\r\nand bread"'

# --- the panel: plain style with its caption drawn in the text colour
settle "$bar"
at_rest "$bar"
read -r bx by < <(client_origin "$bar")
shot="$profile/bar.png"
screenshot "$shot"
[ -n "$shots" ] && convert "$shot" -crop "70x80+$bx+$by" +repage "$shots/bar-after-save.png"
top=$(((305 + 7) / 15))
check "panel ground" "$(pixel "$shot" $((bx + 1 + 2 + 44)) $((by + top + 2 + 12)))" "0,0,160"
# Pixels of the caption's text colour (0, 255, 255), allowing for smoothed edges, in a strip of
# the panel's inside.
cyan_in() { # left width
    convert "$shot" -crop "${2}x13+$((bx + 3 + $1))+$((by + top + 2))" +repage \
        -fx '(g > 0.4 && b > 0.7 && r < 0.25) ? 1 : 0' -format '%[fx:round(mean * w * h)]' info:
}
[ "$(cyan_in 0 30)" -gt 20 ] && echo "ok: caption drawn in the note text colour" \
    || fail "caption: $(cyan_in 0 30) text-coloured pixels"
# "Buy mi..." is wider than "Buy": the caption goes on past the first 30 pixels.
[ "$(cyan_in 30 12)" -gt 3 ] && echo "ok: caption goes on past the first word" \
    || fail "caption width: $(cyan_in 30 12) text-coloured pixels past 30 px"
stop_quillet
finish
