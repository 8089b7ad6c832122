// SPDX-License-Identifier: GPL-3.0-or-later
// "Sync Folder…" in the bar's Options: choosing a folder, another one or none, what the item's
// mark shows, what is kept for the next start, and folders that must not be used.
#include "editing/commandrig.h"
#include "store/options.h"
#include "sync/synccommands.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace quillet;
using namespace quillet::test;

namespace {

// Clicks the sync item and checks four things that have to agree: whether the folder is on, the
// item's mark, the stored option and the messages shown. Every test builds its own Bar, queues
// folders and answers in the scripted dialogs before triggering the item, and reads back what the
// dialogs recorded. Note files appear in a folder once SyncNow has run, so tests that count them
// call it first.
QStringList NoteFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.note")}, QDir::Files, QDir::Name);
}

// A bar with two notes whose dialogs the test answers.
struct Bar {
    Bar() {
        NoteSeed one;
        one.text = QStringLiteral("one");
        NoteSeed two;
        two.text = QStringLiteral("two");
        rig.Start({one, two});
        // A large interval leaves the passes to the tests' own SyncNow calls, so file counts don't
        // depend on timing.
        rig.sync().folder().SetPollInterval(3600000);
    }
    ScriptedDialogs& dialogs() { return rig.rig.dialogs; }
    QAction* item() { return rig.bar().mnuSync; }
    QString Kept() { return ReadOption(rig.store(), Option::SyncFolder); }
    CommandRig rig;
};

} // namespace

class TestSyncCommands final : public QObject {
    Q_OBJECT

private slots:
    void theItemComesLastInOptionsUnmarked() {
        Bar b;
        const QList<QAction*> items = b.rig.bar().mnuOptions->actions();
        // Comparing with the last action makes this fail as soon as another item is added below it
        // in Options.
        QCOMPARE(items.last(), b.item());
        QCOMPARE(b.item()->text(), QStringLiteral("Sync Folder\u2026"));
        QVERIFY(b.item()->isCheckable());
        QVERIFY(!b.item()->isChecked());
    }

    void aChosenFolderIsSyncedMarkedAndKeptForTheNextStart() {
        Bar b;
        QTemporaryDir shared;
        b.dialogs().folders = {shared.path()};
        b.item()->trigger();
        // With no folder in use yet, the choice opens at the home folder.
        QCOMPARE(b.dialogs().folderStarts, QStringList{QDir::homePath()});
        QVERIFY(b.rig.sync().folder().IsOn());
        QVERIFY(b.item()->isChecked());
        // The option holds the canonical path, so a temporary folder reached through a link still
        // compares equal.
        QCOMPARE(b.Kept(), QDir(shared.path()).canonicalPath());
        QVERIFY(b.dialogs().messages.isEmpty());
        b.rig.sync().folder().SyncNow();
        // One file for each of the two notes Bar seeds.
        QCOMPARE(NoteFiles(shared.path()).size(), 2);
        // Private, like the notes file's own folder.
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(shared.path()).constData(), &st), 0);
        // The mask drops the file type bits that st_mode also carries, leaving the permissions.
        QCOMPARE(int(st.st_mode & 0777), 0700);

        // The next start goes on through the same folder.
        b.rig.Restart();
        // Restart alone leaves syncing off; Resume is what reads the kept folder and turns it on.
        QVERIFY(!b.rig.sync().folder().IsOn());
        b.rig.sync().Resume();
        QVERIFY(b.rig.sync().folder().IsOn());
        QCOMPARE(b.rig.sync().folder().Path(), QDir(shared.path()).canonicalPath());
        QVERIFY(b.rig.bar().mnuSync->isChecked());
    }

    // The item marks itself when clicked; only a folder actually in use may leave it marked.
    void aCancelledChoiceLeavesEverythingAsItWas() {
        Bar b;
        // No folder was queued, which stands for a cancelled choice; the one recorded start proves
        // that the dialog was opened.
        b.item()->trigger();
        QCOMPARE(b.dialogs().folderStarts.size(), 1);
        QVERIFY(!b.rig.sync().folder().IsOn());
        QVERIFY(!b.item()->isChecked());
        QVERIFY(b.Kept().isEmpty());
        // An empty value and a missing key both read as empty, so this also checks that no blank
        // entry was written.
        QVERIFY(!b.rig.store().HasKey(kOptions, QStringLiteral("SyncFolder")));
    }

    void whileSyncedTheItemOffersAnotherFolderOrStopping_data() {
        // "on" is whether syncing continues after the answer; "other" is whether it has moved to
        // the second folder.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("other");
        QTest::newRow("cancel") << int(Dialogs::Answer::Cancel) << true << false;
        QTest::newRow("stop") << int(Dialogs::Answer::Stop) << false << false;
        QTest::newRow("another folder") << int(Dialogs::Answer::OtherFolder) << true << true;
    }
    void whileSyncedTheItemOffersAnotherFolderOrStopping() {
        QFETCH(int, answer);
        QFETCH(bool, on);
        QFETCH(bool, other);
        Bar b;
        QTemporaryDir first;
        QTemporaryDir second;
        const QString firstPath = QDir(first.path()).canonicalPath();
        const QString secondPath = QDir(second.path()).canonicalPath();
        // The first click takes the first folder. The second is used up by the "another folder"
        // row alone; cancel and stop never ask for it.
        b.dialogs().folders = {first.path(), second.path()};
        b.item()->trigger();
        QVERIFY(b.rig.sync().folder().IsOn());
        // Puts the two note files into the first folder before the answer, so the count at the end
        // can show that they were left there.
        b.rig.sync().folder().SyncNow();

        b.dialogs().answers = {Dialogs::Answer(answer)};
        b.item()->trigger();
        // The first choice raised no message, so the single one here is the question from the
        // second click.
        QCOMPARE(b.dialogs().messages.size(), 1);
        QCOMPARE(int(b.dialogs().messages[0].buttons),
                 int(Dialogs::Buttons::OtherFolderStopCancel));
        QVERIFY(b.dialogs().messages[0].text.contains(firstPath));
        QCOMPARE(b.rig.sync().folder().IsOn(), on);
        QCOMPARE(b.item()->isChecked(), on);
        const QString now = other ? secondPath : firstPath;
        // Stopping clears the kept folder, so a later start doesn't resume; cancelling keeps the
        // first path.
        QCOMPARE(b.Kept(), on ? now : QString());
        if (on) {
            QCOMPARE(b.rig.sync().folder().Path(), now);
        }
        if (other) {
            // The choice starts where the notes are synced now.
            QCOMPARE(b.dialogs().folderStarts.last(), firstPath);
        }
        // What was synced stays in the folder for the other machines.
        QCOMPARE(NoteFiles(first.path()).size(), 2);
        // Both notes remain in the store too, whichever answer was given.
        QCOMPARE(b.rig.store().CountKeys(kNotes), 2);
    }

    void aFolderThatMustNotBeUsedIsRefusedAndTheEarlierChoiceStays_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("why");
        // Each row pairs a kind of bad path with words the refusal has to contain, so a refusal
        // for another reason fails.
        QTest::newRow("a file") << "file"
                                << "it is not a folder";
        QTest::newRow("a folder under a file") << "under a file"
                                               << "cannot open the folder";
    }
    void aFolderThatMustNotBeUsedIsRefusedAndTheEarlierChoiceStays() {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        Bar b;
        QTemporaryDir first;
        QTemporaryDir other;
        QString bad = other.filePath(QStringLiteral("bad"));
        {
            // Opening for writing creates the file, and the block's end closes it before the path
            // is offered as a folder.
            QFile f(bad);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        if (kind != QLatin1String("file")) {
            // The parent is now a plain file, so "bad/Quillet" can be neither opened nor created.
            bad += QStringLiteral("/Quillet");
        }
        b.dialogs().folders = {first.path()};
        b.item()->trigger();
        QVERIFY(b.rig.sync().folder().IsOn());

        b.dialogs().answers = {Dialogs::Answer::OtherFolder};
        // Replaces the queue, so the second choice gets the bad path.
        b.dialogs().folders = {bad};
        b.item()->trigger();
        // Message 0 asks what to do, message 1 is the refusal. A refused folder has to leave
        // syncing, mark and option on the first one.
        QCOMPARE(b.dialogs().messages.size(), 2);
        const ScriptedDialogs::Message& told = b.dialogs().messages[1];
        QCOMPARE(int(told.icon), int(Dialogs::Icon::Stop));
        QVERIFY2(told.text.contains(why), qPrintable(told.text));
        QVERIFY(b.rig.sync().folder().IsOn());
        QCOMPARE(b.rig.sync().folder().Path(), QDir(first.path()).canonicalPath());
        QVERIFY(b.item()->isChecked());
        QCOMPARE(b.Kept(), QDir(first.path()).canonicalPath());
    }

    // A drive not mounted at this start: the folder is not made anew where it was, the choice
    // stays for a later start, and the user is told.
    void aChosenFolderMissingAtStartIsNotMadeAnew() {
        Bar b;
        QTemporaryDir gone;
        // Not even the parent "drive" exists, as when its mount is absent.
        const QString path = gone.filePath(QStringLiteral("drive/Quillet"));
        // Written straight to the store, as an earlier run would have left it, because choosing it
        // through the item would test another path.
        WriteOption(b.rig.store(), Option::SyncFolder, path);
        b.rig.sync().Resume();
        QVERIFY(!b.rig.sync().folder().IsOn());
        QVERIFY(!b.item()->isChecked());
        QVERIFY(!QFileInfo::exists(path));
        // Waits with the event loop running, so the message may also arrive after Resume has
        // returned.
        QTRY_COMPARE(b.dialogs().messages.size(), 1);
        QVERIFY(b.dialogs().messages[0].text.contains(path));
        // The path is kept as written, although it could not be used this time.
        QCOMPARE(b.Kept(), path);
    }
};

// Supplies main with the application object that menus and actions need.
QTEST_MAIN(TestSyncCommands)
#include "tst_sync_commands.moc"
