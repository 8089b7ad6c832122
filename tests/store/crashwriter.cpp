// SPDX-License-Identifier: GPL-3.0-or-later
// Commits a store over and over: every commit writes generation i into two keys and a filler
// note, so a reader can tell a whole commit from a torn one. With "journal" the commits go to the
// store's journal, and now and then into the file whole, as a large store's do.
#include "store/settingsstore.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        return 2;
    }
    quillet::SettingsStore store(QString::fromLocal8Bit(argv[1]));
    if (argc > 2 && QByteArray(argv[2]) == "journal") {
        store.SetJournalFrom(0);
    }
    const QString filler(4000, QLatin1Char('x'));
    for (int i = 1;; ++i) {
        const QString gen = QString::number(i);
        store.WriteValue(QStringLiteral("Options"), QStringLiteral("First"), gen);
        store.WriteValue(QStringLiteral("Notes"), QStringLiteral("001"), filler + gen);
        store.WriteValue(QStringLiteral("Options"), QStringLiteral("Last"), gen);
        if (!store.Commit()) {
            return 3;
        }
        if (i == 1) {
            // Tells the test that kills may now land inside real commits.
            std::fputs("committed\n", stdout);
            std::fflush(stdout);
        }
    }
}
