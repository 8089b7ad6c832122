# SPDX-License-Identifier: GPL-3.0-or-later
# The real program killed with SIGKILL at random moments while a user works with it: notes
# written in the editor (some locked with a password), edited, deleted, all deleted. After every
# kill the store holds each command wholly or not at all (its notes are those before the command
# the kill fell into or those after it, a locked one opening with its password), the next start
# loads it without setting anything aside, and the bar comes up on the same store. The store is
# large enough (a section of filler) that every command's commit goes to the journal beside the
# file, as with a store of long notes; the whole-file commits are killed in tst_crash_loop and
# tst_store_crash. QUILLET_KILL_ROUNDS sets the number of kills (a few in the test command,
# hundreds in `make crash-loop`); a failure prints the round's seed.
source "$(dirname "$0")/lib.sh"
: "${QUILLET_STORECHECK:?QUILLET_STORECHECK must name the store checking helper}"

rounds=${QUILLET_KILL_ROUNDS:-10}
seed=${QUILLET_KILL_SEED:-$(date +%s)}
RANDOM=$seed
echo "seed $seed (rerun with QUILLET_KILL_SEED=$seed), $rounds kills"

new_profile
printf '%s\n' "[Options]" "Visible=True" "Descend=False" "[Filler]" \
    "001=$(head -c 70000 /dev/zero | tr '\0' f)" > "$store"
# What the store holds after the last command that was let finish: a plain note's text, or
# TEXT:PASSWORD for a locked note.
notes=()

# The [Notes] values of the store in key order, one per line.
stored_notes() {
    awk '/^\[/{in_notes = ($0 == "[Notes]"); next} in_notes && /^[0-9][0-9][0-9]=/{print}' "$store" \
        | sort | sed 's/^[0-9]*=//'
}
joined() { local IFS='|'; echo "$*"; }
holds() { "$QUILLET_STORECHECK" "$store" "$@" >/dev/null; }
locked() { [[ "$1" == *:* ]]; }
# What the program said, and the screen when QUILLET_SHOT_DIR asks for it.
stuck() {
    cat "$profile/quillet.log"
    [ -n "${QUILLET_SHOT_DIR:-}" ] && screenshot "$QUILLET_SHOT_DIR/crash-kill-stuck.png"
}

# Waits until the store holds exactly these notes (a finished command is on disk).
wait_stored() {
    for _ in $(seq 400); do
        holds "$@" && return 0
        sleep 0.05
    done
    return 1
}

# Opens a popup menu with a right-click at x,y and goes down to its item'th entry; a Return
# then picks it.
menu_to() {
    xdotool mousemove "$1" "$2" click 3
    wait_popup >/dev/null || { why="no menu at $1,$2"; return 1; }
    local i
    for i in $(seq "$3"); do xdotool key Down; done
}
menu_item() { menu_to "$@" && xdotool key Return; }

# Waits until the window has the keyboard focus, so that keys typed next reach it.
wait_active() {
    for _ in $(seq 400); do
        [ "$(xdotool getactivewindow 2>/dev/null)" == "$1" ] && return 0
        sleep 0.05
    done
    return 1
}

editor_origin() {
    local id
    id=$(wait_window Note) || { why="no editor"; return 1; }
    settle "$id"
    wait_active "$id" || { why="the editor never got the focus"; return 1; }
    read -r ex ey _ _ < <(frame_geometry "$id")
}

press_ok() { xdotool mousemove $((ex + 3 + 72)) $((ey + 3 + 212)) click 1; }

# Each command leaves its intended notes in $after and runs up to the action that commits it,
# which it leaves in $final: the killer is started just before that action, so the kill falls
# before, inside or after the store's write.
cmd_new() {
    local text="n${round}x$1" password="p${round}x$1"
    menu_item $((bx + 25)) $((by + 300)) 1 || return 1
    editor_origin || return 1
    xdotool type --delay 10 "$text"
    if [ $((RANDOM % 3)) -eq 0 ]; then
        # "Set a Password": the tick moves the focus to the password; Enter goes on to its
        # confirmation.
        xdotool mousemove $((ex + 3 + 20)) $((ey + 3 + 152)) click 1
        xdotool type --delay 10 "$password"
        xdotool key Return
        xdotool type --delay 10 "$password"
        text="$text:$password"
    fi
    after=("${notes[@]}" "$text")
    final=press_ok
}
cmd_edit() {
    local text="e${round}x$1"
    after=("$text" "${notes[@]:1}")
    menu_item $((bx + 20)) $((by + 28)) 2 || return 1
    editor_origin || return 1
    xdotool mousemove $((ex + 3 + 100)) $((ey + 3 + 60)) click 1 key ctrl+a
    xdotool type --delay 10 "$text"
    final=press_ok
}
cmd_delete() { # note 1: the last note moves into its number
    local n=${#notes[@]} prompt
    if [ "$n" -le 1 ]; then after=(); else after=("${notes[n - 1]}" "${notes[@]:1:n-2}"); fi
    menu_to $((bx + 20)) $((by + 28)) 3 || return 1
    if locked "${notes[0]}"; then
        xdotool key Return
        prompt=$(wait_window Password) || { why="no password prompt"; return 1; }
        wait_active "$prompt" || { why="the prompt never got the focus"; return 1; }
        xdotool type --delay 10 "${notes[0]##*:}"
    fi
    final="xdotool key Return"
}
cmd_delete_all() {
    after=()
    menu_item $((bx + 25)) $((by + 300)) 2 || return 1
    local box
    box=$(wait_window "Quillet v1.0") || { why="no question"; return 1; }
    wait_active "$box" || { why="the question never got the focus"; return 1; }
    # From "No", the default, back to "Yes"; a space presses it at once (a letter key would
    # press it only after a short animation).
    xdotool key shift+Tab
    final="xdotool key space"
}

for round in $(seq "$rounds"); do
    start_quillet
    bar=$(wait_window Notes) || { fail "round $round: no bar"; stuck; break; }
    wait_still "$bar" || { fail "round $round: the bar did not come to rest"; break; }
    read -r bx by < <(client_origin "$bar")
    ls "$XDG_CONFIG_HOME/Quillet" | grep -q corrupt && { fail "round $round: the store was set aside"; break; }
    # A kill is no change from outside: no journal's changes are ever kept aside for one.
    ls "$XDG_CONFIG_HOME/Quillet" | grep -q unsaved && { fail "round $round: changes were kept aside"; break; }

    commands=$((RANDOM % 3 + 1))
    for k in $(seq "$commands"); do
        n=${#notes[@]}
        pick=$((RANDOM % 10))
        if [ "$n" -eq 0 ] || { [ "$n" -lt 5 ] && [ "$pick" -lt 5 ]; }; then cmd=cmd_new
        elif [ "$pick" -lt 7 ] && ! locked "${notes[0]}"; then cmd=cmd_edit
        elif [ "$pick" -lt 9 ] || [ "$n" -lt 3 ]; then cmd=cmd_delete
        else cmd=cmd_delete_all; fi
        [ -n "${QUILLET_KILL_VERBOSE:-}" ] && echo "  $cmd $k on $(joined "${notes[@]}")"
        $cmd "$k" || { fail "round $round: $cmd did not get through the windows: $why"; stuck; break 2; }
        if [ "$k" -eq "$commands" ]; then
            # Starting a process and sending an event each take a few milliseconds: a kill up
            # to 30 ms after the killer starts lands on every side of the commit.
            (sleep "0.0$(printf '%02d' $((RANDOM % 30)))"; kill -KILL "$quillet_pid") &
            killer=$!
            touch "$profile/killer-started"
            $final
            wait "$killer"
        else
            $final || { fail "round $round: $cmd did not get through the windows: $why"; stuck; break 2; }
            wait_stored "${after[@]}" || { fail "round $round: $cmd not stored: $("$QUILLET_STORECHECK" "$store" "${after[@]}")"; break 2; }
            notes=("${after[@]}")
        fi
    done
    wait "$quillet_pid" 2>/dev/null
    # A temporary file the kill left behind: it fell inside the write.
    [ "$store.tmp" -nt "$profile/killer-started" ] && inside=", inside the write" || inside=""

    if holds "${after[@]}"; then
        notes=("${after[@]}"); applied=whole
    elif holds "${notes[@]}"; then
        applied=none
    else
        fail "round $round ($cmd): the store holds '$(stored_notes | paste -sd '|')', neither '$(joined "${notes[@]}")' nor '$(joined "${after[@]}")'"
        break
    fi
    locks=0
    for note in "${notes[@]}"; do locked "$note" && locks=$((locks + 1)); done
    echo "round $round: $commands command(s), killed in $cmd$inside: $applied; ${#notes[@]} note(s), $locks locked"
done

# The last kill left a store the program starts on as it is.
start_quillet
bar=$(wait_window Notes) || fail "no bar after the last kill"
sleep 0.5
ls "$XDG_CONFIG_HOME/Quillet" | grep -q corrupt && fail "the store was set aside after the last kill"
stop_quillet
holds "${notes[@]}" && echo "ok: notes kept through every kill" \
    || fail "notes after the last start: $("$QUILLET_STORECHECK" "$store" "${notes[@]}")"
finish
