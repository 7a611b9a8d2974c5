/*
 * Drives whole board windows through their public parts: a design is opened by the fixture, then
 * mouse, key and wheel events go to the canvas, and the tests look at the view, the controller or
 * a painted image. Most windows stay hidden, so events are sent straight to the widgets and
 * pictures are painted into a QImage. Two tests start the routing worker and check that a click or
 * a close ends the run. Tests that need a single design open it from a scratch folder, where files
 * written beside the board end up.
 */
#include "router/board/RouterBoard.h"
#include "router/board/output/DrawingContext.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/RoutingWorkerThread.h"
#include "router/ui/BoardCanvas.h"
#include "router/ui/StatusBarPanel.h"
#include "router/ui/tests/BoardWindowFixture.h"

#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <filesystem>

namespace marrowick::ui {
namespace {

using testing::BoardWindowFixture;
using testing::ScratchFolder;

// Pixels of the picture that differ from its top left corner's colour.
int pixelsUnlikeTheCorner(const QImage& image) {
    // Only every second row and column is visited, so the count covers a quarter of the image:
    // 1000 counted pixels stand for about 4000.
    const QRgb corner = image.pixel(0, 0);
    int count = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (image.pixel(x, y) != corner) ++count;
    return count;
}

class BoardWindowTest : public BoardWindowFixture {};

// A mouse move without buttons, delivered to the surface itself (the window
// is not shown, so no platform pointer reaches it).
void moveMouse(QWidget* surface, QPoint at) {
    // The event carries both the position in the widget and the global one, as a real move would;
    // the global one is derived so that the two agree.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), surface->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &move);
}

// Goes through the folder instead of a list of names, so a design added there is tested without a
// change here.
TEST_F(BoardWindowTest, EveryExampleBoardLoadsAndPaints) {
    int boards = 0;
    for (const auto& entry : std::filesystem::directory_iterator(DESIGN_DATA_DIR)) {
        if (entry.path().extension() != ".dsn") continue;
        // Adds the path to each failure message, since all the boards share the same checks.
        SCOPED_TRACE(entry.path().string());
        ++boards;
        std::unique_ptr<BoardWindow> window = openOrFail(entry.path().string());
        ASSERT_TRUE(window);
        EXPECT_FALSE(window->isVisible());
        QImage image(BoardCanvas::INITIAL_WIDTH, BoardCanvas::INITIAL_HEIGHT, QImage::Format_ARGB32_Premultiplied);
        EXPECT_TRUE(window->canvas().paintBoard(image, window->canvas().getViewPosition()));
        EXPECT_GT(pixelsUnlikeTheCorner(image), 1000);
        // The fitted view shows the design filling the window.
        EXPECT_GT(window->canvas().panelSize().width, BoardCanvas::INITIAL_WIDTH);
    }
    // With an empty folder the loop would check nothing and pass; the minimum prevents that.
    EXPECT_GE(boards, 5);
}

TEST_F(BoardWindowTest, UnreadableDesignNamesFileAndLine) {
    ScratchFolder folder("unreadable");
    // The text ends inside an open layer scope, so the reader meets the end of the file with three
    // brackets unclosed.
    folder.write("broken.dsn", "(pcb broken\n  (structure\n    (layer\n");
    BoardOpener::Opened opened = open(folder.file("broken.dsn"));
    EXPECT_FALSE(opened.window);
    EXPECT_NE(opened.errorLine.find(folder.file("broken.dsn")), std::string::npos) << opened.errorLine;
    EXPECT_FALSE(opened.message.empty());
    // A file that doesn't exist must fail in the same manner, with no window and its name in the
    // line.
    BoardOpener::Opened missing = open(folder.file("none.dsn"));
    EXPECT_FALSE(missing.window);
    EXPECT_NE(missing.errorLine.find("none.dsn"), std::string::npos);
}

TEST_F(BoardWindowTest, ClickDuringARunStopsIt) {
    ScratchFolder folder("click_stop");
    std::unique_ptr<BoardWindow> window = openOrFail(folder.copyBoard("ecc83-pp.dsn"));
    ASSERT_TRUE(window);
    interaction::BoardController& controller = window->controller();
    {
        // The worker waits for the board until the click was made.
        const auto hold = controller.getBoard()->writeLock();
        // The run starts while this test holds the board's write lock, so it can't finish before
        // the click arrives.
        ASSERT_TRUE(controller.autorouteBoard());
        QTest::mouseClick(window->canvas().viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    }
    // The block above has released the lock by now. Joining while still holding it would wait for
    // a worker that is itself waiting for the board.
    controller.joinWorker();
    // The worker can still be asked for after the join, and the cast gives access to the outcome
    // of the routing run.
    const auto* worker = dynamic_cast<const interaction::RoutingWorkerThread*>(controller.worker());
    ASSERT_NE(worker, nullptr);
    EXPECT_TRUE(worker->outcome().stopped);
    EXPECT_FALSE(controller.isBusy());
}

// Nothing holds the worker back here, so the close may meet the run at any stage; the checks have
// to hold for each.
TEST_F(BoardWindowTest, ClosingDuringARunJoinsTheWorkerFirst) {
    ScratchFolder folder("close_run");
    std::unique_ptr<BoardWindow> window = openOrFail(folder.copyBoard("ecc83-pp.dsn"));
    ASSERT_TRUE(window);
    bool closed = false;
    window->addClosedListener([&closed] { closed = true; });
    // The reference stays usable after the close, because the window object lives until the end of
    // the test; only the board is gone.
    interaction::BoardController& controller = window->controller();
    controller.getSettings()->routingJob().setHostMonitored(true);
    ASSERT_TRUE(controller.autorouteBoard());
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(closed);
    EXPECT_TRUE(window->isDisposed());
    EXPECT_FALSE(controller.isBusy());
    EXPECT_EQ(controller.getBoard(), nullptr);
    // The worker's calls into the closed window did nothing harmful; the
    // run's result was left all the same.
    EXPECT_TRUE(std::filesystem::exists(folder.file("ecc83-pp.ses")));
    // Delivers what is still queued for the closed window, then disposes of it a second time,
    // which must do no harm.
    QCoreApplication::processEvents();
    window->dispose();
}

TEST_F(BoardWindowTest, CloseQuestionAnsweredNoKeepsTheWindow) {
    ScratchFolder folder("close_no");
    // Opened visibly, because the test tells a refused close from an accepted one by whether the
    // window is still shown.
    BoardOpener::Opened opened = open(folder.copyBoard("test_pads_inside_pads.dsn"), false);
    ASSERT_TRUE(opened.window) << opened.errorLine;
    BoardWindow& window = *opened.window;
    EXPECT_TRUE(window.isVisible());
    window.setCloseQuestion([] { return false; });
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isDisposed());
    // The new answer replaces the old one, and the same window then closes, so the refusal left it
    // in working order.
    window.setCloseQuestion([] { return true; });
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(window.isDisposed());
}

// The steps build on each other: the key zooms return to the fitted size, from which the wheel
// step is measured, and the drag starts from the view the wheel left.
TEST_F(BoardWindowTest, KeysWheelAndDragReachTheView) {
    ScratchFolder folder("input");
    std::unique_ptr<BoardWindow> window = openOrFail(folder.copyBoard("ecc83-pp.dsn"));
    ASSERT_TRUE(window);
    BoardCanvas& canvas = window->canvas();
    QWidget* surface = canvas.viewport();
    // The keys act at the mouse position, so one has to be known before the first of them.
    moveMouse(surface, QPoint(300, 300));
    const board::PanelSize fitted = canvas.panelSize();

    // 'z' zooms in twice as far at the mouse, 'o' back out.
    QTest::keyClick(&canvas, 'z');
    EXPECT_EQ(canvas.panelSize().width, fitted.width * 2);
    QTest::keyClick(&canvas, 'o');
    EXPECT_EQ(canvas.panelSize(), fitted);

    // Region zoom of one point (f, then Enter): no zoom, the scale stays
    // finite.
    QTest::keyClick(&canvas, 'f');
    // The mouse hasn't moved since f, so both corners of the region are the same point and its
    // size is zero.
    QTest::keyClick(&canvas, Qt::Key_Return);
    EXPECT_EQ(canvas.panelSize(), fitted);
    EXPECT_TRUE(std::isfinite(window->controller().getDrawingContext()->getViewTransform()->boardLengthToScreen(1.0)));

    // Half notches add up: two of 60 make one notch away from the user.
    for (int i = 0; i < 2; ++i) {
        QWheelEvent wheel(QPointF(300, 300), surface->mapToGlobal(QPointF(300, 300)), QPoint(), QPoint(0, 60),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(surface, &wheel);
        if (i == 0) { EXPECT_EQ(canvas.panelSize(), fitted); }
    }
    // One notch enlarges the panel by a factor of 1.1, rounded to the nearest whole pixel: a width
    // of 1005 gives 1105.5 and so 1106.
    EXPECT_EQ(canvas.panelSize().width, static_cast<int>(std::floor(fitted.width * 1.1 + 0.5)));

    // A middle-button drag pans by the distance from the press point.
    const geometry::IntegerPoint before = canvas.getViewPosition();
    QTest::mousePress(surface, Qt::MiddleButton, Qt::NoModifier, QPoint(300, 300));
    // The move itself changes no button, hence NoButton, while the middle button is reported as
    // held. Going from 300 to 290 moves the picture left, so the view position grows by 10.
    QMouseEvent drag(QEvent::MouseMove, QPointF(290, 300), surface->mapToGlobal(QPointF(290, 300)), Qt::NoButton,
                     Qt::MiddleButton, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &drag);
    QTest::mouseRelease(surface, Qt::MiddleButton, Qt::NoModifier, QPoint(290, 300));
    EXPECT_EQ(canvas.getViewPosition(), geometry::IntegerPoint(before.x + 10, before.y));

    // The mouse reaches the controller in panel points.
    moveMouse(surface, QPoint(310, 320));
    // A point in the window becomes a panel point by adding the view position, and toBoard turns
    // that into board coordinates. The pan above makes sure that the offset counts.
    const geometry::RealPoint expected = window->controller().toBoard(
        geometry::RealPoint(310 + canvas.getViewPosition().x, 320 + canvas.getViewPosition().y));
    EXPECT_EQ(window->controller().getMousePosition(), expected);
}

TEST_F(BoardWindowTest, CrosshairIsDrawnAtTheMouse) {
    ScratchFolder folder("crosshair");
    std::unique_ptr<BoardWindow> window = openOrFail(folder.copyBoard("test_pads_inside_pads.dsn"));
    ASSERT_TRUE(window);
    BoardCanvas& canvas = window->canvas();
    // The comma key switches the crosshair on, and the same key switches it off again below.
    QTest::keyClick(&canvas, ',');
    EXPECT_TRUE(canvas.hasCrosshair());
    moveMouse(canvas.viewport(), QPoint(100, 100));
    // The diagonal through the mouse, with and without the crosshair.
    const auto diagonal = [&canvas] {
        // Takes 80 pixels from (110, 110) to (189, 189), starting a little away from the mouse at
        // (100, 100).
        QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
        canvas.paintBoard(image, canvas.getViewPosition());
        std::vector<QColor> pixels;
        for (int k = 10; k < 90; ++k) pixels.push_back(image.pixelColor(100 + k, 100 + k));
        return pixels;
    };
    // Mouse and view stay the same for both pictures, so the crosshair is what makes the
    // difference.
    const std::vector<QColor> with = diagonal();
    QTest::keyClick(&canvas, ',');
    EXPECT_FALSE(canvas.hasCrosshair());
    const std::vector<QColor> without = diagonal();
    int lighter = 0;
    for (std::size_t i = 0; i < with.size(); ++i)
        if (with[i].lightness() > without[i].lightness() + 40) ++lighter;
    // At least 61 of the 80 pixels must be clearly lighter; the rest may lie on parts of the board
    // that are light already.
    EXPECT_GT(lighter, 60);
}

} // namespace
} // namespace marrowick::ui
