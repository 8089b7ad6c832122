// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commands.h"

#include "bar/main.h"
#include "reminders/remindertimer.h"

#include <QAction>

namespace quillet {

// Builds the command objects of one bar and connects its menu actions to them. The order follows
// what each constructor takes: the gate comes before the delete and read/edit commands, and the
// note commands before the read/edit ones. The destructor takes them down explicitly, with the
// gate last.
Commands::Commands(Main& bar, Reminders reminders) {
    notes_ = std::make_unique<NoteCommands>(bar);
    QObject::connect(bar.mnuNew, &QAction::triggered, notes_.get(), &NoteCommands::mnuNew_Click);
    if (reminders == Reminders::On) {
        reminders_ = new ReminderTimer(bar);
    }
    gate_ = std::make_unique<PasswordGate>(bar);
    deletes_ = std::make_unique<DeleteCommands>(bar, *gate_);
    QObject::connect(bar.mnuDelete, &QAction::triggered, deletes_.get(),
                     &DeleteCommands::mnuDelete_Click);
    QObject::connect(bar.mnuDelAll, &QAction::triggered, deletes_.get(),
                     &DeleteCommands::mnuDelAll_Click);
    readEdit_ = std::make_unique<ReadEditCommands>(bar, *gate_, *notes_);
    QObject::connect(bar.mnuRead, &QAction::triggered, readEdit_.get(),
                     &ReadEditCommands::mnuRead_Click);
    QObject::connect(bar.mnuEdit, &QAction::triggered, readEdit_.get(),
                     &ReadEditCommands::mnuEdit_Click);
    sync_ = std::make_unique<SyncCommands>(bar);
}

Commands::~Commands() {
    // The windows the commands opened go before the gate and the bar they act on.
    sync_.reset();
    readEdit_.reset();
    // Left to the members' reverse declaration order, the note commands would go last, after the
    // gate; this reset puts them ahead of it.
    notes_.reset();
    deletes_.reset();
    gate_.reset();
}

} // namespace quillet
