// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editing/notecommands.h"
#include "editing/notetextbox.h"
#include "editing/textform.h"
#include "support/barrig.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace quillet::test {

// A loaded bar with the editor and "New" wired to it, and no other command: tests play the
// other commands' part by hand (a delete that renumbers, Delete All) to pin what the editor
// itself does about them. CommandRig has every command, as the program wires them.
class EditorRig : public BarRig {
public:
    explicit EditorRig(int notes = 0, KdfCost kdf = KdfCost::Minimal());
    NoteCommands notes{bar()};

    // "New" from the bar menu; the editor it opened.
    TextForm* New();
    // The shared editor in the edit view for stored note n, as the edit command opens it.
    TextForm* Edit(int n);
    QString Stored(const char* section, const QString& key) const;
    // Every value of the store, to compare before and after.
    QStringList Snapshot() const;
};

// The window made active, as the window system makes a window that was shown.
TextForm* Activated(TextForm* form);
// Runs the destruction of windows that closed.
void FlushDeletes();
// A mouse click on the box itself, as the user ticks it.
void Tick(QCheckBox* box);
void Press(QPushButton* button);
// Replaces the field's text the way a user does: select everything, type.
void TypeInto(QLineEdit* field, const QString& text);

} // namespace quillet::test
