#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs each named fuzzer for a bounded time on a working copy of its committed seed corpus and
# prints how many inputs each tried. Inputs that break a promise land in <build>/crashes/; copy
# them into fuzz/corpus/<target>/ so the replay test keeps them as regression cases.
#   tools/run-fuzzers.sh <fuzz build folder> <seconds each> [target...]
# Without targets it runs every one the build lists (fuzz/CMakeLists.txt keeps the list).
set -uo pipefail
build=$1 seconds=$2
shift 2
if [ $# -eq 0 ]; then
    [ -f "$build/fuzz/targets" ] || { echo "no fuzz target list in $build/fuzz/targets" >&2; exit 1; }
    read -ra listed < "$build/fuzz/targets"
    set -- "${listed[@]}"
fi
src=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$build/crashes"
total=0 failed=()
for t in "$@"; do
    work="$build/corpus/$t"
    mkdir -p "$work"
    cp -n "$src/fuzz/corpus/$t/"* "$work/" 2>/dev/null
    dict=()
    [ -f "$src/fuzz/dict/$t.dict" ] && dict=(-dict="$src/fuzz/dict/$t.dict")
    log="$build/fuzz_$t.log"
    ASAN_OPTIONS=detect_leaks=0 "$build/fuzz/fuzz_$t" "$work" "${dict[@]}" -max_total_time="$seconds" \
        -timeout=30 -print_final_stats=1 -artifact_prefix="$build/crashes/$t-" >"$log" 2>&1
    rc=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    runs=${runs:-0}
    total=$((total + runs))
    if [ "$rc" -eq 0 ]; then
        printf '%-10s %10s inputs, no broken promise\n' "$t" "$runs"
    else
        printf '%-10s %10s inputs, FAILED (exit %s): see %s\n' "$t" "$runs" "$rc" "$log"
        grep -E 'broken promise|ERROR:|SUMMARY' "$log" | head -3
        failed+=("$t")
    fi
done
echo "fuzz executions: $total"
[ ${#failed[@]} -eq 0 ] || { echo "fuzzers that failed: ${failed[*]}"; exit 1; }
