#pragma once

#include "router/board/RouterBoard.h"
#include "router/board/PathTrace.h"
#include "router/board/Via.h"
#include "router/interaction/BoardController.h"
#include "router/ui/tests/BoardWindowFixture.h"

#include <span>
#include <string>
#include <vector>

namespace marrowick::ui::testing {

// Board windows for the list and display window tests, with their secondary
// windows made, and items added in code to a small board: test_pads_inside
// _pads has two signal layers (0 Dessus, 1 Dessous) and the nets 1 /NET1 and
// 2 /NET2, and a free strip along its upper edge where the items go.
class ListWindowFixture : public BoardWindowFixture {
protected:
    static constexpr int NET1 = 1;
    static constexpr int NET2 = 2;
    // 1 mm in board units.
    static constexpr int MM = 10000;

    std::unique_ptr<BoardWindow> openWithWindows(const std::string& board = "test_pads_inside_pads.dsn") {
        std::unique_ptr<BoardWindow> window = openOrFail(folder_.copyBoard(board));
        if (window) window->createSecondaryWindows();
        return window;
    }

    template <class Window>
    static Window& windowOf(const BoardWindow& boardWindow, SecondaryWindowIndex index) {
        return dynamic_cast<Window&>(*boardWindow.secondaryWindow(index));
    }

    static board::RouterBoard& boardOf(const BoardWindow& window) { return *window.controller().getBoard(); }

    // A point of the free strip: x mm right of the board's left edge, y mm
    // below its upper edge.
    static geometry::IntegerPoint stripPoint(const BoardWindow& window, double x, double y) {
        const geometry::AxisBox box = boardOf(window).getBoardBox();
        return geometry::IntegerPoint(box.lowerLeft().x + static_cast<int>(x * MM),
                                      box.upperRight().y - static_cast<int>(y * MM));
    }

    // The board changes as a command would make them: under the write lock,
    // then the rats nest is made anew.
    static board::BoardItemPtr addTrace(const BoardWindow& window, std::vector<geometry::IntegerPoint> corners,
                                        int layer, int net) {
        board::RouterBoard& b = boardOf(window);
        board::BoardItemPtr trace;
        {
            const auto lock = b.writeLock();
            const int nets[] = {net};
            trace = b.insertTraceFromCorners(corners, layer, 1000, nets, 1, board::LockLevel::NOT_LOCKED);
        }
        window.controller().discardRatsNest();
        return trace;
    }

    static board::BoardItemPtr addVia(const BoardWindow& window, geometry::IntegerPoint at, int net) {
        board::RouterBoard& b = boardOf(window);
        board::BoardItemPtr via;
        {
            const auto lock = b.writeLock();
            const int nets[] = {net};
            via = b.createVia(b.library().viaPadstack(0), at, nets, 1, board::LockLevel::NOT_LOCKED, false);
        }
        window.controller().discardRatsNest();
        return via;
    }

    // A folder per test: the shards of the test program run at once.
    static std::string listFixtureFolderName() {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return std::string("lists_") + info->test_suite_name() + "_" + info->name();
    }

    ScratchFolder folder_{listFixtureFolderName()};
};

} // namespace marrowick::ui::testing
