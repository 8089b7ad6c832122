#include "platform/fakes/scripteddialogs.h"

namespace quillet {

Dialogs::Answer ScriptedDialogs::MessageBox(QWidget*, const QString& text, Icon icon,
                                            Buttons buttons) {
    messages.append({text, icon, buttons});
    if (duringMessage) {
        duringMessage();
    }
    if (!answers.isEmpty()) {
        return answers.takeFirst();
    }
    return buttons == Buttons::Ok ? Answer::Ok : Answer::No;
}

std::optional<QColor> ScriptedDialogs::ChooseColor(QWidget*, const QColor&) {
    ++colourRequests;
    return colours.isEmpty() ? std::nullopt : colours.takeFirst();
}

QString ScriptedDialogs::ChooseOpenFile(QWidget*, const QString& filter) {
    filters.append(filter);
    return files.isEmpty() ? QString() : files.takeFirst();
}

} // namespace quillet
