// SPDX-License-Identifier: GPL-3.0-or-later
// A bare Qt Widgets window, the baseline the bar's start-up is compared with.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle(QStringLiteral("Notes"));
    w.resize(52, 700);
    w.show();
    return app.exec();
}
