// SPDX-License-Identifier: GPL-3.0-or-later
// What start-up leaves until the bar is on the screen: its writes to the disk and the hidden
// About dialog both come once the bar has been painted, and neither is lost for it.
#include "app/application.h"
#include "store/options.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillet;

namespace {

// Notes what stood when the bar was first painted.
class PaintWatch final : public QObject {
public:
    PaintWatch(Application& program, QString path) : program_(program), path_(std::move(path)) {
        qApp->installEventFilter(this);
    }
    bool painted = false;
    bool fileAtPaint = false;
    bool aboutAtPaint = false;

protected:
    // Any widget of the bar painted is the bar painted: its panels and pictures may cover it.
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted && object->isWidgetType() &&
            static_cast<QWidget*>(object)->window() == &program_.bar()) {
            painted = true;
            fileAtPaint = QFile::exists(path_);
            aboutAtPaint = program_.desktop().about().Loaded() != nullptr;
        }
        return false;
    }

private:
    Application& program_;
    QString path_;
};

} // namespace

class TestFirstPaint final : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString Path() const { return dir_.filePath(QStringLiteral("Quillet/Quillet v1.0.ini")); }

private slots:
    void startUpWritesAndTheAboutDialogComeAfterTheFirstPaint() {
        Application program(Path());
        PaintWatch watch(program, Path());
        QVERIFY(program.Start());
        QTRY_VERIFY(watch.painted);
        QVERIFY(!watch.fileAtPaint);
        QVERIFY(!watch.aboutAtPaint);
        // Then both, without anything else happening.
        QTRY_VERIFY(QFile::exists(Path()));
        QVERIFY(program.desktop().about().Loaded());
        QVERIFY(!program.desktop().about().Loaded()->isVisible());
        SettingsStore written(Path());
        QCOMPARE(ReadOptionNumber(written, Option::StartCount), 1);
    }
};

QTEST_MAIN(TestFirstPaint)
#include "tst_first_paint.moc"
