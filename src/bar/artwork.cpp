// SPDX-License-Identifier: GPL-3.0-or-later
#include "bar/artwork.h"

#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QtEndian>

#include <cstring>
#include <initializer_list>

namespace quillet::Artwork {

std::optional<QImage> ReadPlainPng(const QByteArray& bytes) {
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (!bytes.startsWith(QByteArray::fromRawData(kSignature, 8))) {
        return std::nullopt;
    }
    quint32 width = 0;
    quint32 height = 0;
    int channels = 0;
    QByteArray packed;
    qsizetype at = 8;
    for (bool ended = false; !ended;) {
        if (bytes.size() - at < 12) {
            return std::nullopt;
        }
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + at);
        const QByteArray type = bytes.mid(at + 4, 4);
        if (length > quint32(bytes.size() - at - 12)) {
            return std::nullopt;
        }
        const char* data = bytes.constData() + at + 8;
        if (type == "IHDR") {
            // 8 bits a sample, RGB (2) or RGBA (6), the one compression and filter method, no
            // interlace.
            if (length != 13 || data[8] != 8 || (data[9] != 2 && data[9] != 6) || data[10] != 0 ||
                data[11] != 0 || data[12] != 0) {
                return std::nullopt;
            }
            width = qFromBigEndian<quint32>(data);
            height = qFromBigEndian<quint32>(data + 4);
            channels = data[9] == 2 ? 3 : 4;
        } else if (type == "IDAT") {
            packed.append(data, qsizetype(length));
        } else if (type == "IEND") {
            ended = true;
        } else if ((type.at(0) & 0x20) == 0) {
            return std::nullopt; // a chunk this reader would have to understand
        }
        at += 12 + qsizetype(length);
    }
    constexpr quint32 kMaxSide = 4096;
    if (channels == 0 || width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        return std::nullopt;
    }
    const qsizetype rowBytes = 1 + qsizetype(width) * channels;
    const qsizetype expected = rowBytes * qsizetype(height);
    // qUncompress takes the zlib stream behind the size it unpacks to, big-endian.
    QByteArray framed(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(expected), framed.data());
    const QByteArray rows = qUncompress(framed + packed);
    if (rows.size() != expected) {
        return std::nullopt;
    }
    QImage image(int(width), int(height),
                 channels == 3 ? QImage::Format_RGB888 : QImage::Format_RGBA8888);
    for (int y = 0; y < int(height); ++y) {
        const char* row = rows.constData() + y * rowBytes;
        if (row[0] != 0) {
            return std::nullopt; // a filtered row: the art script never writes one
        }
        std::memcpy(image.scanLine(y), row + 1, size_t(rowBytes - 1));
    }
    // As QImage reads the same file.
    return image.convertToFormat(channels == 3 ? QImage::Format_RGB32 : QImage::Format_ARGB32);
}

namespace {

// The first picture QImage reads costs a search of the image format plugins, a few
// milliseconds before the bar can paint; the program's own pictures are read here instead.
QImage LoadFile(const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        if (auto image = ReadPlainPng(file.readAll())) {
            return *image;
        }
    }
    return QImage(path);
}

// On a screen that scales (by Xft.dpi or QT_SCALE_FACTOR) the picture drawn at twice the size,
// marked as such: it shows at the same logical size, with every device pixel of its own.
QImage Load(const char* name) {
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    if (ratio > 1.0) {
        QImage twice = LoadFile(QStringLiteral(":/%1@2x.png").arg(QLatin1String(name)));
        if (!twice.isNull()) {
            twice.setDevicePixelRatio(2.0);
            return twice;
        }
    }
    QImage image = LoadFile(QStringLiteral(":/%1.png").arg(QLatin1String(name)));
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

namespace {

QIcon IconOf(std::initializer_list<int> sizes) {
    QIcon icon;
    for (const int size : sizes) {
        icon.addPixmap(QPixmap::fromImage(
            LoadFile(QStringLiteral(":/icons/hicolor/%1x%1/apps/quillet.png").arg(size))));
    }
    return icon;
}

} // namespace

QIcon AppIcon() {
    return IconOf({16, 32, 48, 64, 128, 256});
}

QIcon WindowIcon() {
    // A window's icon goes to the window manager whole, every size in one property, at the map:
    // the sizes a title bar and a window switcher show, and no more (the larger ones, 327 kB of
    // the property's 358 kB, are for menus and launchers, which read the installed files).
    return IconOf({16, 32, 48, 64});
}

} // namespace quillet::Artwork
