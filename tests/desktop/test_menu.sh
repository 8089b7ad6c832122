# SPDX-License-Identifier: GPL-3.0-or-later
# A right-click on an empty part of the bar opens the bar menu to the left of the pointer, its
# right edge at the pointer, with "Exit" drawn bold; a right-click on a panel opens the note menu.
source "$(dirname "$0")/lib.sh"

new_profile
cat > "$store" <<'INI'
[Notes]
001=first
[Options]
Visible=True
Descend=False
INI
start_quillet
id=$(wait_window Notes) || { fail "no bar window"; cat "$profile/quillet.log"; finish; }
settle "$id"
read -r cx cy < <(client_origin "$id")

# Below the strip (one panel: 605 twips, about 40 px) lies bare mainpic.
px=$((cx + 20)); py=$((cy + 100))
xdotool mousemove "$px" "$py" click 3
read -r menu mx my mw mh < <(wait_popup) || { fail "no menu after a right-click on the bar"; finish; }
check "bar menu's right edge at the pointer" "$((mx + mw))" "$px"
check "bar menu's top at the pointer" "$my" "$py"
shot="$profile/menu.png"
screenshot "$shot"
keep_shot "$shot" menu.png
# Nine rows, four of them separators: a tall menu; the note menu below has four rows.
barHeight=$mh
xdotool key Escape
no_popup() { [ -z "$(popups)" ]; }
wait_for 300 no_popup
check "menu closed by Escape" "$(popups | wc -l)" 0

# A right-click on the panel opens the note menu the same way.
px=$((cx + 20)); py=$((cy + 28))
xdotool mousemove "$px" "$py" click 3
read -r menu mx my mw mh < <(wait_popup) || { fail "no menu after a right-click on a panel"; finish; }
check "note menu's right edge at the pointer" "$((mx + mw))" "$px"
[ "$mh" -lt "$barHeight" ] && echo "ok: the note menu is the short one" || fail "note menu $mh high, bar menu $barHeight"
xdotool key Escape
stop_quillet
finish
