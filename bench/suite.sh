#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every benchmark and prints one table of the figures with their budgets. The benchmarks of
# the real binary run in private X sessions (tests/desktop/xsession.sh). Each benchmark prints
# its details, and one "FIGURE<TAB>figure<TAB>measured<TAB>budget<TAB>PASS|MISS" line per figure.
# The suite fails (after printing the whole table) when a benchmark did not run or a figure
# missed its budget.
#   bench/suite.sh BIN_DIR QUILLET_BINARY
# BIN_DIR holds the bench_* programs of the build.
set -uo pipefail
bin=$1
quillet=$2
here=$(cd "$(dirname "$0")" && pwd)
session="$here/../tests/desktop/xsession.sh"
log=$(mktemp /tmp/quillet-bench.XXXXXX)
own_runtime=""
trap 'rm -f "$log"; [ -z "$own_runtime" ] || rm -rf "$own_runtime"' EXIT
# The benchmarks' own Qt wants a runtime folder; the programs they start get their own.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    own_runtime=$(mktemp -d /tmp/quillet-bench-runtime.XXXXXX)
    export XDG_RUNTIME_DIR=$own_runtime
fi

failed=0
step() { # step "what" command...
    echo "== $1"
    shift
    # The offscreen platform says what it cannot do (raise a window); that is not news here.
    "$@" 2>&1 | grep -v '^This plugin does not support' | tee -a "$log" | grep -v '^FIGURE'
    [ "${PIPESTATUS[0]}" -eq 0 ] || { echo "!! failed: $*"; failed=$((failed + 1)); }
}

step "start-up and memory" "$session" "$bin/bench_startup" "$quillet" "$bin/bench_bare_window" 21
step "idle" "$session" bash "$here/idle.sh" "$quillet" "$bin/bench_bare_window" 60
step "reminder latency" "$session" "$bin/bench_reminder_latency" "$quillet"
step "reminder latency, 100000 records" "$session" "$bin/bench_reminder_latency" "$quillet" 100000 20000
step "password prompt" "$session" "$bin/bench_prompt_cpu" "$quillet"
step "commands" "$bin/bench_commands"
step "large stores" "$bin/bench_large_store"
step "large stores without wiping freed memory (details)" "$bin/bench_large_store_nowipe" --details
step "slide-in and wallpaper" env QUILLET_NO_TRAY=1 "$session" "$bin/bench_slidein"
step "store (details)" "$bin/bench_store"
step "reminder tick" "$bin/bench_reminder_tick"

cpu=$(awk -F': ' '/^model name/{print $2; exit}' /proc/cpuinfo)
echo
echo "Quillet benchmarks, $(date +%Y-%m-%d), $(nproc) x ${cpu:-unknown CPU}, Xvfb + openbox"
echo
missed=0
"$here/summary.sh" "$log" || missed=1
[ "$failed" -eq 0 ] || echo "$failed benchmark(s) failed to run."
if [ "$failed" -ne 0 ] || [ "$missed" -ne 0 ]; then
    exit 1
fi
