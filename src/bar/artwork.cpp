// SPDX-License-Identifier: GPL-3.0-or-later
#include "bar/artwork.h"

#include <QGuiApplication>
#include <QPixmap>

namespace quillet::Artwork {

namespace {

// On a screen that scales (by Xft.dpi or QT_SCALE_FACTOR) the picture drawn at twice the size,
// marked as such: it shows at the same logical size, with every device pixel of its own.
QImage Load(const char* name) {
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    if (ratio > 1.0) {
        QImage twice(QStringLiteral(":/%1@2x.png").arg(QLatin1String(name)));
        if (!twice.isNull()) {
            twice.setDevicePixelRatio(2.0);
            return twice;
        }
    }
    QImage image(QStringLiteral(":/%1.png").arg(QLatin1String(name)));
    Q_ASSERT(!image.isNull());
    return image;
}

} // namespace

QImage BackgroundTile() {
    return Load("tile");
}
QImage Clock() {
    return Load("clock");
}
QImage Key() {
    return Load("key");
}
QImage ArrowUp() {
    return Load("arrow_up");
}
QImage ArrowDown() {
    return Load("arrow_down");
}

QSize LogicalSize(const QImage& picture) {
    return picture.deviceIndependentSize().toSize();
}

QCursor HandCursor() {
    // The hot spot is the fingertip, (12, 1) of the small picture. Qt hands it to the window
    // system as it is given, in the pixels of the picture itself: at twice the size, (24, 2).
    const QImage hand = Load("hand");
    const int ratio = int(hand.devicePixelRatio());
    return QCursor(QPixmap::fromImage(hand), 12 * ratio, 1 * ratio);
}

QIcon AppIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/hicolor/%1x%1/apps/quillet.png").arg(size),
                     QSize(size, size));
    }
    return icon;
}

} // namespace quillet::Artwork
