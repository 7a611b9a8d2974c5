#pragma once

#include "router/board/PathTrace.h"
#include "router/board/RuleBook.h"
#include "router/geometry/FakeClock.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/tests/ControllerFixture.h"
#include "router/routing/tests/RouteChecker.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

namespace marrowick::interaction::testing {

// A 100 x 50 mm board (ten board units per micrometre) with square pads, for
// the editing states: three signal layers Top, Inner and Bottom; via V1 through
// all layers (V2, a large one, only for placed vias); three resistors (pins 1 and 2 swappable on R1 and R2) and a
// narrow two-pin part N1 on Top whose pads lie 410 um apart:
//
// Net A: R1-1 (10000, 10000), R2-1 (10000, 30000) and N1-1 (30000, 20000).
// Net B: R1-2 (20000, 10000), R2-2 (20000, 30000) and N1-2 (30410, 20000).
// Net C: R3-1 (60000, 10000) and R3-2 (70000, 10000).
struct EditBoardParts {
    std::string_view wires = {};
    // Put into the structure (planes, extra keepouts).
    std::string_view structure = {};
    // The via padstack's shapes.
    std::string_view viaShapes = "(shape (rect signal -300 -300 300 300))";
};

inline std::string editBoardText(const EditBoardParts& parts = {}) {
    std::string text = "(pcb edit\n(resolution um 10)\n(unit um)\n";
    text += "(structure (layer Top (type signal)) (layer Inner (type signal)) (layer Bottom (type signal))\n"
            " (boundary (rect pcb 0 0 100000 50000)) (via V1)\n";
    text += parts.structure;
    text += " (rule (width 250) (clearance 200)))\n";
    text += "(library\n"
            " (image RES (pin square 1 0 0) (pin square 2 10000 0))\n"
            " (image NARROW (pin small 1 0 0) (pin small 2 410 0))\n"
            " (padstack square (shape (rect Top -500 -500 500 500)) (shape (rect Bottom -500 -500 500 500)))\n"
            " (padstack small (shape (rect Top -100 -100 100 100)) (attach off))\n"
            " (padstack V2 (shape (rect signal -1500 -1500 1500 1500)))\n"
            " (padstack V1 ";
    text += parts.viaShapes;
    text += "))\n";
    text += "(placement (component RES (place R1 10000 10000 front 0) (place R2 10000 30000 front 0)\n"
            "  (place R3 60000 10000 front 0)) (component NARROW (place N1 30000 20000 front 0)))\n"
            "(part_library (logical_part_mapping gates (component R1 R2))\n"
            "  (logical_part gates (pin 1 0 g 1 a 2) (pin 2 0 g 1 b 0)))\n"
            "(network (net A (pins R1-1 R2-1 N1-1)) (net B (pins R1-2 R2-2 N1-2)) (net C (pins R3-1 R3-2)))\n"
            "(wiring\n";
    text += parts.wires;
    text += "\n)\n)\n";
    return text;
}

// Board points of the pins.
inline const geometry::RealPoint R1_1(100000.0, 100000.0);
inline const geometry::RealPoint R1_2(200000.0, 100000.0);
inline const geometry::RealPoint R2_1(100000.0, 300000.0);
inline const geometry::RealPoint R2_2(200000.0, 300000.0);
inline const geometry::RealPoint R3_1(600000.0, 100000.0);
inline const geometry::RealPoint R3_2(700000.0, 100000.0);
inline const geometry::RealPoint N1_1(300000.0, 200000.0);
inline const geometry::RealPoint FREE_SPOT(800000.0, 400000.0);

// A controller on the editing board whose log is written; the events are
// given in board points. The board's time budgets run on a clock that only
// moves when a test moves it.
struct EditFixture : ControllerFixture {
    explicit EditFixture(const EditBoardParts& parts = {}) {
        EXPECT_EQ(read(editBoardText(parts)), designfile::DesignReadResult::READ_OK) << joinedMessages();
        if (controller.getBoard() != nullptr) board().setClock(clock);
        startLog();
    }
    ~EditFixture() {
        // The board may outlive the clock only without a worker on it.
        controller.joinWorker();
        if (controller.getBoard() != nullptr) board().setClock(geometry::Clock::monotonic());
    }
    EditFixture(const EditFixture&) = delete;
    EditFixture& operator=(const EditFixture&) = delete;
    geometry::FakeClock clock;
    std::string joinedMessages() const {
        std::string all;
        for (const std::string& line : messages) all += line + "\n";
        return all;
    }
    InteractiveSettings& settings() { return *controller.getSettings(); }
    geometry::RealPoint screen(const geometry::RealPoint& p) const { return controller.toScreen(p); }
    void click(const geometry::RealPoint& p) { controller.mouseClicked(screen(p)); }
    void move(const geometry::RealPoint& p) { controller.mouseMoved(screen(p)); }
    void press(const geometry::RealPoint& p) { controller.mousePressed(screen(p)); }
    void drag(const geometry::RealPoint& p) { controller.mouseDragged(screen(p)); }
    void key(char32_t k) { controller.keyTyped(k); }
    template <class State>
    State* stateAs() const {
        return dynamic_cast<State*>(controller.getState().get());
    }
    // The log written since the last call.
    std::string newLog() {
        const std::string all = logText();
        std::string fresh = all.substr(seen);
        seen = all.size();
        return fresh;
    }
    std::string designText() {
        std::ostringstream out;
        EXPECT_TRUE(controller.writeDesign(&out, "edit"));
        return out.str();
    }
    int countOfKind(bool (board::BoardItem::*kind)() const) const {
        int count = 0;
        board().forEachItem([&](const board::BoardItemPtr& item) { count += ((*item).*kind)() ? 1 : 0; });
        return count;
    }
    int componentCount() const { return board().components().count(); }
    // The independent checker: no clearance breach between items of
    // different nets, and the segments follow the board's angle rule.
    void expectClean() const {
        const routing::testing::RouteChecker checker(board());
        const int clearance = board().rules().clearanceTable().getValue(1, 1, 0);
        for (const std::string& breach : checker.clearanceBreaches(clearance)) ADD_FAILURE() << breach;
        for (const std::string& breach : checker.angleBreaches(board().rules().angleRule())) ADD_FAILURE() << breach;
    }
    std::size_t seen = 0;
};

} // namespace marrowick::interaction::testing
