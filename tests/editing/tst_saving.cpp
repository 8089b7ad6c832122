// SPDX-License-Identifier: GPL-3.0-or-later
// Creating notes with New and storing them with the editor's button: what is written, how the
// panel looks afterwards, and every refusal.
#include "editing/editorrig.h"
#include "store/notekeys.h"
#include "store/secrets.h"

#include <QAction>
#include <QFile>

using namespace quillet;
using quillet::test::EditorRig;
using quillet::test::FlushDeletes;
using quillet::test::Press;
using quillet::test::Tick;
using quillet::test::TypeInto;

namespace {

// The refusal texts name noon on Tuesday, December 22, 2026 as the present, and the rows below are
// picked around that moment: 12/21/2026 is a day too late, 11:59:59 AM on the 22nd a second too
// late, and 12:00:00 PM itself still counts. Moving the rig's clock means changing these texts and
// those rows together.
const QString kDateRefused =
    QStringLiteral("The entered date isn't valid! Today is Tuesday, December 22, 2026.");
const QString kTimeRefused = QStringLiteral("The entered time isn't valid! Now is 12:00:00 PM.");
const QString kPasswordRefused = QStringLiteral("Entered password does not match!");
const QString kBothRefused = QStringLiteral("The entered time or date aren't valid!");
const QString kCannotLock = QStringLiteral(
    "The note cannot be locked now: there is not enough memory to protect it with its password. "
    "Nothing was saved; the note stays open, so you can try again in a moment.");

// A password hash that can get no memory, as in a shortage.
KdfCost Starved() {
    KdfCost cost = KdfCost::Minimal();
    // The other cost settings stay at the minimum, so the memory limit is what sets this cost
    // apart from the one that succeeds when the tests make verifiers and seals themselves.
    cost.memAvailable = 1;
    return cost;
}

// One pixel stands for the whole background, so it has to lie where the caption doesn't paint. The
// tests expect (0, 0, 160) for a plain note, (0, 0, 255) for one with a reminder and (255, 0, 0)
// for a locked one.
QColor Ground(const NotePanel* panel) {
    return panel->Canvas().pixelColor(44, 12);
}

// The reminder row as a user fills it: tick, then overwrite what the tick put there.
void SetReminder(TextForm* form, const QString& date, const QString& time) {
    // The box must be clear on entry. Tick toggles it, so on a checked box the same call would
    // clear it, which is how editSaves removes a reminder.
    Tick(form->chkTime);
    TypeInto(form->txtDate, date);
    TypeInto(form->txtTime, time);
}

// Types text with Enter for every line break.
void TypeLines(QWidget* widget, const QString& text) {
    // A text with n line breaks splits into n + 1 pieces, and Enter goes before each piece except
    // the first. An empty text gives one empty piece, so no key is pressed.
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            QTest::keyClick(widget, Qt::Key_Return);
        }
        QTest::keyClicks(widget, lines[i]);
    }
}

// The password box must be clear on entry, since the tick would otherwise switch the lock off.
// Password and confirmation are separate arguments so that refusals can type two that differ, or
// leave either empty.
void SetPassword(TextForm* form, const QString& password, const QString& confirmation) {
    Tick(form->chkPswd);
    QTest::keyClicks(form->txtPswd, password);
    QTest::keyClick(form->txtPswd, Qt::Key_Return);
    QTest::keyClicks(form->cnfPswd, confirmation);
}

} // namespace

// Each test builds its own EditorRig with a given number of notes, drives the editor's real
// widgets, then compares the store, the panel and the recorded messages. Qt Test runs a slot once
// for every row of its _data slot, so a rig and its store values don't carry over from row to row.
class TestSaving final : public QObject {
    Q_OBJECT
private slots:
    // A closed editor is destroyed later, when its pending deletion is processed. Flushing after
    // each row keeps a form of one row from lingering into the next.
    void cleanup() { FlushDeletes(); }

    void newAddsAnEmptyPanelAndOpensTheEditor_data() {
        QTest::addColumn<int>("notes");
        QTest::newRow("empty bar") << 0;
        QTest::newRow("two notes") << 2;
    }
    void newAddsAnEmptyPanelAndOpensTheEditor() {
        QFETCH(int, notes);
        EditorRig rig(notes);
        rig.store().WriteValue(kOptions, QStringLiteral("NBC"), QStringLiteral("255"));
        rig.bar().show();
        TextForm* form = rig.New();
        // Panel 0 exists without a note, so the panel count is one more than the number of notes.
        // With two notes the new one is number 3: four panels, a top edge at 305 * 3 = 915 twips
        // and a strip height of 300 + 915 = 1215.
        const int n = notes + 1;
        QCOMPARE(rig.bar().PanelCount(), n + 1);
        NotePanel* panel = rig.bar().Panel(n);
        QCOMPARE(panel->GeometryTwips(), QRect(20, 305 * n, 735, 255));
        QVERIFY(panel->isVisibleTo(&rig.bar()));
        QCOMPARE(panel->toolTip(), QString());
        QCOMPARE(Ground(panel), QColor(255, 0, 0));
        // The expected text colour is the complement of the ground: 255 minus each component turns
        // (255, 0, 0) into (0, 255, 255).
        QCOMPARE(panel->ForeColor(), QColor(0, 255, 255));
        QCOMPARE(rig.bar().StripHeight(), 300 + 305 * n);
        QVERIFY(rig.bar().mnuDelAll->isEnabled());
        QVERIFY(!rig.bar().mnuNew->isEnabled());
        QCOMPARE(form->cmdOk->text(), QStringLiteral("Ok"));
        QCOMPARE(form->Note(), n);
        QVERIFY(form->IsNewNote());
        QCOMPARE(rig.Stored("Notes", NoteKey(n)), QString());
        // The strip is papered down to its new bottom.
        const QImage strip = rig.bar().pic_bg->Canvas();
        // Only the lowest 20 rows are examined, because the upper part could have been painted
        // before the strip grew. White is taken to mean unpainted, so a single pixel of another
        // colour is enough and ends both loops.
        const QImage grown = strip.copy(0, strip.height() - 20, strip.width(), 20);
        bool tiled = false;
        for (int y = 0; y < grown.height() && !tiled; ++y) {
            for (int x = 0; x < grown.width() && !tiled; ++x) {
                tiled = grown.pixelColor(x, y) != QColor(Qt::white);
            }
        }
        QVERIFY(tiled);
        // One new note at a time.
        rig.notes.mnuNew_Click();
        QCOMPARE(rig.bar().PanelCount(), n + 1);
        QCOMPARE(rig.notes.OpenEditor(), form);
    }

    void savesText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("caption");
        // A caption shows up to six characters whole. A seventh cuts it to the first six plus
        // three dots, so "Dentist" becomes "Dentis...".
        QTest::newRow("seven characters") << "Dentist"
                                          << "Dentist"
                                          << "Dentis...";
        QTest::newRow("six characters") << "Dinner"
                                        << "Dinner"
                                        << "Dinner";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        // The line break is stored as carriage return and line feed, and both count towards the
        // caption: 2 + 2 + 2 is exactly six characters, so nothing is cut.
        QTest::newRow("two lines") << "ab\ncd"
                                   << "ab\r\ncd"
                                   << "ab\r\ncd";
    }
    void savesText() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, caption);
        EditorRig rig(1);
        // QPointer turns null when the form is destroyed, which lets the test see that saving
        // really gets rid of the window. A plain pointer would dangle after FlushDeletes.
        QPointer<TextForm> form = rig.New();
        TypeLines(form->txt, typed);
        Press(form->cmdOk);
        FlushDeletes();
        QVERIFY(!form);
        QVERIFY(!rig.notes.OpenEditor());
        QCOMPARE(rig.Stored("Notes", NoteKey(2)), stored);
        QCOMPARE(rig.Stored("Options", NoteKey(2)), QString());
        // The reminder section holds one key even without reminders, so a count of 1 means that
        // saving plain text added no record.
        QCOMPARE(rig.store().CountKeys(kTimes), 1);
        QVERIFY(rig.bar().mnuNew->isEnabled());
        NotePanel* panel = rig.bar().Panel(2);
        QCOMPARE(panel->toolTip(), caption);
        QCOMPARE(Ground(panel), QColor(0, 0, 160));
        // The panel looks as start-up builds it from what was stored.
        const QImage saved = panel->Canvas();
        rig.store().Commit();
        rig.Restart();
        rig.Load();
        QCOMPARE(rig.bar().Panel(2)->Canvas(), saved);
        QCOMPARE(rig.bar().Panel(2)->toolTip(), caption);
    }

    void savesReminder_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("record");
        // A record is the date, a blank, the time on the 24-hour clock with seconds, then a comma
        // and the note number in three digits. The time is rewritten ("9:05" becomes "09:05:00",
        // "2:05:07 PM" becomes "14:05:07"), while the date keeps its typed form and loses only the
        // blanks around it.
        QTest::newRow("9:05 tomorrow") << "12/23/2026"
                                       << "9:05" << 0 << "12/23/2026 09:05:00, 001";
        QTest::newRow("afternoon today") << "12/22/2026"
                                         << "2:05:07 PM" << 0 << "12/22/2026 14:05:07, 001";
        QTest::newRow("blanks around the date") << "  12/23/2026 "
                                                << " 9:05 " << 0 << "12/23/2026 09:05:00, 001";
        QTest::newRow("two-digit year, tomorrow") << "12/23/26"
                                                  << "12:00:00 PM" << 0 << "12/23/26 12:00:00, 001";
        QTest::newRow("ISO date, as typed") << "2027-01-05"
                                            << "08:00" << 0 << "2027-01-05 08:00:00, 001";
        // An empty date tells the test to tick the box and type nothing. The reminder then falls
        // on the current second, which must be accepted; the refusals include a row one second
        // earlier, so the two pin the limit from both sides.
        QTest::newRow("the present second, as ticked") << ""
                                                       << "" << 0 << "12/22/2026 12:00:00, 001";
        QTest::newRow("after four records") << "12/23/2026"
                                            << "9:05" << 4 << "12/23/2026 09:05:00, 001";
    }
    void savesReminder() {
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(int, records);
        QFETCH(QString, record);
        EditorRig rig;
        for (int j = 1; j <= records; ++j) {
            // Record keys are numbered independently of notes. These belong to note 999, yet they
            // take keys 1 to 4, so the reminder of note 1 has to land under key 5.
            rig.store().WriteValue(kTimes, NoteKey(j), QStringLiteral("12/30/2026 10:00:00, 999"));
        }
        // A verifier left under the number is not the new note's: a reminder note has none.
        rig.store().WriteValue(kOptions, NoteKey(1), QStringLiteral("stale"));
        // The timer is stopped first so that finding it active after the save proves that the save
        // started it.
        rig.bar().tmr.stop();
        TextForm* form = rig.New();
        QTest::keyClicks(form->txt, QStringLiteral("Dentist"));
        if (date.isEmpty()) {
            Tick(form->chkTime);
        } else {
            SetReminder(form, date, time);
        }
        Press(form->cmdOk);
        QVERIFY(rig.dialogs.messages.isEmpty());
        QCOMPARE(rig.Stored("Times", NoteKey(records + 1)), record);
        // The count is the key that is there without any reminder, the seeded records and the new
        // one: 2 for an empty section, 6 after four records.
        QCOMPARE(rig.store().CountKeys(kTimes), records + 2);
        QCOMPARE(rig.Stored("Notes", NoteKey(1)), QStringLiteral("Dentist"));
        // The default comes back when the key is missing. Comparing with an empty string would not
        // tell a removed verifier from one that was merely blanked.
        QCOMPARE(rig.store().ReadValue(kOptions, NoteKey(1), QStringLiteral("gone")),
                 QStringLiteral("gone"));
        QVERIFY(rig.bar().tmr.isActive());
        NotePanel* panel = rig.bar().Panel(1);
        QCOMPARE(Ground(panel), QColor(0, 0, 255));
        QCOMPARE(panel->toolTip(), QStringLiteral("Dentis..."));
        // The record ends in eight characters of time and five of ", 001", so the time starts 13
        // from the end: in "12/23/2026 09:05:00, 001", 24 characters long, that is position 11.
        // The form can still be read here because its deletion hasn't been flushed yet.
        QCOMPARE(form->txtTime->text(), record.mid(record.size() - 13, 8));
    }

    // Ticking the reminder box gives texts that read back in every locale, and a save of the
    // present moment stores it in the short date form and on the 24-hour clock.
    void tickedMomentRoundTrips_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::newRow("C") << "C"
                           << "22 Dec 2026"
                           << "14:05:07";
        QTest::newRow("en_US, 12-hour clock") << "en_US"
                                              << "12/22/2026"
                                              << "2:05:07 PM";
        QTest::newRow("de_DE") << "de_DE"
                               << "22.12.2026"
                               << "14:05:07";
        QTest::newRow("en_GB") << "en_GB"
                               << "22/12/2026"
                               << "14:05:07";
    }
    void tickedMomentRoundTrips() {
        QFETCH(QString, locale);
        QFETCH(QString, date);
        QFETCH(QString, time);
        EditorRig rig;
        rig.dates = DateTimeTexts(locale == u"C" ? QLocale::c() : QLocale(locale));
        // The 400 milliseconds matter. The field shows 14:05:07, which is slightly before the
        // clock's actual time, so a save that compared fractions of a second would refuse the
        // moment it had just filled in.
        const QDateTime now(QDate(2026, 12, 22), QTime(14, 5, 7, 400));
        rig.clock.Set(now);
        TextForm* form = rig.New();
        Tick(form->chkTime);
        QCOMPARE(form->txtDate->text(), date);
        QCOMPARE(form->txtTime->text(), time);
        // IsValidDate accepts a time as well as a date, so a true result alone doesn't make a text
        // usable as a date. The refusals cover a time typed in the date field for that reason.
        QVERIFY(rig.dates.IsValidDate(date) && rig.dates.IsValidDate(time));
        QCOMPARE(rig.dates.ParseDate(date), now.date());
        QCOMPARE(rig.dates.ParseTime(time), QTime(14, 5, 7));
        Press(form->cmdOk);
        QVERIFY(rig.dialogs.messages.isEmpty());
        QCOMPARE(rig.Stored("Times", NoteKey(1)), date + QStringLiteral(" 14:05:07, 001"));
    }

    void savesLocked() {
        EditorRig rig;
        const QString text = QStringLiteral("Meet Anna at the harbour gate");
        TextForm* form = rig.New();
        QTest::keyClicks(form->txt, text);
        SetPassword(form, QStringLiteral("pa55w0rd"), QStringLiteral("pa55w0rd"));
        // Enter in the confirmation moves on to "Ok"; a further Enter presses it.
        QTest::keyClick(form->cnfPswd, Qt::Key_Return);
        QCOMPARE(form->focusWidget(), form->cmdOk);
        QTest::keyClick(form->cmdOk, Qt::Key_Return);
        QVERIFY(form->IsClosing());
        const QString verifier = rig.Stored("Options", NoteKey(1));
        QCOMPARE(CheckPassword(QStringLiteral("pa55w0rd"), verifier), PasswordCheck::Matches);
        // The wrong password has the same eight characters in another order, so a check that
        // ignored their positions would fail here.
        QCOMPARE(CheckPassword(QStringLiteral("5pa5w0rd"), verifier), PasswordCheck::DoesNotMatch);
        const QString sealed = rig.Stored("Notes", NoteKey(1));
        QVERIFY(IsSealed(sealed));
        QCOMPARE(OpenText(QStringLiteral("pa55w0rd"), sealed).text, text);
        NotePanel* panel = rig.bar().Panel(1);
        QCOMPARE(panel->toolTip(), QStringLiteral("Locked"));
        QCOMPARE(Ground(panel), QColor(255, 0, 0));

        // Nothing of the text, nor the password, can be read in the file.
        QVERIFY(rig.store().Commit());
        QFile file(rig.StorePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString contents = QString::fromUtf8(file.readAll());
        // Without this the two checks below would also pass on an empty file or one that isn't the
        // store.
        QVERIFY(contents.contains(QStringLiteral("[Notes]")));
        QVERIFY(!contents.contains(QStringLiteral("pa55w0rd"), Qt::CaseInsensitive));
        // Runs of eight: four letters turn up in the random base64 of the seal and verifier by
        // chance (about one run in ten thousand), eight never do.
        for (qsizetype i = 0; i + 8 <= text.size(); ++i) {
            const QString fragment = text.mid(i, 8);
            QVERIFY2(!contents.contains(fragment, Qt::CaseInsensitive), qPrintable(fragment));
        }
    }

    // Every refusal happens before anything is written and leaves the editor as it was.
    void refusals_data() {
        QTest::addColumn<bool>("locked");
        // The meaning of the next two columns depends on the first: password and confirmation when
        // locked is true, date and time otherwise.
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("barToo");
        QTest::newRow("passwords differ") << true << "abc"
                                          << "abd" << kPasswordRefused << "txtPswd" << true;
        QTest::newRow("confirmation empty") << true << "abc"
                                            << "" << kPasswordRefused << "txtPswd" << true;
        QTest::newRow("both passwords empty") << true << ""
                                              << "" << kPasswordRefused << "txtPswd" << true;
        // With both placeholders left in place neither field is singled out: the focus stays on
        // the pressed button, and one stacking call fewer is expected than in the other rows.
        QTest::newRow("placeholders") << false << "Date"
                                      << "Time" << kBothRefused << "cmdOk" << false;
        QTest::newRow("date placeholder only") << false << "Date"
                                               << "9:05" << kDateRefused << "txtDate" << true;
        QTest::newRow("date not a date") << false << "13/45/2026"
                                         << "9:05" << kDateRefused << "txtDate" << true;
        QTest::newRow("a time in the date field") << false << "9:05"
                                                  << "9:05" << kDateRefused << "txtDate" << true;
        QTest::newRow("time not a time") << false << "12/23/2026"
                                         << "25:61" << kTimeRefused << "txtTime" << true;
        QTest::newRow("a date in the time field")
            << false << "12/23/2026"
            << "12/23/2026" << kTimeRefused << "txtTime" << true;
        // The time is later than the present one, so a check that looked at the clock time alone
        // would let this pass. The date has to be judged first, and it gets the blame.
        QTest::newRow("yesterday") << false << "12/21/2026"
                                   << "13:00" << kDateRefused << "txtDate" << true;
        // The date must be read as today in 2026. Taken as 1926 it would be refused as a past
        // date, with the focus on the date field instead of the time.
        QTest::newRow("a second ago, two-digit year")
            << false << "12/22/26"
            << "11:59:59 AM" << kTimeRefused << "txtTime" << true;
    }
    void refusals() {
        QFETCH(bool, locked);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QFETCH(bool, barToo);
        EditorRig rig(1);
        // Clicked before the snapshot, so that whatever the click itself stores is already part of
        // the state the refusal must leave alone.
        rig.bar().mnuAOT_Click();
        const QStringList before = rig.Snapshot();
        TextForm* form = rig.Edit(1);
        if (locked) {
            SetPassword(form, first, second);
        } else {
            SetReminder(form, first, second);
        }
        form->txt->setFocus();
        const QImage panel = rig.bar().Panel(1)->Canvas();
        const QString tooltip = rig.bar().Panel(1)->toolTip();
        // Cleared right before the press, so the counts below cover the refusal alone and not the
        // calls made while opening the editor.
        rig.stacking.calls.clear();
        Press(form->cmdOk);

        QCOMPARE(rig.dialogs.messages.size(), 1);
        QCOMPARE(rig.dialogs.messages[0].text, message);
        QCOMPARE(rig.dialogs.messages[0].icon, Dialogs::Icon::Stop);
        QCOMPARE(rig.Snapshot(), before);
        QCOMPARE(rig.bar().Panel(1)->Canvas(), panel);
        QCOMPARE(rig.bar().Panel(1)->toolTip(), tooltip);
        QVERIFY(form->isVisible() && !form->IsClosing());
        QCOMPARE(form->txt->Text(), QStringLiteral("note 1"));
        QCOMPARE(locked ? form->txtPswd->text() : form->txtDate->text(), first);
        QCOMPARE(locked ? form->cnfPswd->text() : form->txtTime->text(), second);
        QCOMPARE(form->focusWidget()->objectName(), focus);
        // The first recorded call takes a window out of the topmost state, and by the end the form
        // must be topmost again, so showing the message may not leave it behind other windows.
        QCOMPARE(rig.stacking.calls.size(), barToo ? 3 : 2);
        QVERIFY(!rig.stacking.calls[0].topmost);
        QVERIFY(rig.stacking.IsTopmost(form));
    }

    void editSaves_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("record1");
        QTest::addColumn<QString>("record3");
        QTest::addColumn<bool>("lockedAfter");
        QTest::addColumn<QColor>("ground");
        QTest::newRow("new reminder") << "reminder"
                                      << ""
                                      << "12/24/2026 09:00:00, 001" << false << QColor(0, 0, 255);
        QTest::newRow("reminder removed") << "untick"
                                          << ""
                                          << "" << false << QColor(0, 0, 160);
        QTest::newRow("locked instead") << "password"
                                        << ""
                                        << "" << true << QColor(255, 0, 0);
        // Even an unchanged reminder moves: the save drops the record under key 1 and writes it
        // again after the highest key, which is 2 here, so it lands under key 3. Key 1 isn't
        // refilled, and that is why record1 is empty in every row.
        QTest::newRow("reminder kept") << "none"
                                       << ""
                                       << "12/23/2026 18:30:00, 001" << false << QColor(0, 0, 255);
    }
    // An edit save keeps one reminder at most per note and never touches another note's.
    void editSaves() {
        QFETCH(QString, change);
        QFETCH(QString, record1);
        QFETCH(QString, record3);
        QFETCH(bool, lockedAfter);
        QFETCH(QColor, ground);
        EditorRig rig(2);
        // Both notes get the same moment, so the records differ only in the note number. A save
        // that looked for its old record by date and time could remove the other note's.
        rig.store().WriteValue(kTimes, NoteKey(1), QStringLiteral("12/23/2026 18:30:00, 001"));
        rig.store().WriteValue(kTimes, NoteKey(2), QStringLiteral("12/23/2026 18:30:00, 002"));
        TextForm* form = rig.Edit(1);
        // As the edit command shows a note with a reminder.
        form->chkTime->setChecked(true);
        form->txtDate->setText(QStringLiteral("12/23/2026"));
        form->txtTime->setText(QStringLiteral("6:30:00 PM"));
        QTest::keyClicks(form->txt, QStringLiteral(" edited"));
        if (change == u"reminder") {
            TypeInto(form->txtDate, QStringLiteral("12/24/2026"));
            TypeInto(form->txtTime, QStringLiteral("9:00"));
        } else if (change != u"none") {
            Tick(form->chkTime);
        }
        if (change == u"password") {
            SetPassword(form, QStringLiteral("pw"), QStringLiteral("pw"));
        }
        Press(form->cmdOk);
        QVERIFY(rig.dialogs.messages.isEmpty());
        QCOMPARE(rig.Stored("Times", NoteKey(1)), record1);
        QCOMPARE(rig.Stored("Times", NoteKey(2)), QStringLiteral("12/23/2026 18:30:00, 002"));
        QCOMPARE(rig.Stored("Times", NoteKey(3)), record3);
        const QString stored = rig.Stored("Notes", NoteKey(1));
        QCOMPARE(!rig.Stored("Options", NoteKey(1)).isEmpty(), lockedAfter);
        // The text of a locked note has to be opened with the new password before it can be
        // compared; otherwise the stored value is the text itself.
        QCOMPARE(lockedAfter ? OpenText(QStringLiteral("pw"), stored).text : stored,
                 QStringLiteral("note 1 edited"));
        QCOMPARE(Ground(rig.bar().Panel(1)), ground);
        QCOMPARE(rig.Stored("Notes", NoteKey(2)), QStringLiteral("note 2"));
        QCOMPARE(rig.bar().PanelCount(), 3);
    }

    // A locked note is saved locked only with its password typed twice again; unticking the box
    // stores the text as it is and unlocks the note.
    void editOfALockedNote() {
        EditorRig rig(1);
        rig.store().WriteValue(kOptions, NoteKey(1),
                               *MakeVerifier(QStringLiteral("old"), KdfCost::Minimal()));
        rig.store().WriteValue(
            kNotes, NoteKey(1),
            *SealText(QStringLiteral("old"), QStringLiteral("secret"), KdfCost::Minimal()));
        TextForm* form = rig.Edit(1);
        form->txt->SetText(QStringLiteral("secret"));
        form->chkPswd->setChecked(true);
        // The box is ticked but both password fields are empty, so this save must be refused like
        // a new lock with no password. The old verifier in the store doesn't stand in for typing
        // it.
        Press(form->cmdOk);
        QCOMPARE(rig.dialogs.messages.size(), 1);
        QCOMPARE(rig.dialogs.messages[0].text, kPasswordRefused);
        Tick(form->chkPswd);
        Press(form->cmdOk);
        // Messages accumulate, so a count that is still 1 means the second press raised none.
        QCOMPARE(rig.dialogs.messages.size(), 1);
        QCOMPARE(rig.Stored("Notes", NoteKey(1)), QStringLiteral("secret"));
        QCOMPARE(rig.store().ReadValue(kOptions, NoteKey(1), QStringLiteral("none")),
                 QStringLiteral("none"));
        QCOMPARE(rig.bar().Panel(1)->toolTip(), QStringLiteral("secret"));
    }

    // The password hash finds no memory: a save that would lock the note stores nothing at all
    // (no empty verifier, no empty seal over the old text), says so, and keeps the window open
    // with everything typed, whatever the note held before.
    void aSaveThatCannotLockStoresNothing_data() {
        QTest::addColumn<QString>("before");
        QTest::newRow("new note") << "new";
        QTest::newRow("edit of a plain note") << "plain";
        QTest::newRow("edit of a locked note") << "locked";
    }
    void aSaveThatCannotLockStoresNothing() {
        QFETCH(QString, before);
        EditorRig rig(1, Starved());
        // The seal is made at minimal cost, not the starved one, because it must succeed: the
        // optional result is dereferenced without a check.
        const QString oldSeal =
            *SealText(QStringLiteral("old"), QStringLiteral("the old text"), KdfCost::Minimal());
        if (before == QLatin1String("locked")) {
            rig.store().WriteValue(kOptions, NoteKey(1),
                                   *MakeVerifier(QStringLiteral("old"), KdfCost::Minimal()));
            rig.store().WriteValue(kNotes, NoteKey(1), oldSeal);
            // The note was changed directly in the store, so its panel is repainted before its
            // image is taken for the comparison below.
            rig.bar().RepaintPanel(1);
        }
        // The commit comes before both baselines. Values still waiting to be written could
        // otherwise reach the file later and make it differ although the refused save wrote
        // nothing.
        QVERIFY(rig.store().Commit());
        const QStringList stored = rig.Snapshot();
        const QByteArray file = [&] {
            QFile f(rig.StorePath());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        TextForm* form = before == QLatin1String("new") ? rig.New() : rig.Edit(1);
        // Counted after the editor opens, because New adds a panel of its own that must survive
        // the refusal. The store snapshot was taken before that, so opening a new note may not
        // change the store either.
        const int panels = rig.bar().PanelCount();
        const QImage panel = rig.bar().Panel(1)->Canvas();
        form->txt->SetText(QStringLiteral("kept text"));
        // Editing a locked note can open with the box already ticked, and another tick would clear
        // it and turn this into an ordinary save.
        if (!form->chkPswd->isChecked()) {
            Tick(form->chkPswd);
        }
        TypeInto(form->txtPswd, QStringLiteral("new-pw"));
        TypeInto(form->cnfPswd, QStringLiteral("new-pw"));
        Press(form->cmdOk);

        QCOMPARE(rig.dialogs.messages.size(), 1);
        QCOMPARE(rig.dialogs.messages[0].text, kCannotLock);
        QCOMPARE(rig.dialogs.messages[0].icon, Dialogs::Icon::Stop);
        QCOMPARE(rig.Snapshot(), stored);
        // Gives a write that was merely queued the chance to run, so that it would show up in the
        // file read next.
        QCoreApplication::processEvents();
        QFile f(rig.StorePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), file);
        QVERIFY(!form->IsClosing());
        QCOMPARE(rig.notes.OpenEditor(), form);
        QCOMPARE(form->txt->Text(), QStringLiteral("kept text"));
        QVERIFY(form->chkPswd->isChecked());
        QCOMPARE(form->txtPswd->text(), QStringLiteral("new-pw"));
        QCOMPARE(rig.bar().PanelCount(), panels);
        QCOMPARE(rig.bar().Panel(1)->Canvas(), panel);
        QVERIFY(rig.stacking.IsTopmost(form));
        if (before == QLatin1String("new")) {
            QVERIFY(!rig.bar().mnuNew->isEnabled());
        }
        // What was there before is still there, and opens as before.
        if (before == QLatin1String("locked")) {
            QCOMPARE(rig.Stored("Notes", NoteKey(1)), oldSeal);
        }
    }

    // "Close" writes nothing and closes, even over a box an earlier view ticked.
    void closeOnlyCloses() {
        EditorRig rig(1);
        const QStringList before = rig.Snapshot();
        QPointer<TextForm> form = &rig.notes.SharedEditor();
        form->chkTime->setChecked(true);
        // An hour before the rig's noon: if "Close" went through the checks of a save, this time
        // would be refused and a message would appear.
        form->txtTime->setText(QStringLiteral("11:00:00 AM"));
        form->SetUpReadView(QStringLiteral("note 1"));
        Press(form->cmdOk);
        FlushDeletes();
        QVERIFY(!form);
        QVERIFY(rig.dialogs.messages.isEmpty());
        QCOMPARE(rig.Snapshot(), before);
    }

    // New over an open editor starts from the designed state; a new note given up that way
    // leaves no empty panel and brings New back.
    void opensOverAnOpenEditor() {
        EditorRig rig(1);
        QPointer<TextForm> reading = &rig.notes.SharedEditor();
        reading->SetUpReadView(QStringLiteral("note 1"));
        QPointer<TextForm> writing = rig.New();
        FlushDeletes();
        QVERIFY(!reading);
        QVERIFY(!writing->txt->isReadOnly());
        QCOMPARE(writing->txt->Text(), QString());
        QCOMPARE(writing->GeometryTwips().height(), 3585);
        QCOMPARE(rig.bar().PanelCount(), 3);
        // Asking for the shared editor again discards the unsaved new note. The count falls from 3
        // panels (panel 0, note 1 and the new one) back to 2, and New is enabled again.
        rig.notes.SharedEditor().SetUpReadView(QStringLiteral("note 1"));
        FlushDeletes();
        QVERIFY(!writing);
        QCOMPARE(rig.bar().PanelCount(), 2);
        QVERIFY(rig.bar().mnuNew->isEnabled());
        QCOMPARE(rig.store().CountKeys(kNotes), 1);
    }

    void noRoomBeyond999Notes() {
        // 999 is the highest number that fits the three digits a reminder record gives to its
        // note.
        EditorRig rig(999);
        QCOMPARE(rig.bar().PanelCount(), 1000);
        // Triggering a disabled action does nothing, so the message counted below also shows that
        // the command was enabled and the refusal came from its handler.
        rig.bar().mnuNew->trigger();
        QVERIFY(!rig.notes.OpenEditor());
        QCOMPARE(rig.bar().PanelCount(), 1000);
        QCOMPARE(rig.dialogs.messages.size(), 1);
        QVERIFY(rig.bar().mnuNew->isEnabled());
    }
};

QTEST_MAIN(TestSaving)
#include "tst_saving.moc"
