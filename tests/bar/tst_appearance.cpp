// SPDX-License-Identifier: GPL-3.0-or-later
#include "bar/artwork.h"
#include "store/notekeys.h"
#include "support/barrig.h"
#include "support/lockednote.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QtTest>

using namespace quillet;
using quillet::test::BarRig;
using quillet::test::SeedLockedNote;

namespace {

const QString kFilter = QStringLiteral(
    "Pictures (*.bmp; *.jpg; *.jpeg; *.gif; *.png)|*.bmp; *.jpg; *.jpeg; *.gif; *.png");

// A 100 x 100 picture: green with a red top-left pixel, so that each tile's corner shows.
QString WritePicture(const QTemporaryDir& dir, const QString& name) {
    QImage picture(100, 100, QImage::Format_RGB32);
    // The fill has to come before the red pixel, or it would paint over it.
    picture.fill(QColor(0, 200, 0));
    picture.setPixelColor(0, 0, QColor(255, 0, 0));
    const QString path = dir.filePath(name);
    // The format is named outright, so the bytes are BMP whatever the file is called. BMP keeps
    // colours exactly, which the pixel comparisons rely on.
    picture.save(path, "BMP");
    return path;
}

// Tells whether a whole tile, or as much of it as fits, starts at pixel x, y. The compared area is
// cut at the canvas edge: on a strip 49 pixels wide, a tile 56 wide is compared over its first 49
// columns. The point must lie inside the canvas.
bool IsTile(const QImage& canvas, int x, int y) {
    // Two QImages of different formats never compare equal, so both sides are brought to RGB32
    // first.
    const QImage tile = Artwork::BackgroundTile().convertToFormat(QImage::Format_RGB32);
    const int w = qMin(tile.width(), canvas.width() - x);
    const int h = qMin(tile.height(), canvas.height() - y);
    return canvas.copy(x, y, w, h).convertToFormat(QImage::Format_RGB32) == tile.copy(0, 0, w, h);
}

// Looks at each pixel and stops at the first that differs, so a single leftover tile pixel fails
// the check. An empty canvas counts as one colour.
bool AllOneColour(const QImage& canvas, const QColor& c) {
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (canvas.pixelColor(x, y) != c) {
                return false;
            }
        }
    }
    return true;
}

QString Read(BarRig& rig, const char* key) {
    return rig.store().ReadValue(kOptions, QString::fromLatin1(key), QStringLiteral("<none>"));
}

// Notes 1 plain, 2 with a reminder, 3 locked.
void LoadThreeStyles(BarRig& rig) {
    SettingsStore& s = rig.store();
    s.WriteValue(kNotes, NoteKey(1), QStringLiteral("Dentist"));
    s.WriteValue(kNotes, NoteKey(2), QStringLiteral("Dinner"));
    SeedLockedNote(s, 3, QStringLiteral("pw"), QStringLiteral("secret"));
    // The key is the number of the reminder and the text after the comma names the note: reminder
    // 1 belongs to note 2, so it is panel 2 that gets the reminder style.
    s.WriteValue(kTimes, NoteKey(1), QStringLiteral("12/24/2026 18:30:00, 002"));
    // Comes last, because the panels are built from what the store holds at this moment.
    rig.Load();
}

} // namespace

class TestAppearance final : public QObject {
    Q_OBJECT
private slots:
    void aFreshStoreShowsTheBuiltInTile() {
        BarRig rig;
        rig.Load();
        // Called directly, so the canvases are filled without the window being shown or a paint
        // event arriving.
        rig.bar().Form_Paint();
        QVERIFY(IsTile(rig.bar().mainpic->Canvas(), 0, 0));
        // The tile is 56 x 37, so the next one along the diagonal begins at this point; a match
        // here shows that it repeats both across and down.
        QVERIFY(IsTile(rig.bar().mainpic->Canvas(), 56, 37));
        QVERIFY(IsTile(rig.bar().pic_bg->Canvas(), 0, 0));
        QCOMPARE(rig.bar().img->size(), QSize(56, 37));
    }

    // A 100 x 100 picture (1500 twips) on a strip 735 wide and 3000 high: x 0, y 0, 1500, 3000.
    void aWallpaperIsTiledAndRemembered() {
        QTemporaryDir dir;
        BarRig rig;
        // A bar colour is stored first so that its removal by the wallpaper command can be seen
        // below.
        rig.store().WriteValue(kOptions, QStringLiteral("BC"), QStringLiteral("255"));
        rig.Load();
        Main& bar = rig.bar();
        // At 15 twips to the pixel, 3000 twips are 200 pixels, room for exactly two rows of the
        // picture; the width of 735 gives 49 pixels, less than one column.
        bar.SetStripHeight(3000);
        rig.dialogs.files << WritePicture(dir, QStringLiteral("wall.bmp"));
        bar.mnuWP->trigger();
        QCOMPARE(rig.dialogs.filters, QStringList{kFilter});
        QCOMPARE(Read(rig, "BG"), dir.filePath(QStringLiteral("wall.bmp")));
        QCOMPARE(Read(rig, "BC"), QStringLiteral("<none>"));
        QCOMPARE(bar.img->size(), QSize(100, 100));
        // No Form_Paint() before this: the command itself has to have repainted the strip.
        const QImage& strip = bar.pic_bg->Canvas();
        QCOMPARE(strip.size(), QSize(49, 200));
        // Red marks where a tile begins: rows 0 and 100. The green neighbours at row 99 and column
        // 1 show that the tiles are neither shifted nor stretched.
        QCOMPARE(strip.pixelColor(0, 0), QColor(255, 0, 0));
        QCOMPARE(strip.pixelColor(0, 100), QColor(255, 0, 0));
        QCOMPARE(strip.pixelColor(0, 99), QColor(0, 200, 0));
        QCOMPARE(strip.pixelColor(1, 100), QColor(0, 200, 0));
        // Row 700 is where the eighth tile starts, close to the lower end of the main canvas, so
        // the tiling has to reach down that far.
        QCOMPARE(bar.mainpic->Canvas().pixelColor(0, 700), QColor(255, 0, 0));
    }

    // The file can vanish or stay with contents that no longer decode; both must end in the
    // built-in tile at the next repaint.
    void aWallpaperWhoseFileWentAwayGivesWayToTheTile_data() {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("deleted") << true;
        QTest::newRow("spoilt") << false;
    }
    void aWallpaperWhoseFileWentAwayGivesWayToTheTile() {
        QFETCH(bool, deleted);
        QTemporaryDir dir;
        BarRig rig;
        rig.Load();
        Main& bar = rig.bar();
        const QString path = WritePicture(dir, QStringLiteral("wall.bmp"));
        rig.dialogs.files << path;
        bar.mnuWP->trigger();
        bar.Form_Paint();
        // Makes sure that the wallpaper was really showing; otherwise the tile checks at the end
        // could pass without it ever having been used.
        QCOMPARE(bar.mainpic->Canvas().pixelColor(0, 0), QColor(255, 0, 0));
        if (deleted) {
            QVERIFY(QFile::remove(path));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Begins with the two letters of a BMP header, so the file looks like a bitmap at
            // first and fails only when it is decoded.
            f.write("BM and then nothing that makes a picture");
        }
        bar.Form_Paint();
        QVERIFY(IsTile(bar.mainpic->Canvas(), 0, 0));
        QVERIFY(IsTile(bar.pic_bg->Canvas(), 0, 0));
    }

    // Repainting often reads a wallpaper file once; a changed file is read again.
    void repaintsDecodeAWallpaperOnce() {
        QTemporaryDir dir;
        BarRig rig;
        rig.Load();
        Main& bar = rig.bar();
        rig.dialogs.files << WritePicture(dir, QStringLiteral("wall.bmp"));
        bar.mnuWP->trigger();
        for (int i = 0; i < 5; ++i) {
            bar.Form_Paint();
        }
        // The count includes the decode made when the wallpaper was chosen: the command and the
        // five repaints after it share that one.
        QCOMPARE(bar.Wallpapers().Decodes(), 1);
    }

    // A file that is not a picture the bar can show is refused with a message: the store, the
    // held picture and the bar stay as they were (a colour chosen before included).
    void anUnreadableWallpaperIsRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        // The three rows fail in different ways: a right signature followed by garbage, contents
        // that do not fit the extension, and no bytes at all.
        QTest::newRow("gif of garbage")
            << QByteArray("GIF89a") + QByteArray(100, '\xff') << QStringLiteral("bad.gif");
        QTest::newRow("text named .png") << QByteArray("hello") << QStringLiteral("notes.png");
        QTest::newRow("empty .jpeg") << QByteArray() << QStringLiteral("empty.jpeg");
    }
    void anUnreadableWallpaperIsRefused() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        // Runs once without and once with a stored bar colour, since a refusal must neither add BC
        // nor remove it. The folder and the rig are made anew in each round.
        for (const bool colourBefore : {false, true}) {
            QTemporaryDir dir;
            BarRig rig;
            if (colourBefore) {
                rig.store().WriteValue(kOptions, QStringLiteral("BC"), QStringLiteral("255"));
            }
            rig.Load();
            Main& bar = rig.bar();
            bar.Form_Paint();
            // A copy, not a reference. QImage shares its pixels until one side is painted on, so
            // this one keeps the old picture whatever the command does.
            const QImage before = bar.mainpic->Canvas();
            const QSize held = bar.img->size();
            const QString bad = dir.filePath(name);
            QFile f(bad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
            // Closing writes out the buffered bytes; the command would otherwise read a file that
            // may still be empty.
            f.close();
            rig.dialogs.files << bad;
            bar.mnuWP->trigger();
            QCOMPARE(rig.dialogs.messages.size(), 1);
            // The message opens with the bare file name in quotes, such as "bad.gif", not with the
            // whole path.
            QVERIFY2(rig.dialogs.messages[0].text.startsWith(u'"' + name + u'"'),
                     qPrintable(rig.dialogs.messages[0].text));
            QCOMPARE(rig.dialogs.messages[0].icon, Dialogs::Icon::Stop);
            QCOMPARE(Read(rig, "BG"), QStringLiteral("<none>"));
            QCOMPARE(Read(rig, "BC"),
                     colourBefore ? QStringLiteral("255") : QStringLiteral("<none>"));
            QCOMPARE(bar.img->size(), held);
            QCOMPARE(bar.mainpic->Canvas(), before);
        }
    }

    // What the file dialog lists with the filter the command asks for.
    void theFileDialogOffersEveryPictureFile() {
        QTemporaryDir dir;
        // Already in the order a case-insensitive sort gives, so it can be compared with the
        // listing as it stands. The two names in capitals check that the filter ignores case.
        const QStringList pictures{"a.bmp", "b.jpg", "c.jpeg", "d.gif", "e.png", "F.PNG", "G.JPG"};
        for (const QString& name : pictures + QStringList{"notes.txt", "song.ogg"}) {
            QFile f(dir.filePath(name));
            // Opening for writing is enough to create the file; the dialog goes by names, so the
            // files stay empty.
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        BarRig rig;
        rig.Load();
        // No file is queued, so the command changes nothing and merely leaves its filter in
        // rig.dialogs.
        rig.bar().mnuWP->trigger();
        QCOMPARE(rig.dialogs.filters.size(), 1);
        QFileDialog dialog(nullptr, QString(), dir.path());
        // A native dialog has no Qt list view to look into, so this must be set before the view is
        // searched for.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // The command's filter puts a vertical bar between description and patterns, which is not
        // Qt's form, so it is converted before QFileDialog gets it.
        dialog.setNameFilter(SystemDialogs::ToQtFilter(rig.dialogs.filters[0]));
        auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
        QVERIFY(view);
        dialog.show();
        // Reads the model anew at each call, because the dialog fills its list in the background
        // and QTRY_COMPARE below keeps asking until the names match. Sorting makes the result
        // independent of the view's own order.
        auto listed = [view] {
            QStringList names;
            const QModelIndex root = view->rootIndex();
            for (int r = 0; r < view->model()->rowCount(root); ++r) {
                names << view->model()->index(r, 0, root).data().toString();
            }
            names.sort(Qt::CaseInsensitive);
            return names;
        };
        QTRY_COMPARE(listed(), pictures);
    }

    // PNG and .jpeg files are offered and taken, whatever their names say.
    void aPngWallpaperIsTaken() {
        QTemporaryDir dir;
        BarRig rig;
        rig.Load();
        Main& bar = rig.bar();
        // The size differs from the built-in tile's 56 x 37, and its two sides differ from each
        // other, so the held size proves that this picture was taken with width and height the
        // right way round.
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(QColor(0, 200, 0));
        const QString path = dir.filePath(QStringLiteral("leaf.png"));
        QVERIFY(picture.save(path, "PNG"));
        rig.dialogs.files << path;
        bar.mnuWP->trigger();
        QVERIFY(rig.dialogs.messages.isEmpty());
        QCOMPARE(Read(rig, "BG"), path);
        QCOMPARE(bar.img->size(), QSize(20, 10));
        QCOMPARE(bar.mainpic->Canvas().pixelColor(0, 0), QColor(0, 200, 0));
    }

    void aColourAfterAWallpaperClearsTheTiles() {
        QTemporaryDir dir;
        BarRig rig;
        rig.Load();
        Main& bar = rig.bar();
        rig.dialogs.files << WritePicture(dir, QStringLiteral("wall.bmp"));
        bar.mnuWP->trigger();
        rig.dialogs.colours << QColor(255, 255, 0);
        bar.mnuCBC->trigger();
        // Stored colours have red in the low byte and blue in the high one: yellow (255, 255, 0)
        // becomes 255 + 255 * 256 = 65535, which is 0x00ffff.
        QCOMPARE(Read(rig, "BC"), QString::number(0x00ffff));
        QCOMPARE(Read(rig, "BG"), QStringLiteral("<none>"));
        bar.Form_Paint();
        QVERIFY(AllOneColour(bar.mainpic->Canvas(), QColor(255, 255, 0)));
        QVERIFY(AllOneColour(bar.pic_bg->Canvas(), QColor(255, 255, 0)));

        // Later starts show the colour and no tile either.
        rig.Restart();
        rig.Load();
        // Goes through rig.bar() again, as the reference taken above was made before the restart.
        rig.bar().Form_Paint();
        QVERIFY(AllOneColour(rig.bar().mainpic->Canvas(), QColor(255, 255, 0)));
    }

    // Cancelling a dialog changes no colour, picture or option.
    void cancellingChangesNothing_data() {
        // The texts are the object names of the menu actions; findChild() looks them up, so a row
        // has to match its action's name exactly.
        QTest::addColumn<QString>("item");
        QTest::newRow("wallpaper") << "mnuWP";
        QTest::newRow("bar colour") << "mnuCBC";
        QTest::newRow("note colour") << "mnuNBC";
        QTest::newRow("text colour") << "mnuNTC";
    }
    void cancellingChangesNothing() {
        QFETCH(QString, item);
        BarRig rig;
        LoadThreeStyles(rig);
        Main& bar = rig.bar();
        bar.Form_Paint();
        // The snapshots are taken after a repaint, so that a difference later can only come from
        // the command.
        const QImage mainBefore = bar.mainpic->Canvas();
        const QImage panelBefore = bar.Panel(1)->Canvas();
        // Empties the queue of changes left by loading, so that any pending change at the end must
        // be the command's own.
        rig.store().Commit();
        QFile file(rig.StorePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray storeBefore = file.readAll();
        file.close();
        bar.findChild<QAction*>(item)->trigger();
        // Colour commands raise the first number and the wallpaper command the second, so the sum
        // of 1 shows that exactly one dialog was asked for. A command that did nothing at all
        // would fail here.
        QCOMPARE(rig.dialogs.colourRequests + rig.dialogs.filters.size(), 1);
        QCOMPARE(bar.mainpic->Canvas(), mainBefore);
        QCOMPARE(bar.Panel(1)->Canvas(), panelBefore);
        QVERIFY(!rig.store().HasPendingChanges());
    }

    // Plain panels take the new colour; reminder and locked panels keep their own style.
    void noteColoursRepaintEveryPanel_data() {
        QTest::addColumn<QString>("item");
        QTest::newRow("back colour") << "mnuNBC";
        QTest::newRow("text colour") << "mnuNTC";
    }
    void noteColoursRepaintEveryPanel() {
        QFETCH(QString, item);
        const bool back = item == QLatin1String("mnuNBC");
        BarRig rig;
        LoadThreeStyles(rig);
        Main& bar = rig.bar();
        // Only green is set, so its stored number, 0x008000, is the same whichever end red is on.
        const QColor chosen(0, 128, 0);
        rig.dialogs.colours << chosen;
        bar.findChild<QAction*>(item)->trigger();
        QCOMPARE(Read(rig, back ? "NBC" : "NTC"), QString::number(0x008000));
        // The other colour must stay out of the store; the command may use its default for
        // painting but not write it.
        QCOMPARE(Read(rig, back ? "NTC" : "NBC"), QStringLiteral("<none>"));
        NotePanel* plain = bar.Panel(1);
        // The colour that was not chosen shows its default: (0, 0, 160) behind the text, (0, 255,
        // 255) for the text.
        QCOMPARE(plain->BackColor(), back ? chosen : QColor(0, 0, 160));
        QCOMPARE(plain->ForeColor(), back ? QColor(0, 255, 255) : chosen);
        // Captions are cut after six characters: "Dentist" has seven and becomes "Dentis...",
        // while "Dinner" below has six and stays whole.
        QCOMPARE(plain->toolTip(), QStringLiteral("Dentis..."));
        QCOMPARE(bar.Panel(2)->BackColor(), QColor(0, 0, 255));
        QCOMPARE(bar.Panel(2)->ForeColor(), QColor(255, 255, 255));
        QCOMPARE(bar.Panel(2)->toolTip(), QStringLiteral("Dinner"));
        QCOMPARE(bar.Panel(3)->BackColor(), QColor(255, 0, 0));
        QCOMPARE(bar.Panel(3)->toolTip(), QStringLiteral("Locked"));
        // Panel 0 takes the new colour as well. It carries no note text, so its whole canvas can
        // be checked for one back colour; a text colour leaves nothing to see there, and the
        // property is checked instead.
        if (back) {
            QCOMPARE(bar.Panel(0)->BackColor(), chosen);
            QVERIFY(AllOneColour(bar.Panel(0)->Canvas(), chosen));
        } else {
            QCOMPARE(bar.Panel(0)->ForeColor(), chosen);
        }
    }

    // A colour option the repaint needs cannot be read: it counts as its default, and the
    // command goes on.
    void anUnreadableColourCountsAsItsDefault() {
        BarRig rig;
        LoadThreeStyles(rig);
        // Written after loading, so it is the repaint of the command, not start-up, that meets the
        // bad value.
        rig.store().WriteValue(kOptions, QStringLiteral("NTC"), QStringLiteral("cyan"));
        rig.dialogs.colours << QColor(0, 128, 0);
        rig.bar().mnuNBC->trigger();
        QCOMPARE(Read(rig, "NBC"), QString::number(0x008000));
        // Falling back to the default happens in painting alone: the text in the store is left as
        // it was found.
        QCOMPARE(Read(rig, "NTC"), QStringLiteral("cyan"));
        QCOMPARE(rig.bar().Panel(1)->BackColor(), QColor(0, 128, 0));
        QCOMPARE(rig.bar().Panel(1)->ForeColor(), QColor(0, 255, 255));
    }

    void borderToggles() {
        BarRig rig;
        LoadThreeStyles(rig);
        Main& bar = rig.bar();
        // No 3DBorder option has been stored, so this is the default: borders on.
        QVERIFY(bar.mnu3D->isChecked());
        bar.mnu3D->trigger();
        QVERIFY(!bar.mnu3D->isChecked());
        QCOMPARE(Read(rig, "3DBorder"), QStringLiteral("0"));
        // Starts at 0, because panel 0 has to follow the border setting too.
        for (int n = 0; n < bar.PanelCount(); ++n) {
            QVERIFY(!bar.Panel(n)->HasBorder());
        }
        bar.mnu3D->trigger();
        QVERIFY(bar.mnu3D->isChecked());
        QCOMPARE(Read(rig, "3DBorder"), QStringLiteral("1"));
        for (int n = 0; n < bar.PanelCount(); ++n) {
            QVERIFY(bar.Panel(n)->HasBorder());
        }
    }

    void alwaysOnTopToggles() {
        BarRig rig;
        rig.Load();
        Main& bar = rig.bar();
        bar.mnuAOT->trigger();
        QVERIFY(bar.mnuAOT->isChecked());
        QVERIFY(rig.stacking.IsTopmost(&bar));
        // The stored words must be spelt just so: start-up takes only the exact text "True" as on.
        QCOMPARE(Read(rig, "AOT"), QStringLiteral("True"));
        bar.mnuAOT->trigger();
        QVERIFY(!bar.mnuAOT->isChecked());
        QVERIFY(!rig.stacking.IsTopmost(&bar));
        QCOMPARE(Read(rig, "AOT"), QStringLiteral("False"));
        // One stacking call per toggle and none from start-up, which had no AOT option to act on.
        QCOMPARE(rig.stacking.calls.size(), 2);
    }
};

QTEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
