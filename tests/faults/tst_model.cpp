// SPDX-License-Identifier: GPL-3.0-or-later
// A seeded random run of what a user does, through the real windows: New with a text, a
// reminder or a password, Save, Cancel, Read, Edit, Delete, Delete All, reminder ticks of the
// fake clock, closing reminder windows, and restarts from the store; and between and during
// them another program rewriting the file (adding, changing, deleting notes, turning their order
// round, restoring an old copy; by a rename or in place). After every step the store and the bar
// must keep their promises, and every note either side stored for good, and no side deleted
// knowingly, is still there. A failure names its seed and step; run that seed
// again with QUILLET_MODEL_SEED=<seed> (and QUILLET_MODEL_STEPS=<steps>).
#include "modelrun.h"

using namespace quillet;
using namespace quillet::test;

namespace {

int Steps() {
    bool ok = false;
    const int steps = qEnvironmentVariableIntValue("QUILLET_MODEL_STEPS", &ok);
    return ok && steps > 0 ? steps : 1500;
}

QList<quint32> Seeds() {
    bool ok = false;
    const quint32 seed = quint32(qEnvironmentVariableIntValue("QUILLET_MODEL_SEED", &ok));
    return ok ? QList<quint32>{seed} : QList<quint32>{20261222, 7, 1999};
}

} // namespace

class TestModel final : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { FlushDeletes(); }

    void everyStepKeepsThePromises_data() {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : Seeds()) {
            QTest::addRow("seed %u", seed) << seed;
        }
    }
    void everyStepKeepsThePromises() {
        QFETCH(quint32, seed);
        const int steps = Steps();
        ModelRun run(seed);
        for (int i = 1; i <= steps; ++i) {
            const QString problem = run.Step();
            if (!problem.isEmpty()) {
                QFAIL(qPrintable(QStringLiteral("seed %1, step %2 (%3): %4 -- rerun with "
                                                "QUILLET_MODEL_SEED=%1 QUILLET_MODEL_STEPS=%2")
                                     .arg(seed)
                                     .arg(i)
                                     .arg(run.What(), problem)));
            }
        }
        const auto& r = run.RewritesRun();
        qInfo("seed %u: %d steps, %d reminders fired; another program rewrote the file in %d of "
              "them: %d seen first by the watch, %d taken in by the command's own commit, %d "
              "while the editor was open, %d while the password prompt waited, %d after the "
              "command",
              seed, steps, run.Fired(), r.All(), r.before, r.atItsCommit, r.whileWriting,
              r.whilePrompting, r.afterTheCommand);
    }
};

QTEST_MAIN(TestModel)
#include "tst_model.moc"
