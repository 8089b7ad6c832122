// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fakes/scripteddialogs.h"

namespace quillet {

// Each dialog call records its request, then takes the front answer of its own queue, or gives a
// fixed fallback when that queue is empty.
Dialogs::Answer ScriptedDialogs::MessageBox(QWidget*, const QString& text, Icon icon,
                                            Buttons buttons) {
    messages.append({text, icon, buttons});
    // Runs before the queue is looked at, so the callback can still supply the answer to this very
    // box; a message box opened inside it takes its answer first.
    if (duringMessage) {
        duringMessage();
    }
    if (!answers.isEmpty()) {
        return answers.takeFirst();
    }
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
        return Answer::No;
    case Buttons::RetryOrExit:
        // Retry would ask again for ever while the fault lasts.
        return Answer::ExitAnyway;
    case Buttons::OtherFolderStopCancel:
        return Answer::Cancel;
    }
    return Answer::No;
}

std::optional<QColor> ScriptedDialogs::ChooseColor(QWidget*, const QColor&) {
    ++colourRequests;
    return colours.isEmpty() ? std::nullopt : colours.takeFirst();
}

QString ScriptedDialogs::ChooseOpenFile(QWidget*, const QString& filter) {
    filters.append(filter);
    return files.isEmpty() ? QString() : files.takeFirst();
}

QString ScriptedDialogs::ChooseFolder(QWidget*, const QString& start) {
    folderStarts.append(start);
    return folders.isEmpty() ? QString() : folders.takeFirst();
}

} // namespace quillet
