# SPDX-License-Identifier: GPL-3.0-or-later
# A notification area that comes after the bar and goes again: the bar learns of both from the
# X server's events (the host's MANAGER message, its window destroyed), with nothing polled.
# The session has no tray; this script starts and stops trayer itself.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/traylib.sh"

start_trayer() {
    trayer --edge bottom --align left --widthtype pixel --width 200 --heighttype pixel --height 24 \
        --SetDockType true --transparent false >>"$profile/trayer.log" 2>&1 &
    trayer_pid=$!
    wait_for 100 bash -c "xprop -root 2>/dev/null | grep -q _NET_SYSTEM_TRAY || xwininfo -root -tree | grep -qi trayer"
}
stop_trayer() {
    kill "$trayer_pid" 2>/dev/null
    wait "$trayer_pid" 2>/dev/null
}

start_hidden
sleep 1
bar_hidden && echo "ok: a hidden start waits for a notification area" || fail "shown at once"

# --- a host that comes within the wait takes the icon, and the bar stays hidden
start_trayer || { fail "trayer did not start"; finish; }
wait_for 100 tray_icon && echo "ok: the icon docks into the new notification area" \
    || fail "no icon in the new notification area"
sleep 6 # past the bar's five-second wait
bar_hidden && echo "ok: the bar stays hidden once a notification area came" \
    || fail "the bar came back although a notification area is there"
check "one icon" "$(tray_icons)" 1

# --- the host goes: the hidden bar comes back on screen after its wait
stop_trayer
id=$(wait_window Notes) || { fail "the bar did not come back when the notification area went"; finish; }
echo "ok: the bar comes back when the notification area goes"
settle "$id"

# --- a host that comes while the bar is shown makes "Hide me" work again
start_trayer || { fail "trayer did not start again"; finish; }
# Docked means the bar has heard of the host; only then is "Hide me" to be enabled.
wait_for 100 tray_icon || fail "no icon in the notification area that came back"
if open_bar_menu "$id"; then
    # New, Delete All, About, Exit, Hide me: the fifth item, now enabled.
    xdotool key Down Down Down Down Down Return
    wait_for 100 bar_hidden && echo "ok: \"Hide me\" hides the bar into the new notification area" \
        || fail "\"Hide me\" did not hide the bar"
    wait_for 100 tray_icon && echo "ok: the icon is there" || fail "no icon after \"Hide me\""
else
    fail "no bar menu"
fi
stop_quillet
stop_trayer
finish
