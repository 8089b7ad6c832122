# SPDX-License-Identifier: GPL-3.0-or-later
# The real program with its store on a small disk that fills up. A note written then cannot be
# saved; SIGTERM (a logout) keeps it in a private copy in the state folder, and the next start
# tells about it (a message box) without loading it over the store. Then the bar closed while
# the disk is full again asks before it ends, and Retry (the default), once there is room,
# saves the note. The exact words of the messages are checked by tst_disk_faults.
if [ -z "${QUILLET_IN_MOUNT_NAMESPACE:-}" ]; then
    # A mount namespace of its own for the small disk: root may make one directly, other
    # users through a user namespace.
    export QUILLET_IN_MOUNT_NAMESPACE=1
    if unshare -m true 2>/dev/null; then exec unshare -m bash "$0" "$@"; fi
    exec unshare -rm bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"

new_profile
folder="$XDG_CONFIG_HOME/Quillet"
mount -t tmpfs -o size=256k,mode=0700 tmpfs "$folder" || { fail "cannot mount a small disk"; finish; }
printf '%s\n' "[Options]" "Visible=True" "Descend=False" > "$store"
fill() { dd if=/dev/zero of="$folder/.filler" bs=4k >/dev/null 2>&1; sync; }
free() { rm -f "$folder/.filler"; }

# Waits until the window has the keyboard focus, so that keys typed next reach it.
wait_active() {
    for _ in $(seq 400); do
        [ "$(xdotool getactivewindow 2>/dev/null)" == "$1" ] && return 0
        sleep 0.05
    done
    return 1
}
# Waits for a message box of the program and gives it the keyboard, leaving it open.
wait_box() {
    box=$(wait_window "Quillet v1.0") || return 1
    xdotool windowactivate --sync "$box" 2>/dev/null
    wait_active "$box"
}
# Enter presses the box's default button.
answer_box() { xdotool key Return; }
no_box() { ! xdotool search --onlyvisible --name "^Quillet v1.0\$" >/dev/null 2>&1; }
started() {
    start_quillet
    bar=$(wait_window Notes) || { fail "no bar window"; cat "$profile/quillet.log"; finish; }
    settle "$bar"
    read -r bx by < <(client_origin "$bar")
}
# "New" from the bar menu, the text typed, "Ok".
write_note() {
    xdotool mousemove $((bx + 25)) $((by + 300)) click 3
    wait_popup >/dev/null || { fail "no bar menu"; return 1; }
    xdotool key Down Return
    local editor
    editor=$(wait_window Note) || { fail "no editor"; return 1; }
    settle "$editor"
    wait_active "$editor" || { fail "the editor never got the focus"; return 1; }
    read -r ex ey _ _ < <(frame_geometry "$editor")
    xdotool type --delay 20 "$1"
    xdotool mousemove $((ex + 3 + 72)) $((ey + 3 + 212)) click 1
}

# --- a note written while the disk is full, then SIGTERM
started
for _ in $(seq 400); do grep -q "SCount=1" "$store" && break; sleep 0.05; done
before=$(cat "$store")
fill
write_note "Survives the full disk 4711" || finish
wait_box || { fail "no message that the note cannot be saved"; finish; }
echo "ok: told that the note cannot be saved"
answer_box
sleep 0.3
kill -TERM "$quillet_pid"
wait "$quillet_pid"
check "ends at SIGTERM, successfully" "$?" 0
check "the store file as it was" "$(cat "$store")" "$before"
copy=$(ls "$XDG_STATE_HOME/Quillet/"*".unsaved-"* 2>/dev/null | head -1)
[ -n "$copy" ] || { fail "no copy of the unsaved changes"; ls -laR "$XDG_STATE_HOME" "$folder"; finish; }
grep -q "Survives the full disk 4711" "$copy" && echo "ok: the note is in the copy" \
    || fail "the note is not in the copy"
check "the copy is the user's alone" "$(stat -c %a "$copy")" 600

# --- the next start, with room again: told where the copy is; the store is not replaced
free
started
wait_box || { fail "no message about the copy at the next start"; finish; }
echo "ok: the next start tells about the copy"
[ -n "${QUILLET_SHOT_DIR:-}" ] && screenshot "$QUILLET_SHOT_DIR/unsaved-copy-told.png"
answer_box
for _ in $(seq 400); do grep -q "SCount=2" "$store" && break; sleep 0.05; done
grep -q "Survives the full disk" "$store" && fail "the copy was loaded over the store" \
    || echo "ok: the store was not replaced by the copy"
[ -f "$copy" ] && echo "ok: the copy is still there" || fail "the copy is gone"

# --- the bar closed while the disk is full: Retry, once there is room, saves the note
sleep 0.5
no_box && echo "ok: told once" || fail "told twice"
fill
write_note "Retry saves this 0815" || finish
wait_box && answer_box
sleep 0.3
xdotool windowactivate --sync "$bar" 2>/dev/null
xdotool key alt+F4
wait_box || { fail "no question when the bar closed"; finish; }
kill -0 "$quillet_pid" 2>/dev/null && echo "ok: asks before it ends" || fail "ended without asking"
[ -n "${QUILLET_SHOT_DIR:-}" ] && screenshot "$QUILLET_SHOT_DIR/exit-retry.png"
free
answer_box
for _ in $(seq 600); do kill -0 "$quillet_pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$quillet_pid" 2>/dev/null && { fail "still running after Retry"; stop_quillet; }
wait "$quillet_pid"
check "ends after Retry, successfully" "$?" 0
grep -q "Retry saves this 0815" "$store" && echo "ok: Retry saved the note" \
    || fail "the note was not saved"
umount "$folder"
finish
