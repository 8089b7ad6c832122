// SPDX-License-Identifier: GPL-3.0-or-later
// Says whether a store holds exactly the given notes, read as the program reads it (the INI file
// and the journal beside it):
//   quillet_storecheck STORE [NOTE...]
// NOTE is a plain note's text, or TEXT:PASSWORD for a locked one. Exit 0 when the file parses,
// the "Notes" keys run 001..N holding these notes in order (a locked one opens with its password
// and has its verifier in "Options", a plain one has none) and "Times" holds nothing but its
// placeholder; otherwise it prints what differs and exits 1.
#include "store/inifile.h"
#include "store/notekeys.h"
#include "store/secrets.h"
#include "store/storejournal.h"

#include <QFile>

#include <cstdio>

using namespace quillet;

namespace {

int Differs(const QString& what) {
    std::printf("%s\n", qPrintable(what));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: quillet_storecheck STORE [NOTE...]\n", stderr);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        return Differs(QStringLiteral("the store cannot be read"));
    }
    QFile journalFile(file.fileName() + QStringLiteral(".journal"));
    const QByteArray journalBytes =
        journalFile.open(QIODevice::ReadOnly) ? journalFile.readAll() : QByteArray();
    IniParseError error;
    const std::optional<IniData> data = journal::ReadStore(file.readAll(), journalBytes, &error);
    if (!data) {
        return Differs(QStringLiteral("line %1: %2").arg(error.line).arg(error.reason));
    }
    const IniSection notes = data->value(kNotes);
    const IniSection options = data->value(kOptions);
    const int count = argc - 2;
    if (notes.size() != count) {
        return Differs(QStringLiteral("%1 notes, expected %2").arg(notes.size()).arg(count));
    }
    for (int n = 1; n <= count; ++n) {
        const QString key = NoteKey(n);
        if (!notes.contains(key)) {
            return Differs(QStringLiteral("no key %1").arg(key));
        }
        const QString stored = notes.value(key);
        const QString verifier = options.value(key);
        const QString expected = QString::fromLocal8Bit(argv[n + 1]);
        const qsizetype colon = expected.indexOf(u':');
        if (colon < 0) {
            if (stored != expected || !verifier.isEmpty()) {
                return Differs(QStringLiteral("note %1 is '%2', expected '%3'")
                                   .arg(n)
                                   .arg(stored.left(20), expected));
            }
            continue;
        }
        const QString text = expected.left(colon);
        const QString password = expected.mid(colon + 1);
        if (CheckPassword(password, verifier) != PasswordCheck::Matches ||
            OpenText(password, stored).text != text) {
            return Differs(
                QStringLiteral("note %1 is not '%2' locked with its password").arg(n).arg(text));
        }
    }
    const IniSection times = data->value(kTimes);
    if (times.size() > 1 || (times.size() == 1 && !times.contains(NoteKey(0)))) {
        return Differs(QStringLiteral("reminder records: %1").arg(times.keys().join(u' ')));
    }
    return 0;
}
