// What the editing states log replays to the same board.
#include "router/geometry/Diagnostics.h"
#include "router/interaction/ReplayLogThread.h"
#include "router/interaction/tests/EditingFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace marrowick::interaction {
namespace {

using testing::EditBoardParts;
using testing::EditFixture;

// Given in micrometres, while the scenarios use board points ten times as large: the via at 50000
// 40000 is pressed at (500000, 400000). The first wire joins the two pins of R3, so moving R3
// concerns a routed part; the second stands free, for the shove.
constexpr std::string_view REPLAY_WIRES = "(wire (path Top 250 60000 10000 70000 10000) (net C))\n"
                                          "(wire (path Top 250 40000 5000 40000 45000) (net C))\n"
                                          "(via V1 50000 40000 (net A))\n";

// R3 selected at its first pin, the mouse there, and key m.
void startMoveOfR3(EditFixture& f) {
    f.controller.enterSelectMode();
    f.click(testing::R3_1);
    // A typed key carries no point, so the mouse has to be on the pin before the move starts.
    f.move(testing::R3_1);
    f.key(U'm');
}

// The drive gets a board just read with its log already running, and must finish its edit so that
// the controller is back in a mode state. With changes false, the design text must come out as it
// was before.
struct EditScenario {
    const char* name;
    std::function<void(EditFixture&)> drive;
    bool changes = true;
};

// Runs each scenario by hand on one board, then feeds only its log to a second board read from the
// same text, and compares the two written designs.
TEST(EditingReplayTest, RecordedEditsReplayToTheSameDesign) {
    const EditScenario scenarios[] = {
        {"a route with a layer change",
         [](EditFixture& f) {
             f.controller.enterRouteMode();
             f.click(testing::R1_1);
             f.move({100000.0, 150000.0});
             f.key(U'3');
             f.move({150000.0, 200000.0});
             f.click({150000.0, 200000.0});
         }},
        {"a point route",
         [](EditFixture& f) {
             // The test does not set this on the replaying board, so what the replay needs of it
             // has to come from the log.
             f.settings().setPointRouting(true);
             f.controller.enterRouteMode();
             f.click(testing::R1_1);
             // With R1-1 and R2-1 as ends, the corners give a diagonal, a vertical and a diagonal
             // stretch.
             f.click({150000.0, 150000.0});
             f.click({150000.0, 250000.0});
             f.click(testing::R2_1);
         }},
        {"a move with rotation",
         [](EditFixture& f) {
             startMoveOfR3(f);
             f.move({620000.0, 300000.0});
             f.key(U'+');
             f.key(U'*');
             f.move({640000.0, 320000.0});
             f.click({640000.0, 320000.0});
         }},
        {"a cancelled move",
         [](EditFixture& f) {
             startMoveOfR3(f);
             f.move({620000.0, 300000.0});
             f.key(U'/');
             // Escape gives up the whole move, the key typed before it included.
             f.key(27);
         },
         false},
        {"a copy",
         [](EditFixture& f) {
             f.controller.enterSelectMode();
             f.click(testing::R3_1);
             f.move(testing::R3_1);
             f.controller.copySelection();
             f.move({600000.0, 300000.0});
             f.click({600000.0, 300000.0});
             // The copying goes on after a click, so a second copy follows 10 mm above the first.
             f.move({600000.0, 400000.0});
             f.click({600000.0, 400000.0});
             // Back to the selection, then to the mode.
             f.key(27);
             f.key(27);
         }},
        {"a via drag",
         [](EditFixture& f) {
             f.controller.enterDragMode();
             f.press({500000.0, 400000.0});
             f.drag({502000.0, 400000.0});
             f.drag({504000.0, 402000.0});
             f.controller.mouseReleased();
         }},
        {"a trace shoved",
         [](EditFixture& f) {
             f.controller.enterDragMode();
             // Pressed in free space 2 mm left of the trace at x = 400000; the last drag point,
             // 399500, lies within its half width of 1250.
             f.press({380000.0, 250000.0});
             f.drag({390000.0, 250000.0});
             f.drag({399500.0, 250000.0});
             f.controller.mouseReleased();
         }},
    };
    for (const EditScenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        // No scenario moves the fixture's clock, so time budgets cannot make the two runs differ.
        EditFixture recorded({.wires = REPLAY_WIRES});
        const std::string original = recorded.designText();
        scenario.drive(recorded);
        // An edit left open would give a log without its end.
        ASSERT_TRUE(recorded.controller.getState()->isModeState());
        const std::string driven = recorded.designText();
        EXPECT_EQ(driven != original, scenario.changes);
        recorded.expectClean();
        const std::string log = recorded.logText();

        EditFixture replayed({.wires = REPLAY_WIRES});
        geometry::DiagnosticsCapture capture;
        const std::optional<ReplayOutcome> outcome =
            replayed.controller.replayActionLogAndWait(std::make_unique<std::istringstream>(log), "edit.log");
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->failed, 0) << log;
        EXPECT_FALSE(outcome->endedEarly) << log;
        // Runs what the replay posted to the view before the design is read.
        replayed.view.runPosted();
        EXPECT_EQ(replayed.designText(), driven) << log;
    }
}

} // namespace
} // namespace marrowick::interaction
