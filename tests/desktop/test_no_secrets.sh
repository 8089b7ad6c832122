# SPDX-License-Identifier: GPL-3.0-or-later
# Nothing the user keeps secret reaches the program's output: a locked note is opened on the
# real desktop with a wrong and then the right password, the program is ended, and neither the
# note's text nor any password typed shows in what it wrote to stdout and stderr. Nor can its
# memory reach a core file.
source "$(dirname "$0")/lib.sh"
new_profile
seed_locked_store "sesame42" "Vault code 8093-XQ"
# However generous the session is with core files, the program allows none of its memory.
ulimit -c unlimited 2>/dev/null || ulimit -c "$(ulimit -H -c)"
start_quillet
id=$(wait_window Notes) || { fail "no bar window"; cat "$profile/quillet.log"; finish; }
check "core file limit of the running program" \
    "$(awk '/^Max core file size/{print $5, $6}' "/proc/$quillet_pid/limits")" "0 0"
if type wait_still >/dev/null 2>&1; then wait_still "$id"; else settle "$id"; fi
sleep 0.5
read -r cx cy < <(xwininfo -id "$id" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}')
xdotool mousemove $((cx + 25)) $((cy + (610 + 7) / 15 + 8)) click 1
prompt=$(wait_window Password) || { fail "no password prompt"; finish; }
# Typed keys go to the window with the focus: the prompt must have it first.
wait_for 300 has_focus "$prompt" || fail "the prompt does not have the keyboard"
xdotool type --delay 30 "guessme1"
xdotool key Return
box=$(wait_window "Quillet v1.0") || { fail "no message after a wrong password"; finish; }
xdotool windowactivate --sync "$box" 2>/dev/null
xdotool key Return
prompt=$(wait_window Password) || { fail "no fresh prompt"; finish; }
wait_for 300 has_focus "$prompt" || fail "the fresh prompt does not have the keyboard"
xdotool type --delay 30 "sesame42"
xdotool key Return
wait_window Note >/dev/null || { fail "no read view after the right password"; finish; }
sleep 0.5
kill -TERM "$quillet_pid"
wait "$quillet_pid" 2>/dev/null
lines=$(wc -l < "$profile/quillet.log")
echo "ok: the program wrote $lines lines of output"
for secret in "Vault code" "8093-XQ" "sesame42" "guessme1" "$verifier"; do
    grep -qF -- "$secret" "$profile/quillet.log" && fail "'$secret' in the output" \
        || echo "ok: '${secret:0:12}' not in the output"
done
grep -qF "8093-XQ" "$store" && fail "the text is readable in the store" || echo "ok: text sealed in the store"
finish
