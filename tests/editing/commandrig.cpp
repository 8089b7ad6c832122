// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/commandrig.h"

#include "shared/appstate.h"
#include "store/notekeys.h"
#include "store/secrets.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace quillet::test {

// CurrentNote and PromptState are shared by the whole process, so values left by an earlier test
// are cleared here. Restart does not touch them.
CommandRig::CommandRig(const QString& storePath, KdfCost kdf) : rig(storePath, kdf) {
    Wire();
    CurrentNote = 0;
    PromptState = PromptStateValue::NotLocked;
}

// Done in the body, while the bar that the commands were built on is still alive.
CommandRig::~CommandRig() {
    Unwire();
}

void CommandRig::Unwire() {
    commands_.reset();
    // Objects released with deleteLater would otherwise stay queued until an event loop runs,
    // possibly after their bar has gone. Delivering the deletions now finishes them first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void CommandRig::Wire() {
    commands_ = std::make_unique<Commands>(bar(), Commands::Reminders::Off);
}

void CommandRig::Click(int n) {
    Choose(bar().mnuRead, n);
}

// CurrentNote has to be set before the trigger, since the triggered signal carries no note number.
void CommandRig::Choose(QAction* item, int n) {
    CurrentNote = qint16(n);
    item->trigger();
}

TextForm* CommandRig::New() {
    bar().mnuNew->trigger();
    return Editor();
}

// Everything is written before Load, which builds the bar from the store. Seed i becomes note i +
// 1, so the first one is "001".
void CommandRig::Start(const QList<NoteSeed>& notes) {
    SettingsStore& s = store();
    // Key "000" holds an empty record. It makes the section's count start at 1, so the first real
    // reminder lands in "001".
    s.WriteValue(kTimes, NoteKey(0), QString());
    for (int i = 0; i < notes.size(); ++i) {
        const NoteSeed& n = notes[i];
        const int number = i + 1;
        if (n.password.isEmpty()) {
            s.WriteValue(kNotes, NoteKey(number), n.text);
        } else {
            // A locked note takes two entries under one key: the verifier in the options and the
            // sealed text in place of the plain one.
            s.WriteValue(kOptions, NoteKey(number), *MakeVerifier(n.password, KdfCost::Minimal()));
            s.WriteValue(kNotes, NoteKey(number),
                         *SealText(n.password, n.text, KdfCost::Minimal()));
        }
        if (!n.reminderDate.isEmpty()) {
            AppendRecord(n.reminderDate, n.reminderTime, number);
        }
    }
    rig.Load();
}

void CommandRig::AppendRecord(const QString& date, const QString& time, int note) {
    // Keys are dense from "000", so the count is also the next free key: with "000" and "001"
    // present it is 2, and the record goes to "002". A missing section counts as 0.
    const int key = store().CountKeys(kTimes).value_or(0);
    store().WriteValue(kTimes, NoteKey(key), ReminderRecord::Make(date, time, NoteKey(note)));
}

// The commands must go before the bar they refer to is replaced, and are rebuilt on the new bar
// before it loads.
void CommandRig::Restart() {
    Unwire();
    rig.Restart();
    Wire();
    rig.Load();
}

PromptScript::~PromptScript() {
    // The handler captures this script, and the connection would otherwise last as long as the
    // gate.
    QObject::disconnect(connection_);
}

PromptScript::PromptScript(PasswordGate& gate) {
    connection_ =
        QObject::connect(&gate, &PasswordGate::promptShown, &gate, [this](PasswordPrompt* p) {
            ++shown;
            prompts.append(p);
            textsOnShow.append(p->txtKey->text());
            if (steps_.isEmpty()) {
                ++unexpected;
            }
            // takeFirst needs a non-empty list, hence the fallback to Cancel, which also closes
            // the unexpected prompt.
            Step step = steps_.isEmpty() ? Cancel() : steps_.takeFirst();
            QPointer<PasswordPrompt> guard(p);
            // The delay lets the signal handler return before the prompt is clicked. The step is
            // captured by value and the guard skips a prompt that has been destroyed by then.
            QTimer::singleShot(0, p, [guard, step] {
                if (guard) {
                    step(*guard);
                }
            });
        });
}

PromptScript& PromptScript::Then(Step step) {
    steps_.append(std::move(step));
    return *this;
}

PromptScript::Step Enter(const QString& password) {
    return [password](PasswordPrompt& p) {
        QTest::keyClicks(p.txtKey, password);
        QTest::mouseClick(p.cmd, Qt::LeftButton);
    };
}

PromptScript::Step Cancel() {
    return [](PasswordPrompt& p) { QTest::mouseClick(p.cmdCan, Qt::LeftButton); };
}

PanelLook LookOf(Main& bar, int n) {
    NotePanel* p = bar.Panel(n);
    return {p->GeometryTwips(), p->BackColor(), p->toolTip(), p->Canvas()};
}

BarLook LookOf(Main& bar) {
    BarLook look;
    // Index 0 is not a note, so notes run from 1 to PanelCount() - 1 and panel n ends up at
    // panels[n - 1].
    for (int n = 1; n < bar.PanelCount(); ++n) {
        look.panels.append(LookOf(bar, n));
    }
    look.stripHeight = bar.StripHeight();
    // isVisibleTo ignores whether the bar itself is on screen, so looks taken from a hidden bar
    // still compare.
    look.arrows = bar.up->isVisibleTo(&bar);
    return look;
}

} // namespace quillet::test
