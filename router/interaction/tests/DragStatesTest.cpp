// The drag states: the item drag and the shove tool.
#include "router/board/RouterBoard.h"
#include "router/board/Via.h"
#include "router/interaction/DragModeState.h"
#include "router/interaction/DragTraceState.h"
#include "router/interaction/ItemDraggingState.h"
#include "router/interaction/tests/EditingFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace marrowick::interaction {
namespace {

using testing::EditFixture;

// A trace, a via and (for the long step) a large via 30000 units wide.
constexpr std::string_view DRAG_WIRES = "(wire (path Top 250 40000 5000 40000 45000) (net C))\n"
                                        "(via V1 50000 40000 (net A))\n"
                                        "(via V2 50000 20000 (net B))\n";
// A keepout 40000 units to the right of the large via.
constexpr std::string_view DRAG_KEEPOUT = " (keepout k1 (rect Top 54000 15000 60000 25000))\n";
// Board units, ten for each micrometre of the wire texts: the first two points are the centres of
// V1 and V2, the third is the middle of the vertical trace, which runs from y 50000 to 450000.
const geometry::RealPoint VIA_POINT(500000.0, 400000.0);
const geometry::RealPoint LARGE_VIA_POINT(500000.0, 200000.0);
const geometry::RealPoint TRACE_POINT(400000.0, 250000.0);

// Opens the board with the wires and the keepout and enters the drag mode at once, so each test
// starts with a press. Whether a drag is open is read from the type of the current state.
struct DragFixture : EditFixture {
    DragFixture() : EditFixture({.wires = DRAG_WIRES, .structure = DRAG_KEEPOUT}) { controller.enterDragMode(); }
    bool inDragMode() const { return stateAs<DragModeState>() != nullptr; }
    // Returns the first via whose centre is less than 20000 units from the point, or null. The
    // vias start 200000 units apart, so a point near one cannot match the other, and a via moved
    // by a few thousand units is still found at its old place.
    board::ViaPtr viaAt(const geometry::RealPoint& p) const {
        for (const board::ViaPtr& via : board().allVias())
            if (geometry::RealPoint(via->getCentre()).distance(p) < 20000.0) return via;
        return nullptr;
    }
    // The shove tool's probe lies on a net number of its own, which makes its items countable
    // apart from those of the design.
    int probeItems() const { return static_cast<int>(board().itemsOfNet(DraggingState::PROBE_NET).size()); }
};

TEST(DragStatesTest, WhatThePressFindsDecidesTheDrag) {
    const struct {
        const char* name;
        geometry::RealPoint point;
        bool dragComponents;
        const char* expected; // "mode", "item" or "trace"
    } cases[] = {
        {"a trace starts nothing", TRACE_POINT, true, "mode"},
        {"free space starts the shove tool", testing::FREE_SPOT, true, "trace"},
        {"a via is dragged", VIA_POINT, true, "item"},
        {"a pin with component dragging on", testing::R1_1, true, "item"},
        {"a pin with component dragging off starts nothing", testing::R1_1, false, "mode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DragFixture f;
        // The setting has to be in place before the press, because the press decides which state
        // opens.
        f.settings().setDragComponents(c.dragComponents);
        f.press(c.point);
        // Still being in the drag mode means that the press started nothing. The value "other"
        // matches no row, so an unexpected state fails the comparison.
        const std::string kind = f.inDragMode()                          ? "mode"
                                 : f.stateAs<ItemDraggingState>() != nullptr ? "item"
                                 : f.stateAs<DragTraceState>() != nullptr    ? "trace"
                                                                             : "other";
        EXPECT_EQ(kind, c.expected);
    }
}

// Covers both kinds of drag: the via opens an item drag, the free spot the shove tool.
TEST(DragStatesTest, AReleaseWithoutMovementChangesAndLogsNothing) {
    for (const geometry::RealPoint& point : {VIA_POINT, testing::FREE_SPOT}) {
        DragFixture f;
        f.settings().setDragComponents(true);
        const std::string before = f.designText();
        // The result is ignored; the call moves the start of the next reading past everything
        // logged so far.
        f.newLog();
        f.press(point);
        // The press alone has already opened a drag state, so the empty log below shows that a
        // drag without movement leaves no record behind.
        EXPECT_FALSE(f.inDragMode());
        f.controller.mouseReleased();
        EXPECT_TRUE(f.inDragMode());
        EXPECT_EQ(f.newLog(), "");
        EXPECT_EQ(f.designText(), before);
    }
}

TEST(DragStatesTest, TheProbeNeverStaysOnTheBoard) {
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "escape" : "release");
        DragFixture f;
        const std::string before = f.designText();
        f.newLog();
        // The trace's centre line is at x 400000. The steps bring the probe from 20000 units away
        // to 10000 and then to 4000.
        f.press({380000.0, 250000.0});
        f.drag({390000.0, 250000.0});
        f.drag({396000.0, 260000.0});
        // The probe must really be on the board during the drag, or the zero counts below would
        // prove nothing.
        EXPECT_GT(f.probeItems(), 0);
        if (escape)
            f.key(27);
        else
            f.controller.mouseReleased();
        EXPECT_TRUE(f.inDragMode());
        EXPECT_EQ(f.probeItems(), 0);
        const std::string log = f.newLog();
        EXPECT_EQ(log.rfind("drag_trace\n", 0), 0u) << log;
        EXPECT_NE(log.find(escape ? "cancel\n" : "complete\n"), std::string::npos) << log;
        // Only Escape promises the old design. A release keeps what was shoved, so its text is not
        // compared.
        if (escape) {
            EXPECT_EQ(f.designText(), before);
        }
        // Redo brings no probe back.
        f.key(U'b');
        EXPECT_EQ(f.probeItems(), 0);
        f.expectClean();
    }
}

TEST(DragStatesTest, ABlockedLongStepIsRetriedShortened) {
    DragFixture f;
    f.press(LARGE_VIA_POINT);
    ASSERT_NE(f.stateAs<ItemDraggingState>(), nullptr);
    // 70000 to the right ends inside the keepout; 20000 of it fits.
    f.drag({570000.0, 200000.0});
    // The search takes distances below 20000 only, and the start point is exactly 20000 away, so a
    // via that has not moved is not found here.
    ASSERT_NE(f.viaAt({520000.0, 200000.0}), nullptr);
    // At x 520000 the via, with a radius of 15000, ends at 535000, short of the keepout's edge at
    // 540000. At the wanted 570000 it would reach from 555000 to 585000, inside the keepout.
    EXPECT_EQ(f.viaAt({520000.0, 200000.0})->getCentre(), geometry::IntegerPoint(520000, 200000));
    f.controller.mouseReleased();
    EXPECT_TRUE(f.inDragMode());
    f.expectClean();
}

TEST(DragStatesTest, EscapeTakesAnItemDragBack) {
    DragFixture f;
    const std::string before = f.designText();
    f.press(VIA_POINT);
    f.drag({500000.0, 402000.0});
    f.drag({500000.0, 404000.0});
    // The second step ends 4000 units above the start, near enough for the search at the old
    // point; the exact centre shows that both steps were applied.
    EXPECT_EQ(f.viaAt(VIA_POINT)->getCentre(), geometry::IntegerPoint(500000, 404000));
    EXPECT_FALSE(f.controller.writeDesign(nullptr, "edit"));
    f.key(27);
    EXPECT_TRUE(f.inDragMode());
    EXPECT_EQ(f.designText(), before);
    // Redo must find nothing to bring back, as a cancelled drag is not a step that can be
    // repeated.
    f.key(U'b');
    EXPECT_EQ(f.designText(), before);
}

TEST(DragStatesTest, AMovedViaIsLogged) {
    DragFixture f;
    f.newLog();
    f.press(VIA_POINT);
    f.drag({500000.0, 402000.0});
    f.controller.mouseReleased();
    // The start point, one point per step, the end.
    const std::string log = f.newLog();
    EXPECT_EQ(log.rfind("drag_item\n", 0), 0u) << log;
    // Four lines: the drag_item line, the start point, the point of the single step and the
    // closing line. A second step would add a fifth.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 4) << log;
    EXPECT_TRUE(log.ends_with("complete\n")) << log;
    f.expectClean();
}

} // namespace
} // namespace marrowick::interaction
