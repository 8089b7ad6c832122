// SPDX-License-Identifier: GPL-3.0-or-later
// What another writer does to the file while the program runs, and what a file that is not as
// the program writes it becomes: merged note by note, repaired once, never overwritten unseen.
#include "store/inifile.h"
#include "store/notekeys.h"
#include "store/secrets.h"
#include "store/settingsstore.h"
#include "store/storecontent.h"

#include <QFile>
#include <QFileSystemWatcher>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quillet;

namespace {

// Notes written "text", "text#lock" or "text@when" (a reminder record made of `when`).
QList<StoredNote> Notes(const QString& layout) {
    // Split skips empty parts, so an empty layout gives an empty list and not one note without
    // text. The reminder is cut off before the lock, so an item with both has to be written
    // text#lock@when: "b#k@t1" gives text b, lock k and reminder t1, while "b@t1#k" would leave
    // "#k" inside the reminder.
    QList<StoredNote> notes;
    for (const QString& item : layout.split(u' ', Qt::SkipEmptyParts)) {
        StoredNote n;
        QString rest = item;
        if (const qsizetype at = rest.indexOf(u'@'); at >= 0) {
            // The five characters ", 000" stand where a record names its note. They are the same
            // for every note, so the number in a record plays no part in the merge table.
            n.reminders.append(rest.mid(at + 1) + QStringLiteral(", 000"));
            rest = rest.left(at);
        }
        if (const qsizetype hash = rest.indexOf(u'#'); hash >= 0) {
            n.lock = rest.mid(hash + 1);
            rest = rest.left(hash);
        }
        n.text = rest;
        notes.append(n);
    }
    return notes;
}

// The inverse of Notes: it writes the lock before the reminders, the order Notes reads back, so a
// merge result can be compared as one short string. A reminder wrongly doubled shows up as
// "b@t1@t1".
QString Layout(const QList<StoredNote>& notes) {
    QStringList items;
    for (const StoredNote& n : notes) {
        QString item = n.text;
        if (!n.lock.isEmpty()) {
            item += u'#' + n.lock;
        }
        for (const QString& r : n.reminders) {
            // Cuts the last five characters, a comma, a space and three digits, whatever the
            // digits are.
            item += u'@' + r.left(r.size() - 5);
        }
        items.append(item);
    }
    return items.join(u' ');
}

// The first entry belongs to our note 1, and 0 means that the note has no place in the result. "1
// 0 2" reads: note 1 stayed, note 2 is gone, note 3 is now number 2.
QString MapSpec(const NoteRenumbering& map) {
    QStringList numbers;
    for (int n : map.newNumber) {
        numbers.append(QString::number(n));
    }
    return numbers.join(u' ');
}

// A file that cannot be opened reads as empty. The callers compare with bytes that are not empty,
// so a missing file still fails there.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening for writing empties an existing file and keeps it the same file. The bytes are flushed
// when f goes out of scope, so they are complete once this returns. A failing check leaves only
// this helper: the test is marked as failed, but its caller runs on.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The value as stored, or "<none>".
QString Stored(const IniData& data, const QString& section, const QString& key) {
    const auto s = data.constFind(section);
    if (s == data.cend() || !s->contains(key)) {
        return QStringLiteral("<none>");
    }
    return s->value(key);
}

// Every value of the store, "section/key=value", sorted.
QStringList Listing(const SettingsStore& s) {
    // Sections come in the order Options, Notes, Times and keys by number, and expected lists have
    // to be written in that order. Only numbered keys are asked for, so an option with a name,
    // such as SCount, does not appear.
    QStringList all;
    for (const QString& section : {kOptions, kNotes, kTimes}) {
        const int count = s.CountKeys(section).value_or(0);
        // Starts at 0 because Times has a key 000, and goes eight past the count so that a key
        // left behind a gap is seen too. With three keys it tries 0 to 11.
        for (int k = 0; k <= count + 8; ++k) {
            // The default is a character no test file contains, which tells a missing key from an
            // empty value such as "Times/000=".
            const QString v = s.ReadValue(section, NoteKey(k), QStringLiteral("\x01"));
            if (v != u"\x01") {
                all.append(section + u'/' + NoteKey(k) + u'=' + v);
            }
        }
    }
    return all;
}

// SameContentCopied takes the same path as Rename below. What sets it apart is that the caller
// hands in the bytes already on disk.
enum class Writer { Rename, InPlace, InPlaceSameStamp, SameContentCopied };

// Another program writes `bytes` as the store the way `how` says.
void WriteAsAnother(const QString& path, const QByteArray& bytes, Writer how) {
    // The time stamps have to be read before anything is written, because InPlaceSameStamp puts
    // them back. It also means that the store must already exist here.
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
    if (how == Writer::Rename || how == Writer::SameContentCopied) {
        // The temporary file lies in the same folder, so the rename stays within one file system
        // and swaps the whole file in one step. The path then names a different file from the one
        // a watch may have been set on.
        const QString tmp = path + QLatin1String(".other");
        WriteAll(tmp, bytes);
        QCOMPARE(::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(path).constData()),
                 0);
        return;
    }
    // There is no O_CREAT: the existing file is emptied and filled again, so the path goes on
    // naming the same file. A missing store fails the next check instead of being created.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_TRUNC);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    if (how == Writer::InPlaceSameStamp) {
        // Within one tick of the file system's clock the time stamp does not move.
        const timespec times[2] = {before.st_atim, before.st_mtim};
        // Has to come after the write, which would move the stamp again. If the new bytes are also
        // as long as the old, neither size nor modification time shows the change.
        QCOMPARE(::futimens(fd, times), 0);
    }
    ::close(fd);
}

} // namespace

// Each slot is one test, and a slot ending in _data supplies the rows for the test of the same
// name. The temporary folder lives as long as the object and is shared by them all, so init has to
// clear it.
class TestStoreMerge final : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // The store sits one folder below the temporary one, so init can remove that folder with
    // everything in it and leave dir_ itself in place.
    QString Path() const { return dir_.filePath(QStringLiteral("Quillet/Quillet v1.0.ini")); }

private slots:
    // Runs before every test and every data row. It also clears away copies set aside by an
    // earlier row, which the count of repair copies relies on. The folder is made again because
    // WriteAll creates files but no folders.
    void init() {
        QDir(QFileInfo(Path()).absolutePath()).removeRecursively();
        QVERIFY(QDir().mkpath(QFileInfo(Path()).absolutePath()));
    }

    void notesMergeSoNeitherSideLosesOne_data();
    void notesMergeSoNeitherSideLosesOne();
    void optionsMergeKeyByKey_data();
    void optionsMergeKeyByKey();
    void aFileNotAsTheProgramWritesItIsRepairedOnce_data();
    void aFileNotAsTheProgramWritesItIsRepairedOnce();
    void aHealthyFileIsNotRepaired();
    void aCommitTakesInWhatAnotherWriterPutThere_data();
    void aCommitTakesInWhatAnotherWriterPutThere();
    void aFileGoneMeanwhileIsWrittenAgain();
    void anUnreadableOutsideFileIsKeptAside();
    void theWatchNoticesEveryKindOfWrite();
    void theStoresOwnCommitsNeedNoLook();
};

// Base is the state both sides started from. The merged column keeps their order and puts what
// only we have at the end, and the map has one entry for each note in "ours", so it is empty when
// we have none.
void TestStoreMerge::notesMergeSoNeitherSideLosesOne_data() {
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("ours");
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<QString>("merged");
    QTest::addColumn<QString>("map"); // where each of our notes went

    QTest::newRow("nothing changed") << "a b c"
                                     << "a b c"
                                     << "a b c"
                                     << "a b c"
                                     << "1 2 3";
    // Both new notes were number 3 on their own side. Theirs keeps 3 and ours moves to 4, hence
    // the map's last entry.
    QTest::newRow("both added") << "a b"
                                << "a b x"
                                << "a b y"
                                << "a b y x"
                                << "1 2 4";
    // Their b is still as in the base, so our deletion of it stands. Note c is number 2 on our
    // side already and stays 2, with y behind it.
    QTest::newRow("we deleted, the last moved in; they added") << "a b c"
                                                               << "a c"
                                                               << "a b c y"
                                                               << "a c y"
                                                               << "1 2";
    QTest::newRow("we changed one") << "a b c"
                                    << "a B c"
                                    << "a b c"
                                    << "a B c"
                                    << "1 2 3";
    // Neither text may be lost: theirs stays in place as number 2 and ours goes to the end as
    // number 4, which is where the map sends our note 2.
    QTest::newRow("both changed one: kept twice") << "a b c"
                                                  << "a B c"
                                                  << "a b2 c"
                                                  << "a b2 c B"
                                                  << "1 4 3";
    // A change outweighs a deletion, so b2 stays although we had removed b. That pushes our c from
    // 2 to 3.
    QTest::newRow("we deleted what they changed") << "a b c"
                                                  << "a c"
                                                  << "a b2 c"
                                                  << "a b2 c"
                                                  << "1 3";
    // The same rule the other way round: our B survives their deletion, but its place is gone, so
    // it goes behind c and the two swap numbers.
    QTest::newRow("they deleted what we changed") << "a b c"
                                                  << "a B c"
                                                  << "a c"
                                                  << "a c B"
                                                  << "1 3 2";
    // We had not touched b, so their deletion is accepted and our note 2 maps to 0.
    QTest::newRow("they deleted what we kept") << "a b c"
                                               << "a b c"
                                               << "a c"
                                               << "a c"
                                               << "1 0 2";
    QTest::newRow("both deleted one") << "a b c"
                                      << "a c"
                                      << "a c"
                                      << "a c"
                                      << "1 2";
    QTest::newRow("we deleted all, they added one") << "a b"
                                                    << ""
                                                    << "a b x"
                                                    << "x"
                                                    << "";
    // What the old copy lacks counts as deleted by them: c and d map to 0. Note e is in neither
    // the base nor their copy, so it is kept and moves from 5 to 3.
    QTest::newRow("they restored an old copy, we added one") << "a b c d"
                                                             << "a b c d e"
                                                             << "a b"
                                                             << "a b e"
                                                             << "1 2 0 0 3";
    // Equal notes are counted one by one. Treating them as a set would either lose both or bring
    // the deleted one back.
    QTest::newRow("two alike, we deleted one") << "m m"
                                               << "m"
                                               << "m m"
                                               << "m"
                                               << "1";
    // A reminder is merged apart from its text: we removed t1 and they left it alone, so it stays
    // removed, and the note is not taken for one that both sides changed.
    QTest::newRow("we fired a reminder, they added a note") << "a b@t1"
                                                            << "a b"
                                                            << "a b@t1 c"
                                                            << "a b c"
                                                            << "1 2";
    QTest::newRow("they set a reminder") << "a b"
                                         << "a b"
                                         << "a b@t2"
                                         << "a b@t2"
                                         << "1 2";
    // When both sides set a reminder ours wins and the note is not doubled, unlike a text that
    // both changed.
    QTest::newRow("both set the reminder: ours") << "a b@t1"
                                                 << "a b@t3"
                                                 << "a b@t2"
                                                 << "a b@t3"
                                                 << "1 2";
    // They moved c to the front, and the result follows their order: our a goes from 1 to 2, b
    // from 2 to 3 and c from 3 to 1.
    QTest::newRow("a locked note moves with its lock") << "a b#k c"
                                                       << "a b#k c x"
                                                       << "c a b#k"
                                                       << "c a b#k x"
                                                       << "2 3 1 4";
    // A different lock makes it a different note. Our b#k counts as deleted by them and b#k2 as
    // added, so the map gives 0 even though the text is the same.
    QTest::newRow("they locked it anew") << "a b#k"
                                         << "a b#k"
                                         << "a b#k2"
                                         << "a b#k2"
                                         << "1 0";
    // Number 2 now holds C, so this can be read as c changed after b went, or as b changed after c
    // went. They left both alone, so either reading ends in "a C y".
    QTest::newRow("we deleted one, then changed the one moved in") << "a b c"
                                                                   << "a C"
                                                                   << "a b c y"
                                                                   << "a C y"
                                                                   << "1 2";
    // Deleting b moves c from 3 to 2. Its reminder has to go with the note and not stay with the
    // number.
    QTest::newRow("a reminder of ours moves with its note") << "a b c@t1"
                                                            << "a c@t1"
                                                            << "a b c@t1"
                                                            << "a c@t1"
                                                            << "1 2";
}

void TestStoreMerge::notesMergeSoNeitherSideLosesOne() {
    QFETCH(QString, base);
    QFETCH(QString, ours);
    QFETCH(QString, theirs);
    QFETCH(QString, merged);
    QFETCH(QString, map);
    NoteRenumbering renumbering;
    // The second member is left empty on all three sides, so the notes alone decide the result.
    const StoreContent result =
        Merge({Notes(base), {}}, {Notes(ours), {}}, {Notes(theirs), {}}, &renumbering);
    QCOMPARE(Layout(result.notes), merged);
    QCOMPARE(MapSpec(renumbering), map);
    // The old count is that of our side, not of the base or theirs. For "we deleted all, they
    // added one" it is 0 while the new count is 1.
    QCOMPARE(renumbering.oldCount, int(Notes(ours).size()));
    QCOMPARE(renumbering.newCount, int(result.notes.size()));
}

void TestStoreMerge::optionsMergeKeyByKey_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("ours");
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<QString>("merged");
    // Stands for a key that is absent, as opposed to one with an empty value. It has to match what
    // Stored returns and what the test's side() leaves out.
    const QString none = QStringLiteral("<none>");
    // A counter takes their value plus what we added since the base: 9 + (6 - 5) = 10. Letting one
    // side win would lose the other's starts.
    QTest::newRow("starts counted on both sides add up") << "SCount"
                                                         << "5"
                                                         << "6"
                                                         << "9"
                                                         << "10";
    QTest::newRow("minutes counted on both sides add up") << "Timer"
                                                          << "100"
                                                          << "103"
                                                          << "200"
                                                          << "203";
    // A missing base counts as 0, so 7 + (1 - 0) = 8.
    QTest::newRow("minutes first counted on both sides") << "Timer" << none << "1"
                                                         << "7"
                                                         << "8";
    QTest::newRow("minutes only we counted") << "Timer"
                                             << "5"
                                             << "6"
                                             << "5"
                                             << "6";
    QTest::newRow("minutes only they counted") << "Timer"
                                               << "5"
                                               << "5"
                                               << "9"
                                               << "9";
    // Their "x" is no number to add to, so our 6 stands as it is.
    QTest::newRow("a count they made unreadable") << "SCount"
                                                  << "5"
                                                  << "6"
                                                  << "x"
                                                  << "6";
    // Theirs is the largest signed 64-bit number. Adding our 1 would overflow, so the sum has to
    // stop there.
    QTest::newRow("a count at the top stays there") << "Timer"
                                                    << "1"
                                                    << "2"
                                                    << "9223372036854775807"
                                                    << "9223372036854775807";
    QTest::newRow("an option only we changed") << "AOT"
                                               << "False"
                                               << "True"
                                               << "False"
                                               << "True";
    QTest::newRow("an option only they changed") << "Visible"
                                                 << "True"
                                                 << "True"
                                                 << "False"
                                                 << "False";
    // Any option that is not a counter takes our value when both sides changed it. Only one value
    // fits under a key, so it cannot be kept twice as a note can.
    QTest::newRow("an option both changed: ours") << "NBC"
                                                  << "1"
                                                  << "2"
                                                  << "3"
                                                  << "2";
    QTest::newRow("an option we deleted") << "BC"
                                          << "255" << none << "255" << none;
    QTest::newRow("an option they deleted") << "BG"
                                            << "/a.bmp"
                                            << "/a.bmp" << none << none;
    QTest::newRow("an option they added") << "Descend" << none << none << "False"
                                          << "False";
}

void TestStoreMerge::optionsMergeKeyByKey() {
    QFETCH(QString, key);
    QFETCH(QString, base);
    QFETCH(QString, ours);
    QFETCH(QString, theirs);
    QFETCH(QString, merged);
    // Other is the same on all three sides, so it has to come through whatever happens to the key
    // under test. It also keeps the section present when that key is absent.
    auto side = [&key](const QString& value) {
        StoreContent c;
        c.rest[kOptions][QStringLiteral("Other")] = QStringLiteral("kept");
        if (value != u"<none>") {
            c.rest[kOptions][key] = value;
        }
        return c;
    };
    // The merged content is turned back into ini data first, so the check sees keys and sections
    // as they would be stored.
    const IniData result = Assemble(Merge(side(base), side(ours), side(theirs)));
    QCOMPARE(Stored(result, kOptions, key), merged);
    QCOMPARE(Stored(result, kOptions, QStringLiteral("Other")), QStringLiteral("kept"));
}

// Each expected list contains "Times/000=", also where the file has no Times section: the repair
// adds that empty record.
void TestStoreMerge::aFileNotAsTheProgramWritesItIsRepairedOnce_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("expected"); // every value afterwards

    // Note 3 becomes 2, and two other places name it: the lock's key in Options and the last field
    // of the record. If either kept 3, the lock or the reminder would lose its note.
    QTest::newRow("a gap: the note after it moves up with its lock and record")
        << QByteArray("[Notes]\n001=a\n003=c\n[Options]\n003=lock3\n[Times]\n000=\n"
                      "001=12/24/2099 18:30:00, 003\n")
        << QStringList{"Options/002=lock3", "Notes/001=a", "Notes/002=c",
                       "Times/000=", "Times/001=12/24/2099 18:30:00, 002"};
    QTest::newRow("a key beyond the count")
        << QByteArray("[Notes]\n001=a\n002=b\n005=e\n")
        << QStringList{"Notes/001=a", "Notes/002=b", "Notes/003=e", "Times/000="};
    // The record names its note by the key "abc", so it has to be rewritten to 002 together with
    // the note.
    QTest::newRow("a name that is no number: the note is shown after the others")
        << QByteArray("[Notes]\nabc=z\n001=a\n[Times]\n000=\n001=12/24/2099 18:30:00, abc\n")
        << QStringList{"Notes/001=a", "Notes/002=z",
                       "Times/000=", "Times/001=12/24/2099 18:30:00, 002"};
    QTest::newRow("a key of one digit")
        << QByteArray("[Notes]\n1=a\n") << QStringList{"Notes/001=a", "Times/000="};
    // The second 001 goes right behind the first as number 2, and b moves from 2 to 3.
    QTest::newRow("a key twice: both notes kept")
        << QByteArray("[Notes]\n001=a\n002=b\n001=again\n")
        << QStringList{"Notes/001=a", "Notes/002=again", "Notes/003=b", "Times/000="};
    QTest::newRow("a section twice with a key in both")
        << QByteArray("[Notes]\n001=a\n[Options]\nVisible=True\n[Notes]\n001=b\n")
        << QStringList{"Notes/001=a", "Notes/002=b", "Times/000="};
    // SCount is not a numbered key, so Listing leaves it out of the expected values.
    QTest::newRow("an option twice: the last counts, the file keeps both")
        << QByteArray("[Notes]\n001=a\n[Options]\nSCount=3\nSCount=4\n")
        << QStringList{"Notes/001=a", "Times/000="};
    // There is no note 5, so the lock is dropped. Kept, it would fall to whichever note became
    // number 5 later.
    QTest::newRow("a lock without its note") << QByteArray("[Notes]\n001=a\n[Options]\n005=lock5\n")
                                             << QStringList{"Notes/001=a", "Times/000="};
    // Only the record's own key moves, from 005 to 001. The 001 at its end names the note, which
    // stayed where it was.
    QTest::newRow("records with gaps")
        << QByteArray("[Notes]\n001=a\n[Times]\n005=12/24/2099 18:30:00, 001\n")
        << QStringList{"Notes/001=a", "Times/000=", "Times/001=12/24/2099 18:30:00, 001"};
    // The sealed texts are made at run time, so the file and the expected list below have to use
    // the same two strings.
    const QString sealedA =
        *SealText(QStringLiteral("pa"), QStringLiteral("A"), KdfCost::Minimal());
    const QString sealedB =
        *SealText(QStringLiteral("pb"), QStringLiteral("B"), KdfCost::Minimal());
    // Notes and locks under the same key are paired in the order they appear: the first 002 with
    // lockA, the second with lockB as number 3. Crossed, neither password would fit its note. Both
    // texts go into one arg call, so a percent sign in the first is not taken for a place marker.
    QTest::newRow("two locked notes under one key, each with its lock")
        << QStringLiteral("[Notes]\n001=plain\n002=%1\n002=%2\n[Options]\n002=lockA\n002=lockB\n")
               .arg(sealedA, sealedB)
               .toUtf8()
        << QStringList{"Options/002=lockA",    "Options/003=lockB",    "Notes/001=plain",
                       "Notes/002=" + sealedA, "Notes/003=" + sealedB, "Times/000="};
}

void TestStoreMerge::aFileNotAsTheProgramWritesItIsRepairedOnce() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, expected);
    WriteAll(Path(), file);
    {
        SettingsStore s(Path());
        QVERIFY(!s.RepairsMade().isEmpty());
        QCOMPARE(Listing(s), expected);
        // The file as it was is kept beside it, byte for byte.
        QVERIFY(s.RepairCopy().contains(QLatin1String(".before-repair-")));
        QCOMPARE(ReadAll(s.RepairCopy()), file);
        // The copy holds the same notes as the store, so only the owner may read or write it. The
        // mask removes the file type bits from the mode.
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(s.RepairCopy()).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0600u);
        QVERIFY(s.Commit());
    }
    // The first store is gone by now, so this one knows only what the commit wrote. A repair whose
    // result needed repairing again would add a copy at every start.
    SettingsStore again(Path());
    QVERIFY(again.RepairsMade().isEmpty());
    QCOMPARE(Listing(again), expected);
    // The folder was empty before this row, so one copy means that the second opening made none.
    const QStringList copies = QDir(QFileInfo(Path()).absolutePath())
                                   .entryList({QStringLiteral("*.before-repair-*")}, QDir::Files);
    QCOMPARE(copies.size(), 1);
}

void TestStoreMerge::aHealthyFileIsNotRepaired() {
    // Each detail is one a repair might trip over: the lock has its note 2, and record 002 is
    // empty but present.
    const QByteArray file("[Notes]\n001=a\n002=b\n[Options]\n002=lock\n[Times]\n000=\n"
                          "001=12/24/2099 18:30:00, 001\n002=\n");
    WriteAll(Path(), file);
    SettingsStore s(Path());
    QVERIFY(s.RepairsMade().isEmpty());
    QVERIFY(!s.HasPendingChanges());
    // The default "missing" would come back if the empty record had been dropped.
    QCOMPARE(s.ReadValue(kTimes, NoteKey(2), QStringLiteral("missing")), QString());
    QCOMPARE(ReadAll(Path()), file);
}

void TestStoreMerge::aCommitTakesInWhatAnotherWriterPutThere_data() {
    QTest::addColumn<Writer>("how");
    QTest::addColumn<bool>("sameContent");
    QTest::newRow("replaced by a rename") << Writer::Rename << false;
    QTest::newRow("rewritten in place") << Writer::InPlace << false;
    QTest::newRow("rewritten in place within one tick of the clock")
        << Writer::InPlaceSameStamp << false;
    QTest::newRow("the same content copied back") << Writer::SameContentCopied << true;
}

// Without the look before the commit, the program's next write replaced the other writer's note.
void TestStoreMerge::aCommitTakesInWhatAnotherWriterPutThere() {
    QFETCH(Writer, how);
    QFETCH(bool, sameContent);
    SettingsStore s(Path());
    s.WriteValue(kNotes, NoteKey(1), QStringLiteral("aaa"));
    s.WriteValue(kNotes, NoteKey(2), QStringLiteral("bbb"));
    s.WriteValue(kTimes, NoteKey(0), QString());
    QVERIFY(s.Commit());
    // Set up after the first commit, so it counts only what the second one takes in.
    QSignalSpy merged(&s, &SettingsStore::merged);

    QByteArray theirs = ReadAll(Path());
    if (!sameContent) {
        // Same length, so only the content tells.
        theirs.replace("001=aaa", "001=xyz");
    }
    WriteAsAnother(Path(), theirs, how);
    // Nothing here calls CheckDisk or starts the watch, so the commit itself has to find the other
    // writer's change before it writes.
    s.WriteValue(kNotes, NoteKey(3), QStringLiteral("ours"));
    QVERIFY(s.Commit());

    // A replaced file with the same content is no merge: a signal would have its receivers
    // renumber notes for nothing.
    QCOMPARE(merged.size(), sameContent ? 0 : 1);
    // Reads the file afresh, since s could show the right notes from memory without having written
    // them.
    SettingsStore onDisk(Path());
    QCOMPARE(onDisk.ReadValue(kNotes, NoteKey(1)),
             sameContent ? QStringLiteral("aaa") : QStringLiteral("xyz"));
    QCOMPARE(onDisk.ReadValue(kNotes, NoteKey(2)), QStringLiteral("bbb"));
    QCOMPARE(onDisk.ReadValue(kNotes, NoteKey(3)), QStringLiteral("ours"));
    // We never changed note 1, so "xyz" takes its place. Four keys would mean that it had been
    // kept twice as if both had changed it.
    QCOMPARE(onDisk.CountKeys(kNotes), 3);
    if (!sameContent) {
        // Note 1 changed on their side: where we had it, there is now nothing of ours.
        const auto map = merged.first().first().value<NoteRenumbering>();
        QCOMPARE(map.Follow(1), 0);
        QCOMPARE(map.Follow(2), 2);
    }
}

// A file deleted under the running program (or on its way back under a rename) takes no note
// away: the next commit writes them again.
void TestStoreMerge::aFileGoneMeanwhileIsWrittenAgain() {
    SettingsStore s(Path());
    s.WriteValue(kNotes, NoteKey(1), QStringLiteral("kept"));
    QVERIFY(s.Commit());
    QVERIFY(QFile::remove(Path()));
    // A missing file must not be read as one in which every note was deleted. That would be merged
    // as their deletion and empty the program too.
    QVERIFY(!s.CheckDisk());
    QCOMPARE(s.ReadValue(kNotes, NoteKey(1)), QStringLiteral("kept"));
    // The change is to an option only, yet the commit has to write the note as well, because
    // nothing is left on disk to keep it.
    s.WriteValue(kOptions, QStringLiteral("SCount"), QStringLiteral("2"));
    QVERIFY(s.Commit());
    QCOMPARE(SettingsStore(Path()).ReadValue(kNotes, NoteKey(1)), QStringLiteral("kept"));
}

void TestStoreMerge::anUnreadableOutsideFileIsKeptAside() {
    SettingsStore s(Path());
    s.WriteValue(kNotes, NoteKey(1), QStringLiteral("mine"));
    QVERIFY(s.Commit());
    QSignalSpy aside(&s, &SettingsStore::outsideFileSetAside);
    // The section header has no closing bracket, so the file cannot be read as ini data, and
    // taking it as empty would delete our note.
    const QByteArray garbage("[Notes\n001=half a file");
    WriteAsAnother(Path(), garbage, Writer::Rename);
    // False because nothing was merged. The signal, and not the return value, tells where the file
    // went.
    QVERIFY(!s.CheckDisk());
    QCOMPARE(aside.size(), 1);
    const QString kept = aside.first().first().toString();
    QVERIFY(kept.contains(QLatin1String(".corrupt-")));
    QCOMPARE(ReadAll(kept), garbage);
    // The notes it showed go back to disk in its place.
    QVERIFY(s.HasPendingChanges());
    QVERIFY(s.Commit());
    QCOMPARE(SettingsStore(Path()).ReadValue(kNotes, NoteKey(1)), QStringLiteral("mine"));
    QCOMPARE(ReadAll(kept), garbage);
}

// The watch follows the file through renames: each later change is seen as well.
void TestStoreMerge::theWatchNoticesEveryKindOfWrite() {
    SettingsStore s(Path());
    s.WriteValue(kNotes, NoteKey(1), QStringLiteral("first"));
    QVERIFY(s.Commit());
    s.StartWatching(20);
    QSignalSpy merged(&s, &SettingsStore::merged);
    // The order matters: a second rename shows that the watch moved to the new file after the
    // first, and the write in place shows that it hears changes inside a file that came by rename.
    const struct {
        Writer how;
        const char* text;
    } writes[] = {{Writer::Rename, "renamed"},
                  {Writer::Rename, "renamed again"},
                  {Writer::InPlace, "in place"},
                  {Writer::Rename, "renamed after"}};
    int seen = 0;
    for (const auto& w : writes) {
        WriteAsAnother(Path(), QByteArray("[Notes]\n001=") + w.text + "\n", w.how);
        ++seen;
        // Waiting runs the event loop, without which neither the watch nor its delay would get a
        // turn. Each write is waited for before the next, because two in quick succession could be
        // taken in by one look and leave the count short.
        QTRY_COMPARE_WITH_TIMEOUT(merged.size(), seen, 10000);
        QCOMPARE(s.ReadValue(kNotes, NoteKey(1)), QString::fromLatin1(w.text));
    }
    // Deleted, then made again: the new file is watched as well.
    QVERIFY(QFile::remove(Path()));
    WriteAll(Path(), "[Notes]\n001=made again\n");
    QTRY_COMPARE_WITH_TIMEOUT(merged.size(), seen + 1, 10000);
    QCOMPARE(s.ReadValue(kNotes, NoteKey(1)), QStringLiteral("made again"));
}

// The watch hears the store's own commits as well; looking at the file for them would wake an
// idle bar after every commit (the minute's count makes one a minute). Another writer right
// after such a commit is still looked at.
void TestStoreMerge::theStoresOwnCommitsNeedNoLook() {
    SettingsStore s(Path());
    s.WriteValue(kNotes, NoteKey(1), QStringLiteral("first"));
    QVERIFY(s.Commit());
    // Long enough that a look, once asked for, is still waiting when the test asks.
    s.StartWatching(60000);
    QSignalSpy merged(&s, &SettingsStore::merged);
    // A witness on the same folder: once it has heard of a write, so has the store's watch.
    QFileSystemWatcher witness({QFileInfo(Path()).absolutePath()});
    QSignalSpy heard(&witness, &QFileSystemWatcher::directoryChanged);
    for (int commit = 1; commit <= 3; ++commit) {
        // Taken before the commit and compared with "greater than", since one commit can make the
        // folder report more than once.
        const qsizetype before = heard.size();
        s.WriteValue(kNotes, NoteKey(1), QStringLiteral("mine %1").arg(commit));
        QVERIFY(s.Commit());
        QTRY_VERIFY_WITH_TIMEOUT(heard.size() > before, 10000);
        // The witness may be told before the store's own watch. These two rounds deliver what is
        // still queued, so that the check below does not pass merely because the news had not
        // arrived.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(!s.IsLookPending());
    }
    WriteAsAnother(Path(), "[Notes]\n001=theirs\n", Writer::Rename);
    QTRY_VERIFY_WITH_TIMEOUT(s.IsLookPending(), 10000);
    // Called directly because the wait set above is far longer than the test. True means that
    // their content was taken in.
    QVERIFY(s.CheckDisk());
    // Counts over the whole test, so the three commits of our own caused no merge either.
    QCOMPARE(merged.size(), 1);
    // Our "mine 3" was already committed and is therefore the base, so their text counts as the
    // only change.
    QCOMPARE(s.ReadValue(kNotes, NoteKey(1)), QStringLiteral("theirs"));
}

// Runs without a display but still with an application object, whose event loop the watch tests
// need.
QTEST_GUILESS_MAIN(TestStoreMerge)
#include "tst_store_merge.moc"
