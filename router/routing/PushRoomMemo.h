#pragma once

#include "router/board/ExactMemo.h"

#include <array>
#include <cstdint>

namespace marrowick::geometry {
class LinePiece;
} // namespace marrowick::geometry

namespace marrowick::routing {

// A piece's key: its start, carrier and end line and the trace's settings.
struct PushRoomKey {
    // Start, carrier and end line, each as (a.x, a.y, b.x, b.y).
    std::array<std::int32_t, 12> lines{};
    std::int32_t layer = 0;
    std::int32_t halfWidth = 0;
    std::int32_t clearanceClass = 0;
    std::int32_t net = 0;
    std::int32_t tracePushDepth = 0;
    std::int32_t viaPushDepth = 0;
    bool sideFlag = false;
    friend bool operator==(const PushRoomKey&, const PushRoomKey&) = default;
    struct Hash {
        static std::uint64_t of(const PushRoomKey& key);
    };
};

// The push rooms one search has asked the board for, by the piece's lines
// and the trace's settings. A search does not change the board, and its
// obstacle cells lead it to the same piece of a trace from many frontier
// entries, so the board's answer is asked once per piece and search.
// Exact keys: a hit returns what the board answered, bit for bit.
// Kept in the search's scratch: its memory outlives the search, so a lookup
// or an insertion allocates nothing once the table has grown.
class PushRoomMemo : public board::ExactMemo<PushRoomKey, double, PushRoomKey::Hash> {
public:
    using Key = PushRoomKey;

    PushRoomMemo() : ExactMemo(256) {}

    static Key keyOf(const geometry::LinePiece& piece, bool sideFlag, int layer, int net, int halfWidth,
                     int clearanceClass, int tracePushDepth, int viaPushDepth);
};

} // namespace marrowick::routing
