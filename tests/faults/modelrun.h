#pragma once

// A seeded random run of what a user does, through the real windows, beside a model of what
// the store must hold; shared by the model test and the crash-loop workload.
#include "editing/commandrig.h"
#include "editing/editorrig.h"
#include "reminders/remindertimer.h"
#include "shared/appstate.h"
#include "store/notekeys.h"
#include "store/secrets.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

#include <algorithm>

namespace quillet::test {

struct ModelNote {
    QString text;
    QString password; // empty: not locked
};

inline QStringList Snapshot(SettingsStore& s) {
    QStringList all;
    for (const QString& section : {kOptions, kNotes, kTimes}) {
        const int count = s.CountKeys(section).value_or(0);
        all << QStringLiteral("%1:%2").arg(section).arg(count);
        for (int k = 0; k <= count + 1; ++k) {
            all << s.ReadValue(section, NoteKey(k));
        }
    }
    return all;
}

// One run: the program under test beside the model of what it must hold.
class ModelRun {
public:
    // The crash loop checks the store against the state after whole steps, so there every step
    // is a single command; the model test also runs steps made of several.
    enum class Steps { Any, OneCommandEach };

    explicit ModelRun(quint32 seed, const QString& storePath = {}, Steps steps = Steps::Any)
        : rig_(storePath), rng_(seed), steps_(steps) {
        rig_.Start({});
        WireTimer();
    }

    // Empty when every promise held after the step; else what broke.
    QString Step() {
        step_ = {};
        shownPlain_.clear();
        const int pick = int(rng_.bounded(100));
        if (pick < 30) {
            NewNote();
        } else if (pick < 35) {
            CancelNew();
        } else if (pick < 40 && steps_ == Steps::Any) {
            DeleteWhileWriting();
        } else if (pick < 47) {
            Read();
        } else if (pick < 57) {
            Edit();
        } else if (pick < 67) {
            Delete();
        } else if (pick < 69) {
            DeleteAll();
        } else if (pick < 87) {
            PassTime();
        } else if (pick < 94) {
            CloseReminders();
        } else {
            Restart();
        }
        FlushDeletes();
        // The reminder timer runs on the fake clock, only when time passes in PassTime: real
        // timer ticks between steps would make a run depend on the machine's speed.
        Bar().tmr.stop();
        return problem_.isEmpty() ? Check() : problem_;
    }
    QString What() const { return step_; }
    int Fired() const { return fired_; }
    SettingsStore& Store() { return rig_.store(); }
    // The whole store, to tell one state from another.
    QByteArray StateHash() { return HashOf(Store()); }
    // Verifiers and sealed texts carry fresh random salts: two runs of the same steps differ
    // only there, so the hash counts them as what they are, not as their bytes.
    static QByteArray HashOf(SettingsStore& s) {
        QStringList values = Snapshot(s);
        for (QString& v : values) {
            if (IsSealed(v)) {
                v = QStringLiteral("<sealed>");
            } else if (v.startsWith(QLatin1String("$argon2"))) {
                v = QStringLiteral("<verifier>");
            }
        }
        return QCryptographicHash::hash(values.join(u'\x1f').toUtf8(), QCryptographicHash::Sha1)
            .toHex();
    }
    // The promises a store must keep, whatever program left it: empty when it keeps them.
    static QString CheckStore(SettingsStore& s);

private:
    CommandRig rig_;
    QRandomGenerator rng_;
    Steps steps_;
    QList<ModelNote> model_;
    QString step_;
    QString problem_;
    QStringList shownPlain_; // plain texts shown by this step to someone who gave the password
    int counter_ = 0;
    int fired_ = 0;
    ReminderTimer* timer_ = nullptr;

    void WireTimer() {
        // Owned by the bar, as in the program.
        timer_ = new ReminderTimer(rig_.bar());
    }

    Main& Bar() { return rig_.bar(); }

    int Existing() { return 1 + int(rng_.bounded(quint32(model_.size()))); }

    QString RandomText() {
        static const QString letters = QStringLiteral("abcdefghijklmnop XYZ 0123456789");
        QString text = QStringLiteral("n%1 ").arg(++counter_);
        const int length = int(rng_.bounded(24));
        for (int i = 0; i < length; ++i) {
            text +=
                rng_.bounded(12) == 0 ? u'\n' : letters[int(rng_.bounded(quint32(letters.size())))];
        }
        // Pasted, as keys cannot type it here.
        return rng_.bounded(6) == 0 ? text + QStringLiteral("äé€ 日本 😀") : text;
    }

    // Another password of at most eight characters, as the boxes hold no more.
    static QString Wrong(const QString& pw) {
        QString wrong = pw;
        wrong.back() = wrong.back() == u'z' ? u'y' : QChar(wrong.back().unicode() + 1);
        return wrong;
    }

    QString RandomPassword() {
        QString pw;
        const int length = 1 + int(rng_.bounded(8));
        for (int i = 0; i < length; ++i) {
            pw += QChar(u'a' + char16_t(rng_.bounded(26)));
        }
        return pw;
    }

    static void TypeText(TextForm* form, const QString& text) {
        form->txt->selectAll();
        QTest::keyClick(form->txt, Qt::Key_Delete);
        const QStringList lines = text.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                QTest::keyClick(form->txt, Qt::Key_Return);
            }
            const qsizetype ascii = std::find_if(lines[i].begin(), lines[i].end(),
                                                 [](QChar c) { return c.unicode() > 0x7e; }) -
                                    lines[i].begin();
            QTest::keyClicks(form->txt, lines[i].left(ascii));
            form->txt->insertPlainText(lines[i].mid(ascii));
        }
    }

    static void FillPassword(TextForm* form, const QString& pw, const QString& confirm) {
        if (!form->chkPswd->isChecked()) {
            Tick(form->chkPswd);
        }
        TypeInto(form->txtPswd, pw);
        TypeInto(form->cnfPswd, confirm);
    }

    // A reminder `offset` seconds from now; a moment already past is refused.
    void FillReminder(TextForm* form, int offset) {
        if (!form->chkTime->isChecked()) {
            Tick(form->chkTime);
        }
        const QDateTime at = rig_.rig.clock.Now().addSecs(offset);
        TypeInto(form->txtDate, rig_.rig.dates.ShortDate(at.date()));
        TypeInto(form->txtTime, rig_.rig.dates.TimeText(at.time()));
    }

    bool EditorOpen() const { return rig_.Editor() && !rig_.Editor()->IsClosing(); }

    void GiveUpEditor() {
        if (EditorOpen()) {
            Press(rig_.Editor()->cmdCan);
        }
    }

    // "New" with a random text typed in; null, and the problem noted, if no editor opened.
    TextForm* WriteNew(QString& text) {
        TextForm* form = Activated(rig_.New());
        if (!form) {
            problem_ = QStringLiteral("New opened no editor");
            return nullptr;
        }
        text = RandomText();
        TypeText(form, text);
        return form;
    }

    void NewNote() {
        if (model_.size() >= 60) {
            return DeleteAll();
        }
        QString text;
        TextForm* form = WriteNew(text);
        if (!form) {
            return;
        }
        ModelNote note{text, {}};
        bool accept = true;
        const int kind = int(rng_.bounded(10));
        if (kind < 2) {
            const int offset =
                rng_.bounded(5) == 0 ? -1 - int(rng_.bounded(60)) : int(rng_.bounded(300));
            FillReminder(form, offset);
            accept = offset >= 0;
            step_ = QStringLiteral("New with a reminder in %1 s").arg(offset);
        } else if (kind < 4) {
            note.password = RandomPassword();
            const bool match = rng_.bounded(5) != 0;
            FillPassword(form, note.password, match ? note.password : Wrong(note.password));
            accept = match;
            step_ = QStringLiteral("New locked%1").arg(match ? "" : ", confirmation differs");
        } else {
            step_ = QStringLiteral("New");
        }
        const QStringList before = Snapshot(Store());
        Press(form->cmdOk);
        const bool saved = !EditorOpen();
        if (saved != accept) {
            problem_ = QStringLiteral("the save was %1").arg(saved ? "taken" : "refused");
            return;
        }
        if (saved) {
            model_.append(note);
        } else {
            GiveUpEditor();
            if (Snapshot(Store()) != before) {
                problem_ = QStringLiteral("a refused save changed the store");
            }
        }
    }

    void CancelNew() {
        step_ = QStringLiteral("New, then Cancel");
        TextForm* form = Activated(rig_.New());
        if (form) {
            TypeText(form, RandomText());
            Press(form->cmdCan);
        }
    }

    // The password prompt of a locked note answered right or wrong (then cancelled).
    bool Answer(PromptScript& script, const ModelNote& note) {
        const bool right = rng_.bounded(4) != 0;
        script.Then(Enter(right ? note.password : Wrong(note.password)));
        if (!right) {
            script.Then(Cancel());
        }
        return right;
    }

    void Read() {
        if (model_.isEmpty()) {
            return PassTime();
        }
        const int n = Existing();
        const ModelNote& note = model_[n - 1];
        PromptScript script(rig_.gate());
        const bool granted = note.password.isEmpty() || Answer(script, note);
        step_ = QStringLiteral("Read %1%2").arg(n).arg(granted ? "" : " with a wrong password");
        rig_.Click(n);
        QCoreApplication::processEvents();
        const bool shown = EditorOpen() && rig_.Editor()->txt->toPlainText() == note.text;
        if (shown != granted) {
            problem_ = QStringLiteral("the read view %1").arg(shown ? "opened" : "did not open");
            return;
        }
        if (shown) {
            shownPlain_.append(note.text);
            Press(rig_.Editor()->cmdOk);
        }
    }

    void Edit() {
        if (model_.isEmpty()) {
            return NewNote();
        }
        const int n = Existing();
        ModelNote note = model_[n - 1];
        PromptScript script(rig_.gate());
        const bool granted = note.password.isEmpty() || Answer(script, note);
        rig_.Choose(Bar().mnuEdit, n);
        QCoreApplication::processEvents();
        if (EditorOpen() != granted) {
            step_ = QStringLiteral("Edit %1").arg(n);
            problem_ = QStringLiteral("the edit view %1").arg(granted ? "did not open" : "opened");
            return;
        }
        if (!granted) {
            step_ = QStringLiteral("Edit %1 with a wrong password").arg(n);
            return;
        }
        TextForm* form = Activated(rig_.Editor());
        shownPlain_.append(note.text);
        note.text = RandomText();
        TypeText(form, note.text);
        const int change = int(rng_.bounded(4));
        if (change == 0) {
            note.password = RandomPassword();
            // A note has a reminder or a password, never both: the reminder goes first.
            if (form->chkTime->isChecked()) {
                Tick(form->chkTime);
            }
            FillPassword(form, note.password, note.password);
            step_ = QStringLiteral("Edit %1, locked anew").arg(n);
        } else if (form->chkPswd->isChecked()) {
            if (change == 1) {
                Tick(form->chkPswd);
                note.password.clear();
                step_ = QStringLiteral("Edit %1, unlocked").arg(n);
            } else {
                FillPassword(form, note.password, note.password);
                step_ = QStringLiteral("Edit %1, still locked").arg(n);
            }
        } else if (change == 1) {
            FillReminder(form, int(rng_.bounded(200)));
            step_ = QStringLiteral("Edit %1, with a reminder").arg(n);
        } else {
            step_ = QStringLiteral("Edit %1").arg(n);
        }
        const QStringList before = Snapshot(Store());
        Press(form->cmdOk);
        if (!EditorOpen()) {
            model_[n - 1] = note;
            return;
        }
        // A reminder put back from the note's record may have passed meanwhile: refused, and
        // nothing of the note changed.
        GiveUpEditor();
        if (Snapshot(Store()) != before) {
            problem_ = QStringLiteral("a refused save changed the store");
        }
    }

    void Delete() {
        if (model_.isEmpty()) {
            return NewNote();
        }
        const int n = Existing();
        const ModelNote note = model_[n - 1];
        PromptScript script(rig_.gate());
        const bool granted = note.password.isEmpty() || Answer(script, note);
        step_ = QStringLiteral("Delete %1 of %2%3")
                    .arg(n)
                    .arg(model_.size())
                    .arg(granted ? "" : " with a wrong password");
        rig_.Choose(Bar().mnuDelete, n);
        QCoreApplication::processEvents();
        if (granted) {
            model_[n - 1] = model_.last();
            model_.removeLast();
        }
    }

    // A note deleted while a new one is being written, which is then saved or cancelled. The
    // new note's empty panel counts as the last note and takes the freed number.
    void DeleteWhileWriting() {
        if (model_.isEmpty()) {
            return NewNote();
        }
        QString text;
        TextForm* form = WriteNew(text);
        if (!form) {
            return;
        }
        const int n = Existing();
        const ModelNote note = model_[n - 1];
        PromptScript script(rig_.gate());
        const bool granted = note.password.isEmpty() || Answer(script, note);
        const bool save = rng_.bounded(2) == 0;
        step_ = QStringLiteral("New, Delete %1 of %2%3 while writing, then %4")
                    .arg(n)
                    .arg(model_.size())
                    .arg(granted ? "" : " with a wrong password")
                    .arg(save ? "Ok" : "Cancel");
        rig_.Choose(Bar().mnuDelete, n);
        QCoreApplication::processEvents();
        if (!EditorOpen()) {
            problem_ = QStringLiteral("the delete closed the editor");
            return;
        }
        Press(save ? form->cmdOk : form->cmdCan);
        if (EditorOpen()) {
            problem_ = QStringLiteral("the editor stayed open");
            return;
        }
        if (!granted) {
            if (save) {
                model_.append({text, {}});
            }
        } else if (save) {
            model_[n - 1] = {text, {}};
        } else {
            // Cancelled: the note is gone as if no new note had been open.
            model_[n - 1] = model_.last();
            model_.removeLast();
        }
    }

    void DeleteAll() {
        const bool yes = rng_.bounded(4) != 0;
        step_ = QStringLiteral("Delete All, %1").arg(yes ? "confirmed" : "refused");
        rig_.rig.dialogs.answers = {yes ? Dialogs::Answer::Yes : Dialogs::Answer::No};
        if (Bar().mnuDelAll->isEnabled()) {
            Bar().mnuDelAll->trigger();
            if (yes) {
                model_.clear();
            }
        }
        rig_.rig.dialogs.answers.clear();
    }

    void PassTime() {
        const int seconds = int(rng_.bounded(120));
        step_ = QStringLiteral("%1 s pass").arg(seconds);
        rig_.rig.clock.AdvanceMs(qint64(seconds) * 1000 + rng_.bounded(1000));
        const qsizetype windows = Reminders().size();
        timer_->tmr_Timer();
        fired_ += int(Reminders().size() - windows);
    }

    QList<TextForm*> Reminders() {
        QList<TextForm*> forms;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* form = qobject_cast<TextForm*>(w);
            if (form && form != rig_.Editor() && form->isVisible() && !form->IsClosing()) {
                forms.append(form);
            }
        }
        return forms;
    }

    void CloseReminders() {
        step_ = QStringLiteral("close the reminder windows");
        for (TextForm* form : Reminders()) {
            Press(form->cmdOk);
        }
    }

    void Restart() {
        step_ = QStringLiteral("restart");
        rig_.Restart();
        WireTimer();
    }

    // --- The promises.
    QString Check() {
        SettingsStore& s = Store();
        const int notes = s.CountKeys(kNotes).value_or(0);
        if (notes != model_.size()) {
            return QStringLiteral("%1 notes stored, %2 expected").arg(notes).arg(model_.size());
        }
        if (Bar().PanelCount() - 1 != notes) {
            return QStringLiteral("%1 panels for %2 notes").arg(Bar().PanelCount() - 1).arg(notes);
        }
        for (int n = 1; n <= notes; ++n) {
            if (const QString p = CheckNote(n); !p.isEmpty()) {
                return QStringLiteral("note %1: %2").arg(n).arg(p);
            }
        }
        if (const QString p = CheckRecords(s); !p.isEmpty()) {
            return p;
        }
        for (TextForm* form : Reminders()) {
            const QString shown = form->txt->toPlainText();
            for (const ModelNote& note : model_) {
                if (!note.password.isEmpty() && shown.contains(note.text) &&
                    !shownPlain_.contains(note.text)) {
                    return QStringLiteral("a locked note's text is shown without its password");
                }
            }
        }
        return {};
    }

    QString CheckNote(int n) {
        SettingsStore& s = Store();
        const ModelNote& note = model_[n - 1];
        const QString stored = s.ReadValue(kNotes, NoteKey(n), QStringLiteral("\x01gap"));
        if (stored == u"\x01gap") {
            return QStringLiteral("its key is missing");
        }
        const QString verifier = s.ReadValue(kOptions, NoteKey(n));
        // The store keeps line breaks as carriage return plus line feed.
        const QString text = QString(note.text).replace(u'\n', QStringLiteral("\r\n"));
        if (note.password.isEmpty()) {
            if (!verifier.isEmpty() || stored != text) {
                return QStringLiteral("stored as %1, not as the plain text").arg(stored.left(40));
            }
        } else {
            if (!CheckPassword(note.password, verifier)) {
                return QStringLiteral("its password does not open its lock");
            }
            if (stored.contains(text) || OpenText(note.password, stored) != text) {
                return QStringLiteral("its sealed text is not its text, sealed");
            }
        }
        // The panel looks as start-up would build it from the store.
        NotePanel* panel = Bar().Panel(n);
        NotePanel fresh(n, nullptr);
        fresh.SetGeometryTwips(panel->GeometryTwips());
        fresh.SetBorder(panel->HasBorder());
        fresh.setFont(panel->font());
        Bar().Painter().Paint(fresh, n, s);
        if (fresh.toolTip() != panel->toolTip() || fresh.BackColor() != panel->BackColor() ||
            fresh.Canvas() != panel->Canvas()) {
            return QStringLiteral("its panel does not show its style (tooltip '%1', expected '%2')")
                .arg(panel->toolTip(), fresh.toolTip());
        }
        return {};
    }

    static QString CheckRecords(SettingsStore& s) {
        const int records = s.CountKeys(kTimes).value_or(0);
        if (records < 1) {
            return QStringLiteral("the placeholder record is gone");
        }
        QSet<QString> named;
        for (int k = 0; k < records; ++k) {
            const QString record = s.ReadValue(kTimes, NoteKey(k), QStringLiteral("\x01gap"));
            if (record == u"\x01gap") {
                return QStringLiteral("record key %1 is missing of %2")
                    .arg(NoteKey(k))
                    .arg(records);
            }
            if (record.isEmpty()) {
                continue;
            }
            const QString key = ReminderRecord::NoteKeyOf(record);
            if (named.contains(key)) {
                return QStringLiteral("two records name note %1").arg(key);
            }
            named.insert(key);
        }
        return {};
    }
};

inline QString ModelRun::CheckStore(SettingsStore& s) {
    const int notes = s.CountKeys(kNotes).value_or(0);
    for (int n = 1; n <= notes; ++n) {
        const QString text = s.ReadValue(kNotes, NoteKey(n), QStringLiteral("\x01gap"));
        if (text == u"\x01gap") {
            return QStringLiteral("note key %1 is missing of %2").arg(NoteKey(n)).arg(notes);
        }
        const bool locked = !s.ReadValue(kOptions, NoteKey(n)).isEmpty();
        if (locked != IsSealed(text)) {
            return QStringLiteral("note %1 is %2 but its text is %3")
                .arg(n)
                .arg(locked ? "locked" : "not locked", IsSealed(text) ? "sealed" : "plain");
        }
    }
    if (s.CountKeys(kOptions).value_or(0) == 0 && notes == 0) {
        return {}; // nothing was ever committed
    }
    return CheckRecords(s);
}

} // namespace quillet::test
