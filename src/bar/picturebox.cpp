// SPDX-License-Identifier: GPL-3.0-or-later
#include "bar/picturebox.h"

#include "platform/twips.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <vector>

namespace quillet {

namespace {
constexpr int kBorderPx = 2;
// From this many steps on, pictures are found by place through the index.
constexpr size_t kIndexFrom = 16;

quint64 PositionKey(QPoint p) {
    return (quint64(quint32(p.x())) << 32) | quint32(p.y());
}
} // namespace

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::SetGeometryTwips(const QRect& twips) {
    twips_ = twips;
    setGeometry(TwipsToPx(twips));
}

void PictureBox::SetTopTwips(int top) {
    SetGeometryTwips(QRect(twips_.x(), top, twips_.width(), twips_.height()));
}

void PictureBox::SetHeightTwips(int height) {
    SetGeometryTwips(QRect(twips_.x(), twips_.y(), twips_.width(), height));
}

void PictureBox::ApplyGeometry() {
    const QRect px = TwipsToPx(twips_);
    if (geometry() != px) {
        setGeometry(px);
    }
}

void PictureBox::SetBackColor(const QColor& colour) {
    back_ = colour;
    Clear();
}

void PictureBox::SetBorder(bool on) {
    if (border_ == on) {
        return;
    }
    border_ = on;
    update();
}

QRect PictureBox::InteriorPx() const {
    const int b = border_ ? kBorderPx : 0;
    return rect().adjusted(b, b, -b, -b);
}

void PictureBox::Clear() {
    steps_.clear();
    pictureAt_.clear();
    indexed_ = false;
    dead_ = 0;
    update();
}

std::optional<size_t> PictureBox::PictureAt(QPoint at) const {
    if (indexed_) {
        const auto it = pictureAt_.constFind(PositionKey(at));
        return it == pictureAt_.cend() ? std::nullopt : std::optional<size_t>(*it);
    }
    // A replaced picture is emptied, so the last picture found at the place is the live one.
    for (size_t i = steps_.size(); i-- > 0;) {
        if (!steps_[i].picture.isNull() && steps_[i].at == at) {
            return i;
        }
    }
    return std::nullopt;
}

void PictureBox::IndexPictures() {
    indexed_ = true;
    pictureAt_.clear();
    for (size_t i = 0; i < steps_.size(); ++i) {
        if (!steps_[i].picture.isNull()) {
            pictureAt_.insert(PositionKey(steps_[i].at), i);
        }
    }
}

void PictureBox::Append(Step step) {
    steps_.push_back(std::move(step));
    if (!indexed_ && steps_.size() >= kIndexFrom) {
        IndexPictures();
    }
    // Drop replaced steps once they are the majority, so the list stays as long as what shows.
    if (dead_ > 64 && dead_ * 2 > steps_.size()) {
        std::vector<Step> live;
        live.reserve(steps_.size() - dead_);
        for (Step& s : steps_) {
            if (s.live) {
                live.push_back(std::move(s));
            }
        }
        steps_ = std::move(live);
        dead_ = 0;
        IndexPictures();
    }
}

void PictureBox::DrawPicture(const QImage& picture, int xTwips, int yTwips) {
    if (!picture.isNull()) {
        update(Place(picture, xTwips, yTwips));
    }
}

void PictureBox::DrawPictures(const QImage& picture, const std::vector<QPoint>& placesTwips) {
    if (picture.isNull() || placesTwips.empty()) {
        return;
    }
    QRect covered;
    for (const QPoint& at : placesTwips) {
        covered |= Place(picture, at.x(), at.y());
    }
    update(covered);
}

QRect PictureBox::Place(const QImage& picture, int xTwips, int yTwips) {
    const QPoint at(TwipsToPx(xTwips), TwipsToPx(yTwips));
    if (const auto earlier = PictureAt(at)) {
        Step& old = steps_[*earlier];
        // An opaque picture at least as large hides the earlier one completely.
        if (!picture.hasAlphaChannel() && picture.width() >= old.picture.width() &&
            picture.height() >= old.picture.height()) {
            old.live = false;
            old.picture = QImage();
            ++dead_;
        }
    }
    if (indexed_) {
        pictureAt_.insert(PositionKey(at), steps_.size());
    }
    Append({picture, at, {}, {}, {}});
    return QRect(at + InteriorPx().topLeft(), picture.deviceIndependentSize().toSize());
}

namespace {

// The longest of the first `ends.size()` cuts for which `fits` holds, 0 when none does. The
// width of a line's start grows with it, so a halving search finds the cut: measuring every
// start in turn shapes the line once per character, and a bar of 999 panels did that for each
// caption before it could show.
template <typename Fits> qsizetype LongestFitting(const std::vector<qsizetype>& ends, Fits fits) {
    size_t low = 0;
    size_t high = ends.size();
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        if (fits(ends[mid])) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return low == 0 ? 0 : ends[low - 1];
}

// The line as far as it fits into `room` pixels, cut only between characters.
QString FitLine(const QString& line, const QFontMetrics& fm, int room) {
    if (fm.horizontalAdvance(line) <= room) {
        return line;
    }
    const QString dots = QStringLiteral("...");
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line);
    std::vector<qsizetype> ends;
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        ends.push_back(end);
    }
    const qsizetype kept = LongestFitting(
        ends, [&](qsizetype end) { return fm.horizontalAdvance(line.left(end) + dots) <= room; });
    // Not even one character and the dots: as many whole characters as fit, without dots.
    if (kept == 0) {
        return line.left(LongestFitting(
            ends, [&](qsizetype end) { return fm.horizontalAdvance(line.left(end)) <= room; }));
    }
    return line.left(kept) + dots;
}

} // namespace

void PictureBox::Print(const QString& text, int rightTwips) {
    QString flat = text;
    flat.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const int room = rightTwips < 0 ? InteriorPx().width() : TwipsToPx(rightTwips);
    Append({QImage(), QPoint(), flat, fore_, font(), true, room, false});
    update();
}

void PictureBox::Render(QPainter& p, const QRect& area) const {
    p.fillRect(area, back_);
    for (const Step& s : steps_) {
        if (!s.live) {
            continue;
        }
        if (!s.picture.isNull()) {
            if (area.intersects(QRect(s.at, s.picture.deviceIndependentSize().toSize()))) {
                p.drawImage(s.at, s.picture);
            }
            continue;
        }
        const QFontMetrics fm(s.font);
        if (!s.fitted) {
            QStringList lines = s.text.split(u'\n');
            for (QString& line : lines) {
                line = FitLine(line, fm, s.room);
            }
            s.text = lines.join(u'\n');
            s.fitted = true;
        }
        p.setFont(s.font);
        p.setPen(s.colour);
        int y = fm.ascent();
        for (const QString& line : s.text.split(u'\n')) {
            p.drawText(0, y, line);
            y += fm.height();
        }
    }
}

QImage PictureBox::Canvas() const {
    const QSize size = InteriorPx().size().expandedTo(QSize(0, 0));
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    Render(p, image.rect());
    return image;
}

namespace {

// Paints in whole device pixels. On a screen that scales by a fraction (1.5 at 144 dpi) a
// logical pixel covers one or two device pixels depending on where it falls, so lines drawn in
// logical pixels would come out one or two pixels thick from panel to panel, and a row at the
// edge of a box half covered by nothing. The rectangle is rounded to device pixels once, and the
// painter then works in them.
class DevicePixels {
public:
    DevicePixels(QPainter& p, const QRect& logical) : p_(p) {
        const QTransform toDevice = p.deviceTransform();
        scale_ = toDevice.m11();
        const QRectF d = toDevice.mapRect(QRectF(logical));
        rect_ = QRect(QPoint(qRound(d.left()), qRound(d.top())),
                      QPoint(qRound(d.right()) - 1, qRound(d.bottom()) - 1));
        p_.save();
        p_.setWorldTransform(toDevice.inverted() * p_.worldTransform());
    }
    ~DevicePixels() { p_.restore(); }
    DevicePixels(const DevicePixels&) = delete;
    DevicePixels& operator=(const DevicePixels&) = delete;

    const QRect& Rect() const { return rect_; }
    // Device pixels to a logical pixel, rounded, at least one.
    int PixelWidth() const { return std::max(1, int(std::lround(scale_))); }

private:
    QPainter& p_;
    QRect rect_;
    qreal scale_ = 1;
};

// The classic sunken edge, two rings a pixel wide: grey and black above and left, white and
// light grey below and right.
void DrawSunkenEdge(QPainter& p, const QRect& logical) {
    const DevicePixels device(p, logical);
    const int t = device.PixelWidth();
    QRect r = device.Rect();
    const QColor ring[2][2] = {{QColor(128, 128, 128), Qt::white},
                               {Qt::black, QColor(192, 192, 192)}};
    for (const auto& colours : ring) {
        p.fillRect(QRect(r.left(), r.top(), r.width(), t), colours[0]);
        p.fillRect(QRect(r.left(), r.top(), t, r.height()), colours[0]);
        p.fillRect(QRect(r.left(), r.bottom() - t + 1, r.width(), t), colours[1]);
        p.fillRect(QRect(r.right() - t + 1, r.top(), t, r.height()), colours[1]);
        r.adjust(t, t, -t, -t);
    }
}

} // namespace

void PictureBox::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    {
        // The box is opaque: every device pixel of it is painted, the rounded edges included.
        const DevicePixels device(p, rect());
        p.fillRect(device.Rect(), back_);
    }
    const QRect inner = InteriorPx();
    p.save();
    p.setClipRect(inner);
    p.translate(inner.topLeft());
    Render(p, event->rect().translated(-inner.topLeft()) & QRect(QPoint(0, 0), inner.size()));
    p.restore();
    if (border_) {
        DrawSunkenEdge(p, rect());
    }
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    pressedInside_ = true;
    Pressed(event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    emit mouseReleased(event);
    const bool click = pressedInside_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressedInside_ = false;
    if (click) {
        Clicked();
    }
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt delivers the second press of a quick pair as this event alone. It is still a press:
    // a right-click soon after the last one must open its menu again. Its release is no click;
    // the double click stands for it.
    Pressed(event);
    if (event->button() == Qt::LeftButton) {
        DoubleClicked();
    }
}

} // namespace quillet

namespace quillet {

void PictureBox::wheelEvent(QWheelEvent* event) {
    QWidget* top = window();
    if (top == this) {
        QWidget::wheelEvent(event);
        return;
    }
    // Handed to the window itself rather than left to travel up the parents, which Qt does
    // only for some of the events it delivers.
    QCoreApplication::sendEvent(top, event);
}

} // namespace quillet
