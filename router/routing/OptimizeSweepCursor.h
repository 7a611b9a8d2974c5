#pragma once

#include "router/board/ItemCollections.h"
#include "router/geometry/RealPoint.h"

#include <vector>

namespace marrowick::board {
class BoardItem;
class RouterBoard;
class Trace;
class Via;
} // namespace marrowick::board

namespace marrowick::routing {

// The order in which the optimiser visits vias and traces: by a key
// (x, y, layer), x first. A via's key is its centre and its padstack's first
// layer; a trace's is the greater of its end corners in (x, y) order and its
// layer. Each call returns the item with the smallest key above the last
// one; on equal keys the via wins and the trace is passed over. A trace
// touching a via that is not user-locked is never returned: it goes with
// that via.
//
// The items are sorted once and again only after boardChanged: the board
// must not change between the calls otherwise.
class OptimizeSweepCursor {
public:
    struct SweepKey {
        double x;
        double y;
        int layer;
        friend auto operator<=>(const SweepKey&, const SweepKey&) = default;
    };

    explicit OptimizeSweepCursor(const board::RouterBoard& board);

    // Null when no item is left.
    board::BoardItemPtr next();
    // The board has changed since the last call of next.
    void boardChanged() { sorted_.clear(); sortedValid_ = false; }
    geometry::RealPoint currentPosition() const { return {last_.x, last_.y}; }
    // The key of the item last returned.
    const SweepKey& lastKey() const { return last_; }

    static SweepKey keyOf(const board::Via& via);
    static SweepKey keyOf(const board::Trace& trace);

private:
    struct Entry {
        SweepKey key;
        board::BoardItemPtr item;
    };
    void sortItems();

    const board::RouterBoard* board_;
    SweepKey last_;
    // One entry per key, ascending: the item the sweep takes at that key.
    std::vector<Entry> sorted_;
    bool sortedValid_ = false;
};

} // namespace marrowick::routing
