// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of the editor and the password prompt shows whole in every locale tested, in the
// fonts the program installs: each text's rendered width against the room its control gives it,
// and no text running into the control beside it.
#include "editing/editorrig.h"
#include "editing/passwordgate.h"
#include "editing/passwordprompt.h"
#include "platform/twips.h"

#include <QGroupBox>
#include <QStyle>
#include <QStyleOption>

using namespace quillet;
using quillet::test::EditorRig;
using quillet::test::FlushDeletes;
using quillet::test::Tick;

namespace {

// QLineEdit keeps two pixels between its frame and the text, and one for the cursor.
constexpr int kLineEditMargin = 2;
constexpr int kCursor = 1;

// The text is measured as stored, in the control's own font, so a shortcut ampersand, if the text
// holds one, counts towards the width.
int Advance(const QWidget* w, const QString& text) {
    return QFontMetrics(w->font()).horizontalAdvance(text);
}

// The room for the text of a check box, from its left edge in its parent.
QRect CheckBoxText(const QCheckBox* box) {
    QStyleOptionButton o;
    o.initFrom(box);
    o.text = box->text();
    // The style answers in the box's own coordinates. Moving the rectangle by the box's position
    // lets CheckRows compare it with the x of a neighbouring field; CheckControls takes just the
    // width, which the move leaves alone.
    const QRect r = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, box);
    return r.translated(box->pos());
}

// Failures are gathered instead of ending the test at the first one, so a single run lists all the
// texts it found cut.
struct Problem {
    QStringList found;
    void Need(bool ok, const QString& what) {
        if (!ok) {
            found << what;
        }
    }
};

// Each text against its own control.
void CheckControls(const QWidget* window, Problem& p) {
    for (const QLineEdit* e : window->findChildren<QLineEdit*>()) {
        // isVisibleTo asks whether the field would show if the window did, so a window that is not
        // on screen can be measured too. Fields with another echo mode are passed over, as what
        // they draw is not their text.
        if (!e->isVisibleTo(window) || e->echoMode() != QLineEdit::Normal) {
            continue;
        }
        QStyleOptionFrame o;
        o.initFrom(e);
        // initFrom leaves the line width at zero; without this line the style would not take the
        // frame off and the room would come out too wide.
        o.lineWidth = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, e);
        // Contents 100 px wide leave 100 - 2 * 2 - 1 = 95 for the text: a text of 95 px passes,
        // one of 96 is reported.
        const int room = e->style()->subElementRect(QStyle::SE_LineEditContents, &o, e).width() -
                         2 * kLineEditMargin - kCursor;
        const int needs = Advance(e, e->text());
        p.Need(needs <= room, QStringLiteral("%1 \"%2\" needs %3 px, has %4")
                                  .arg(e->objectName(), e->text())
                                  .arg(needs)
                                  .arg(room));
    }
    for (const QCheckBox* b : window->findChildren<QCheckBox*>()) {
        const int room = CheckBoxText(b).width();
        const int needs = Advance(b, b->text());
        p.Need(needs <= room,
               QStringLiteral("%1 needs %2 px, has %3").arg(b->objectName()).arg(needs).arg(room));
    }
    for (const QPushButton* b : window->findChildren<QPushButton*>()) {
        QStyleOptionButton o;
        o.initFrom(b);
        const int room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b).width();
        const int needs = Advance(b, b->text());
        p.Need(needs <= room,
               QStringLiteral("%1 needs %2 px, has %3").arg(b->objectName()).arg(needs).arg(room));
    }
    for (const QLabel* l : window->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(window) || l->text().isEmpty()) {
            continue;
        }
        const int needs = Advance(l, l->text());
        // A label is cut by its parent as well as by its own width: 100 px wide at x 150 in a
        // parent of 200, it shows 50.
        const int shown = qMin(l->width(), l->parentWidget()->width() - l->x());
        p.Need(needs <= shown, QStringLiteral("%1 \"%2\" needs %3 px, shows %4")
                                   .arg(l->objectName(), l->text())
                                   .arg(needs)
                                   .arg(shown));
    }
    for (const QGroupBox* g : window->findChildren<QGroupBox*>()) {
        QStyleOptionGroupBox o;
        o.initFrom(g);
        // The style works out the label's rectangle from this text, so the title has to be copied
        // in before the rectangle is asked for.
        o.text = g->title();
        o.subControls = QStyle::SC_GroupBoxLabel;
        const QRect label =
            g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
        // right() is the last pixel inside the rectangle, so it has to stay below the width: in a
        // box 200 px wide, 199 still fits.
        p.Need(label.right() < g->width(), g->objectName() + QStringLiteral(" title cut"));
    }
}

// The editor's rows: no caption runs into the field beside it, no field past the separator.
void CheckRows(const TextForm* f, Problem& p) {
    const int lineEnd = f->Line1->geometry().right();
    // The box can be wider than its caption, so the end is where the text starts plus its width.
    // Text from x 25 that is 80 px wide ends at 105, and the field may start at 107 at the
    // earliest.
    const int timeCaptionEnd =
        CheckBoxText(f->chkTime).left() + Advance(f->chkTime, f->chkTime->text());
    p.Need(timeCaptionEnd + 2 <= f->txtTime->x(),
           QStringLiteral("\"Get this Message at:\" ends at %1, Time field at %2")
               .arg(timeCaptionEnd)
               .arg(f->txtTime->x()));
    const int lockCaptionEnd =
        CheckBoxText(f->chkPswd).left() + Advance(f->chkPswd, f->chkPswd->text());
    p.Need(lockCaptionEnd + 2 <= f->txtPswd->x(),
           QStringLiteral("password caption ends at %1").arg(lockCaptionEnd));
    p.Need(f->lbl->geometry().right() + 2 <= f->cnfPswd->x(),
           QStringLiteral("\"Confirm Password:\" ends at %1").arg(f->lbl->geometry().right()));
    p.Need(f->txtTime->geometry().right() < f->txtDate->x(), QStringLiteral("time over date"));
    // The casts give the braced list one element type, whatever classes the fields have.
    for (const QWidget* w : {static_cast<QWidget*>(f->txtDate), static_cast<QWidget*>(f->txtPswd),
                             static_cast<QWidget*>(f->cnfPswd)}) {
        p.Need(w->geometry().right() <= lineEnd,
               QStringLiteral("%1 ends at %2, the separator at %3")
                   .arg(w->objectName())
                   .arg(w->geometry().right())
                   .arg(lineEnd));
    }
}

// Moments whose texts are the widest a locale writes: two-digit hours morning and afternoon,
// two-digit days, every month (for the locales that spell months out).
QList<QDateTime> WideMoments() {
    QList<QDateTime> out;
    for (int month = 1; month <= 12; ++month) {
        // On a twelve-hour clock 0 and 12 both read 12, 10 and 22 both read 10. Day 28 exists in
        // February too, so the twelve months give 60 valid moments.
        for (const int hour : {0, 10, 12, 22, 23}) {
            out << QDateTime(QDate(2026, month, 28), QTime(hour, 58, 58));
        }
    }
    return out;
}

} // namespace

class TestWholeTexts final : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { FlushDeletes(); }

    void initTestCase_data() {
        // A global table: QtTest runs both tests once for each of the seven rows, and
        // QFETCH_GLOBAL reads the row's locale.
        QTest::addColumn<QString>("locale");
        for (const char* name : {"C", "en_US", "de_DE", "en_GB", "ja_JP", "fr_FR", "ru_RU"}) {
            QTest::newRow(name) << QString::fromLatin1(name);
        }
    }

    void theReminderRowShowsEveryDateAndTime() {
        QFETCH_GLOBAL(QString, locale);
        EditorRig rig;
        rig.dates = DateTimeTexts(QLocale(locale));
        TextForm* f = rig.New();
        Problem p;
        CheckRows(f, p);
        CheckControls(f, p);
        for (const QDateTime& moment : WideMoments()) {
            rig.clock.Set(moment);
            // A check box signals a change only when its state changes. Ticked already, it would
            // ignore a second tick and the form would keep the texts of the moment before.
            f->chkTime->setChecked(false);
            f->chkTime->setChecked(true);
            CheckControls(f, p);
        }
        p.found.removeDuplicates();
        QVERIFY2(p.found.isEmpty(), qPrintable(p.found.join(QStringLiteral("\n"))));
    }

    void everyViewShowsItsTexts() {
        QFETCH_GLOBAL(QString, locale);
        EditorRig rig(1);
        rig.dates = DateTimeTexts(QLocale(locale));
        Problem p;
        CheckControls(rig.Edit(1), p);
        rig.notes.SharedEditor().SetUpReadView(QStringLiteral("note"));
        CheckControls(rig.notes.OpenEditor(), p);
        for (const QDateTime& moment : WideMoments()) {
            rig.clock.Set(moment);
            // The clock is set first and a new window made for each moment, so what the window
            // reads from the clock during set-up belongs to that moment.
            auto* reminder = new TextForm(rig.bar());
            reminder->SetUpReminderView(QStringLiteral("note"));
            CheckControls(reminder, p);
            reminder->CloseWindow();
        }
        PasswordGate gate(rig.bar());
        // Locals are destroyed in reverse order, so the prompt goes before the gate it was given.
        PasswordPrompt prompt(gate);
        CheckControls(&prompt, p);
        p.found.removeDuplicates();
        QVERIFY2(p.found.isEmpty(), qPrintable(p.found.join(QStringLiteral("\n"))));
    }
};

QTEST_MAIN(TestWholeTexts)
#include "tst_wholetexts.moc"
