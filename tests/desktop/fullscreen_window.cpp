// SPDX-License-Identifier: GPL-3.0-or-later
// A plain full-screen window for desktop tests: what a reminder must pop up above. Its ground
// is one flat colour so a screenshot tells it from anything drawn over it.
#include <QApplication>
#include <QPalette>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Fullscreen"));
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, QColor(0, 128, 0));
    window.setPalette(pal);
    window.setAutoFillBackground(true);
    window.showFullScreen();
    return app.exec();
}
