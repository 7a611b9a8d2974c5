/*
 * Plays mouse, key and log input into a board controller and checks the result in the board items,
 * the status message and the action log. A shape state is opened by a start call at its first
 * point, takes further points as clicks, and ends by completion or cancelling. Points are written
 * in board coordinates and turned into screen coordinates on the way in. Refused starts, region
 * selections, the zoom box, an unfinished replay and the drawing of open states are checked too.
 * Each test builds its own fixture, so no board or log is carried from one test to the next.
 */
#include "router/interaction/CircleInputState.h"
#include "router/interaction/HoleInputState.h"
#include "router/interaction/SelectedItemsState.h"
#include "router/interaction/TileShapeInputState.h"

#include "router/board/KeepoutArea.h"
#include "router/board/RuleBook.h"
#include "router/board/output/RecordingGraphics.h"
#include "router/geometry/Circle.h"
#include "router/geometry/OctagonBox.h"
#include "router/interaction/tests/ControllerFixture.h"

#include <gtest/gtest.h>

namespace marrowick::interaction {
namespace {

using testing::boardText;
using testing::ControllerFixture;
using geometry::IntegerPoint;

// The log is started last, after the design is read and the rule is set, so that its text begins
// with the first action of the test.
struct ShapeFixture : ControllerFixture {
    explicit ShapeFixture(board::AngleRule rule = board::AngleRule::DIAGONAL_45) {
        // A failed read is only recorded here: the fatal ASSERT macros return from the function,
        // which GoogleTest does not support in a constructor.
        EXPECT_EQ(read(boardText(testing::WIRES_A_B)), designfile::DesignReadResult::READ_OK);
        controller.setSnapAngle(rule);
        startLog();
    }
    geometry::RealPoint screen(const geometry::RealPoint& p) const { return controller.toScreen(p); }
    void click(const geometry::RealPoint& p) { controller.mouseClicked(screen(p)); }
    std::vector<std::shared_ptr<board::KeepoutArea>> keepouts() const {
        std::vector<std::shared_ptr<board::KeepoutArea>> found;
        // Walks the board anew at each call, so a list taken before an undo says nothing about the
        // board after it. The type is tested first because the static cast checks nothing at run
        // time.
        board().forEachItem([&found](const board::BoardItemPtr& item) {
            if (item->type() == board::ItemType::KEEPOUT)
                found.push_back(std::static_pointer_cast<board::KeepoutArea>(item));
        });
        return found;
    }
};

// From (0, 0) to (5, -5) dx equals -dy, which passes for 45 degrees and fails for 90. Two equal
// points pass under both. ANY_ANGLE would fall through to the 45-degree test, so callers must
// leave that rule out.
bool onRule(IntegerPoint a, IntegerPoint b, board::AngleRule rule) {
    // Widened to 64 bits before the subtraction, so that two corners far apart cannot overflow the
    // difference.
    const std::int64_t dx = std::int64_t{b.x} - a.x, dy = std::int64_t{b.y} - a.y;
    if (rule == board::AngleRule::ORTHOGONAL_90) return dx == 0 || dy == 0;
    return dx == 0 || dy == 0 || dx == dy || dx == -dy;
}

// A tile entered counter-clockwise in the free middle of the board: under
// the 45- and 90-degree rules every corner lies on a line of the rule
// through the one before, and the closing edge is bent onto the rule.
TEST(ShapeInputStatesTest, TileCornersKeepTheAngleRule) {
    const struct {
        board::AngleRule rule;
        // The start point and three clicks give 4 corners. Under the two bound rules a fifth comes
        // from the bend in the closing edge.
        std::size_t corners; // after completion
    } cases[] = {
        {board::AngleRule::DIAGONAL_45, 5},
        {board::AngleRule::ORTHOGONAL_90, 5},
        {board::AngleRule::ANY_ANGLE, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(board::ordinal(c.rule));
        ShapeFixture f(c.rule);
        f.controller.startTileShapeInput(f.screen({350000.0, 150000.0}));
        // The shared pointer keeps the state alive after completeState has made the controller
        // leave it; the corners are read from it only then.
        const auto tile = std::dynamic_pointer_cast<TileShapeInputState>(f.controller.getState());
        ASSERT_NE(tile, nullptr);
        // Seen from the start point this click is 150000 to the right and 10000 up, which is on no
        // line of the 45- or 90-degree rule, so the state has to move the corner for the check
        // below to hold.
        f.click({500000.0, 160000.0});
        f.click({510000.0, 340000.0});
        f.click({360000.0, 330000.0});
        f.controller.completeState();
        EXPECT_TRUE(f.controller.getState()->isModeState());
        const std::vector<IntegerPoint>& corners = tile->corners();
        ASSERT_EQ(corners.size(), c.corners);
        if (c.rule != board::AngleRule::ANY_ANGLE) {
            // The modulo takes in the closing edge as well: with 5 corners, i = 4 is paired with
            // corner 0.
            for (std::size_t i = 0; i < corners.size(); ++i)
                EXPECT_TRUE(onRule(corners[i], corners[(i + 1) % corners.size()], c.rule)) << i;
        } else {
            // Corner 0 is the start point, so the first click is corner 1. Without a rule it must
            // be kept exactly as clicked.
            EXPECT_EQ(corners[1], IntegerPoint(500000, 160000));
        }
        EXPECT_EQ(f.keepouts().size(), 1u);
        EXPECT_EQ(f.fields.message(), "keepout created");
        EXPECT_TRUE(f.logText().starts_with("tile_input\n"));
        EXPECT_TRUE(f.logText().ends_with("complete\n"));
    }
}

// Going up and then right turns clockwise. Both edges are parallel to an axis and so fit all three
// rules, which is why one expected corner count serves for each of them.
TEST(ShapeInputStatesTest, AClockwiseTileLosesCorners) {
    for (const board::AngleRule rule :
         {board::AngleRule::ANY_ANGLE, board::AngleRule::DIAGONAL_45, board::AngleRule::ORTHOGONAL_90}) {
        SCOPED_TRACE(board::ordinal(rule));
        ShapeFixture f(rule);
        f.controller.startTileShapeInput(f.screen({350000.0, 150000.0}));
        const auto tile = std::dynamic_pointer_cast<TileShapeInputState>(f.controller.getState());
        ASSERT_NE(tile, nullptr);
        f.click({350000.0, 350000.0});
        f.click({500000.0, 350000.0});
        // Three points were entered but only two corners remain. Two corners enclose no area, so
        // the completion below ends with the refusal message and no keepout.
        EXPECT_EQ(tile->corners().size(), 2u);
        f.controller.completeState();
        EXPECT_EQ(f.fields.message(), "no keepout created: the shape is not valid or not free");
        EXPECT_TRUE(f.keepouts().empty());
    }
}

TEST(ShapeInputStatesTest, CircleUnderEachAngleRule) {
    const double r = 20000.0;
    for (const board::AngleRule rule :
         {board::AngleRule::ANY_ANGLE, board::AngleRule::DIAGONAL_45, board::AngleRule::ORTHOGONAL_90}) {
        SCOPED_TRACE(board::ordinal(rule));
        ShapeFixture f(rule);
        f.controller.startCircleInput(f.screen({420000.0, 250000.0}));
        // This click sets the radius and also completes the state: no completeState call follows,
        // yet the keepout exists and the log ends with the completion.
        f.click({420000.0 + r, 250000.0});
        ASSERT_EQ(f.keepouts().size(), 1u);
        const geometry::AreaPtr area = f.keepouts()[0]->getArea();
        const geometry::AxisBox box = area->boundingBox();
        // Leaves room for rounding at the two opposite sides: a width from 39998 to 40002 passes
        // for the radius of 20000.
        EXPECT_NEAR(box.upperRight().x - box.lowerLeft().x, 2 * r, 2.0);
        EXPECT_NEAR(box.upperRight().y - box.lowerLeft().y, 2 * r, 2.0);
        // All three casts are tried under every rule, so a shape that matched a second class would
        // fail as well as one of the wrong class.
        const bool isCircle = std::dynamic_pointer_cast<const geometry::Circle>(area) != nullptr;
        const bool isOctagon = std::dynamic_pointer_cast<const geometry::OctagonBox>(area) != nullptr;
        const bool isBox = std::dynamic_pointer_cast<const geometry::AxisBox>(area) != nullptr;
        EXPECT_EQ(isCircle, rule == board::AngleRule::ANY_ANGLE);
        EXPECT_EQ(isOctagon, rule == board::AngleRule::DIAGONAL_45);
        EXPECT_EQ(isBox, rule == board::AngleRule::ORTHOGONAL_90);
        // 13 is the length of the expected line with its newline.
        EXPECT_EQ(f.logText().substr(0, 13), "circle_input\n");
        EXPECT_TRUE(f.logText().ends_with("complete\n"));
    }
}

TEST(ShapeInputStatesTest, HoleInputRefusals) {
    ShapeFixture f(board::AngleRule::ANY_ANGLE);
    // No area at the point.
    f.controller.startHoleInput(f.screen({420000.0, 250000.0}));
    EXPECT_TRUE(f.controller.getState()->isModeState());
    EXPECT_EQ(f.fields.message(), "there must be exactly one area at this point");
    // A circle gets no hole.
    f.controller.startCircleInput(f.screen({420000.0, 250000.0}));
    f.click({440000.0, 250000.0});
    ASSERT_EQ(f.keepouts().size(), 1u);
    // Taken after the circle is finished. A refused start must leave the log as it is, or a replay
    // would meet a hole input that never opened.
    const std::string log = f.logText();
    f.controller.startHoleInput(f.screen({420000.0, 250000.0}));
    EXPECT_TRUE(f.controller.getState()->isModeState());
    EXPECT_EQ(f.fields.message(), "a circle gets no hole");
    EXPECT_EQ(f.logText(), log);
}

TEST(ShapeInputStatesTest, HoleInAPolygon) {
    ShapeFixture f(board::AngleRule::ANY_ANGLE);
    f.controller.startPolygonInput(f.screen({350000.0, 150000.0}));
    f.click({500000.0, 150000.0});
    f.click({500000.0, 350000.0});
    f.click({350000.0, 350000.0});
    f.controller.completeState();
    ASSERT_EQ(f.keepouts().size(), 1u);
    f.controller.startHoleInput(f.screen({400000.0, 200000.0}));
    // A refused start leaves the controller in its mode state, and the clicks below would then go
    // to that state instead of adding corners.
    ASSERT_NE(std::dynamic_pointer_cast<HoleInputState>(f.controller.getState()), nullptr);
    f.click({450000.0, 200000.0});
    f.click({900000.0, 200000.0}); // outside the area: ignored
    // With the ignored click left out, the hole is the triangle (400000, 200000), (450000,
    // 200000), (450000, 300000).
    f.click({450000.0, 300000.0});
    f.controller.completeState();
    EXPECT_EQ(f.fields.message(), "hole created");
    // Still one keepout: the area with the hole takes the place of the plain one and is not added
    // beside it.
    ASSERT_EQ(f.keepouts().size(), 1u);
    EXPECT_EQ(f.keepouts()[0]->getArea()->holes().size(), 1u);
    // The hole is one undo level.
    f.controller.undo();
    ASSERT_EQ(f.keepouts().size(), 1u);
    // The polygon itself survives the undo, so its creation and the hole are separate undo levels.
    EXPECT_TRUE(f.keepouts()[0]->getArea()->holes().empty());
}

TEST(ShapeInputStatesTest, RegionSelections) {
    // Nothing in the region: back in the mode, and it says so.
    {
        ShapeFixture f;
        f.controller.mouseDragged(f.screen({400000.0, 400000.0}));
        f.controller.mouseDragged(f.screen({450000.0, 450000.0}));
        f.controller.mouseReleased();
        EXPECT_TRUE(f.controller.getState()->isModeState());
        EXPECT_EQ(f.fields.message(), "nothing found in the region");
    }
    // A region dragged in a selection adds to it.
    {
        ShapeFixture f;
        f.controller.mouseClicked(f.screen({100000.0, 200000.0}));
        auto* selection = dynamic_cast<SelectedItemsState*>(f.controller.getState().get());
        ASSERT_NE(selection, nullptr);
        f.controller.mouseDragged(f.screen({190000.0, 190000.0}));
        f.controller.mouseDragged(f.screen({210000.0, 210000.0}));
        f.controller.mouseReleased();
        // Compared by address: the region must return to the same selection object, not to a new
        // one, or what was selected before the drag would be lost.
        EXPECT_EQ(f.controller.getState().get(), selection);
        EXPECT_EQ(selection->getSelection().size(), 2u);
    }
}

TEST(ShapeInputStatesTest, AZoomBoxLogsBothCorners) {
    ShapeFixture f;
    // The key event carries no position, so the pointer has to be at the first corner before the
    // key is typed.
    f.controller.mouseMoved(f.screen({300000.0, 100000.0}));
    // Both corners are read back from the controller, because the log is compared as exact text
    // and the way through screen coordinates may change the last digits.
    const geometry::RealPoint first = f.controller.getMousePosition();
    f.controller.keyTyped(U'f');
    f.controller.mouseDragged(f.screen({600000.0, 400000.0}));
    const geometry::RealPoint second = f.controller.getMousePosition();
    f.controller.mouseReleased();
    EXPECT_TRUE(f.controller.getState()->isModeState());
    EXPECT_EQ(f.logText(), "zoom_region\n" + ActionLogFile::pointText(first) + "\n" +
                               ActionLogFile::pointText(second) + "\n");
    EXPECT_EQ(f.view.count("zoom_rectangle"), 1);
}

// A state opened by a log that ends before its completion: the replay is
// back where it started, nothing made.
TEST(ShapeInputStatesTest, AnOpenedStateAtTheEndOfTheLog) {
    ShapeFixture f;
    const StatePtr mode = f.controller.getState();
    const std::optional<ReplayOutcome> outcome = f.controller.replayActionLogAndWait(
        std::make_unique<std::istringstream>("tile_input\n350000.0,150000.0\n500000.0,150000.0\n"), "t.log");
    ASSERT_TRUE(outcome);
    // A log that simply ends is not counted as a failed action.
    EXPECT_EQ(outcome->failed, 0);
    EXPECT_EQ(f.controller.getState(), mode);
    EXPECT_TRUE(f.keepouts().empty());
}

} // namespace
} // namespace marrowick::interaction

namespace marrowick::interaction {
namespace {

// Each state draws over the board: the selection, the rectangles with the
// state they return to, the polygon's rubber band, the circle.
TEST(ShapeInputStatesTest, StatesDrawOverTheBoard) {
    ShapeFixture f;
    board::RecordingGraphics graphics({0, 0, 1000, 800});
    f.controller.paint(&graphics);
    // The number of calls for the bare board, taken before any state is opened; each later frame
    // must exceed it.
    const std::size_t board = graphics.calls().size();
    const auto drawsMore = [&](const char* what) {
        // Cleared before painting, so that the count is that of a single frame and does not grow
        // from one check to the next.
        graphics.clear();
        f.controller.paint(&graphics);
        EXPECT_GT(graphics.calls().size(), board) << what;
    };
    f.controller.mouseClicked(f.screen({100000.0, 200000.0}));
    drawsMore("selection");
    f.controller.keyTyped(U'd');
    f.controller.mouseDragged(f.screen({90000.0, 190000.0}));
    f.controller.mouseDragged(f.screen({110000.0, 210000.0}));
    drawsMore("trace cut");
    f.controller.cancelState();
    f.controller.startPolygonInput(f.screen({350000.0, 150000.0}));
    f.click({500000.0, 150000.0});
    f.controller.mouseMoved(f.screen({450000.0, 300000.0}));
    drawsMore("polygon");
    f.controller.cancelState();
    f.controller.startCircleInput(f.screen({420000.0, 250000.0}));
    // The pointer is only moved here, since a click would complete the circle and nothing would be
    // left to draw.
    f.controller.mouseMoved(f.screen({440000.0, 250000.0}));
    drawsMore("circle");
}

} // namespace
} // namespace marrowick::interaction

namespace marrowick::interaction {
namespace {

// A hole in a plane keeps it a copper area of its net.
TEST(ShapeInputStatesTest, AHoleInAPlaneKeepsItsNet) {
    ControllerFixture f;
    std::string text = boardText(testing::WIRES_A_B);
    const std::string plane = "(plane A (polygon Inner 0 30000 5000 55000 5000 55000 45000 30000 45000))\n";
    // The text is changed before it is read, hence the plain fixture. If the marker were not
    // found, insert would throw out_of_range and the test would fail instead of reading a board
    // without the plane.
    text.insert(text.find("(boundary"), plane);
    ASSERT_EQ(f.read(text), designfile::DesignReadResult::READ_OK);
    const auto copperAreas = [&f] {
        std::vector<board::BoardItemPtr> found;
        f.board().forEachItem([&found](const board::BoardItemPtr& item) {
            if (item->type() == board::ItemType::COPPER_AREA) found.push_back(item);
        });
        return found;
    };
    ASSERT_EQ(copperAreas().size(), 1u);
    const int net = copperAreas()[0]->getNet(0);
    // The plane lies on an inner layer, so the current layer is changed before the hole is started
    // there.
    f.controller.setCurrentLayer(1);
    f.controller.startHoleInput(f.controller.toScreen({400000.0, 200000.0}));
    // The message is printed on failure because it gives the reason for a refused start.
    ASSERT_NE(std::dynamic_pointer_cast<HoleInputState>(f.controller.getState()), nullptr) << f.fields.message();
    f.controller.mouseClicked(f.controller.toScreen({450000.0, 200000.0}));
    f.controller.mouseClicked(f.controller.toScreen({450000.0, 300000.0}));
    f.controller.completeState();
    EXPECT_EQ(f.fields.message(), "hole created");
    const std::vector<board::BoardItemPtr> areas = copperAreas();
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0]->getNet(0), net);
    // The cast to KeepoutArea is unchecked and relies on copperAreas returning nothing but items
    // of the copper area type.
    EXPECT_EQ(static_cast<const board::KeepoutArea&>(*areas[0]).getArea()->holes().size(), 1u);
}

// The keepout of a component moves with it: it gets no hole drawn on the
// board.
TEST(ShapeInputStatesTest, AComponentKeepoutGetsNoHole) {
    ControllerFixture f;
    std::string text = boardText(testing::WIRES_A_B);
    // Placed in front of a pin of the component, so the keepout belongs to the component and not
    // to the board.
    text.insert(text.find("(pin round 1 0 0)"), "(keepout (rect Top 2000 2000 8000 6000)) ");
    ASSERT_EQ(f.read(text), designfile::DesignReadResult::READ_OK);
    f.startLog();
    f.controller.startHoleInput(f.controller.toScreen({650000.0, 140000.0}));
    EXPECT_TRUE(f.controller.getState()->isModeState());
    EXPECT_EQ(f.fields.message(), "an area of a component gets no hole");
    EXPECT_EQ(f.logText(), "");
}

} // namespace
} // namespace marrowick::interaction
