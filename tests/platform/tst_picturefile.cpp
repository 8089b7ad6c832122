// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/picturefile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <sys/stat.h>

using namespace quillet;

namespace {

// The array must already be 4 bytes long, because qToLittleEndian writes through the raw pointer
// and does not grow it. Le32(54) gives 36 00 00 00, and a negative value keeps its two's
// complement bits, which the row with a negative width relies on.
QByteArray Le32(qint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
QByteArray Le16(qint16 v) {
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A 24-bit BMP header announcing width x height, followed by `pixelBytes` bytes of data.
QByteArray BmpHeader(qint32 width, qint32 height, int pixelBytes) {
    // The pixel data starts at 54: 14 bytes of file header plus the 40 bytes of the info header
    // below. The data length is independent of width x height, so a header can announce far more
    // than follows: BmpHeader(100000, 100000, 64) is a file of only 118 bytes.
    QByteArray b = "BM" + Le32(54 + pixelBytes) + Le32(0) + Le32(54);
    b += Le32(40) + Le32(width) + Le32(height) + Le16(1) + Le16(24) + Le32(0) + Le32(0) +
         Le32(2835) + Le32(2835) + Le32(0) + Le32(0);
    return b + QByteArray(pixelBytes, '\x7f');
}

// Bitwise CRC-32 as PNG uses it, with the low bit first.
quint32 Crc32(const QByteArray& bytes) {
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k) {
            // The subtraction turns the low bit into a mask: 1 becomes all ones and applies the
            // polynomial, 0 becomes zero and leaves only the shift.
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// PNG stores its integers with the high byte first, unlike BMP, so Be32(13) is 00 00 00 0d.
QByteArray Be32(quint32 v) {
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

// A PNG signature and header chunk announcing width x height (8-bit RGB), and no pixel data.
QByteArray PngHeader(quint32 width, quint32 height) {
    // The explicit length 5 keeps the trailing zero bytes, at the first of which a plain C string
    // would end.
    const QByteArray ihdr = "IHDR" + Be32(width) + Be32(height) + QByteArray("\x08\x02\0\0\0", 5);
    // The length field counts the data alone, 4 + 4 + 5 = 13 bytes, while the checksum also covers
    // the four letters of the chunk type. That is why ihdr holds both and the 13 is written
    // separately.
    return QByteArray("\x89PNG\r\n\x1a\n") + Be32(13) + ihdr + Be32(Crc32(ihdr));
}

QByteArray Encoded(const char* format) {
    QImage picture(100, 100, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

// 100 x 80 pixels: blue in the 30 columns at the left, green in the rest.
QByteArray BlueThenGreen(const char* format) {
    QImage picture(100, 80, QImage::Format_RGB32);
    picture.fill(QColor(0, 200, 0));
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < 30; ++x) {
            picture.setPixel(x, y, qRgb(0, 0, 220));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

// The smallest GIF: one white pixel.
QByteArray TinyGif() {
    return QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c00000000"
                               "010001000002024401003b");
}

// Opening for writing truncates, so a second call with the same name replaces the content. The
// file is closed when f goes out of scope, so all bytes are written before the caller uses the
// path.
QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

} // namespace

// Most tests build bytes in memory, write them to a temporary folder of their own and pass the
// path to ReadPictureFile. A function ending in _data supplies the rows for the test of the same
// name.
class TestPictureFile final : public QObject {
    Q_OBJECT
private slots:
    void theFourFormatsAreRead_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");
        QTest::newRow("bmp") << Encoded("BMP") << QSize(100, 100);
        QTest::newRow("jpeg") << Encoded("JPEG") << QSize(100, 100);
        QTest::newRow("gif") << TinyGif() << QSize(1, 1);
        QTest::newRow("png") << Encoded("PNG") << QSize(100, 100);
    }
    void theFourFormatsAreRead() {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        QTemporaryDir dir;
        // The name says nothing: the content decides.
        const auto picture = ReadPictureFile(Write(dir, QStringLiteral("picture.dat"), bytes));
        // QVERIFY leaves the test function on failure, so the next line never dereferences an
        // empty result.
        QVERIFY(picture);
        QCOMPARE(picture->size(), size);
    }

    // A narrow window keeps the top-left part of a picture and knows the size of the whole.
    void aPartIsTakenFromTheTopLeftCorner_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("part");
        QTest::addColumn<QSize>("kept");
        for (const char* format : {"BMP", "JPEG"}) {
            const QByteArray bytes = BlueThenGreen(format);
            // Each side is limited on its own and never enlarged: of 100 x 80, a part of 30 x
            // 16384 keeps 30 x 80, and 1000 x 1000 keeps the whole picture.
            QTest::addRow("%s, narrower", format) << bytes << QSize(30, 16384) << QSize(30, 80);
            QTest::addRow("%s, shorter", format) << bytes << QSize(1000, 50) << QSize(100, 50);
            QTest::addRow("%s, larger", format) << bytes << QSize(1000, 1000) << QSize(100, 80);
        }
    }
    void aPartIsTakenFromTheTopLeftCorner() {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, part);
        QFETCH(QSize, kept);
        QTemporaryDir dir;
        const auto picture = ReadPictureFile(Write(dir, QStringLiteral("wide.pic"), bytes), part);
        QVERIFY(picture);
        QCOMPARE(picture->size, QSize(100, 80));
        QCOMPARE(picture->pixels.size(), kept);
        // JPEG is lossy, so the corner is compared with margins around the blue of 220 and green
        // of 0 that were drawn.
        const QColor corner = picture->pixels.pixelColor(0, 0);
        QVERIFY2(corner.blue() > 180 && corner.green() < 60, qPrintable(corner.name()));
    }

    // Outside input: whatever the file holds, nothing crashes and nothing large is taken.
    void badFilesGiveNoPicture_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("png claiming 100000 x 100000") << PngHeader(100000, 100000);
        QTest::newRow("png of 8000 x 8000, too many pixels") << PngHeader(8000, 8000);
        QTest::newRow("png of garbage")
            << QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(200, '\xee');
        QTest::newRow("ico is not a wallpaper format") << Encoded("ICO");
        QTest::newRow("svg is not a wallpaper format")
            << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>");
        QTest::newRow("bmp claiming 100000 x 100000") << BmpHeader(100000, 100000, 64);
        QTest::newRow("bmp of 8000 x 8000, too many pixels") << BmpHeader(8000, 8000, 64);
        // The data is complete here: a row takes 60000 bytes, a multiple of 4 that needs no
        // padding. At 2 million pixels it is also far smaller than the 64 million of the row
        // above, which leaves the width as what sets it apart.
        QTest::newRow("bmp 20000 pixels wide") << BmpHeader(20000, 100, 20000 * 100 * 3);
        QTest::newRow("bmp with a negative width") << BmpHeader(-50, 50, 64);
        // 30 bytes end just after the bit depth, so the dimensions are present but the rest of the
        // info header is not.
        QTest::newRow("bmp cut short in its header") << BmpHeader(100, 100, 0).left(30);
        QTest::newRow("gif claiming 65535 x 65535")
            << QByteArray::fromHex("474946383961ffffffff800000ffffff000000") + TinyGif().mid(19);
        QTest::newRow("gif of garbage") << QByteArray("GIF89a") + QByteArray(200, '\xee');
        QTest::newRow("jpeg header only") << Encoded("JPEG").left(20);
        QTest::newRow("text") << QByteArray("not a picture at all");
    }
    void badFilesGiveNoPicture() {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        QVERIFY(!ReadPictureFile(Write(dir, QStringLiteral("bad.bmp"), bytes)));
    }

    void aTruncatedPictureStaysWithinBounds_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("bmp") << Encoded("BMP").left(3000);
        QTest::newRow("jpeg") << Encoded("JPEG").left(400);
        QTest::newRow("png") << Encoded("PNG").left(200);
        QTest::newRow("bmp whose data ends early") << BmpHeader(4000, 4000, 100);
    }
    void aTruncatedPictureStaysWithinBounds() {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const auto picture = ReadPictureFile(Write(dir, QStringLiteral("cut.jpg"), bytes));
        // Both outcomes pass, no picture or a partly decoded one. The product is taken in 64 bits
        // so that large sides cannot overflow int.
        if (picture) {
            QVERIFY(qint64(picture->width()) * picture->height() <= PictureLimits::kMaxPixels);
        }
    }

    void onlyRegularFilesOfBoundedSizeAreOpened() {
        QTemporaryDir dir;
        QVERIFY(!ReadPictureFile(QString()));
        QVERIFY(!ReadPictureFile(dir.filePath(QStringLiteral("missing.bmp"))));
        QVERIFY(!ReadPictureFile(dir.path()));
        // A named pipe would block a plain open for ever.
        const QString fifo = dir.filePath(QStringLiteral("pipe.bmp"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(!ReadPictureFile(fifo));
        // A file larger than any wallpaper is not read at all (sparse: it takes no disk).
        const QString big = Write(dir, QStringLiteral("big.bmp"), Encoded("BMP"));
        // One byte over the limit, and the file still begins with a valid BMP, so its size is the
        // only reason to refuse it.
        QVERIFY(QFile::resize(big, PictureLimits::kMaxFileBytes + 1));
        QVERIFY(!ReadPictureFile(big));
    }

    // A picture is decoded again only when its file changed.
    void theCacheDecodesAChangedFileOnly() {
        QTemporaryDir dir;
        const QString path = Write(dir, QStringLiteral("wall.bmp"), Encoded("BMP"));
        PictureFileCache cache;
        for (int i = 0; i < 3; ++i) {
            QVERIFY(cache.Load(path));
        }
        QCOMPARE(cache.Decodes(), 1);
        Write(dir, QStringLiteral("wall.bmp"), TinyGif());
        QCOMPARE(cache.Load(path)->pixels.size(), QSize(1, 1));
        QCOMPARE(cache.Decodes(), 2);
        QFile::remove(path);
        QVERIFY(!cache.Load(path));
        // A missing file gives no picture and does not count as a decode.
        QCOMPARE(cache.Decodes(), 2);
        Write(dir, QStringLiteral("wall.bmp"), QByteArray("garbage"));
        QVERIFY(!cache.Load(path));
        QVERIFY(!cache.Load(path));
        // Two loads of the same garbage add one decode, from 2 to 3: a failure is remembered like
        // a success until the file changes.
        QCOMPARE(cache.Decodes(), 3);
    }
};

// QImage needs no window system, so a core application is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(TestPictureFile)
#include "tst_picturefile.moc"
