/*
 * Paints a routed board into an image off the screen and compares it with a stored picture, which
 * catches unintended changes in how a board is drawn.
 */
#include "router/ui/BoardCanvas.h"
#include "router/ui/tests/BoardWindowFixture.h"
#include "router/ui/tests/GoldenPicture.h"

#include <QImage>

namespace marrowick::ui {
namespace {

using testing::BoardWindowFixture;

class GoldenPictureTest : public BoardWindowFixture {};

// The routed example board at the fitted view against its golden picture
// (compared as compareWithGolden says).
TEST_F(GoldenPictureTest, RoutedBoardAtTheFittedView) {
    std::unique_ptr<BoardWindow> window = openOrFail(std::string(DESIGN_DATA_DIR) + "/ecc83-pp-routed.dsn");
    ASSERT_TRUE(window);
    QImage picture(BoardCanvas::INITIAL_WIDTH, BoardCanvas::INITIAL_HEIGHT, QImage::Format_RGB32);
    // The picture has the canvas's initial size, and the view position is the one the window
    // opened with, so the result does not depend on a window size chosen by the desktop.
    ASSERT_TRUE(window->canvas().paintBoard(picture, window->canvas().getViewPosition()));
    const testing::GoldenComparison golden =
        testing::compareWithGolden(picture, QStringLiteral(TEST_DATA_DIR "/ecc83-pp-routed.png"));
    if (golden.written) GTEST_SKIP() << "golden picture written";
    ASSERT_EQ(golden.error, "");
    EXPECT_LE(golden.differentPixels, golden.allowedPixels) << golden.differentPixels << " pixels differ";
}

} // namespace
} // namespace marrowick::ui
