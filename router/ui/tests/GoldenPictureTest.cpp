#include "router/ui/BoardCanvas.h"
#include "router/ui/tests/BoardWindowFixture.h"

#include <QImage>

#include <cstdlib>

namespace marrowick::ui {
namespace {

using testing::BoardWindowFixture;

class GoldenPictureTest : public BoardWindowFixture {};

// The routed example board at the fitted view against its golden picture.
// Antialiasing may differ in single pixels between Qt builds: a pixel counts
// as different when a colour component differs by more than 48, and at most
// half a percent of the pixels may. MARROWICK_UPDATE_GOLDEN=1 writes the
// picture anew (the same for the same Qt build).
TEST_F(GoldenPictureTest, RoutedBoardAtTheFittedView) {
    std::unique_ptr<BoardWindow> window = openOrFail(std::string(DESIGN_DATA_DIR) + "/ecc83-pp-routed.dsn");
    ASSERT_TRUE(window);
    QImage picture(BoardCanvas::INITIAL_WIDTH, BoardCanvas::INITIAL_HEIGHT, QImage::Format_RGB32);
    ASSERT_TRUE(window->canvas().paintBoard(picture, window->canvas().getViewPosition()));
    const QString golden = QStringLiteral(TEST_DATA_DIR "/ecc83-pp-routed.png");
    if (std::getenv("MARROWICK_UPDATE_GOLDEN") != nullptr) {
        ASSERT_TRUE(picture.save(golden, "PNG"));
        GTEST_SKIP() << "golden picture written";
    }
    QImage expected(golden);
    ASSERT_FALSE(expected.isNull()) << golden.toStdString();
    expected = expected.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(expected.size(), picture.size());
    int different = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb a = picture.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > 48 || std::abs(qGreen(a) - qGreen(b)) > 48 ||
                std::abs(qBlue(a) - qBlue(b)) > 48)
                ++different;
        }
    }
    EXPECT_LE(different, picture.width() * picture.height() / 200) << different << " pixels differ";
}

} // namespace
} // namespace marrowick::ui
