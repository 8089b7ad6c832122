// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

#include <optional>

namespace quillet {

// Picture files named by the user (wallpapers) are outside input. Only BMP, JPEG, GIF and PNG
// pictures in regular files are read, recognised by their content, not their names, and only when
// the file and the picture its header announces stay within these bounds, so that no file can make
// the program take unbounded memory or time.
namespace PictureLimits {
inline constexpr qint64 kMaxFileBytes = 128LL * 1024 * 1024;
inline constexpr int kMaxSide = 16384;
inline constexpr qint64 kMaxPixels = 32LL * 1024 * 1024; // 128 MB at four bytes a pixel
} // namespace PictureLimits

// The picture in the file; nothing when it is missing, not a regular file, too large, not one
// of the four formats, or cannot be decoded.
std::optional<QImage> ReadPictureFile(const QString& path);

// Part of a picture file: the pixels of its top-left corner up to a given size, and the size of
// the whole picture.
struct PicturePart {
    QImage pixels;
    QSize size;
};

// Decodes only the top-left `part` of the picture (all of it when it is smaller), so a large
// photograph shown in a narrow window never costs memory for what cannot be seen.
std::optional<PicturePart> ReadPictureFile(const QString& path, const QSize& part);

// Reads a file again only when it is not the file read last time (path, size and change time),
// so that repainting often never decodes the same picture twice. Keeps only the top-left `part`
// of each picture (all of it when no part is given).
class PictureFileCache final {
public:
    explicit PictureFileCache(const QSize& part = QSize());
    std::optional<PicturePart> Load(const QString& path);
    int Decodes() const { return decodes_; }

private:
    QSize part_;
    bool known_ = false;
    QString path_;
    qint64 size_ = -1;
    QDateTime changed_;
    std::optional<PicturePart> picture_;
    int decodes_ = 0;
};

} // namespace quillet
