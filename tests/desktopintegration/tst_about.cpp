// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktoprig.h"

#include "bar/artwork.h"
#include "desktop/linklabel.h"
#include "platform/contrast.h"
#include "platform/twips.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QtTest>

#include <algorithm>

using namespace quillet;
using quillet::test::DesktopRig;

namespace {

// A dialog that is loaded but hidden is still a top-level widget, so visibility is asked for as
// well. The bool adds 1 for a match and 0 otherwise.
int AboutWindows() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        n += qobject_cast<About*>(w) && w->isVisible();
    }
    return n;
}

// An object given to deleteLater goes only when its deferred event is delivered. The tests run
// straight on without returning to an event loop, so this delivers those events at once, whatever
// their receiver.
void Flush() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// How many pixels of `image` inside `rect` have exactly this colour.
int Count(const QImage& image, const QRect& rect, QColor colour) {
    int n = 0;
    // bottom() and right() are the last row and column inside the rectangle, hence <=. The callers
    // pass widget geometry as image pixels, which fits only while a grab has one pixel for each
    // logical one.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            n += image.pixelColor(x, y) == colour;
        }
    }
    return n;
}

// The contrast of the text inside `rect` against its ground: the commonest colour there is the
// ground, the pixel that stands out most from it is a glyph's core.
double TextContrast(const QImage& image, const QRect& rect) {
    QHash<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    QRgb ground = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // On a tie the colour met first stays, and a hash has no fixed order, so the ground must
        // clearly outnumber the other colours in the area.
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    }
    // 1 is the ratio of a colour with itself: an area in one flat colour, such as a label whose
    // text has vanished into its ground, ends at 1 and misses the callers' limits.
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        best = std::max(best, ContrastRatio(QColor(ground), QColor(it.key())));
    }
    return best;
}

// A palette from the colours that matter here; the rest as in the standard one.
QPalette Scheme(QColor window, QColor windowText, QColor base, QColor text, QColor highlight,
                QColor highlightedText) {
    QPalette p = QApplication::style()->standardPalette();
    // setColor without a colour group sets the active, inactive and disabled groups alike, so the
    // colours hold whether or not the dialog is the active window.
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, windowText);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, highlightedText);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, windowText);
    return p;
}

// Does nothing unless QUILLET_SHOT_DIR is set, so a normal run leaves no pictures behind. The
// image format follows from the suffix of the name.
void SaveShot(const QImage& image, const char* name) {
    const QString dir = qEnvironmentVariable("QUILLET_SHOT_DIR");
    if (!dir.isEmpty()) {
        image.save(dir + QLatin1Char('/') + QLatin1String(name));
    }
}

} // namespace

// Drives the About dialog through the bar's menu actions. The rig loads the dialog hidden as it is
// built; mnuAbout then shows the credits, and mnuUS lays the statistics frame over them. Loaded()
// gives the present dialog or null, so after a close the pointer has to be fetched again.
class TestAbout final : public QObject {
    Q_OBJECT
private slots:
    void isLoadedHiddenAtStart() {
        DesktopRig r;
        r.Load();
        About* a = r.desktop->about().Loaded();
        QVERIFY(a);
        QVERIFY(!a->isVisible());
        // The topmost mark is already set while the dialog is hidden, so it is in place before the
        // first showing.
        QVERIFY(r.rig.stacking.IsTopmost(a));
        QCOMPARE(AboutWindows(), 0);
    }

    void isLaidOutInTwips() {
        DesktopRig r;
        r.bar().mnuAbout->trigger();
        About* a = r.desktop->about().Loaded();
        // At 15 twips to the pixel this is 210 x 257, the size the centring below starts from: x
        // is (1024 - 210) / 2 = 407 and y is (768 - 257) / 2 = 255 in whole numbers.
        QCOMPARE(a->size(), TwipsToPx(QRect(0, 0, 3150, 3855)).size());
        QCOMPARE(a->Picture1->geometry(), TwipsToPx(QRect(0, 0, 3135, 3855)));
        QVERIFY(!a->windowFlags().testFlag(Qt::WindowTitleHint));
        QVERIFY(!a->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        // Centred on the 1024 x 768 screen.
        QCOMPARE(a->pos(), QPoint((1024 - 210) / 2, (768 - 257) / 2));
        // Top left corners in twips. From Label2 to Label7 the lines of the credits follow each
        // other every 240 twips, or 16 pixels.
        const QList<std::pair<QWidget*, QPoint>> at = {
            {a->Label1[1], {600, 120}}, {a->Label1[0], {1080, 120}}, {a->Label2, {720, 480}},
            {a->Label3, {720, 720}},    {a->Label4, {720, 960}},     {a->Label5, {720, 1200}},
            {a->Label12, {720, 1440}},  {a->Label13, {720, 1680}},   {a->Label7, {720, 1920}},
            {a->Command1, {720, 2880}}, {a->Label6, {240, 3360}},
        };
        for (const auto& [w, twips] : at) {
            // QSize() is an invalid size, which does no harm here because only the converted
            // corner is used.
            QCOMPARE(w->pos(), TwipsToPx(QRect(twips, QSize())).topLeft());
        }
        QCOMPARE(a->Command1->size(), TwipsToPx(QRect(0, 0, 1575, 375)).size());
        QCOMPARE(a->Command1->text(), QStringLiteral("Close"));
        QVERIFY(a->Command1->isDefault());
        QCOMPARE(a->Label6->size(), TwipsToPx(QRect(0, 0, 2580, 435)).size());
        // The closing line names the licence, whole, within its two lines.
        QVERIFY(a->Label6->text().contains(QLatin1String("GNU GPL 3 or later")));
        // heightForWidth tells how high the wrapped text grows at the label's width. More than the
        // 29 pixels that 435 twips give would cut it off; the message then shows the height
        // needed.
        QVERIFY2(a->Label6->heightForWidth(a->Label6->width()) <= a->Label6->height(),
                 qPrintable(QString::number(a->Label6->heightForWidth(a->Label6->width()))));
        // Index 1 is the left part of the logo (600 twips) and index 0 the right one (1080), so
        // the text reads in the order 1, 0.
        QCOMPARE(a->Label1[1]->text() + a->Label1[0]->text(), QStringLiteral("Quillet v1.0"));
        // The two parts of the logo meet without overlapping.
        QVERIFY(a->Label1[1]->geometry().right() < a->Label1[0]->x());
        // isHidden asks about the frame's own state; !isVisible would also hold for a frame that
        // is merely inside a hidden dialog.
        QVERIFY(a->frm->isHidden());
    }

    void linksAreBoldUnderlinedBlueWithTheHand() {
        DesktopRig r;
        About* a = &r.desktop->about().Load();
        const QPixmap hand = Artwork::HandCursor().pixmap();
        for (LinkLabel* l : {a->Label3, a->Label5, a->Label13, a->Label7}) {
            QVERIFY(l->font().bold());
            QVERIFY(l->font().underline());
            QCOMPARE(l->palette().color(QPalette::WindowText), QColor(0, 0, 255));
            // BitmapCursor is the shape of any cursor made from a pixmap, so it takes the hot spot
            // and the picture below to tell that this one is the hand.
            QCOMPARE(l->cursor().shape(), Qt::BitmapCursor);
            QCOMPARE(l->cursor().hotSpot(), QPoint(12, 1));
            QCOMPARE(l->cursor().pixmap().toImage(), hand.toImage());
        }
        QVERIFY(!a->Label2->font().bold());
    }

    void clickingALinkOpensItsTarget_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("ends");
        QTest::newRow("programmer") << "Label3"
                                    << "mailto"
                                    << "subject=Quillet%20v1.0";
        QTest::newRow("home page") << "Label5"
                                   << "file"
                                   << "/doc/quillet/README.md";
        QTest::newRow("thanks") << "Label13"
                                << "file"
                                << "/doc/quillet/THANKS.md";
        QTest::newRow("friend") << "Label7"
                                << "mailto"
                                << "subject=A%20note%20from%20Quillet";
    }
    void clickingALinkOpensItsTarget() {
        QFETCH(QString, label);
        QFETCH(QString, scheme);
        QFETCH(QString, ends);
        DesktopRig r;
        r.bar().mnuAbout->trigger();
        // findChild goes by object name, so each link's object name must equal the member name
        // given in the data rows.
        auto* l = r.desktop->about().Loaded()->findChild<LinkLabel*>(label);
        QVERIFY(l);
        // The right button comes first and must open nothing; the single entry after the left
        // click then belongs to that click alone.
        QTest::mouseClick(l, Qt::RightButton);
        QVERIFY(r.links.opened.isEmpty());
        QTest::mouseClick(l, Qt::LeftButton);
        QCOMPARE(r.links.opened.size(), 1);
        const QUrl url = r.links.opened.first();
        QCOMPARE(url.scheme(), scheme);
        // Only the tail is compared, so the folder above "/doc" is left open. FullyEncoded keeps a
        // blank as %20, the way the rows are written.
        QVERIFY2(url.toString(QUrl::FullyEncoded).endsWith(ends), qPrintable(url.toString()));
        QVERIFY(url.isValid());
    }

    void aboutMeTwiceShowsOneDialog() {
        DesktopRig r;
        r.bar().mnuAbout->trigger();
        About* first = r.desktop->about().Loaded();
        r.bar().mnuAbout->trigger();
        // The equal pointer shows that the dialog was used again, the count that no second one
        // stands beside it.
        QCOMPARE(r.desktop->about().Loaded(), first);
        QCOMPARE(AboutWindows(), 1);
    }

    void enterClosesAndTheNextShowingStartsAfresh() {
        DesktopRig r;
        r.Load();
        r.bar().mnuUS->trigger();
        // A QPointer turns null when its object is destroyed, which lets the test tell closing
        // from deletion further down.
        QPointer<About> first = r.desktop->about().Loaded();
        QVERIFY(first->frm->isVisible());
        // "About Me" while the statistics are on display leaves them there.
        r.bar().mnuAbout->trigger();
        QVERIFY(first->frm->isVisible());
        // The key event goes to the button itself, so the test does not depend on which window has
        // the keyboard focus.
        QTest::keyClick(first->Command1, Qt::Key_Return);
        QVERIFY(!first->isVisible());
        // The dialog is given up at once, while the object itself lives on until Flush delivers
        // its deferred deletion.
        QVERIFY(!r.desktop->about().Loaded());
        Flush();
        QVERIFY(first.isNull());

        r.bar().mnuAbout->trigger();
        About* second = r.desktop->about().Loaded();
        QVERIFY(second && second->isVisible());
        // Frame and texts are back in their first state because this is a new object; a dialog
        // merely hidden and shown again would still carry the statistics.
        QVERIFY(second->frm->isHidden());
        QVERIFY(second->days->text().isEmpty());
        QVERIFY(r.rig.stacking.IsTopmost(second));
    }

    void looksAsDesigned() {
        DesktopRig r;
        r.Load();
        r.bar().mnuAbout->trigger();
        About* a = r.desktop->about().Loaded();
        // RGB32 has no transparency, so a pixel's colour can be compared exactly with an opaque
        // QColor.
        const QImage credits = a->grab().toImage().convertToFormat(QImage::Format_RGB32);
        SaveShot(credits, "about.png");
        QVERIFY(Count(credits, a->Label1[1]->geometry(), QColor(0, 0, 255)) > 20);
        QVERIFY(Count(credits, a->Label1[0]->geometry(), QColor(255, 0, 0)) > 40);
        QVERIFY(Count(credits, a->Label5->geometry(), QColor(0, 0, 255)) > 20);
        // This point is bare ground: x = 4 is left of every label, the leftmost of which starts at
        // 240 twips, or 16 pixels.
        QCOMPARE(credits.pixelColor(4, 250), QColor(Qt::white));

        r.uptime.ms = 3 * 3600000 + 5 * 60000;
        r.bar().mnuUS->trigger();
        const QImage stats = a->grab().toImage().convertToFormat(QImage::Format_RGB32);
        SaveShot(stats, "statistics.png");
        // The lines are placed relative to the frame but the grab is of the whole dialog, so the
        // frame's position is added. The line at 720 twips is 48 pixels below the frame's top.
        const QPoint frame = a->frm->pos();
        for (int y : {720, 1200, 1680}) {
            QCOMPARE(stats.pixelColor(frame + QPoint(100, TwipsToPx(y))), QColor(Qt::black));
        }
        // The frame covers the credits.
        QCOMPARE(Count(stats, a->Label5->geometry(), QColor(0, 0, 255)), 0);
    }

    // Every label of the dialog and of its statistics frame keeps its contrast, and the logo
    // and the links, whose colours are fixed, keep a ground they read on.
    void everyTextReadsUnderAnyPalette_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("standard") << QApplication::style()->standardPalette();
        QTest::newRow("qt6ct darker")
            << Scheme(QColor(0x22, 0x20, 0x20), Qt::white, QColor(0x3d, 0x3d, 0x3d), Qt::white,
                      QColor(0x12, 0x60, 0x8a), QColor(0xf9, 0xf9, 0xf9));
        // Window and Base are far apart here, so a label that took its text from one pair and its
        // ground from the other would lose its contrast: black Text on this Window, say.
        QTest::newRow("dark window, white fields")
            << Scheme(QColor(0x2b, 0x2b, 0x2b), QColor(0xee, 0xee, 0xee), Qt::white, Qt::black,
                      QColor(0x30, 0x8c, 0xc6), Qt::white);
        // HighlightedText is black here, while the two schemes above have it white or nearly so.
        QTest::newRow("black highlighted text") << Scheme(
            QColor(0xf0, 0xf0, 0xf0), Qt::black, Qt::white, Qt::black, Qt::yellow, Qt::black);
    }
    void everyTextReadsUnderAnyPalette() {
        QFETCH(QPalette, palette);
        const QPalette before = QApplication::palette();
        QApplication::setPalette(palette);
        {
            // The palette is set before the rig is built, so the dialog is made under it. The
            // block ends the rig before the old palette returns.
            DesktopRig r;
            r.Load();
            r.bar().mnuAbout->trigger();
            About* a = r.desktop->about().Loaded();
            const QImage credits = a->grab().toImage().convertToFormat(QImage::Format_RGB32);
            for (QLabel* l : {a->Label2, a->Label4, a->Label12, a->Label6}) {
                QVERIFY2(TextContrast(credits, l->geometry()) >= 4.5, qPrintable(l->objectName()));
            }
            for (QLabel* l : {static_cast<QLabel*>(a->Label3), static_cast<QLabel*>(a->Label5)}) {
                QVERIFY2(TextContrast(credits, l->geometry()) >= 4.5, qPrintable(l->objectName()));
            }
            // By the usual luminance formula pure red on white comes to about 4.0, which clears
            // 3.0 but not 4.5.
            QVERIFY(TextContrast(credits, a->Label1[0]->geometry()) >= 3.0);

            r.bar().mnuUS->trigger();
            const QImage stats = a->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QPoint frame = a->frm->pos();
            for (QLabel* l : {a->days, a->times, a->hm}) {
                // These labels are children of the frame, so their geometry is shifted by its
                // position to match the grab of the dialog.
                QVERIFY2(TextContrast(stats, l->geometry().translated(frame)) >= 4.5,
                         qPrintable(l->objectName()));
            }
            // The lines between the labels stand out from the frame's ground as well.
            const QColor ground = stats.pixelColor(frame + QPoint(100, TwipsToPx(960)));
            for (int y : {720, 1200, 1680}) {
                const QColor line = stats.pixelColor(frame + QPoint(100, TwipsToPx(y)));
                QVERIFY2(ContrastRatio(line, ground) >= 4.5, qPrintable(QString::number(y)));
            }
        }
        // The palette belongs to the whole application and would otherwise carry over into the
        // next row.
        QApplication::setPalette(before);
    }
};

// The Q_OBJECT class stands in a .cpp file, so the code moc generates for it is included after it.
QTEST_MAIN(TestAbout)
#include "tst_about.moc"
