#!/usr/bin/env bash
# Idle CPU of the real program with a full store: 999 notes, each with a reminder on a later
# day. Run inside tests/desktop/xsession.sh; prints the share of one core over SECONDS seconds.
#   tests/desktop/xsession.sh bash bench/idle_cpu.sh build/release/src/app/quillet [SECONDS]
set -euo pipefail
bin=$1
seconds=${2:-60}
profile=$(mktemp -d "${QUILLET_DESKTOP_RUN_DIR:-/tmp}/idle.XXXXXX")
export XDG_CONFIG_HOME="$profile/config" XDG_RUNTIME_DIR="$profile/runtime"
mkdir -p "$XDG_CONFIG_HOME/Quillet" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
store="$XDG_CONFIG_HOME/Quillet/Quillet v1.0.ini"
{
    echo "[Notes]"
    for n in $(seq 1 999); do printf '%03d=note %d\n' "$n" "$n"; done
    echo "[Times]"
    echo "000="
    for n in $(seq 1 "${RECORDS:-999}"); do
        printf '%03d=%s 12:00:00, %03d\n' "$n" "$(date -d "+$((1 + n % 300)) days" +%-m/%-d/%Y)" "$n"
    done
    echo "[Options]"
    echo "Visible=True"
} >"$store"
LC_ALL=en_US.UTF-8 "$bin" >"$profile/log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null' EXIT
sleep 10 # start-up builds 999 panels
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep "$seconds"
after=$(ticks)
records=$(grep -cE "^[0-9]{3}=.+, [0-9]{3}\"?$" "$store" || true)
awk -v d=$((after - before)) -v hz="$hz" -v s="$seconds" -v r="$records" 'BEGIN {
    share = 100 * d / hz / s
    printf "idle CPU over %d s with %d records: %.3f %% of one core\n", s, r, share
    printf "FIGURE\tidle CPU, %d pending reminders, %d s\t%.3f %% of one core\t<= 0.5 %%\t%s\n",
        r, s, share, share <= 0.5 ? "PASS" : "MISS"
}'
