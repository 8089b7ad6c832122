// SPDX-License-Identifier: GPL-3.0-or-later
// Every input of the committed fuzz corpora, fed through the same entry functions the fuzzers
// run: the seeds, and every input a fuzzer once broke a promise with.
#include "fuzztargets.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace quillet::fuzz;

// Makes one row for each file in a target's corpus folder and passes that file's bytes to the
// target's entry function. Collecting is switched on in initTestCase(), which Qt Test runs before
// the rows, and the failures gathered are taken after each input, so that they are reported under
// the file that caused them.
class TestFuzzReplay final : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { CollectFailures(true); }

    void corpusKeepsEveryPromise_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("file");
        for (const Target& target : kTargets) {
            const QDir corpus(QStringLiteral(QUILLET_FUZZ_CORPUS "/") + QLatin1String(target.name));
            const QStringList files = corpus.entryList(QDir::Files, QDir::Name);
            // An empty or missing folder would add no rows and so go unnoticed; here it fails.
            QVERIFY2(!files.isEmpty(), target.name);
            for (const QString& file : files) {
                QTest::addRow("%s/%s", target.name, qPrintable(file))
                    << QString::fromLatin1(target.name) << corpus.filePath(file);
            }
        }
    }
    void corpusKeepsEveryPromise() {
        QFETCH(QString, target);
        QFETCH(QString, file);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The row carries the target's name, so the entry function is looked up again in the same
        // table.
        for (const Target& t : kTargets) {
            if (target == QLatin1String(t.name)) {
                t.entry(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
            }
        }
        const QStringList broken = TakeFailures();
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1String("; "))));
    }
};

QTEST_MAIN(TestFuzzReplay)
#include "tst_fuzz_replay.moc"
