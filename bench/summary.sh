#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the table of the "FIGURE<TAB>figure<TAB>measured<TAB>budget<TAB>PASS|MISS" lines of a
# benchmark log, and fails when any figure missed its budget or the log holds no figure at all:
# a table nobody reads must still turn a run red.
#   bench/summary.sh LOG
set -uo pipefail
log=$1
echo "| figure | measured | budget | |"
echo "|---|---|---|---|"
grep '^FIGURE' "$log" | awk -F'\t' '{ printf "| %s | %s | %s | %s |\n", $2, $3, $4, $5 }'
all=$(grep -c '^FIGURE' "$log")
kept=$(grep -c $'^FIGURE\t[^\t]*\t[^\t]*\t[^\t]*\tPASS$' "$log")
echo
echo "$kept of $all figures within budget."
if [ "$all" -eq 0 ]; then
    echo "No figure was measured."
    exit 1
fi
if [ "$kept" -ne "$all" ]; then
    echo "Missed the budget:"
    grep '^FIGURE' "$log" | grep -v $'^FIGURE\t[^\t]*\t[^\t]*\t[^\t]*\tPASS$' | cut -f2 | sed 's/^/  /'
    exit 1
fi
