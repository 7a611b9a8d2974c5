#pragma once

#include "router/board/ExactMemo.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace marrowick::geometry {
class LineChain;
} // namespace marrowick::geometry

namespace marrowick::board {

// The push room of a detour, as one search's push-room checks worked it out
// through the segments of the detour. Pieces of one trace that the search
// looks at from different portals claim shapes that differ only at one end,
// and a trace pushed round the other end gets the same detour each time: its
// room, and all the pushes nested in it, are worked out once per search. A
// search changes no board item; the owner empties the memo before each new
// search. Exact keys: a hit gives what the board answered, bit for bit.
class DetourRoomMemo {
public:
    // Longer detours and traces of several nets are not kept.
    static constexpr int MAX_LINES = 16;

    struct Key {
        // The detour's lines, each as (a.x, a.y, b.x, b.y); zero past lineCount.
        std::array<std::int32_t, 4 * MAX_LINES> lines{};
        std::int32_t lineCount = 0;
        std::int32_t layer = 0;
        std::int32_t halfWidth = 0;
        std::int32_t net = 0;
        std::int32_t clearanceClass = 0;
        std::int32_t tracePushDepth = 0;
        std::int32_t viaPushDepth = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };

    // The key of a detour along the polyline, none when it cannot be kept.
    // halfWidth: the detour's as the search tree stores it.
    static std::optional<Key> keyOf(const geometry::LineChain& polyline, int layer, int halfWidth,
                                    std::span<const int> nets, int clearanceClass, int tracePushDepth,
                                    int viaPushDepth);

    // The room stored under the key, or null.
    const double* find(const Key& key) const { return table_.find(key); }
    // Stores the room under a key not stored yet.
    void put(const Key& key, double room) { table_.put(key, room); }
    // Forgets every room; the memory stays, no allocation once grown.
    void clear() { table_.clear(); }
    std::size_t size() const { return table_.size(); }

private:
    struct Hash {
        static std::uint64_t of(const Key& key);
    };
    ExactMemo<Key, double, Hash> table_{256};
};

} // namespace marrowick::board
