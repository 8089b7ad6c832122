// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editing/deletecommands.h"
#include "editing/notecommands.h"
#include "editing/passwordgate.h"
#include "editing/readedit.h"
#include "sync/synccommands.h"

#include <memory>

namespace quillet {

class Main;
class ReminderTimer;

// The note commands of one bar: built together, wired to the bar's menu items, and torn down in
// the order they depend on one another, the windows they opened first. The program, the test
// rigs and the benchmarks all get their commands from here, so they all run the same wiring.
class Commands final {
public:
    // Whether the reminder timer is built too. The program has it; a rig or benchmark that plays
    // the clock itself leaves it out, or builds its own.
    enum class Reminders { Off, On };

    explicit Commands(Main& bar, Reminders reminders = Reminders::On);
    ~Commands();
    Commands(const Commands&) = delete;
    Commands& operator=(const Commands&) = delete;

    NoteCommands& notes() { return *notes_; }
    PasswordGate& gate() { return *gate_; }
    DeleteCommands& deletes() { return *deletes_; }
    ReadEditCommands& readEdit() { return *readEdit_; }
    // Idle until a sync folder is chosen.
    SyncCommands& sync() { return *sync_; }
    // Owned by the bar, whose timer it serves; null when built without.
    ReminderTimer* reminders() const { return reminders_; }

private:
    std::unique_ptr<NoteCommands> notes_;
    std::unique_ptr<PasswordGate> gate_;
    std::unique_ptr<DeleteCommands> deletes_;
    std::unique_ptr<ReadEditCommands> readEdit_;
    std::unique_ptr<SyncCommands> sync_;
    ReminderTimer* reminders_ = nullptr;
};

} // namespace quillet
