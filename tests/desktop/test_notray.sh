# SPDX-License-Identifier: GPL-3.0-or-later
# Without a notification area the bar stays reachable: a start stored as hidden waits a few
# seconds for a tray and then shows the bar.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/traylib.sh"

start_hidden
sleep 1
bar_hidden && echo "ok: waits for a notification area first" || fail "shown at once"
id=$(wait_window Notes) || { fail "the bar never came"; cat "$profile/quillet.log"; finish; }
echo "ok: the bar shows when no notification area appears"
check "no icon" "$(tray_icons)" 0
settle "$id"
state=$(net_wm_state "$id")
[[ "$state" == *_NET_WM_STATE_SKIP_TASKBAR* ]] && echo "ok: out of the taskbar" || fail "state: $state"
sleep 0.3
stored Visible False && echo "ok: the stored choice stays for a start with a tray" || fail "Visible changed"

if open_bar_menu "$id"; then
    # "Hide me" is disabled, so the keyboard passes over it to "Options".
    xdotool key Down Down Down Down Down Return
    sleep 1
    bar_shown && echo "ok: \"Hide me\" does not hide the bar" || fail "the bar was hidden"
    xdotool key Escape Escape
else
    echo "skip: the bar has no popup menu yet; the disabled \"Hide me\" is checked offscreen"
fi
sleep 2
bar_shown && echo "ok: the bar stays" || fail "the bar went away"
stop_quillet
finish
