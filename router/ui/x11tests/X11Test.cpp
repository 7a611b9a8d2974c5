// The user interface on a real X server (run under xvfb-run): what Qt's
// offscreen platform cannot show.
#include "router/ui/BoardCanvas.h"
#include "router/ui/BoardOpener.h"
#include "router/ui/BoardWindow.h"

#include <QApplication>
#include <QCursor>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace marrowick::ui {
namespace {

// Creates the application at the first call and returns the same one afterwards. The platform
// variable must be set before the constructor runs, as Qt chooses its platform plug-in there.
// QApplication keeps references to argc and argv, so these are static as well.
QApplication& x11Application() {
    static int argc = 1;
    static char name[] = "ui_x11_tests";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "xcb");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class X11Test : public ::testing::Test {
protected:
    void SetUp() override {
        x11Application();
        folder_ = std::filesystem::temp_directory_path() / "marrowick_ui_x11";
        // Clears what an aborted run may have left; copy_file would fail on a design that already
        // exists.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        design_ = (folder_ / "ecc83-pp.dsn").string();
        std::filesystem::copy_file(std::string(DESIGN_DATA_DIR) + "/ecc83-pp.dsn", design_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Opens the copied design, answers each question with yes and waits until the window is
    // exposed. A function that returns a value cannot use the ASSERT macros, so a failure is only
    // recorded here and callers must test the pointer.
    std::unique_ptr<BoardWindow> openShown() {
        BoardOpener::Request request;
        request.ask = [](const std::string&) { return true; };
        BoardOpener::Opened opened = BoardOpener::openBoard(DesignFileChooser(design_), request);
        EXPECT_TRUE(opened.window) << opened.errorLine;
        if (opened.window) EXPECT_TRUE(QTest::qWaitForWindowExposed(opened.window.get()));
        // The window is a member of a local object, which a return does not move by itself; a
        // unique_ptr cannot be copied.
        return std::move(opened.window);
    }

    std::filesystem::path folder_;
    std::string design_;
};

TEST_F(X11Test, PointerMovesToTheCentredPoint) {
    std::unique_ptr<BoardWindow> window = openShown();
    ASSERT_TRUE(window);
    BoardCanvas& canvas = window->canvas();
    ASSERT_TRUE(canvas.hasPointerMover());
    const geometry::IntegerPoint view = canvas.getViewPosition();
    // With the view at (0, 0) the target is (100, 80), and the pointer is expected on viewport
    // pixel (101, 81), one further in both directions. mapToGlobal is needed because QCursor::pos
    // gives screen coordinates.
    canvas.movePointerTo(geometry::RealPoint(view.x + 100, view.y + 80));
    const QPoint expected = canvas.viewport()->mapToGlobal(QPoint(101, 81));
    QTRY_COMPARE_WITH_TIMEOUT(QCursor::pos(), expected, 5000);
    EXPECT_EQ(QCursor::pos(), expected);
}

TEST_F(X11Test, ShownWindowPaints) {
    std::unique_ptr<BoardWindow> window = openShown();
    ASSERT_TRUE(window);
    QTRY_VERIFY_WITH_TIMEOUT(window->canvas().completeFrames() > 0, 5000);
    EXPECT_GT(window->canvas().completeFrames(), 0);
    // grab renders the widget again into a pixmap and does not read the screen. The frame counter
    // above therefore covers the painting, and this picture covers its content.
    const QImage shown = window->canvas().viewport()->grab().toImage();
    // Counts samples that differ from the top left pixel, taking every fourth pixel both ways: 800
    // by 600 would give 200 * 150 = 30000 samples. A view of one single colour gives 0.
    int unlike = 0;
    for (int y = 0; y < shown.height(); y += 4)
        for (int x = 0; x < shown.width(); x += 4)
            if (shown.pixel(x, y) != shown.pixel(0, 0)) ++unlike;
    EXPECT_GT(unlike, 100);
}

TEST_F(X11Test, EmptyJobSettingsRunAndCloseByThemselves) {
    const std::string settings = (folder_ / "job.txt").string();
    // Opening the stream creates the file, and the temporary closes it at the end of the
    // statement, so it is empty and complete before the program starts.
    std::ofstream(settings).flush();
    QProcess process;
    process.start(QStringLiteral(MARROWICK_PROGRAM), {"--design", QString::fromStdString(design_), "--job-settings",
                                                      QString::fromStdString(settings)});
    // Allows two minutes, and also fails if the program could not be started. The child inherits
    // the platform variable set for this process, so it uses the X server too.
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(std::filesystem::exists(folder_ / "ecc83-pp.ses"));
}

} // namespace
} // namespace marrowick::ui
