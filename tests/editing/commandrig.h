// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/commands.h"
#include "editing/notetextbox.h"
#include "editing/passwordprompt.h"
#include "editing/textform.h"
#include "store/notekeys.h"
#include "support/barrig.h"

#include <QImage>
#include <QList>
#include <QRect>

#include <functional>
#include <memory>

namespace quillet::test {

// A note as a test stores it before start-up: its text, and either a password or a reminder.
struct NoteSeed {
    QString text;
    QString password;     // locked when not empty: verifier plus sealed text
    QString reminderDate; // with reminderTime, one record naming the note
    QString reminderTime;
};

// A bar with every note command wired to its menu items by the program's own Commands; the
// reminder timer is left out, so records stay as a test wrote them until it ticks one itself.
class CommandRig {
public:
    explicit CommandRig(const QString& storePath = {}, KdfCost kdf = KdfCost::Minimal());
    ~CommandRig();

    Main& bar() { return rig.bar(); }
    SettingsStore& store() { return rig.store(); }
    PasswordGate& gate() { return commands_->gate(); }
    DeleteCommands& deletes() { return commands_->deletes(); }
    NoteCommands& notes() { return commands_->notes(); }
    SyncCommands& sync() { return commands_->sync(); }
    // The shared editor while it is open.
    TextForm* Editor() const { return commands_->notes().OpenEditor(); }

    // Writes the notes as numbers 1, 2, ... and starts the bar on them.
    void Start(const QList<NoteSeed>& notes);
    void AppendRecord(const QString& date, const QString& time, int note);
    // A fresh bar on the same store file, as after a restart.
    void Restart();
    // What the bar does for a click on panel n, for a menu item on it, and for "New".
    void Click(int n);
    void Choose(QAction* item, int n);
    TextForm* New();

    BarRig rig;

private:
    void Wire();

    void Unwire();

    std::unique_ptr<Commands> commands_;
};

// Answers the password prompt: each time it shows, the next step runs once events are
// delivered. A prompt the test did not expect is cancelled, so a test never hangs.
class PromptScript {
public:
    using Step = std::function<void(PasswordPrompt&)>;
    explicit PromptScript(PasswordGate& gate);
    // A script that ends before the gate must stop answering its prompts.
    ~PromptScript();
    PromptScript(const PromptScript&) = delete;
    PromptScript& operator=(const PromptScript&) = delete;
    PromptScript& Then(Step step);

    int shown = 0;
    int unexpected = 0;
    QList<PasswordPrompt*> prompts;
    QStringList textsOnShow;

private:
    QList<Step> steps_;
    QMetaObject::Connection connection_;
};

// Steps for the script.
PromptScript::Step Enter(const QString& password);
PromptScript::Step Cancel();

// What a panel shows, for comparing the bar before and after a command or a restart.
struct PanelLook {
    QRect geometry;
    QColor back;
    QString toolTip;
    QImage canvas;
    bool operator==(const PanelLook& o) const = default;
};
struct BarLook {
    QList<PanelLook> panels; // 1..N
    int stripHeight = 0;
    bool arrows = false;
    bool operator==(const BarLook& o) const = default;
};
BarLook LookOf(Main& bar);
PanelLook LookOf(Main& bar, int n);

} // namespace quillet::test
Q_DECLARE_METATYPE(quillet::test::NoteSeed)
