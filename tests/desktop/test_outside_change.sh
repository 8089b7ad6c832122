# SPDX-License-Identifier: GPL-3.0-or-later
# Another program changes the notes file while the real bar runs: a note added by hand shows on
# the bar within a few seconds, without a restart; after the file was replaced by a rename (as
# editors and sync tools do) later changes still show; and the bar's own next commit keeps them.
source "$(dirname "$0")/lib.sh"
: "${QUILLET_STORECHECK:?QUILLET_STORECHECK must name the store checking helper}"

# Waits up to 10 s until the bar shows n panels: panel n's ground is the plain colour and the
# place of panel n + 1 is not. Prints nothing; the return code tells.
wait_panels() {
    local id=$1 n=$2 cx cy shot px next
    for _ in $(seq 150); do
        read -r cx cy < <(client_origin "$id")
        shot="$profile/panels.png"
        screenshot "$shot"
        px=$(pixel "$shot" $((cx + 1 + 2 + 44)) $((cy + (305 * n + 7) / 15 + 2 + 12)))
        next=$(pixel "$shot" $((cx + 1 + 2 + 44)) $((cy + (305 * (n + 1) + 7) / 15 + 2 + 12)))
        [ "$px" == "0,0,160" ] && [ "$next" != "0,0,160" ] && return 0
        sleep 0.25
    done
    return 1
}

# The store with one more note, as a hand edit makes it: the line goes at the end of [Notes].
with_note() {
    awk -v key="$1" -v text="$2" '
        /^\[/ { if (inNotes) { print key "=" text; added = 1 } inNotes = ($0 == "[Notes]") }
        { print }
        END { if (inNotes && !added) print key "=" text }' "$store"
}

new_profile
printf '%s\n' "[Notes]" "001=first" "[Options]" "Descend=False" "Visible=True" "[Times]" "000=" \
    > "$store"
chmod 600 "$store"
start_quillet
id=$(wait_window Notes) || { fail "no bar window"; cat "$profile/quillet.log"; finish; }
settle "$id"
wait_panels "$id" 1 && echo "ok: one panel at the start" || fail "no single panel at the start"
# The start's own commit has reached the disk before anyone else writes.
for _ in $(seq 150); do grep -q '^SCount=1$' "$store" && break; sleep 0.1; done

# --- written in place, as `cat > file` does
with_note 002 "by hand" > "$profile/new.ini"
cat "$profile/new.ini" > "$store"
wait_panels "$id" 2 && echo "ok: a note written into the file in place shows" \
    || fail "the bar did not show the note written in place"

# --- replaced by a rename, as editors and sync tools do
with_note 003 "renamed in" > "$profile/new.ini"
mv "$profile/new.ini" "$store"
wait_panels "$id" 3 && echo "ok: a file renamed over the store shows" \
    || fail "the bar did not show the file renamed over it"

# --- and the watch goes on after the rename, for another rename and a write in place
with_note 004 "second rename" > "$profile/new.ini"
mv "$profile/new.ini" "$store"
wait_panels "$id" 4 && echo "ok: a second rename shows too" || fail "the watch ended with the rename"
with_note 005 "in place again" > "$profile/new.ini"
cat "$profile/new.ini" > "$store"
wait_panels "$id" 5 && echo "ok: a write in place after the renames shows" \
    || fail "the watch ended after the renames"
screenshot "$profile/five.png"
cp "$profile/five.png" "${QUILLET_SHOT_OUT:-/dev/null}" 2>/dev/null

# --- the bar's own commit (Movable switched off and on from the menu would do; a restart does)
# keeps every note, and the file still reads as the program writes it.
stop_quillet
"$QUILLET_STORECHECK" "$store" first "by hand" "renamed in" "second rename" "in place again" \
    && echo "ok: the file holds all five notes" || fail "the file lost a note"
start_quillet
id=$(wait_window Notes) || { fail "no bar after the restart"; finish; }
settle "$id"
wait_panels "$id" 5 && echo "ok: five panels after a restart" || fail "notes lost at the restart"
stop_quillet
finish
