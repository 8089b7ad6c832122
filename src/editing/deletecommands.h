// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace quillet {

class Main;
class PasswordGate;

// "Delete" on a note's menu and "Delete All" on the bar's menu. Each command's changes reach
// the store as one commit: a crash never leaves a note twice, half moved, or half deleted.
class DeleteCommands final : public QObject {
    Q_OBJECT
public:
    DeleteCommands(Main& bar, PasswordGate& gate, QObject* parent = nullptr);

    // Deletes CurrentNote once its password (if any) was given; the last note takes its number.
    void mnuDelete_Click();
    // Deletes every note, locked ones included, after the user confirmed.
    void mnuDelAll_Click();

private:
    void DeleteNote(int c);
    void MoveRecords(int c, int last);
    void MoveId(int c, int last);
    void FinishPanel(int c, int last);

    Main& bar_;
    PasswordGate& gate_;
};

} // namespace quillet
