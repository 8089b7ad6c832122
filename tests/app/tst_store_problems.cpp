// SPDX-License-Identifier: GPL-3.0-or-later
// What the program tells the user about its notes file, and what it does then: a folder it
// must not use, a file it cannot read (and where the daily copies are), a file it repaired, a
// file another program replaced with one it cannot read; and that it watches the file by itself.
#include "app/application.h"
#include "store/notekeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <unistd.h>

using namespace quillet;

namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Answers every message box the program shows, remembering its text.
class BoxWatcher final : public QObject {
public:
    BoxWatcher() {
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box && box->isVisible()) {
                seen.append(box->text());
                box->button(QMessageBox::Ok)->click();
            }
        });
        timer_.start(5);
    }
    QStringList seen;

private:
    QTimer timer_;
};

} // namespace

class TestStoreProblems final : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString Folder() const { return dir_.filePath(QStringLiteral("Quillet")); }
    QString Path() const { return Folder() + QLatin1String("/Quillet v1.0.ini"); }

private slots:
    void init() {
        QFile::remove(Folder());
        QDir(Folder()).removeRecursively();
        QVERIFY(QDir().mkpath(Folder()));
    }

    void aFolderNotTheUsersOwnEndsTheProgramTouchingNothing() {
        QDir(Folder()).removeRecursively();
        const QString real = dir_.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(real));
        WriteAll(real + QLatin1String("/Quillet v1.0.ini"), "[Notes]\n001=planted\n");
        QCOMPARE(
            ::symlink(QFile::encodeName(real).constData(), QFile::encodeName(Folder()).constData()),
            0);
        BoxWatcher boxes;
        Application program(Path());
        QVERIFY(!program.Start());
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY2(boxes.seen.first().contains(QLatin1String("cannot keep your notes")) &&
                     boxes.seen.first().contains(QLatin1String("symbolic link")),
                 qPrintable(boxes.seen.first()));
        QVERIFY(!program.bar().isVisible());
        QCOMPARE(ReadAll(real + QLatin1String("/Quillet v1.0.ini")),
                 QByteArray("[Notes]\n001=planted\n"));
        QCOMPARE(QDir(real).entryList(QDir::Files | QDir::Hidden), QStringList{"Quillet v1.0.ini"});
    }

    // The message about an unreadable file tells where the daily copies are and how to go back.
    void anUnreadableFileNamesTheDailyCopies() {
        const QString copy = Path() + QLatin1String(".backup-2026-12-21");
        WriteAll(copy, "[Notes]\n001=yesterday\n");
        WriteAll(Path(), "[Notes\nbroken");
        BoxWatcher boxes;
        Application program(Path());
        QVERIFY(program.Start());
        QCOMPARE(boxes.seen.size(), 1);
        const QString text = boxes.seen.first();
        QVERIFY2(text.contains(QLatin1String(".corrupt-")) && text.contains(copy) &&
                     text.contains(QLatin1String("quit Quillet and copy it over")),
                 qPrintable(text));
        QCOMPARE(ReadAll(copy), QByteArray("[Notes]\n001=yesterday\n"));
    }

    void aRepairedFileIsTold() {
        WriteAll(Path(), "[Notes]\n001=a\n003=c\n[Options]\nVisible=True\n");
        BoxWatcher boxes;
        Application program(Path());
        QVERIFY(program.Start());
        QCOMPARE(program.bar().PanelCount(), 3);
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY2(boxes.seen.first().contains(QLatin1String("needed repair")) &&
                     boxes.seen.first().contains(QLatin1String(".before-repair-")),
                 qPrintable(boxes.seen.first()));
    }

    void theRunningProgramWatchesItsFile() {
        BoxWatcher boxes;
        Application program(Path());
        QVERIFY(program.Start());
        QTRY_VERIFY(QFile::exists(Path()));
        QByteArray file = ReadAll(Path());
        file.replace("[Notes]\n", "");
        WriteAll(Path() + QLatin1String(".new"), file + "\n[Notes]\n001=added by hand\n");
        QVERIFY(QFile::remove(Path()));
        QVERIFY(QFile::rename(Path() + QLatin1String(".new"), Path()));
        QTRY_COMPARE_WITH_TIMEOUT(program.bar().PanelCount(), 2, 10000);
        QCOMPARE(program.bar().Panel(1)->toolTip(), QStringLiteral("added ..."));

        // Then replaced by something it cannot read: kept aside, told once, the notes stay.
        WriteAll(Path() + QLatin1String(".new"), "not a store");
        QVERIFY(QFile::remove(Path()));
        QVERIFY(QFile::rename(Path() + QLatin1String(".new"), Path()));
        QTRY_COMPARE_WITH_TIMEOUT(boxes.seen.size(), 1, 10000);
        QVERIFY2(boxes.seen.first().contains(QLatin1String("cannot be read")),
                 qPrintable(boxes.seen.first()));
        QCOMPARE(program.bar().PanelCount(), 2);
        QTRY_VERIFY(ReadAll(Path()).contains("added by hand"));
    }
};

QTEST_MAIN(TestStoreProblems)
#include "tst_store_problems.moc"
