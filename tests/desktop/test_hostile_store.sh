# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on hostile things at the store's paths: a named pipe, links to /dev/zero and
# /dev/urandom, a device node where the notes file goes; a folder that is a link or another
# user's. It never hangs and never reads without end: what is not a file it keeps aside and
# says so; a folder it must not use it refuses, says why, and ends having touched nothing.
source "$(dirname "$0")/lib.sh"

# Starts the program on what $store holds, expects the message about it, answers it and checks
# that the thing was kept aside as it was and the notes file is a file of the program's own.
kept_aside() {
    local what=$1 test_op=$2 box aside
    start_quillet
    box=$(wait_window "Quillet v1.0") || { fail "$what: no message (hung?)"; stop_quillet; return; }
    wait_window Notes >/dev/null || fail "$what: no bar"
    screenshot "$profile/box.png"
    cp "$profile/box.png" "${QUILLET_SHOT_OUT:-/dev/null}" 2>/dev/null
    aside=$(ls -d "$store".corrupt-* 2>/dev/null | head -1)
    if [ -n "$aside" ] && test "$test_op" "$aside"; then
        echo "ok: $what kept aside as it was"
    else
        fail "$what not kept aside: $(ls -la "$(dirname "$store")")"
    fi
    xdotool windowactivate --sync "$box" 2>/dev/null
    xdotool key Return
    for _ in $(seq 150); do [ -f "$store" ] && [ ! -L "$store" ] && grep -q '^SCount=1$' "$store" && break; sleep 0.1; done
    [ -f "$store" ] && [ ! -L "$store" ] && grep -q '^SCount=1$' "$store" \
        && echo "ok: $what: the program writes a notes file of its own" \
        || fail "$what: no notes file of the program's own"
    kill -0 "$quillet_pid" 2>/dev/null && echo "ok: $what: the program runs on" || fail "$what: the program ended"
    stop_quillet
}

new_profile
mkfifo "$store"
kept_aside "a named pipe" -p

new_profile
ln -s /dev/zero "$store"
kept_aside "a link to /dev/zero" -L

new_profile
ln -s /dev/urandom "$store"
kept_aside "a link to /dev/urandom" -L

if [ "$(id -u)" == 0 ] && new_profile && mknod "$store" c 1 5 2>/dev/null; then
    kept_aside "a device node" -c
else
    echo "skip: only root makes device nodes"
fi

# A folder the program must not use: it says why, then ends, and nothing there changed.
refused() {
    local what=$1 real=$2 box before after code
    before=$(ls -la "$real"; cat "$real"/* 2>/dev/null | md5sum)
    start_quillet
    box=$(wait_window "Quillet v1.0") || { fail "$what: no message"; stop_quillet; return; }
    screenshot "$profile/refused.png"
    cp "$profile/refused.png" "${QUILLET_REFUSED_SHOT_OUT:-/dev/null}" 2>/dev/null
    xdotool search --onlyvisible --name '^Notes$' >/dev/null 2>&1 \
        && fail "$what: the bar came up" || echo "ok: $what: no bar"
    xdotool windowactivate --sync "$box" 2>/dev/null
    xdotool key Return
    for _ in $(seq 300); do kill -0 "$quillet_pid" 2>/dev/null || break; sleep 0.1; done
    wait "$quillet_pid"; code=$?
    check "$what: the program ends, unsuccessfully" "$code" 1
    after=$(ls -la "$real"; cat "$real"/* 2>/dev/null | md5sum)
    check "$what: nothing there changed" "$after" "$before"
}

new_profile
elsewhere="$profile/elsewhere"
mkdir -p "$elsewhere"
printf '%s\n' "[Notes]" "001=planted" > "$elsewhere/Quillet v1.0.ini"
rm -rf "$XDG_CONFIG_HOME/Quillet"
ln -s "$elsewhere" "$XDG_CONFIG_HOME/Quillet"
refused "a folder that is a link" "$elsewhere"

if [ "$(id -u)" == 0 ]; then
    new_profile
    printf '%s\n' "[Notes]" "001=planted" > "$store"
    chown -R 65534:65534 "$XDG_CONFIG_HOME/Quillet"
    refused "another user's folder" "$XDG_CONFIG_HOME/Quillet"
else
    echo "skip: only root gives a folder to another user"
fi
finish
