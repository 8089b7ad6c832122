// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialogs.h"

#include "platform/screen.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QWindow>

namespace quillet {

namespace {
// The program's name, the same in every language.
const QString kTitle = QStringLiteral("Quillet v1.0");

// The frame the window manager gives the program's framed windows, to centre a box with its
// frame before it has one of its own.
QMargins FrameOfOthers(const QWindow* except) {
    for (const QWindow* w : QGuiApplication::topLevelWindows()) {
        if (w != except && w->isVisible() && !w->frameMargins().isNull()) {
            return w->frameMargins();
        }
    }
    return {};
}

// Puts a box in the middle of the work area just before it is mapped: by then it has its final
// size, and the window manager takes a place given before mapping as it is.
class CentreWhenShown final : public QObject {
public:
    explicit CentreWhenShown(QWidget* box) : QObject(box), box_(box) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            const QRect area = PrimaryWorkArea();
            const QMargins m = FrameOfOthers(qobject_cast<QWindow*>(watched));
            const QSize outer = box_->size().grownBy(m);
            // A window never mapped is placed by its inside: the frame goes round it.
            box_->move(area.x() + (area.width() - outer.width()) / 2 + m.left(),
                       area.y() + (area.height() - outer.height()) / 2 + m.top());
        }
        return false;
    }

private:
    QWidget* box_;
};
} // namespace

void CentreOnWorkArea(QWidget& box) {
    box.winId();
    if (QWindow* handle = box.windowHandle()) {
        handle->installEventFilter(new CentreWhenShown(&box));
    }
}

Dialogs::Answer SystemDialogs::MessageBox(QWidget* parent, const QString& text, Icon icon,
                                          Buttons buttons) {
    QMessageBox box(icon == Icon::Stop ? QMessageBox::Critical : QMessageBox::Question, kTitle,
                    text, QMessageBox::NoButton, parent);
    QPushButton* exitAnyway = nullptr;
    QPushButton* otherFolder = nullptr;
    QPushButton* stop = nullptr;
    if (buttons == Buttons::OtherFolderStopCancel) {
        otherFolder = box.addButton(
            QCoreApplication::translate("quillet::SystemDialogs", "Choose Another Folder\u2026"),
            QMessageBox::AcceptRole);
        stop = box.addButton(QCoreApplication::translate("quillet::SystemDialogs", "Stop Syncing"),
                             QMessageBox::DestructiveRole);
        QPushButton* cancel =
            box.addButton(QCoreApplication::translate("quillet::SystemDialogs", "Cancel"),
                          QMessageBox::RejectRole);
        box.setDefaultButton(cancel);
        box.setEscapeButton(cancel);
    } else if (buttons == Buttons::Ok) {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
    } else if (buttons == Buttons::RetryOrExit) {
        QPushButton* retry =
            box.addButton(QCoreApplication::translate("quillet::SystemDialogs", "Retry"),
                          QMessageBox::AcceptRole);
        exitAnyway =
            box.addButton(QCoreApplication::translate("quillet::SystemDialogs", "Exit Anyway"),
                          QMessageBox::DestructiveRole);
        box.setDefaultButton(retry);
        box.setEscapeButton(retry);
    } else {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
    }
    // Above the bar and the editor, which may both stay on top.
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // In the middle of the screen, as the desktop's own boxes are, not over the bar at its edge.
    CentreOnWorkArea(box);
    const int result = box.exec();
    if (buttons == Buttons::Ok) {
        return Answer::Ok;
    }
    if (buttons == Buttons::RetryOrExit) {
        return box.clickedButton() == exitAnyway ? Answer::ExitAnyway : Answer::Retry;
    }
    if (buttons == Buttons::OtherFolderStopCancel) {
        if (box.clickedButton() == otherFolder) {
            return Answer::OtherFolder;
        }
        return box.clickedButton() == stop ? Answer::Stop : Answer::Cancel;
    }
    return result == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

std::optional<QColor> SystemDialogs::ChooseColor(QWidget* parent, const QColor& initial) {
    const QColor c = QColorDialog::getColor(initial, parent, kTitle);
    if (!c.isValid()) {
        return std::nullopt;
    }
    return c;
}

QString SystemDialogs::ChooseOpenFile(QWidget* parent, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, kTitle, QString(), ToQtFilter(filter));
}

QString SystemDialogs::ChooseFolder(QWidget* parent, const QString& start) {
    return QFileDialog::getExistingDirectory(parent, kTitle, start);
}

QString SystemDialogs::ToQtFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
            patterns << p.trimmed();
        }
        // Keep the description as written and give Qt the patterns it can match.
        QString name = parts[i];
        const qsizetype paren = name.indexOf(u'(');
        if (paren > 0) {
            name = name.left(paren).trimmed();
        }
        out << QStringLiteral("%1 (%2)").arg(name, patterns.join(u' '));
    }
    return out.join(QLatin1String(";;"));
}

} // namespace quillet
