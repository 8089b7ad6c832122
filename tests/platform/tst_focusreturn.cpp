// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard goes back to the window the user came from when the window holding it closes.
#include "platform/focusreturn.h"

#include <QApplication>
#include <QWidget>

#include <QtTest>
#include <map>
#include <memory>

using namespace quillet;

namespace {

struct Window {
    explicit Window(const char* name) {
        widget.setObjectName(QString::fromLatin1(name));
        widget.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        widget.resize(100, 80);
    }
    void ShowActive() {
        widget.show();
        widget.activateWindow();
    }
    QWidget widget;
};

} // namespace

class TestFocusReturn final : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ReturnFocusOnClose(); }

    // What the user did before the closing window had the keyboard, and where the keyboard
    // goes when it closes (none: left to the window manager).
    void goesBackToWhereTheUserCameFrom_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("after");
        // A message box over the editor.
        QTest::newRow("box over editor") << QStringList{"editor", "box", "-box"} << "editor";
        // Two reminders stacked over each other, the upper one closed, then the other.
        QTest::newRow("two reminders")
            << QStringList{"bar", "reminder1", "reminder2", "-reminder2"} << "reminder1";
        QTest::newRow("two reminders, both closed")
            << QStringList{"bar", "reminder1", "reminder2", "-reminder2", "-reminder1"} << "bar";
        // The one came from is gone too: further back.
        QTest::newRow("skips closed ones")
            << QStringList{"bar", "editor", "box", "hide editor", "-box"} << "bar";
    }
    void goesBackToWhereTheUserCameFrom() {
        QFETCH(QStringList, steps);
        QFETCH(QString, after);
        std::map<QString, std::unique_ptr<Window>> windows;
        auto window = [&windows](const QString& name) -> QWidget& {
            auto& w = windows[name];
            if (!w) {
                w = std::make_unique<Window>(name.toLatin1().constData());
            }
            return w->widget;
        };
        for (const QString& step : steps) {
            if (step.startsWith(u'-')) {
                QWidget& w = window(step.mid(1));
                QTRY_COMPARE(QApplication::activeWindow(), &w);
                w.hide();
            } else if (step.startsWith(QLatin1String("hide "))) {
                window(step.mid(5)).hide();
            } else {
                QWidget& w = window(step);
                w.show();
                w.activateWindow();
                QTRY_COMPARE(QApplication::activeWindow(), &w);
            }
        }
        QCoreApplication::processEvents();
        QWidget* active = QApplication::activeWindow();
        QCOMPARE(active ? active->objectName() : QString(), after);
    }
};

QTEST_MAIN(TestFocusReturn)
#include "tst_focusreturn.moc"
