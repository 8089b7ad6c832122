// SPDX-License-Identifier: GPL-3.0-or-later
// What start-up leaves until the bar is on the screen: its writes to the disk and the hidden
// About dialog both come once the bar has been painted, and neither is lost for it.
#include "app/application.h"
#include "store/notekeys.h"
#include "store/options.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace quillet;

namespace {

// The note panels on the strip (not the template), counted without asking the bar (which would
// build them all).
int PanelsBuilt(Main& bar) {
    const auto panels = bar.pic_bg->findChildren<NotePanel*>(Qt::FindDirectChildrenOnly);
    return int(std::count_if(panels.cbegin(), panels.cend(),
                             [](const NotePanel* p) { return p->Number() > 0; }));
}

// Notes what stood when the bar was first painted.
class PaintWatch final : public QObject {
public:
    PaintWatch(Application& program, QString path) : program_(program), path_(std::move(path)) {
        qApp->installEventFilter(this);
    }
    bool painted = false;
    bool fileAtPaint = false;
    bool aboutAtPaint = false;
    int panelsAtPaint = 0;
    bool tickingAtPaint = false;

protected:
    // Any widget of the bar painted is the bar painted: its panels and pictures may cover it.
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted && object->isWidgetType() &&
            static_cast<QWidget*>(object)->window() == &program_.bar()) {
            painted = true;
            fileAtPaint = QFile::exists(path_);
            aboutAtPaint = program_.desktop().about().Loaded() != nullptr;
            panelsAtPaint = PanelsBuilt(program_.bar());
            tickingAtPaint = program_.bar().tmr.isActive();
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

    // A thousand panels take longer to make than the bar takes to paint: the first screenful
    // is painted, then every other panel follows by itself, each showing its own note, and the
    // reminder timer starts.
    void panelsBelowTheFirstScreenfulFollowThePaint() {
        constexpr int kCount = 300;
        {
            SettingsStore seed(Path());
            for (int n = 1; n <= kCount; ++n) {
                seed.WriteValue(kNotes, NoteKey(n), QStringLiteral("note %1").arg(n));
            }
            seed.WriteValue(kTimes, NoteKey(0), QString());
            seed.WriteValue(kTimes, NoteKey(1), QStringLiteral("12/24/2099 18:30:00, 299"));
            QVERIFY(seed.Commit());
        }
        Application program(Path());
        PaintWatch watch(program, Path());
        QVERIFY(program.Start());
        QTRY_VERIFY(watch.painted);
        const int screenful = program.bar().MainpicHeight() / program.bar().PanelStep();
        QVERIFY2(watch.panelsAtPaint > screenful && watch.panelsAtPaint < kCount,
                 qPrintable(QString::number(watch.panelsAtPaint)));
        // Nor had the reminder timer read the records yet; it does once the bar is painted.
        QVERIFY(!watch.tickingAtPaint);
        QTRY_COMPARE(PanelsBuilt(program.bar()), kCount);
        QTRY_VERIFY(program.bar().tmr.isActive());
        const auto panels = program.bar().pic_bg->findChildren<NotePanel*>();
        for (NotePanel* p : panels) {
            if (p->Number() == 0) {
                continue; // the template
            }
            QCOMPARE(p->toolTip(), ShortCaption(QStringLiteral("note %1").arg(p->Number())));
        }
        // The reminder's panel is known from the scan made for the start, not from a later one.
        QCOMPARE(program.bar().Panel(299)->BackColor(), kReminderBack);
        QVERIFY(program.bar().Panel(298)->BackColor() != kReminderBack);
        // The strip reaches past the last panel, and the arrows scroll all the way to it.
        QVERIFY(program.bar().Panel(kCount)->GeometryTwips().bottom() <
                program.bar().StripHeight());
    }
};

QTEST_MAIN(TestFirstPaint)
#include "tst_first_paint.moc"
