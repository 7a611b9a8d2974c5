/*
 * Operates the colour, visibility and view option windows of an opened board and checks what
 * reaches the board's DrawingContext and canvas. Each test opens a board window with its secondary
 * windows, fetches the one it needs with windowOf and calls its methods in place of mouse input.
 * The context is the shared state: the windows write their choices to it, and refresh() brings its
 * values back into their controls. One test goes on to paint the board and compares the picture
 * with a golden file, so a chosen colour is followed as far as the pixels.
 */
#include "router/board/output/DrawingContext.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/ui/BoardCanvas.h"
#include "router/ui/ColorWindow.h"
#include "router/ui/LayerVisibilityWindow.h"
#include "router/ui/ObjectVisibilityWindow.h"
#include "router/ui/ViewOptionsWindow.h"
#include "router/ui/tests/GoldenPicture.h"
#include "router/ui/tests/ListWindowFixture.h"

#include <QTableView>

#include <numbers>

namespace marrowick::ui {
namespace {

using testing::ListWindowFixture;
using testing::readWhole;

class DisplayWindowsTest : public ListWindowFixture {
protected:
    // Dereferences the controller's pointer unchecked, so the window must already have a board
    // with its drawing context.
    static board::DrawingContext& contextOf(const BoardWindow& window) {
        return *window.controller().getDrawingContext();
    }

    // The small board with two more layers, an inner signal layer and a
    // plane.
    std::string fourLayerBoard() {
        std::string text = readWhole(std::string(DESIGN_DATA_DIR) + "/test_pads_inside_pads.dsn");
        // The layers go in directly before the boundary scope, which must exist in the design with
        // exactly this indentation: if find() gave npos, insert() would throw std::out_of_range.
        const std::size_t boundary = text.find("    (boundary");
        text.insert(boundary, "    (layer Inner1 (type signal) (property (index 2)))\n"
                              "    (layer Inner2 (type power) (property (index 3)))\n");
        folder_.write("four_layers.dsn", text);
        return folder_.file("four_layers.dsn");
    }
};

TEST_F(DisplayWindowsTest, ColourWindowSizesToTheLayersAndStoresTheChosenColour) {
    BoardOpener::Opened opened = open(fourLayerBoard());
    ASSERT_TRUE(opened.window) << opened.errorLine;
    BoardWindow& window = *opened.window;
    window.createSecondaryWindows();
    auto& colours = windowOf<ColorWindow>(window, SecondaryWindowIndex::COLOUR);
    // The pinned size belongs to a board of four layers, so it has to follow any change to
    // fourLayerBoard().
    EXPECT_EQ(colours.panelSize(), QSize(1110, 138));

    int asked = 0;
    // The chooser stands in for the colour dialog. It answers the first question with a colour and
    // later ones with nullopt, which means cancelled; the counter also shows whether a cell asked
    // at all.
    colours.setColourChooser([&](const QColor&) -> std::optional<QColor> {
        ++asked;
        return asked == 1 ? std::optional<QColor>(QColor(10, 20, 30)) : std::nullopt;
    });
    QTableView& other = colours.otherTable();
    const QModelIndex background = other.model()->index(0, 0);
    colours.editCell(other, background);
    EXPECT_EQ(contextOf(window).getBackgroundColour(), board::Colour(10, 20, 30));
    // Cancelling keeps the colour.
    colours.editCell(other, background);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(contextOf(window).getBackgroundColour(), board::Colour(10, 20, 30));
    // The layer names are no colour cells.
    colours.editCell(colours.itemTable(), colours.itemTable().model()->index(0, 0));
    // Still two: editing a layer name cell must not open the chooser, otherwise the count would be
    // three.
    EXPECT_EQ(asked, 2);
}

TEST_F(DisplayWindowsTest, ChangedColoursArePainted) {
    std::unique_ptr<BoardWindow> window = openOrFail(folder_.copyBoard("ecc83-pp-routed.dsn"));
    ASSERT_TRUE(window);
    window->createSecondaryWindows();
    auto& colours = windowOf<ColorWindow>(*window, SecondaryWindowIndex::COLOUR);
    // The trace colour of both layers and the background.
    colours.setColourChooser([](const QColor&) -> std::optional<QColor> { return QColor(255, 128, 0); });
    // Column 1 holds the trace colour here, with one row for each layer; column 0 is the layer
    // name.
    colours.editCell(colours.itemTable(), colours.itemTable().model()->index(0, 1));
    colours.editCell(colours.itemTable(), colours.itemTable().model()->index(1, 1));
    // editCell() takes its colour from the chooser set at that moment, so swapping the chooser
    // here leaves the two trace cells orange and gives the background dark blue.
    colours.setColourChooser([](const QColor&) -> std::optional<QColor> { return QColor(0, 0, 96); });
    colours.editCell(colours.otherTable(), colours.otherTable().model()->index(0, 0));
    QImage picture(BoardCanvas::INITIAL_WIDTH, BoardCanvas::INITIAL_HEIGHT, QImage::Format_RGB32);
    ASSERT_TRUE(window->canvas().paintBoard(picture, window->canvas().getViewPosition()));
    // The corner pixel shows background, so this exact check finds a wrong background colour even
    // where the golden comparison would tolerate some differing pixels.
    EXPECT_EQ(picture.pixel(0, 0), qRgb(0, 0, 96));
    const testing::GoldenComparison golden =
        testing::compareWithGolden(picture, QStringLiteral(TEST_DATA_DIR "/ecc83-pp-routed-colours.png"));
    // When the golden picture has just been written there is nothing to compare with, and the
    // counts in the result are still zero, so the test is skipped instead of passing.
    if (golden.written) GTEST_SKIP() << "golden picture written";
    ASSERT_EQ(golden.error, "");
    EXPECT_LE(golden.differentPixels, golden.allowedPixels) << golden.differentPixels << " pixels differ";
}

TEST_F(DisplayWindowsTest, SlidersShowAndStoreFactorsInPercent) {
    std::unique_ptr<BoardWindow> window = openWithWindows();
    ASSERT_TRUE(window);
    board::DrawingContext& context = contextOf(*window);
    auto& layers = windowOf<LayerVisibilityWindow>(*window, SecondaryWindowIndex::LAYER_VISIBILITY);
    ASSERT_EQ(layers.rowCount(), 2);
    EXPECT_EQ(layers.rowLabel(1), "Dessous");
    context.setLayerFactor(1, 0.375);
    layers.refresh();
    // The slider holds whole percents: 0.375 is 37.5 percent and is shown as 38. The stored factor
    // must keep its finer value, because merely showing it is no change by the user.
    EXPECT_EQ(layers.sliderValue(1), 38);
    EXPECT_DOUBLE_EQ(context.getRawLayerFactor(1), 0.375) << "showing stores nothing";
    // Moving the slider to the value it already shows must not write 0.38 over 0.375, however
    // often it happens.
    layers.moveSlider(1, 38);
    layers.moveSlider(1, 38);
    EXPECT_DOUBLE_EQ(context.getRawLayerFactor(1), 0.375) << "an unchanged slider stores nothing";
    // A real move away and back does store: 40 writes 0.4, then 38 writes 0.38, and the original
    // 0.375 is gone.
    layers.moveSlider(1, 40);
    layers.moveSlider(1, 38);
    EXPECT_DOUBLE_EQ(context.getRawLayerFactor(1), 0.38);

    auto& objects = windowOf<ObjectVisibilityWindow>(*window, SecondaryWindowIndex::OBJECT_VISIBILITY);
    ASSERT_EQ(objects.rowCount(), board::OBJECT_KIND_COUNT);
    EXPECT_EQ(objects.rowLabel(0), "Traces");
    // Row 1 is the via factor, so 25 percent arrives in the context as 0.25.
    objects.moveSlider(1, 25);
    EXPECT_DOUBLE_EQ(context.getViaFactor(), 0.25);
    objects.setAllInvisible();
    EXPECT_EQ(context.getTraceFactor(), 0.0);
    EXPECT_EQ(objects.sliderValue(0), 0);
    objects.setAllVisible();
    EXPECT_EQ(context.getRouteMarkerFactor(), 1.0);
}

TEST_F(DisplayWindowsTest, AllLayersInvisibleKeepsTheCurrentLayer) {
    std::unique_ptr<BoardWindow> window = openWithWindows();
    ASSERT_TRUE(window);
    // The current layer is chosen before everything is hidden, since setAllInvisible() spares
    // whichever layer is current at that time. Layer 1 is used so that an implementation which
    // merely spares the first layer would fail.
    window->controller().setCurrentLayer(1);
    auto& layers = windowOf<LayerVisibilityWindow>(*window, SecondaryWindowIndex::LAYER_VISIBILITY);
    board::DrawingContext& context = contextOf(*window);
    layers.setAllInvisible();
    EXPECT_EQ(context.getRawLayerFactor(0), 0.0);
    EXPECT_EQ(context.getRawLayerFactor(1), 1.0);
    EXPECT_EQ(layers.sliderValue(1), 100);
    EXPECT_EQ(window->controller().getSettings()->getCurrentLayer(), 1);
    layers.setAllVisible();
    EXPECT_EQ(context.getRawLayerFactor(0), 1.0);
    EXPECT_EQ(layers.sliderValue(0), 100);
}

TEST_F(DisplayWindowsTest, MirroringKeepsTheBoardPointInTheMiddle) {
    std::unique_ptr<BoardWindow> window = openWithWindows();
    ASSERT_TRUE(window);
    BoardCanvas& canvas = window->canvas();
    // The view is zoomed and scrolled away from how the window opened, so the test covers a
    // position the user has chosen as well as a magnified scale.
    canvas.zoom(4.0, canvas.viewCentre());
    canvas.setViewPosition(geometry::IntegerPoint(700, 500));
    auto& view = windowOf<ViewOptionsWindow>(*window, SecondaryWindowIndex::VIEW_OPTIONS);
    // Fetches the transform anew on each call, because a change of mirroring can put another
    // transform into the context and one kept from before would give the old mapping.
    const auto centre = [&] { return contextOf(*window).getViewTransform()->screenToBoard(canvas.viewCentre()); };
    const geometry::RealPoint before = centre();

    view.setMirror(ViewOptionsWindow::Mirror::LEFT_RIGHT);
    EXPECT_TRUE(contextOf(*window).getViewTransform()->isMirrorLeftRight());
    view.setMirror(ViewOptionsWindow::Mirror::NONE);
    EXPECT_FALSE(contextOf(*window).getViewTransform()->isMirrorLeftRight());
    const geometry::RealPoint after = centre();
    // Two screen units, converted to board length, are allowed: the view position is an
    // IntegerPoint, so mirroring and mirroring back can each lose a fraction to rounding.
    EXPECT_NEAR(after.x, before.x, 2 * contextOf(*window).getViewTransform()->screenLengthToBoard(1));
    EXPECT_NEAR(after.y, before.y, 2 * contextOf(*window).getViewTransform()->screenLengthToBoard(1));

    view.setMirror(ViewOptionsWindow::Mirror::TOP_BOTTOM);
    const geometry::IntegerPoint position = canvas.getViewPosition();
    // Holding the shared pointer keeps this transform alive, so a new one cannot be created at the
    // same address and the pointer comparison below really proves that nothing was replaced.
    const std::shared_ptr<const board::ViewTransform> transform = contextOf(*window).getViewTransform();
    view.setMirror(ViewOptionsWindow::Mirror::TOP_BOTTOM);
    EXPECT_EQ(contextOf(*window).getViewTransform(), transform) << "choosing the mirroring on changes nothing";
    EXPECT_EQ(canvas.getViewPosition(), position);
    view.refresh();
    EXPECT_EQ(view.checkedMirror(), ViewOptionsWindow::Mirror::TOP_BOTTOM);
}

TEST_F(DisplayWindowsTest, RotationCursorAndDimming) {
    std::unique_ptr<BoardWindow> window = openWithWindows();
    ASSERT_TRUE(window);
    auto& view = windowOf<ViewOptionsWindow>(*window, SecondaryWindowIndex::VIEW_OPTIONS);
    EXPECT_EQ(view.dimmingValue(), 30) << "the default other-layers factor 0.7";
    // The dimming is the complement of the factor in percent: 30 stands for 1 - 0.3 = 0.7, so
    // setting the value already shown leaves the default.
    view.setDimming(30);
    EXPECT_DOUBLE_EQ(contextOf(*window).getOtherLayersFactor(), 0.7);
    view.setDimming(80);
    // 80 percent gives 1 - 0.8, which binary floating point does not hit exactly as 0.2, hence the
    // tolerance.
    EXPECT_NEAR(contextOf(*window).getOtherLayersFactor(), 0.2, 1e-12);

    view.setQuarterTurns(3);
    EXPECT_EQ(contextOf(*window).getViewTransform()->quarterTurns(), 3);
    // The check reads the buttons after a refresh, so it shows that the window takes the rotation
    // back from the transform.
    view.refresh();
    EXPECT_EQ(view.checkedQuarterTurns(), 3);

    view.setCrosshair(true);
    EXPECT_TRUE(window->canvas().hasCrosshair());
    // The key that toggles the crosshair brings the window in line.
    window->toggleCrossHair();
    EXPECT_FALSE(window->canvas().hasCrosshair());
    // Refreshing must show the canvas state and not apply the window's own. If it applied the
    // earlier choice, the crosshair just switched off would come back.
    view.refresh();
    EXPECT_FALSE(window->canvas().hasCrosshair());
}

} // namespace
} // namespace marrowick::ui
