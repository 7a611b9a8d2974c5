#pragma once

#include "router/board/ExactMemo.h"

#include <cstdint>

namespace marrowick::board {

// Whether a via could be moved by a vector, as one search's push-room
// checks asked the board. Those checks reach the same via from many
// pieces of the traces round it, and a search changes no board item, so
// the answer holds until the search ends: the owner empties the memo
// before each new search. Only questions asked with nothing moved yet
// belong here; the answer then depends on the via, the vector and the
// push depths alone.
class ViaMoveMemo {
public:
    struct Key {
        std::int32_t viaId = 0;
        std::int32_t dx = 0;
        std::int32_t dy = 0;
        std::int32_t tracePushDepth = 0;
        std::int32_t viaPushDepth = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };

    // The answer stored under the key, or null.
    const bool* find(const Key& key) const { return table_.find(key); }
    // Stores the answer under a key not stored yet.
    void put(const Key& key, bool movable) { table_.put(key, movable); }
    // Forgets every answer; the memory stays, no allocation once grown.
    void clear() { table_.clear(); }
    std::size_t size() const { return table_.size(); }

private:
    struct Hash {
        static std::uint64_t of(const Key& key);
    };
    ExactMemo<Key, bool, Hash> table_{64};
};

} // namespace marrowick::board
