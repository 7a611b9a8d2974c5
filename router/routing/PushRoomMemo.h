#pragma once

#include "router/board/ExactMemo.h"

#include <array>
#include <cstdint>

namespace marrowick::geometry {
class LinePiece;
} // namespace marrowick::geometry

namespace marrowick::routing {

// The push rooms one search has asked the board for, by the piece's lines
// and the trace's settings. A search does not change the board, and its
// obstacle cells lead it to the same piece of a trace from many frontier
// entries, so the board's answer is asked once per piece and search.
// Exact keys: a hit returns what the board answered, bit for bit.
// Kept in the search's scratch: its memory outlives the search, so a lookup
// or an insertion allocates nothing once the table has grown.
class PushRoomMemo {
public:
    struct Key {
        // Start, carrier and end line, each as (a.x, a.y, b.x, b.y).
        std::array<std::int32_t, 12> lines{};
        std::int32_t layer = 0;
        std::int32_t halfWidth = 0;
        std::int32_t clearanceClass = 0;
        std::int32_t net = 0;
        std::int32_t tracePushDepth = 0;
        std::int32_t viaPushDepth = 0;
        bool sideFlag = false;
        friend bool operator==(const Key&, const Key&) = default;
    };

    static Key keyOf(const geometry::LinePiece& piece, bool sideFlag, int layer, int net, int halfWidth,
                     int clearanceClass, int tracePushDepth, int viaPushDepth);

    // The room stored under the key, or null.
    const double* find(const Key& key) const { return table_.find(key); }
    // Stores the room under a key not stored yet.
    void put(const Key& key, double room) { table_.put(key, room); }
    // Forgets every room; the memory stays.
    void clear() { table_.clear(); }
    std::size_t size() const { return table_.size(); }

private:
    struct Hash {
        static std::uint64_t of(const Key& key);
    };
    board::ExactMemo<Key, double, Hash> table_{256};
};

} // namespace marrowick::routing
