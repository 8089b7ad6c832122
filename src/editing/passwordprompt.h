// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace quillet {

class PasswordGate;

// The small dialog that asks for a locked note's password: one masked box, "Ok" and "Cancel".
// Modeless and without a title bar; the gate opens it and waits for its answer.
class PasswordPrompt final : public QDialog {
    Q_OBJECT
public:
    explicit PasswordPrompt(PasswordGate& gate, QWidget* parent = nullptr);
    ~PasswordPrompt() override;

    void cmd_Click();
    void cmdCan_Click();

    QWidget* Picture1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtKey = nullptr;
    QPushButton* cmd = nullptr;
    QPushButton* cmdCan = nullptr;

public slots:
    // Esc does nothing: only the two buttons answer the prompt.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setupWindow();
    void setupControls();
    void PlaceCentred();
    // Closes and destroys the dialog; the gate stops counting it as open at once.
    void Dismiss();

    PasswordGate& gate_;
    bool dismissed_ = false;
};

} // namespace quillet
