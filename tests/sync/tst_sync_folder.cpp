// SPDX-License-Identifier: GPL-3.0-or-later
// Two machines, each a bar with every note command on a store of its own, syncing through one
// folder or through two folders that a stand-in for Syncthing carries between them, conflicts
// included: what one does shows on the other, and nothing typed on either is lost.
#include "editing/commandrig.h"
#include "editing/editorrig.h"
#include "platform/datetime.h"
#include "shared/appstate.h"
#include "store/notekeys.h"
#include "store/options.h"
#include "store/secrets.h"
#include "sync/notefile.h"
#include "sync/syncfolder.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace quillet;
using namespace quillet::test;
using namespace quillet::sync;

namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// One machine: a bar with its commands, and its sync.
struct Machine {
    explicit Machine(const QString& folder, const DateTimeTexts* dates = nullptr) {
        rig.Start({});
        sync.SetDates(dates);
        sync.SetPollInterval(3600000);
        problems = std::make_unique<QSignalSpy>(&sync, &SyncFolder::problem);
        const QString refused = sync.Start(folder);
        if (!refused.isEmpty()) {
            qWarning("sync refused: %s", qPrintable(refused));
        }
    }
    CommandRig rig;
    SyncFolder sync{rig.store()};
    std::unique_ptr<QSignalSpy> problems;

    // The notes as the bar shows them: plain ones by their tooltip, locked ones "Locked".
    QStringList Shown() {
        QStringList out;
        for (int n = 1; n < rig.bar().PanelCount(); ++n) {
            out.append(rig.bar().Panel(n)->toolTip());
        }
        return out;
    }
    // The stored texts, sorted: what the two machines must agree on.
    QStringList Texts() {
        QStringList out;
        for (int n = 1; rig.store().HasKey(kNotes, NoteKey(n)); ++n) {
            out.append(rig.store().ReadValue(kNotes, NoteKey(n)));
        }
        out.sort();
        return out;
    }
    void Write(const QString& text) {
        TextForm* form = rig.New();
        QVERIFY(form);
        form->txt->SetText(text);
        Press(form->cmdOk);
        FlushDeletes();
    }
    void Edit(int n, const QString& text) {
        rig.Choose(rig.bar().mnuEdit, n);
        TextForm* form = rig.Editor();
        QVERIFY(form);
        form->txt->SetText(text);
        Press(form->cmdOk);
        FlushDeletes();
    }
    void Delete(int n) {
        rig.Choose(rig.bar().mnuDelete, n);
        FlushDeletes();
    }
};

// Syncthing as far as the notes see it: each side's change goes to the other; a file both sides
// changed since the last carry keeps side a's version and side b's becomes a conflict copy on
// both. Nothing moves while it is paused.
struct Carrier {
    QString a;
    QString b;
    QHash<QString, QByteArray> last; // what both sides held at the last carry
    int copies = 0;

    static QHash<QString, QByteArray> Files(const QString& folder) {
        QHash<QString, QByteArray> files;
        for (const QString& name : QDir(folder).entryList(QDir::Files)) {
            files.insert(name, ReadAll(folder + u'/' + name));
        }
        return files;
    }
    static void Put(const QString& folder, const QString& name,
                    const std::optional<QByteArray>& bytes) {
        const QString path = folder + u'/' + name;
        if (!bytes) {
            QFile::remove(path);
            return;
        }
        // As Syncthing does: a temporary file renamed over the old one.
        WriteAll(path + QStringLiteral(".carry"), *bytes);
        QVERIFY(::rename(QFile::encodeName(path + QStringLiteral(".carry")).constData(),
                         QFile::encodeName(path).constData()) == 0);
    }
    void Carry() {
        const auto fa = Files(a);
        const auto fb = Files(b);
        QSet<QString> names;
        const QHash<QString, QByteArray>& before = last;
        for (const auto* side : {&fa, &fb, &before}) {
            for (auto i = side->cbegin(); i != side->cend(); ++i) {
                names.insert(i.key());
            }
        }
        QHash<QString, QByteArray> now;
        for (const QString& name : names) {
            auto value = [](const QHash<QString, QByteArray>& h, const QString& k) {
                return h.contains(k) ? std::optional(h.value(k)) : std::nullopt;
            };
            const auto va = value(fa, name);
            const auto vb = value(fb, name);
            const auto vl = value(last, name);
            std::optional<QByteArray> result;
            if (va == vb) {
                result = va;
            } else if (va == vl) {
                result = vb;
                Put(a, name, vb);
            } else if (vb == vl) {
                result = va;
                Put(b, name, va);
            } else {
                // Both changed it: a's version wins, b's is kept as a copy (a deletion loses
                // to a change).
                result = va ? va : vb;
                Put(a, name, result);
                Put(b, name, result);
                if (va && vb) {
                    const QString copy = name.left(name.size() - 5) +
                                         QStringLiteral(".sync-conflict-20261222-120000-BBBBBBB"
                                                        ".note");
                    Put(a, copy, vb);
                    Put(b, copy, vb);
                    now.insert(copy, *vb);
                    ++copies;
                }
            }
            if (result) {
                now.insert(name, *result);
            }
        }
        last = now;
    }
};

// Passes on both machines and carries in between until nothing changes any more.
void Settle(Machine& one, Machine& two, Carrier* carrier = nullptr) {
    for (int round = 0; round < 4; ++round) {
        one.sync.SyncNow();
        if (carrier) {
            carrier->Carry();
        }
        two.sync.SyncNow();
        if (carrier) {
            carrier->Carry();
        }
    }
}

QStringList NoteFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.note")}, QDir::Files, QDir::Name);
}

} // namespace

class TestSyncFolder final : public QObject {
    Q_OBJECT

private slots:
    void aNoteMadeEditedAndDeletedOnOneIsSoOnTheOther() {
        QTemporaryDir shared;
        Machine a(shared.path());
        Machine b(shared.path());
        a.Write(QStringLiteral("milk"));
        Settle(a, b);
        QCOMPARE(b.Shown(), QStringList{QStringLiteral("milk")});
        QCOMPARE(NoteFiles(shared.path()).size(), 1);

        b.Edit(1, QStringLiteral("milk, bread"));
        Settle(a, b);
        QCOMPARE(a.Shown(), QStringList{QStringLiteral("milk, ...")});
        QCOMPARE(a.Texts(), QStringList{QStringLiteral("milk, bread")});
        // One note, one file: the edit replaced it on both.
        QCOMPARE(NoteFiles(shared.path()).size(), 1);

        a.Delete(1);
        Settle(a, b);
        QCOMPARE(b.Shown(), QStringList());
        QVERIFY(!b.rig.store().HasKey(kNotes, NoteKey(1)));
        // The tombstone stays for the machines that were away.
        const auto tomb =
            Decode(ReadAll(shared.filePath(NoteFiles(shared.path()).front())), nullptr);
        QVERIFY(tomb && tomb->deleted);
        QCOMPARE(a.problems->size(), 0);
        QCOMPARE(b.problems->size(), 0);
    }

    void aDeletedNotesNumberTakesTheMovedNoteNotItsId() {
        // Delete moves the last note into the freed number; it stays the same note everywhere.
        QTemporaryDir shared;
        Machine a(shared.path());
        Machine b(shared.path());
        for (const char* t : {"one", "two", "three"}) {
            a.Write(QString::fromLatin1(t));
        }
        Settle(a, b);
        const QString idThree = a.rig.store().ReadValue(kIds, NoteKey(3));
        QVERIFY(IsNoteId(idThree));
        a.Delete(1);
        QCOMPARE(a.rig.store().ReadValue(kIds, NoteKey(1)), idThree);
        QVERIFY(!a.rig.store().HasKey(kIds, NoteKey(3)));
        Settle(a, b);
        QCOMPARE(b.Texts(), (QStringList{"three", "two"}));
        QCOMPARE(a.Texts(), b.Texts());
        // Delete All leaves no id behind for a later note to take.
        a.rig.rig.dialogs.answers.append(Dialogs::Answer::Yes);
        a.rig.bar().mnuDelAll->trigger();
        QCOMPARE(a.rig.store().CountKeys(kIds), std::nullopt);
        Settle(a, b);
        QCOMPARE(b.Shown(), QStringList());
    }

    void aLockedNoteTravelsSealedAndOpensThere() {
        QTemporaryDir shared;
        Machine a(shared.path());
        Machine b(shared.path());
        SettingsStore& s = a.rig.store();
        s.WriteValue(
            kNotes, NoteKey(1),
            *SealText(QStringLiteral("pw"), QStringLiteral("safe: 1234"), KdfCost::Minimal()));
        s.WriteValue(kOptions, NoteKey(1), *MakeVerifier(QStringLiteral("pw"), KdfCost::Minimal()));
        a.rig.bar().BuildPanel(1);
        Settle(a, b);
        const QStringList files = NoteFiles(shared.path());
        QCOMPARE(files.size(), 1);
        QVERIFY(!ReadAll(shared.filePath(files.front())).contains("1234"));
        QCOMPARE(b.Shown(), QStringList{QStringLiteral("Locked")});
        const QString sealed = b.rig.store().ReadValue(kNotes, NoteKey(1));
        QCOMPARE(OpenText(QStringLiteral("pw"), sealed, KdfCost::Minimal()).text,
                 QStringLiteral("safe: 1234"));
        QCOMPARE(CheckPassword(QStringLiteral("pw"), b.rig.store().ReadValue(kOptions, NoteKey(1)),
                               KdfCost::Minimal()),
                 PasswordCheck::Matches);
    }

    void aLockedNoteWithoutItsSealStaysHere() {
        // A hand edit may leave a locked note's text in the clear: it is not sent anywhere.
        QTemporaryDir shared;
        Machine a(shared.path());
        a.rig.store().WriteValue(kNotes, NoteKey(1), QStringLiteral("in the clear"));
        a.rig.store().WriteValue(kOptions, NoteKey(1),
                                 *MakeVerifier(QStringLiteral("pw"), KdfCost::Minimal()));
        a.sync.SyncNow();
        QCOMPARE(NoteFiles(shared.path()), QStringList());
        QCOMPARE(a.problems->size(), 1);
    }

    void bothEditOneNoteWhileApartAndBothTextsStay() {
        QTemporaryDir da;
        QTemporaryDir db;
        Machine a(da.path());
        Machine b(db.path());
        Carrier carrier{da.path(), db.path(), {}};
        a.Write(QStringLiteral("plan"));
        Settle(a, b, &carrier);
        QCOMPARE(b.Texts(), QStringList{QStringLiteral("plan")});
        // Paused: each side edits and writes its file.
        a.Edit(1, QStringLiteral("plan from a"));
        b.Edit(1, QStringLiteral("plan from b"));
        a.sync.SyncNow();
        b.sync.SyncNow();
        // Resumed.
        Settle(a, b, &carrier);
        QCOMPARE(carrier.copies, 1);
        const QStringList both{QStringLiteral("plan from a"), QStringLiteral("plan from b")};
        QCOMPARE(a.Texts(), both);
        QCOMPARE(b.Texts(), both);
        QCOMPARE(a.Shown().size(), 2);
        QCOMPARE(b.Shown().size(), 2);
        // The copy was taken in and removed, on both sides.
        for (const QString& folder : {da.path(), db.path()}) {
            for (const QString& name : NoteFiles(folder)) {
                QVERIFY2(!name.contains(QLatin1String("conflict")), qPrintable(name));
            }
            QCOMPARE(NoteFiles(folder).size(), 2);
        }
    }

    void aDeleteAgainstAnEditBringsTheNoteBack_data() {
        QTest::addColumn<bool>("deleteOnA");
        QTest::newRow("deleted on the side that wins") << true;
        QTest::newRow("deleted on the side that loses") << false;
    }
    void aDeleteAgainstAnEditBringsTheNoteBack() {
        QFETCH(bool, deleteOnA);
        QTemporaryDir da;
        QTemporaryDir db;
        Machine a(da.path());
        Machine b(db.path());
        Carrier carrier{da.path(), db.path(), {}};
        a.Write(QStringLiteral("keep me"));
        Settle(a, b, &carrier);
        Machine& deleter = deleteOnA ? a : b;
        Machine& editor = deleteOnA ? b : a;
        deleter.Delete(1);
        editor.Edit(1, QStringLiteral("keep me, edited"));
        a.sync.SyncNow();
        b.sync.SyncNow();
        Settle(a, b, &carrier);
        QCOMPARE(a.Texts(), QStringList{QStringLiteral("keep me, edited")});
        QCOMPARE(b.Texts(), QStringList{QStringLiteral("keep me, edited")});
    }

    void anEditorOpenOnANoteChangedThereSavesBesideIt() {
        // What is typed on B while A's change of the same note arrives is kept as a note of
        // its own, not written over A's.
        QTemporaryDir shared;
        Machine a(shared.path());
        Machine b(shared.path());
        a.Write(QStringLiteral("list"));
        Settle(a, b);
        b.rig.Choose(b.rig.bar().mnuEdit, 1);
        TextForm* form = b.rig.Editor();
        QVERIFY(form);
        a.Edit(1, QStringLiteral("list by a"));
        Settle(a, b);
        QCOMPARE(b.Texts(), QStringList{QStringLiteral("list by a")});
        form->txt->SetText(QStringLiteral("list by b"));
        Press(form->cmdOk);
        FlushDeletes();
        Settle(a, b);
        const QStringList both{QStringLiteral("list by a"), QStringLiteral("list by b")};
        QCOMPARE(a.Texts(), both);
        QCOMPARE(b.Texts(), both);
    }

    void aReminderFiredAndRemovedOnOneIsRemovedOnTheOther() {
        QTemporaryDir shared;
        Machine a(shared.path());
        Machine b(shared.path());
        a.rig.store().WriteValue(kNotes, NoteKey(1), QStringLiteral("call"));
        a.rig.AppendRecord(QStringLiteral("12/24/2026"), QStringLiteral("18:30:00"), 1);
        a.rig.bar().BuildPanel(1);
        Settle(a, b);
        QCOMPARE(b.rig.store().ReadValue(kTimes, NoteKey(1)),
                 QStringLiteral("12/24/2026 18:30:00, 001"));
        // Its second came on A: the timer removed the record.
        RemoveReminderRecord(a.rig.store(), 1);
        Settle(a, b);
        QCOMPARE(b.rig.store().CountKeys(kTimes).value_or(0), 1);
        QCOMPARE(b.Texts(), QStringList{QStringLiteral("call")});
    }

    // "12/04/2026" is the 4th of December in en_US and would be read as the 12th of April in
    // en_GB: a reminder travels as the moment itself, and each machine spells it its own way.
    void aReminderIsTheSameMomentOnAMachineOfAnotherLanguage() {
        QTemporaryDir shared;
        const DateTimeTexts english(QLocale(QStringLiteral("en_US")));
        const DateTimeTexts british(QLocale(QStringLiteral("en_GB")));
        Machine a(shared.path(), &english);
        Machine b(shared.path(), &british);
        a.rig.store().WriteValue(kNotes, NoteKey(1), QStringLiteral("call"));
        a.rig.AppendRecord(QStringLiteral("12/04/2026"), QStringLiteral("18:30:00"), 1);
        a.rig.bar().BuildPanel(1);
        Settle(a, b);
        QCOMPARE(b.rig.store().ReadValue(kTimes, NoteKey(1)),
                 QStringLiteral("04/12/2026 18:30:00, 001"));
        const QStringList files = NoteFiles(shared.path());
        QCOMPARE(files.size(), 1);
        QVERIFY(ReadAll(shared.filePath(files[0])).contains("=2026-12-04T18:30:00\n"));

        // Moved on B to the 5th, at nine: A reads the 5th too.
        b.rig.store().WriteValue(kTimes, NoteKey(1), QStringLiteral("05/12/2026 09:00:00, 001"));
        Settle(a, b);
        QCOMPARE(a.rig.store().ReadValue(kTimes, NoteKey(1)),
                 QStringLiteral("12/5/2026 09:00:00, 001"));
        QCOMPARE(b.rig.store().ReadValue(kTimes, NoteKey(1)),
                 QStringLiteral("05/12/2026 09:00:00, 001"));
        QCOMPARE(a.rig.store().CountKeys(kTimes).value_or(0), 2);
    }

    void filesThatAreNoNotesAreToldOnceAndLeftAlone() {
        QTemporaryDir shared;
        Machine a(shared.path());
        a.Write(QStringLiteral("mine"));
        a.sync.SyncNow();
        const QString name = NoteFiles(shared.path()).front();
        const QString id = ClassifyName(name).id;
        // A merge in git that stopped with its conflict marks in the file.
        const QByteArray marked = "<<<<<<< HEAD\n" + ReadAll(shared.filePath(name)) + "=======\n";
        WriteAll(shared.filePath(name), marked);
        a.Edit(1, QStringLiteral("mine, edited"));
        a.sync.SyncNow();
        a.sync.SyncNow();
        QCOMPARE(a.problems->size(), 1);
        QVERIFY(a.problems->front().front().toString().contains(name));
        QCOMPARE(ReadAll(shared.filePath(name)), marked);
        QCOMPARE(a.Texts(), QStringList{QStringLiteral("mine, edited")});
        // Mended by hand: the note syncs again.
        QFile::remove(shared.filePath(name));
        a.sync.SyncNow();
        const auto back = Decode(ReadAll(shared.filePath(name)), nullptr);
        QVERIFY(back);
        QCOMPARE(back->id, id);
        QCOMPARE(back->text, QStringLiteral("mine, edited"));
    }

    void hostileEntriesInTheFolderAreNeitherFollowedNorTaken() {
        QTemporaryDir shared;
        QTemporaryDir outside;
        Machine a(shared.path());
        const QString victim = outside.filePath(QStringLiteral("victim"));
        WriteAll(victim, "not yours");
        const QString id = QString(32, u'c');
        NoteFile planted;
        planted.id = id;
        planted.stamp = QDateTime::currentDateTimeUtc();
        planted.text = QStringLiteral("planted");
        WriteAll(victim, Encode(planted));
        const QByteArray before = ReadAll(victim);
        // A link named as a note, a pipe named as a copy, a folder named as a note, a file too
        // large, and a copy whose name and content name two notes.
        QVERIFY(::symlink(
                    QFile::encodeName(victim).constData(),
                    QFile::encodeName(shared.filePath(id + QStringLiteral(".note"))).constData()) ==
                0);
        const QString pipeName = QString(32, u'd') + QStringLiteral(".sync-conflict-x.note");
        QVERIFY(::mkfifo(QFile::encodeName(shared.filePath(pipeName)).constData(), 0600) == 0);
        QVERIFY(QDir(shared.path()).mkdir(QString(32, u'e') + QStringLiteral(".note")));
        WriteAll(shared.filePath(QString(32, u'f') + QStringLiteral(".note")),
                 QByteArray(kMaxFileBytes + 1, 'x'));
        NoteFile other = planted;
        other.id = QString(32, u'b');
        WriteAll(shared.filePath(QString(32, u'a') + QStringLiteral(" (conflicted copy).note")),
                 Encode(other));
        a.sync.SyncNow();
        QCOMPARE(a.Texts(), QStringList());
        QCOMPARE(ReadAll(victim), before);
        QVERIFY(QFileInfo(shared.filePath(pipeName)).exists());
        QVERIFY(QFileInfo(shared.filePath(QString(32, u'e') + QStringLiteral(".note"))).isDir());
        QCOMPARE(a.problems->size(), 1);
        // A note made here still gets its file beside them.
        a.Write(QStringLiteral("fine"));
        a.sync.SyncNow();
        QCOMPARE(a.Texts(), QStringList{QStringLiteral("fine")});
        QCOMPARE(ReadAll(victim), before);
    }

    void aFolderThatMustNotBeUsedIsRefused() {
        QTemporaryDir dir;
        const QString real = dir.filePath(QStringLiteral("real"));
        QVERIFY(QDir().mkdir(real));
        const QString link = dir.filePath(QStringLiteral("link"));
        QVERIFY(QFile::link(real, link));
        CommandRig rig;
        rig.Start({});
        SyncFolder sync(rig.store());
        QVERIFY(!sync.Start(link).isEmpty());
        QVERIFY(!sync.IsOn());
        // A folder others may open is made the user's alone.
        QVERIFY(QFile::setPermissions(real, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                QFileDevice::ExeOther));
        QCOMPARE(sync.Start(real), QString());
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(real).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0700u);
    }

    void withoutASyncFolderTheStoreStaysAsItWas() {
        CommandRig rig;
        rig.Start({});
        TextForm* form = rig.New();
        form->txt->SetText(QStringLiteral("plain"));
        Press(form->cmdOk);
        FlushDeletes();
        rig.store().Commit();
        QVERIFY(!ReadAll(rig.rig.StorePath()).contains("[Ids]"));
        QVERIFY(!ReadAll(rig.rig.StorePath()).contains("[Synced]"));
        QVERIFY(!ReadAll(rig.rig.StorePath()).contains("SyncFolder"));
    }

    void machineLocalOptionsStayOnTheirMachine() {
        QTemporaryDir shared;
        Machine a(shared.path());
        Machine b(shared.path());
        WriteOption(a.rig.store(), Option::AlwaysOnTop, QStringLiteral("True"));
        WriteOptionNumber(a.rig.store(), Option::NoteBack, 255);
        a.Write(QStringLiteral("note"));
        Settle(a, b);
        QCOMPARE(b.Texts(), QStringList{QStringLiteral("note")});
        QVERIFY(!b.rig.store().HasKey(kOptions, OptionKey(Option::AlwaysOnTop)));
        QVERIFY(!b.rig.store().HasKey(kOptions, OptionKey(Option::NoteBack)));
        for (const QString& name : NoteFiles(shared.path())) {
            const QByteArray bytes = ReadAll(shared.filePath(name));
            QVERIFY(!bytes.contains("AOT") && !bytes.contains("SCount"));
            // The note's number here, "001", may stand in a stamp's milliseconds or an id by
            // chance; only as a key of its own would this machine's numbering travel.
            for (const QByteArray& line : bytes.split('\n')) {
                QVERIFY2(!line.startsWith("001="), line.constData());
            }
        }
    }

    void anOldTombstoneGoesAndANoteIsNotBroughtBackByIt() {
        QTemporaryDir shared;
        Machine a(shared.path());
        a.Write(QStringLiteral("gone"));
        a.sync.SyncNow();
        a.Delete(1);
        a.sync.SyncNow();
        QCOMPARE(NoteFiles(shared.path()).size(), 1);
        a.sync.SetClock([] { return QDateTime::currentDateTimeUtc().addDays(kTombstoneDays + 1); });
        a.sync.SyncNow();
        QCOMPARE(NoteFiles(shared.path()), QStringList());
        QCOMPARE(a.rig.store().CountKeys(sync::kSynced), std::nullopt);
        QCOMPARE(a.Texts(), QStringList());
    }
};

QTEST_MAIN(TestSyncFolder)
#include "tst_sync_folder.moc"
