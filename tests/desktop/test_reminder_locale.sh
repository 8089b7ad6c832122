# SPDX-License-Identifier: GPL-3.0-or-later
# Reminders written under one LANG and the program started under another (a terminal with
# LC_ALL=C, another desktop language): nothing is thrown away, a date that reads one way only
# fires in its second, and the records follow the locale the program runs in.
source "$(dirname "$0")/lib.sh"

run_in() { # run_in LOCALE: the real program under that locale
    LC_ALL=$1 ASAN_OPTIONS=detect_leaks=0 "$QUILLET_BIN" >>"$profile/quillet.log" 2>&1 &
    quillet_pid=$!
}
record() { sed -n "/^\[Times\]/,/^\[/p" "$store" | grep -c -- "$1"; }
option() { sed -n "/^\[Options\]/,/^\[/p" "$store" | sed -n "s/^$1=//p"; }
# The program names the locale of its records once it has read them: waits for that on disk.
wait_named() { # wait_named LOCALE
    for _ in $(seq 300); do
        [ "$(option DateLocale)" == "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

new_profile
# As an earlier version wrote them under de_DE: day.month.year, no word of the locale. The last
# one was typed by hand in an en_US form and means the 2nd of January or the 1st of February.
due=$(($(date +%s) + 8))
cat >"$store" <<INI
[Notes]
001=Call the bank
002=Christmas
003=Ambiguous
[Times]
000=
001=$(date -d "@$due" +%d.%m.%Y) $(date -d "@$due" +%H:%M:%S), 001
002=25.12.2030 08:00:00, 002
003=01/02/2031 09:00:00, 003
[Options]
Visible=True
INI

run_in C
bar=$(wait_window Notes) || { fail "no bar"; cat "$profile/quillet.log"; finish; }
wait_named C || fail "the records were never named as C's"
check "no record is thrown away at a start under C" "$(record ', 00[23]$')" 2
[ "$(date +%s)" -lt "$due" ] || fail "start-up took past the due second; the timing says nothing"
reminder=""
while [ "$(date +%s)" -lt $((due + 5)) ]; do
    reminder=$(xdotool search --onlyvisible --name '^Note$' 2>/dev/null | head -1)
    [ -n "$reminder" ] && break
    sleep 0.02
done
shown=$(date +%s.%N)
[ -n "$reminder" ] || { fail "the reminder written under de_DE did not fire under C"; finish; }
late=$(awk -v s="$shown" -v d="$due" 'BEGIN { printf "%d", (s - d) * 1000 }')
[ "$late" -ge 0 ] && [ "$late" -lt 1000 ] && echo "ok: fired in its second under C (${late} ms)" \
    || fail "fired ${late} ms after the start of its second"
for _ in $(seq 100); do [ "$(record ', 001$')" -eq 0 ] && break; sleep 0.1; done
check "the fired record is removed" "$(record ', 001$')" 0
check "records now named as C's" "$(option DateLocale)" C
# Read there by the one day every locale's digits give it; it stays as it was written.
check "the German date is kept as written" "$(record '=25.12.2030 08:00:00, 002$')" 1
check "the date no one can tell is kept as written" "$(record '=01/02/2031 09:00:00, 003$')" 1

# --- the store says its records are en_US's (a run under en_US named them so), and the
# program starts under en_GB: "01/02/2031" is the 2nd of January, written as en_GB writes it
stop_quillet
sed -i 's|^DateLocale=C$|DateLocale=en_US|' "$store"
run_in en_GB.UTF-8
wait_window Notes >/dev/null || { fail "no bar under en_GB"; finish; }
wait_named en_GB || fail "the records were never named as en_GB's"
check "records named as en_GB's" "$(option DateLocale)" en_GB
check "the 2nd of January in en_GB's form" "$(record '=02/01/2031 09:00:00, 003$')" 1
check "Christmas still kept" "$(record '=25.12.2030 08:00:00, 002$')" 1
stop_quillet
finish
