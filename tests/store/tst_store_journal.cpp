// SPDX-License-Identifier: GPL-3.0-or-later
// The write path of large stores: the serialiser, the journal of small commits beside the INI
// file, and what every reader sees through torn records, a kill in a fold, hand edits and
// outside rewrites.
#include "store/inifile.h"
#include "store/notekeys.h"
#include "store/options.h"
#include "store/settingsstore.h"
#include "store/storejournal.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace quillet;

namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A store the program no longer touches, as a kill leaves it: it is never destroyed, so it
// neither commits nor folds anything more, and nothing writes to it after this.
void Kill(SettingsStore* store) {
    static auto* killed = new QList<SettingsStore*>;
    store->blockSignals(true);
    killed->append(store);
}

const QString kFiller = QStringLiteral("Filler");

// Every special character at every place of a short text, and the texts a user writes.
QStringList AwkwardValues() {
    const QList<QString> specials = {
        QStringLiteral("\\"),   QStringLiteral("\""),  QStringLiteral("\n"),
        QStringLiteral("\r\n"), QStringLiteral("\t"),  QString(QChar(0x01)),
        QString(QChar(0x7f)),   QStringLiteral(" "),   QStringLiteral("é"),
        QStringLiteral("€"),    QStringLiteral("😀"),   QString(QChar(0x80)),
        QString(QChar(0x7ff)),  QString(QChar(0x800)), QString(QChar(0xffff)),
        QStringLiteral("~"),    QString(QChar(0x1f)),  QStringLiteral("="),
        QStringLiteral("["),    QStringLiteral(";")};
    QStringList values;
    for (const QString& special : specials) {
        for (int length = 0; length <= 9; ++length) {
            for (int at = 0; at <= length; ++at) {
                QString v = QStringLiteral("abcdefghij").left(length);
                v.insert(at, special);
                values << v;
            }
        }
    }
    values << QString() << QStringLiteral("  padded  ") << QStringLiteral("\"quoted\" start")
           << QStringLiteral("12/24/2099 18:30:00, 003") << QStringLiteral("Grüße, 日本語 ✓ 😀")
           << QString(5000, u'x') + QStringLiteral("\r\nend");
    // Lines of more than a few kilobytes are read another way: every special at both ends.
    for (const QString& special : specials) {
        values << QString(4100, u'x') + special + QStringLiteral("tail")
               << special + QString(4100, u'y') << QString(4100, u'z') + special;
    }
    values << QStringLiteral("日本語").repeated(3000) << QStringLiteral("  ") + QString(5000, u'b');
    return values;
}

} // namespace

class TestStoreJournal final : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString Path() const { return dir_.filePath(QStringLiteral("Quillet/Quillet v1.0.ini")); }
    QString JournalPath() const { return Path() + QStringLiteral(".journal"); }
    // Another reader of the same files, left as a kill would leave it.
    SettingsStore* OpenAside() const {
        auto* s = new SettingsStore(Path());
        Kill(s);
        return s;
    }

    // A store with a value large enough that small commits go to the journal.
    void SeedLarge() {
        SettingsStore s(Path());
        s.WriteValue(kFiller, NoteKey(1), QString(int(kJournalFromBytes), u'f'));
        s.WriteValue(kNotes, NoteKey(1), QStringLiteral("first"));
        WriteOptionNumber(s, Option::MinutesUsed, 1);
        QVERIFY(s.Commit());
    }

private slots:
    void init() { QDir(QFileInfo(Path()).absolutePath()).removeRecursively(); }

    // The file holds each value as the parser reads it back, at every length and position of
    // the escapes, the quotes and the characters beyond ASCII.
    void serialisedValuesReadBackAsThemselves() {
        const QStringList values = AwkwardValues();
        IniData data;
        for (int i = 0; i < values.size(); ++i) {
            data[kNotes][QString::number(i)] = values[i];
        }
        const QByteArray bytes = IniFile::Serialize(data);
        IniParseError error;
        const auto back = IniFile::Parse(bytes, &error);
        QVERIFY2(back, qPrintable(error.reason));
        for (int i = 0; i < values.size(); ++i) {
            QCOMPARE((*back)[kNotes][QString::number(i)], values[i]);
        }
        // And each alone, as the journal writes it.
        for (const QString& v : values) {
            QCOMPARE(IniFile::DecodeValue(QString::fromUtf8(IniFile::ValueBytes(v))), v);
        }
    }

    // A long line reads as the same line would if it were short: comments, headers, keys and
    // values alike, and what is malformed in it is refused for the same reason.
    void longLinesReadAsShortOnes_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("value"); // of [S] k; "-" for none
        QTest::addColumn<QString>("problem");
        const QByteArray x(5000, 'x');
        const QString xs(5000, u'x');
        QTest::newRow("bare, blanks around") << "[S]\r\n k\t = " + x + "  \r\n" << xs << QString();
        QTest::newRow("quoted") << "[S]\nk= \"" + x + "\\r\\n\\\"\\x01\"  \n"
                                << xs + QStringLiteral("\r\n\"") + QChar(1) << QString();
        QTest::newRow("letters beyond ASCII")
            << "[S]\nk=" + QStringLiteral("日本").repeated(3000).toUtf8()
            << QStringLiteral("日本").repeated(3000) << QString();
        QTest::newRow("mark of UTF-8 first") << "\xef\xbb\xbf[S]\nk=" + x << xs << QString();
        QTest::newRow("comment") << "[S]\n; k=" + x + "\nk=1" << QStringLiteral("1") << QString();
        QTest::newRow("hash comment") << "[S]\n  # k=" + x << QStringLiteral("-") << QString();
        QTest::newRow("header with an equals sign")
            << "[S" + x + "=]\n"
            << QStringLiteral("-") << QStringLiteral("a section header is malformed");
        QTest::newRow("before any section")
            << "k=" + x + "\n[S]\n"
            << QStringLiteral("-") << QStringLiteral("a line is neither a section nor a key");
        QTest::newRow("no key") << "[S]\n  =" + x << QStringLiteral("-")
                                << QStringLiteral("a key name is malformed");
        QTest::newRow("key with a bracket")
            << "[S]\nk]=" + x << QStringLiteral("-") << QStringLiteral("a key name is malformed");
        QTest::newRow("quote not closed") << "[S]\nk=\"" + x << QStringLiteral("-")
                                          << QStringLiteral("a quoted value is malformed");
        QTest::newRow("more after the quote") << "[S]\nk=\"" + x + "\" more" << QStringLiteral("-")
                                              << QStringLiteral("a quoted value is malformed");
        QTest::newRow("unknown escape") << "[S]\nk=\"" + x + "\\q\"" << QStringLiteral("-")
                                        << QStringLiteral("a quoted value is malformed");
        QTest::newRow("not UTF-8") << "[S]\nk=" + x + "\xff" << QStringLiteral("-")
                                   << QStringLiteral("the file is not UTF-8 text");
    }
    void longLinesReadAsShortOnes() {
        QFETCH(QByteArray, file);
        QFETCH(QString, value);
        QFETCH(QString, problem);
        IniParseError error;
        const auto data = IniFile::Parse(file, &error);
        QCOMPARE(data ? QString() : error.reason, problem);
        if (data) {
            const auto s = data->constFind(QStringLiteral("S"));
            const bool has = s != data->cend() && s->contains(QStringLiteral("k"));
            QCOMPARE(has ? s->value(QStringLiteral("k")) : QStringLiteral("-"), value);
        }
    }

    // A writer's remembered key order is used only while it names exactly the section's keys: one
    // left behind by a change it was not told of gives way to the sorted keys.
    void aRememberedKeyOrderHoldsOnlyForTheSameKeys() {
        IniData data;
        data[kNotes][QStringLiteral("001")] = QStringLiteral("one");
        data[kNotes][QStringLiteral("002")] = QStringLiteral("two");
        const QByteArray sorted = IniFile::Serialize(data);
        IniKeyOrder order;
        QCOMPARE(IniFile::Serialize(data, &order), sorted);
        QCOMPARE(order.value(kNotes), QStringList({QStringLiteral("001"), QStringLiteral("002")}));
        data[kNotes].remove(QStringLiteral("002"));
        data[kNotes][QStringLiteral("003")] = QStringLiteral("three");
        QCOMPARE(IniFile::Serialize(data, &order), IniFile::Serialize(data));
    }

    void serialisedFileIsLaidOutForPeople_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("plain") << QStringLiteral("hello world") << QByteArray("k=hello world");
        QTest::newRow("quote inside") << QStringLiteral("a\"b") << QByteArray("k=a\"b");
        QTest::newRow("quote first") << QStringLiteral("\"a") << QByteArray("k=\"\\\"a\"");
        QTest::newRow("line breaks") << QStringLiteral("a\r\nb") << QByteArray("k=\"a\\r\\nb\"");
        QTest::newRow("backslash") << QStringLiteral("C:\\x") << QByteArray("k=\"C:\\\\x\"");
        QTest::newRow("control") << QString(QChar(0x01)) << QByteArray("k=\"\\x01\"");
        QTest::newRow("blank after") << QStringLiteral("a ") << QByteArray("k=\"a \"");
        QTest::newRow("beyond ASCII") << QStringLiteral("é€😀") << QByteArray("k=é€😀");
        // A lone half of a surrogate pair cannot be UTF-8: it becomes the replacement character.
        QTest::newRow("lone surrogate") << QString(QChar(0xd800)) << QByteArray("k=\xef\xbf\xbd");
    }
    void serialisedFileIsLaidOutForPeople() {
        QFETCH(QString, value);
        QFETCH(QByteArray, line);
        IniData data;
        data[QStringLiteral("S")][QStringLiteral("k")] = value;
        data[QStringLiteral("Empty")];
        QCOMPARE(IniFile::Serialize(data), "[S]\n" + line + "\n\n");
    }

    // The minute counter, and any small change of a large store, costs a record of its own
    // size: the INI file is not written again.
    void smallCommitsOfALargeStoreLeaveTheFileAlone() {
        SeedLarge();
        const QByteArray file = ReadFile(Path());
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(Path()).constData(), &before), 0);
        {
            SettingsStore s(Path());
            for (int minute = 2; minute <= 61; ++minute) {
                WriteOptionNumber(s, Option::MinutesUsed, minute);
                QVERIFY(s.Commit());
            }
            QVERIFY(s.JournalHasChanges());
            QCOMPARE(ReadFile(Path()), file);
            struct stat after {};
            QCOMPARE(::stat(QFile::encodeName(Path()).constData(), &after), 0);
            QCOMPARE(after.st_ino, before.st_ino);
            QVERIFY2(QFileInfo(JournalPath()).size() < 60 * 200,
                     qPrintable(QString::number(QFileInfo(JournalPath()).size())));
            // Another reader of the same files sees the last commit.
            QCOMPARE(ReadOptionNumber(*OpenAside(), Option::MinutesUsed), 61);
            QCOMPARE(journal::ReadStore(ReadFile(Path()), ReadFile(JournalPath()))
                         ->value(kOptions)
                         .value(QStringLiteral("Timer")),
                     QStringLiteral("61"));
        }
        // The end writes the file whole, and the journal is gone: the INI file is the truth.
        QVERIFY(!QFile::exists(JournalPath()));
        const auto data = IniFile::Parse(ReadFile(Path()));
        QCOMPARE(data->value(kOptions).value(QStringLiteral("Timer")), QStringLiteral("61"));
        QCOMPARE(data->value(kFiller).value(NoteKey(1)).size(), int(kJournalFromBytes));
    }

    // A small store is written whole at every commit and never has a journal.
    void smallStoresHaveNoJournal() {
        SettingsStore s(Path());
        for (int i = 1; i <= 5; ++i) {
            s.WriteValue(kNotes, NoteKey(i), QStringLiteral("note %1").arg(i));
            QVERIFY(s.Commit());
            QVERIFY(!QFile::exists(JournalPath()));
            QCOMPARE(IniFile::Parse(ReadFile(Path()))->value(kNotes).size(), i);
        }
    }

    // Every kind of change comes back from the journal as it was made.
    void everyKindOfChangeReplays() {
        SeedLarge();
        auto* s = new SettingsStore(Path());
        s->WriteValue(kNotes, NoteKey(2), QStringLiteral("second\r\nline"));
        s->WriteValue(kTimes, NoteKey(0), QString());
        QVERIFY(s->Commit());
        s->DeleteKey(kOptions, QStringLiteral("Timer"));
        s->WriteValue(QStringLiteral("Other"), QStringLiteral("a b"), QStringLiteral(" x "));
        QVERIFY(s->Commit());
        s->DeleteSection(kTimes);
        s->WriteValue(kNotes, NoteKey(3), AwkwardValues().join(u'|'));
        QVERIFY(s->Commit());
        Kill(s);
        SettingsStore again(Path());
        QVERIFY(again.LoadProblem().isEmpty());
        QVERIFY(!again.HasKey(kOptions, QStringLiteral("Timer")));
        QCOMPARE(again.ReadValue(kNotes, NoteKey(1)), QStringLiteral("first"));
        QCOMPARE(again.ReadValue(kNotes, NoteKey(2)), QStringLiteral("second\r\nline"));
        QCOMPARE(again.ReadValue(kNotes, NoteKey(3)), AwkwardValues().join(u'|'));
        QCOMPARE(again.CountKeys(kTimes), std::nullopt);
        QCOMPARE(again.ReadValue(QStringLiteral("Other"), QStringLiteral("a b")),
                 QStringLiteral(" x "));
        QVERIFY(again.UnsavedCopies().isEmpty());
    }

    // Records are made from the keys a command touched, not from two copies of the store: any
    // mix of writes, deletes, dropped sections, and values changed and changed back between two
    // commits must replay into exactly the store that was committed.
    void randomChangesReplayExactly() {
        SeedLarge();
        // Sections of no note: a note list with gaps would be repaired at the next start.
        const QStringList sections = {QStringLiteral("Alpha"), QStringLiteral("Beta"),
                                      QStringLiteral("Gamma")};
        const QStringList values = {QString(), QStringLiteral("a"), QStringLiteral("b\r\nc"),
                                    QStringLiteral("first")};
        for (quint32 seed = 1; seed <= 40; ++seed) {
            QRandomGenerator random(seed);
            auto* s = new SettingsStore(Path());
            for (int step = 0; step < 60; ++step) {
                const QString section = sections[int(random.bounded(quint32(sections.size())))];
                const QString key = NoteKey(int(random.bounded(4u)));
                switch (random.bounded(8u)) {
                case 0:
                    s->DeleteSection(section);
                    break;
                case 1:
                case 2:
                    s->DeleteKey(section, key);
                    break;
                case 3: {
                    // Changed and changed back before the commit.
                    const QString was = s->ReadValue(section, key);
                    const bool had = s->HasKey(section, key);
                    s->WriteValue(section, key, QStringLiteral("passing"));
                    if (had) {
                        s->WriteValue(section, key, was);
                    } else {
                        s->DeleteKey(section, key);
                    }
                    break;
                }
                default:
                    s->WriteValue(section, key,
                                  values[int(random.bounded(quint32(values.size())))]);
                }
                if (random.bounded(4u) == 0) {
                    QVERIFY(s->Commit());
                }
            }
            QVERIFY(s->Commit());
            Kill(s);
            SettingsStore again(Path());
            QVERIFY(again.LoadProblem().isEmpty());
            for (const QString& section : sections) {
                QCOMPARE(again.Keys(section).size(), s->Keys(section).size());
                for (const QString& key : s->Keys(section)) {
                    QCOMPARE(again.ReadValue(section, key), s->ReadValue(section, key));
                }
            }
            QVERIFY2(QFile::exists(JournalPath()), "the commits went to the journal");
        }
    }

    // The day's copy taken while the journal holds changes is the store as last committed:
    // neither the file alone nor the change about to be committed.
    void theDaysCopyIsTheLastCommit() {
        SeedLarge();
        auto* s = new SettingsStore(Path());
        s->SetToday([] { return QDate(2026, 12, 21); });
        s->WriteValue(kNotes, NoteKey(2), QStringLiteral("committed"));
        QVERIFY(s->Commit());
        s->SetToday([] { return QDate(2026, 12, 22); });
        s->WriteValue(kNotes, NoteKey(2), QStringLiteral("pending"));
        QVERIFY(s->Commit());
        Kill(s);
        const QString copy = Path() + QStringLiteral(".backup-2026-12-22");
        QVERIFY(QFile::exists(copy));
        const QByteArray bytes = ReadFile(copy);
        QVERIFY(bytes.contains("002=committed"));
        QVERIFY(!bytes.contains("pending"));
    }

    // A record cut short by a kill, or never finished by the disk, is ignored with all after
    // it; the next commit goes after the last whole one.
    void aTornRecordIsIgnored_data() {
        QTest::addColumn<int>("cut");
        QTest::addColumn<QByteArray>("tail");
        QTest::newRow("last byte missing") << 1 << QByteArray();
        QTest::newRow("half the record") << -2 << QByteArray();
        QTest::newRow("only its header") << -1 << QByteArray();
        QTest::newRow("zeros after it") << 0 << QByteArray(300, '\0');
        QTest::newRow("garbage after it") << 0 << QByteArray("@12 00000000\nset\tx");
        QTest::newRow("a byte changed") << -3 << QByteArray();
    }
    void aTornRecordIsIgnored() {
        QFETCH(int, cut);
        QFETCH(QByteArray, tail);
        SeedLarge();
        auto* s = new SettingsStore(Path());
        WriteOptionNumber(*s, Option::MinutesUsed, 2);
        QVERIFY(s->Commit());
        const qint64 whole = QFileInfo(JournalPath()).size();
        WriteOptionNumber(*s, Option::MinutesUsed, 3);
        QVERIFY(s->Commit());
        Kill(s);
        QByteArray bytes = ReadFile(JournalPath());
        const qint64 last = bytes.size() - whole;
        if (cut == -3) {
            bytes[bytes.size() - 2] = bytes[bytes.size() - 2] == '3' ? '4' : '3';
        } else {
            const qint64 keep = cut == -2   ? whole + last / 2
                                : cut == -1 ? bytes.indexOf('\n', whole) + 1
                                            : bytes.size() - cut;
            bytes.truncate(keep);
        }
        WriteFile(JournalPath(), bytes + tail);
        const qint64 expected = cut == 0 ? 3 : 2;
        auto* again = new SettingsStore(Path());
        QVERIFY(again->LoadProblem().isEmpty());
        QCOMPARE(ReadOptionNumber(*again, Option::MinutesUsed), expected);
        again->WriteValue(kNotes, NoteKey(2), QStringLiteral("after the cut"));
        QVERIFY(again->Commit());
        Kill(again);
        SettingsStore* third = OpenAside();
        QCOMPARE(third->ReadValue(kNotes, NoteKey(2)), QStringLiteral("after the cut"));
        QCOMPARE(ReadOptionNumber(*third, Option::MinutesUsed), expected);
    }

    // Killed with changes in the journal, and then the file is replaced (a restored copy, a
    // hand edit): the file is taken as it is, and the journal's changes are kept beside it for
    // the user, on top of that file; they never undo the edit.
    void aHandEditIsNotUndoneByAStaleJournal() {
        SeedLarge();
        auto* s = new SettingsStore(Path());
        s->WriteValue(kNotes, NoteKey(1), QStringLiteral("changed in the program"));
        WriteOptionNumber(*s, Option::MinutesUsed, 7);
        QVERIFY(s->Commit());
        QVERIFY(s->JournalHasChanges());
        Kill(s);
        auto edited = IniFile::Parse(ReadFile(Path()));
        (*edited)[kNotes][NoteKey(1)] = QStringLiteral("changed by hand");
        (*edited)[kNotes][NoteKey(2)] = QStringLiteral("added by hand");
        WriteFile(Path(), IniFile::Serialize(*edited));

        SettingsStore again(Path());
        QVERIFY(again.LoadProblem().isEmpty());
        QCOMPARE(again.ReadValue(kNotes, NoteKey(1)), QStringLiteral("changed by hand"));
        QCOMPARE(again.ReadValue(kNotes, NoteKey(2)), QStringLiteral("added by hand"));
        QCOMPARE(ReadOptionNumber(again, Option::MinutesUsed), 1);
        QVERIFY(!QFile::exists(JournalPath()));
        const QStringList copies = again.UnsavedCopies();
        QCOMPARE(copies.size(), 1);
        const auto kept = IniFile::Parse(ReadFile(copies.first()));
        QVERIFY(kept);
        QCOMPARE(kept->value(kNotes).value(NoteKey(1)), QStringLiteral("changed in the program"));
        QCOMPARE(kept->value(kNotes).value(NoteKey(2)), QStringLiteral("added by hand"));
        QCOMPARE(kept->value(kOptions).value(QStringLiteral("Timer")), QStringLiteral("7"));
        // Readers of the files agree: the stale journal was not applied.
        QCOMPARE(again.ReadValue(kNotes, NoteKey(1)),
                 journal::ReadStore(ReadFile(Path()), ReadFile(JournalPath()))
                     ->value(kNotes)
                     .value(NoteKey(1)));
    }

    // Killed in a fold after the new file took the store's name but before the journal was
    // emptied: the journal says it was folded into that very file, and nobody is told anything.
    void aKillInsideAFoldLosesAndRepeatsNothing() {
        SeedLarge();
        auto* s = new SettingsStore(Path());
        s->WriteValue(kNotes, NoteKey(1), QStringLiteral("in the journal"));
        QVERIFY(s->Commit());
        Kill(s);
        const QByteArray journalBytes = ReadFile(JournalPath());
        const auto stored = journal::ReadStore(ReadFile(Path()), journalBytes);
        const QByteArray folded = IniFile::Serialize(*stored);
        WriteFile(JournalPath(), journalBytes + journal::FoldRecord(storefile::Hash(folded)));
        WriteFile(Path(), folded);

        SettingsStore again(Path());
        QCOMPARE(again.ReadValue(kNotes, NoteKey(1)), QStringLiteral("in the journal"));
        QVERIFY(again.UnsavedCopies().isEmpty());
        QVERIFY(!QFile::exists(JournalPath()));
    }

    // While the program runs, a rewrite of the file by another program is merged against the
    // file as the program last wrote it, the journal's changes counting as the program's own,
    // and the result is written whole at once.
    void anOutsideRewriteIsMergedWithTheJournalsChanges() {
        SeedLarge();
        SettingsStore s(Path());
        s.WriteValue(kNotes, NoteKey(2), QStringLiteral("ours, in the journal"));
        WriteOptionNumber(s, Option::MinutesUsed, 5);
        QVERIFY(s.Commit());
        QVERIFY(s.JournalHasChanges());
        // The other program sees the INI file alone.
        auto theirs = IniFile::Parse(ReadFile(Path()));
        QVERIFY(!theirs->value(kNotes).contains(NoteKey(2)));
        (*theirs)[kNotes][NoteKey(1)] = QStringLiteral("theirs");
        (*theirs)[kOptions][QStringLiteral("NBC")] = QStringLiteral("255");
        WriteFile(Path() + QStringLiteral(".new"), IniFile::Serialize(*theirs));
        QVERIFY(QFile::remove(Path()));
        QVERIFY(QFile::rename(Path() + QStringLiteral(".new"), Path()));

        QVERIFY(s.CheckDisk());
        QCOMPARE(s.ReadValue(kNotes, NoteKey(1)), QStringLiteral("theirs"));
        QCOMPARE(s.ReadValue(kNotes, NoteKey(2)), QStringLiteral("ours, in the journal"));
        QCOMPARE(s.ReadValue(kOptions, QStringLiteral("NBC")), QStringLiteral("255"));
        QCOMPARE(ReadOptionNumber(s, Option::MinutesUsed), 5);
        QVERIFY(s.Commit());
        QVERIFY(!s.JournalHasChanges());
        const auto file = IniFile::Parse(ReadFile(Path()));
        QCOMPARE(file->value(kNotes).value(NoteKey(2)), QStringLiteral("ours, in the journal"));
        QCOMPARE(file->value(kNotes).value(NoteKey(1)), QStringLiteral("theirs"));
        // And the next small change goes to a journal of the new file.
        WriteOptionNumber(s, Option::MinutesUsed, 6);
        QVERIFY(s.Commit());
        QVERIFY(s.JournalHasChanges());
        SettingsStore* reader = OpenAside();
        QCOMPARE(ReadOptionNumber(*reader, Option::MinutesUsed), 6);
        QCOMPARE(reader->ReadValue(kNotes, NoteKey(1)), QStringLiteral("theirs"));
    }

    // The base of that merge is the file, whatever the journal changed since it was written:
    // values changed twice, keys deleted, a section dropped and begun again.
    void theMergeBaseIsTheFileAsWritten() {
        SeedLarge();
        SettingsStore s(Path());
        s.WriteValue(kNotes, NoteKey(1), QStringLiteral("ours"));
        QVERIFY(s.Commit());
        s.WriteValue(kNotes, NoteKey(1), QStringLiteral("ours, again"));
        s.DeleteKey(kOptions, OptionKey(Option::MinutesUsed));
        QVERIFY(s.Commit());
        s.DeleteSection(kFiller);
        s.WriteValue(kFiller, NoteKey(2), QStringLiteral("begun again"));
        QVERIFY(s.Commit());
        QVERIFY(s.JournalHasChanges());
        auto theirs = IniFile::Parse(ReadFile(Path()));
        QCOMPARE(theirs->value(kNotes).value(NoteKey(1)), QStringLiteral("first"));
        (*theirs)[kNotes][NoteKey(2)] = QStringLiteral("theirs");
        WriteFile(Path() + QStringLiteral(".new"), IniFile::Serialize(*theirs));
        QVERIFY(QFile::remove(Path()));
        QVERIFY(QFile::rename(Path() + QStringLiteral(".new"), Path()));

        QVERIFY(s.CheckDisk());
        // Theirs left these as the file had them: ours stand.
        QCOMPARE(s.ReadValue(kNotes, NoteKey(1)), QStringLiteral("ours, again"));
        QVERIFY(!s.HasKey(kOptions, OptionKey(Option::MinutesUsed)));
        QCOMPARE(s.Keys(kFiller), QStringList{NoteKey(2)});
        QCOMPARE(s.ReadValue(kNotes, NoteKey(2)), QStringLiteral("theirs"));
    }

    // The journal grows no larger than the file: then the file is written whole once more.
    void aJournalAsLargeAsTheFileIsFolded() {
        SeedLarge();
        SettingsStore s(Path());
        const QString big(int(kJournalFromBytes), u'b');
        for (int i = 0; i < 6; ++i) {
            s.WriteValue(kNotes, NoteKey(1), big + QString::number(i));
            QVERIFY(s.Commit());
            QVERIFY(QFileInfo(JournalPath()).size() <=
                    qMax<qint64>(QFileInfo(Path()).size(), 4 * kJournalFromBytes));
        }
        // Some of the six went into the file itself on the way.
        QVERIFY(IniFile::Parse(ReadFile(Path()))->value(kNotes).value(NoteKey(1)).startsWith(big));
        QCOMPARE(OpenAside()->ReadValue(kNotes, NoteKey(1)), big + QStringLiteral("5"));
    }

    // A journal under the store's name that is no file of ours is never written through.
    void aLinkInPlaceOfTheJournalIsNotFollowed() {
        SeedLarge();
        const QString target = dir_.filePath(QStringLiteral("elsewhere"));
        WriteFile(target, "untouched");
        QVERIFY(QFile::link(target, JournalPath()));
        {
            SettingsStore s(Path());
            WriteOptionNumber(s, Option::MinutesUsed, 9);
            QVERIFY(s.Commit());
        }
        QCOMPARE(ReadFile(target), QByteArray("untouched"));
        SettingsStore again(Path());
        QCOMPARE(ReadOptionNumber(again, Option::MinutesUsed), 9);
        QFile::remove(JournalPath());
    }
};

QTEST_GUILESS_MAIN(TestStoreJournal)
#include "tst_store_journal.moc"
