#!/usr/bin/env bash
# Runs a command inside a private X desktop: Xvfb, the openbox window manager and, unless
# QUILLET_NO_TRAY is set, the trayer notification area. Everything started here is stopped at
# the end, whatever the command did.
set -uo pipefail
: "${QUILLET_SCREEN:=1024x768x24}"
run_dir=$(mktemp -d /tmp/quillet-desktop.XXXXXX)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$run_dir"
}
trap cleanup EXIT

# Servers started at the same moment can race for the same display number and lose; the loser
# exits at once, so try again.
display=""
for _ in $(seq 5); do
    exec {fd}<> <(:)
    Xvfb -displayfd "$fd" -screen 0 "$QUILLET_SCREEN" -nolisten tcp -noreset >"$run_dir/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do
        read -r -t 0.1 display <&"$fd" && break
        kill -0 "$xvfb" 2>/dev/null || break
    done
    if [ -n "$display" ]; then
        pids+=("$xvfb")
        break
    fi
    kill "$xvfb" 2>/dev/null
    sleep 0.$((RANDOM % 5 + 1))
done
if [ -z "$display" ]; then
    echo "Xvfb did not start:"; cat "$run_dir/xvfb.log"; exit 1
fi
export DISPLAY=":$display"
unset WAYLAND_DISPLAY

openbox --sm-disable >"$run_dir/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done
if [ -z "${QUILLET_NO_TRAY:-}" ]; then
    # A panel at the bottom (left unless QUILLET_TRAY_ALIGN says otherwise), away from the bar
    # at the top right.
    trayer --edge bottom --align "${QUILLET_TRAY_ALIGN:-left}" --widthtype pixel --width 200 --heighttype pixel --height 24 \
        --SetDockType true --transparent false >"$run_dir/trayer.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        xprop -root 2>/dev/null | grep -q '_NET_SYSTEM_TRAY' && break
        xwininfo -root -tree 2>/dev/null | grep -qi trayer && break
        sleep 0.05
    done
fi

export QUILLET_DESKTOP_RUN_DIR="$run_dir"
"$@"
