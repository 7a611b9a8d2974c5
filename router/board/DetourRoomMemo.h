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

// A detour's key: every line of it and the trace's settings.
struct DetourRoomKey {
    static constexpr int MAX_LINES = 16;
    // The detour's lines, each as (a.x, a.y, b.x, b.y); zero past lineCount.
    std::array<std::int32_t, 4 * MAX_LINES> lines{};
    std::int32_t lineCount = 0;
    std::int32_t layer = 0;
    std::int32_t halfWidth = 0;
    std::int32_t net = 0;
    std::int32_t clearanceClass = 0;
    std::int32_t tracePushDepth = 0;
    std::int32_t viaPushDepth = 0;
    friend bool operator==(const DetourRoomKey&, const DetourRoomKey&) = default;
    struct Hash {
        static std::uint64_t of(const DetourRoomKey& key);
    };
};

// The push room of a detour, as one search's push-room checks worked it out
// through the segments of the detour. Pieces of one trace that the search
// looks at from different portals claim shapes that differ only at one end,
// and a trace pushed round the other end gets the same detour each time: its
// room, and all the pushes nested in it, are worked out once per search. A
// search changes no board item; the owner empties the memo before each new
// search. Exact keys: a hit gives what the board answered, bit for bit.
class DetourRoomMemo : public ExactMemo<DetourRoomKey, double, DetourRoomKey::Hash> {
public:
    using Key = DetourRoomKey;
    // Longer detours and traces of several nets are not kept.
    static constexpr int MAX_LINES = Key::MAX_LINES;

    DetourRoomMemo() : ExactMemo(256) {}

    // The key of a detour along the polyline, none when it cannot be kept.
    // halfWidth: the detour's as the search tree stores it.
    static std::optional<Key> keyOf(const geometry::LineChain& polyline, int layer, int halfWidth,
                                    std::span<const int> nets, int clearanceClass, int tracePushDepth,
                                    int viaPushDepth);
};

} // namespace marrowick::board
