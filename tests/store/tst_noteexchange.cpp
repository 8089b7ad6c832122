// SPDX-License-Identifier: GPL-3.0-or-later
// Notes out as files and back in: the same notes, locks and reminders; nothing replaced,
// renumbered or half-imported; no clear text of a locked note in any file.
#include "store/noteexchange.h"
#include "store/notekeys.h"
#include "store/secrets.h"
#include "store/settingsstore.h"
#include "support/smalldisk.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace quillet;
using quillet::test::SmallDisk;

namespace {

// Filled by main before any test runs. An empty text means the private mount namespace was
// entered. Only aFailedExportLeavesNothingBehind reads it, so a machine that refuses such a
// namespace fails that one test and the rest still run.
QString mountProblem;
const QString kPassword = QStringLiteral("pa55");
const QString kSecret = QStringLiteral("the safe's code is 4711");

// QVERIFY and QCOMPARE return from the function they stand in, so in their usual form a failure
// here is recorded but the calling test goes on. Opening for writing cuts an existing file to
// nothing first, and the file is closed, with its bytes flushed, when f goes out of scope.
void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A file that cannot be opened reads as empty, the same as a file of no bytes. A comparison with
// empty bytes therefore says nothing about whether the file exists; the test that needs both looks
// at FilesIn first.
QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Everything a store holds about its notes, in a form two stores can be compared by.
struct Contents {
    // In note order, starting with note 1. A locked note that kPassword does not open stands here
    // as "locked:?", so it can never pass for one that did.
    QStringList notes;     // plain texts, or "locked:" + the opened text
    QStringList verifiers; // "" for plain notes
    // Sorting takes the key out of the comparison: two stores with the same reminders under
    // different numbers in Times count as equal.
    QStringList records;   // non-empty reminder records, sorted
    bool operator==(const Contents&) const = default;
};

// Walks the notes from 1 to the number of keys, so it relies on notes being numbered without gaps.
// A store with no notes section gives an empty Contents, because the missing count is taken as 0.
Contents Of(const SettingsStore& s) {
    Contents c;
    for (int n = 1; n <= s.CountKeys(kNotes).value_or(0); ++n) {
        const QString text = s.ReadValue(kNotes, NoteKey(n));
        const QString verifier = s.ReadValue(kOptions, NoteKey(n));
        c.verifiers.append(verifier.isEmpty() ? QString() : QStringLiteral("locked"));
        // The lambda is called on the spot and belongs to the second branch alone, so the password
        // hash runs for locked notes and not for plain ones.
        c.notes.append(verifier.isEmpty() ? text : QStringLiteral("locked:") + [&] {
            const OpenedText o = OpenText(kPassword, text);
            return o.Opened() ? o.text : QStringLiteral("?");
        }());
    }
    // The bound is "less than" here and "up to" for the notes, because Times also counts its
    // placeholder 000. Seed writes keys 000 to 003: the count is 4 and the records are read from 1
    // to 3.
    for (int j = 1; j < s.CountKeys(kTimes).value_or(0); ++j) {
        if (const QString r = s.ReadValue(kTimes, NoteKey(j)); !r.isEmpty()) {
            c.records.append(r);
        }
    }
    c.records.sort();
    return c;
}

// QTest::toString returns an allocated text that QCOMPARE frees after printing. The verifiers are
// left out because a difference in them already shows in the notes as a "locked:" prefix.
char* Describe(const Contents& c) {
    return QTest::toString(c.notes.join(u'|') + QLatin1String(" // ") + c.records.join(u'|'));
}

// Plain notes of every shape, a locked note and reminders on two of them.
void Seed(SettingsStore& s) {
    const QStringList texts = {
        QStringLiteral("Milk"),
        QStringLiteral("Two\r\nlines"),
        QString(),
        QStringLiteral("  blanks around  "),
        QStringLiteral("ends in a break\r\n"),
        QStringLiteral("Grüße, 日本語, emoji 🦉"),
        QStringLiteral("\r\n\r\nstarts with breaks"),
    };
    int n = 0;
    for (const QString& t : texts) {
        s.WriteValue(kNotes, NoteKey(++n), t);
    }
    // The number goes up to 8 here and is used again unchanged for the verifier: a note is locked
    // when its text in the notes section and its verifier in the options stand under the same key.
    // The minimal cost keeps the hashing quick.
    s.WriteValue(kNotes, NoteKey(++n), SealText(kPassword, kSecret, KdfCost::Minimal()).value());
    s.WriteValue(kOptions, NoteKey(n), MakeVerifier(kPassword, KdfCost::Minimal()).value());
    s.WriteValue(kTimes, NoteKey(0), QString());
    // The records stand under keys 001 and 003 with an empty one between them, and name notes 2
    // and 6. Key and note number differ on purpose of the test data, so code that mixes them up is
    // noticed. The two dates are also written in different orders.
    s.WriteValue(kTimes, NoteKey(1), QStringLiteral("12/24/2030 18:30:00, 002"));
    s.WriteValue(kTimes, NoteKey(2), QString());
    s.WriteValue(kTimes, NoteKey(3), QStringLiteral("24.12.2031 07:05:09, 006"));
    s.WriteValue(kOptions, QStringLiteral("Visible"), QStringLiteral("True"));
}

// A folder that does not exist gives an empty list, just as an empty one does. Hidden files are
// not listed.
QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

namespace QTest {
// Has to stand before the first QCOMPARE of two Contents; a specialization that follows its first
// use is an error in C++.
template <> char* toString(const Contents& c) {
    return Describe(c);
}
} // namespace QTest

// Qt Test runs the private slots on one object, in the order they are declared, and once per row
// where a slot has a _data partner. The tests share dir_ but no files, since each asks Fresh for
// its own paths. The folder and all in it go when the object is destroyed.
class TestNoteExchange final : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    int serial_ = 0;

    // Returns a path and creates nothing there. The number comes last, so "a.txt" becomes
    // something like "a.txt-12": single files imported from such paths do not end in .txt and are
    // still expected to be read as plain text.
    QString Fresh(const char* what) {
        return dir_.filePath(QStringLiteral("%1-%2").arg(QLatin1String(what)).arg(++serial_));
    }

private slots:
    void exportThenImportIntoAnEmptyStoreGivesTheSameNotes() {
        SettingsStore from(Fresh("from.ini"));
        Seed(from);
        const QString folder = Fresh("export");
        const ExchangeOutcome out = ExportNotes(from, folder);
        QVERIFY2(out.ok, qPrintable(out.message));
        QCOMPARE(out.notes, 8);
        // A reminder file is named after the note its record names, not after the record's key:
        // keys 001 and 003 give 002.reminder and 006.reminder. The empty records give no file, and
        // the locked note gets .locked in place of .txt.
        QCOMPARE(FilesIn(folder),
                 QStringList({"001.txt", "002.reminder", "002.txt", "003.txt", "004.txt", "005.txt",
                              "006.reminder", "006.txt", "007.txt", "008.locked"}));
        // Text files as any editor writes them.
        QCOMPARE(Read(folder + "/002.txt"), QByteArray("Two\nlines\n"));
        // An empty note is written as a file of no bytes, without the closing line break that
        // other texts get.
        QCOMPARE(Read(folder + "/003.txt"), QByteArray());
        QCOMPARE(Read(folder + "/002.reminder"), QByteArray("12/24/2030 18:30:00, 002\n"));

        QString problem;
        // Reading and appending are two steps. ReadImportFiles is given no store, so whatever is
        // wrong with the files comes out before AppendImportedNotes can change one.
        const auto notes = ReadImportFiles({folder}, &problem);
        QVERIFY2(notes, qPrintable(problem));
        const QString intoPath = Fresh("into.ini");
        SettingsStore into(intoPath);
        const ExchangeOutcome in = AppendImportedNotes(into, *notes);
        QVERIFY2(in.ok, qPrintable(in.message));
        QCOMPARE(in.firstNote, 1);
        QCOMPARE(in.notes, 8);
        QCOMPARE(Of(into), Of(from));
        // Of only notes that a verifier is present and opens the sealed text without it, so the
        // verifier that came through the files is checked against the password here.
        QCOMPARE(CheckPassword(kPassword, into.ReadValue(kOptions, NoteKey(8)), KdfCost::Minimal()),
                 PasswordCheck::Matches);
        // The default tells a stored empty text from a missing key: the import has to create the
        // placeholder 000 in a store that had no reminders.
        QCOMPARE(into.ReadValue(kTimes, NoteKey(0), QStringLiteral("missing")), QString());
        // And through the disk, as a later start reads it.
        QVERIFY(into.Commit());
        SettingsStore reread(intoPath);
        QCOMPARE(Of(reread), Of(from));
    }

    // The files are the user's alone, and a locked note's text is in none of them.
    void exportedFilesArePrivateAndHoldNoClearText() {
        SettingsStore from(Fresh("from.ini"));
        Seed(from);
        // Neither this folder nor the one above it exists yet, so the export has to make both. The
        // mode is checked on the inner one, which holds the files.
        const QString folder = Fresh("export") + QStringLiteral("/deeper");
        QVERIFY(ExportNotes(from, folder).ok);
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(folder).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0700));
        for (const QString& name : FilesIn(folder)) {
            QVERIFY(::stat(QFile::encodeName(folder + u'/' + name).constData(), &st) == 0);
            QCOMPARE(st.st_mode & 0777, mode_t(0600));
            QVERIFY2(!Read(folder + u'/' + name).contains(kSecret.toUtf8()), qPrintable(name));
        }
        const QByteArray locked = Read(folder + "/008.locked");
        QVERIFY(locked.startsWith("[Locked note]\nVerifier=$argon2id$"));
        QVERIFY(locked.contains("\nSealed=qs1$"));
    }

    // A text put under a lock by hand was never sealed: it stays in the store, and the user
    // hears which note was left out.
    void anUnsealedLockedNoteIsLeftOut() {
        SettingsStore from(Fresh("from.ini"));
        from.WriteValue(kNotes, NoteKey(1), QStringLiteral("plain"));
        from.WriteValue(kNotes, NoteKey(2), kSecret);
        from.WriteValue(kOptions, NoteKey(2), MakeVerifier(kPassword, KdfCost::Minimal()).value());
        const QString folder = Fresh("export");
        const ExchangeOutcome out = ExportNotes(from, folder);
        QVERIFY(!out.ok);
        QVERIFY2(out.message.contains(QLatin1String("002")), qPrintable(out.message));
        // Here a result that is not ok still leaves files behind: the plain note is exported and
        // only the unsealed one is missing. A caller cannot take a failed outcome to mean that
        // nothing was written.
        QCOMPARE(FilesIn(folder), QStringList({"001.txt"}));
    }

    void anEarlierExportIsNeverOverwritten() {
        SettingsStore from(Fresh("from.ini"));
        Seed(from);
        const QString folder = Fresh("export");
        QVERIFY(QDir().mkpath(folder));
        // A file under a name the export does not use is no obstacle. Only a clash with one of its
        // own names makes it refuse, as the second export below does.
        Write(folder + "/notes-readme", "other things may be here");
        QVERIFY(ExportNotes(from, folder).ok);
        Write(folder + "/001.txt", "changed by hand");
        const ExchangeOutcome again = ExportNotes(from, folder);
        QVERIFY(!again.ok);
        QCOMPARE(Read(folder + "/001.txt"), QByteArray("changed by hand"));
        // Nor is anything written through a link planted under an export name.
        const QString other = Fresh("export");
        QVERIFY(QDir().mkpath(other));
        // The link points to nothing, and QFile::exists follows links, so it would call this name
        // free. Opening it for plain writing would create the target, which is what the last check
        // looks for.
        QVERIFY(QFile::link(dir_.filePath("nowhere"), other + "/001.txt"));
        QVERIFY(!ExportNotes(from, other).ok);
        QVERIFY(!QFile::exists(dir_.filePath("nowhere")));
    }

    // A disk that fills up half-way keeps no half export that would later pass for a whole one.
    void aFailedExportLeavesNothingBehind() {
        QVERIFY2(mountProblem.isEmpty(), qPrintable(mountProblem));
        // Forty notes of 4000 characters need about 160,000 bytes and the disk offers 65,536, so
        // the export gets some files written before one no longer fits. The store itself lies on
        // the ordinary disk and is not affected.
        SmallDisk disk(Fresh("disk"), 64 * 1024);
        QVERIFY(disk.IsMounted());
        SettingsStore from(Fresh("from.ini"));
        for (int n = 1; n <= 40; ++n) {
            from.WriteValue(kNotes, NoteKey(n), QString(4000, QLatin1Char('x')));
        }
        const QString folder = disk.Folder() + QStringLiteral("/export");
        const ExchangeOutcome out = ExportNotes(from, folder);
        QVERIFY(!out.ok);
        QVERIFY2(out.message.contains(QLatin1String("Nothing was exported")),
                 qPrintable(out.message));
        QCOMPARE(FilesIn(folder), QStringList());
    }

    // Import adds after the last note; the stored notes keep their numbers, texts and locks.
    void importAppendsAndReplacesNothing() {
        SettingsStore store(Fresh("store.ini"));
        Seed(store);
        const Contents before = Of(store);
        // Left-overs under the numbers the new notes take must not lock or remind them.
        store.WriteValue(kOptions, NoteKey(9),
                         MakeVerifier(QStringLiteral("x"), KdfCost::Minimal()).value());
        store.WriteValue(kTimes, NoteKey(4), QStringLiteral("1/1/2030 10:00:00, 009"));
        const QString a = Fresh("a.txt");
        const QString b = Fresh("b.md");
        Write(a, "buy bread\n");
        Write(b, "call Anna");
        QString problem;
        const auto notes = ReadImportFiles({a, b}, &problem);
        QVERIFY2(notes, qPrintable(problem));
        const ExchangeOutcome in = AppendImportedNotes(store, *notes);
        QVERIFY(in.ok);
        QCOMPARE(in.firstNote, 9);
        QCOMPARE(in.message, QStringLiteral("Imported 2 notes as notes 9 to 10."));
        QCOMPARE(store.ReadValue(kNotes, NoteKey(9)), QStringLiteral("buy bread"));
        QCOMPARE(store.ReadValue(kNotes, NoteKey(10)), QStringLiteral("call Anna"));
        QCOMPARE(store.ReadValue(kOptions, NoteKey(9)), QString());
        QCOMPARE(store.ReadValue(kTimes, NoteKey(4)), QString());
        Contents after = Of(store);
        // Only notes and verifiers are cut back to the first eight. The records are compared
        // whole, so the left-over one must be gone and none may have been added.
        after.notes = after.notes.mid(0, 8);
        after.verifiers = after.verifiers.mid(0, 8);
        QCOMPARE(after, before);
    }

    void textFilesBecomeNotesAsTheEditorStoresThem_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("note");
        QTest::newRow("one line, ended") << QByteArray("buy milk\n") << "buy milk";
        QTest::newRow("one line, unended") << QByteArray("buy milk") << "buy milk";
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("Windows breaks") << QByteArray("a\r\nb\r\n") << "a\r\nb";
        QTest::newRow("old Mac breaks") << QByteArray("a\rb") << "a\r\nb";
        // The last line break only ends the last line and is dropped; the one before it belongs to
        // the text and is stored as a Windows break. So "x\n\n" becomes "x\r\n", and a note that
        // ends in a break survives export and import.
        QTest::newRow("an empty last line") << QByteArray("x\n\n") << "x\r\n";
        QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbfhi\n") << "hi";
        // The literal is split because "e" is a hexadecimal digit and would otherwise be read as
        // part of the escape before it.
        QTest::newRow("UTF-8") << QByteArray("Stra\xc3\x9f"
                                             "e\n")
                               << QString::fromUtf8("Straße");
    }
    void textFilesBecomeNotesAsTheEditorStoresThem() {
        QFETCH(QByteArray, file);
        QFETCH(QString, note);
        const QString path = Fresh("note.txt");
        Write(path, file);
        QString problem;
        const auto notes = ReadImportFiles({path}, &problem);
        QVERIFY2(notes, qPrintable(problem));
        QCOMPARE(notes->size(), 1);
        QCOMPARE(notes->first().text, note);
        QVERIFY(notes->first().verifier.isEmpty());
    }

    // One bad file and nothing at all is imported; the message names the file.
    void aBadFileRefusesTheWholeImport_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("why");
        // A real verifier and a real seal, so that a row built from them is refused for the one
        // thing it gets wrong and for nothing else.
        const QByteArray verifier = MakeVerifier(kPassword, KdfCost::Minimal()).value().toLatin1();
        const QByteArray sealed =
            SealText(kPassword, kSecret, KdfCost::Minimal()).value().toLatin1();
        QTest::newRow("not UTF-8") << "001.txt" << QByteArray("\xff\xfe\x41") << "not UTF-8";
        // The length is given because the text would otherwise end at the NUL byte.
        QTest::newRow("a NUL byte") << "001.txt" << QByteArray("a\0b", 3) << "not UTF-8";
        QTest::newRow("too large")
            << "001.txt" << QByteArray(kMaxImportFileBytes + 1, 'a') << "larger";
        // Names in angle brackets are no file names. The test below turns them into a path that is
        // missing, a FIFO or an empty folder.
        QTest::newRow("missing") << "<missing>" << QByteArray() << "No such file";
        QTest::newRow("a FIFO") << "<fifo>" << QByteArray() << "not a regular file";
        QTest::newRow("a folder without an export") << "<folder>" << QByteArray() << "no exported";
        QTest::newRow("locked without its seal") << "001.locked"
                                                 << "[Locked note]\nVerifier=" + verifier + "\n"
                                                 << "Sealed";
        QTest::newRow("locked with clear text")
            << "001.locked"
            << "[Locked note]\nVerifier=" + verifier + "\nSealed=hello\n"
            << "Sealed";
        // The memory cost is in KiB, so this asks for about 95 GiB. The import knows no password
        // and hashes nothing; it has to refuse the verifier by reading its text.
        QTest::newRow("a verifier of huge cost")
            << "001.locked"
            << "[Locked note]\nVerifier=$argon2id$v=19$m=99999999,t=3,p=1$c2FsdHNhbHQ$aGFzaA\n"
               "Sealed=" +
                   sealed + "\n"
            << "Verifier";
        QTest::newRow("locked, something else in it")
            << "001.locked"
            << "[Locked note]\nVerifier=" + verifier + "\nSealed=" + sealed + "\nText=clear\n"
            << "out of place";
        QTest::newRow("a time that is none")
            << "001.reminder" << QByteArray("12/24/2030 25:00:00, 001\n") << "25";
        QTest::newRow("a record without its key")
            << "001.reminder" << QByteArray("12/24/2030 10:00:00\n") << "not a reminder";
        QTest::newRow("a reminder without its note")
            << "002.reminder" << QByteArray("12/24/2030 10:00:00, 002\n") << "no note file";
    }
    void aBadFileRefusesTheWholeImport() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        const QString folder = Fresh("files");
        QVERIFY(QDir().mkpath(folder));
        const QString good = folder + QStringLiteral("/001.txt");
        QString bad = folder + u'/' + name;
        if (name == QLatin1String("<missing>")) {
            bad = folder + QStringLiteral("/gone.txt");
        } else if (name == QLatin1String("<fifo>")) {
            bad = folder + QStringLiteral("/pipe.txt");
            // Opening a FIFO for reading normally waits until someone writes to it, so an import
            // that did not look at the kind of file would hang here rather than fail.
            QVERIFY(::mkfifo(QFile::encodeName(bad).constData(), 0600) == 0);
        } else if (name == QLatin1String("<folder>")) {
            bad = Fresh("empty");
            QVERIFY(QDir().mkpath(bad));
        } else {
            Write(bad, bytes);
        }
        // In rows named 001.txt the bad file is the good path itself, and writing the good text
        // would replace its bytes. In the 001.reminder rows the note file must exist, or they
        // would be refused for the missing note instead of their content.
        if (name != QLatin1String("001.txt")) {
            Write(good, "a good note");
        }
        SettingsStore store(Fresh("store.ini"));
        store.WriteValue(kNotes, NoteKey(1), QStringLiteral("kept"));
        QVERIFY(store.Commit());
        QString problem;
        const auto notes = ReadImportFiles({good, bad}, &problem);
        QVERIFY(!notes);
        QVERIFY2(problem.contains(bad), qPrintable(problem));
        QVERIFY2(problem.contains(why), qPrintable(problem));
        QVERIFY(!store.HasPendingChanges());
        QCOMPARE(store.CountKeys(kNotes), 1);
    }

    void importStopsAt999Notes_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("added");
        QTest::addColumn<bool>("fits");
        QTest::newRow("998 + 1") << 998 << 1 << true;
        QTest::newRow("998 + 2") << 998 << 2 << false;
        QTest::newRow("999 + 1") << 999 << 1 << false;
        QTest::newRow("0 + 999") << 0 << 999 << true;
        QTest::newRow("0 + 1000") << 0 << 1000 << false;
    }
    void importStopsAt999Notes() {
        QFETCH(int, stored);
        QFETCH(int, added);
        QFETCH(bool, fits);
        SettingsStore store(Fresh("store.ini"));
        for (int n = 1; n <= stored; ++n) {
            store.WriteValue(kNotes, NoteKey(n), QString::number(n));
        }
        QVERIFY(store.Commit());
        QList<ImportedNote> notes(added);
        for (ImportedNote& note : notes) {
            note.text = QStringLiteral("new");
            // An imported record ends after the comma and blank. The note's key is added when it
            // is stored, since its number is not known before then.
            note.timing = {QStringLiteral("1/2/2030 10:00:00, ")};
        }
        const ExchangeOutcome out = AppendImportedNotes(store, notes);
        QCOMPARE(out.ok, fits);
        QCOMPARE(store.CountKeys(kNotes).value_or(0), fits ? stored + added : stored);
        if (!fits) {
            QVERIFY(out.message.contains(QLatin1String("999")));
            // The limit has to be checked for the whole list before the first write. With 998
            // stored and 2 to add, not even the one that would fit is stored.
            QVERIFY(!store.HasPendingChanges());
        } else {
            // With 998 notes stored and one added, the record goes under key 001 and ends in 999:
            // reminders count from 1 in their own section while they name the note's new number.
            QCOMPARE(store.ReadValue(kTimes, NoteKey(added)),
                     QStringLiteral("1/2/2030 10:00:00, ") + NoteKey(stored + added));
        }
    }

    // Numbers that are taken already (a store with a gap) are never written over.
    void aTakenNumberRefusesTheImport() {
        SettingsStore store(Fresh("store.ini"));
        store.WriteValue(kNotes, NoteKey(1), QStringLiteral("one"));
        // Two keys are stored but the highest is 3, so the number after the count is the one
        // already taken.
        store.WriteValue(kNotes, NoteKey(3), QStringLiteral("three"));
        QVERIFY(store.Commit());
        QList<ImportedNote> notes(1);
        notes[0].text = QStringLiteral("new");
        const ExchangeOutcome out = AppendImportedNotes(store, notes);
        QVERIFY(!out.ok);
        QCOMPARE(store.ReadValue(kNotes, NoteKey(3)), QStringLiteral("three"));
        QVERIFY(!store.HasPendingChanges());
    }

    // A reminder file goes with the note file of its name, wherever it stands in the list.
    void aReminderFollowsItsNote() {
        const QString folder = Fresh("files");
        QVERIFY(QDir().mkpath(folder));
        // The blank line after the record does not make it invalid, and Windows breaks are
        // accepted.
        Write(folder + "/007.reminder", "12/24/2030 10:00:00, 007\r\n\r\n");
        Write(folder + "/007.txt", "seven");
        Write(folder + "/001.txt", "one");
        QString problem;
        const auto notes = ReadImportFiles(
            {folder + "/007.reminder", folder + "/001.txt", folder + "/007.txt"}, &problem);
        QVERIFY2(notes, qPrintable(problem));
        // Three files make two notes, in the order of the note files in the list. The reminder
        // came first but takes no place of its own.
        QCOMPARE(notes->size(), 2);
        QCOMPARE(notes->at(0).text, QStringLiteral("one"));
        QVERIFY(notes->at(0).timing.isEmpty());
        QCOMPARE(notes->at(1).timing, QStringList({"12/24/2030 10:00:00, "}));
    }
};

// Written out by hand because the ready-made Qt Test mains leave no room for a step before the
// application object is built. A failure to enter the namespace is only noted in mountProblem and
// does not end the run.
int main(int argc, char** argv) {
    // Before Qt starts any thread: a user namespace can only be entered by a single thread.
    quillet::test::EnterPrivateMountNamespace(&mountProblem);
    QCoreApplication app(argc, argv);
    TestNoteExchange test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_noteexchange.moc"
