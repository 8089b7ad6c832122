// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A seeded random run of what a user does, through the real windows, beside a model of what
// the store must hold; shared by the model test and the crash-loop workload.
#include "editing/commandrig.h"
#include "editing/editorrig.h"
#include "reminders/remindertimer.h"
#include "shared/appstate.h"
#include "store/inifile.h"
#include "store/notekeys.h"
#include "store/secrets.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace quillet::test {

// Note n is item n - 1 of a list of these. The text holds bare line feeds, so it has to be
// converted before it is compared with what the store keeps.
struct ModelNote {
    QString text;
    QString password; // empty: not locked
};

// One flat list of the three sections, so that comparing two lists tells whether a command changed
// the store.
inline QStringList Snapshot(SettingsStore& s) {
    QStringList all;
    for (const QString& section : {kOptions, kNotes, kTimes}) {
        const int count = s.CountKeys(section).value_or(0);
        all << QStringLiteral("%1:%2").arg(section).arg(count);
        // Notes are numbered from 1 and records from 0, so the loop starts at 0 to serve both, and
        // it reads one key past the count: with 3 notes it reads keys 0 to 4, and a key left
        // behind after the last one shows up.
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
        // The bar has to exist before WireTimer hangs the reminder timer on it.
        rig_.Start({});
        WireTimer();
        if (steps_ == Steps::Any) {
            // The other program finds the file the start wrote.
            Store().Commit();
        }
    }

    // Empty when every promise held after the step; else what broke.
    QString Step() {
        // The step's text and the texts shown are cleared here, but problem_ is not: once
        // something broke, the following steps would report it again, so a run ends at its first
        // failure.
        step_ = {};
        shownPlain_.clear();
        // The command is drawn before the rewrite is planned, because PlanRewrite picks from the
        // moments this command can offer.
        const int pick = int(rng_.bounded(100));
        PlanRewrite(pick);
        if (rewrite_ && rewrite_->when == When::Before) {
            // The watch saw it first: the bar is built again before the user does anything.
            RewriteNow(model_);
            Store().CheckDisk();
            // Nothing of ours is waiting to be written here, as the step before ended in a commit,
            // so the store must now hold exactly the other program's notes.
            if (const QString p = Resync(rewrite_->theirs); !p.isEmpty()) {
                return QStringLiteral("after the watch took in %1: %2").arg(rewrite_->what, p);
            }
        }
        // Taken after a rewrite seen beforehand, so that OnTop later counts just what the command
        // itself changed, not what the other program did before it.
        before_ = model_;
        if (rewrite_ && rewrite_->when == When::AtItsCommit) {
            // Not seen yet: the command works on the bar as it was, and its commit takes it in.
            RewriteNow(model_);
        }
        // The limits are shares of a hundred: 30 for a new note, 5 for a cancelled one, 18 for
        // passing time, 2 for deleting all. In a run of single commands 35 to 39 fall through to
        // Read, which then gets 12 instead of 7.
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
        if (steps_ == Steps::Any) {
            // The rewrite is settled before the commit and the check: Check compares by note
            // number, and the model has the right numbers only after Resync. The commit leaves the
            // file equal to the model, which RewriteNow counts on in the next step.
            FinishRewrite();
            Store().Commit();
        }
        // A problem noted on the way comes first, since the model may no longer match the store
        // after it and Check would then report a mere consequence.
        const QString broken = problem_.isEmpty() ? Check() : problem_;
        if (broken.isEmpty()) {
            KeepOldCopy();
        }
        return broken;
    }
    // Steps in which another program rewrote the file, by when the program saw it.
    struct Rewrites {
        int before = 0;
        int atItsCommit = 0;
        int whileWriting = 0;
        int whilePrompting = 0;
        int afterTheCommand = 0;
        int All() const {
            return before + atItsCommit + whileWriting + whilePrompting + afterTheCommand;
        }
    };
    const Rewrites& RewritesRun() const { return rewrites_; }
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
        // The separator keeps the borders between values in the hash: "a", "bc" and "ab", "c"
        // would otherwise give the same bytes.
        return QCryptographicHash::hash(values.join(u'\x1f').toUtf8(), QCryptographicHash::Sha1)
            .toHex();
    }
    // The promises a store must keep, whatever program left it: empty when it keeps them.
    static QString CheckStore(SettingsStore& s);

private:
    CommandRig rig_;
    // The one source of chance for the commands and for the other program. A draw added, dropped
    // or moved shifts all the draws after it, so an old seed no longer replays the same run.
    QRandomGenerator rng_;
    Steps steps_;
    // What the store must hold, in the store's order: item k - 1 is note k. The commands change it
    // by hand, and Resync replaces it after a rewrite.
    QList<ModelNote> model_;
    QString step_;
    QString problem_;
    QStringList shownPlain_; // plain texts shown by this step to someone who gave the password
    // Numbers the generated texts, ours and the other program's, so that no two are alike and a
    // note can be known by its content.
    int counter_ = 0;
    int fired_ = 0;
    ReminderTimer* timer_ = nullptr;

    // --- Another program writing the file between and during the commands.
    enum class When { Before, AtItsCommit, WhileWriting, WhilePrompting };
    // Lives for one step. RewriteNow fills in the last two fields and sets done, so until then the
    // notes in it mean nothing.
    struct Rewrite {
        When when;
        bool done = false;
        // Written after the command had committed: the file the other program read held it.
        bool afterOurs = false;
        QString what;
        QList<ModelNote> theirs; // the notes of the file it wrote, in its order
    };
    // Empty in steps where no other program writes.
    std::optional<Rewrite> rewrite_;
    QList<ModelNote> before_; // the notes before the command
    // The bytes of the file beside the notes it held at that time, oldest first.
    QList<std::pair<QByteArray, QList<ModelNote>>> oldCopies_;
    Rewrites rewrites_;

    void WireTimer() {
        // Owned by the bar, as in the program.
        timer_ = new ReminderTimer(rig_.bar());
    }

    Main& Bar() { return rig_.bar(); }

    // A note number from 1 to the size of the model, so with three notes 1, 2 or 3. The model must
    // not be empty; the callers test that first and do something else instead.
    int Existing() { return 1 + int(rng_.bounded(quint32(model_.size()))); }

    QString RandomText() {
        static const QString letters = QStringLiteral("abcdefghijklmnop XYZ 0123456789");
        // The number in front makes the text unique and keeps it from being empty; up to 23 random
        // characters follow, about one in twelve a line break.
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
        // Changing the last character keeps the length and still gives a different password: "abc"
        // becomes "abd", "xyz" becomes "xyy". The password must not be empty.
        QString wrong = pw;
        wrong.back() = wrong.back() == u'z' ? u'y' : QChar(wrong.back().unicode() + 1);
        return wrong;
    }

    QString RandomPassword() {
        QString pw;
        // At least one character, because an empty password in the model means that the note is
        // not locked.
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
            // The line is split at its first character beyond plain ASCII: "n7 abäé" is typed as
            // "n7 ab" and the rest inserted. In a line without such a character the whole is typed
            // and an empty string inserted.
            const qsizetype ascii = std::find_if(lines[i].begin(), lines[i].end(),
                                                 [](QChar c) { return c.unicode() > 0x7e; }) -
                                    lines[i].begin();
            QTest::keyClicks(form->txt, lines[i].left(ascii));
            form->txt->insertPlainText(lines[i].mid(ascii));
        }
    }

    static void FillPassword(TextForm* form, const QString& pw, const QString& confirm) {
        // A tick on a box already ticked would take the tick off, as Edit uses it to unlock a
        // note, so the state is looked at first.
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
        // The moment is taken from the fake clock and written in the rig's own date and time
        // format, so that the form can read it back.
        const QDateTime at = rig_.rig.clock.Now().addSecs(offset);
        TypeInto(form->txtDate, rig_.rig.dates.ShortDate(at.date()));
        TypeInto(form->txtTime, rig_.rig.dates.TimeText(at.time()));
    }

    // An editor on its way out counts as closed, since its object can outlive the press that
    // closed it until the deletes are flushed.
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
        // Keeps the store small, as each check goes through all the notes. The limit is tested
        // with >= because a step may start above it: other steps and the other program add notes
        // too. Deleting can be refused, and then the notes stay for now.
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
        // Two in ten get a reminder, two in ten a password, the rest neither.
        if (kind < 2) {
            // One in five lies in the past, 1 to 60 seconds back; the others are 0 to 299 seconds
            // ahead.
            const int offset =
                rng_.bounded(5) == 0 ? -1 - int(rng_.bounded(60)) : int(rng_.bounded(300));
            FillReminder(form, offset);
            // The fake clock stands still while the form is filled in, so an offset of 0 is still
            // the present moment when Ok is pressed and is to be accepted.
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
        // The outside write comes before the snapshot: it changes the store too, and taken the
        // other way round its changes would be blamed on a refused save.
        OutsideMoment(When::WhileWriting);
        const QStringList before = Snapshot(Store());
        Press(form->cmdOk);
        // The form tells the outcome by closing: still open after Ok, it has refused.
        const bool saved = !EditorOpen();
        if (saved != accept) {
            problem_ = QStringLiteral("the save was %1").arg(saved ? "taken" : "refused");
            return;
        }
        if (saved) {
            // A new note takes the number after the last. If another program wrote meanwhile its
            // real number may differ, and Resync puts the order right at the end of the step.
            model_.append(note);
        } else {
            // The refused editor is cancelled before the store is compared, so the comparison
            // covers the cancelling as well.
            GiveUpEditor();
            if (Snapshot(Store()) != before) {
                problem_ = QStringLiteral("a refused save changed the store");
            }
        }
    }

    // The model stays as it is, so a note or a panel left behind by the cancelled editor shows up
    // as a wrong count in Check.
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
        // Right in three of four cases. After a wrong password the prompt goes on waiting, so a
        // second answer, Cancel, is put in the script to close it. The script must be filled
        // before the click that opens the prompt.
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
        int n = Existing();
        if (rewrite_ && rewrite_->when == When::WhilePrompting) {
            // A locked note, so that there is a prompt to wait in.
            QList<int> locked;
            for (int k = 1; k <= model_.size(); ++k) {
                if (!model_[k - 1].password.isEmpty()) {
                    locked.append(k);
                }
            }
            if (!locked.isEmpty()) {
                n = locked[int(rng_.bounded(quint32(locked.size())))];
            }
        }
        const ModelNote note = model_[n - 1];
        PromptScript script(rig_.gate());
        bool granted = note.password.isEmpty();
        // Holds when the outside write is to fall while this note's prompt is open; a note without
        // a password has no prompt, and FinishRewrite does the write afterwards.
        const bool midWait =
            !granted && rewrite_ && rewrite_->when == When::WhilePrompting && !rewrite_->done;
        if (midWait) {
            granted = rng_.bounded(4) != 0;
            // This runs inside the open prompt. The note and the choice of password are captured
            // by value, so the answer does not depend on what the write does to the lists.
            script.Then([this, note, granted](PasswordPrompt& p) {
                // The file changes while the prompt waits for the password.
                OutsideMoment(When::WhilePrompting);
                // If the other program's file still has this note, with the same text and
                // password, the prompt must still take an answer. If not, it has to close by
                // itself, and the watcher sees to it that it does.
                if (Has(rewrite_->theirs, note)) {
                    Enter(granted ? note.password : Wrong(note.password))(p);
                } else {
                    WatchPromptLetGo(QPointer<PasswordPrompt>(&p), 20);
                }
            });
            if (!granted) {
                script.Then(Cancel());
            }
        } else if (!granted) {
            granted = Answer(script, note);
        }
        step_ = QStringLiteral("Read %1%2").arg(n).arg(granted ? "" : " with a wrong password");
        rig_.Click(n);
        QCoreApplication::processEvents();
        if (midWait && !Has(rewrite_->theirs, note)) {
            // Its note went while the prompt waited: nothing is shown.
            granted = false;
        }
        // An open editor is not enough: it has to show this note's text, so a view of the wrong
        // note counts as not shown.
        const bool shown = EditorOpen() && rig_.Editor()->txt->toPlainText() == note.text;
        if (shown != granted) {
            problem_ = QStringLiteral("the read view %1").arg(shown ? "opened" : "did not open");
            return;
        }
        if (shown) {
            // From here to the end of the step a reminder window may show this text without
            // breaking the promise about locked notes.
            shownPlain_.append(note.text);
            Press(rig_.Editor()->cmdOk);
        }
    }

    static bool Has(const QList<ModelNote>& notes, const ModelNote& note) {
        return std::any_of(notes.begin(), notes.end(),
                           [&note](const ModelNote& n) { return Id(n) == Id(note); });
    }

    // A prompt for a note that is gone closes within a few turns of the event loop; one still
    // open then is a fault, and is cancelled so the run goes on.
    void WatchPromptLetGo(QPointer<PasswordPrompt> prompt, int turns) {
        // A zero timer fires on a later turn of the event loop, so the prompt gets the chance to
        // close between two looks. The prompt is its context object where there is one, and Qt
        // drops the call if that object is destroyed first.
        QTimer::singleShot(0,
                           rig_.gate().Prompt() ? static_cast<QObject*>(rig_.gate().Prompt())
                                                : static_cast<QObject*>(&Bar()),
                           [this, prompt, turns] {
                               if (!prompt || !prompt->isVisible()) {
                                   return;
                               }
                               // Started with 20, the watcher looks up to 21 times before it
                               // reports.
                               if (turns > 0) {
                                   return WatchPromptLetGo(prompt, turns - 1);
                               }
                               problem_ =
                                   QStringLiteral("the prompt still waits for a note that is gone");
                               QTest::mouseClick(prompt->cmdCan, Qt::LeftButton);
                           });
    }

    void Edit() {
        if (model_.isEmpty()) {
            return NewNote();
        }
        const int n = Existing();
        // A copy, which goes back into the model only after the save was taken; a refused save
        // leaves the model's note as it was.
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
        // An edit always brings a new text, so the note gets a new identity. OnTop can then treat
        // the edit as one note gone and one added.
        note.text = RandomText();
        TypeText(form, note.text);
        // 0 locks the note anew. 1 unlocks a locked note and gives an unlocked one a reminder. 2
        // and 3 change just the text.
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
                // The same password is typed again, so that the new text has to be sealed with the
                // one the model knows.
                FillPassword(form, note.password, note.password);
                step_ = QStringLiteral("Edit %1, still locked").arg(n);
            }
        } else if (change == 1) {
            FillReminder(form, int(rng_.bounded(200)));
            step_ = QStringLiteral("Edit %1, with a reminder").arg(n);
        } else {
            step_ = QStringLiteral("Edit %1").arg(n);
        }
        OutsideMoment(When::WhileWriting);
        const QStringList before = Snapshot(Store());
        Press(form->cmdOk);
        // Unlike NewNote, a refusal is not a problem in itself here; what counts is that it left
        // the store unchanged.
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
            // The last note takes the freed number: deleting 2 from A, B, C, D gives A, D, C. If
            // the last note is the one deleted, it is copied onto itself and then removed.
            model_[n - 1] = model_.last();
            model_.removeLast();
        }
    }

    // A note deleted while a new one is being written, which is then saved or cancelled. The
    // new note's empty panel counts as the last note and takes the freed number.
    void DeleteWhileWriting() {
        // With no note to delete the step becomes a plain new note.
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
        // Deleting another note must leave the new note's editor open, whether or not the password
        // was right.
        if (!EditorOpen()) {
            problem_ = QStringLiteral("the delete closed the editor");
            return;
        }
        Press(save ? form->cmdOk : form->cmdCan);
        if (EditorOpen()) {
            problem_ = QStringLiteral("the editor stayed open");
            return;
        }
        // From A, B, C with X being written: a delete refused and X saved gives A, B, C, X.
        // Deleting 1 and saving gives X, B, C, as X takes the freed number. Deleting 1 and
        // cancelling gives C, B.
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
        // The answer is laid ready before the menu item is triggered, because the question is
        // asked during that call.
        rig_.rig.dialogs.answers = {yes ? Dialogs::Answer::Yes : Dialogs::Answer::No};
        if (Bar().mnuDelAll->isEnabled()) {
            Bar().mnuDelAll->trigger();
            if (yes) {
                model_.clear();
            }
        }
        // An answer that was not used, as when the menu item was disabled, must not be left for a
        // dialog of a later step.
        rig_.rig.dialogs.answers.clear();
    }

    void PassTime() {
        const int seconds = int(rng_.bounded(120));
        step_ = QStringLiteral("%1 s pass").arg(seconds);
        // Up to 119 seconds and a random part of a second, so the clock does not just stand on
        // full seconds.
        rig_.rig.clock.AdvanceMs(qint64(seconds) * 1000 + rng_.bounded(1000));
        // The windows are counted before and after the one tick made by hand: two open before and
        // three after is one reminder fired.
        const qsizetype windows = Reminders().size();
        timer_->tmr_Timer();
        fired_ += int(Reminders().size() - windows);
    }

    QList<TextForm*> Reminders() {
        QList<TextForm*> forms;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* form = qobject_cast<TextForm*>(w);
            // The editor is a TextForm as well and has to be left out, as do windows that are
            // already closing.
            if (form && form != rig_.Editor() && form->isVisible() && !form->IsClosing()) {
                forms.append(form);
            }
        }
        return forms;
    }

    void CloseReminders() {
        step_ = QStringLiteral("close the reminder windows");
        // Reminders() returns a list of its own, so closing the windows does not disturb the loop.
        for (TextForm* form : Reminders()) {
            Press(form->cmdOk);
        }
    }

    // The model is not touched: after the restart the bar and its panels have to match the same
    // notes, built from what the store kept.
    void Restart() {
        step_ = QStringLiteral("restart");
        rig_.Restart();
        // The timer belongs to the bar, so the bar that stands after the restart needs one of its
        // own before time passes again.
        WireTimer();
    }

    // --- Another program.
    void PlanRewrite(int pick) {
        rewrite_.reset();
        // A run of single commands has no other program and draws nothing here; otherwise one step
        // in four gets a rewrite.
        if (steps_ != Steps::Any || rng_.bounded(4) != 0) {
            return;
        }
        QList<When> whens{When::Before, When::AtItsCommit};
        // These are the ranges of picks that Step gives to NewNote and Edit, the commands with an
        // editor to write behind. The ranges here must follow the ones in Step if those change.
        if (pick < 30 || (pick >= 47 && pick < 57)) {
            whens.append(When::WhileWriting);
        }
        // Reading a note is the one command that offers the prompt as a moment. It is entered
        // twice, which gives it two chances in four.
        if (pick >= 40 && pick < 47) {
            whens.append(When::WhilePrompting);
            whens.append(When::WhilePrompting);
        }
        // Deleting while writing is made of two commands, so the file is left alone while they run
        // and changed beforehand at the latest.
        if (pick >= 35 && pick < 40) {
            whens = {When::Before};
        }
        rewrite_ = Rewrite{whens[int(rng_.bounded(quint32(whens.size())))], false, false, {}, {}};
    }

    // The moment a command offers: the other program writes now, and the watch looks.
    void OutsideMoment(When at) {
        // Commands may call this without asking first: it does nothing unless this very moment was
        // planned and the write has not happened yet.
        if (!rewrite_ || rewrite_->done || rewrite_->when != at) {
            return;
        }
        RewriteNow(model_);
        Store().CheckDisk();
    }

    void FinishRewrite() {
        if (!rewrite_ || rewrite_->when == When::Before) {
            return;
        }
        // Our command is committed first, so the other program reads a file that already holds it.
        // What it writes is then the whole truth, and nothing of ours goes on top.
        if (!rewrite_->done) {
            // The moment never came (no prompt, no editor): it writes after the command.
            Store().Commit();
            rewrite_->afterOurs = true;
            RewriteNow(model_);
        }
        Store().CheckDisk();
        Store().Commit();
        // A write that came before or during the command did not know our change, so the expected
        // notes are theirs with the command's own changes added.
        const QList<ModelNote> expected =
            rewrite_->afterOurs ? rewrite_->theirs : OnTop(rewrite_->theirs, before_, model_);
        // Resync runs even if a problem is already noted, but the first problem keeps its place in
        // the report.
        if (const QString p = Resync(expected); !p.isEmpty() && problem_.isEmpty()) {
            problem_ = QStringLiteral("%1 (%2): %3").arg(rewrite_->what, WhenText(), p);
        }
    }

    QString WhenText() const {
        switch (rewrite_->when) {
        case When::Before:
            return QStringLiteral("seen by the watch first");
        case When::AtItsCommit:
            return QStringLiteral("taken in by the command's commit");
        case When::WhileWriting:
            return QStringLiteral("while the editor was open");
        case When::WhilePrompting:
            return QStringLiteral("while the prompt waited");
        }
        return {};
    }

    // Text and password together tell a note; its number does not count, as another program may
    // move it. The separator does not occur in the generated texts, so Resync can cut the text out
    // again.
    static QString Id(const ModelNote& n) { return n.text + u'\x1f' + n.password; }

    // Theirs with our changes on top: a note we deleted goes if they still have it, a note we
    // added (or a changed one, which is a new text) comes; theirs stands for the rest.
    static QList<ModelNote> OnTop(const QList<ModelNote>& theirs, const QList<ModelNote>& base,
                                  const QList<ModelNote>& ours) {
        // Ours minus the base: above zero a note we added, below zero one we took away. With base
        // A, B, ours A, C and theirs A, B, D the counts are A 0, B -1, C 1, and the result is A,
        // D, C.
        QMap<QString, int> count;
        for (const ModelNote& n : ours) {
            ++count[Id(n)];
        }
        for (const ModelNote& n : base) {
            --count[Id(n)];
        }
        QList<ModelNote> out = theirs;
        for (auto c = count.cbegin(); c != count.cend(); ++c) {
            for (int k = c.value(); k < 0; ++k) {
                const auto it = std::find_if(out.begin(), out.end(),
                                             [&c](const ModelNote& n) { return Id(n) == c.key(); });
                // The other program may have deleted or changed the same note, and then there is
                // nothing to take out. If both changed B, to B2 here and B3 there, both new texts
                // stay.
                if (it != out.end()) {
                    out.erase(it);
                }
            }
        }
        // Goes through our list rather than the map, so that the added notes are appended in our
        // order, not sorted by their text.
        for (const ModelNote& n : ours) {
            if (count.value(Id(n)) > 0) {
                --count[Id(n)];
                out.append(n);
            }
        }
        return out;
    }

    // The notes the store holds, read back with the passwords the model knows; then compared
    // with `expected` as a whole (order aside), and the model takes the store's order.
    QString Resync(const QList<ModelNote>& expected) {
        SettingsStore& s = Store();
        // A lock can be tested only by trying passwords, so all those the model may have met are
        // collected: the expected ones, those from before the command and those after it.
        QStringList passwords;
        for (const QList<ModelNote>* list :
             {&expected, &std::as_const(before_), &std::as_const(model_)}) {
            for (const ModelNote& n : *list) {
                if (!n.password.isEmpty() && !passwords.contains(n.password)) {
                    passwords.append(n.password);
                }
            }
        }
        QList<ModelNote> stored;
        // A count that cannot be read is taken as no notes, which then fails the comparison unless
        // none were expected.
        const int count = s.CountKeys(kNotes).value_or(0);
        for (int n = 1; n <= count; ++n) {
            const QString value = s.ReadValue(kNotes, NoteKey(n));
            const QString lock = s.ReadValue(kOptions, NoteKey(n));
            // The store keeps carriage return plus line feed and the model bare line feeds, so the
            // pairs are turned back before the texts are compared.
            ModelNote note{QString(value).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                           {}};
            if (!lock.isEmpty()) {
                // Stands in for the text if none of the passwords fits. It matches no expected
                // note, so the message says what was found.
                note.text = QStringLiteral("<a lock no known password opens>");
                for (const QString& pw : passwords) {
                    if (CheckPassword(pw, lock) == PasswordCheck::Matches) {
                        const OpenedText opened = OpenText(pw, value);
                        note = {QString(opened.Opened()
                                            ? opened.text
                                            : QStringLiteral("<a seal that does not open>"))
                                    .replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                                pw};
                        break;
                    }
                }
            }
            stored.append(note);
        }
        QStringList want;
        QStringList have;
        for (const ModelNote& n : expected) {
            want.append(Id(n));
        }
        for (const ModelNote& n : stored) {
            have.append(Id(n));
        }
        // Sorting both lists makes the order irrelevant while a note stored twice still counts as
        // two.
        std::sort(want.begin(), want.end());
        std::sort(have.begin(), have.end());
        if (want != have) {
            QStringList lost;
            QStringList extra;
            for (const QString& w : want) {
                // Both lists are filled by presence alone. If a note is merely stored once too
                // often they stay empty, and the two counts in the message show the difference.
                if (!have.contains(w)) {
                    lost.append(w.section(u'\x1f', 0, 0).left(20));
                }
            }
            for (const QString& h : have) {
                if (!want.contains(h)) {
                    extra.append(h.section(u'\x1f', 0, 0).left(20));
                }
            }
            return QStringLiteral("%1 notes stored, %2 expected; lost [%3], not expected [%4]")
                .arg(have.size())
                .arg(want.size())
                .arg(lost.join(QLatin1String(" | ")), extra.join(QLatin1String(" | ")));
        }
        // From here on note n of the model is note n of the store, which CheckNote needs. On a
        // mismatch the model stays as it was.
        model_ = stored;
        return {};
    }

    static QByteArray ReadFile(const QString& path) {
        QFile f(path);
        // A file that cannot be opened reads the same as an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The other program reads the file (which holds `file`), changes it the way people and
    // sync tools do, and writes it back, by a rename or in place.
    void RewriteNow(const QList<ModelNote>& file) {
        const QString path = Store().FilePath();
        const QByteArray bytes = ReadFile(path);
        auto data = IniFile::Parse(bytes);
        if (!data) {
            problem_ = QStringLiteral("the other program cannot read the file");
            return;
        }
        QList<ModelNote> theirs = file;
        // `file` has to describe the bytes just read, because the changes below are made to both
        // by number. With differing counts they would hit different notes, so the write is given
        // up.
        if ((*data)[kNotes].size() != file.size()) {
            problem_ = QStringLiteral("the file holds %1 notes, the model %2")
                           .arg((*data)[kNotes].size())
                           .arg(file.size());
            return;
        }
        IniSection& notes = (*data)[kNotes];
        IniSection& options = (*data)[kOptions];
        IniSection& times = (*data)[kTimes];
        const int count = int(notes.size());
        QByteArray out;
        // Below 12 an old copy is restored, or a note added if there is no copy yet; up to 39 a
        // note is added, up to 59 one changed, up to 74 a line deleted, up to 89 a note deleted as
        // the program does it, and from 90 the order turned. An empty file gets a note added, so
        // the later branches have at least one to draw from.
        const int op = int(rng_.bounded(100));
        if (op < 12 && !oldCopies_.isEmpty()) {
            const auto& copy = oldCopies_[int(rng_.bounded(quint32(oldCopies_.size())))];
            rewrite_->what = QStringLiteral("an old copy restored");
            out = copy.first;
            theirs = copy.second;
        } else {
            if (op < 40 || count == 0) {
                const bool locked = rng_.bounded(3) == 0;
                ModelNote n{QStringLiteral("o%1 by the other program").arg(++counter_), {}};
                if (locked) {
                    n.password = RandomPassword();
                    // Lock and sealed text go in together under the same number, as a note with
                    // just one of them would break the rule that CheckStore tests.
                    options[NoteKey(count + 1)] = *MakeVerifier(n.password, KdfCost::Minimal());
                    notes[NoteKey(count + 1)] = *SealText(n.password, n.text, KdfCost::Minimal());
                } else {
                    notes[NoteKey(count + 1)] = n.text;
                }
                theirs.append(n);
                rewrite_->what = QStringLiteral("a %1 note added").arg(locked ? "locked" : "plain");
            } else if (op < 60) {
                QList<int> plain;
                for (int k = 0; k < count; ++k) {
                    // Only plain notes can be changed by hand: a sealed text written over would no
                    // longer open with its password.
                    if (theirs[k].password.isEmpty()) {
                        plain.append(k);
                    }
                }
                if (plain.isEmpty()) {
                    rewrite_->what = QStringLiteral("the file written again as it was");
                } else {
                    const int k = plain[int(rng_.bounded(quint32(plain.size())))];
                    theirs[k].text = QStringLiteral("o%1 changed by hand").arg(++counter_);
                    notes[NoteKey(k + 1)] = theirs[k].text;
                    rewrite_->what = QStringLiteral("note %1 changed by hand").arg(k + 1);
                }
            } else if (op < 75) {
                // A line deleted by hand: the notes after it keep their numbers, a gap is left.
                const int k = int(rng_.bounded(quint32(count)));
                // With note 2 of 3 gone the keys 1 and 3 are left. Check wants keys without a gap,
                // so the program has to close it when it takes the file in.
                notes.remove(NoteKey(k + 1));
                // In half the cases the lock's line stays behind without its note. The expected
                // notes are the same either way, so such a lock must not end up on another note.
                if (rng_.bounded(2) == 0) {
                    options.remove(NoteKey(k + 1));
                }
                theirs.removeAt(k);
                rewrite_->what = QStringLiteral("the line of note %1 deleted by hand").arg(k + 1);
            } else if (op < 90) {
                // Deleted the way the program deletes: the last note takes its number.
                const int k = int(rng_.bounded(quint32(count))) + 1;
                MoveNote(*data, count, k);
                // The same move as in Delete, made on the list of notes to match what MoveNote
                // does to the file.
                theirs[k - 1] = theirs.last();
                theirs.removeLast();
                rewrite_->what = QStringLiteral("note %1 of %2 deleted").arg(k).arg(count);
            } else {
                // The order turned round, each note with its lock and records.
                IniData turned = *data;
                turned.remove(kNotes);
                turned[kTimes].clear();
                for (int n = 1; n <= count; ++n) {
                    // Of three notes 1 goes to 3, 2 stays and 3 goes to 1. The values are read
                    // from the old data and written to the copy, so no note is overwritten before
                    // it was moved.
                    const int to = count + 1 - n;
                    turned[kNotes][NoteKey(to)] = notes.value(NoteKey(n));
                    turned[kOptions].remove(NoteKey(to));
                }
                for (int n = 1; n <= count; ++n) {
                    if (options.contains(NoteKey(n))) {
                        turned[kOptions][NoteKey(count + 1 - n)] = options.value(NoteKey(n));
                    }
                }
                for (auto r = times.cbegin(); r != times.cend(); ++r) {
                    const QString v = r.value();
                    // A record that names no number, such as the empty placeholder, gives 0 here
                    // and is copied as it is.
                    const int owner = ReminderRecord::NoteKeyOf(v).toInt();
                    turned[kTimes][r.key()] = owner >= 1 && owner <= count
                                                  ? ReminderRecord::DateTimePartOf(v) +
                                                        QStringLiteral(", ") +
                                                        NoteKey(count + 1 - owner)
                                                  : v;
                }
                *data = turned;
                std::reverse(theirs.begin(), theirs.end());
                rewrite_->what = QStringLiteral("the order of the notes turned round");
            }
            out = IniFile::Serialize(*data);
        }
        // The two ways look different to a watcher: a rename puts a new file in the place of the
        // old one, while writing in place empties the same file and fills it again.
        if (rng_.bounded(2) == 0) {
            const QString tmp = path + QLatin1String(".other");
            QFile f(tmp);
            if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size()) {
                problem_ = QStringLiteral("the other program cannot write");
            }
            f.close();
            ::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(path).constData());
            rewrite_->what += QStringLiteral(", by a rename");
        } else {
            // There is no flag to create the file: it must exist, and a missing one is reported as
            // a problem.
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_TRUNC);
            if (fd < 0 || ::write(fd, out.constData(), size_t(out.size())) != out.size()) {
                problem_ = QStringLiteral("the other program cannot write in place");
            }
            if (fd >= 0) {
                ::close(fd);
            }
            rewrite_->what += QStringLiteral(", in place");
        }
        // The notes are stored before done is set, since the code that waits for the rewrite reads
        // them next.
        rewrite_->theirs = theirs;
        rewrite_->done = true;
        switch (rewrite_->when) {
        case When::Before:
            ++rewrites_.before;
            break;
        case When::AtItsCommit:
            ++rewrites_.atItsCommit;
            break;
        case When::WhileWriting:
            // A write that missed its moment is counted apart, so the tally for a moment holds
            // just the writes that really fell into it.
            ++(rewrite_->afterOurs ? rewrites_.afterTheCommand : rewrites_.whileWriting);
            break;
        case When::WhilePrompting:
            ++(rewrite_->afterOurs ? rewrites_.afterTheCommand : rewrites_.whilePrompting);
            break;
        }
    }

    // Note `last` takes number k, with its lock and records; k's records go.
    static void MoveNote(IniData& data, int last, int k) {
        IniSection& notes = data[kNotes];
        IniSection& options = data[kOptions];
        IniSection& times = data[kTimes];
        // The old lock goes first, whatever follows: if the last note has none, k would otherwise
        // keep the deleted note's lock on a plain text.
        options.remove(NoteKey(k));
        if (last != k) {
            notes[NoteKey(k)] = notes.value(NoteKey(last));
            if (options.contains(NoteKey(last))) {
                options[NoteKey(k)] = options.value(NoteKey(last));
            }
        }
        QStringList kept;
        // Key 0 is the placeholder, so the records run from 1 to the size less one: with three
        // entries, 1 and 2.
        for (int r = 1; r < int(times.size()); ++r) {
            const QString v = times.value(NoteKey(r));
            if (ReminderRecord::Names(v, k)) {
                continue;
            }
            kept.append(ReminderRecord::Names(v, last)
                            ? ReminderRecord::DateTimePartOf(v) + QStringLiteral(", ") + NoteKey(k)
                            : v);
        }
        // The section is written anew with the placeholder at 0 and the kept records from 1,
        // because CheckRecords allows no gap in the keys. If record 1 of 3 goes, 2 and 3 become 1
        // and 2.
        times.clear();
        times[NoteKey(0)] = QString();
        for (int r = 0; r < kept.size(); ++r) {
            times[NoteKey(r + 1)] = kept[r];
        }
        // Removed at the very end, after text and lock were copied. If k is the last note itself,
        // this is what deletes it.
        notes.remove(NoteKey(last));
        options.remove(NoteKey(last));
    }

    // A copy of the file as it is now, for the other program to restore later.
    void KeepOldCopy() {
        // About one good step in ten. The step has committed and passed its check by now, so the
        // bytes and the model describe the same notes.
        if (steps_ != Steps::Any || rng_.bounded(10) != 0) {
            return;
        }
        oldCopies_.append({ReadFile(Store().FilePath()), model_});
        if (oldCopies_.size() > 4) {
            oldCopies_.removeFirst();
        }
    }

    // --- The promises.
    QString Check() {
        SettingsStore& s = Store();
        const int notes = s.CountKeys(kNotes).value_or(0);
        // The counts are compared first: CheckNote looks up the model by number and needs the
        // store to have just as many notes.
        if (notes != model_.size()) {
            return QStringLiteral("%1 notes stored, %2 expected").arg(notes).arg(model_.size());
        }
        // The bar counts one panel more than there are notes.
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
                // Looks for a locked note's text inside what a reminder window shows, not just for
                // an exact match; texts this step showed after the right password are let through.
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
        // The default tells a missing key from an empty text; generated texts do not begin with
        // that character.
        const QString stored = s.ReadValue(kNotes, NoteKey(n), QStringLiteral("\x01gap"));
        if (stored == u"\x01gap") {
            return QStringLiteral("its key is missing");
        }
        const QString verifier = s.ReadValue(kOptions, NoteKey(n));
        // The store keeps line breaks as carriage return plus line feed.
        const QString text = QString(note.text).replace(u'\n', QStringLiteral("\r\n"));
        if (note.password.isEmpty()) {
            // A plain note must have no lock either, so a lock left over from an earlier owner of
            // the number is caught here.
            if (!verifier.isEmpty() || stored != text) {
                return QStringLiteral("stored as %1, not as the plain text").arg(stored.left(40));
            }
        } else {
            if (CheckPassword(note.password, verifier) != PasswordCheck::Matches) {
                return QStringLiteral("its password does not open its lock");
            }
            // Two separate promises: the plain text does not appear in what is stored, and the
            // password brings back exactly that text.
            if (stored.contains(text) || OpenText(note.password, stored).text != text) {
                return QStringLiteral("its sealed text is not its text, sealed");
            }
        }
        // The panel looks as start-up would build it from the store.
        NotePanel* panel = Bar().Panel(n);
        NotePanel fresh(n, nullptr);
        // Size, border and font are copied from the live panel, since they are not what is tested.
        // What Paint adds from the store has to match, so a panel that was not repainted after a
        // change is found.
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
        // Even without reminders the section holds the empty record at key 0, so the count is at
        // least one.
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
            // An empty record names no note, so it is left out of the search for duplicates.
            if (record.isEmpty()) {
                continue;
            }
            const QString key = ReminderRecord::NoteKeyOf(record);
            // A note may have one reminder at most; a second record for the same number can be
            // left over when notes are moved.
            if (named.contains(key)) {
                return QStringLiteral("two records name note %1").arg(key);
            }
            named.insert(key);
        }
        return {};
    }
};

// Works without a model, from the store alone, so it can judge a store whose last steps are not
// known.
inline QString ModelRun::CheckStore(SettingsStore& s) {
    const int notes = s.CountKeys(kNotes).value_or(0);
    for (int n = 1; n <= notes; ++n) {
        const QString text = s.ReadValue(kNotes, NoteKey(n), QStringLiteral("\x01gap"));
        if (text == u"\x01gap") {
            return QStringLiteral("note key %1 is missing of %2").arg(NoteKey(n)).arg(notes);
        }
        const bool locked = !s.ReadValue(kOptions, NoteKey(n)).isEmpty();
        // Lock and seal must come and go together: a lock over a plain text leaves it readable,
        // and a sealed text without a lock has nothing to test its password against.
        if (locked != IsSealed(text)) {
            return QStringLiteral("note %1 is %2 but its text is %3")
                .arg(n)
                .arg(locked ? "locked" : "not locked", IsSealed(text) ? "sealed" : "plain");
        }
    }
    // A store that nothing was committed to has no placeholder record yet, and CheckRecords would
    // report that as broken.
    if (s.CountKeys(kOptions).value_or(0) == 0 && notes == 0) {
        return {}; // nothing was ever committed
    }
    return CheckRecords(s);
}

} // namespace quillet::test
