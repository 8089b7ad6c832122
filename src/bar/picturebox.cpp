#include "bar/picturebox.h"

#include "platform/twips.h"

#include <QMouseEvent>
#include <QPainter>

namespace quillet {

namespace {
constexpr int kBorderPx = 2;
}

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
    ResizeCanvas();
    update();
}

QRect PictureBox::InteriorPx() const {
    const int b = border_ ? kBorderPx : 0;
    return rect().adjusted(b, b, -b, -b);
}

void PictureBox::Clear() {
    ResizeCanvas();
    canvas_.fill(back_);
    update();
}

void PictureBox::DrawPicture(const QImage& picture, int xTwips, int yTwips) {
    // A box not shown yet has had no resize event; its drawing is kept all the same.
    ResizeCanvas();
    if (canvas_.isNull() || picture.isNull()) {
        return;
    }
    QPainter p(&canvas_);
    p.drawImage(QPoint(TwipsToPx(xTwips), TwipsToPx(yTwips)), picture);
    update();
}

void PictureBox::Print(const QString& text) {
    ResizeCanvas();
    if (canvas_.isNull()) {
        return;
    }
    QPainter p(&canvas_);
    p.setFont(font());
    p.setPen(fore_);
    const QFontMetrics fm(font());
    int y = fm.ascent();
    QString flat = text;
    flat.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QString& line : flat.split(u'\n')) {
        p.drawText(0, y, line);
        y += fm.height();
    }
    update();
}

void PictureBox::ResizeCanvas() {
    const QSize size = InteriorPx().size().expandedTo(QSize(0, 0));
    if (canvas_.size() == size) {
        return;
    }
    // Growing keeps what was drawn; the new area shows the background colour.
    QImage grown(size, QImage::Format_RGB32);
    grown.fill(back_);
    if (!canvas_.isNull()) {
        QPainter p(&grown);
        p.drawImage(0, 0, canvas_);
    }
    canvas_ = std::move(grown);
}

void PictureBox::resizeEvent(QResizeEvent*) { ResizeCanvas(); }

void PictureBox::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect inner = InteriorPx();
    const QRect source = event->rect().translated(-inner.topLeft()) & canvas_.rect();
    p.drawImage(source.topLeft() + inner.topLeft(), canvas_, source);
    if (!border_) {
        return;
    }
    // The classic sunken edge: grey and black above and left, white and light grey below and right.
    const QRect r = rect();
    p.setPen(QColor(128, 128, 128));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(Qt::white);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    const QRect r2 = r.adjusted(1, 1, -1, -1);
    p.setPen(Qt::black);
    p.drawLine(r2.topLeft(), r2.topRight());
    p.drawLine(r2.topLeft(), r2.bottomLeft());
    p.setPen(QColor(192, 192, 192));
    p.drawLine(r2.bottomLeft(), r2.bottomRight());
    p.drawLine(r2.topRight(), r2.bottomRight());
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    pressedInside_ = true;
    emit mousePressed(event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    emit mouseReleased(event);
    const bool click = pressedInside_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressedInside_ = false;
    if (click) {
        emit clicked();
    }
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit doubleClicked();
    }
}

} // namespace quillet
