# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for desktop tests: start the real program against a private store, find its windows,
# read their geometry and stacking state, and read pixels off a real screenshot.
set -uo pipefail
: "${QUILLET_BIN:?QUILLET_BIN must name the quillet binary}"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { # check "what" actual expected
    if [ "$2" == "$3" ]; then echo "ok: $1"; else fail "$1: got '$2', expected '$3'"; fi
}
finish() {
    if [ "$failures" -eq 0 ]; then echo "1 passed, 0 failed"; exit 0; fi
    echo "0 passed, 1 failed"; exit 1
}

# A fresh per-user home for the program: its own config and runtime folders.
new_profile() {
    profile=$(mktemp -d "${QUILLET_DESKTOP_RUN_DIR:-/tmp}/profile.XXXXXX")
    export XDG_CONFIG_HOME="$profile/config" XDG_RUNTIME_DIR="$profile/runtime"
    # Where the program keeps changes it could not save: the profile's too, never the machine's.
    export XDG_STATE_HOME="$profile/state"
    mkdir -p "$XDG_CONFIG_HOME/Quillet" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    # The desktop's Qt colour settings (QUILLET_PALETTE of xsession.sh) belong to every user.
    if [ -d "${QUILLET_DESKTOP_RUN_DIR:-}/qt6ct" ]; then
        cp -r "$QUILLET_DESKTOP_RUN_DIR/qt6ct" "$XDG_CONFIG_HOME/"
    fi
    store="$XDG_CONFIG_HOME/Quillet/Quillet v1.0.ini"
}

start_quillet() {
    ASAN_OPTIONS=detect_leaks=0 "$QUILLET_BIN" >"$profile/quillet.log" 2>&1 &
    quillet_pid=$!
}

# Only while it still runs: once it ended, its number may be another process's.
stop_quillet() {
    jobs -rp | grep -qx "$quillet_pid" && kill "$quillet_pid" 2>/dev/null
    wait "$quillet_pid" 2>/dev/null
}

# Waits until the command succeeds (its output is dropped): wait_for <tries of 0.05 s> <command...>.
# What a test waits for is a condition, never a time: the bound is only there so that a fault
# ends the test; give it room for a loaded machine.
wait_for() {
    local tries=$1
    shift
    for _ in $(seq "$tries"); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    return 1
}

# Waits until a window with this exact title is mapped; prints its id. Up to 30 s: a program
# built with the sanitizers starts slowly on a loaded machine.
wait_window() {
    local title=$1 id
    for _ in $(seq 600); do
        id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -1)
        if [ -n "$id" ]; then echo "$id"; return 0; fi
        sleep 0.05
    done
    return 1
}

# Succeeds while the window is the one the window manager calls active.
is_active() { [ "$(($(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# //p')))" -eq "$(($1))" ]; }
# Succeeds while the window has the X input focus: typed keys go to it. (A window without a frame
# of the window manager may take the focus without becoming the active window.)
has_focus() { [ "$(($(xdotool getwindowfocus 2>/dev/null)))" -eq "$(($1))" ]; }

# Outer geometry (frame included) of a client window: "x y width height".
frame_geometry() {
    local id=$1 x y w h l r t b
    eval "$(xwininfo -id "$id" | awk '/Absolute upper-left X/{print "x="$NF} /Absolute upper-left Y/{print "y="$NF} /Width:/{print "w="$NF} /Height:/{print "h="$NF}')"
    read -r l r t b < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ',')
    echo "$((x - ${l:-0})) $((y - ${t:-0})) $((w + ${l:-0} + ${r:-0})) $((h + ${t:-0} + ${b:-0}))"
}

net_wm_state() { xprop -id "$1" _NET_WM_STATE; }

# Waits until the window's geometry stops changing (the window manager has placed it).
settle() {
    local id=$1 last="" now
    for _ in $(seq 40); do
        now=$(frame_geometry "$id")
        [ "$now" == "$last" ] && return 0
        last=$now
        sleep 0.1
    done
}

# From now on, records where the window manager puts every window (the root's ConfigureNotify
# events), so that a movement is seen however little time a loaded machine gives the test to
# look. mark_moves NAME puts a mark into the record; frame_xs FRAME [NAME] prints the left edges
# the frame had on screen, in order, from the start or from the mark. frame_of ID names a client's frame.
record_moves() {
    moves_log="$profile/moves.log"
    stdbuf -oL xev -root -event substructure -event property >"$moves_log" 2>&1 &
    moves_pid=$!
    mark_moves start || fail "the record of window moves did not start"
}
mark_moves() {
    local atom="_QUILLET_TEST_MARK_$1"
    # Set until the recorder has seen it: the first may come before it listens.
    for _ in $(seq 200); do
        xprop -root -f "$atom" 8s -set "$atom" "$1"
        grep -q "($atom)" "$moves_log" && return 0
        sleep 0.05
    done
    return 1
}
frame_of() { xwininfo -id "$1" -tree | awk '/Parent window id/{print $4}'; }
frame_xs() {
    # Only the places it had while mapped, where it was seen.
    awk -v frame="$1" -v mark="${2:-start}" '
        index($0, "(_QUILLET_TEST_MARK_" mark ")") { on = 1 }
        /^[A-Za-z]+ event/ { type = $1; next }
        !index($0, "window " frame ",") { next }
        type == "MapNotify" { mapped = 1 }
        type == "UnmapNotify" { mapped = 0 }
        on && mapped && type == "ConfigureNotify" && match($0, /, \(-?[0-9]+,/) {
            print substr($0, RSTART + 3, RLENGTH - 4)
        }' "$moves_log"
}

# Succeeds once the record shows the frame unmapped after the mark (the window left the screen).
frame_unmapped() {
    awk -v frame="$1" -v mark="$2" '
        index($0, "(_QUILLET_TEST_MARK_" mark ")") { on = 1 }
        /^[A-Za-z]+ event/ { type = $1; next }
        on && type == "UnmapNotify" && index($0, "window " frame ",") { found = 1; exit }
        END { exit !found }' "$moves_log"
}

screenshot() { import -window root "$1"; }
# Takes screenshots into FILE until the command (which may read FILE) succeeds: what a program
# was told to draw reaches the screen when it next gets the processor. Up to about 15 s; the
# checks after it read the last shot either way: wait_shot FILE <command...>.
wait_shot() {
    local file=$1
    shift
    for _ in $(seq 60); do
        screenshot "$file"
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.25
    done
    return 1
}
# Keeps a copy of a screenshot as NAME in the folder QUILLET_SHOT_DIR names, if it names one,
# for a person to look at: keep_shot FILE NAME.
keep_shot() {
    [ -z "${QUILLET_SHOT_DIR:-}" ] || cp "$1" "$QUILLET_SHOT_DIR/$2"
}
# Prints "r,g,b" of the pixel at x,y of a PNG.
pixel() { convert "$1" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)],%[fx:int(255*p{'"$2"','"$3"'}.g)],%[fx:int(255*p{'"$2"','"$3"'}.b)]' info:; }

# Waits until the bar rests at the right screen edge and what it shows has not changed for
# three looks in a row (a slide or a roll has ended); up to 15 s.
wait_still() {
    local id=$1 last="" now same=0 x y w h sw
    sw=$(xdpyinfo | awk '/dimensions:/{split($2,a,"x"); print a[1]}')
    for _ in $(seq 60); do
        read -r x y w h < <(frame_geometry "$id")
        now=$(import -window "$id" rgb:- 2>/dev/null | md5sum)
        if [ "$((x + w))" == "$sw" ] && [ "$now" == "$last" ]; then
            same=$((same + 1))
            [ "$same" -ge 3 ] && return 0
        else
            same=0
        fi
        last=$now
        sleep 0.25
    done
    return 1
}

# The screen position of a window's client area: "x y".
client_origin() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}'
}

# The program's visible windows other than the bar: its popup menus. Prints "id x y w h".
popups() {
    local w
    for w in $(xdotool search --onlyvisible --class quillet 2>/dev/null); do
        [ "$(xdotool getwindowname "$w")" == "Notes" ] && continue
        echo "$w $(xwininfo -id "$w" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}')"
    done
}

# Waits until a popup menu is shown; prints "id x y w h".
wait_popup() {
    local p
    for _ in $(seq 600); do
        p=$(popups | head -1)
        if [ -n "$p" ]; then echo "$p"; return 0; fi
        sleep 0.05
    done
    return 1
}

# The stored form of a note locked with PASSWORD holding TEXT, made by the program's own code
# through QUILLET_SEALNOTE: sets $verifier (for [Options]) and $sealed (for [Notes]).
seal_note() {
    : "${QUILLET_SEALNOTE:?QUILLET_SEALNOTE must name the note sealing helper}"
    { read -r verifier; read -r sealed; } < <("$QUILLET_SEALNOTE" "$1" "$2")
    [ -n "$verifier" ] && [ -n "$sealed" ] || { echo "FAIL: $QUILLET_SEALNOTE made no locked note"; exit 1; }
}

# A store with a plain note 1 and note 2 locked with PASSWORD holding TEXT, shown at start. Sets
# $verifier and $sealed.
seed_locked_store() {
    seal_note "$1" "$2"
    printf '%s\n' "[Notes]" "001=Shopping" "002=$sealed" "[Times]" "000=" \
        "[Options]" "002=$verifier" "Visible=True" > "$store"
}
