// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shared/services.h"

#include <QDialog>
#include <QUrl>

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;

namespace quillet {

class LinkLabel;
class LinkOpener;

// Where the About dialog's links lead: a new mail the user addresses, and the documents
// installed with the program.
struct AboutLinks {
    static QUrl Programmer();
    static QUrl HomePage();
    static QUrl Thanks();
    static QUrl Friend();
    // An installed document by name, looked up beside the running program first.
    static QString DocumentPath(const QString& name);
};

// The About dialog: the logo, the credits with their links, a closing line, "Close", and the
// hidden "Usage Statistics" frame that the statistics command fills and shows.
class About final : public QDialog {
    Q_OBJECT
public:
    About(const Services& services, LinkOpener& links, QWidget* parent = nullptr);

    void Form_Load();
    void Command1_Click();
    void Label3_Click();
    void Label5_Click();
    void Label13_Click();
    void Label7_Click();
    // True once "Close" ran: the dialog is on its way out and must not be shown again.
    bool IsClosed() const { return closed_; }

    QWidget* Picture1 = nullptr;
    std::array<QLabel*, 2> Label1{};
    QLabel* Label2 = nullptr;
    LinkLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    LinkLabel* Label5 = nullptr;
    QLabel* Label12 = nullptr;
    LinkLabel* Label13 = nullptr;
    LinkLabel* Label7 = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* Label6 = nullptr;
    QGroupBox* frm = nullptr;
    QLabel* days = nullptr;
    QLabel* times = nullptr;
    QLabel* h_mm = nullptr;
    QLabel* hm = nullptr;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setupWindow();
    void setupLogo();
    void setupCredits();
    void setupStatisticsFrame();
    QLabel* PlainLabel(const char* name, const QString& text, int leftTwips, int topTwips);
    LinkLabel* Link(const char* name, const QString& text, int leftTwips, int topTwips);

    Services services_;
    LinkOpener& links_;
    bool closed_ = false;
};

} // namespace quillet
