#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>

namespace quillet {

// A surface that keeps what is drawn on it until its background colour is set again, which
// clears it. Positions and sizes are given in twips; the surface is kept in pixels.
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
    // Text from the top-left corner of the drawing area; "\r\n" or "\n" start a new line.
    void Print(const QString& text);

    const QImage& Canvas() const { return canvas_; }
    QRect InteriorPx() const;

signals:
    void mousePressed(QMouseEvent* event);
    void mouseReleased(QMouseEvent* event);
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void ResizeCanvas();

    QRect twips_;
    QColor back_ = Qt::white;
    QColor fore_ = Qt::black;
    bool border_ = false;
    bool pressedInside_ = false;
    QImage canvas_;
};

} // namespace quillet
