#pragma once

#include "router/board/DiagnosticsLevel.h"

#include <memory>
#include <string>
#include <string_view>

namespace marrowick::board {
class BoardObserver;
class ItemIdSource;
class RouterBoard;
class RoutingJobSettings;
} // namespace marrowick::board

namespace marrowick::interaction {

class SnapshotInput;
class SnapshotOutput;

// The board section of a board snapshot. For now it holds the design name
// and the board as its design text, which the design reader
// takes back with all its checks; a failed read leaves no board behind.
class BoardSnapshot {
public:
    // False (after a message) when the design text is incomplete, for
    // example a board without an outline.
    static bool write(const board::RouterBoard& board, const board::RoutingJobSettings* job,
                      std::string_view designName, SnapshotOutput& out);
    struct ReadBoard {
        std::shared_ptr<board::RouterBoard> board;
        std::string designName;
    };
    // The board of the section; fails with a SnapshotError when the text
    // does not read.
    static ReadBoard read(SnapshotInput& in, std::shared_ptr<board::BoardObserver> observer,
                                                    std::shared_ptr<board::ItemIdSource> idSource,
                                                    board::DiagnosticsLevel level);
};

} // namespace marrowick::interaction
