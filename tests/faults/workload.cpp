// SPDX-License-Identifier: GPL-3.0-or-later
// The model run as a process of its own, for the crash loop: runs the seeded user steps on the
// given store and, after the start and after each step, appends "<step> <hash of the store>" to
// the log once the changes are on disk. With a step count it stops there; without, it runs until
// killed.
//   faults_workload <store> <seed> <log> [steps]
#include "modelrun.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fputs("usage: faults_workload <store> <seed> <log> [steps]\n", stderr);
        return 2;
    }
    const quint32 seed = quint32(QByteArray(argv[2]).toULong());
    const long steps = argc > 4 ? QByteArray(argv[4]).toLong() : -1;
    QFile log(QString::fromLocal8Bit(argv[3]));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        return 2;
    }
    quillet::test::ModelRun run(seed, QString::fromLocal8Bit(argv[1]),
                                quillet::test::ModelRun::Steps::OneCommandEach);
    // The start-up's own writes are step 0.
    if (!run.Store().Commit()) {
        return 4;
    }
    log.write("0 " + run.StateHash() + '\n');
    for (long i = 1; steps < 0 || i <= steps; ++i) {
        const QString problem = run.Step();
        if (!problem.isEmpty()) {
            std::fprintf(stderr, "step %ld (%s): %s\n", i, qPrintable(run.What()),
                         qPrintable(problem));
            return 3;
        }
        if (!run.Store().Commit()) {
            return 4;
        }
        log.write(QByteArray::number(qlonglong(i)) + ' ' + run.StateHash() + '\n');
    }
    return 0;
}
