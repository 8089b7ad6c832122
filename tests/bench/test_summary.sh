#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The benchmark table: every figure printed, and the run red when one missed its budget, when
# none was measured, or when a line does not say PASS where the verdict belongs.
#   test_summary.sh path/to/bench/summary.sh
set -uo pipefail
summary=$1
work=$(mktemp -d /tmp/quillet-summary.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

pass=$'FIGURE\tstart-up\t44 ms\t<= 50 ms\tPASS'
pass2=$'FIGURE\tidle CPU\t0.1 %\t<= 0.5 %\tPASS'
miss=$'FIGURE\treminder latency\t80 ms\t<= 50 ms\tMISS'
# A verdict that only ends in PASS is no PASS.
odd=$'FIGURE\tsave\t2 ms\t<= 30 ms\tNOPASS'
# PASS in the figure's own text is no verdict either.
short=$'FIGURE\tPASS'

# case: name, expected exit (0 or "fail"), expected rows in the table, log lines...
run_case() {
    local name=$1 expected=$2 rows=$3
    shift 3
    printf '%s\n' "details the benchmark printed" "$@" > "$work/log"
    "$summary" "$work/log" > "$work/out" 2>&1
    local rc=$?
    if [ "$expected" == 0 ] && [ "$rc" -ne 0 ]; then fail "$name: exit $rc, expected 0"; fi
    if [ "$expected" == fail ] && [ "$rc" -eq 0 ]; then fail "$name: exit 0, expected a failure"; fi
    local got
    got=$(($(grep -c '^| ' "$work/out") - 1)) # less the header
    [ "$got" == "$rows" ] || fail "$name: $got rows in the table, expected $rows"
    grep -q '^| figure | measured | budget | |$' "$work/out" || fail "$name: no table header"
    [ "$failures" -eq 0 ] && echo "ok: $name"
}

run_case "all within budget" 0 2 "$pass" "$pass2"
run_case "one missed" fail 3 "$pass" "$miss" "$pass2"
run_case "only missed" fail 1 "$miss"
run_case "no figure at all" fail 0
run_case "a verdict that is not PASS" fail 2 "$pass" "$odd"
run_case "a line without a verdict" fail 2 "$pass" "$short"

# The missed figure is named after the table.
printf '%s\n' "$pass" "$miss" > "$work/log"
"$summary" "$work/log" > "$work/out"
sed -n '/^Missed the budget:/,$p' "$work/out" | grep -qx '  reminder latency' \
    || fail "the missed figure is not named"

if [ "$failures" -eq 0 ]; then echo "1 passed, 0 failed"; exit 0; fi
echo "0 passed, 1 failed"
exit 1
