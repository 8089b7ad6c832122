// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>

#include <optional>

class QWidget;

namespace quillet {

// The blocking dialogs of the program: message boxes titled with the application name, the
// colour choice and the file choice. Tests replace them with scripted answers.
class Dialogs {
public:
    enum class Icon { Stop, Question };
    enum class Buttons { Ok, YesNo, RetryOrExit, OtherFolderStopCancel };
    enum class Answer { Ok, Yes, No, Retry, ExitAnyway, OtherFolder, Stop, Cancel };

    virtual ~Dialogs() = default;
    // With YesNo, No is the default button. RetryOrExit offers "Retry" (the default, and what
    // Esc answers: nothing is given up by a key pressed in haste) and "Exit Anyway".
    // OtherFolderStopCancel offers "Choose Another Folder…", "Stop Syncing" and "Cancel" (the
    // default, and what Esc answers).
    virtual Answer MessageBox(QWidget* parent, const QString& text, Icon icon, Buttons buttons) = 0;
    virtual std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) = 0;
    // `filter` is "Description|pattern; pattern" pairs; an empty result means cancelled.
    virtual QString ChooseOpenFile(QWidget* parent, const QString& filter) = 0;
    // A folder, starting in `start`; an empty result means cancelled.
    virtual QString ChooseFolder(QWidget* parent, const QString& start) = 0;
};

// Shows a dialog in the middle of the primary monitor's work area rather than over its parent.
void CentreOnWorkArea(QWidget& dialog);

class SystemDialogs final : public Dialogs {
public:
    Answer MessageBox(QWidget* parent, const QString& text, Icon icon, Buttons buttons) override;
    std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) override;
    QString ChooseOpenFile(QWidget* parent, const QString& filter) override;
    QString ChooseFolder(QWidget* parent, const QString& start) override;

    // "Pictures (*.bmp; *.jpg; *.gif)|*.bmp; *.jpg; *.gif" in the form QFileDialog reads.
    static QString ToQtFilter(const QString& filter);
};

} // namespace quillet
