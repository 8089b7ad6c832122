// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up on stores that were damaged, edited by hand or written by something else: whatever
// the file holds, the bar starts, follows its failure rules and never crashes.
#include "store/notekeys.h"
#include "support/barrig.h"

#include <QAction>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

using namespace quillet;
using quillet::test::BarRig;

namespace {

// Puts a store with odd content under the bar, restarts it and compares what the start left
// behind: the panels, the way the start ended, the tool tips and the stored values. A data
// function fills the rows that the test of the same name fetches by column name. The order inside
// a test matters: the file is closed before Restart(), Load() follows it, and Commit() comes
// before a second SettingsStore opens the same path to see what is on disk. Without other
// arguments Ini() gives two notes, hence the 2 in many rows.
QByteArray Ini(const QByteArray& options, const QByteArray& notes = "001=Dentist\n002=Dinner\n",
               const QByteArray& times = "000=\n") {
    return "[Options]\n" + options + "\n[Notes]\n" + notes + "\n[Times]\n" + times;
}

// A fixed seed gives the same bytes on each run, so a failing row can be repeated. The array may
// start uninitialized because the loop overwrites all of it.
QByteArray Garbage(int size, quint32 seed) {
    QRandomGenerator rng(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes) {
        c = char(rng.bounded(256));
    }
    return bytes;
}

QByteArray ManyNotes(int count) {
    QByteArray notes;
    for (int i = 1; i <= count; ++i) {
        // The width of 3 is a minimum: 1 gives "001=note 1", while 1000 gives the four-digit key
        // "1000".
        notes += QStringLiteral("%1=note %2\n").arg(i, 3, 10, QLatin1Char('0')).arg(i).toLatin1();
    }
    return notes;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, which the comparison in
    // unreadableFileIsKeptAside() reports as a difference, since no row there is empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using End = Main::StartEnd;

} // namespace

class TestHostileStore final : public QObject {
    Q_OBJECT
private slots:
    void startUpFollowsItsFailureRules_data();
    void startUpFollowsItsFailureRules();
    void unreadableFileIsKeptAside_data();
    void unreadableFileIsKeptAside();
    void aHugeNoteShowsItsCaption();
};

void TestHostileStore::startUpFollowsItsFailureRules_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("panels");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("starts"); // "SCount" after the start

    const int early = int(End::Early);
    const int slid = int(End::SlidIn);
    QTest::newRow("all well") << Ini("Visible=True") << 2 << slid << "1";
    // From here to "3DBorder empty" the expected values are those of "all well": an unusable value
    // under one of these keys costs neither a panel nor the slide-in.
    QTest::newRow("BC words") << Ini("BC=blue\nVisible=True") << 2 << slid << "1";
    QTest::newRow("BC negative") << Ini("BC=-1\nVisible=True") << 2 << slid << "1";
    QTest::newRow("BC past 64 bits")
        << Ini("BC=99999999999999999999999\nVisible=True") << 2 << slid << "1";
    QTest::newRow("BC past 24 bits") << Ini("BC=16777216\nVisible=True") << 2 << slid << "1";
    QTest::newRow("NBC words") << Ini("NBC=navy\nVisible=True") << 2 << slid << "1";
    QTest::newRow("NBC negative") << Ini("NBC=-10485760\nVisible=True") << 2 << slid << "1";
    QTest::newRow("NBC fraction") << Ini("NBC=1.5\nVisible=True") << 2 << slid << "1";
    // 4294967296 is 2^32, so cut down to 32 bits it would pass as a plain 0.
    QTest::newRow("NTC past 24 bits") << Ini("NTC=4294967296\nVisible=True") << 2 << slid << "1";
    QTest::newRow("NTC hex") << Ini("NTC=0xffffff\nVisible=True") << 2 << slid << "1";
    QTest::newRow("3DBorder yes") << Ini("3DBorder=yes\nVisible=True") << 2 << slid << "1";
    QTest::newRow("3DBorder 2") << Ini("3DBorder=2\nVisible=True") << 2 << slid << "1";
    QTest::newRow("3DBorder empty") << Ini("3DBorder=\nVisible=True") << 2 << slid << "1";
    // Only the word True, in either case, lets the bar slide in. The other values end the start
    // early, yet both panels are still built.
    QTest::newRow("Visible 1") << Ini("Visible=1") << 2 << early << "1";
    QTest::newRow("Visible empty") << Ini("Visible=") << 2 << early << "1";
    QTest::newRow("Visible upper case") << Ini("Visible=TRUE") << 2 << slid << "1";
    QTest::newRow("Visible quoted blanks") << Ini("Visible=\" True\"") << 2 << early << "1";
    QTest::newRow("SCount words") << Ini("SCount=lots\nVisible=True") << 2 << slid << "1";
    // The start adds one to the stored number, so -5 becomes -4. Text that is no whole 64-bit
    // number counts as 0 and gives 1.
    QTest::newRow("SCount negative") << Ini("SCount=-5\nVisible=True") << 2 << slid << "-4";
    QTest::newRow("SCount past 64 bits")
        << Ini("SCount=99999999999999999999\nVisible=True") << 2 << slid << "1";
    // This is 2^63 - 1. Adding one would overflow, so the count has to stay where it is.
    QTest::newRow("SCount at the 64-bit top")
        << Ini("SCount=9223372036854775807\nVisible=True") << 2 << slid << "9223372036854775807";
    QTest::newRow("SCount fraction") << Ini("SCount=2.5\nVisible=True") << 2 << slid << "1";
    QTest::newRow("Timer words") << Ini("Timer=forever\nVisible=True") << 2 << slid << "1";
    QTest::newRow("Timer past 64 bits")
        << Ini("Timer=99999999999999999999\nVisible=True") << 2 << slid << "1";
    QTest::newRow("Timer at the 64-bit top")
        << Ini("Timer=9223372036854775807\nVisible=True") << 2 << slid << "1";
    QTest::newRow("AOT and Run odd") << Ini("AOT=1\nRun=yes\nVisible=True") << 2 << slid << "1";
    QTest::newRow("Datum not a date") << Ini("Datum=yesterday\nVisible=True") << 2 << slid << "1";
    // Three notes make three panels, and the test then looks up panel n under NoteKey(n) for n = 1
    // to 3, not under 003 and 007.
    QTest::newRow("notes with gaps")
        << Ini("Visible=True", "001=a\n003=c\n007=g\n") << 3 << slid << "1";
    QTest::newRow("note keys that are no numbers")
        << Ini("Visible=True", "abc=x\n-1=y\n") << 2 << slid << "1";
    // Notes beyond 999 get no panel, which is also where three-digit keys end.
    QTest::newRow("1,500 notes") << Ini("Visible=True", ManyNotes(1500)) << 999 << slid << "1";
    // With no note to show the start ends early, although Visible is True.
    QTest::newRow("no notes section")
        << QByteArray("[Options]\nVisible=True\n") << 0 << early << "1";
    QTest::newRow("empty file") << QByteArray() << 0 << early << "1";
    // Broken reminder records must not cost a note its panel. The year 2099 keeps the readable
    // ones from falling due during the run.
    QTest::newRow("records malformed")
        << Ini("Visible=True", "001=a\n002=b\n",
               "000=\n001=x\n002=\n003=, 001\n004=12/24/2099 18:30:00, 1500\n005=" +
                   QByteArray(5000, '9') + "\n006=12/24/2099 18:30:00, 000\n")
        << 2 << slid << "1";
    QTest::newRow("records with gaps")
        << Ini("Visible=True", "001=a\n", "005=12/24/2099 18:30:00, 001\n") << 1 << slid << "1";
    QTest::newRow("no placeholder record")
        << Ini("Visible=True", "001=a\n", "001=12/24/2099 18:30:00, 001\n") << 1 << slid << "1";
    // A note counts as locked as soon as the options hold a non-empty value under its key, whether
    // or not that value is a usable verifier. Both tool tips must therefore read "Locked".
    QTest::newRow("verifiers that are none")
        << Ini("001=x\n002=$argon2id$v=19$m=4194304,t=3,p=1$AAAA$AAAA\nVisible=True") << 2 << slid
        << "1";
    // The length of 10 is given because the text contains a NUL, at which the plain constructor
    // would stop.
    QTest::newRow("NUL and control characters")
        << Ini("Visible=True", QByteArray("001=a\0b\x01\x7f\n", 10)) << 1 << slid << "1";
    // Section names must match exactly: neither the lower-case name nor the one with blanks
    // supplies notes, so no panel is expected.
    QTest::newRow("strange sections")
        << QByteArray(
               "[Options]\nVisible=True\n[notes]\n001=lower\n[ Notes ]\n001=blanks\n[Other]\nk=v\n")
        << 0 << early << "1";
}

void TestHostileStore::startUpFollowsItsFailureRules() {
    QFETCH(QByteArray, file);
    QFETCH(int, panels);
    QFETCH(int, end);
    QFETCH(QString, starts);
    BarRig rig;
    {
        // The block closes the file, and so flushes it, before the bar is restarted on it.
        QFile f(rig.StorePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    rig.Restart();
    QVERIFY2(rig.store().LoadProblem().isEmpty(), qPrintable(rig.store().LoadProblem()));
    QCOMPARE(int(rig.Load()), end);
    Main& bar = rig.bar();
    // PanelCount() is one more than the number of notes, so an empty store gives 1 and the notes'
    // panels start at index 1.
    QCOMPARE(bar.PanelCount(), panels + 1);
    QCOMPARE(bar.mnuDelAll->isEnabled(), panels > 0);
    QCOMPARE(rig.store().ReadValue(kOptions, QStringLiteral("SCount")), starts);
    for (int n = 1; n <= panels; ++n) {
        const bool locked = !rig.store().ReadValue(kOptions, NoteKey(n)).isEmpty();
        // The expected caption comes from the store as it is after the start, so the rows need not
        // list their texts.
        const QString caption = ShortCaption(rig.store().ReadValue(kNotes, NoteKey(n)));
        QCOMPARE(bar.Panel(n)->toolTip(), locked ? QStringLiteral("Locked") : caption);
    }
    // Two notes give 300 + 2 * 305 = 910.
    QCOMPARE(bar.StripHeight(), 300 + 305 * panels);
    // The start's own writes reach the disk, and the file still loads.
    QVERIFY(rig.store().Commit());
    SettingsStore again(rig.StorePath());
    QVERIFY(again.LoadProblem().isEmpty());
    // The default "missing" tells an absent key from an empty value: the 000 entry must exist on
    // disk, even for rows whose file had none.
    QCOMPARE(again.ReadValue(kTimes, NoteKey(0), QStringLiteral("missing")), QString());
}

void TestHostileStore::unreadableFileIsKeptAside_data() {
    QTest::addColumn<QByteArray>("file");
    for (quint32 seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        QTest::addRow("random bytes %u", seed) << Garbage(4096, seed);
    }
    // The byte c3 opens a two-byte sequence, but the next byte is the line feed Ini() adds, so the
    // text cannot be decoded.
    QTest::newRow("a truncated UTF-8 sequence") << Ini("Visible=True", "001=caf\xc3");
    // The literal is split because "\x7fE" would be read as one longer hex escape. The explicit
    // length keeps the three NULs at the end.
    QTest::newRow("a program, not a store") << QByteArray("\x7f"
                                                          "ELF\x02\x01\x01\0\0\0",
                                                          10);
}

void TestHostileStore::unreadableFileIsKeptAside() {
    QFETCH(QByteArray, file);
    BarRig rig;
    {
        QFile f(rig.StorePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    rig.Restart();
    const QString aside = rig.store().SetAsidePath();
    QVERIFY(aside.contains(QLatin1String(".corrupt-")));
    QCOMPARE(int(rig.Load()), int(End::Early));
    QCOMPARE(rig.bar().PanelCount(), 1);
    QVERIFY(rig.store().Commit());
    // Compared after the commit, so this also shows that writing the new store left the copy
    // alone, byte for byte.
    QCOMPARE(ReadAll(aside), file);
    SettingsStore again(rig.StorePath());
    QVERIFY(again.LoadProblem().isEmpty());
    // The replacement starts counting from nothing, so its first start is number 1.
    QCOMPARE(again.ReadValue(kOptions, QStringLiteral("SCount")), QStringLiteral("1"));
}

// Ten megabytes in one note: the panel shows its first six characters, and the note comes
// back whole after the start's commit.
void TestHostileStore::aHugeNoteShowsItsCaption() {
    const QString text = QStringLiteral("Huge note ") + QString(10 * 1024 * 1024, u'x');
    BarRig rig;
    rig.store().WriteValue(kNotes, NoteKey(1), text);
    rig.store().WriteValue(kOptions, QStringLiteral("Visible"), QStringLiteral("True"));
    rig.Restart();
    QCOMPARE(rig.Load(), End::SlidIn);
    // The blank counts as a character: "Huge" and the blank make five, "n" is the sixth.
    QCOMPARE(rig.bar().Panel(1)->toolTip(), QStringLiteral("Huge n..."));
    QVERIFY(rig.store().Commit());
    SettingsStore again(rig.StorePath());
    QCOMPARE(again.ReadValue(kNotes, NoteKey(1)), text);
}

QTEST_MAIN(TestHostileStore)
#include "tst_hostile_store.moc"
