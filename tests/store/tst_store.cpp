// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/inifile.h"
#include "store/notekeys.h"
#include "store/settingsstore.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace quillet;

namespace {

// Writes the bytes as given, without translating line breaks, so a test decides exactly what the
// store will find. It does not create folders; the tests call mkpath first.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A missing file reads as empty. The comparison that uses this expects bytes in every row, so a
// lost copy still fails it.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// The tests use one path, and a store that goes out of scope followed by a new one on the same
// path plays the part of a restart. What the second store reads can then only have come through
// the file.
class TestStore final : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // The temporary folder does not contain the Quillet folder at first. Either a commit creates
    // it or a test that writes the file by hand does.
    QString Path() const { return dir_.filePath(QStringLiteral("Quillet/Quillet v1.0.ini")); }

private slots:
    // Qt Test calls this before each test and before each row of data. It removes only the file:
    // the folder, its permissions and any copy kept aside stay, so a test that changes those has
    // to put them right itself.
    void init() { QFile::remove(Path()); }

    void freshStoreReadsAsMissing() {
        SettingsStore s(Path());
        // A section that does not exist has no count at all, which is not the same as a count of
        // 0.
        QCOMPARE(s.CountKeys(kNotes), std::nullopt);
        QCOMPARE(s.ReadValue(kOptions, QStringLiteral("SCount")), QString());
        // A number given as the default comes back as its decimal text, because values are always
        // read as text.
        QCOMPARE(s.ReadValue(kOptions, QStringLiteral("NBC"), 10485760),
                 QStringLiteral("10485760"));
        QCOMPARE(s.ReadValue(kOptions, QStringLiteral("BC"), QStringLiteral("x")),
                 QStringLiteral("x"));
        QVERIFY(!s.DeleteKey(kOptions, QStringLiteral("nothing")));
        // Reads, defaults and a delete that finds nothing are not changes, and they have created
        // no file by this point.
        QVERIFY(!QFile::exists(Path()));
    }

    void storedEmptyValueIsNotMissing() {
        SettingsStore s(Path());
        s.WriteValue(kOptions, QStringLiteral("NBC"), QString());
        // A default only stands in for a missing key, never for a stored empty text.
        QCOMPARE(s.ReadValue(kOptions, QStringLiteral("NBC"), 5), QString());
        QCOMPARE(s.CountKeys(kOptions), 1);
    }

    void writesCountsAndDeletes() {
        SettingsStore s(Path());
        for (int i = 0; i < 5; ++i) {
            s.WriteValue(kTimes, NoteKey(i), QString());
        }
        QCOMPARE(s.CountKeys(kTimes), 5);
        // Writing to a key that exists replaces its value and leaves the count at 5.
        s.WriteValue(kTimes, NoteKey(2), QStringLiteral("replaced"));
        QCOMPARE(s.CountKeys(kTimes), 5);
        QVERIFY(s.DeleteKey(kTimes, NoteKey(4)));
        QCOMPARE(s.CountKeys(kTimes), 4);
        s.DeleteSection(kTimes);
        // Deleting the section leaves it as if it had never been written: the count is missing
        // again, not 0.
        QCOMPARE(s.CountKeys(kTimes), std::nullopt);
        QCOMPARE(s.ReadValue(kTimes, NoteKey(2)), QString());
    }

    // These values hold what an ini file uses for itself, such as line breaks, blanks at the ends,
    // quotes, equals signs and semicolons. A value written without protecting them would come back
    // cut, trimmed or as a broken file.
    void valuesRoundTripThroughTheFile_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("reminder record") << QStringLiteral("24.12.1999 18:30:00, 003");
        QTest::newRow("line breaks") << QStringLiteral("first\r\nsecond\r\n");
        QTest::newRow("surrounding blanks") << QStringLiteral("  padded  ");
        QTest::newRow("quotes and backslashes") << QStringLiteral("\"C:\\notes\\a.txt\" \\n");
        QTest::newRow("equals and semicolons") << QStringLiteral("a=b; c=d ; # not a comment");
        QTest::newRow("unicode") << QStringLiteral("Grüße, 日本語 ✓ 😀");
        QTest::newRow("control characters") << QString::fromUtf8("bell\x07tab\tdel\x7f");
        QTest::newRow("verifier") << QStringLiteral(
            "$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHQ$aGFzaGhhc2g");
        QTest::newRow("empty") << QString();
        QTest::newRow("leading quote") << QStringLiteral("\"quoted\" start");
    }
    void valuesRoundTripThroughTheFile() {
        QFETCH(QString, value);
        {
            SettingsStore s(Path());
            s.WriteValue(kNotes, NoteKey(1), value);
            QVERIFY(s.Commit());
        }
        SettingsStore again(Path());
        QVERIFY(again.LoadProblem().isEmpty());
        // With a default other than empty, the row with the empty value also shows that its key
        // was really stored.
        QCOMPARE(again.ReadValue(kNotes, NoteKey(1), QStringLiteral("missing")), value);
    }

    void handEditedFileReadsAsWritten() {
        QDir().mkpath(QFileInfo(Path()).absolutePath());
        // Mixes both kinds of line break, a comment, a blank line and blanks around keys and
        // values. Unquoted blanks are dropped, so "  Visible  =  True  " gives the key "Visible"
        // and the value "True".
        WriteFile(Path(),
                  "; edited by hand\r\n[Times]\r\n000=\r\n001 = 24.12.1999 18:30:00, 003\r\n"
                  "\n[Options]\nNBC=255\n  Visible  =  True  \n");
        SettingsStore s(Path());
        QVERIFY(s.LoadProblem().isEmpty());
        QCOMPARE(s.ReadValue(kTimes, NoteKey(1)), QStringLiteral("24.12.1999 18:30:00, 003"));
        // Key 000 has nothing after its equals sign and still counts.
        QCOMPARE(s.CountKeys(kTimes), 2);
        QCOMPARE(s.ReadValue(kOptions, QStringLiteral("Visible")), QStringLiteral("True"));
        QCOMPARE(s.ReadValue(kOptions, QStringLiteral("NBC")), QStringLiteral("255"));
    }

    void unreadableFileIsKeptAsideNeverOverwritten_data() {
        QTest::addColumn<QByteArray>("bytes");
        // The length is given because the bytes contain a NUL, where the text would otherwise end.
        QTest::newRow("not utf-8") << QByteArray("[Notes]\n001=\xff\xfe\x00garbage\n", 21);
        QTest::newRow("key before any section") << QByteArray("001=text\n");
        QTest::newRow("unterminated quote") << QByteArray("[Notes]\n001=\"open\n");
        QTest::newRow("stray line") << QByteArray("[Notes]\njust words\n");
        QTest::newRow("broken header") << QByteArray("[Notes\n001=a\n");
    }
    void unreadableFileIsKeptAsideNeverOverwritten() {
        QFETCH(QByteArray, bytes);
        QDir().mkpath(QFileInfo(Path()).absolutePath());
        WriteFile(Path(), bytes);
        // Declared outside the block because the copy is compared after the store that made it is
        // gone.
        QString aside;
        {
            SettingsStore s(Path());
            QVERIFY(!s.LoadProblem().isEmpty());
            aside = s.SetAsidePath();
            QVERIFY(aside.contains(QLatin1String(".corrupt-")));
            QCOMPARE(s.CountKeys(kNotes), std::nullopt);
            // The store stays usable after a failed load. It starts empty, and this commit writes
            // a new file at the usual path, which must not touch the copy kept aside.
            s.WriteValue(kOptions, QStringLiteral("SCount"), QStringLiteral("1"));
            QVERIFY(s.Commit());
        }
        QCOMPARE(ReadFile(aside), bytes);
        // init removes only the store's own file, so the copy would stay in the folder for the
        // tests that follow.
        QFile::remove(aside);
    }

    void fileIsPrivateToTheUser() {
        SettingsStore s(Path());
        s.WriteValue(kNotes, NoteKey(1), QStringLiteral("secret"));
        QVERIFY(s.Commit());
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(Path()).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0600u);
    }

    // The folder holds the notes and the copies kept aside: nobody else may list or enter it,
    // whether the store made it or found it open to others.
    void folderIsPrivateToTheUser_data() {
        QTest::addColumn<int>("found");
        // 0 means that no folder is there; the other rows give the mode it is found with.
        QTest::newRow("made by the store") << 0;
        QTest::newRow("found open to all") << 0755;
        QTest::newRow("found open to the group") << 0770;
    }
    void folderIsPrivateToTheUser() {
        QFETCH(int, found);
        const QString folder = QFileInfo(Path()).absolutePath();
        // Earlier tests leave the folder behind, already private, and the first row would then not
        // show what mode a new one gets.
        QDir(folder).removeRecursively();
        if (found != 0) {
            QVERIFY(QDir().mkpath(folder));
            // Set with chmod because the mode of a folder made by mkpath depends on the umask of
            // the process.
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(found)), 0);
        }
        SettingsStore s(Path());
        s.WriteValue(kNotes, NoteKey(1), QStringLiteral("secret"));
        QVERIFY(s.Commit());
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0700u);
    }

    // Every change is announced at once, and only the changed section's revision moves, so a
    // reader of "Times" is not sent back to work by the minute counter in "Options".
    void changesAreAnnouncedPerSection_data() {
        // Each change is a small command of up to three words: what to do, the section and the
        // key. The test below splits it at the blanks.
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("announced");
        QTest::newRow("new value") << "write Times 003" << true;
        QTest::newRow("other value") << "write Times 001" << true;
        QTest::newRow("same value again") << "write Times 002" << false;
        QTest::newRow("delete") << "delete Times 002" << true;
        QTest::newRow("delete a missing key") << "delete Times 009" << false;
        QTest::newRow("whole section") << "section Times" << true;
        QTest::newRow("missing section") << "section Nothing" << false;
    }
    void changesAreAnnouncedPerSection() {
        QFETCH(QString, change);
        QFETCH(bool, announced);
        SettingsStore s(Path());
        s.WriteValue(kTimes, NoteKey(1), QStringLiteral("one"));
        s.WriteValue(kTimes, NoteKey(2), QStringLiteral("two"));
        s.WriteValue(kOptions, QStringLiteral("Timer"), QStringLiteral("5"));
        const quint64 times = s.Revision(kTimes);
        const quint64 options = s.Revision(kOptions);
        // Made after the first writes and after the revisions are taken, so it counts only the one
        // change under test.
        QSignalSpy spy(&s, &SettingsStore::changed);
        const QStringList words = change.split(u' ');
        if (words[0] == u"write") {
            // Key 002 is given the text it already holds, which must not count as a change. The
            // other keys get "new", which is an added key for 003 and another value for 001.
            s.WriteValue(words[1], words[2], words[2] == u"002" ? QStringLiteral("two") : "new");
        } else if (words[0] == u"delete") {
            s.DeleteKey(words[1], words[2]);
        } else {
            s.DeleteSection(words[1]);
        }
        // No event loop has run since the change, so the signal must come from within the call
        // itself and not with the later commit.
        QCOMPARE(spy.size(), announced ? 1 : 0);
        QCOMPARE(s.Revision(kTimes) != times, announced);
        QCOMPARE(s.Revision(kOptions), options);
        // The reader of "Times" learns which key to look at again; after a whole section went
        // it has to look at all of it.
        const std::optional<QStringList> keys = s.ChangedSince(kTimes, times);
        if (words[0] == u"section") {
            // No list at all means "read everything again", while an empty list means "nothing
            // changed". Deleting Times gives the first; deleting a section that does not exist
            // leaves Times with the second.
            QCOMPARE(keys.has_value(), !announced);
        } else {
            QCOMPARE(keys,
                     std::optional<QStringList>(announced ? QStringList{words[2]} : QStringList{}));
        }
        QCOMPARE(s.ChangedSince(kOptions, options), std::optional<QStringList>(QStringList{}));
    }

    void aReaderFarBehindIsToldToReadAnew() {
        SettingsStore s(Path());
        s.WriteValue(kTimes, NoteKey(1), QStringLiteral("one"));
        const quint64 since = s.Revision(kTimes);
        for (int i = 0; i < 3; ++i) {
            s.WriteValue(kTimes, NoteKey(2), QString::number(i));
        }
        // The list has one entry for each change, not for each key: three writes to 002 name it
        // three times, so a reader must be able to take the same key more than once.
        QCOMPARE(s.ChangedSince(kTimes, since), std::optional<QStringList>(QStringList(3, "002")));
        // More changes than the store remembers. A list with the oldest ones missing would let the
        // reader overlook key 002, so it has to get no list instead.
        for (int i = 0; i < 5000; ++i) {
            s.WriteValue(kTimes, NoteKey(3), QString::number(i));
        }
        QCOMPARE(s.ChangedSince(kTimes, since), std::nullopt);
        // Having forgotten old changes does not spoil the store for a reader that starts from a
        // recent revision.
        const quint64 lately = s.Revision(kTimes);
        s.WriteValue(kTimes, NoteKey(4), QStringLiteral("four"));
        QCOMPARE(s.ChangedSince(kTimes, lately), std::optional<QStringList>(QStringList{"004"}));
    }

    // A reader that has seen nothing yet starts from revision 0: a store read from its file is
    // news to it in every section.
    void aStoreReadFromTheFileIsNewsToEveryReader() {
        {
            SettingsStore s(Path());
            s.WriteValue(kTimes, NoteKey(1), QStringLiteral("one"));
            s.Commit();
        }
        SettingsStore again(Path());
        QVERIFY(again.Revision(kTimes) > 0);
        // A section the file does not contain also starts above 0, so a reader need not treat it
        // as a special case.
        QVERIFY(again.Revision(QStringLiteral("Nothing")) > 0);
    }

    // The order of keys is remembered between commits; whatever a command did to the keys,
    // the file is what writing the data afresh gives.
    void theFileIsAlwaysTheDataWrittenAfresh_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("a value") << "value";
        QTest::newRow("a new key") << "add";
        QTest::newRow("a key gone") << "delete";
        QTest::newRow("one key swapped for another") << "swap";
        QTest::newRow("the section anew") << "section";
    }
    void theFileIsAlwaysTheDataWrittenAfresh() {
        QFETCH(QString, change);
        SettingsStore s(Path());
        // Keys 0 to 1200 make 1201 records, and the commit below gives the store an order of keys
        // to remember. The change that follows is then written by a store that already has one.
        for (int k = 0; k <= 1200; ++k) {
            s.WriteValue(kTimes, NoteKey(k), QStringLiteral("record %1").arg(k));
        }
        s.WriteValue(kOptions, QStringLiteral("Timer"), QStringLiteral("1"));
        QVERIFY(s.Commit());
        if (change == u"value") {
            s.WriteValue(kTimes, NoteKey(7), QStringLiteral("changed"));
        } else if (change == u"add") {
            s.WriteValue(kTimes, QStringLiteral("1000x"), QStringLiteral("new"));
        } else if (change == u"delete") {
            s.DeleteKey(kTimes, NoteKey(1100));
        } else if (change == u"swap") {
            // One key goes and another comes, so the section has 1201 keys before and after. A
            // remembered order that was only checked against the count would still look valid
            // here.
            s.DeleteKey(kTimes, NoteKey(1200));
            s.WriteValue(kTimes, NoteKey(1201), QStringLiteral("in its place"));
        } else {
            s.DeleteSection(kTimes);
            s.WriteValue(kTimes, NoteKey(0), QString());
        }
        // A second section changes in every row, so the commit has to write both correctly.
        s.WriteValue(kOptions, QStringLiteral("Timer"), QStringLiteral("2"));
        QVERIFY(s.Commit());
        QFile file(Path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        const std::optional<IniData> data = IniFile::Parse(written);
        QVERIFY(data);
        // Parsing the file and writing the result again must give the same bytes. An order of keys
        // left over from the first commit, or a key missing from it, would show as a difference.
        QCOMPARE(written, IniFile::Serialize(*data));
        // The file itself, not a store loaded from it: a load repairs records naming no note.
        QCOMPARE(std::optional<int>(int(data->value(kTimes).size())), s.CountKeys(kTimes));
        // Key 1201 exists only in the row that swaps keys; in the others both sides are empty and
        // this adds nothing to the check of the count.
        QCOMPARE(data->value(kTimes).value(NoteKey(1201)), s.ReadValue(kTimes, NoteKey(1201)));
    }

    // All the writes of one command reach the disk in one commit, when control returns to the
    // event loop; a read right after a write sees it before that.
    void writesOfOneCommandCommitTogether() {
        SettingsStore s(Path());
        for (int i = 1; i <= 999; ++i) {
            s.WriteValue(kNotes, NoteKey(i), QStringLiteral("note %1").arg(i));
            QCOMPARE(s.ReadValue(kNotes, NoteKey(i)), QStringLiteral("note %1").arg(i));
        }
        // Control has not returned to the event loop during the 999 writes, so nothing has been
        // committed yet.
        QCOMPARE(s.CommitCount(), 0);
        QVERIFY(s.HasPendingChanges());
        // QTRY_COMPARE runs the event loop until the value fits or its time is up, which is what
        // lets the waiting commit happen. One commit must cover all 999 writes.
        QTRY_COMPARE(s.CommitCount(), 1);
        QVERIFY(!s.HasPendingChanges());
        SettingsStore again(Path());
        QCOMPARE(again.CountKeys(kNotes), 999);
    }

    void failedCommitIsReportedOnceAndRetried() {
        SettingsStore s(Path());
        s.WriteValue(kOptions, QStringLiteral("A"), QStringLiteral("1"));
        QVERIFY(s.Commit());
        QSignalSpy failed(&s, &SettingsStore::commitFailed);
        QSignalSpy recovered(&s, &SettingsStore::commitRecovered);
        const QString folder = QFileInfo(Path()).absolutePath();
        // Takes away the right to create, rename or remove files in the folder. The permissions of
        // the file itself stay as they were.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // Root may write whatever the permissions say, and then the commit would not fail. The
        // permissions are restored before QSKIP because it leaves the test at once and later tests
        // need to write here.
        if (::access(QFile::encodeName(folder).constData(), W_OK) == 0) {
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
            QSKIP("running as a user who can write to read-only folders (root)");
        }
        s.WriteValue(kOptions, QStringLiteral("A"), QStringLiteral("2"));
        QVERIFY(!s.Commit());
        s.WriteValue(kOptions, QStringLiteral("B"), QStringLiteral("3"));
        QVERIFY(!s.Commit());
        // Two commits failed and one signal came: further failures are silent until a commit
        // succeeds again.
        QCOMPARE(failed.size(), 1);
        // A change that could not be saved stays readable in the store and waits for the next
        // commit.
        QCOMPARE(s.ReadValue(kOptions, QStringLiteral("A")), QStringLiteral("2"));
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner));
        QVERIFY(s.Commit());
        QCOMPARE(recovered.size(), 1);
        SettingsStore again(Path());
        // B was written between two failed commits, so finding it in the file shows that the later
        // commit saved everything that was pending.
        QCOMPARE(again.ReadValue(kOptions, QStringLiteral("B")), QStringLiteral("3"));
    }

    void noteKeys_data() {
        // Filling up to three digits makes the order of the keys as text the same as the order of
        // the numbers from 0 to 999; without it "42" would come after "100".
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("key");
        QTest::newRow("placeholder") << 0 << "000";
        QTest::newRow("7") << 7 << "007";
        QTest::newRow("42") << 42 << "042";
        QTest::newRow("999") << 999 << "999";
    }
    void noteKeys() {
        QFETCH(int, n);
        QFETCH(QString, key);
        QCOMPARE(NoteKey(n), key);
    }

    void reminderRecordPieces() {
        // The blanks around the date are trimmed, so the record has exactly one blank between date
        // and time. The functions below rely on that blank and on the comma to take it apart
        // again.
        const QString r = ReminderRecord::Make(QStringLiteral(" 24.12.1999 "),
                                               QStringLiteral("18:30:00"), NoteKey(3));
        QCOMPARE(r, QStringLiteral("24.12.1999 18:30:00, 003"));
        QCOMPARE(ReminderRecord::NoteKeyOf(r), QStringLiteral("003"));
        QCOMPARE(ReminderRecord::DateTimePartOf(r), QStringLiteral("24.12.1999 18:30:00"));
        QCOMPARE(ReminderRecord::DatePartOf(r), QStringLiteral("24.12.1999"));
        QVERIFY(ReminderRecord::Names(r, 3));
        QVERIFY(!ReminderRecord::Names(r, 4));
        // An empty record names no note, not even number 0, so the placeholder is never taken for
        // a reminder.
        QVERIFY(!ReminderRecord::Names(QString(), 0));
        // Without a blank before the comma there is no telling a date from a time, and the answer
        // is empty rather than "00:00".
        QCOMPARE(ReminderRecord::DatePartOf(QStringLiteral("00:00, 1")), QString());
    }

    void removingARecordKeepsKeysDense_data() {
        QTest::addColumn<int>("remove");
        QTest::addColumn<QStringList>("after");
        // The last record moves into the gap and the others stay where they are. Removing 1 from
        // r1, r2, r3 puts r3 under 001, leaves r2 under 002 and drops key 003. The order of
        // records is therefore not kept.
        QTest::newRow("first of three") << 1 << QStringList{"", "r3", "r2"};
        QTest::newRow("middle") << 2 << QStringList{"", "r1", "r3"};
        QTest::newRow("last") << 3 << QStringList{"", "r1", "r2"};
        QTest::newRow("placeholder is never removed") << 0 << QStringList{"", "r1", "r2", "r3"};
        QTest::newRow("beyond the last") << 4 << QStringList{"", "r1", "r2", "r3"};
    }
    void removingARecordKeepsKeysDense() {
        QFETCH(int, remove);
        QFETCH(QStringList, after);
        SettingsStore s(Path());
        s.WriteValue(kTimes, NoteKey(0), QString());
        for (int i = 1; i <= 3; ++i) {
            s.WriteValue(kTimes, NoteKey(i), QStringLiteral("r%1").arg(i));
        }
        RemoveReminderRecord(s, remove);
        // The placeholder is one of the keys, so removing one of three records takes the count
        // from 4 to 3.
        QCOMPARE(s.CountKeys(kTimes), int(after.size()));
        for (int i = 0; i < after.size(); ++i) {
            // The default shows a key that is gone, which matters for 000: it must still be there
            // and empty.
            QCOMPARE(s.ReadValue(kTimes, NoteKey(i), QStringLiteral("missing")), after[i]);
        }
    }
};

// Builds a QCoreApplication, which gives the delayed commit its event loop and needs no display.
QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
