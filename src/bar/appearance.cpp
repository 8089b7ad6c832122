// SPDX-License-Identifier: GPL-3.0-or-later
#include "bar/artwork.h"
#include "bar/main.h"
#include "platform/dialogs.h"
#include "platform/twips.h"
#include "store/notekeys.h"
#include "store/options.h"
#include "store/settingsstore.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QWindow>

namespace quillet {

namespace {

// PNG is the usual picture format on this desktop, and JPEG files are as often named .jpeg.
// Only the description is a word; the patterns are the same in every language.
QString WallpaperFilter() {
    return Main::tr("Pictures") + QStringLiteral(" (*.bmp; *.jpg; *.jpeg; *.gif; *.png)|"
                                                 "*.bmp; *.jpg; *.jpeg; *.gif; *.png");
}

QColor Opaque(const QColor& c) {
    return QColor(c.red(), c.green(), c.blue());
}

// Every time the window system shows part of the bar again, the bar is papered anew. The
// exposures of one burst of events make one repaint.
class RepaintWatcher final : public QObject {
public:
    explicit RepaintWatcher(Main* bar) : QObject(bar), bar_(bar) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Expose && !pending_) {
            pending_ = true;
            QTimer::singleShot(0, this, [this] {
                pending_ = false;
                if (bar_->isVisible()) {
                    bar_->Form_Paint();
                }
            });
        }
        return false;
    }

private:
    Main* bar_;
    bool pending_ = false;
};

} // namespace

void Main::WatchRepaints() {
    if (watchingRepaints_ || !windowHandle()) {
        return;
    }
    windowHandle()->installEventFilter(new RepaintWatcher(this));
    watchingRepaints_ = true;
}

void Main::Form_Paint() {
    PaintBarBackground({mainpic, pic_bg});
}

void Main::HoldPicture(const PicturePart& picture) {
    imgPicture_ = picture;
    // The holder is never shown; it only tells the picture's natural size.
    if (!img->pixmap().isNull()) {
        img->clear();
    }
    img->resize(picture.size);
}

void Main::TilePicture(PictureBox* target) {
    const QImage& picture = imgPicture_.pixels;
    const QSize size = imgPicture_.size;
    if (picture.isNull() || size.width() <= 0 || size.height() <= 0) {
        return;
    }
    const QRect t = target->GeometryTwips();
    const qint64 w = PxToTwips(size.width());
    const qint64 h = PxToTwips(size.height());
    // 64-bit positions: a strip of a thousand notes is far taller than 32767 twips.
    std::vector<QPoint> places;
    for (qint64 x = 0; x <= t.width(); x += w) {
        for (qint64 y = 0; y <= t.height(); y += h) {
            places.emplace_back(int(x), int(y));
        }
    }
    target->DrawPictures(picture, places);
}

void Main::PaintBarBackground(const QList<PictureBox*>& targets) {
    const SettingsStore& store = *services_.store;
    const QString wallpaper = ReadOption(store, Option::Wallpaper);
    std::optional<PicturePart> picture;
    if (!wallpaper.isEmpty()) {
        picture = wallpapers_.Load(wallpaper);
    }
    if (!picture) {
        // No wallpaper to show: the chosen colour stays, else the built-in tile.
        if (!ReadOption(store, Option::BarColour).isEmpty()) {
            return;
        }
        picture = PicturePart{tile_, Artwork::LogicalSize(tile_)};
    }
    HoldPicture(*picture);
    for (PictureBox* t : targets) {
        TilePicture(t);
    }
}

void Main::mnuWP_Click() {
    const QString file = services_.dialogs->ChooseOpenFile(this, WallpaperFilter());
    if (file.isEmpty()) {
        return;
    }
    const QString path = QFileInfo(file).absoluteFilePath();
    const auto picture = wallpapers_.Load(path);
    if (!picture) {
        // Remembering a file that cannot be shown would only leave the bar as it was now and at
        // every start, with no word why: the user is told, and nothing changes.
        services_.dialogs->MessageBox(
            this,
            tr("\"%1\" cannot be used as a wallpaper: it is not a BMP, JPEG, GIF or "
               "PNG picture of at most %2 pixels a side. The bar stays as it was.")
                .arg(QFileInfo(path).fileName())
                .arg(PictureLimits::kMaxSide),
            Dialogs::Icon::Stop, Dialogs::Buttons::Ok);
        return;
    }
    HoldPicture(*picture);
    TilePicture(mainpic);
    TilePicture(pic_bg);
    SettingsStore& store = *services_.store;
    WriteOption(store, Option::Wallpaper, path);
    DeleteOption(store, Option::BarColour);
}

void Main::mnuCBC_Click() {
    const auto chosen = services_.dialogs->ChooseColor(this, mainpic->BackColor());
    if (!chosen) {
        return;
    }
    const QColor c = Opaque(*chosen);
    mainpic->SetBackColor(c);
    pic_bg->SetBackColor(c);
    SettingsStore& store = *services_.store;
    WriteOptionNumber(store, Option::BarColour, NumberFromColour(c));
    DeleteOption(store, Option::Wallpaper);
}

void Main::RecolourPanels(const std::optional<QColor>& back, const std::optional<QColor>& text) {
    const SettingsStore& store = *services_.store;
    const QColor plainBack = back.value_or(NoteColour(store, Option::NoteBack));
    const QColor plainText = text.value_or(NoteColour(store, Option::NoteText));
    // The template takes the new colour too, so that panels made later follow it.
    NotePanel* t = pic[0];
    if (text) {
        t->SetForeColor(*text);
    }
    back ? t->SetBackColor(*back) : t->Clear();
    for (int i = 1; i < PanelCount(); ++i) {
        NotePanel* p = pic[size_t(i)];
        if (text) {
            p->SetForeColor(*text);
        }
        painter_.Paint(*p, StyleFromStore(store, i), plainBack, plainText,
                       store.ReadValue(kNotes, NoteKey(i)));
    }
}

void Main::mnuNBC_Click() {
    const auto chosen =
        services_.dialogs->ChooseColor(this, NoteColour(*services_.store, Option::NoteBack));
    if (!chosen) {
        return;
    }
    RecolourPanels(Opaque(*chosen), std::nullopt);
    WriteOptionNumber(*services_.store, Option::NoteBack, NumberFromColour(Opaque(*chosen)));
}

void Main::mnuNTC_Click() {
    const auto chosen =
        services_.dialogs->ChooseColor(this, NoteColour(*services_.store, Option::NoteText));
    if (!chosen) {
        return;
    }
    RecolourPanels(std::nullopt, Opaque(*chosen));
    WriteOptionNumber(*services_.store, Option::NoteText, NumberFromColour(Opaque(*chosen)));
}

void Main::mnu3D_Click() {
    const bool on = !mnu3D->isChecked();
    CompletePanels();
    for (NotePanel* p : pic) {
        p->SetBorder(on);
    }
    WriteOptionSwitch(*services_.store, Option::Border3D, on);
    mnu3D->setChecked(on);
}

} // namespace quillet
