// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

namespace quillet {

class Main;
class NoteCommands;
class NoteGrant;
class PasswordGate;
class TextForm;
struct OpenedText;

// "Read" and "Edit" on a note's menu (Read also for a click on its panel): the note opens in the
// shared editor window, read-only or ready to change. Neither writes anything; saving does.
class ReadEditCommands final : public QObject {
    Q_OBJECT
public:
    ReadEditCommands(Main& bar, PasswordGate& gate, NoteCommands& notes, QObject* parent = nullptr);

    void mnuRead_Click();
    void mnuEdit_Click();

private:
    // The password gate, kept closed while a note is being written in the shared editor.
    NoteGrant PassGate();
    // The note's text as the editor shows it: opened with the accepted password when locked.
    OpenedText LoadText(const NoteGrant& grant) const;
    // False, after telling the user, when a locked note's text could not be opened for want of
    // memory: nothing opens then.
    bool CanShow(const OpenedText& loaded) const;
    // Ticks the reminder row and fills it from the note's record with the highest key.
    void PutBackReminder(TextForm& form, int note) const;
    QString TimeShown(const QString& hhmmss) const;

    Main& bar_;
    PasswordGate& gate_;
    NoteCommands& notes_;
};

} // namespace quillet
