/*
 * Builds small boards with BoardBuilder, constructs a RatsNest or a ViolationOverlay from them and
 * checks the counts and the drawing. The pins, traces and length limits are in place before the
 * nest is constructed, and it is queried straight after. Drawing goes to a RecordingGraphics that
 * keeps the calls, so the tests count strokes instead of looking at pixels.
 */
#include "router/interaction/RatsNest.h"

#include "router/board/ComponentPin.h"
#include "router/board/Net.h"
#include "router/board/NetClass.h"
#include "router/board/NetTable.h"
#include "router/board/RuleBook.h"
#include "router/board/output/DrawingContext.h"
#include "router/board/output/RecordingGraphics.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/interaction/ViolationOverlay.h"

#include <gtest/gtest.h>

namespace marrowick::interaction {
namespace {

using board::testing::BoardBuilder;
using board::testing::TestBoard;

// Fits the board's box to a 1000 by 1000 screen, the same size as the box given to each
// RecordingGraphics.
board::DrawingContext contextOf(const TestBoard& b) {
    return board::DrawingContext(b->getBoardBox(), {1000, 1000}, b->layers(), board::Locale::english());
}

TEST(RatsNestViewTest, OpenConnectionsWithNetNames) {
    TestBoard b = BoardBuilder().layers(2).nets(2).build();
    b.pin({0, 0}, 500, {1});
    b.pin({10000, 0}, 500, {1});
    // The only pin of net 2: the net counts in netCount() but has nothing to connect to, so its
    // open count stays 0.
    b.pin({0, 20000}, 500, {2});
    const RatsNest nest(b.board(), board::Locale::english());
    EXPECT_EQ(nest.netCount(), 2);
    EXPECT_EQ(nest.openConnectionCount(), 1);
    EXPECT_EQ(nest.openConnectionCountOf(1), 1);
    EXPECT_EQ(nest.openConnectionCountOf(2), 0);
    // The board has no net 3. Asking for it gives 0 and is not an error.
    EXPECT_EQ(nest.openConnectionCountOf(3), 0);
    const std::vector<OpenConnectionLine> lines = nest.allAirLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].net(), 1);
    EXPECT_EQ(lines[0].netName(), b->rules().netTable().getNet(1)->name());
}

// Of two air lines of equal length the one whose first point comes first
// (x, then y, then the second point) is taken: a lone pin as far from both
// ends of a routed pair joins the end with the smaller x, whichever way the
// triangulation orients its edges.
TEST(RatsNestViewTest, EqualLengthsInPointOrder) {
    TestBoard b = BoardBuilder().layers(2).nets(1).build();
    b.pin({0, 0}, 500, {1});
    b.pin({20000, 0}, 500, {1});
    // A U-shaped trace joins the pair; its own point lies far below.
    b.trace({{0, 0}, {0, -20000}, {20000, -20000}, {20000, 0}}, 0, 100, {1});
    // The distance is the same to (0, 0) and to (20000, 0): the square root of 10000² + 10000²,
    // about 14142. The trace's lower corners are about 31623 away and cannot win.
    b.pin({10000, 10000}, 500, {1});
    const RatsNest nest(b.board(), board::Locale::english());
    const std::vector<OpenConnectionLine> lines = nest.allAirLines();
    ASSERT_EQ(lines.size(), 1u);
    const geometry::RealPoint a = lines[0].fromPoint(), c = lines[0].toPoint();
    // Which end of the air line is the from point is left open, so both directions pass.
    const bool joinsLeftEnd = (a == geometry::RealPoint(0, 0) && c == geometry::RealPoint(10000, 10000)) ||
                              (c == geometry::RealPoint(0, 0) && a == geometry::RealPoint(10000, 10000));
    EXPECT_TRUE(joinsLeftEnd) << a.x << " " << a.y << " - " << c.x << " " << c.y;
}

TEST(RatsNestViewTest, HiddenNetsAndTheHiddenNestDrawNothing) {
    TestBoard b = BoardBuilder().layers(2).nets(2).build();
    b.pin({0, 0}, 500, {1});
    b.pin({10000, 0}, 500, {1});
    b.pin({0, 20000}, 500, {2});
    b.pin({20000, 20000}, 500, {2});
    RatsNest nest(b.board(), board::Locale::english());
    const board::DrawingContext context = contextOf(b);
    board::RecordingGraphics graphics({0, 0, 1000, 1000});
    nest.draw(&graphics, context);
    // Per air line: the line and two crosses of two strokes each.
    EXPECT_EQ(graphics.calls().size(), 10u);

    graphics.clear();
    // Net 2's five calls go away and the five of net 1 stay.
    nest.setNetHidden(true, 2);
    nest.setNetHidden(true, 7); // outside: nothing
    EXPECT_TRUE(nest.isNetHidden(2));
    EXPECT_FALSE(nest.isNetHidden(7));
    nest.draw(&graphics, context);
    EXPECT_EQ(graphics.calls().size(), 5u);

    graphics.clear();
    nest.hide();
    nest.draw(&graphics, context);
    EXPECT_TRUE(graphics.calls().empty());
    // The nest has to be visible again, or the empty drawing below would say nothing about the
    // visibility factor.
    nest.show();
    EXPECT_FALSE(nest.isHidden());

    // An air-line visibility of 0 draws nothing either.
    graphics.clear();
    board::DrawingContext dark = contextOf(b);
    dark.setIncompleteFactor(0.0);
    nest.draw(&graphics, dark);
    EXPECT_TRUE(graphics.calls().empty());
}

TEST(RatsNestViewTest, PinsOfAnOverlongNetAreMarked) {
    TestBoard b = BoardBuilder().layers(2).nets(1).build();
    b.pin({0, 0}, 500, {1});
    b.pin({10000, 0}, 500, {1});
    // The trace joins both pins, so no air line is left and the calls counted below can only be
    // the marks.
    b.trace({{0, 0}, {10000, 0}}, 0, 100, {1});
    b->rules().netTable().getNet(1)->getNetClass()->setMaxTraceLength(5000.0);
    RatsNest nest(b.board(), board::Locale::english());
    EXPECT_EQ(nest.openConnectionCount(), 0);
    EXPECT_EQ(nest.lengthViolationCount(), 1);
    // The violation is the excess over the limit, not the length: 10000 of trace less the allowed
    // 5000.
    EXPECT_DOUBLE_EQ(nest.lengthViolationOf(1), 5000.0);
    board::RecordingGraphics graphics({0, 0, 1000, 1000});
    nest.draw(&graphics, contextOf(b));
    EXPECT_EQ(graphics.calls().size(), 2u); // a mark per pin
}

TEST(RatsNestViewTest, ViolationOverlayCountsEachViolationOnce) {
    TestBoard b = BoardBuilder().layers(2).clearance(500).nets(2).build();
    b.trace({{0, 0}, {10000, 0}}, 0, 100, {1});
    // The centre lines are 300 apart, below the clearance of 500 even before the trace widths are
    // counted.
    b.trace({{0, 300}, {10000, 300}}, 0, 100, {2});
    ViolationOverlay overlay;
    overlay.collect(b->allItems());
    // The one conflict is found from each of the two traces, which gives two entries.
    // violationCount() takes such a pair as one.
    EXPECT_EQ(overlay.violations().size(), 2u);
    EXPECT_EQ(overlay.violationCount(), 1);
    board::RecordingGraphics graphics({0, 0, 1000, 1000});
    overlay.draw(&graphics, contextOf(b), 100.0);
    EXPECT_FALSE(graphics.calls().empty());
}

} // namespace
} // namespace marrowick::interaction
