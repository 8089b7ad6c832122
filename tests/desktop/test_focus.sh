# SPDX-License-Identifier: GPL-3.0-or-later
# The keyboard after a message box and between reminder windows: the window the box came from is
# the active window again, with the focus in the field the check names, so keys typed next land
# there; closing one of two reminder windows leaves the other taking Esc. Enter closes the read
# and reminder views also after a click into their text.
source "$(dirname "$0")/lib.sh"

shots=${QUILLET_SHOT_DIR:-}
active() { xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# //p'; }
# Waits until the active window is the given one; prints what it is at the end.
wait_active() {
    for _ in $(seq 300); do
        [ "$(($(active)))" -eq "$(($1))" ] && break
        sleep 0.05
    done
    echo "$(($(active)))"
}
wait_gone() { # window title
    for _ in $(seq 400); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.05
    done
    return 1
}
# A point of the editor's client area, from its twips, inside the three-pixel frame.
at_twips() { echo "$((ex + 3 + $1 / 15 + 4)) $((ey + 3 + $2 / 15 + 8))"; }
click_twips() { xdotool mousemove $(at_twips "$1" "$2") click 1; sleep 0.2; }

bar_menu() {
    # The user has been working on the bar: it has the keyboard before the right-click. (A
    # right-click on a bar without it has the window manager hand it over at the same moment, and
    # on a loaded machine the hand-over can come after the menu opened and close it again.)
    timeout 30 xdotool windowactivate --sync "$bar" 2>/dev/null
    wait_for 300 is_active "$bar" || fail "the bar did not become the active window"
    xdotool mousemove $((bx + 25)) $((by + 300)) click 3
    wait_popup >/dev/null || fail "no bar menu"
}
new_note() {
    bar_menu
    xdotool key Down Return
    editor=$(wait_window Note) || { fail "no editor after New"; finish; }
    settle "$editor"
    read -r ex ey < <(client_origin "$editor")
}
message_box() { # the text the check must show, for the log
    box=$(wait_window "Quillet v1.0") || { fail "no message: $1"; finish; }
    # Enter is for the box: it must have the keyboard first.
    check "the message is the active window" "$(wait_active "$box")" "$((box))"
    xdotool key Return
    wait_gone "Quillet v1.0" || fail "the message did not close"
}

new_profile
printf '%s\n' "[Notes]" "001=Shopping list" "[Times]" "000=" "[Options]" "Visible=True" >"$store"
LC_ALL=en_US.UTF-8 ASAN_OPTIONS=detect_leaks=0 "$QUILLET_BIN" >"$profile/quillet.log" 2>&1 &
quillet_pid=$!
bar=$(wait_window Notes) || { fail "no bar window"; cat "$profile/quillet.log"; finish; }
wait_still "$bar"
read -r bx by < <(client_origin "$bar")

# --- an invalid date: the editor is active again with the focus in the date field
new_note
xdotool type --delay 20 "Dentist"
click_twips 120 1800 # "Get this Message at:"
click_twips 3000 1800
xdotool key ctrl+a
xdotool type --delay 20 "13/45/2026"
click_twips 360 3000 # "Ok"
message_box "The entered date isn't valid!"
check "active window after the date message" "$(wait_active "$editor")" "$((editor))"
sleep 0.3
tomorrow=$(date -d tomorrow +%-m/%-d/%Y)
# Typed blind: they go wherever the focus is. The date field takes them, Enter moves on to "Ok"
# and a second Enter saves.
xdotool key ctrl+a
xdotool type --delay 20 "$tomorrow"
xdotool key Return Return
wait_gone Note || fail "the editor did not close after the typed date"
# The saved note reaches the file at the program's next commit.
wait_for 200 grep -q "^001=$tomorrow [0-9:]*, 002\$" "$store" && echo "ok: the typed date was stored" \
    || fail "no reminder for $tomorrow: $(tr '\n' ' ' <"$store")"

# --- passwords that do not match: the editor is active again, the focus in the password field
new_note
xdotool type --delay 20 "Safe code"
click_twips 120 2160 # "Open only with Password:" moves the focus to the password field
xdotool type --delay 20 "abc"
xdotool key Return
xdotool type --delay 20 "abd"
xdotool key Return Return
message_box "Entered password does not match!"
check "active window after the password message" "$(wait_active "$editor")" "$((editor))"
sleep 0.3
[ -n "$shots" ] && screenshot "$shots/focus-after-message.png"
xdotool key ctrl+a
xdotool type --delay 20 "abc"
xdotool key Return ctrl+a
xdotool type --delay 20 "abc"
xdotool key Return Return
wait_gone Note || fail "the editor did not close after the typed passwords"
locked_3() { sed -n '/^\[Options\]/,/^\[/p' "$store" | grep -q '^003=.\+'; }
wait_for 200 locked_3 && echo "ok: note 3 locked with the typed password" \
    || fail "note 3 not locked: $(sed -n '/^\[Options\]/,/^\[/p' "$store" | tr '\n' ' ')"

# --- "Delete All" answered No: the bar is the active window again
bar_menu
xdotool key Down Down Return
box=$(wait_window "Quillet v1.0") || fail "no question for Delete All"
check "the question is the active window" "$(wait_active "$box")" "$((box))"
xdotool key Escape
wait_gone "Quillet v1.0" || fail "the question did not close"
check "active window after the question" "$(wait_active "$bar")" "$((bar))"

# --- the read view: a click into the text, then Enter closes it
xdotool mousemove $((bx + 25)) $((by + 305 / 15 + 8)) click 1
note=$(wait_window Note) || fail "no read view"
settle "$note"
read -r ex ey < <(client_origin "$note")
click_twips 600 600
xdotool key Return
wait_gone Note && echo "ok: Enter in the text closes the read view" || fail "read view still open after Enter"
stop_quillet

# --- two reminders due in the same second
new_profile
due=$(($(date +%s) + 7))
when="$(date -d "@$due" +%-m/%-d/%Y) $(date -d "@$due" +%H:%M:%S)"
printf '%s\n' "[Notes]" "001=First reminder" "002=Second reminder" "[Times]" "000=" \
    "001=$when, 001" "002=$when, 002" "[Options]" "Visible=True" >"$store"
LC_ALL=en_US.UTF-8 ASAN_OPTIONS=detect_leaks=0 "$QUILLET_BIN" >"$profile/quillet.log" 2>&1 &
quillet_pid=$!
bar=$(wait_window Notes) || { fail "no bar window"; finish; }
reminders=""
for _ in $(seq 300); do
    reminders=$(xdotool search --onlyvisible --name '^Note$' 2>/dev/null)
    [ "$(echo "$reminders" | grep -c .)" -ge 2 ] && break
    sleep 0.05
done
check "reminder windows open" "$(echo "$reminders" | grep -c .)" 2
a_reminder_active() { echo "$reminders" | grep -qx "$(($(active)))"; }
wait_for 300 a_reminder_active
first=$(($(active)))
echo "$reminders" | grep -qx "$first" && echo "ok: a reminder window is active" \
    || fail "active window $first is not a reminder"
xdotool key Escape
one_reminder() { [ "$(xdotool search --onlyvisible --name '^Note$' 2>/dev/null | grep -c .)" == 1 ]; }
wait_for 300 one_reminder
left=$(xdotool search --onlyvisible --name '^Note$' 2>/dev/null)
check "one reminder left after Esc" "$(echo "$left" | grep -c .)" 1
check "the other reminder is the active window" "$(wait_active "$left")" "$((left))"
# Enter after a click into its text closes it too.
read -r ex ey < <(client_origin "$left")
click_twips 600 600
xdotool key Return
wait_gone Note && echo "ok: the second reminder closed with the keyboard" \
    || fail "the second reminder stays open"
stop_quillet
finish
