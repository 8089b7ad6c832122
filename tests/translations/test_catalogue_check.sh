#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The catalogue check on a tree of its own: a source with three texts and a catalogue that is
# complete passes; each way a catalogue falls behind its sources fails, naming the text.
# Usage: test_catalogue_check.sh <tools/translations.py> <lupdate>
set -uo pipefail
checker=$1
lupdate=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src" "$tree/translations"

cat >"$tree/src/greeter.h" <<'SRC'
#pragma once
#include <QObject>
namespace demo {
class Greeter : public QObject {
    Q_OBJECT
public:
    QString Hello() const { return tr("Hello"); }
    QString Visitor(const QString& name) const { return tr("Welcome, %1!").arg(name); }
    QString Days(int n) const { return tr("%n days", nullptr, n); }
};
} // namespace demo
SRC

complete() {
    cat <<'TS'
<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>demo::Greeter</name>
    <message>
        <source>Hello</source>
        <translation>Hallo</translation>
    </message>
    <message>
        <source>Welcome, %1!</source>
        <translation>Willkommen, %1!</translation>
    </message>
    <message numerus="yes">
        <source>%n days</source>
        <translation>
            <numerusform>ein Tag</numerusform>
            <numerusform>%n Tage</numerusform>
        </translation>
    </message>
</context>
</TS>
TS
}

# check <what> <expected exit> <text the output must hold> : runs the checker on the tree.
check() {
    local out rc
    out=$(python3 "$checker" check --root "$tree" --lupdate "$lupdate" 2>&1)
    rc=$?
    if [ "$rc" -ne "$2" ]; then
        fail "$1: exit $rc, wanted $2"
        echo "$out"
    elif ! grep -qF -- "$3" <<<"$out"; then
        fail "$1: the output does not say '$3'"
        echo "$out"
    else
        echo "ok: $1"
    fi
}

complete >"$tree/translations/quillet_de.ts"
# lupdate's own layout of the same catalogue, so that only the changes below differ from it.
(cd "$tree" && "$lupdate" -silent -locations none -no-obsolete -I src src -ts translations/quillet_de.ts) >/dev/null
cp "$tree/translations/quillet_de.ts" "$tree/good.ts"
check "a complete catalogue passes" 0 "ok: quillet_de.ts: 3 texts"

sed -i 's/QString Hello() const { return tr("Hello"); }/&\n    QString Bye() const { return tr("Goodbye"); }/' "$tree/src/greeter.h"
check "a new text of the sources fails" 1 "has no entry for the source text 'Goodbye'"
sed -i '/Goodbye/d' "$tree/src/greeter.h"

sed 's|<source>Hello</source>|<source>Hullo</source>|' "$tree/good.ts" >"$tree/translations/quillet_de.ts"
check "a text the sources no longer have fails" 1 "holds 'Hullo', which no source has any more"

sed 's|<translation>Hallo</translation>|<translation type="unfinished">Hallo</translation>|' "$tree/good.ts" >"$tree/translations/quillet_de.ts"
check "an unfinished text fails" 1 "'Hello' is marked unfinished"

sed 's|<translation>Hallo</translation>|<translation></translation>|' "$tree/good.ts" >"$tree/translations/quillet_de.ts"
check "an empty translation fails" 1 "'Hello' has no translation"

sed 's|<numerusform>%n Tage</numerusform>|<numerusform></numerusform>|' "$tree/good.ts" >"$tree/translations/quillet_de.ts"
check "an empty plural form fails" 1 "'%n days' has no translation"

sed 's|Willkommen, %1!|Willkommen!|' "$tree/good.ts" >"$tree/translations/quillet_de.ts"
check "a lost placeholder fails" 1 "has the placeholders [], the text ['%1']"

sed 's|Willkommen, %1!|Willkommen, %1 %2!|' "$tree/good.ts" >"$tree/translations/quillet_de.ts"
check "an added placeholder fails" 1 "has the placeholders ['%1', '%2'], the text ['%1']"

sed 's|<translation>Hallo</translation>|<translation>Hallo </translation>|' "$tree/good.ts" >"$tree/translations/quillet_de.ts"
check "a blank lost or added at an end fails" 1 "does not start and end with the blanks of its text"

sed 's|language="de_DE"|language="fr_FR"|' "$tree/good.ts" >"$tree/translations/quillet_de.ts"
check "a catalogue named for another language fails" 1 'says language="fr_FR"'

cp "$tree/good.ts" "$tree/translations/quillet_de.ts"
check "the good catalogue passes again" 0 "every one translated"

if [ "$failures" -eq 0 ]; then
    echo "catalogue check: every case as expected"
fi
exit $((failures > 0))
