// SPDX-License-Identifier: GPL-3.0-or-later
// The files of the sync folder and the rules by which a pass of the sync merges them with the
// store: every case of who changed or deleted a note while the machines were apart.
#include "store/secrets.h"
#include "sync/notefile.h"
#include "sync/syncplan.h"

#include <QtTest>

using namespace quillet;
using namespace quillet::sync;

namespace {

// These checks turn short text specs into notes, folder contents and agreed hashes, run them
// through the sync planner or the id giver, and print the results in the same notation, so that
// cases compare as plain strings. The merge test goes further: it applies each plan to its folder
// and agreements and plans again, and that second pass must come out empty. The remaining tests
// take notes through the file format and back, feed the decoder and the name classifier bad input,
// and convert between stored notes and files. The planner is handed the time as an argument, so
// this fixed moment makes the outcome independent of the clock.
const QDateTime kNow(QDate(2026, 12, 22), QTime(12, 0), Qt::UTC);

// Note ids are written as one letter: "a" stands for 32 of them.
QString Long(QChar letter) {
    // One letter repeated 32 times has the form of a note id as long as the letter is lower case;
    // the refusal tables below pass a capital on purpose to get an id that is turned down.
    return QString(32, letter);
}

// "a:text", "a:text@12/24/2026_18:00:00" (a reminder, "_" for its blank) or "a:-" (a
// tombstone); an id of "?" is none yet, "a+" the id of a note split off note a.
NoteFile Note(const QString& layout, const QDateTime& stamp = kNow) {
    NoteFile n;
    // Only the first colon divides id from text, so the colons of a reminder's time stay in the
    // rest. "a:call@12/24/2026_09:00:00" has its colon at 1, leaves "call@12/24/2026_09:00:00", is
    // cut at 4, and gives the text "call" and the reminder "12/24/2026 09:00:00".
    const qsizetype colon = layout.indexOf(u':');
    n.id = layout.front() == u'?' ? QString() : Long(layout.front());
    n.stamp = stamp;
    QString rest = layout.mid(colon + 1);
    if (rest == QLatin1String("-")) {
        // A tombstone returns before text, reminders and the "+" mark are looked at: it carries an
        // id, a stamp and the flag, nothing else.
        n.deleted = true;
        return n;
    }
    const qsizetype at = rest.indexOf(u'@');
    if (at >= 0) {
        // Everything after the first "@" is one reminder, so a spec can give a note one reminder
        // at most, and a text in a spec cannot hold an "@" of its own.
        n.reminders.append(rest.mid(at + 1).replace(u'_', u' '));
        rest = rest.left(at);
    }
    n.text = rest;
    // The split id is worked out from the note itself, so this comes last, when text and reminders
    // are in place and n.id is still that of note a. Layout rebuilds exactly this state to
    // recognise the id; a change to the order here must be made there too.
    if (layout.at(1) == u'+') {
        n.id = SplitId(Long(layout.front()), n);
    }
    return n;
}

QList<NoteFile> Notes(const QString& specs) {
    QList<NoteFile> notes;
    // The specs are divided at blanks, so a text in them cannot contain one; that is why a
    // reminder writes "_". An empty spec yields an empty list, which the tables use for an empty
    // store, folder or agreement.
    for (const QString& s : specs.split(u' ', Qt::SkipEmptyParts)) {
        // No stamp is passed, so notes of the store and of the agreement carry kNow, as do most of
        // the folder's. The merge cases are therefore told apart by content and not by which note
        // is newer.
        notes.append(Note(s));
    }
    return notes;
}

// "a:text" files, "a~:text" conflict copies, "a!" a file that cannot be read, "a:-old" a
// tombstone older than tombstones are kept.
FolderNotes Folder(const QString& specs) {
    FolderNotes f;
    for (const QString& s : specs.split(u' ', Qt::SkipEmptyParts)) {
        // The order of these tests matters. "a!" has no colon and must not reach Note, and
        // "a:-old" must be caught before the last branch, where Note would take it for a live note
        // with the text "-old".
        if (s.endsWith(u'!')) {
            f.unreadable.insert(Long(s.front()));
        } else if (s.at(1) == u'~') {
            // "a~:loser" becomes "a:loser": inside, the copy is a note with the id of the note it
            // conflicts with, and only its file name tells the two apart.
            NoteFile c = Note(s.front() + s.mid(2));
            // The name is in the form that ClassifyName sorts as a conflict copy. It depends on
            // the id alone, so two copies of one note in the same spec would share a name.
            f.copies.append({Long(s.front()) + QStringLiteral(".sync-conflict-20261222-110000-"
                                                              "ABCDEFG.note"),
                             c});
        } else if (s.endsWith(QLatin1String(":-old"))) {
            // left(3) cuts "a:-old" down to the tombstone "a:-", and the stamp is put one day past
            // the limit of kTombstoneDays before kNow, just far enough to count as old.
            f.files.insert(Long(s.front()), Note(s.left(3), kNow.addDays(-kTombstoneDays - 1)));
        } else {
            const NoteFile n = Note(s);
            f.files.insert(n.id, n);
        }
    }
    return f;
}

Agreed AgreedOn(const QString& specs) {
    Agreed a;
    for (const NoteFile& n : Notes(specs)) {
        // An agreement holds a hash of the content per id, not the content. A tombstone is hashed
        // like any note, so "a:-" stands for a deletion both sides have already taken in.
        a.insert(n.id, ContentHash(n));
    }
    return a;
}

// A note as the table writes it: its id as a letter, "a+" for a note split off note a.
QString Layout(const NoteFile& n) {
    // An id that matches no letter, directly or as a split, stays "?". A freshly made id prints
    // that way, which lets the tables expect a new id without knowing its value.
    QString id = QStringLiteral("?");
    for (QChar c = u'a'; c <= u'z'; c = QChar(c.unicode() + 1)) {
        if (n.id == Long(c)) {
            id = c;
        } else {
            // A split id cannot be turned back into its origin, so each letter is tried: the copy
            // gets that letter's id, as the note had in Note when its split id was made, and
            // SplitId must give the same result. If the content had changed since, the id would
            // print as "?".
            NoteFile content = n;
            content.id = Long(c);
            if (n.id == SplitId(Long(c), content)) {
                id = QString(c) + u'+';
            }
        }
    }
    if (n.deleted) {
        return id + QStringLiteral(":-");
    }
    QString s = id + u':' + n.text;
    for (const QString& r : n.reminders) {
        s += u'@' + QString(r).replace(u' ', u'_');
    }
    return s;
}

QString Specs(const QList<NoteFile>& notes) {
    QStringList out;
    // The order of the list is kept, so the tables fix the order of notes and writes as well as
    // their content. In "new there" the store's own note comes first and the folder's is added
    // behind it: "b:mine a:theirs".
    for (const NoteFile& n : notes) {
        out.append(Layout(n));
    }
    return out.join(u' ');
}

} // namespace

class TestSyncPlan final : public QObject {
    Q_OBJECT

private slots:
    void aPassMergesByWhoChangedWhat_data() {
        // The first three columns are the input. What was last agreed on is the yardstick: a side
        // that differs from it has changed, a side that equals it has not. The last three are the
        // outcome, and a write is expected only where the folder lacks what the store ends up
        // with.
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("agreed");
        QTest::addColumn<QString>("notes");  // the store's notes afterwards
        QTest::addColumn<QString>("writes"); // files written
        QTest::addColumn<int>("removals");

        QTest::newRow("the same on both") << "a:one"
                                          << "a:one"
                                          << "a:one"
                                          << "a:one"
                                          << "" << 0;
        QTest::newRow("the same on both, never agreed") << "a:one"
                                                        << "a:one"
                                                        << ""
                                                        << "a:one"
                                                        << "" << 0;
        QTest::newRow("new here") << "a:one"
                                  << ""
                                  << ""
                                  << "a:one"
                                  << "a:one" << 0;
        // A missing file is not a deletion, even for a note that was agreed on. Deleting takes a
        // tombstone, so a file lost from the folder is written again from the store.
        QTest::newRow("its file went missing") << "a:one"
                                               << ""
                                               << "a:one"
                                               << "a:one"
                                               << "a:one" << 0;
        QTest::newRow("edited here") << "a:two"
                                     << "a:one"
                                     << "a:one"
                                     << "a:two"
                                     << "a:two" << 0;
        QTest::newRow("edited there") << "a:one"
                                      << "a:two"
                                      << "a:one"
                                      << "a:two"
                                      << "" << 0;
        // The folder's text keeps id a, and the text from here moves to a new note. Only that new
        // note is written, because the file of a already holds "theirs".
        QTest::newRow("edited on both: both texts kept") << "a:mine"
                                                         << "a:theirs"
                                                         << "a:one"
                                                         << "a:theirs a+:mine"
                                                         << "a+:mine" << 0;
        QTest::newRow("edited on both, never agreed: both kept") << "a:mine"
                                                                 << "a:theirs"
                                                                 << ""
                                                                 << "a:theirs a+:mine"
                                                                 << "a+:mine" << 0;
        QTest::newRow("the same edit on both") << "a:two"
                                               << "a:two"
                                               << "a:one"
                                               << "a:two"
                                               << "" << 0;
        QTest::newRow("deleted there") << "a:one b:keep"
                                       << "a:- b:keep"
                                       << "a:one b:keep"
                                       << "b:keep"
                                       << "" << 0;
        QTest::newRow("deleted there, edited here: it comes back") << "a:two"
                                                                   << "a:-"
                                                                   << "a:one"
                                                                   << "a:two"
                                                                   << "a:two" << 0;
        // Without an agreement nothing shows that this text is the one that was deleted, so the
        // note is kept and its file replaces the tombstone. With "a:one" agreed, as in "deleted
        // there", the same tombstone removes it.
        QTest::newRow("deleted there, never agreed here: it stays") << "a:one"
                                                                    << "a:-"
                                                                    << ""
                                                                    << "a:one"
                                                                    << "a:one" << 0;
        QTest::newRow("deleted here") << ""
                                      << "a:one"
                                      << "a:one"
                                      << ""
                                      << "a:-" << 0;
        // The store has no note a, but "a:two" in the folder is not the agreed "a:one", so the
        // edit outweighs the deletion. Nothing is written, since the file already holds the
        // result.
        QTest::newRow("deleted here, edited there: it comes back") << ""
                                                                   << "a:two"
                                                                   << "a:one"
                                                                   << "a:two"
                                                                   << "" << 0;
        QTest::newRow("deleted on both") << ""
                                         << "a:-"
                                         << "a:one"
                                         << ""
                                         << "" << 0;
        QTest::newRow("new there") << "b:mine"
                                   << "a:theirs b:mine"
                                   << "b:mine"
                                   << "b:mine a:theirs"
                                   << "" << 0;
        QTest::newRow("brought back there after a delete here") << ""
                                                                << "a:two"
                                                                << "a:-"
                                                                << "a:two"
                                                                << "" << 0;
        QTest::newRow("an old tombstone is removed") << ""
                                                     << "a:-old"
                                                     << "a:-"
                                                     << ""
                                                     << "" << 1;
        // Reminders count as content. The store still equals the agreement while the folder lacks
        // the reminder, so this is a change made there and the folder's version is taken.
        QTest::newRow("a reminder fired and removed there") << "a:call@12/22/2026_11:00:00"
                                                            << "a:call"
                                                            << "a:call@12/22/2026_11:00:00"
                                                            << "a:call"
                                                            << "" << 0;
        QTest::newRow("a reminder set here") << "a:call@12/24/2026_09:00:00"
                                             << "a:call"
                                             << "a:call"
                                             << "a:call@12/24/2026_09:00:00"
                                             << "a:call@12/24/2026_09:00:00" << 0;
        QTest::newRow("a conflict copy with a text of its own is kept, then removed")
            << "a:winner"
            << "a:winner a~:loser"
            << "a:winner"
            << "a:winner a+:loser"
            << "a+:loser" << 1;
        QTest::newRow("a conflict copy a note already holds is removed")
            << "a:winner b:loser"
            << "a:winner b:loser a~:loser"
            << "a:winner b:loser"
            << "a:winner b:loser"
            << "" << 1;
        QTest::newRow("a conflict copy of the same text is removed") << "a:same"
                                                                     << "a:same a~:same"
                                                                     << "a:same"
                                                                     << "a:same"
                                                                     << "" << 1;
        QTest::newRow("a conflict copy of a tombstone is removed: the edit stands")
            << "a:edited"
            << "a:edited a~:-"
            << "a:edited"
            << "a:edited"
            << "" << 1;
        // The note comes back under the split id, not as a: the tombstone of a stays in force, and
        // the text of the copy lives on as a note of its own with its own file.
        QTest::newRow("the edit lost to the tombstone comes back from its copy")
            << ""
            << "a:- a~:edited"
            << "a:-"
            << "a+:edited"
            << "a+:edited" << 1;
        // The store has changed a from "one" to "two", which would normally be written. With an
        // unreadable file nobody can tell what would be overwritten, so there is no write and no
        // removal either.
        QTest::newRow("a file that cannot be read leaves its note alone") << "a:two b:one"
                                                                          << "a! b:one"
                                                                          << "a:one b:one"
                                                                          << "a:two b:one"
                                                                          << "" << 0;
        // The copy leads to the very id that a+ already has, so no second note appears. The one
        // write is for a+ itself, which has no file in the folder yet; the one removal is the
        // copy.
        QTest::newRow("a copy split off here already") << "a:theirs a+:mine"
                                                       << "a:theirs a~:mine"
                                                       << "a:theirs"
                                                       << "a:theirs a+:mine"
                                                       << "a+:mine" << 1;
    }
    void aPassMergesByWhoChangedWhat() {
        QFETCH(QString, store);
        QFETCH(QString, folder);
        QFETCH(QString, agreed);
        QList<NoteFile> notes = Notes(store);
        FolderNotes f = Folder(folder);
        Agreed a = AgreedOn(agreed);

        // The last argument is the room for notes. 999 is far more than a row holds, so no note
        // has to wait here; notesBeyondRoomWaitInTheFolder covers the limit.
        const Plan plan = MakePlan(notes, f, a, kNow, 999);
        QTEST(Specs(plan.notes), "notes");
        QTEST(Specs(plan.writes), "writes");
        QTEST(int(plan.removals.size()), "removals");
        // Every note the store keeps afterwards is agreed on once its file is written: the next
        // pass over the result finds nothing to do.
        FolderNotes after = f;
        // From here the plan is carried out on copies of the input, as a real pass would leave
        // folder and agreements. The conflict copies go at once, since the rows that have one
        // expect its removal.
        after.copies.clear();
        Agreed next = a;
        for (auto i = plan.agree.cbegin(); i != plan.agree.cend(); ++i) {
            next.insert(i.key(), i.value());
        }
        for (const QString& id : plan.forget) {
            next.remove(id);
        }
        for (const NoteFile& w : plan.writes) {
            after.files.insert(w.id, w);
            // A written file is agreed on with the hash of what was written. Left out, the next
            // pass would meet these notes as never agreed on and could no longer tell an edit from
            // an old state.
            next.insert(w.id, ContentHash(w));
        }
        for (const QString& name : plan.removals) {
            // Removals are file names, not ids. The name of a conflict copy is skipped, as the
            // copies are gone already; the name of a note's own file, as for the old tombstone,
            // takes that note out of the folder.
            if (ClassifyName(name).kind == FileName::Kind::Note) {
                after.files.remove(ClassifyName(name).id);
            }
        }
        const Plan again = MakePlan(plan.notes, after, next, kNow, 999);
        QCOMPARE(Specs(again.notes), Specs(plan.notes));
        QCOMPARE(Specs(again.writes), QString());
        QVERIFY(!again.notesChanged);
    }

    void aCopyTakenInBeforeIsNotTakenAgain() {
        // The note split off a copy was deleted here since; the same copy seen again (from a
        // machine that has not removed it yet) does not bring it back.
        const NoteFile loser = Note(QStringLiteral("a:loser"));
        // The id is derived from the copy just as a pass would derive it, so the tombstone below
        // lands on the id the copy would be split to. With any other id the test would not touch
        // the case it is about.
        const QString split = SplitId(Long(u'a'), loser);
        FolderNotes f = Folder(QStringLiteral("a:winner a~:loser"));
        NoteFile tomb;
        tomb.id = split;
        tomb.stamp = kNow;
        tomb.deleted = true;
        f.files.insert(split, tomb);
        Agreed a = AgreedOn(QStringLiteral("a:winner"));
        a.insert(split, ContentHash(tomb));
        const Plan plan = MakePlan(Notes(QStringLiteral("a:winner")), f, a, kNow, 999);
        QCOMPARE(Specs(plan.notes), QStringLiteral("a:winner"));
        // Although no note is made from it, the copy still has to leave the folder, or it would be
        // looked at again in later passes.
        QCOMPARE(plan.removals.size(), 1);
    }

    void twoMachinesSplitTheSameCopyAlike() {
        // Both machines read the one copy the sync tool made: they make the same note, in
        // files of the same bytes, so the sync tool has nothing to tell apart.
        const FolderNotes f = Folder(QStringLiteral("a:winner a~:loser"));
        const Plan one = MakePlan(Notes(QStringLiteral("a:winner")), f,
                                  AgreedOn(QStringLiteral("a:winner")), kNow, 999);
        // The second machine differs in two ways: it has agreed on nothing, and its clock is an
        // hour ahead. Neither may reach the new note's id, stamp or text, or the encoded bytes
        // compared below would differ and the folder would see a new conflict.
        const Plan other =
            MakePlan(Notes(QStringLiteral("a:winner")), f, Agreed(), kNow.addSecs(3600), 999);
        QCOMPARE(one.writes.size(), 1);
        QCOMPARE(other.writes.size(), 1);
        QCOMPARE(Encode(one.writes.front()), Encode(other.writes.front()));
    }

    void notesBeyondRoomWaitInTheFolder() {
        const Plan plan =
            MakePlan(Notes(QStringLiteral("a:one")), Folder(QStringLiteral("a:one b:two c:three")),
                     AgreedOn(QStringLiteral("a:one")), kNow, 2);
        QCOMPARE(Specs(plan.notes), QStringLiteral("a:one b:two"));
        // Three notes for a room of two: a is in the store already, b takes the last place, and c
        // is counted as waiting.
        QCOMPARE(plan.waiting, 1);
        // The one left out is neither deleted nor agreed on: it comes once there is room.
        QVERIFY(plan.writes.isEmpty());
        QCOMPARE(plan.agree.size(), 1);
    }

    void idsAreGivenOnce_data() {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("agreed");
        QTest::addColumn<QString>("ids");

        QTest::newRow("a new note gets a new id") << "?:one"
                                                  << ""
                                                  << ""
                                                  << "?";
        QTest::newRow("the same note brought here by hand takes the folder's id") << "?:one"
                                                                                  << "a:one"
                                                                                  << ""
                                                                                  << "a";
        // The agreement on "a:one" with no note a in the store means a was deleted here. A new
        // note with the same text is then a note of its own; taking id a would undo that deletion.
        QTest::newRow("not one that was synced here and deleted") << "?:one"
                                                                  << "a:one"
                                                                  << "a:one"
                                                                  << "?";
        QTest::newRow("not one another note of the store holds") << "a:one ?:one"
                                                                 << "a:one"
                                                                 << ""
                                                                 << "a ?";
        // Both notes claim id a. The second matches the agreed content and keeps it, although it
        // comes later; the first gets the id split from a by its own content. When neither
        // matches, as in the next row, the order decides.
        QTest::newRow("a note kept twice: the known one keeps the id") << "a:two a:one"
                                                                       << "a:one"
                                                                       << "a:one"
                                                                       << "a+ a";
        QTest::newRow("a note kept twice, neither known: the first keeps it") << "a:two a:three"
                                                                              << "a:one"
                                                                              << "a:one"
                                                                              << "a a+";
        QTest::newRow("notes with ids keep them") << "a:one b:two"
                                                  << ""
                                                  << ""
                                                  << "a b";
    }
    void idsAreGivenOnce() {
        QFETCH(QString, store);
        QFETCH(QString, folder);
        QFETCH(QString, agreed);
        QList<NoteFile> notes = Notes(store);
        const QList<NoteFile> before = notes;
        // The ids are filled in within the list itself, and the checks below rely on the order
        // being unchanged. The table's "?" says only that an id is new, so that it is well formed
        // and used once is checked apart.
        GiveIds(notes, Folder(folder), AgreedOn(agreed));
        QStringList ids;
        QSet<QString> distinct;
        for (const NoteFile& n : notes) {
            QVERIFY(IsNoteId(n.id));
            distinct.insert(n.id);
            ids.append(Layout(n).section(u':', 0, 0));
        }
        QCOMPARE(distinct.size(), notes.size());
        QTEST(ids.join(u' '), "ids");
    }

    void aFileReadsBackAsItWasWritten_data() {
        QTest::addColumn<QString>("layout");
        QTest::newRow("plain") << "a:Buy milk";
        QTest::newRow("empty") << "a:";
        QTest::newRow("tombstone") << "a:-";
        QTest::newRow("reminder") << "a:Dentist@12/24/2026_18:30:00";
        // The text begins and ends with a blank and holds quotes, a carriage return, a tab and a
        // backslash: what a line-based file would trim, split or take for an escape.
        QTest::newRow("lines, quotes, blanks, tabs")
            << QStringLiteral("a: \"two\"\r\nlines\tand \\ a backslash ");
        QTest::newRow("beyond the basic plane")
            << QStringLiteral("a:\u00e9t\u00e9 \U0001F600 ;#[x]=y");
    }
    void aFileReadsBackAsItWasWritten() {
        QFETCH(QString, layout);
        const NoteFile note = Note(layout);
        const QByteArray bytes = Encode(note);
        // A bare carriage return may not appear in the file, yet a text with "\r\n" has to come
        // back complete, so the encoder must write it in another form.
        QVERIFY(!bytes.contains('\r'));
        QString why;
        const auto back = Decode(bytes, &why);
        QVERIFY2(back, qPrintable(why));
        QCOMPARE(Layout(*back), Layout(note));
        // The printed layout shows neither stamp nor lock, so equal layouts are not enough: the
        // stamp is compared here and the content once more by its hash.
        QCOMPARE(back->stamp, note.stamp);
        QCOMPARE(ContentHash(*back), ContentHash(note));
    }

    void aLockedNoteTravelsSealed() {
        const QString secret = QStringLiteral("the safe's number");
        const auto verifier = MakeVerifier(QStringLiteral("pw"), KdfCost::Minimal());
        const auto sealed = SealText(QStringLiteral("pw"), secret, KdfCost::Minimal());
        QVERIFY(verifier && sealed);
        NoteFile note = Note(QStringLiteral("a:x"));
        // Sealed text and verifier are set together, because a note with a lock and readable text
        // is refused on decoding, as the table below shows.
        note.text = *sealed;
        note.lock = *verifier;
        const QByteArray bytes = Encode(note);
        QVERIFY(!bytes.contains(secret.toUtf8()));
        const auto back = Decode(bytes, nullptr);
        QVERIFY(back);
        QCOMPARE(OpenText(QStringLiteral("pw"), back->text, KdfCost::Minimal()).text, secret);
        QCOMPARE(CheckPassword(QStringLiteral("pw"), back->lock, KdfCost::Minimal()),
                 PasswordCheck::Matches);
    }

    void aFileThatIsNoNoteIsRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        // The head is a valid note but for its text, so most rows add a single fault to it. Rows
        // about the head's own keys spell it out again with that one key changed or left out.
        const QByteArray head =
            "[Note]\nformat=1\nid=" + Long(u'a').toLatin1() + "\nstamp=2026-12-22T12:00:00.000Z\n";
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not UTF-8") << QByteArray(head + "text=\xff\xfe\n");
        QTest::newRow("git conflict marks")
            << QByteArray(head + "<<<<<<< HEAD\ntext=one\n=======\ntext=two\n>>>>>>> b\n");
        QTest::newRow("no format") << QByteArray("[Note]\nid=" + Long(u'a').toLatin1() +
                                                 "\nstamp=2026-12-22T12:00:00.000Z\ntext=x\n");
        QTest::newRow("a later format")
            << QByteArray("[Note]\nformat=2\nid=" + Long(u'a').toLatin1() +
                          "\nstamp=2026-12-22T12:00:00.000Z\ntext=x\n");
        QTest::newRow("an id with a path in it")
            << QByteArray("[Note]\nformat=1\nid=../../.config/Quillet/x\nstamp=2026-12-22T12:00:00."
                          "000Z\ntext=x\n");
        QTest::newRow("capital letters in the id")
            << QByteArray("[Note]\nformat=1\nid=" + Long(u'A').toLatin1() +
                          "\nstamp=2026-12-22T12:00:00.000Z\ntext=x\n");
        QTest::newRow("no stamp") << QByteArray("[Note]\nformat=1\nid=" + Long(u'a').toLatin1() +
                                                "\ntext=x\n");
        QTest::newRow("no text") << head;
        QTest::newRow("text twice") << QByteArray(head + "text=one\ntext=two\n");
        QTest::newRow("another section") << QByteArray(head + "text=x\n[Options]\nAOT=True\n");
        QTest::newRow("deleted and a text") << QByteArray(head + "deleted=True\ntext=x\n");
        QTest::newRow("locked, but the text in the clear")
            << QByteArray(head + "text=my secret\nlock=$argon2id$v=19$m=8,t=1,p=1$abc$def\n");
        QTest::newRow("a reminder with a line break")
            << QByteArray(head + "text=x\nreminder1=\"12/24/2026\\n18:00:00\"\n");
        QTest::newRow("a reminder too long")
            << QByteArray(head + "text=x\nreminder1=" + QByteArray(65, '1') + "\n");
        // The text alone reaches the size limit; the head and the key in front of it push the file
        // over.
        QTest::newRow("larger than 1 MiB")
            << QByteArray(head + "text=" + QByteArray(kMaxFileBytes, 'x') + "\n");
    }
    void aFileThatIsNoNoteIsRefused() {
        QFETCH(QByteArray, bytes);
        QString why;
        QVERIFY(!Decode(bytes, &why));
        // A refusal has to come with a reason, so a caller never has to report a failure without
        // words.
        QVERIFY(!why.isEmpty());
    }

    void onlyNamesOfNotesAndTheirCopiesAreRead_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        const QString id = Long(u'a');
        QTest::newRow("a note") << id + ".note" << int(FileName::Kind::Note);
        // Both tools keep the id in front and ".note" at the end and put their mark between the
        // two. That is how a copy can be traced to its note, which the test checks by comparing
        // the id.
        QTest::newRow("Syncthing's copy") << id + ".sync-conflict-20261222-110000-ABCDEFG.note"
                                          << int(FileName::Kind::ConflictCopy);
        QTest::newRow("Nextcloud's copy") << id + " (conflicted copy 2026-12-22 110000).note"
                                          << int(FileName::Kind::ConflictCopy);
        QTest::newRow("our temporary file")
            << "." + id + ".note.tmp-0abc" << int(FileName::Kind::Other);
        QTest::newRow("Syncthing's temporary file")
            << ".syncthing." + id + ".note.tmp" << int(FileName::Kind::Other);
        QTest::newRow("Syncthing's marker") << ".stfolder" << int(FileName::Kind::Other);
        QTest::newRow("a short id") << "abc.note" << int(FileName::Kind::Other);
        QTest::newRow("capitals") << Long(u'A') + ".note" << int(FileName::Kind::Other);
        QTest::newRow("another ending") << id + ".txt" << int(FileName::Kind::Other);
        QTest::newRow("a path") << "../" + id + ".note" << int(FileName::Kind::Other);
        // This begins with an id and ends in ".note" as a copy does, but is 32 + 300 + 5 = 337
        // characters long.
        QTest::newRow("too long") << id + QString(300, u'x') + ".note"
                                  << int(FileName::Kind::Other);
    }
    void onlyNamesOfNotesAndTheirCopiesAreRead() {
        QFETCH(QString, name);
        const FileName f = ClassifyName(name);
        QTEST(int(f.kind), "kind");
        // The id is looked at for notes and copies only; for other names the kind is the whole
        // answer.
        if (f.kind != FileName::Kind::Other) {
            QCOMPARE(f.id, Long(u'a'));
        }
    }

    void aNoteOfTheStoreTravelsWithoutItsNumber() {
        StoredNote s{QStringLiteral("Dentist"),
                     QString(),
                     {QStringLiteral("12/24/2026 18:30:00, 007"), QStringLiteral("x")},
                     Long(u'a')};
        // The number after the comma belongs to the store and is cut off: "12/24/2026 18:30:00,
        // 007" travels as "12/24/2026 18:30:00". On the way back the record gets ", 000", so a
        // round trip keeps the time but not the number.
        const NoteFile f = FromStored(s);
        // A record too short to hold a date and a time never fires: it does not travel.
        QCOMPARE(f.reminders, QStringList{QStringLiteral("12/24/2026 18:30:00")});
        const StoredNote back = ToStored(f);
        QCOMPARE(back.reminders, QStringList{QStringLiteral("12/24/2026 18:30:00, 000")});
        QCOMPARE(back.id, s.id);
        QCOMPARE(back.text, s.text);
    }
};

// No window is opened here, so the tests run with a plain core application and need no display.
QTEST_GUILESS_MAIN(TestSyncPlan)
#include "tst_sync_plan.moc"
