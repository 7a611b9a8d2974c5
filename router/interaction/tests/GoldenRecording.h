#pragma once

#include "router/board/PathTrace.h"
#include "router/board/RouterBoard.h"
#include "router/interaction/tests/ControllerFixture.h"

#include <functional>
#include <string>

namespace marrowick::interaction::testing {

// Drives a controller the way a board window does: clicks, drags and keys
// at board points (converted to the screen and back, as the canvas does),
// and the window's commands.
struct Driver {
    ControllerFixture& f;

    geometry::RealPoint screen(const geometry::RealPoint& board) const { return f.controller.toScreen(board); }
    void click(const geometry::RealPoint& p) { f.controller.mouseClicked(screen(p)); }
    void key(char32_t k) { f.controller.keyTyped(k); }
    // Pressed at a, dragged to b, released.
    void drag(const geometry::RealPoint& a, const geometry::RealPoint& b) {
        f.controller.mousePressed(screen(a));
        f.controller.mouseDragged(screen(a));
        f.controller.mouseDragged(screen(b));
        f.controller.mouseReleased();
    }
    void move(const geometry::RealPoint& p) { f.controller.mouseMoved(screen(p)); }
    board::RouterBoard& board() const { return f.board(); }
    // A point of the board box at the fractions of its width and height.
    geometry::RealPoint at(double fx, double fy) const {
        const geometry::AxisBox& box = board().getBoardBox();
        return {box.lowerLeft().x + fx * (box.upperRight().x - box.lowerLeft().x),
                box.lowerLeft().y + fy * (box.upperRight().y - box.lowerLeft().y)};
    }
};

// One recording: a board of the test data, the actions driven on it, and
// how many undo levels the actions leave.
struct GoldenScenario {
    const char* name;
    const char* board;
    std::function<void(Driver&)> drive;
    int undoLevels;
};

// The scenarios of the golden recordings, in the order of the files.
const std::vector<GoldenScenario>& goldenScenarios();

// The folder of the golden logs and designs.
std::string goldenDirectory();
std::string readFile(const std::string& path);

} // namespace marrowick::interaction::testing
