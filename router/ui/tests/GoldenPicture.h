#pragma once

#include <QImage>
#include <QString>

#include <cstdlib>
#include <string>

namespace marrowick::ui::testing {

// Compares a painted picture with its golden file. Antialiasing may differ
// in single pixels between Qt builds: a pixel counts as different when a
// colour component differs by more than 48, and at most half a percent of
// the pixels may. MARROWICK_UPDATE_GOLDEN=1 writes the picture anew (the
// same for the same Qt build); the answer then says so.
struct GoldenComparison {
    bool written = false;
    std::string error;      // the golden file is missing or of another size
    int differentPixels = 0;
    int allowedPixels = 0;
};

inline GoldenComparison compareWithGolden(const QImage& picture, const QString& golden) {
    GoldenComparison result;
    if (std::getenv("MARROWICK_UPDATE_GOLDEN") != nullptr) {
        result.written = picture.save(golden, "PNG");
        if (!result.written) result.error = "cannot write " + golden.toStdString();
        return result;
    }
    QImage expected(golden);
    if (expected.isNull()) {
        result.error = "no golden picture " + golden.toStdString();
        return result;
    }
    expected = expected.convertToFormat(QImage::Format_RGB32);
    if (expected.size() != picture.size()) {
        result.error = "the golden picture has another size";
        return result;
    }
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb a = picture.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > 48 || std::abs(qGreen(a) - qGreen(b)) > 48 ||
                std::abs(qBlue(a) - qBlue(b)) > 48)
                ++result.differentPixels;
        }
    }
    result.allowedPixels = picture.width() * picture.height() / 200;
    return result;
}

} // namespace marrowick::ui::testing
