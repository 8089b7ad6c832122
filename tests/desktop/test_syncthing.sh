# SPDX-License-Identifier: GPL-3.0-or-later
# Two machines syncing their notes through real Syncthing: two Syncthing instances on loopback
# only (homes of their own, one shared folder, devices introduced in their configs; discovery,
# relays, NAT and usage reports off) and two Quillet bars with stores of their own, machine A on
# this session's display and machine B on a desktop of its own. A note made on A shows on B's
# bar, an edit on B shows on A, a delete on A removes it on B, a locked note travels sealed and
# opens on B with its password; both sides edit one note while the folder is paused and keep both
# texts; and a seeded soak of such steps ends with both stores holding the same notes, every text
# not edited further present. QUILLET_SYNC_SEED repeats a soak, QUILLET_SYNC_STEPS lengthens it.
source "$(dirname "$0")/lib.sh"
: "${QUILLET_STORECHECK:?QUILLET_STORECHECK must name the store checking helper}"
here=$(cd "$(dirname "$0")" && pwd)
helper() { python3 "$here/syncthing.py" "$@"; }
command -v syncthing >/dev/null || { fail "syncthing is not installed (make test-deps installs it)"; finish; }

run=$(mktemp -d "${QUILLET_DESKTOP_RUN_DIR:-/tmp}/sync.XXXXXX")
st_pids=()
quillet_a=""
b_session=""
stop_all() {
    # Each side ends as a logout ends it: SIGTERM, which saves.
    [ -n "$quillet_a" ] && jobs -rp | grep -qx "$quillet_a" && kill "$quillet_a" 2>/dev/null
    local b
    b=$(cat "$run/B/pid" 2>/dev/null)
    [ -n "$b" ] && [ -n "$b_session" ] && jobs -rp | grep -qx "$b_session" &&
        [ "$(readlink "/proc/$b/exe" 2>/dev/null)" == "$(readlink -f "$QUILLET_BIN")" ] &&
        kill "$b" 2>/dev/null
    for side in A B; do
        helper rest "${gui[$side]}" "key$side" POST /rest/system/shutdown >/dev/null 2>&1
    done
    wait 2>/dev/null
}
trap stop_all EXIT

# --- two machines: a profile and a sync folder each, and their Syncthing
declare -A gui listen device
read -r listen[A] listen[B] gui[A] gui[B] < <(helper ports)
for side in A B; do
    mkdir -p "$run/$side/config/Quillet" "$run/$side/runtime" "$run/$side/state" "$run/$side/sync"
    chmod 700 "$run/$side/runtime" "$run/$side/sync"
    syncthing generate --home="$run/$side/st" --no-default-folder >"$run/$side/st-generate.log" 2>&1 ||
        { fail "syncthing generate failed"; cat "$run/$side/st-generate.log"; finish; }
    device[$side]=$(syncthing --home="$run/$side/st" --device-id)
    printf '%s\n' "[Notes]" "001=from $side" "[Options]" "Descend=False" "Visible=True" \
        "[Times]" "000=" > "$run/$side/config/Quillet/Quillet v1.0.ini"
    chmod 600 "$run/$side/config/Quillet/Quillet v1.0.ini"
done
store_of() { echo "$run/$1/config/Quillet/Quillet v1.0.ini"; }
helper configure "$run/A/st" "${listen[A]}" "${gui[A]}" keyA "$run/A/sync" "${device[B]}" "${listen[B]}"
helper configure "$run/B/st" "${listen[B]}" "${gui[B]}" keyB "$run/B/sync" "${device[A]}" "${listen[A]}"
for side in A B; do
    STNOUPGRADE=1 STNORESTART=1 syncthing serve --home="$run/$side/st" --no-browser \
        >"$run/$side/syncthing.log" 2>&1 &
    st_pids+=($!)
done
for _ in $(seq 600); do
    helper connected "${gui[A]}" keyA "${device[B]}" && helper connected "${gui[B]}" keyB "${device[A]}" && break
    sleep 0.1
done
helper connected "${gui[A]}" keyA "${device[B]}" && echo "ok: the two Syncthing instances are connected" ||
    { fail "Syncthing did not connect"; tail -20 "$run/A/syncthing.log"; finish; }
# Nothing but loopback: every address either one listens on or dials.
grep -h -o 'tcp://[0-9.]*' "$run/A/st/config.xml" "$run/B/st/config.xml" | sort -u | grep -qv 'tcp://127.0.0.1' &&
    fail "a Syncthing address is not on loopback"

on() { # on SIDE COMMAND...: runs a command as that machine's user
    local side=$1; shift
    env XDG_CONFIG_HOME="$run/$side/config" XDG_RUNTIME_DIR="$run/$side/runtime" \
        XDG_STATE_HOME="$run/$side/state" ASAN_OPTIONS=detect_leaks=0 "$@"
}

# --- the two bars, each told its sync folder on its command line
on A "$QUILLET_BIN" --sync-folder "$run/A/sync" >"$run/A/quillet.log" 2>&1 &
quillet_a=$!
"$here/xsession.sh" bash -c 'echo "$DISPLAY" > "$1/display"; echo $$ > "$1/pid"; shift; exec "$@"' _ "$run/B" \
    env XDG_CONFIG_HOME="$run/B/config" XDG_RUNTIME_DIR="$run/B/runtime" XDG_STATE_HOME="$run/B/state" \
    ASAN_OPTIONS=detect_leaks=0 "$QUILLET_BIN" --sync-folder "$run/B/sync" >"$run/B/quillet.log" 2>&1 &
b_session=$!
for _ in $(seq 200); do [ -s "$run/B/display" ] && break; sleep 0.1; done
declare -A display bar
display[A]=$DISPLAY
display[B]=$(cat "$run/B/display" 2>/dev/null)
for side in A B; do
    bar[$side]=$(DISPLAY=${display[$side]} wait_window Notes) ||
        { fail "no bar on $side"; cat "$run/$side/quillet.log"; finish; }
    DISPLAY=${display[$side]} settle "${bar[$side]}"
done

# Waits until the bar on SIDE shows n panels: panel n in the plain colour (or the one given, a
# locked note's red), none after it.
wait_panels() {
    local side=$1 n=$2 colour=${3:-0,0,160} cx cy shot px next
    for _ in $(seq 120); do
        read -r cx cy < <(DISPLAY=${display[$side]} client_origin "${bar[$side]}")
        shot="$run/panels-$side.png"
        DISPLAY=${display[$side]} screenshot "$shot"
        px=$(pixel "$shot" $((cx + 1 + 2 + 44)) $((cy + (305 * n + 7) / 15 + 2 + 12)))
        next=$(pixel "$shot" $((cx + 1 + 2 + 44)) $((cy + (305 * (n + 1) + 7) / 15 + 2 + 12)))
        [ "$px" == "$colour" ] && [ "$next" != "0,0,160" ] && [ "$next" != "255,0,0" ] && return 0
        sleep 0.25
    done
    return 1
}
texts() { helper texts "$(store_of "$1")" | paste -sd '|'; }
# Waits (up to 90 s) until both stores hold exactly these texts, sorted and joined by "|".
wait_both() {
    local want=$1
    for _ in $(seq 360); do
        [ "$(texts A)" == "$want" ] && [ "$(texts B)" == "$want" ] && return 0
        sleep 0.25
    done
    echo "  A holds: $(texts A)"; echo "  B holds: $(texts B)"
    return 1
}
# Waits (up to 90 s) until both stores hold the same texts, whatever they are.
wait_same() {
    for _ in $(seq 360); do
        [ "$(texts A)" == "$(texts B)" ] && ! ls "$run/A/sync" "$run/B/sync" | grep -q 'sync-conflict' &&
            return 0
        sleep 0.25
    done
    echo "  A holds: $(texts A)"; echo "  B holds: $(texts B)"
    return 1
}
# An outside edit waits until the bar has written what it had: it replaces the whole file.
quiet() {
    local store last="" now same=0
    store=$(store_of "$1")
    for _ in $(seq 100); do
        now=$(stat -c '%s %Y %i' "$store")
        if [ "$now" == "$last" ]; then
            same=$((same + 1)); [ "$same" -ge 3 ] && return 0
        else
            same=0
        fi
        last=$now
        sleep 0.2
    done
}
edit_on() { quiet "$1"; helper edit "$(store_of "$1")" "$2" "$3"; }
delete_on() { quiet "$1"; helper delete "$(store_of "$1")" "$2"; }
add_on() { # add_on SIDE TEXT: a new note through the running bar, as `quillet --import` makes it
    printf '%s' "$2" > "$run/$1/new.txt"
    on "$1" "$QUILLET_BIN" --import "$run/$1/new.txt" >/dev/null 2>>"$run/$1/requests.log"
}
pause() { # pause true|false: the shared folder on both sides, as a link going down
    for side in A B; do
        helper rest "${gui[$side]}" "key$side" PATCH /rest/config/folders/quillet "{\"paused\":$1}" >/dev/null ||
            fail "Syncthing on $side did not take paused=$1"
    done
}
# Waits until SIDE's bar has written a note holding TEXT into its own sync folder.
wait_written() {
    for _ in $(seq 120); do
        grep -qxF "text=$2" "$run/$1/sync/"*.note 2>/dev/null && return 0
        sleep 0.25
    done
    echo "  $1's sync folder holds:"; grep -h '^text=' "$run/$1/sync/"*.note | cat -A | sed 's/^/    /'
    return 1
}
# Waits until no note file in SIDE's sync folder holds TEXT any more (its tombstone is written).
wait_gone() {
    for _ in $(seq 120); do
        grep -qxF "text=$2" "$run/$1/sync/"*.note 2>/dev/null || return 0
        sleep 0.25
    done
    return 1
}

t0=$SECONDS
wait_both "from A|from B" && echo "ok: each machine's note is on both" || fail "the first notes did not meet"
wait_panels B 2 && echo "ok: B's bar shows both notes" || fail "B's bar does not show two notes"

# --- a note made on A appears on B's bar
add_on A "milk"
wait_both "from A|from B|milk" && echo "ok: a note made on A is in B's store" || fail "A's new note did not reach B"
wait_panels B 3 && echo "ok: and on B's bar" || fail "B's bar does not show A's new note"

# --- an edit on B shows on A
edit_on B "milk" "milk and eggs"
wait_both "from A|from B|milk and eggs" && echo "ok: an edit on B shows on A" || fail "B's edit did not reach A"

# --- a delete on A removes it on B
delete_on A "milk and eggs"
wait_both "from A|from B" && echo "ok: a delete on A removes the note on B" || fail "A's delete did not reach B"
wait_panels B 2 && echo "ok: B's bar shows two notes again" || fail "B's bar kept the deleted note"

# --- a locked note travels sealed and opens on B with its password
seal_note "pw" "the safe's code"
printf '%s\n' "[Locked note]" "Verifier=$verifier" "Sealed=$sealed" > "$run/A/secret.locked"
on A "$QUILLET_BIN" --import "$run/A/secret.locked" >/dev/null 2>>"$run/A/requests.log"
want=$(printf '%s\n' "from A" "from B" "$sealed" | sort | paste -sd '|')
wait_both "$want" && echo "ok: the locked note reached B sealed" || fail "the locked note did not reach B"
grep -rqF "the safe's code" "$run/A/sync" "$run/B/sync" "$(store_of B)" &&
    fail "the locked note's text is readable in a sync folder or B's store"
# B's notes in B's order, the locked one named by its text and password.
mapfile -t order < <(awk '/^\[/{n=($0=="[Notes]")} n && /^[0-9][0-9][0-9]=/{sub(/^[0-9]+=/,""); print}' "$(store_of B)")
args=()
for t in "${order[@]}"; do
    [ "$t" == "$sealed" ] && args+=("the safe's code:pw") || args+=("$t")
done
"$QUILLET_STORECHECK" "$(store_of B)" "${args[@]}" >"$run/storecheck.log" 2>&1 &&
    echo "ok: on B it opens with its password" || { fail "the locked note does not open on B"; cat "$run/storecheck.log"; }
last=0,0,160
[ "${order[2]:-}" == "$sealed" ] && last=255,0,0
wait_panels B 3 "$last" && echo "ok: B's bar shows three notes" || fail "B's bar does not show the locked note"
delete_on B "$sealed"
wait_both "from A|from B" || fail "the locked note's delete did not travel"

# --- both sides edit one note while the folder is paused: both texts kept on both
pause true
edit_on A "from A" "from A, edited on A"
edit_on B "from A" "from A, edited on B"
wait_written A "from A, edited on A" && wait_written B "from A, edited on B" || fail "a side did not write its edit"
pause false
wait_both "from A, edited on A|from A, edited on B|from B" &&
    echo "ok: after a conflict both texts are on both machines" || fail "a conflicting edit was lost"
wait_same && echo "ok: Syncthing's conflict copy was taken in and removed" || fail "a conflict copy stayed"
echo "steps so far took $((SECONDS - t0)) s"

# --- a seeded soak: adds, edits, deletes, and edits or deletes on both sides during pauses,
# in random order. What was edited or deleted may be gone; every other text must be on both.
seed=${QUILLET_SYNC_SEED:-$RANDOM}
steps=${QUILLET_SYNC_STEPS:-8}
echo "soak: seed $seed, $steps steps (QUILLET_SYNC_SEED=$seed repeats it)"
RANDOM=$seed
declare -A written superseded
for t in "from A, edited on A" "from A, edited on B" "from B"; do written[$t]=1; done
# Sets $picked to a text of SIDE's store at random and $held to how many it holds; in this shell,
# not a subshell, whose random numbers would not follow the seed.
pick() {
    local all
    mapfile -t all < <(helper texts "$(store_of "$1")")
    held=${#all[@]}
    picked=""
    [ "$held" -gt 0 ] && picked=${all[$((RANDOM % held))]}
}
add_on A "soak 0 on A"
written["soak 0 on A"]=1
wait_same || fail "the soak's first note did not travel"
for step in $(seq "$steps"); do
    side=A
    ((RANDOM % 2)) && side=B
    kind=$((RANDOM % 4))
    kinds=("add on $side" "edit on $side" "delete on $side" "edit or delete on both while apart")
    echo "  soak step $step: ${kinds[$kind]}"
    case $kind in
    0)
        text="soak $step on $side"
        add_on "$side" "$text"
        written[$text]=1
        ;;
    1)
        pick "$side"
        old=$picked
        text="$old / $step on $side"
        edit_on "$side" "$old" "$text"
        written[$text]=1
        superseded[$old]=1
        ;;
    2)
        pick "$side"
        # Never the last notes: the soak goes on with something to edit.
        if [ "$held" -ge 3 ]; then
            delete_on "$side" "$picked"
            superseded[$picked]=1
        fi
        ;;
    3)
        pause true
        for s in A B; do
            pick "$s"
            old=$picked
            superseded[$old]=1
            if [ $((RANDOM % 3)) == 0 ] && [ "$held" -ge 3 ]; then
                # A delete against the other side's edit brings the note back, edited.
                delete_on "$s" "$old"
                wait_gone "$s" "$old" || fail "soak step $step: $s did not write its delete"
            else
                text="$old / $step on $s apart"
                edit_on "$s" "$old" "$text"
                written[$text]=1
                wait_written "$s" "$text" || fail "soak step $step: $s did not write its edit"
            fi
        done
        pause false
        ;;
    esac
    wait_same || fail "soak step $step: the machines did not agree"
done
for t in "${!written[@]}"; do
    [ -n "${superseded[$t]:-}" ] && continue
    helper texts "$(store_of A)" | grep -qxF "$t" || fail "soak: '$t' was lost on A"
    helper texts "$(store_of B)" | grep -qxF "$t" || fail "soak: '$t' was lost on B"
done
[ "$(texts A)" == "$(texts B)" ] && echo "ok: after the soak both stores hold the same $(helper texts "$(store_of A)" | wc -l) notes" ||
    fail "after the soak the stores differ"
echo "everything took $((SECONDS - t0)) s after the bars started"
stop_all
trap - EXIT
finish
