#include "bar/artwork.h"

#include <QPixmap>

namespace quillet::Artwork {

namespace {
QImage Load(const char* path) {
    QImage image(QString::fromLatin1(path));
    Q_ASSERT(!image.isNull());
    return image;
}
} // namespace

QImage BackgroundTile() {
    return Load(":/tile.png");
}
QImage Clock() {
    return Load(":/clock.png");
}
QImage Key() {
    return Load(":/key.png");
}
QImage ArrowUp() {
    return Load(":/arrow_up.png");
}
QImage ArrowDown() {
    return Load(":/arrow_down.png");
}

QCursor HandCursor() {
    return QCursor(QPixmap::fromImage(Load(":/hand.png")), 12, 1);
}

QIcon AppIcon() {
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/hicolor/16x16/apps/quillet.png"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/icons/hicolor/32x32/apps/quillet.png"), QSize(32, 32));
    return icon;
}

} // namespace quillet::Artwork
