#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the command line says, in the user's language: German under LANG=de_DE.UTF-8, exactly
# the program's English under en_US and C. Said by the real program, without a display: the
# parser's own words (Qt's catalogue, which takes an application object), the program's words
# before there is any application object (a start without a display, a store folder that is a
# link), and an import refused without a running bar.
# Usage: test_command_line_language.sh <quillet>
set -uo pipefail
quillet=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

# A store folder that is a link to another folder: refused before the program has an
# application object.
mkdir -p "$home/linked/config" "$home/elsewhere"
ln -s ../../elsewhere "$home/linked/config/Quillet"
# A note file that is not text.
printf '\xff\xfe\x00not text' >"$home/picture.txt"

# Runs the program with only `lang` naming the language and prints a line of what it says
# (stdout and stderr together) and its exit status: line `line`, or the first that starts with
# it (a line of the usage, which moves with the lengths of the texts above it).
said() {
    local lang=$1 line=$2 config=$3
    shift 3
    local out status
    out=$(env -u LC_ALL -u LC_MESSAGES -u LANGUAGE -u DISPLAY -u QT_QPA_PLATFORM \
        -u XDG_RUNTIME_DIR LANG="$lang" XDG_CONFIG_HOME="$config" \
        ASAN_OPTIONS=detect_leaks=0 "$quillet" "$@" 2>&1)
    status=$?
    if [[ "$line" =~ ^[0-9]+$ ]]; then
        out=$(sed -n "${line}p" <<<"$out")
    else
        out=$(awk -v start="$line" 'index($0, start) == 1 { print; exit }' <<<"$out")
    fi
    printf '%s [%s]' "$out" "$status"
}

# name | line | arguments | German | English
cases=(
    "unknown option|1|--frobnicate|quillet: Unbekannte Option 'frobnicate'. [2]|quillet: Unknown option 'frobnicate'. [2]"
    "usage after it|2|--frobnicate|Aufruf: quillet [Optionen] [Dateien...] [2]|Usage: quillet [options] [files...] [2]"
    "two requests|1|--show --new|quillet: Geben Sie nur eine der Optionen --show, --new, --toggle, --export, --import, --sync-folder und --no-sync auf einmal an. [2]|quillet: Give one of --show, --new, --toggle, --export, --import, --sync-folder and --no-sync at a time. [2]"
    "--help|  -v, --version|--help|  -v, --version           Die Version anzeigen und beenden. [0]|  -v, --version           Print the version and end. [0]"
    "--help's value names|  --export|--help|  --export <Ordner>       Jede Notiz in <Ordner> schreiben, einen neuen oder [0]|  --export <folder>       Write every note into <folder>, a new or empty one: [0]"
    "no display|1||Quillet braucht eine grafische Arbeitsumgebung, aber es ist kein X-Display gesetzt (DISPLAY ist leer). [1]|Quillet needs a graphical desktop, but no X display is set (DISPLAY is empty). [1]"
    "a linked store folder|1|--toggle|quillet: $home/linked/config/Quillet ist kein eigenständiger Ordner (eine Verknüpfung oder eine Datei). [1]|quillet: $home/linked/config/Quillet is not a folder of its own (a link or a file). [1]"
    "an import refused|1|--import $home/picture.txt|quillet: $home/picture.txt: kein UTF-8-Text. Es wurde nichts importiert. [1]|quillet: $home/picture.txt: not UTF-8 text. Nothing was imported. [1]"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name line arguments german english <<<"$entry"
    config="$home/config-$RANDOM$RANDOM"
    [ "$name" = "a linked store folder" ] && config="$home/linked/config"
    for lang in de_DE.UTF-8 en_US.UTF-8 C; do
        wanted=$english
        [ "$lang" = de_DE.UTF-8 ] && wanted=$german
        # shellcheck disable=SC2086 # the arguments are a list
        got=$(said "$lang" "$line" "$config" $arguments)
        if [ "$got" = "$wanted" ]; then
            echo "ok: $name under $lang"
        else
            fail "$name under $lang: got '$got', wanted '$wanted'"
        fi
    done
done
# The usage names the command a user types, whatever the program was started as: a name that
# is part of the words before it too.
for lang in de_DE.UTF-8 en_US.UTF-8 C; do
    wanted="Usage: quillet [options] [files...]"
    [ "$lang" = de_DE.UTF-8 ] && wanted="Aufruf: quillet [Optionen] [Dateien...]"
    got=$(env -u LC_ALL -u LC_MESSAGES -u LANGUAGE -u DISPLAY LANG="$lang" \
        ASAN_OPTIONS=detect_leaks=0 bash -c 'exec -a u "$0" --help' "$quillet" | head -1)
    [ "$got" = "$wanted" ] && echo "ok: started as u, the usage under $lang" \
        || fail "started as u, under $lang: got '$got', wanted '$wanted'"
done
[ -e "$home/elsewhere/Quillet v1.0.ini" ] && fail "a store was made through the link"
ls "$home"/config-*/Quillet/*.ini >/dev/null 2>&1 && fail "a refused import wrote a store"

if [ "$failures" -gt 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "all passed"
