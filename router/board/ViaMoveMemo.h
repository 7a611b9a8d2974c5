#pragma once

#include "router/board/ExactMemo.h"

#include <cstdint>

namespace marrowick::board {

struct ViaMoveKey {
    std::int32_t viaId = 0;
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::int32_t tracePushDepth = 0;
    std::int32_t viaPushDepth = 0;
    friend bool operator==(const ViaMoveKey&, const ViaMoveKey&) = default;
    struct Hash {
        static std::uint64_t of(const ViaMoveKey& key);
    };
};

// Whether a via could be moved by a vector, as one search's push-room
// checks asked the board. Those checks reach the same via from many
// pieces of the traces round it, and a search changes no board item, so
// the answer holds until the search ends: the owner empties the memo
// before each new search. Only questions asked with nothing moved yet
// belong here; the answer then depends on the via, the vector and the
// push depths alone.
class ViaMoveMemo : public ExactMemo<ViaMoveKey, bool, ViaMoveKey::Hash> {
public:
    using Key = ViaMoveKey;
    ViaMoveMemo() : ExactMemo(64) {}
};

} // namespace marrowick::board
