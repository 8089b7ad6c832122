# SPDX-License-Identifier: GPL-3.0-or-later
# What a screen reader reads of the real program over AT-SPI: every panel named after its note
# (a locked note says "locked", never its text) with a press action that reads it, the arrows
# named, the read view's, the editor's and the prompt's fields labelled; the emoji caption whole
# in the panel's description; and in every tested locale the editor's date and time shown whole
# inside their fields (the extents of their first and last characters).
source "$(dirname "$0")/lib.sh"
: "${QUILLET_SEALNOTE:?QUILLET_SEALNOTE must name the note sealing helper}"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
shots=${QUILLET_SHOT_DIR:-}
atspi() { /usr/bin/python3 "$(dirname "$0")/atspi.py" "$@"; }
has_line() { # what, pattern (grep -E) in the last dump
    grep -qE "$2" "$profile/tree.txt" && echo "ok: $1" || fail "$1: no line matching '$2'"
}
dump() { atspi dump >"$profile/tree.txt" 2>"$profile/atspi.log" || { fail "no tree: $(cat "$profile/atspi.log")"; finish; }; }
wait_gone() {
    for _ in $(seq 400); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.05
    done
    return 1
}
new_note_by_keyboard() {
    xdotool windowactivate --sync "$bar" 2>/dev/null
    xdotool key shift+F10
    wait_popup >/dev/null || { fail "no bar menu"; finish; }
    xdotool key Return
    editor=$(wait_window Note) || { fail "no editor after New"; finish; }
    settle "$editor"
}

new_profile
{ read -r verifier; read -r sealed; } < <("$QUILLET_SEALNOTE" "sesame" "The safe code is 4711")
tomorrow=$(date -d tomorrow +%-m/%-d/%Y)
{
    printf '%s\n' "[Notes]" "001=Buy milk" "002=Call the dentist" "003=$sealed" "004=abcde😀"
    for n in $(seq 5 40); do printf '%03d=note %d\n' "$n" "$n"; done
    printf '%s\n' "[Times]" "000=" "001=$tomorrow 10:00:00, 002" "[Options]" "003=$verifier" "Visible=True"
} >"$store"
LC_ALL=en_US.UTF-8 ASAN_OPTIONS=detect_leaks=0 "$QUILLET_BIN" >"$profile/quillet.log" 2>&1 &
quillet_pid=$!
export QUILLET_ATSPI_PID=$quillet_pid
bar=$(wait_window Notes) || { fail "no bar window"; cat "$profile/quillet.log"; finish; }
wait_still "$bar"

dump
has_line "plain panel named" $'^push button\tNote 1: Buy milk\t'
has_line "reminder panel named" $'^push button\tNote 2: Call the dentist, reminder\t'
has_line "locked panel says locked" $'^push button\tNote 3: locked\tLocked\t'
has_line "panels can be pressed and have a menu" $'^push button\tNote 1: Buy milk\t[^\t]*\tPress,ShowMenu'
has_line "the emoji caption whole in the description" $'^push button\tNote 4: abcde😀\tabcde😀\t'
has_line "up arrow named" $'^push button\tScroll up\t'
has_line "down arrow named" $'^push button\tScroll down\t'
grep -q "safe code" "$profile/tree.txt" && fail "the locked note's text is readable" || echo "ok: nothing of the locked text"
unnamed=$(awk -F'\t' '$1 ~ /^(push button|check box|text|password text|toggle button)$/ && $2 == ""' "$profile/tree.txt")
[ -z "$unnamed" ] && echo "ok: every control is named" || fail "unnamed controls: $unnamed"

# --- "Press" on panel 1 reads it; the read view's text is labelled
atspi do "Note 1: Buy milk" Press
note=$(wait_window Note) || { fail "Press did not open the read view"; finish; }
settle "$note"
dump
has_line "the read view's text is labelled" $'^text\tNote text\t[^\t]*\t[^\t]*\t[^\t]*\tBuy milk'
atspi do Close Press
wait_gone Note || fail "the read view stayed open"

# --- the password prompt of note 3: its field labelled
atspi do "Note 3: locked" Press
prompt=$(wait_window Password) || { fail "Press on the locked panel asked no password"; finish; }
dump
has_line "the prompt's field is labelled" $'^password text\tPassword\t'
atspi do Cancel Press
wait_gone Password || fail "the prompt stayed open"

# --- the editor: every field labelled
new_note_by_keyboard
dump
for name in "Note text" "Reminder time" "Reminder date" "Password" "Confirm Password"; do
    has_line "editor field '$name' labelled" $'^(text|password text)\t'"$name"$'\t'
done
stop_quillet

# --- every tested locale: the date and time the editor fills in show whole in their fields.
# The German editor reads out German names.
for locale in C en_US de_DE en_GB ja_JP; do
    toggle="Get this Message at:" fields=("Reminder time" "Reminder date")
    if [ "$locale" = de_DE ]; then
        toggle="Erinnern am:" fields=("Erinnerungszeit" "Erinnerungsdatum")
    fi
    new_profile
    printf '%s\n' "[Notes]" "[Times]" "000=" "[Options]" "Visible=True" >"$store"
    LC_ALL=$locale.UTF-8 LANG=$locale.UTF-8 ASAN_OPTIONS=detect_leaks=0 "$QUILLET_BIN" >"$profile/quillet.log" 2>&1 &
    quillet_pid=$!
    export QUILLET_ATSPI_PID=$quillet_pid
    bar=$(wait_window Notes) || { fail "$locale: no bar"; finish; }
    wait_still "$bar"
    new_note_by_keyboard
    atspi do "$toggle" Toggle || fail "$locale: no check box named '$toggle'"
    # The tick fills in both fields and enables them.
    for field in "${fields[@]}"; do
        atspi wait "$field" enabled || fail "$locale: $field not enabled by the tick"
    done
    for field in "${fields[@]}"; do
        read -r fx fy fw fh ax ay aw ah zx zy zw zh shown < <(atspi chars "$field")
        if [ "${ax:-0}" -ge "$fx" ] && [ "$((zx + zw))" -le "$((fx + fw))" ] && [ -n "$shown" ]; then
            echo "ok: $locale: $field \"$shown\" shows whole"
        else
            fail "$locale: $field \"$shown\" cut: field x $fx-$((fx + fw)), text x $ax-$((zx + zw))"
        fi
    done
    if [ -n "$shots" ]; then
        read -r ex ey ew eh < <(frame_geometry "$editor")
        screenshot "$profile/editor.png"
        convert "$profile/editor.png" -crop "${ew}x${eh}+${ex}+${ey}" +repage "$shots/editor-$locale.png"
    fi
    stop_quillet
done
finish
