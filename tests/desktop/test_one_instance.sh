# SPDX-License-Identifier: GPL-3.0-or-later
# Several programs started at the very same instant: exactly one stays, with one bar, and the
# start is counted once. Each round releases all of them at once from a barrier.
source "$(dirname "$0")/lib.sh"

starters=6
for round in 1 2 3; do
    new_profile
    barrier="$profile/barrier"
    mkfifo "$barrier"
    # Held open for reading and writing, the barrier lets every starter open it at once; each
    # then waits in its read until the last writer closes it.
    exec 3<>"$barrier"
    pids=()
    for i in $(seq $starters); do
        # Each waits at the barrier, then becomes the program.
        bash -c 'read -r _ < "$1"; exec "$2"' _ "$barrier" "$QUILLET_BIN" \
            >"$profile/run$i.log" 2>&1 3>&- &
        pids+=($!)
    done
    at_barrier() {
        local p
        for p in "${pids[@]}"; do
            [ "$(readlink "/proc/$p/fd/0")" == "$barrier" ] || return 1
        done
    }
    wait_for 600 at_barrier || fail "round $round: not every starter reached the barrier"
    # Closing the one writing end wakes every reader at once.
    exec 3>&-
    wait_window Notes >/dev/null || fail "round $round: no bar"
    # The others find the program running and end; on a loaded machine that takes a while.
    # Counted among this shell's running jobs: the number of a start that ended may already be
    # another process's, of a test running beside this one.
    running() { jobs -rp | wc -l; }
    one_left() { [ "$(running)" -le 1 ]; }
    wait_for 600 one_left
    check "round $round: one program left running" "$(running)" 1
    check "round $round: one bar" "$(xdotool search --onlyvisible --name '^Notes$' | wc -l)" 1
    wait_for 200 grep -q '^SCount=' "$store"
    check "round $round: one start counted" "$(sed -n 's/^SCount=//p' "$store")" 1
    for p in $(jobs -rp); do kill "$p" 2>/dev/null; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
done
finish
