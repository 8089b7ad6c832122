#include "platform/dialogs.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

namespace quillet {

namespace {
// The program's name, the same in every language.
const QString kTitle = QStringLiteral("Quillet v1.0");
} // namespace

Dialogs::Answer SystemDialogs::MessageBox(QWidget* parent, const QString& text, Icon icon,
                                          Buttons buttons) {
    QMessageBox box(icon == Icon::Stop ? QMessageBox::Critical : QMessageBox::Question, kTitle,
                    text, QMessageBox::NoButton, parent);
    QPushButton* exitAnyway = nullptr;
    if (buttons == Buttons::Ok) {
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
    const int result = box.exec();
    if (buttons == Buttons::Ok) {
        return Answer::Ok;
    }
    if (buttons == Buttons::RetryOrExit) {
        return box.clickedButton() == exitAnyway ? Answer::ExitAnyway : Answer::Retry;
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
