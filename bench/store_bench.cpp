// SPDX-License-Identifier: GPL-3.0-or-later
// What the store costs: single reads, counting a section, and one commit of a full store.
#include "store/notekeys.h"
#include "store/options.h"
#include "store/settingsstore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace quillet;

// Fills a store in a temporary folder with 1000 keys in each of three sections, then times reads,
// counts and commits in turn with one timer, restarted between the loops. Each total is divided by
// its number of rounds, so the printed costs are averages. The folder is declared before the store
// and is therefore removed only after the store is destroyed.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("store.ini")));
    for (int n = 0; n <= 999; ++n) {
        store.WriteValue(kNotes, NoteKey(n), QStringLiteral("note text %1").arg(n));
        store.WriteValue(kTimes, NoteKey(n),
                         QStringLiteral("12/24/2099 18:30:00, %1").arg(NoteKey(n)));
        store.WriteValue(kOptions, NoteKey(n), QStringLiteral("$argon2id$v=19$x"));
    }
    const QString notes = kNotes;
    // The key texts are made before the timer starts, so the read loop does not pay for building
    // them.
    const QStringList keys = [] {
        QStringList k;
        for (int n = 0; n <= 999; ++n)
            k << NoteKey(n);
        return k;
    }();
    QElapsedTimer t;
    constexpr int kReads = 1000000;
    // The exit code depends on this sum, which keeps the compiler from dropping the timed calls as
    // unused.
    qsizetype sink = 0;
    t.start();
    for (int i = 0; i < kReads; ++i) {
        sink += store.ReadValue(notes, keys[i % 1000]).size();
    }
    const double readNs = double(t.nsecsElapsed()) / kReads;
    t.restart();
    for (int i = 0; i < kReads; ++i) {
        sink += store.CountKeys(notes).value_or(0);
    }
    const double countNs = double(t.nsecsElapsed()) / kReads;
    t.restart();
    constexpr int kCommits = 20;
    // The number changes from round to round, and writing it is timed along with the commit.
    for (int i = 0; i < kCommits; ++i) {
        WriteOptionNumber(store, Option::StartCount, i);
        store.Commit();
    }
    const double commitMs = double(t.nsecsElapsed()) / kCommits / 1e6;
    std::printf("\n%-44s %12s\n", "store, 3 x 1000 keys", "cost");
    std::printf("%-44s %9.0f ns\n", "ReadValue", readNs);
    std::printf("%-44s %9.0f ns\n", "CountKeys", countNs);
    std::printf("%-44s %9.2f ms\n", "Commit (whole file, fsync, rename)", commitMs);
    return sink == 42 ? 1 : 0;
}
