/*
 * Sets up a bar for delete tests: it seeds a store with notes, loads the bar from it and connects
 * the two delete menu items to a PasswordGate and DeleteCommands of its own. Start writes the
 * seeds first and loads last, and Restart repeats the wiring on a new bar. PromptScript listens to
 * the gate and answers each prompt with the next queued step, while LookOf captures the bar so
 * that states before and after can be compared. CurrentNote and PromptState are shared by the
 * process and are reset when a rig is built.
 */
#include "editing/editrig.h"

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

EditRig::EditRig() {
    Wire();
    CurrentNote = 0;
    PromptState = PromptStateValue::NotLocked;
}

EditRig::~EditRig() {
    // The delete commands were built on the gate, so they go first; Restart keeps the same order.
    deletes_.reset();
    gate_.reset();
}

void EditRig::Wire() {
    // Dropped before gate_ is assigned, because that assignment destroys the old gate.
    deletes_.reset();
    gate_ = std::make_unique<PasswordGate>(bar());
    deletes_ = std::make_unique<DeleteCommands>(bar(), *gate_);
    QObject::connect(bar().mnuDelete, &QAction::triggered, deletes_.get(),
                     &DeleteCommands::mnuDelete_Click);
    QObject::connect(bar().mnuDelAll, &QAction::triggered, deletes_.get(),
                     &DeleteCommands::mnuDelAll_Click);
}

void EditRig::Start(const QList<NoteSeed>& notes) {
    SettingsStore& s = store();
    // The empty record under "000" takes the first key, so reminders are appended from "001" on.
    s.WriteValue(kTim, NoteKey(0), QString());
    for (int i = 0; i < notes.size(); ++i) {
        const NoteSeed& n = notes[i];
        const int number = i + 1;
        if (n.password.isEmpty()) {
            s.WriteValue(kNot, NoteKey(number), n.text);
        } else {
            s.WriteValue(kOpt, NoteKey(number), MakeVerifier(n.password, KdfCost::Minimal()));
            s.WriteValue(kNot, NoteKey(number), SealText(n.password, n.text, KdfCost::Minimal()));
        }
        if (!n.reminderDate.isEmpty()) {
            AppendRecord(n.reminderDate, n.reminderTime, number);
        }
    }
    rig.Load();
}

void EditRig::AppendRecord(const QString& date, const QString& time, int note) {
    // The count serves as the next key, which holds only while the keys run from "000" without
    // gaps.
    const int key = store().CountKeys(kTim).value_or(0);
    store().WriteValue(kTim, NoteKey(key), ReminderRecord::Make(date, time, NoteKey(note)));
}

void EditRig::Restart() {
    deletes_.reset();
    gate_.reset();
    rig.Restart();
    Wire();
    rig.Load();
}

// Adds a panel with no entry in the store, so the bar then shows one note more than is saved. The
// strip grows by one PanelStep to make room, and "New" is disabled as long as that panel is
// pending.
void EditRig::AddUnsavedPanel() {
    NotePanel* p = bar().AddPanel();
    p->SetForeColor(QColor(0, 255, 255));
    p->SetBackColor(QColor(0, 0, 160));
    bar().SetStripHeight(bar().StripHeight() + bar().PanelStep());
    p->show();
    bar().mnuNew->setEnabled(false);
}

PromptScript::PromptScript(PasswordGate& gate) {
    // The gate is the connection's context, so the handler stays connected for as long as the gate
    // lives and uses this script each time.
    QObject::connect(&gate, &PasswordGate::promptShown, &gate, [this](PasswordPrompt* p) {
        ++shown;
        prompts.append(p);
        textsOnShow.append(p->txtKey->text());
        if (steps_.isEmpty()) {
            ++unexpected;
        }
        Step step = steps_.isEmpty() ? Cancel() : steps_.takeFirst();
        QPointer<PasswordPrompt> guard(p);
        // Run from the event queue so that the handler returns before the prompt is clicked. The
        // guard covers a prompt that is destroyed in between.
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
    // The password is copied into the step because it is typed later, when the caller's string may
    // be gone.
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
    // Starts at 1 because panel 0 stands for no note; a bar without notes gives an empty list.
    for (int n = 1; n < bar.PanelCount(); ++n) {
        look.panels.append(LookOf(bar, n));
    }
    look.stripHeight = bar.StripHeight();
    look.arrows = bar.up->isVisibleTo(&bar);
    return look;
}

} // namespace quillet::test
