#pragma once

#include "router/board/DiagnosticsLevel.h"

#include <memory>
#include <string>
#include <string_view>

namespace marrowick::board {
class BoardObserver;
class ItemIdSource;
class RouterBoard;
} // namespace marrowick::board

namespace marrowick::interaction {

class SnapshotInput;
class SnapshotOutput;

// The board section of a board snapshot: the design name, then the board
// through the board's own field writer (BoardSerializer over
// SnapshotItemOutput). A failed read leaves no board behind.
class BoardSnapshot {
public:
    // False (after a message) when the board holds what the format cannot.
    static bool write(const board::RouterBoard& board, std::string_view designName, SnapshotOutput& out);
    struct ReadBoard {
        std::shared_ptr<board::RouterBoard> board;
        std::string designName;
    };
    // The board of the section; fails with a SnapshotError naming the byte
    // where the read stopped.
    static ReadBoard read(SnapshotInput& in, std::shared_ptr<board::BoardObserver> observer,
                          std::shared_ptr<board::ItemIdSource> idSource, board::DiagnosticsLevel level);
};

} // namespace marrowick::interaction
