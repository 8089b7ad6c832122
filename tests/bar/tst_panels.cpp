// SPDX-License-Identifier: GPL-3.0-or-later
#include "bar/artwork.h"
#include "store/notekeys.h"
#include "support/barrig.h"
#include "support/lockednote.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

using namespace quillet;
using quillet::test::BarRig;
using quillet::test::SeedLockedNote;

namespace {

// True when every pixel of `canvas` outside `except` has colour `c`.
bool AllPixelsAre(const QImage& canvas, const QColor& c, const QRect& except = {}) {
    // The default `except` is an empty rectangle that contains no point, so every pixel is then
    // checked. A canvas without pixels gives true, so a caller has to know that something was
    // drawn on it.
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (!except.contains(x, y) && canvas.pixelColor(x, y) != c) {
                return false;
            }
        }
    }
    return true;
}

// The match is exact: a smoothed glyph counts only if at least one of its pixels has the full text
// colour. An empty canvas gives false.
bool HasPixel(const QImage& canvas, const QColor& c) {
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (canvas.pixelColor(x, y) == c) {
                return true;
            }
        }
    }
    return false;
}

// QImage treats images of different formats as unequal, so the cut is brought to RGB32, as callers
// do with the picture they compare it to. Parts of the cut outside the canvas come out as zero
// pixels, so a picture running over the edge does not match by accident.
QImage Region(const QImage& canvas, int x, int y, const QImage& like) {
    return canvas.copy(x, y, like.width(), like.height()).convertToFormat(QImage::Format_RGB32);
}

// The note panels on the strip (not the template), counted without asking the bar (which would
// build every one).
int PanelsBuilt(Main& bar) {
    // Panels are direct children of `pic_bg`, and the template carries number 0. With 120 notes
    // this stays below 120 after Load() and reaches 120 once CompletePanels() has run.
    const auto panels = bar.pic_bg->findChildren<NotePanel*>(Qt::FindDirectChildrenOnly);
    return int(std::count_if(panels.cbegin(), panels.cend(),
                             [](const NotePanel* p) { return p->Number() > 0; }));
}

// Notes count from 1, as their panels do. The texts suit the caption limit: "note 9" has six
// characters and shows whole, while "note 10" has seven and shows as "note 1...".
void SeedNotes(SettingsStore& s, int count) {
    for (int n = 1; n <= count; ++n) {
        s.WriteValue(kNotes, NoteKey(n), QStringLiteral("note %1").arg(n));
    }
}

} // namespace

// Tests that need a bar make their own BarRig, fill its store and then call Load(), which builds
// the panels from what is stored by then. Panel 0 is the hidden template, so PanelCount() is one
// more than the number of notes. Geometry is in twips, 15 to the pixel, while canvas coordinates
// are pixels. Slots ending in `_data` supply the rows for the test of the same name.
class TestPanels final : public QObject {
    Q_OBJECT
private slots:
    // A text of up to six characters is its own caption; from the seventh on, the first six are
    // kept and three dots follow.
    void shortCaption_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::newRow("seven characters") << "Dentist"
                                          << "Dentis...";
        QTest::newRow("six characters") << "Dinner"
                                        << "Dinner";
        QTest::newRow("empty") << ""
                               << "";
        // The two halves of a line break count separately: a, b, CR, LF, c, d make six, so this
        // text stays whole and one more letter cuts it. When the sixth place falls between CR and
        // LF, as in "abcde\r\nf" below, the LF is kept as well.
        QTest::newRow("line break counts") << "ab\r\ncd"
                                           << "ab\r\ncd";
        QTest::newRow("line break, seven") << "ab\r\ncde"
                                           << "ab\r\ncd...";
        // Characters as a reader counts them: never half of one.
        QTest::newRow("emoji is one character") << u8"abcde\U0001F600" << u8"abcde\U0001F600";
        // This emoji takes two UTF-16 units, so counting QChars would give seven for the row above
        // and cut it. Here it is the seventh character and goes as a whole.
        QTest::newRow("emoji, seventh") << u8"abcdef\U0001F600" << "abcdef...";
        QTest::newRow("seven emoji")
            << u8"\U0001F600\U0001F601\U0001F602\U0001F603\U0001F604\U0001F605\U0001F606"
            << u8"\U0001F600\U0001F601\U0001F602\U0001F603\U0001F604\U0001F605...";
        // Three emoji held together by two joiners are eight UTF-16 units but one character. H, i,
        // space, family, space and a make six, so "ll" is dropped.
        QTest::newRow("family is one character")
            << u8"Hi \U0001F468\u200D\U0001F469\u200D\U0001F467 all"
            << u8"Hi \U0001F468\u200D\U0001F469\u200D\U0001F467 a...";
        // A flag is a pair of regional indicators. Three flags, the space, t and r make six; a cut
        // inside a pair would leave a lone indicator.
        QTest::newRow("flags")
            << u8"\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7\U0001F1EE\U0001F1F9 trip"
            << u8"\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7\U0001F1EE\U0001F1F9 tr...";
        // The combining accent belongs to the e before it: c, a, f, accented e, space and a are
        // the six that stay.
        QTest::newRow("accent typed as a second mark")
            << u8"cafe\u0301 au lait" << u8"cafe\u0301 a...";
        // Twelve code units but six characters, so no dots are added.
        QTest::newRow("six with accents") << u8"e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301"
                                          << u8"e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301";
        // Three jamo form one syllable. The text has 21 units in seven syllables, and the caption
        // keeps 18 units, which is six syllables.
        QTest::newRow("Hangul syllables from jamo")
            << u8"\u1112\u1161\u11AB\u1100\u1173\u11AF\u1112\u1161\u11AB\u1100\u1173\u11AF\u1112"
               u8"\u1161\u11AB\u1100\u1173\u11AF\u1112\u1161\u11AB"
            << u8"\u1112\u1161\u11AB\u1100\u1173\u11AF\u1112\u1161\u11AB\u1100\u1173\u11AF\u1112"
               u8"\u1161\u11AB\u1100\u1173\u11AF...";
        // A line break is never cut in two.
        QTest::newRow("line break across the sixth") << "abcde\r\nf"
                                                     << "abcde\r\n...";
        QTest::newRow("long note") << QString(100000, u'x') << "xxxxxx...";
    }
    void shortCaption() {
        QFETCH(QString, text);
        QFETCH(QString, caption);
        QCOMPARE(ShortCaption(text), caption);
    }

    // One note of each style, as start-up builds them from the store.
    void panelsTakeTheirStylesFromTheStore() {
        BarRig rig;
        SettingsStore& s = rig.store();
        s.WriteValue(kNotes, NoteKey(1), QStringLiteral("Dentist"));
        s.WriteValue(kNotes, NoteKey(2), QStringLiteral("Dinner"));
        SeedLockedNote(s, 3, QStringLiteral("pw"), QStringLiteral("sealed"));
        // The number at the end of the record names the note, not the key it is stored under: this
        // record has key 1 but makes note 2 the reminder, and note 1 stays plain.
        s.WriteValue(kTimes, NoteKey(1), QStringLiteral("12/24/2026 18:30:00, 002"));
        rig.Load();
        Main& bar = rig.bar();
        // Three notes and the template.
        QCOMPARE(bar.PanelCount(), 4);
        const QImage clock = Artwork::Clock().convertToFormat(QImage::Format_RGB32);
        const QImage key = Artwork::Key().convertToFormat(QImage::Format_RGB32);

        NotePanel* plain = bar.Panel(1);
        QCOMPARE(plain->BackColor(), QColor(0, 0, 160));
        QCOMPARE(plain->ForeColor(), QColor(0, 255, 255));
        QCOMPARE(plain->toolTip(), QStringLiteral("Dentis..."));
        QVERIFY(HasPixel(plain->Canvas(), QColor(0, 255, 255)));

        NotePanel* reminder = bar.Panel(2);
        QCOMPARE(reminder->BackColor(), QColor(0, 0, 255));
        QCOMPARE(reminder->ForeColor(), QColor(255, 255, 255));
        QCOMPARE(reminder->toolTip(), QStringLiteral("Dinner"));
        QVERIFY(HasPixel(reminder->Canvas(), Qt::white));
        // The clock sits at x 400 twips (27 px), whole: the caption stays beside it.
        QCOMPARE(reminder->Canvas().pixelColor(44, 12), clock.pixelColor(17, 12));

        NotePanel* locked = bar.Panel(3);
        QCOMPARE(locked->BackColor(), QColor(255, 0, 0));
        // The tooltip of other panels repeats the caption, so a locked note needs this fixed word
        // to keep its text out of sight there too.
        QCOMPARE(locked->toolTip(), QStringLiteral("Locked"));
        // The key starts at pixel column 13. The check after it leaves out just columns 13 to 30
        // and rows 0 to 12, so a stray pixel elsewhere on the panel fails.
        QCOMPARE(Region(locked->Canvas(), 13, 0, key), key);
        // Nothing but the key: not a pixel of the text is drawn.
        QVERIFY(AllPixelsAre(locked->Canvas(), QColor(255, 0, 0), QRect(13, 0, 18, 13)));

        for (int n = 1; n <= 3; ++n) {
            // A panel is 255 twips high and the next starts 305 below its top, which leaves a gap
            // of 50. The tops here are 305, 610 and 915.
            QCOMPARE(bar.Panel(n)->GeometryTwips(), QRect(20, 305 * n, 735, 255));
            QVERIFY(bar.Panel(n)->isVisibleTo(bar.pic_bg));
            QVERIFY(bar.Panel(n)->HasBorder());
        }
        QVERIFY(!bar.Panel(0)->isVisibleTo(bar.pic_bg));
        // This gives 1215 twips. The third panel ends at 915 + 255 = 1170, so 45 twips of strip
        // remain under it.
        QCOMPARE(bar.StripHeight(), 300 + 305 * 3);
        QVERIFY(bar.mnuDelAll->isEnabled());
    }

    // Whatever the caption, the clock shows whole beside it and plain captions end inside the
    // panel after a whole character.
    void captionsStayBesideThePictureAndInsideThePanel_data() {
        // ShortCaption() limits the number of characters, not their width, so six W's and a
        // caption on two lines test the drawing separately from the cut.
        QTest::addColumn<QString>("text");
        QTest::newRow("wide letters") << "WWWWWWWW";
        QTest::newRow("seven letters") << "Dentist";
        QTest::newRow("emoji") << u8"abcde\U0001F600";
        QTest::newRow("two lines") << "MMMM\r\nWWWW";
    }
    void captionsStayBesideThePictureAndInsideThePanel() {
        QFETCH(QString, text);
        BarRig rig;
        // Both notes get the same text. The record below names note 1, so panel 1 has the clock
        // and panel 2 shows the same caption without it.
        rig.store().WriteValue(kNotes, NoteKey(1), text);
        rig.store().WriteValue(kNotes, NoteKey(2), text);
        rig.store().WriteValue(kTimes, NoteKey(1), QStringLiteral("12/24/2026 18:30:00, 001"));
        rig.Load();
        const QImage clock = Artwork::Clock().convertToFormat(QImage::Format_RGB32);
        const QImage reminder = rig.bar().Panel(1)->Canvas();
        QCOMPARE(Region(reminder, 27, 0, clock), clock);
        // Some of the white caption shows left of the clock (smoothed: whitish on blue).
        auto inked = [](const QImage& image, auto channel) {
            // The caller picks a channel that is 0 in the ground and 255 in the text: red for
            // white on blue, green for cyan on dark blue. A value above 160 therefore means a
            // pixel largely covered by a letter, even where smoothing leaves none at full colour.
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (channel(image.pixelColor(x, y)) > 160) {
                        return true;
                    }
                }
            }
            return false;
        };
        // Just the 27 columns before the clock are searched, since light pixels of the picture
        // itself would otherwise pass for caption.
        QVERIFY(inked(reminder.copy(0, 0, 27, 13), [](const QColor& c) { return c.red(); }));
        QCOMPARE(rig.bar().Panel(1)->toolTip(), ShortCaption(text));
        const QImage plain = rig.bar().Panel(2)->Canvas();
        QVERIFY(inked(plain, [](const QColor& c) { return c.green(); }));
        // The last column of the inside is ground: no character runs off the edge.
        const QImage lastColumn = plain.copy(plain.width() - 1, 0, 1, plain.height());
        // The exact ground colour is required, so even the faint smoothed edge of a letter in this
        // column fails.
        QVERIFY(AllPixelsAre(lastColumn, QColor(0, 0, 160)));
    }

    void reminderPanelShowsTheClockPicture() {
        BarRig rig;
        // The note has no text, so the clock has to appear without any caption to go with it.
        rig.store().WriteValue(kNotes, NoteKey(1), QString());
        rig.store().WriteValue(kTimes, NoteKey(1), QStringLiteral("12/24/2026 18:30:00, 001"));
        rig.Load();
        const QImage clock = Artwork::Clock().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(Region(rig.bar().Panel(1)->Canvas(), 27, 0, clock), clock);
    }

    void anEmptiedRecordLeavesThePanelPlain() {
        BarRig rig;
        rig.store().WriteValue(kNotes, NoteKey(1), QStringLiteral("x"));
        // An empty record names no note, and the next one names note 4, which does not exist here.
        // Neither may turn note 1 into a reminder.
        rig.store().WriteValue(kTimes, NoteKey(1), QString());
        rig.store().WriteValue(kTimes, NoteKey(2), QStringLiteral("12/24/2026 18:30:00, 004"));
        rig.Load();
        QCOMPARE(rig.bar().Panel(1)->BackColor(), QColor(0, 0, 160));
    }

    void colourAndBorderOptionsApply() {
        BarRig rig;
        SeedNotes(rig.store(), 2);
        // Colours are stored as decimal text with red in the lowest byte: 0x0000ff is written as
        // "255" and read back as pure red, not blue.
        rig.store().WriteValue(kOptions, QStringLiteral("NBC"), QString::number(0x00ff00));
        rig.store().WriteValue(kOptions, QStringLiteral("NTC"), QString::number(0x0000ff));
        rig.store().WriteValue(kOptions, QStringLiteral("3DBorder"), QStringLiteral("0"));
        rig.Load();
        QCOMPARE(rig.bar().Panel(2)->BackColor(), QColor(0, 255, 0));
        QCOMPARE(rig.bar().Panel(2)->ForeColor(), QColor(255, 0, 0));
        QVERIFY(!rig.bar().Panel(2)->HasBorder());
        QVERIFY(!rig.bar().mnu3D->isChecked());
    }

    // An option that is not a number stops start-up at the first panel that needs it.
    // One option that cannot be read must not hide the notes: it stands for its default.
    void unreadableOptionCountsAsItsDefault_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("NBC words") << "NBC"
                                   << "blue";
        QTest::newRow("NBC empty") << "NBC"
                                   << "";
        // The largest 24-bit colour is 16777215. This value does not fit in 32 bits either, so it
        // must not be wrapped or truncated into some other colour.
        QTest::newRow("NTC beyond 24 bits") << "NTC"
                                            << "99999999999";
        // This one is a number, but not a usable one for the switch, so the border stays on as by
        // default.
        QTest::newRow("3DBorder other number") << "3DBorder"
                                               << "2";
    }
    void unreadableOptionCountsAsItsDefault() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        BarRig rig;
        SeedNotes(rig.store(), 3);
        rig.store().WriteValue(kOptions, key, value);
        // With this option set, start-up finishes by sliding the bar in, so the result of Load()
        // shows that the bad value did not stop it halfway.
        rig.store().WriteValue(kOptions, QStringLiteral("Visible"), QStringLiteral("True"));
        QCOMPARE(rig.Load(), Main::StartEnd::SlidIn);
        QCOMPARE(rig.bar().PanelCount(), 4);
        QVERIFY(rig.bar().mnuDelAll->isEnabled());
        for (int n = 1; n <= 3; ++n) {
            NotePanel* p = rig.bar().Panel(n);
            QCOMPARE(p->BackColor(), QColor(0, 0, 160));
            QCOMPARE(p->ForeColor(), QColor(0, 255, 255));
            QVERIFY(p->HasBorder());
            QCOMPARE(p->toolTip(), QStringLiteral("note %1").arg(n));
        }
        // Nothing is written over what the user (or another program) stored.
        QCOMPARE(rig.store().ReadValue(kOptions, key), value);
    }

    void missingTextGivesAnEmptyCaption() {
        BarRig rig;
        // Note 1 has no value at all, and the stray key is no note's key. The bar still makes
        // panels 1 and 2 beside the template, so numbering has no hole.
        rig.store().WriteValue(kNotes, NoteKey(2), QStringLiteral("second"));
        rig.store().WriteValue(kNotes, QStringLiteral("zzz"), QStringLiteral("stray key"));
        rig.Load();
        QCOMPARE(rig.bar().PanelCount(), 3);
        QCOMPARE(rig.bar().Panel(1)->toolTip(), QString());
        // Not one pixel differs from the ground: neither a placeholder nor the stray value is
        // drawn.
        QVERIFY(AllPixelsAre(rig.bar().Panel(1)->Canvas(), QColor(0, 0, 160)));
    }

    // On a 768-pixel screen `down` sits at 10465 twips: 33 notes fit, 34 need the arrows.
    void scrollButtonsAppearWhenTheStackReachesDown_data() {
        QTest::addColumn<int>("notes");
        QTest::addColumn<bool>("arrows");
        // 33 notes make a strip of 300 + 305 * 33 = 10365 twips, which ends above 10465. With 34
        // it is 10670 and runs under `down`.
        QTest::newRow("33 notes") << 33 << false;
        QTest::newRow("34 notes") << 34 << true;
    }
    void scrollButtonsAppearWhenTheStackReachesDown() {
        QFETCH(int, notes);
        QFETCH(bool, arrows);
        BarRig rig;
        SeedNotes(rig.store(), notes);
        rig.Load();
        Main& bar = rig.bar();
        QCOMPARE(bar.down->property("topTwips").toInt(), 10465);
        QCOMPARE(bar.StripHeight(), 300 + 305 * notes);
        // The bar itself has not been shown, so isVisible() would be false for both arrows in
        // either case; isVisibleTo() asks whether they would show together with the bar.
        QCOMPARE(bar.up->isVisibleTo(&bar), arrows);
        QCOMPARE(bar.down->isVisibleTo(&bar), arrows);
    }

    void removingPanelsUntilTheyFitResetsTheStrip() {
        BarRig rig;
        SeedNotes(rig.store(), 35);
        rig.Load();
        Main& bar = rig.bar();
        // Any offset other than 0 will do; it stands for a strip the user has scrolled.
        bar.SetStripTop(-1234);
        bar.RemoveLastPanel();
        // 34 notes still make 10670 twips, more than the 10465 at which `down` starts, so the
        // scrolled position is kept.
        QCOMPARE(bar.StripTop(), -1234);
        QVERIFY(bar.down->isVisibleTo(&bar));
        bar.RemoveLastPanel(); // 33 notes: the strip is now shorter than the top of `down`
        QCOMPARE(bar.StripHeight(), 300 + 305 * 33);
        // The arrows go at this point, so a strip left at -1234 would have its first panels out of
        // sight with no arrow to bring them back.
        QCOMPARE(bar.StripTop(), 0);
        QVERIFY(!bar.up->isVisibleTo(&bar));
        QVERIFY(!bar.down->isVisibleTo(&bar));
    }

    void repaintFollowsTheStore() {
        BarRig rig;
        SeedNotes(rig.store(), 1);
        rig.Load();
        Main& bar = rig.bar();
        // A value in the options under the note's own key marks the note as locked. The store is
        // changed directly here, and the panel follows when RepaintPanel() reads it again.
        rig.store().WriteValue(kOptions, NoteKey(1), QStringLiteral("v"));
        QVERIFY(bar.RepaintPanel(1));
        QCOMPARE(bar.Panel(1)->toolTip(), QStringLiteral("Locked"));
        // Without the mark the note is plain again, and the same repaint has to replace caption,
        // tooltip and colour together.
        rig.store().DeleteKey(kOptions, NoteKey(1));
        rig.store().WriteValue(kNotes, NoteKey(1), QStringLiteral("changed text"));
        QVERIFY(bar.RepaintPanel(1));
        QCOMPARE(bar.Panel(1)->toolTip(), QStringLiteral("change..."));
        QCOMPARE(bar.Panel(1)->BackColor(), QColor(0, 0, 160));
        // The template and a number past the last note are refused with false instead of being
        // painted.
        QVERIFY(!bar.RepaintPanel(0));
        QVERIFY(!bar.RepaintPanel(2));
    }

    // The program reads its own pictures itself; they come out as QImage reads them.
    void ownPicturesReadAsQImageReadsThem_data() {
        QTest::addColumn<QString>("path");
        // Six pictures in two sizes, and the icon after them, give 13 rows. Each path serves as
        // its row's name, so a failure tells which picture it was.
        for (const char* name : {"tile", "clock", "key", "arrow_up", "arrow_down", "hand"}) {
            for (const char* size : {"", "@2x"}) {
                const QString path =
                    QStringLiteral(":/%1%2.png").arg(QLatin1String(name), QLatin1String(size));
                QTest::newRow(qPrintable(path)) << path;
            }
        }
        QTest::newRow("icon") << QStringLiteral(":/icons/hicolor/256x256/apps/quillet.png");
    }
    void ownPicturesReadAsQImageReadsThem() {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The reader gets the bare bytes, not the path, so it cannot take anything from the file
        // name as QImage does below.
        const auto read = Artwork::ReadPlainPng(file.readAll());
        QVERIFY(read);
        QImage expected(path);
        // QImage takes a ratio of 2 from an "@2x" name; the program sets the ratio itself.
        expected.setDevicePixelRatio(1.0);
        QCOMPARE(read->format(), expected.format());
        QCOMPARE(*read, expected);
    }

    // Any other file is left to QImage: a filtered row, an interlaced or a palette picture, a
    // chunk the reader does not know that it would have to, a cut file, no PNG at all.
    void otherFilesAreLeftToQImage() {
        QImage picture(5, 3, QImage::Format_RGB32);
        picture.fill(QColor(10, 200, 30));
        QByteArray written;
        QBuffer buffer(&written);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, "PNG")); // Qt's writer filters its rows
        QVERIFY(!Artwork::ReadPlainPng(written));
        QFile file(QStringLiteral(":/clock.png"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray own = file.readAll();
        // A PNG ends with a 12-byte closing chunk, so taking off 20 bytes removes that chunk and
        // the last 8 bytes of the one before it.
        QVERIFY(!Artwork::ReadPlainPng(own.left(own.size() - 20)));
        QByteArray interlaced = own;
        // The signature takes 8 bytes and the header chunk's length and type another 8. Byte 12 of
        // the header data, byte 28 of the file, is the interlace method, and 1 means interlaced.
        interlaced[8 + 8 + 12] = 1;
        QVERIFY(!Artwork::ReadPlainPng(interlaced));
        QByteArray palette = own;
        // Byte 9 of the header data, byte 25 of the file, is the colour type, and 3 means a
        // palette.
        palette[8 + 8 + 9] = 3;
        QVERIFY(!Artwork::ReadPlainPng(palette));
        QVERIFY(!Artwork::ReadPlainPng(QByteArray("GIF89a")));
        QVERIFY(!Artwork::ReadPlainPng(QByteArray()));
    }

    // Start-up makes the panels a screen can show; the rest wait for the first paint. The bar
    // looks the same either way.
    void theFirstScreenfulIsTheWholeFirstPicture() {
        BarRig rig;
        SeedNotes(rig.store(), 120);
        rig.Load();
        Main& bar = rig.bar();
        const int built = PanelsBuilt(bar);
        // At 10780 twips of height and 305 per panel the quotient is 35, so at least 36 panels
        // must exist: one more than fit whole, to cover a panel cut by the bottom edge. Fewer than
        // 120 shows that some were left for later.
        QVERIFY2(built > bar.MainpicHeight() / bar.PanelStep() && built < 120,
                 qPrintable(QString::number(built)));
        bar.show();
        const QImage before = bar.grab().toImage();
        bar.CompletePanels();
        // PanelCount() would build the missing panels itself and so hide a CompletePanels() that
        // did nothing.
        QCOMPARE(PanelsBuilt(bar), 120);
        // The panels added in between lie below the visible part, so the two pictures must agree
        // to the pixel.
        QCOMPARE(bar.grab().toImage(), before);
    }

    // Whatever looks at the panels or the strip before then sees all of them, in their order.
    void whateverAsksSeesEveryPanel() {
        // Each entry is one way of reaching the panels or the strip without calling
        // CompletePanels() first. A failed check inside an entry leaves just that function; the
        // loop below still goes on to examine the panels.
        const std::vector<std::pair<const char*, std::function<void(Main&)>>> asks = {
            {"count", [](Main& bar) { QCOMPARE(bar.PanelCount(), 121); }},
            {"last panel", [](Main& bar) { QVERIFY(bar.Panel(120)); }},
            {"strip", [](Main& bar) { QVERIFY(bar.StripHeight() > 120 * bar.PanelStep()); }},
            {"a new panel", [](Main& bar) { QCOMPARE(bar.AddPanel()->Number(), 121); }},
            {"the 3D switch", [](Main& bar) { bar.mnu3D->trigger(); }},
            {"the down arrow",
             [](Main& bar) {
                 QTest::mousePress(bar.down, Qt::LeftButton);
                 QTest::mouseRelease(bar.down, Qt::LeftButton);
             }},
        };
        for (const auto& [what, ask] : asks) {
            // Panels stay built once made, so each entry needs a fresh bar to start from an
            // unfinished stack.
            BarRig rig;
            SeedNotes(rig.store(), 120);
            // The record names a note near the end of the stack, so its colour shows that panels
            // down there take their style from the store too.
            rig.store().WriteValue(kTimes, NoteKey(1), QStringLiteral("12/24/2099 18:30:00, 117"));
            rig.Load();
            Main& bar = rig.bar();
            // Were all panels built already, the entry would prove nothing.
            QVERIFY2(PanelsBuilt(bar) < 120, what);
            ask(bar);
            // Adding a panel brings the number to 121, hence "at least".
            QVERIFY2(PanelsBuilt(bar) >= 120, what);
            // The loop starts at 2 because each panel is measured against the one above it; panel
            // 1 would be compared with the template.
            for (int n = 2; n <= 120; ++n) {
                NotePanel* p = bar.Panel(n);
                QCOMPARE(p->Number(), n);
                QCOMPARE(p->GeometryTwips().y(),
                         bar.Panel(n - 1)->GeometryTwips().y() + bar.PanelStep());
                QCOMPARE(p->toolTip(), ShortCaption(QStringLiteral("note %1").arg(n)));
                // Equality of two conditions covers both directions: note 117 must have the
                // reminder colour and the others must not.
                QCOMPARE(p->BackColor() == kReminderBack, n == 117);
            }
        }
    }

    // The strip of a thousand notes is taller than 32767 twips; tiles must reach its bottom.
    void tilesCoverATallStrip() {
        BarRig rig;
        // 120 notes are enough: 300 + 305 * 120 = 36900 twips, already past 32767.
        SeedNotes(rig.store(), 120);
        rig.Load();
        rig.bar().show();
        // Asking for the panels builds those start-up left for later, and papers the strip anew.
        QCOMPARE(rig.bar().PanelCount(), 121);
        const QImage canvas = rig.bar().pic_bg->Canvas();
        // The tile is narrowed to the strip's width and to its 37 rows, so that it can be compared
        // whole with a piece of the canvas.
        const QImage tile = Artwork::BackgroundTile()
                                .convertToFormat(QImage::Format_RGB32)
                                .copy(0, 0, canvas.width(), 37);
        // Rounds down to the top of the last tile. A canvas of 2460 rows holds 66 full tiles, so
        // the last one starts at row 2442, or 36630 twips.
        const int lastTileTop = (canvas.height() / tile.height()) * tile.height();
        QVERIFY(lastTileTop * 15 > 32767);
        // The strip's bottom may cut this tile short, so its first pixel is compared here and the
        // tile above it is compared in full.
        QCOMPARE(canvas.pixelColor(0, lastTileTop), tile.pixelColor(0, 0));
        const int y = lastTileTop - tile.height();
        QCOMPARE(Region(canvas, 0, y, tile), tile);
    }
};

// The test class is declared in this source file rather than in a header, so the moc output has to
// be included after it for its slots to be found.
QTEST_MAIN(TestPanels)
#include "tst_panels.moc"
