// SPDX-License-Identifier: GPL-3.0-or-later
// The store on a disk that fills up or turns read-only: commands go on working, the file on
// disk keeps its last whole commit, the user hears about it once, and everything reaches the
// disk as soon as it can. Real faults of a real (small, private) file system.
#include "app/application.h"
#include "store/inifile.h"
#include "store/notekeys.h"
#include "store/settingsstore.h"
#include "support/smalldisk.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/stat.h>

using namespace quillet;
using quillet::test::SmallDisk;

namespace {

QString mountProblem;

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Answers every message box the program shows, remembering its title and text: with the
// button `choose` names for it (its text), or OK.
class BoxWatcher final : public QObject {
public:
    BoxWatcher() {
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box == answered_) {
                return;
            }
            answered_ = box;
            seen.append(box->windowTitle() + QLatin1String(": ") + box->text());
            const QString wanted = choose ? choose(box->text()) : QString();
            for (QAbstractButton* b : box->buttons()) {
                if (wanted.isEmpty() ? box->buttonRole(b) == QMessageBox::AcceptRole
                                     : b->text() == wanted) {
                    b->click();
                    return;
                }
            }
        });
        timer_.start(5);
    }
    QStringList seen;
    std::function<QString(const QString& text)> choose;

private:
    QTimer timer_;
    QPointer<QMessageBox> answered_;
};

int ModeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

const QString kExitQuestion = QStringLiteral("If Quillet ends now, they are lost.");

enum class Fault { Full, ReadOnly };

} // namespace

class TestDiskFaults final : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    std::unique_ptr<SmallDisk> disk_;

    QString Folder() const { return disk_->Folder() + QLatin1String("/Quillet"); }
    QString StateHome() const { return dir_.filePath(QStringLiteral("state")); }
    QString UnsavedFolder() const { return StateHome() + QLatin1String("/Quillet"); }
    QStringList UnsavedIn(const QString& folder) const {
        return QDir(folder).entryList({QStringLiteral("*.unsaved-*")}, QDir::Files | QDir::Hidden);
    }
    // A bar that neither slides nor leaves the test process when it ends.
    void SeedQuietBar() { WriteAll(Path(), "[Options]\nDescend=False\nVisible=True\n"); }
    QString Path() const { return Folder() + QLatin1String("/Quillet v1.0.ini"); }

    bool Break(Fault fault) {
        return fault == Fault::Full ? disk_->Fill() : disk_->SetReadOnly(true);
    }
    bool Mend(Fault fault) {
        if (fault == Fault::Full) {
            disk_->Free();
            return true;
        }
        return disk_->SetReadOnly(false);
    }

private slots:
    void initTestCase() { QVERIFY2(mountProblem.isEmpty(), qPrintable(mountProblem)); }
    void init() {
        disk_ = std::make_unique<SmallDisk>(dir_.filePath(QStringLiteral("disk")), 256 * 1024);
        QVERIFY(disk_->IsMounted());
        QVERIFY(QDir().mkpath(Folder()));
        QDir(StateHome()).removeRecursively();
        qputenv("XDG_STATE_HOME", QFile::encodeName(StateHome()));
    }
    void cleanup() { disk_.reset(); }

    void faults_data() {
        QTest::addColumn<Fault>("fault");
        QTest::newRow("disk full") << Fault::Full;
        QTest::newRow("read-only") << Fault::ReadOnly;
    }

    // Every command keeps working on the store in memory while the disk refuses it; the file
    // keeps the last whole commit; the failure is told once; the retry saves everything.
    void failedCommitsLoseNothing_data() { faults_data(); }
    void failedCommitsLoseNothing() {
        QFETCH(Fault, fault);
        SettingsStore store(Path());
        store.SetRetryInterval(1);
        for (int n = 1; n <= 20; ++n) {
            store.WriteValue(kNotes, NoteKey(n), QStringLiteral("note %1").arg(n));
        }
        QVERIFY(store.Commit());
        const QByteArray before = ReadAll(Path());
        QSignalSpy failed(&store, &SettingsStore::commitFailed);
        QSignalSpy recovered(&store, &SettingsStore::commitRecovered);

        QVERIFY(Break(fault));
        for (int n = 21; n <= 30; ++n) {
            store.WriteValue(kNotes, NoteKey(n), QString(2000, u'n'));
            QVERIFY(!store.Commit());
            QCOMPARE(store.ReadValue(kNotes, NoteKey(n)), QString(2000, u'n'));
        }
        QCOMPARE(failed.size(), 1);
        QVERIFY(!failed.first().first().toString().isEmpty());
        QVERIFY(store.HasPendingChanges());
        QCOMPARE(ReadAll(Path()), before);
        QCOMPARE(QDir(Folder()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("Quillet v1.0.ini")});

        QVERIFY(Mend(fault));
        QTRY_VERIFY(!store.HasPendingChanges());
        QCOMPARE(recovered.size(), 1);
        QVERIFY(!store.IsRetrying());
        SettingsStore reloaded(Path());
        QCOMPARE(reloaded.CountKeys(kNotes), 30);
        QCOMPARE(reloaded.ReadValue(kNotes, NoteKey(30)), QString(2000, u'n'));

        // A new run of failures is told again, once.
        QVERIFY(Break(fault));
        store.WriteValue(kNotes, NoteKey(31), QStringLiteral("again"));
        QVERIFY(!store.Commit());
        QVERIFY(!store.Commit());
        QCOMPARE(failed.size(), 2);
        QVERIFY(Mend(fault));
    }

    // The folder itself cannot be made: the store starts empty and saves once it can.
    void folderThatCannotBeMade() {
        QDir(Folder()).removeRecursively();
        SettingsStore store(Path());
        QVERIFY(disk_->SetReadOnly(true));
        store.WriteValue(kOptions, QStringLiteral("SCount"), QStringLiteral("1"));
        QVERIFY(!store.Commit());
        QVERIFY(disk_->SetReadOnly(false));
        QVERIFY(store.Commit());
        QCOMPARE(SettingsStore(Path()).ReadValue(kOptions, QStringLiteral("SCount")),
                 QStringLiteral("1"));
    }

    // An unreadable file in a read-only folder can be neither moved nor replaced: it stays as
    // it is, and is moved aside by the first commit after the folder became writable.
    void unreadableFileInAReadOnlyFolder() {
        const QByteArray garbage("[Notes\n001=only copy of my notes\n");
        WriteAll(Path(), garbage);
        QVERIFY(disk_->SetReadOnly(true));
        SettingsStore store(Path());
        store.SetRetryInterval(1);
        QVERIFY(!store.LoadProblem().isEmpty());
        QCOMPARE(store.SetAsidePath(), Path());
        store.WriteValue(kNotes, NoteKey(1), QStringLiteral("written meanwhile"));
        QVERIFY(!store.Commit());
        QCOMPARE(ReadAll(Path()), garbage);

        QVERIFY(disk_->SetReadOnly(false));
        QTRY_VERIFY(!store.HasPendingChanges());
        QVERIFY(store.SetAsidePath().contains(QLatin1String(".corrupt-")));
        QCOMPARE(ReadAll(store.SetAsidePath()), garbage);
        QCOMPARE(SettingsStore(Path()).ReadValue(kNotes, NoteKey(1)),
                 QStringLiteral("written meanwhile"));
    }

    // The program itself: one message box per run of failures, the bar goes on working, and
    // what was changed meanwhile reaches the disk when it has room again.
    void programTellsOnceAndCarriesOn_data() { faults_data(); }
    void programTellsOnceAndCarriesOn() {
        QFETCH(Fault, fault);
        BoxWatcher boxes;
        Application program(Path());
        program.Start();
        QTRY_VERIFY(QFile::exists(Path()));
        QVERIFY(boxes.seen.isEmpty());

        QVERIFY(Break(fault));
        program.bar().mnuAOT_Click();
        QTRY_COMPARE(boxes.seen.size(), 1);
        QVERIFY2(
            boxes.seen.first().startsWith(QLatin1String("Quillet v1.0: Changes cannot be saved")),
            qPrintable(boxes.seen.first()));
        program.bar().mnuAOT_Click();
        program.bar().mnuAOT_Click();
        QCoreApplication::processEvents();
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY(!ReadAll(Path()).contains("AOT"));

        QVERIFY(Mend(fault));
        program.bar().mnuAOT_Click();
        QTRY_VERIFY(ReadAll(Path()).contains("AOT=False"));
        QCOMPARE(boxes.seen.size(), 1);
    }

    // Exit while the disk refuses the changes: the user is asked, and either tries again until
    // they are saved (the disk mended meanwhile) or ends without them, knowingly. The store's
    // usual "saves them as soon as it can" is not said: there is no later.
    void exitWhileTheDiskRefuses_data() {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("retry");
        QTest::addColumn<QString>("way");
        QTest::newRow("disk full, retry") << Fault::Full << true << "bar menu";
        QTest::newRow("disk full, exit anyway") << Fault::Full << false << "bar menu";
        QTest::newRow("read-only, retry") << Fault::ReadOnly << true << "bar menu";
        QTest::newRow("read-only, exit anyway") << Fault::ReadOnly << false << "bar menu";
        QTest::newRow("tray menu, retry") << Fault::Full << true << "tray menu";
        QTest::newRow("tray menu, exit anyway") << Fault::Full << false << "tray menu";
        QTest::newRow("bar closed, retry") << Fault::Full << true << "close";
        QTest::newRow("bar closed, exit anyway") << Fault::Full << false << "close";
    }
    void exitWhileTheDiskRefuses() {
        QFETCH(Fault, fault);
        QFETCH(bool, retry);
        QFETCH(QString, way);
        SeedQuietBar();
        BoxWatcher boxes;
        Application program(Path());
        int exits = 0;
        program.bar().endProcess = [&exits] { ++exits; };
        program.Start();
        QTRY_VERIFY(ReadAll(Path()).contains("SCount=1"));

        QVERIFY(Break(fault));
        program.bar().mnuAOT_Click();
        QTRY_COMPARE(boxes.seen.size(), 1);
        int asked = 0;
        boxes.choose = [&](const QString& text) {
            if (!text.contains(kExitQuestion)) {
                return QString();
            }
            if (!retry) {
                return QStringLiteral("Exit Anyway");
            }
            // The first Retry finds the disk as it was; then the user makes room.
            if (++asked == 2) {
                Mend(fault);
            }
            return QStringLiteral("Retry");
        };
        if (way == QLatin1String("bar menu")) {
            program.bar().mnuExit->trigger();
        } else if (way == QLatin1String("tray menu")) {
            program.bar().mnuSExit->trigger();
        } else {
            program.bar().close();
        }

        QCOMPARE(exits, 1);
        QCOMPARE(boxes.seen.size(), retry ? 3 : 2);
        for (qsizetype i = 1; i < boxes.seen.size(); ++i) {
            QVERIFY2(boxes.seen[i].startsWith(
                         QLatin1String("Quillet v1.0: Changes cannot be saved: ")) &&
                         boxes.seen[i].contains(kExitQuestion),
                     qPrintable(boxes.seen[i]));
        }
        QCOMPARE(ReadAll(Path()).contains("AOT=True"), retry);
        // A choice the user made: nothing is kept elsewhere behind their back.
        QVERIFY(UnsavedIn(Folder()).isEmpty() && UnsavedIn(UnsavedFolder()).isEmpty());
        if (!retry) {
            QVERIFY(Mend(fault));
        }
    }

    // SIGTERM (a logout) while the disk is full, where nobody can answer: the changes go to a
    // copy of the user's alone in the state folder, the store file stays as it was, and the
    // next start says where the copy is without loading it over the store. With a healthy
    // disk the signal saves and ends, and nothing is copied.
    void aSignalWhileTheDiskIsFull_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<bool>("full");
        QTest::addColumn<bool>("stateOnTheFullDisk");
        QTest::newRow("SIGTERM, disk full") << int(SIGTERM) << true << false;
        QTest::newRow("SIGHUP, disk full") << int(SIGHUP) << true << false;
        QTest::newRow("SIGTERM, no room anywhere") << int(SIGTERM) << true << true;
        QTest::newRow("SIGTERM, healthy disk") << int(SIGTERM) << false << false;
    }
    void aSignalWhileTheDiskIsFull() {
        QFETCH(int, signalNumber);
        QFETCH(bool, full);
        QFETCH(bool, stateOnTheFullDisk);
        if (stateOnTheFullDisk) {
            qputenv("XDG_STATE_HOME", QFile::encodeName(disk_->Folder() + QLatin1String("/state")));
        }
        SeedQuietBar();
        QByteArray before;
        {
            BoxWatcher boxes;
            Application program(Path());
            int exits = 0;
            program.bar().endProcess = [&exits] { ++exits; };
            program.Start();
            QTRY_VERIFY(ReadAll(Path()).contains("SCount=1"));
            before = ReadAll(Path());
            if (full) {
                QVERIFY(disk_->Fill());
            }
            program.bar().mnuAOT_Click();
            if (full) {
                QTRY_COMPARE(boxes.seen.size(), 1);
            }
            QVERIFY(::raise(signalNumber) == 0);
            QTRY_COMPARE(exits, 1);
            QCOMPARE(boxes.seen.size(), full ? 1 : 0);
        }
        const QStringList copies = UnsavedIn(UnsavedFolder()) + UnsavedIn(Folder());
        if (!full) {
            QVERIFY(ReadAll(Path()).contains("AOT=True"));
            QVERIFY(copies.isEmpty());
            return;
        }
        QCOMPARE(ReadAll(Path()), before);
        if (stateOnTheFullDisk) {
            QVERIFY(copies.isEmpty());
            return;
        }
        QCOMPARE(copies.size(), 1);
        const QString copy = UnsavedFolder() + u'/' + copies.first();
        QCOMPARE(ModeOf(copy), 0600);
        QCOMPARE(ModeOf(UnsavedFolder()), 0700);
        const auto kept = IniFile::Parse(ReadAll(copy));
        QVERIFY(kept);
        QCOMPARE(kept->value(kOptions).value(QStringLiteral("AOT")), QStringLiteral("True"));

        // The next start, with room again: told where the copy is; the store is not replaced.
        disk_->Free();
        for (int start = 2; start <= 3; ++start) {
            BoxWatcher boxes;
            Application program(Path());
            program.bar().endProcess = [] {};
            program.Start();
            QTRY_VERIFY(
                ReadAll(Path()).contains(QByteArray("SCount=") + QByteArray::number(start)));
            if (start == 2) {
                QCOMPARE(boxes.seen.size(), 1);
                QCOMPARE(boxes.seen.first(),
                         QStringLiteral("Quillet v1.0: Quillet was ended while your latest changes "
                                        "could not be saved, and kept them in \"%1\". They have "
                                        "not been loaded: to use them, end Quillet and copy that "
                                        "file over \"%2\".")
                             .arg(copy, Path()));
            } else {
                // Told once: the store has been written since.
                QVERIFY(boxes.seen.isEmpty());
            }
            QVERIFY(!ReadAll(Path()).contains("AOT=True"));
            QVERIFY(QFile::exists(copy));
        }
    }

    // A file that cannot be read is kept aside, never overwritten, and the user is told where.
    void programKeepsAnUnreadableFileAside() {
        const QByteArray garbage("\xff\xfe not a store \x00\x01", 18);
        WriteAll(Path(), garbage);
        BoxWatcher boxes;
        Application program(Path());
        program.Start();
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY2(boxes.seen.first().contains(QLatin1String(".corrupt-")),
                 qPrintable(boxes.seen.first()));
        QTRY_VERIFY(ReadAll(Path()).contains("SCount=1"));
        const QStringList aside =
            QDir(Folder()).entryList({QStringLiteral("*.corrupt-*")}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(ReadAll(Folder() + u'/' + aside.first()), garbage);
    }
};

int main(int argc, char** argv) {
    // Before Qt starts any thread: a user namespace can only be entered by a single thread.
    quillet::test::EnterPrivateMountNamespace(&mountProblem);
    QApplication app(argc, argv);
    TestDiskFaults test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_disk_faults.moc"
