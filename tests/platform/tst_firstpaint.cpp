// SPDX-License-Identifier: GPL-3.0-or-later
// Work left until a window's first paint runs once that paint is done, however the window is
// made up, and not before.
#include "platform/firstpaint.h"

#include <QApplication>
#include <QWidget>

#include <QtTest>

using namespace quillet;

namespace {

// The latest moment is out of reach: only the paint can run the work in a test's time.
constexpr int kNever = 24 * 60 * 60 * 1000;

} // namespace

class TestFirstPaint final : public QObject {
    Q_OBJECT
private slots:
    // A window whose widgets cover it whole is never sent a paint of its own.
    void runsOnceTheWindowIsPainted_data() {
        QTest::addColumn<bool>("covered");
        QTest::newRow("painted itself") << false;
        QTest::newRow("covered by an opaque child") << true;
    }
    void runsOnceTheWindowIsPainted() {
        QFETCH(bool, covered);
        QWidget window;
        window.resize(120, 90);
        if (covered) {
            auto* child = new QWidget(&window);
            child->setAttribute(Qt::WA_OpaquePaintEvent);
            child->setAutoFillBackground(true);
            child->setGeometry(0, 0, 120, 90);
        }
        window.show();
        int runs = 0;
        AfterFirstPaint(
            window, [&runs] { ++runs; }, kNever);
        QCOMPARE(runs, 0);
        QTRY_COMPARE(runs, 1);
        window.update();
        QTest::qWait(50);
        QCOMPARE(runs, 1);
    }

    void aHiddenWindowRunsItFromTheEventLoop() {
        QWidget window;
        int runs = 0;
        AfterFirstPaint(
            window, [&runs] { ++runs; }, kNever);
        QCOMPARE(runs, 0);
        QTRY_COMPARE(runs, 1);
    }
};

QTEST_MAIN(TestFirstPaint)
#include "tst_firstpaint.moc"
