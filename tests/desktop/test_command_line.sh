# SPDX-License-Identifier: GPL-3.0-or-later
# The command line against the real program: --help and --version without a display; one
# program per store across sessions whose runtime folders differ or are missing; --toggle,
# --show and --new reaching the running bar through its socket (the store deep in a folder
# whose path is longer than a socket address); --show starting a bar stored as hidden; export
# and import through the running bar and without one, giving the same notes back.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/traylib.sh"

run=${QUILLET_DESKTOP_RUN_DIR:-/tmp}
# The reminder below is written as the program writes it in en_US.
export LC_ALL=en_US.UTF-8
q() { ASAN_OPTIONS=detect_leaks=0 "$QUILLET_BIN" "$@"; }

# What a folder and the store in it look like: names, sizes, times and contents.
fingerprint() { (cd "$1" && ls -la --time-style=+%s.%N && cat ./*.ini 2>/dev/null) | md5sum; }

# --- --help and --version: no display, no store, no lock
home=$(mktemp -d "$run/home.XXXXXX")
out=$(env -u DISPLAY XDG_CONFIG_HOME="$home/config" "$QUILLET_BIN" --help 2>&1)
check "--help ends well without a display" "$?" 0
[[ "$out" == "Usage: quillet [options]"* ]] && echo "ok: --help prints the usage" || fail "--help: $out"
[[ "$out" == *"--export <folder>"* ]] && echo "ok: --help names --export" || fail "--help: $out"
check "--version" "$(env -u DISPLAY XDG_CONFIG_HOME="$home/config" "$QUILLET_BIN" --version)" "quillet 1.0"
check "neither made the store's folder" "$(ls -A "$home")" ""
err=$(env -u DISPLAY XDG_CONFIG_HOME="$home/config" "$QUILLET_BIN" --frobnicate 2>&1 >/dev/null)
check "an unknown option ends with status 2" "$?" 2
check "its message" "$(head -1 <<<"$err")" "quillet: Unknown option 'frobnicate'."
check "then the usage" "$(sed -n 2p <<<"$err" | cut -c1-24)" "Usage: quillet [options]"

# --- session A: the store deep in a long home folder, runtime folder of its own
deep="$run/h"
while [ ${#deep} -lt 140 ]; do deep="$deep/a-long-home-folder"; done
export XDG_CONFIG_HOME="$deep/config"
mkdir -p "$XDG_CONFIG_HOME/Quillet" "$run/runtime-a" "$run/runtime-c"
chmod 700 "$run/runtime-a" "$run/runtime-c"
profile=$(mktemp -d "$run/profile.XXXXXX")
store="$XDG_CONFIG_HOME/Quillet/Quillet v1.0.ini"
seal_note "pa55" "the safe's code"
printf '%s\n' "[Notes]" "001=Shopping" "002=$sealed" "003=Call Anna" "[Times]" "000=" \
    "001=12/24/2030 18:30:00, 003" "[Options]" "002=$verifier" "Visible=True" >"$store"
XDG_RUNTIME_DIR="$run/runtime-a" ASAN_OPTIONS=detect_leaks=0 "$QUILLET_BIN" >"$profile/quillet.log" 2>&1 &
quillet_pid=$!
bar=$(wait_window Notes) || { fail "session A: no bar"; cat "$profile/quillet.log"; finish; }
wait_still "$bar"
# The bar writes its start (the start count) once it has painted; on a loaded machine that can
# come after the window is still, and would be taken for a later start's doing.
wait_for 400 grep -q '^SCount=1$' "$store" || fail "session A: the start was never counted"
sleep 0.5
socket="$XDG_CONFIG_HOME/Quillet/quillet.socket"
[ "${#socket}" -gt 107 ] && echo "ok: the socket's path (${#socket} bytes) is longer than an address" \
    || fail "the socket path is only ${#socket} bytes"
check "the lock beside the store, the user's alone" "$(stat -c %A "$XDG_CONFIG_HOME/Quillet/quillet.lock")" "-rw-------"
check "the socket beside it, the user's alone" "$(stat -c %A "$socket")" "srw-------"
check "the store's folder is private" "$(stat -c %a "$XDG_CONFIG_HOME/Quillet")" 700

# --- sessions B and B': a runtime folder of their own, or none and a shared temporary folder
# with a lock planted by another user. A plain start ends at once, silently, touching nothing.
planted="$run/shared-tmp"
mkdir -p "$planted/runtime-root" "$run/runtime-b"
chmod 1777 "$planted"
chmod 700 "$run/runtime-b"
printf '99999\nquillet\nother\n' >"$planted/quillet.lock"
chown nobody "$planted/quillet.lock" "$planted/runtime-root" 2>/dev/null
before=$(fingerprint "$XDG_CONFIG_HOME/Quillet")
for session in "XDG_RUNTIME_DIR=$run/runtime-b" "-u XDG_RUNTIME_DIR TMPDIR=$planted"; do
    # shellcheck disable=SC2086 # the session is a list of env arguments
    # A second bar that stayed would be stopped after 20 s (status 124).
    env $session ASAN_OPTIONS=detect_leaks=0 timeout 20 "$QUILLET_BIN" >"$profile/second.log" 2>&1
    check "$session: a second plain start ends by itself, well" "$?" 0
    check "$session: it printed nothing" "$(cat "$profile/second.log")" ""
    check "$session: it touched nothing" "$(fingerprint "$XDG_CONFIG_HOME/Quillet")" "$before"
    check "$session: one bar" "$(xdotool search --onlyvisible --name '^Notes$' | wc -l)" 1
done

# --- --toggle from session B', --show from session C: the hidden bar comes back
out=$(env -u XDG_RUNTIME_DIR TMPDIR="$planted" "$QUILLET_BIN" --toggle 2>&1)
check "--toggle reaches the bar" "$?" 0
wait_for 200 bar_hidden && echo "ok: --toggle hid the bar" || fail "the bar stays after --toggle ($out)"
wait_for 100 stored Visible False && echo "ok: hidden is remembered" || fail "Visible: $(grep Visible "$store")"
out=$(XDG_RUNTIME_DIR="$run/runtime-c" "$QUILLET_BIN" --show 2>&1)
check "--show reaches the hidden bar" "$?" 0
wait_for 200 bar_shown && echo "ok: --show brought the bar back" || fail "no bar after --show ($out)"
wait_for 100 stored Visible True && echo "ok: shown is remembered" || fail "Visible: $(grep Visible "$store")"
bar=$(wait_window Notes)
wait_still "$bar" || fail "the bar did not come to rest at the screen edge"
shot="$profile/after-show.png"
screenshot "$shot"
[ -n "${QUILLET_SHOT_DIR:-}" ] && cp "$shot" "$QUILLET_SHOT_DIR/command-line-show.png"
read -r bx by < <(client_origin "$bar")
# Three panels: plain, locked (red) and with a reminder (blue) in the bar's top-left corner.
check "the locked panel is on the returned bar" \
    "$(pixel "$shot" $((bx + 1 + 2 + 44)) $((by + (610 + 7) / 15 + 2 + 12)))" "255,0,0"
check "still one bar" "$(xdotool search --onlyvisible --name '^Notes$' | wc -l)" 1

# --- --new opens the editor of the running bar; what is typed there is stored as note 4
out=$(XDG_RUNTIME_DIR="$run/runtime-c" "$QUILLET_BIN" --new 2>&1)
check "--new reaches the bar" "$?" 0
editor=$(wait_window Note) || fail "no editor after --new ($out)"
if [ -n "$editor" ]; then
    settle "$editor"
    # A shortcut's command runs from no window: the editor must take the keyboard by itself.
    wait_for 100 test "$(xdotool getactivewindow 2>/dev/null)" == "$editor" \
        && echo "ok: the editor has the keyboard" || fail "the editor is not the active window"
    xdotool type --delay 20 "from the shortcut"
    read -r ex ey _ _ < <(frame_geometry "$editor")
    xdotool mousemove $((ex + 3 + 72)) $((ey + 3 + 212)) click 1
    got=""
    for _ in $(seq 400); do
        got=$(sed -n 's/^004=//p' "$store")
        [ -n "$got" ] && break
        sleep 0.05
    done
    check "the note written after --new" "$got" "from the shortcut"
fi

# --- --export through the running bar, then --import into an empty store, without a bar
export_a="$profile/export-a"
out=$(XDG_RUNTIME_DIR="$run/runtime-c" "$QUILLET_BIN" --export "$export_a")
check "--export through the bar" "$?" 0
check "what it says" "$out" "Exported 4 notes to $export_a."
check "the files" "$(ls "$export_a" | tr '\n' ' ')" "001.txt 002.locked 003.reminder 003.txt 004.txt "
grep -rq "the safe's code" "$export_a" && fail "a locked note's text is in the export" \
    || echo "ok: no clear text of the locked note in the export"
stop_quillet

second="$run/second-home"
mkdir -p "$second"
out=$(env -u DISPLAY XDG_CONFIG_HOME="$second" XDG_RUNTIME_DIR="$run/runtime-c" \
    "$QUILLET_BIN" --import "$export_a"/* 2>&1)
check "--import without a bar or a display" "$?" 0
check "what it says" "$out" "Imported 4 notes as notes 1 to 4."
# The same notes, locks and reminders: exported again, they make the very same files.
export_b="$profile/export-b"
env -u DISPLAY XDG_CONFIG_HOME="$second" "$QUILLET_BIN" --export "$export_b" >/dev/null
diff -r "$export_a" "$export_b" >/dev/null && echo "ok: the imported store exports the same files" \
    || fail "the imported store differs: $(diff -r "$export_a" "$export_b")"

# --- --show starts a bar stored as hidden, on screen, whatever another user planted in the
# shared temporary folder; --import then goes through it
sed -i '/^\[Options\]/a Visible=False' "$second/Quillet/Quillet v1.0.ini"
check "the second store is stored as hidden" "$(grep -c '^Visible=False' "$second/Quillet/Quillet v1.0.ini")" 1
# Started without a runtime folder, beside the lock planted in the shared temporary folder.
env -u XDG_RUNTIME_DIR TMPDIR="$planted" XDG_CONFIG_HOME="$second" ASAN_OPTIONS=detect_leaks=0 \
    "$QUILLET_BIN" --show >"$profile/show-start.log" 2>&1 &
quillet_pid=$!
bar=$(wait_window Notes) || { fail "--show started no bar on screen"; cat "$profile/show-start.log"; }
store="$second/Quillet/Quillet v1.0.ini"
wait_for 100 stored Visible True && echo "ok: the started bar is remembered as shown" \
    || fail "Visible: $(grep Visible "$store")"
printf 'bring the umbrella\n' >"$profile/umbrella.txt"
out=$(XDG_CONFIG_HOME="$second" "$QUILLET_BIN" --import "$profile/umbrella.txt" 2>&1)
check "--import through the bar" "$?" 0
check "what it says" "$out" "Imported 1 note as note 5."
check "stored at once" "$(sed -n 's/^005=//p' "$store")" "bring the umbrella"
out=$(XDG_CONFIG_HOME="$second" "$QUILLET_BIN" --import "$export_a/003.reminder" 2>&1)
check "a reminder without its note is refused" "$?" 1
[[ "$out" == *"003.reminder: no note file"*"Nothing was imported."* ]] && echo "ok: it says why" \
    || fail "refusal: $out"
check "nothing was added" "$(grep -c '^00[0-9]=' <(sed -n '/^\[Notes\]/,/^\[/p' "$store"))" 5
stop_quillet
finish
