# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for the notification-area tests: the program's tray icon, its popup menus, the store.

# Windows of the program titled "Quillet" that are on screen (tray icon and popup menus).
quillet_popups() {
    xdotool search --onlyvisible --class quillet 2>/dev/null | while read -r w; do
        [ "$(xdotool getwindowname "$w" 2>/dev/null)" == "Quillet" ] && echo "$w"
    done
}

# "x y w h" of a window, for windows without a frame.
geometry() {
    xdotool getwindowgeometry --shell "$1" |
        awk -F= '{v[$1]=$2} END{print v["X"], v["Y"], v["WIDTH"], v["HEIGHT"]}'
}

tray_icons() {
    local n=0 w
    for w in $(quillet_popups); do
        read -r _ _ gw gh < <(geometry "$w")
        [ "$gw" -le 32 ] && [ "$gh" -le 32 ] && n=$((n + 1))
    done
    echo "$n"
}

tray_icon() {
    local w
    for w in $(quillet_popups); do
        read -r _ _ gw gh < <(geometry "$w")
        [ "$gw" -le 32 ] && [ "$gh" -le 32 ] && { echo "$w"; return 0; }
    done
    return 1
}

# The popup menu on screen, if any: the program's one untitled window larger than an icon.
popup_menu() {
    local w
    for w in $(quillet_popups); do
        read -r _ _ gw _ < <(geometry "$w")
        [ "$gw" -gt 32 ] && { echo "$w"; return 0; }
    done
    return 1
}

bar_shown() { [ -n "$(xdotool search --onlyvisible --name '^Notes$' 2>/dev/null)" ]; }
bar_hidden() { ! bar_shown; }
stored() { grep -q "^$1=$2\$" "$store"; }

# Presses a mouse button on the middle of the tray icon.
press_icon() {
    local icon x y w h
    icon=$(tray_icon) || return 1
    read -r x y w h < <(geometry "$icon")
    icon_x=$((x + w / 2)) icon_y=$((y + h / 2))
    xdotool mousemove "$icon_x" "$icon_y"
    sleep 0.1
    xdotool click "$1"
}

# Opens the bar's own popup menu with a right-click on the bar, where the bar has one.
open_bar_menu() {
    local id=$1 x y w h
    read -r x y w h < <(geometry "$id")
    xdotool mousemove $((x + w / 2)) $((y + h - 40))
    sleep 0.1
    xdotool click 3
    wait_for 20 popup_menu
}

# A fresh profile whose store holds one note and the bar left hidden into its icon, and the
# program started on it.
start_hidden() {
    new_profile
    cat >"$store" <<'INI'
[Notes]
001=Milk
[Options]
Visible=False
INI
    start_quillet
}
