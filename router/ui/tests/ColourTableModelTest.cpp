/*
 * Checks that the two colour table models read from and write to the drawing context of the board.
 * One test changes colours through the models and looks for them in the context and, for the
 * background, in a painted picture. The other opens a window without a design, where titles exist
 * but rows do not.
 */
#include "router/board/output/DrawingContext.h"
#include "router/interaction/BoardController.h"
#include "router/ui/BoardCanvas.h"
#include "router/ui/ColourTableModel.h"
#include "router/ui/tests/BoardWindowFixture.h"

#include <QSignalSpy>

namespace marrowick::ui {
namespace {

using testing::BoardWindowFixture;
using testing::ScratchFolder;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class ColourTableModelTest : public BoardWindowFixture {};

TEST_F(ColourTableModelTest, ModelsShowAndChangeTheDrawingContextsColours) {
    ScratchFolder folder("colour_models");
    std::unique_ptr<BoardWindow> window = openOrFail(folder.copyBoard("test_pads_inside_pads.dsn"));
    ASSERT_TRUE(window);
    ColourTableModel& items = window->itemColourModel();
    ColourTableModel& others = window->otherColourModel();
    // The context belongs to the controller. It is read here through a const reference, so its
    // colours can change only by way of the models.
    const board::DrawingContext& context = *window->controller().getDrawingContext();

    EXPECT_EQ(items.rowCount(), context.getItemColours().rowCount());
    EXPECT_EQ(items.columnCount(), 10);
    EXPECT_EQ(others.rowCount(), 1);
    EXPECT_EQ(others.columnCount(), 8);
    EXPECT_EQ(items.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Traces"));
    EXPECT_EQ(items.data(items.index(0, 0)).toString().toStdString(), context.getItemColours().layerName(0));
    EXPECT_FALSE(items.flags(items.index(0, 0)) & Qt::ItemIsEditable);
    // Column 0 holds the layer name, so it takes no colour even when setData is called directly.
    EXPECT_FALSE(items.setData(items.index(0, 0), QColor(Qt::red)));
    // Default trace colour of the first layer.
    EXPECT_EQ(items.data(items.index(0, 1)).value<QColor>(), QColor(255, 0, 0));

    // A new background: announced, and the next picture has it.
    QSignalSpy changed(&others, &QAbstractItemModel::dataChanged);
    const QModelIndex background = others.index(0, board::ordinal(board::OtherColorKind::BACKGROUND));
    ASSERT_TRUE(others.setData(background, QColor(10, 20, 30)));
    // The spy was attached just before the edit, so it counts the signals of that one change.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(context.getBackgroundColour(), board::Colour(10, 20, 30));
    QImage picture(200, 100, QImage::Format_RGB32);
    window->canvas().paintBoard(picture, geometry::IntegerPoint(0, 0));
    // For an RGB32 image pixel() returns an opaque value, which compares directly with qRgb.
    EXPECT_EQ(picture.pixel(0, 0), qRgb(10, 20, 30));

    const QModelIndex pins = items.index(0, board::ordinal(board::ItemColorColumn::PINS));
    ASSERT_TRUE(items.setData(pins, QColor(1, 2, 3)));
    // The row of the item table is the index into the context's array, so the edit in row 0 shows
    // up at entry 0.
    EXPECT_EQ((*context.getPinColours())[0], board::Colour(1, 2, 3));
    // A row past the layers is refused and not written.
    EXPECT_FALSE(items.setData(items.index(99, 1), QColor(1, 2, 3)));
}

TEST_F(ColourTableModelTest, GermanTitlesAndNoRowsWithoutBoard) {
    BoardWindow::Options options;
    options.locale = board::Locale::german();
    options.hidden = true;
    // No design is given, so there is no board and no row to show.
    BoardWindow window(std::nullopt, options);
    EXPECT_EQ(window.otherColourModel().rowCount(), 0);
    // The title follows the locale in the options and does not need a board.
    EXPECT_EQ(window.otherColourModel().headerData(0, Qt::Horizontal).toString(), QStringLiteral("Hintergrund"));
    // With no rows, index(0, 0) names no existing cell, and setData has to return false.
    EXPECT_FALSE(window.otherColourModel().setData(window.otherColourModel().index(0, 0), QColor(1, 1, 1)));
}

} // namespace
} // namespace marrowick::ui
