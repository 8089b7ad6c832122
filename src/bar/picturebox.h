// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QWidget>

#include <optional>
#include <vector>

namespace quillet {

// A surface that keeps what is drawn on it until its background colour is set again, which
// clears it. Positions and sizes are given in twips. What was drawn is kept as a list of drawing
// steps, not as pixels: a strip of a thousand notes is twenty thousand pixels tall, and keeping
// (and growing) a bitmap of it at every new panel would cost megabytes and quadratic copying.
// A picture drawn again at the same place replaces the earlier one, so repeated tiling does not
// make the list grow. Boxes with many pictures (the tiled strip) find them by place through an
// index; a panel, with one picture at most, looks through its few steps instead of paying a
// kilobyte for an index.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // Geometry in twips, relative to the parent.
    void SetGeometryTwips(const QRect& twips);
    QRect GeometryTwips() const { return twips_; }
    void SetTopTwips(int top);
    void SetHeightTwips(int height);
    // Moves the twips truth only; ApplyGeometry() puts the widget there. A motion moves many
    // steps between two frames and shows only where they end.
    void SetTopTwipsDeferred(int top) { twips_.moveTop(top); }
    void ApplyGeometry();

    QColor BackColor() const { return back_; }
    // Clears the kept drawing to the new colour.
    void SetBackColor(const QColor& colour);
    QColor ForeColor() const { return fore_; }
    void SetForeColor(const QColor& colour) { fore_ = colour; }

    // A sunken two-pixel edge; the drawing area is the inside of it.
    bool HasBorder() const { return border_; }
    void SetBorder(bool on);

    void Clear();
    void DrawPicture(const QImage& picture, int xTwips, int yTwips);
    // The same picture at each of the places (twips), with one repaint for all of them.
    void DrawPictures(const QImage& picture, const std::vector<QPoint>& placesTwips);
    // Text from the top-left corner of the drawing area; "\r\n" or "\n" start a new line. Each
    // line shows only whole characters: one too wide for the room ends, after the characters
    // that fit, in "...". The room reaches to `rightTwips` (-1: to the right edge of the area).
    void Print(const QString& text, int rightTwips = -1);

    // The kept drawing rendered at the size of the drawing area.
    QImage Canvas() const;
    QRect InteriorPx() const;

signals:
    void mousePressed(QMouseEvent* event);
    void mouseReleased(QMouseEvent* event);
    void clicked();
    void doubleClicked();

protected:
    // What a press, a click and a double click on the box tell; a box says it with its signals.
    virtual void Pressed(QMouseEvent* event) { emit mousePressed(event); }
    virtual void Clicked() { emit clicked(); }
    virtual void DoubleClicked() { emit doubleClicked(); }

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // The wheel moves what the window holds, whichever box it is turned over.
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Step {
        QImage picture; // empty for text
        QPoint at;      // pixels, inside the drawing area
        // Printed text is fitted to its room when first drawn: a bar of 999 panels shows a few
        // dozen, and shaping the captions of the others would only delay the bar's first paint.
        mutable QString text;
        QColor colour;
        QFont font;
        bool live = true;
        int room = 0; // pixels
        mutable bool fitted = true;
    };
    void Render(QPainter& p, const QRect& area) const;
    void Append(Step step);
    // Draws without asking for a repaint; the pixels it covers.
    QRect Place(const QImage& picture, int xTwips, int yTwips);
    // The step of the picture drawn last at `at`, if there is one.
    std::optional<size_t> PictureAt(QPoint at) const;
    void IndexPictures();

    QRect twips_;
    QColor back_ = Qt::white;
    QColor fore_ = Qt::black;
    bool border_ = false;
    bool pressedInside_ = false;
    std::vector<Step> steps_;
    QHash<quint64, size_t> pictureAt_; // position -> picture step drawn there last
    bool indexed_ = false;
    size_t dead_ = 0;
};

} // namespace quillet
