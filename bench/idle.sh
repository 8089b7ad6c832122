#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the real program costs while nothing happens, next to a bare Qt window: wakeups and
# processor time over the same SECONDS seconds, for a full bar with 999 reminders on later days
# and for one with 100,000 reminder records on 20,000 different days. All three programs idle
# side by side in one private X session with its notification area (trayer); a third bar with
# 999 reminders is hidden into its icon there.
#
# A wakeup is a return of a thread from waiting for events (poll), counted with strace, under
# which each program runs from its start (attaching later is not allowed everywhere). Context
# switches of all threads are shown beside it: a commit's fsync adds several without any wakeup.
#   tests/desktop/xsession.sh bash bench/idle.sh QUILLET BARE_WINDOW [SECONDS]
set -euo pipefail
quillet=$1
bare=$2
seconds=${3:-60}
run=$(mktemp -d "${QUILLET_DESKTOP_RUN_DIR:-/tmp}/idle.XXXXXX")
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$run"' EXIT

# A profile with 999 notes and RECORDS reminder records spread over DAYS later days, at noon.
# Record n belongs to note 1 + (n - 1) % 999, as many records of one note as the count needs.
profile() { # profile NAME RECORDS DAYS [VISIBLE]
    local dir="$run/$1"
    mkdir -p "$dir/config/Quillet" "$dir/runtime"
    chmod 700 "$dir/runtime"
    {
        echo "[Notes]"
        for n in $(seq 1 999); do printf '%03d=note %d\n' "$n" "$n"; done
        echo "[Times]"
        echo "000="
        # The dates of the coming days once, then the records from them.
        for d in $(seq 1 "$3"); do date -d "+$d days" +%-m/%-d/%Y; done >"$dir/days"
        awk -v records="$2" -v days="$3" '
            { day[NR] = $0 }
            END { for (n = 1; n <= records; ++n)
                      printf "%03d=%s 12:00:00, %03d\n", n, day[1 + n % days], 1 + (n - 1) % 999 }
        ' "$dir/days"
        echo "[Options]"
        echo "Visible=${4:-True}"
    } >"$dir/config/Quillet/Quillet v1.0.ini"
}

start() { # start NAME PROGRAM: remembers the program's pid as pid_NAME
    local dir="$run/$1" tracer child=""
    mkdir -p "$dir/runtime"
    chmod 700 "$dir/runtime"
    XDG_CONFIG_HOME="$dir/config" XDG_RUNTIME_DIR="$dir/runtime" LC_ALL=en_US.UTF-8 \
        strace -f --seccomp-bpf -qq -ttt -T -e trace=poll,ppoll -e signal=none -o "$dir/polls" \
        "$2" >"$dir/log" 2>&1 &
    tracer=$!
    pids+=("$tracer")
    for _ in $(seq 100); do
        child=$(pgrep -P "$tracer" | head -1 || true)
        [ -n "$child" ] && break
        sleep 0.05
    done
    [ -n "$child" ] || { echo "!! $1 did not start"; exit 1; }
    pids+=("$child")
    printf -v "pid_$1" '%s' "$child"
}

# Returns of any thread from a poll that waited, between two moments (seconds since the epoch).
# A complete line returns at its start plus its duration; a resumed one (the thread waited while
# another printed) when it is printed. A poll with no timeout to wait only looks, and is no wakeup;
# nor is one that returned at once (within 2 ms, strace slowing it) because what it waits for was
# already there, as after the program's own write a watched folder has news: the thread never
# slept.
wakeups() { # wakeups NAME FROM TO
    awk -v from="$2" -v to="$3" '
        !/poll/ || !/= [0-9]+/ { next }
        {
            t = $2
            took = -1
            if (match($0, /<[0-9.]+>$/)) { took = substr($0, RSTART + 1, RLENGTH - 2) + 0 }
            atonce = took >= 0 && took < 0.002 && $0 !~ /= 0 \(Timeout\)/
            if ($0 !~ /resumed>/) {
                if ($0 ~ /, 0\) += / || $0 ~ /tv_sec=0, tv_nsec=0\}, / ) { next }
                if (took > 0) { t += took }
            }
            if (t >= from && t < to) { if (atonce) { m++ } else { n++ } }
        }
        END { print n + 0, m + 0 }' "$run/$1/polls"
}

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Context switches of every thread: each is a time the thread went to sleep or was put aside,
# so an idle program that never wakes adds none.
switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { s += $2 } END { print s + 0 }'
}
# Waits until the program has used no processor time for two seconds in a row (start-up over).
settled() {
    local last now same=0
    last=$(ticks "$1")
    for _ in $(seq 120); do
        sleep 1
        now=$(ticks "$1")
        if [ "$now" == "$last" ]; then same=$((same + 1)); else same=0; fi
        [ "$same" -ge 2 ] && return 0
        last=$now
    done
    echo "!! $2 never settled"
    return 1
}

profile full 999 300
profile large 100000 20000
profile hidden 999 300 False
start bare "$bare"
start full "$quillet"
start large "$quillet"
start hidden "$quillet"
settled "$pid_bare" "the bare window" || true
settled "$pid_full" "the bar with 999 records" || true
settled "$pid_large" "the bar with 100000 records" || true
settled "$pid_hidden" "the bar hidden into its icon" || true

declare -A cpu0 sw0
from=$(date +%s.%N)
for name in bare full large hidden; do
    pid_var="pid_$name"
    cpu0[$name]=$(ticks "${!pid_var}")
    sw0[$name]=$(switches "${!pid_var}")
done
sleep "$seconds"
to=$(date +%s.%N)
hz=$(getconf CLK_TCK)
for name in bare full large hidden; do
    pid_var="pid_$name"
    pid=${!pid_var}
    kill -0 "$pid" 2>/dev/null || { echo "!! $name ended during the measurement"; exit 1; }
    d_cpu=$(($(ticks "$pid") - ${cpu0[$name]}))
    d_sw=$(($(switches "$pid") - ${sw0[$name]}))
    read -r woke atonce < <(wakeups "$name" "$from" "$to")
    records=0
    [ "$name" == bare ] || records=$(grep -c ', [0-9][0-9][0-9]$' "$run/$name/config/Quillet/Quillet v1.0.ini" || true)
    awk -v name="$name" -v c="$d_cpu" -v w="$woke" -v a="$atonce" -v x="$d_sw" -v hz="$hz" \
        -v s="$seconds" -v r="$records" 'BEGIN {
        share = 100 * c / hz / s
        rate = w / s
        how = sprintf("%.3f /s (%d wakeups, %d polls that returned at once, %d context switches)",
                      rate, w, a, x)
        printf "%s: %d wakeups (and %d polls that returned at once), %d context switches and %.3f %% of one core over %d s (%d records)\n",
            name, w, a, x, share, s, r
        if (name == "bare") {
            printf "FIGURE\tidle wakeups, bare Qt window, %d s\t%s\treference\tPASS\n", s, how
        } else if (name == "full") {
            printf "FIGURE\tidle wakeups, %d pending reminders, %d s\t%s\t<= 0.05 /s\t%s\n",
                r, s, how, rate <= 0.05 ? "PASS" : "MISS"
            printf "FIGURE\tidle CPU, %d pending reminders, %d s\t%.3f %% of one core\t<= 0.5 %%\t%s\n",
                r, s, share, share <= 0.5 ? "PASS" : "MISS"
        } else if (name == "hidden") {
            printf "FIGURE\tidle wakeups, hidden into its notification area icon, %d pending reminders, %d s\t%s\t<= 0.05 /s\t%s\n",
                r, s, how, rate <= 0.05 ? "PASS" : "MISS"
        } else {
            printf "FIGURE\tidle wakeups, %d records on 20000 days, %d s\t%s\t<= 0.05 /s\t%s\n",
                r, s, how, rate <= 0.05 ? "PASS" : "MISS"
            printf "FIGURE\tidle CPU, %d records on 20000 days, %d s\t%.3f %% of one core\t<= 0.5 %%\t%s\n",
                r, s, share, share <= 0.5 ? "PASS" : "MISS"
        }
    }'
done
