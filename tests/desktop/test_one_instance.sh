# Several programs started at the very same instant: exactly one stays, with one bar, and the
# start is counted once. Each round releases all of them at once from a barrier.
source "$(dirname "$0")/lib.sh"

starters=6
for round in 1 2 3; do
    new_profile
    barrier="$profile/barrier"
    mkfifo "$barrier"
    pids=()
    for i in $(seq $starters); do
        # Each waits at the barrier, then becomes the program.
        bash -c 'read -r _ < "$1"; exec "$2"' _ "$barrier" "$QUILLET_BIN" \
            >"$profile/run$i.log" 2>&1 &
        pids+=($!)
    done
    sleep 0.3
    # Opening and closing the writing end wakes every reader at once.
    : >"$barrier"
    wait_window Notes >/dev/null || fail "round $round: no bar"
    sleep 1
    # Counted among this shell's running jobs: the number of a start that ended may already be
    # another process's, of a test running beside this one.
    running=$(jobs -rp | wc -l)
    check "round $round: one program left running" "$running" 1
    check "round $round: one bar" "$(xdotool search --onlyvisible --name '^Notes$' | wc -l)" 1
    check "round $round: one start counted" "$(sed -n 's/^SCount=//p' "$store")" 1
    for p in $(jobs -rp); do kill "$p" 2>/dev/null; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
done
finish
