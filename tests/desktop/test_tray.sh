# SPDX-License-Identifier: GPL-3.0-or-later
# Hiding into the notification area and coming back: the tray icon, its menu, the stored
# visibility, and one icon however often the bar hides.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/traylib.sh"

# Every wait below is bounded for a fault, not timed: on a loaded machine the slide back and the
# commit after it may take seconds.

# --- a start with "Visible" "False" shows only the icon
start_hidden
wait_for 200 tray_icon || { fail "no tray icon"; cat "$profile/quillet.log"; finish; }
sleep 0.5
bar_hidden && echo "ok: a hidden start shows no bar" || fail "the bar is on screen"
check "one icon" "$(tray_icons)" 1

# --- only a right-button press opens the tray menu, right edge at the pointer, "Show me" bold
press_icon 1
sleep 0.5
popup_menu >/dev/null && fail "a left click opened a menu" || echo "ok: a left click does nothing"
press_icon 3
menu=$(wait_for 600 popup_menu && popup_menu) || { fail "no tray menu"; finish; }
read -r mx my mw mh < <(geometry "$menu")
check "menu's right edge at the pointer" "$((mx + mw))" "$icon_x"
shot="$profile/traymenu.png"
# "Show me" is drawn bold: per letter its line has far more dark pixels than the plain "Exit".
dark() { convert "$shot" -crop "$((mw - 4))x14+$((mx + 2))+$1" +repage -threshold 50% -negate \
    -format '%[fx:int(mean*w*h)]' info:; }
# The menu is mapped before it is painted.
menu_painted() { [ "$(dark $((my + 4)))" -gt 0 ] && [ "$(dark $((my + mh - 18)))" -gt 0 ]; }
wait_shot "$shot" menu_painted
keep_shot "$shot" tray-menu.png
show_dark=$(dark $((my + 4)))
exit_dark=$(dark $((my + mh - 18)))
[ $((show_dark * 4 * 10)) -gt $((exit_dark * 7 * 13)) ] \
    && echo "ok: \"Show me\" bold ($show_dark dark pixels for 7 letters, \"Exit\" $exit_dark for 4)" \
    || fail "\"Show me\" not bold: $show_dark vs $exit_dark"

# --- "Show me" brings the bar back and keeps the one icon
xdotool mousemove $((mx + mw / 2)) $((my + 10)) click 1
id=$(wait_window Notes) || { fail "\"Show me\" brought no bar"; finish; }
settle "$id"
state=$(net_wm_state "$id")
[[ "$state" == *_NET_WM_STATE_SKIP_TASKBAR* ]] && echo "ok: still out of the taskbar" || fail "state: $state"
wait_for 600 stored Visible True && echo "ok: Visible is True" || fail "Visible: $(grep Visible "$store")"
check "one icon after showing" "$(tray_icons)" 1

# --- "Hide me" from the bar's menu, where the bar already has one
if open_bar_menu "$id"; then
    # New, Delete All, About, Exit, Hide me: the fifth item that takes the keyboard.
    xdotool key Down Down Down Down Down Return
    wait_for 100 bar_hidden && echo "ok: \"Hide me\" hides the bar" || fail "bar still shown"
    wait_for 600 stored Visible False && echo "ok: Visible is False" || fail "Visible not False"
    check "one icon after hiding again" "$(tray_icons)" 1
    press_icon 3
    menu=$(wait_for 600 popup_menu && popup_menu)
    read -r mx my mw mh < <(geometry "$menu")
    xdotool mousemove $((mx + mw / 2)) $((my + 10)) click 1
    id=$(wait_window Notes) || fail "no bar after the second \"Show me\""
else
    echo "skip: the bar has no popup menu yet; \"Hide me\" is covered by the hidden start"
fi

# --- the About dialog and the statistics frame, opened from the bar's menu where it has one
if open_bar_menu "$id"; then
    # New, Delete All, About: the submenu's first item is "About Me".
    xdotool key Down Down Down Right Return
    about=$(wait_window "About Quillet") || fail "no About dialog"
    settle "$about"
    about_on_top() { [[ "$(net_wm_state "$about")" == *_NET_WM_STATE_ABOVE* ]]; }
    wait_for 200 about_on_top && echo "ok: About stays on top" || fail "About not on top"
    read -r ax ay < <(xwininfo -id "$about" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}')
    shot="$profile/about.png"
    logo() { convert "$shot" -crop "$3x20+$((ax + $1))+$((ay + 8))" +repage -unique-colors txt: | grep -c "$2"; }
    logo_shown() { [ "$(logo 40 '#0000FF' 30) $(logo 72 '#FF0000' 60)" == "1 1" ]; }
    wait_shot "$shot" logo_shown
    keep_shot "$shot" tray-about.png
    check "logo begins in blue" "$(logo 40 '#0000FF' 30)" 1
    check "logo ends in red" "$(logo 72 '#FF0000' 60)" 1
    open_bar_menu "$id" || fail "no bar menu"
    xdotool key Down Down Down Right Down Return
    shot="$profile/statistics.png"
    # The frame's three lines at 720, 1200 and 1680 twips below its top (480 twips down).
    line() { pixel "$shot" $((ax + 8 + 100)) $((ay + (480 + $1) / 15)); }
    lines_shown() { [ "$(line 720) $(line 1200) $(line 1680)" == "0,0,0 0,0,0 0,0,0" ]; }
    wait_shot "$shot" lines_shown
    keep_shot "$shot" tray-statistics.png
    for y in 720 1200 1680; do
        check "statistics line at $y twips" "$(line "$y")" "0,0,0"
    done
    xdotool key Return
    wait_for 600 bash -c '! xdotool search --onlyvisible --name "^About Quillet\$" | grep -q .' \
        && echo "ok: Enter closes the About dialog" || fail "About still open"
else
    echo "skip: the bar has no popup menu yet; About and statistics are checked offscreen"
fi

# --- "Exit" in the tray menu ends the program
press_icon 3
menu=$(wait_for 600 popup_menu && popup_menu) || { fail "no tray menu"; finish; }
read -r mx my mw mh < <(geometry "$menu")
xdotool mousemove $((mx + mw / 2)) $((my + mh - 10)) click 1
for _ in $(seq 600); do kill -0 "$quillet_pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$quillet_pid" 2>/dev/null && { fail "still running after Exit"; stop_quillet; } \
    || echo "ok: Exit in the tray menu ends the program"
finish
