// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/picturefile.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {

namespace {

// Turns a path into a decoded picture through checks made before the costlier step that follows:
// file kind and byte size on the open descriptor, then format and dimensions, then decoding.
// Failing one of them gives an empty result without a reason. The cache sits in front and repeats
// the work only when path, size or change time differ, so a failed read is remembered too.
bool IsWantedFormat(const QByteArray& format) {
    return format == "bmp" || format == "jpeg" || format == "gif" || format == "png";
}

bool WithinLimits(const QSize& size) {
    // Both bounds are needed: 16384 x 16384 passes the side check but has 268435456 pixels, above
    // the 33554432 allowed.
    return size.isValid() && size.width() > 0 && size.height() > 0 &&
           size.width() <= PictureLimits::kMaxSide && size.height() <= PictureLimits::kMaxSide &&
           qint64(size.width()) * size.height() <= PictureLimits::kMaxPixels;
}

// Opens without blocking on a named pipe or a device, and only keeps regular files.
bool OpenRegularFile(const QString& path, QFile& file) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    // Asked of the descriptor, not the path, so the file examined is the file read even if the
    // path changes meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size > PictureLimits::kMaxFileBytes) {
        ::close(fd);
        return false;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

} // namespace

std::optional<QImage> ReadPictureFile(const QString& path) {
    const auto whole = ReadPictureFile(path, QSize());
    return whole ? std::optional<QImage>(whole->pixels) : std::nullopt;
}

std::optional<PicturePart> ReadPictureFile(const QString& path, const QSize& part) {
    if (path.isEmpty()) {
        return std::nullopt;
    }
    QFile file;
    if (!OpenRegularFile(path, file)) {
        return std::nullopt;
    }
    // The decoders also refuse to allocate beyond this, whatever a header claims.
    QImageReader::setAllocationLimit(int(PictureLimits::kMaxPixels * 4 / (1024 * 1024)));
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!IsWantedFormat(reader.format()) || !WithinLimits(size)) {
        return std::nullopt;
    }
    // A 4000 x 3000 picture with a part of 200 x 5000 keeps 200 x 3000; an invalid part keeps it
    // all.
    const QSize kept = part.isValid() ? size.boundedTo(part) : size;
    if (kept != size) {
        // The JPEG reader decodes line by line and keeps only the part; the others decode the
        // whole picture within the limits above and give the part.
        reader.setClipRect(QRect(QPoint(0, 0), kept));
    }
    QImage picture;
    if (!reader.read(&picture) || picture.isNull() || !WithinLimits(picture.size())) {
        return std::nullopt;
    }
    // After clipping, the decoded image is smaller than the picture, so the size read earlier is
    // reported instead.
    return PicturePart{picture, kept == size ? picture.size() : size};
}

PictureFileCache::PictureFileCache(const QSize& part) : part_(part) {}

std::optional<PicturePart> PictureFileCache::Load(const QString& path) {
    const QFileInfo info(path);
    const bool exists = info.exists();
    const qint64 size = exists ? info.size() : -1;
    const QDateTime changed = exists ? info.lastModified() : QDateTime();
    if (known_ && path == path_ && size == size_ && changed == changed_) {
        return picture_;
    }
    known_ = true;
    path_ = path;
    size_ = size;
    changed_ = changed;
    // Needed when the file is gone: no read then replaces the old picture.
    picture_.reset();
    if (exists) {
        ++decodes_;
        picture_ = ReadPictureFile(path, part_);
    }
    return picture_;
}

} // namespace quillet
