#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command inside a private X desktop: Xvfb, the openbox window manager and, unless
# QUILLET_NO_TRAY is set, the trayer notification area. Everything started here is stopped at
# the end, whatever the command did.
#
# The desktops people have, each an environment option (unset: the plain test desktop, one
# 1024x768 screen, openbox as installed, a thin bottom panel without a strut):
#   QUILLET_PANEL=top        the panel at the top, 32 px high, reserving its strip (a strut)
#   QUILLET_MONITORS=2       a 2048x768 screen reported as two monitors side by side, the right
#                            one primary ("left" 0-1023, "right" 1024-2047)
#   QUILLET_DESKTOPS=N       openbox with N workspaces
#   QUILLET_TITLE_PT=N       openbox title bars in an N-point font (22 gives about 42 px)
#   QUILLET_DPI=N            Xft.dpi: N in the X resources (144, 192)
#   QUILLET_PALETTE=dark     Qt's colours from qt6ct's "darker" scheme (a profile of lib.sh
#                            takes the qt6ct settings from $QUILLET_DESKTOP_RUN_DIR/qt6ct)
#   QUILLET_SCALE=N          QT_SCALE_FACTOR=N for the programs run here
#   QUILLET_DBUS=1           the command runs on a D-Bus session bus of its own, whose
#                            accessibility bus belongs to this display alone
set -uo pipefail
: "${QUILLET_SCREEN:=1024x768x24}"
[ "${QUILLET_MONITORS:-1}" == 2 ] && QUILLET_SCREEN=2048x768x24
run_dir=$(mktemp -d /tmp/quillet-desktop.XXXXXX)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$run_dir"
}
trap cleanup EXIT

# Each session takes a display number of its own at random from a high range, named on the
# command line so that the server holds the number's lock file: with -displayfd Xvfb keeps no
# lock and takes over a socket path another server has just made, so that two sessions started
# at once could both answer as one display; and a number freed by a server that went is not at
# once handed to the next session, where a late client of the old one would find it.
display=""
for _ in $(seq 20); do
    n=$((100 + RANDOM % 900))
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 "$QUILLET_SCREEN" -nolisten tcp -noreset >"$run_dir/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do
        kill -0 "$xvfb" 2>/dev/null || break
        if [ "$(cat "/tmp/.X$n-lock" 2>/dev/null | tr -d ' \n')" == "$xvfb" ] &&
            xdpyinfo -display ":$n" >/dev/null 2>&1; then
            display=$n
            break
        fi
        sleep 0.05
    done
    if [ -n "$display" ]; then
        pids+=("$xvfb")
        break
    fi
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
done
if [ -z "$display" ]; then
    echo "Xvfb did not start:"; cat "$run_dir/xvfb.log"; exit 1
fi
export DISPLAY=":$display"
unset WAYLAND_DISPLAY

if [ "${QUILLET_MONITORS:-1}" == 2 ]; then
    # Xvfb has one output; RandR monitors split it as a second screen would. A leading "*"
    # makes a monitor primary. (The output's own monitor, "screen", stays listed.)
    xrandr --setmonitor '*right' 1024/271x768/203+1024+0 none >"$run_dir/xrandr.log" 2>&1
    xrandr --setmonitor left 1024/271x768/203+0+0 none >>"$run_dir/xrandr.log" 2>&1
fi
if [ -n "${QUILLET_DPI:-}" ]; then
    echo "Xft.dpi: $QUILLET_DPI" | xrdb -merge
fi

openbox_args=(--sm-disable)
if [ -n "${QUILLET_DESKTOPS:-}${QUILLET_TITLE_PT:-}" ]; then
    rc="$run_dir/openbox-rc.xml"
    cp /etc/xdg/openbox/rc.xml "$rc"
    if [ -n "${QUILLET_DESKTOPS:-}" ]; then
        sed -i "s|<number>[0-9]*</number>|<number>$QUILLET_DESKTOPS</number>|" "$rc"
    fi
    if [ -n "${QUILLET_TITLE_PT:-}" ]; then
        # The size line of the two title fonts: the first <size> after each of their places.
        sed -i "/<font place=\"\(Active\|Inactive\)Window\">/,/<\/font>/ s|<size>[0-9]*</size>|<size>$QUILLET_TITLE_PT</size>|" "$rc"
    fi
    openbox_args+=(--config-file "$rc")
fi
openbox "${openbox_args[@]}" >"$run_dir/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done
if [ -n "${QUILLET_DESKTOPS:-}" ]; then
    for _ in $(seq 100); do
        xprop -root _NET_NUMBER_OF_DESKTOPS 2>/dev/null | grep -q "= $QUILLET_DESKTOPS\$" && break
        sleep 0.05
    done
fi
if [ "${QUILLET_PALETTE:-}" == dark ]; then
    mkdir -p "$run_dir/qt6ct"
    printf '%s\n' "[Appearance]" "color_scheme_path=/usr/share/qt6ct/colors/darker.conf" \
        "custom_palette=true" "style=Fusion" "standard_dialogs=default" > "$run_dir/qt6ct/qt6ct.conf"
    export QT_QPA_PLATFORMTHEME=qt6ct
fi
if [ -n "${QUILLET_SCALE:-}" ]; then
    export QT_SCALE_FACTOR="$QUILLET_SCALE"
fi
if [ -z "${QUILLET_NO_TRAY:-}" ]; then
    # A panel at the bottom (left unless QUILLET_TRAY_ALIGN says otherwise), away from the bar
    # at the top right; or, as many desktops have it, across the top with its strip reserved.
    if [ "${QUILLET_PANEL:-}" == top ]; then
        panel=(--edge top --widthtype percent --width 100 --heighttype pixel --height 32
            --SetPartialStrut true)
    else
        panel=(--edge bottom --widthtype pixel --width 200 --heighttype pixel --height 24)
    fi
    start_trayer() {
        trayer "${panel[@]}" --align "${QUILLET_TRAY_ALIGN:-left}" \
            --SetDockType true --transparent false >"$run_dir/trayer.log" 2>&1 &
        trayer_pid=$!
        for _ in $(seq 100); do
            xprop -root 2>/dev/null | grep -q '_NET_SYSTEM_TRAY' && break
            xwininfo -root -tree 2>/dev/null | grep -qi trayer && break
            sleep 0.05
        done
    }
    start_trayer
    if [ "${QUILLET_PANEL:-}" == top ]; then
        # The window manager takes the panel's strip out of the work area a moment later. Now and
        # then trayer never maps its window and nothing is reserved: start it again.
        for _ in 1 2 3; do
            for _ in $(seq 60); do
                xprop -root _NET_WORKAREA 2>/dev/null | grep -q '= [0-9]*, 32,' && break 2
                sleep 0.05
            done
            kill "$trayer_pid" 2>/dev/null
            wait "$trayer_pid" 2>/dev/null
            start_trayer
        done
    fi
    pids+=("$trayer_pid")
    # For a test that takes the panel away while the program runs.
    export QUILLET_TRAYER_PID="$trayer_pid"
fi

export QUILLET_DESKTOP_RUN_DIR="$run_dir"
if [ -n "${QUILLET_DBUS:-}" ]; then
    # The accessibility bus is started on demand by the session bus, with the session bus's
    # environment, and listens at "$XDG_RUNTIME_DIR/at-spi/bus_<display>" (without either
    # variable: "~/.cache/at-spi/bus", one path for every session of the user). Each session
    # gets a runtime folder of its own and its display, or a session started beside it takes the
    # socket over and a screen reader of one talks to the programs of the other.
    mkdir -m 700 "$run_dir/runtime"
    XDG_RUNTIME_DIR="$run_dir/runtime" dbus-run-session -- "$@"
else
    "$@"
fi
