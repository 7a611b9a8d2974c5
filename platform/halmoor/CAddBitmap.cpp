/*
 * Decodes an image file with Qt and copies it, row by row from the top, into a 32-bit bitmap.
 */
#include "platform/halmoor/CAddBitmap.h"

#include <QImage>
#include <QImageReader>
#include <QString>

std::unique_ptr<SECDib> CAddBitmap::LoadImage(const CString& path) {
    QImageReader reader(QString::fromStdString(path.str()));
    const QSize size = reader.size();
    // Refuses an oversized image before memory is spent on decoding it. The widening to long long
    // comes first, as 65536 x 65536 would overflow an int.
    if (size.isValid() && static_cast<long long>(size.width()) * size.height() > kMostPixels) return nullptr;
    QImage image = reader.read();
    // Checked again, since some files do not tell their size before decoding.
    if (image.isNull() || static_cast<long long>(image.width()) * image.height() > kMostPixels) return nullptr;
    image = image.convertToFormat(QImage::Format_ARGB32);
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) pixels.push_back(line[x]);
    }
    return std::make_unique<SECDib>(image.width(), image.height(), pixels);
}
