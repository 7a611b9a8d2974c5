#pragma once

#include <cstdint>
#include <vector>

namespace marrowick::board {

// Whether a via could be moved by a vector, as one search's push-room
// checks asked the board. Those checks reach the same via from many
// pieces of the traces round it, and a search changes no board item, so
// the answer holds until the search ends: the owner empties the memo
// before each new search. Only questions asked with nothing moved yet
// belong here; the answer then depends on the via, the vector and the
// push depths alone.
// The memory stays when emptied: no allocation once grown.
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
    const bool* find(const Key& key) const;
    // Stores the answer under a key not stored yet.
    void put(const Key& key, bool movable);
    // Forgets every answer; the memory stays.
    void clear();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        Key key;
        bool movable = false;
    };
    static std::uint64_t hashOf(const Key& key);
    void grow();

    std::vector<Entry> entries_;
    // Open addressing, linear probing: entry index + 1, 0 for a free slot.
    // The slot count is a power of two, at least twice the entries.
    std::vector<std::uint32_t> slots_;
};

} // namespace marrowick::board
