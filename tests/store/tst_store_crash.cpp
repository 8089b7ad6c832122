// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/settingsstore.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using quillet::SettingsStore;

class TestStoreCrash final : public QObject {
    Q_OBJECT
private slots:
    // A kill at any moment of a commit leaves a store that loads and holds one whole commit,
    // whether the commits rewrite the file or go to its journal and now and then into the file.
    void killedWriterLeavesWholeCommit_data() {
        QTest::addColumn<QStringList>("mode");
        QTest::newRow("whole file") << QStringList();
        QTest::newRow("journal") << QStringList{QStringLiteral("journal")};
    }
    void killedWriterLeavesWholeCommit() {
        QFETCH(QStringList, mode);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("store.ini"));
        QRandomGenerator rng(20261222);
        int generationsSeen = 0;
        for (int round = 0; round < 60; ++round) {
            QProcess writer;
            writer.start(QStringLiteral(CRASHWRITER), QStringList{path} + mode);
            QVERIFY(writer.waitForStarted());
            // The kill is timed from the writer's first commit, not from its start: a loaded
            // machine can take longer to start a process than any fixed delay allows.
            QVERIFY(writer.waitForReadyRead(60000));
            QThread::usleep(rng.bounded(20000u));
            writer.kill();
            QVERIFY(writer.waitForFinished());

            SettingsStore store(path);
            QVERIFY2(store.LoadProblem().isEmpty(), qPrintable(store.LoadProblem()));
            QVERIFY(store.SetAsidePath().isEmpty());
            // A kill inside a fold is no change from outside: nothing is kept aside for it.
            QVERIFY(store.UnsavedCopies().isEmpty());
            const QString first =
                store.ReadValue(QStringLiteral("Options"), QStringLiteral("First"));
            const QString last = store.ReadValue(QStringLiteral("Options"), QStringLiteral("Last"));
            QCOMPARE(first, last);
            if (!first.isEmpty()) {
                ++generationsSeen;
                QVERIFY(store.ReadValue(QStringLiteral("Notes"), QStringLiteral("001"))
                            .endsWith(first));
            }
        }
        // The kills must have landed after real commits, or the test proved nothing.
        QVERIFY(generationsSeen > 30);
    }
};

QTEST_GUILESS_MAIN(TestStoreCrash)
#include "tst_store_crash.moc"
