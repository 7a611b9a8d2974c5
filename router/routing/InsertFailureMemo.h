#pragma once

#include "router/board/ItemCollections.h"
#include "router/geometry/AxisBox.h"

#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace marrowick::board {
class RouterBoard;
} // namespace marrowick::board

namespace marrowick::routing {

struct PathSegment;

// Connections whose found path the board refused to take (the push that the
// search counted on failed), remembered until the board changes near that
// path. The search of such a connection finds the same path again as long
// as the copper round it stays as it was, and on a large board that search
// costs a second or more in every pass; a remembered connection is given up
// at once instead, at most MAX_SKIPS times in a row, so that other rip-up
// costs still get their chance.
//
// A connection is known by its net and the ids of the smaller of its two
// item groups (the larger one, a plane's net with everything joined to it,
// grows with every route of the net elsewhere). "Near the path": the boxes
// of the path's segments and via points, grown by a few trace widths and
// clearances (what a push of a neighbouring trace reaches); the board's
// items overlapping them are summed into a fingerprint of ids and boxes.
//
// A memo exists only while a routing-pass run holds a Scope for the board;
// the connection router asks for it by board (of), so that searches outside
// the passes (interactive routing, trial copies of a batch) see none.
// Threads: the registry of memos is guarded by its mutex; a memo itself is
// used only by the thread that routes on its board, under the board's write
// lock.
class InsertFailureMemo {
public:
    static constexpr int MAX_SKIPS = 3;

    // The memo of the board for the life of the scope; an inner scope for a
    // board that has one already leaves the outer one in place.
    class Scope {
    public:
        explicit Scope(const board::RouterBoard& board);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        const board::RouterBoard* board_ = nullptr; // null: an inner scope
    };

    explicit InsertFailureMemo(const board::RouterBoard& board);

    // The board's memo while a scope holds it; null otherwise.
    static InsertFailureMemo* of(const board::RouterBoard& board);

    // The connection failed to go in and nothing changed near its path since:
    // give it up now (the skip is counted). Otherwise false, and a changed
    // entry is dropped.
    bool skip(const board::ItemSet& start, const board::ItemSet& destination, int net);
    // The connection's path (segments on their layers, vias where the layer
    // changes) was refused by the board as it is now. halfWidth: the widest
    // trace half width of the connection.
    void remember(const board::ItemSet& start, const board::ItemSet& destination, int net,
                  std::span<const PathSegment> path, int halfWidth);

    std::size_t size() const { return entries_.size(); }
    // Connections given up by skip.
    std::int64_t skips() const { return skips_; }

private:
    struct Key {
        int net = 0;
        std::uint64_t items = 0;
        auto operator<=>(const Key&) const = default;
    };
    struct Entry {
        // By layer: the boxes near the path.
        std::vector<std::vector<geometry::AxisBox>> boxes;
        std::uint64_t fingerprint = 0;
        int skipsInRow = 0;
    };

    static Key keyOf(const board::ItemSet& start, const board::ItemSet& destination, int net);
    std::uint64_t fingerprint(const std::vector<std::vector<geometry::AxisBox>>& boxes) const;

    const board::RouterBoard* board_;
    std::map<Key, Entry> entries_;
    std::int64_t skips_ = 0;
};

} // namespace marrowick::routing
