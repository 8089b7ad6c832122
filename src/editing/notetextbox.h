// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>

namespace quillet {

// The editor's multi-line text. Notes keep their line breaks as CR LF, whatever the text box
// uses inside; Tab moves on to the next control, as in every dialog.
class NoteTextBox final : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit NoteTextBox(QWidget* parent = nullptr);

    // The text as it is stored: line breaks as CR LF.
    QString Text() const;
    // Takes CR LF, LF or CR line breaks.
    void SetText(const QString& text);

protected:
    // Read-only, the text box leaves Enter and Esc to the window's buttons.
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace quillet
