// SPDX-License-Identifier: GPL-3.0-or-later
// The program's commands killed with SIGKILL at random moments: the store always loads, keeps
// its promises, and holds each command wholly or not at all — the state after the last step
// the workload finished, or after the one it was in. QUILLET_CRASH_ROUNDS sets the number of
// kills (the test command runs a few; `make crash-loop` hundreds). Every other round starts on
// a store large enough (a section of filler the program keeps as it is) that the commands'
// commits go to the journal beside the file and now and then into the file whole.
#include "modelrun.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

using namespace quillet;
using namespace quillet::test;

namespace {

int Rounds() {
    bool ok = false;
    const int rounds = qEnvironmentVariableIntValue("QUILLET_CRASH_ROUNDS", &ok);
    return ok && rounds > 0 ? rounds : 12;
}

QList<QByteArray> LogLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    QList<QByteArray> lines = f.readAll().split('\n');
    // A line cut short by the kill does not count.
    lines.removeLast();
    return lines;
}

// A store holding nothing but a section the program does not know, of kJournalFromBytes.
void SeedLarge(const QString& store) {
    QDir().mkpath(QFileInfo(store).absolutePath());
    QFile::setPermissions(QFileInfo(store).absolutePath(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile f(store);
    if (f.open(QIODevice::WriteOnly)) {
        f.write("[Filler]\n001=" + QByteArray(int(kJournalFromBytes), 'f') + '\n');
    }
}

// The hash of a large store as seeded, before the program started on it.
QByteArray SeededHash() {
    QTemporaryDir dir;
    SeedLarge(dir.filePath(QStringLiteral("store.ini")));
    SettingsStore seeded(dir.filePath(QStringLiteral("store.ini")));
    return ModelRun::HashOf(seeded);
}

// The hash of the store a workload of that seed leaves after `steps` steps, run to the end.
QByteArray HashAfter(quint32 seed, qlonglong steps, bool large) {
    QTemporaryDir dir;
    if (large) {
        SeedLarge(dir.filePath(QStringLiteral("store.ini")));
    }
    QProcess replay;
    replay.start(QStringLiteral(WORKLOAD),
                 {dir.filePath(QStringLiteral("store.ini")), QString::number(seed),
                  dir.filePath(QStringLiteral("log")), QString::number(steps)});
    if (!replay.waitForFinished(120000) || replay.exitCode() != 0) {
        return {};
    }
    const auto lines = LogLines(dir.filePath(QStringLiteral("log")));
    return lines.isEmpty() ? QByteArray() : lines.last().split(' ').value(1);
}

} // namespace

class TestCrashLoop final : public QObject {
    Q_OBJECT
private slots:
    void killedAnywhereTheStoreHoldsWholeCommands() {
        QRandomGenerator rng{quint32(QDateTime::currentMSecsSinceEpoch())};
        const int rounds = Rounds();
        int survived = 0;
        int stepsDone = 0;
        for (int round = 1; round <= rounds; ++round) {
            const quint32 seed = rng.generate();
            QTemporaryDir dir;
            const QString store = dir.filePath(QStringLiteral("Quillet/Quillet v1.0.ini"));
            const QString log = dir.filePath(QStringLiteral("log"));
            const bool large = round % 2 == 0;
            if (large) {
                SeedLarge(store);
            }
            QProcess workload;
            workload.start(QStringLiteral(WORKLOAD), {store, QString::number(seed), log});
            QVERIFY(workload.waitForStarted());
            // Real time, not the program's clock: the kill must land anywhere in real work.
            QThread::msleep(150u + rng.bounded(1500u));
            QVERIFY2(workload.state() == QProcess::Running,
                     qPrintable(QStringLiteral("seed %1: the workload stopped by itself: %2")
                                    .arg(seed)
                                    .arg(QString::fromLocal8Bit(workload.readAllStandardError()))));
            workload.kill();
            QVERIFY(workload.waitForFinished());

            SettingsStore loaded(store);
            const QString why = QStringLiteral("seed %1, round %2%3: ")
                                    .arg(seed)
                                    .arg(round)
                                    .arg(large ? QStringLiteral(", large store") : QString());
            QVERIFY2(loaded.UnsavedCopies().isEmpty(),
                     qPrintable(why + QStringLiteral("changes were kept aside after a kill")));
            QVERIFY2(loaded.LoadProblem().isEmpty(), qPrintable(why + loaded.LoadProblem()));
            const QString broken = ModelRun::CheckStore(loaded);
            QVERIFY2(broken.isEmpty(), qPrintable(why + broken));
            const QByteArray hash = ModelRun::HashOf(loaded);
            const auto lines = LogLines(log);
            const qlonglong done =
                lines.isEmpty() ? -1 : lines.last().split(' ').value(0).toLongLong();
            const QByteArray last =
                lines.isEmpty() ? QByteArray() : lines.last().split(' ').value(1);
            stepsDone += int(qMax(done, 0LL));
            if (lines.isEmpty()) {
                // Killed during start-up: nothing, or the start-up whole.
                QVERIFY2((large ? hash == SeededHash() : !QFile::exists(store)) ||
                             hash == HashAfter(seed, 0, large),
                         qPrintable(why));
            } else if (hash != last) {
                // Killed after the step's commit but before its line: the next step, whole.
                QVERIFY2(hash == HashAfter(seed, done + 1, large),
                         qPrintable(
                             why +
                             QStringLiteral("the store is neither after step %1 nor after the next")
                                 .arg(done)));
            }
            ++survived;
        }
        qInfo("%d kills survived after %d steps in all", survived, stepsDone);
    }
};

QTEST_GUILESS_MAIN(TestCrashLoop)
#include "tst_crash_loop.moc"
