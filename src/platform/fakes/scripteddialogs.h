// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/dialogs.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace quillet {

// Answers each dialog from a queue the test filled, and records what was asked. A dialog the
// test did not expect answers as if cancelled (Ok / No / Exit Anyway / Cancel / nothing chosen).
class ScriptedDialogs final : public Dialogs {
public:
    struct Message {
        QString text;
        Icon icon;
        Buttons buttons;
    };

    Answer MessageBox(QWidget* parent, const QString& text, Icon icon, Buttons buttons) override;
    std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) override;
    QString ChooseOpenFile(QWidget* parent, const QString& filter) override;
    QString ChooseFolder(QWidget* parent, const QString& start) override;

    QList<Answer> answers;
    QList<std::optional<QColor>> colours;
    QStringList files;
    QStringList folders;
    // Runs while a message box "is open", as the user's other clicks would.
    std::function<void()> duringMessage;

    QList<Message> messages;
    QStringList filters;
    // Where each folder choice started.
    QStringList folderStarts;
    int colourRequests = 0;
};

} // namespace quillet
