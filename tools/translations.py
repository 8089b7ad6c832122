#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Keeps the catalogues in translations/ in step with the texts of the sources in src/.

  tools/translations.py update   brings every translations/quillet_*.ts up to date with the
                                 sources: new texts come in unfinished, texts no longer in the
                                 sources go (`make translations`)
  tools/translations.py check    fails when a catalogue is not what `update` would make of it
                                 (a text of the sources missing, or one the sources no longer
                                 have), when a text is unfinished or untranslated, when a
                                 translation loses or adds a placeholder (%1, %n) of its text,
                                 or the blanks it starts or ends with

Both run Qt's lupdate the same way, on a copy for the check, so nothing here depends on the
network or the clock. --root names another tree (the check's own test uses one); --lupdate, or
the LUPDATE variable, another lupdate.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

PLACEHOLDER = re.compile(r"%L?(?:n|[1-9][0-9]?)")


def find_lupdate(given):
    for candidate in (given, os.environ.get("LUPDATE"), "/usr/lib/qt6/bin/lupdate",
                      shutil.which("lupdate")):
        if candidate and os.access(candidate, os.X_OK):
            return candidate
    sys.exit("translations.py: lupdate was not found (Debian package qt6-l10n-tools)")


def catalogues(root):
    folder = os.path.join(root, "translations")
    names = sorted(n for n in os.listdir(folder) if re.fullmatch(r"quillet_\w+\.ts", n))
    if not names:
        sys.exit(f"translations.py: no quillet_*.ts in {folder}")
    return [os.path.join(folder, n) for n in names]


def run_lupdate(lupdate, root, ts):
    # No line numbers in the catalogues: a change of the sources that moves a text about
    # changes nothing in them.
    command = [lupdate, "-silent", "-locations", "none", "-no-obsolete", "-I", "src", "src",
               "-ts", ts]
    done = subprocess.run(command, cwd=root, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"translations.py: lupdate failed on {ts}:\n{done.stdout}{done.stderr}")


def messages(ts):
    """(context, source) -> (type of the translation, its texts, whether it has plural forms)."""
    found = {}
    for context in ET.parse(ts).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source")
            translation = message.find("translation")
            kind = translation.get("type", "") if translation is not None else "missing"
            forms = [f.text or "" for f in translation.iter("numerusform")] \
                if translation is not None else []
            if translation is not None and not forms:
                forms = [translation.text or ""]
            found[(name, source)] = (kind, forms, message.get("numerus") == "yes")
    return found


def problems_of(lupdate, root, ts):
    problems = []
    base = os.path.basename(ts)
    language = ET.parse(ts).getroot().get("language", "")
    wanted = base[len("quillet_"):-len(".ts")]
    if not language.startswith(wanted):
        problems.append(f'{base}: says language="{language}", its name says {wanted}')

    with tempfile.TemporaryDirectory() as scratch:
        copy = os.path.join(scratch, base)
        shutil.copyfile(ts, copy)
        run_lupdate(lupdate, root, copy)
        have, want = messages(ts), messages(copy)
        with open(ts, "rb") as a, open(copy, "rb") as b:
            same = a.read() == b.read()
    for context, source in sorted(set(want) - set(have)):
        problems.append(f"{base}: [{context}] has no entry for the source text {source!r}")
    for context, source in sorted(set(have) - set(want)):
        problems.append(f"{base}: [{context}] holds {source!r}, which no source has any more")
    if not same and not problems:
        problems.append(f"{base}: is not laid out as lupdate lays it out")

    for (context, source), (kind, forms, plural) in sorted(have.items()):
        where = f"{base}: [{context}] {source!r}"
        if kind:
            problems.append(f"{where} is marked {kind}")
            continue
        if not any(f.strip() for f in forms) or not all(f.strip() for f in forms):
            problems.append(f"{where} has no translation")
            continue
        # Texts put together from pieces keep their blanks at the joins.
        edges = lambda t: (t[:len(t) - len(t.lstrip())], t[len(t.rstrip()):])
        for form in forms:
            if edges(form) != edges(source):
                problems.append(f"{where}: the translation {form!r} does not start and end "
                                f"with the blanks of its text")
        expected = set(PLACEHOLDER.findall(source))
        for form in forms:
            got = set(PLACEHOLDER.findall(form))
            # A plural form may write its count out ("ein Tag") instead of %n.
            if plural:
                got |= expected & {"%n", "%Ln"}
            if got != expected:
                problems.append(f"{where}: the translation {form!r} has the placeholders "
                                f"{sorted(got)}, the text {sorted(expected)}")
    if not problems:
        print(f"ok: {base}: {len(have)} texts, every one translated")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("command", choices=["update", "check"])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."))
    parser.add_argument("--lupdate")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    lupdate = find_lupdate(args.lupdate)
    if args.command == "update":
        for ts in catalogues(root):
            run_lupdate(lupdate, root, ts)
            unfinished = sum(1 for kind, _, _ in messages(ts).values() if kind)
            print(f"{os.path.relpath(ts, root)}: {len(messages(ts))} texts, "
                  f"{unfinished} to translate")
        return 0
    problems = []
    for ts in catalogues(root):
        problems += problems_of(lupdate, root, ts)
    for p in problems:
        print(f"FAIL: {p}")
    if problems:
        print("Translate the texts in Qt Linguist (linguist translations/quillet_xx.ts) or in a "
              "text editor; `make translations` brings the catalogues up to date first.")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
