#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace marrowick::board {

// A table of answers by exact key, for the memos a search keeps of the
// board's answers. Open addressing with linear probing over a power-of-two
// slot count at least twice the entries. The memory stays when emptied, so
// a lookup or an insertion allocates nothing once the table has grown; the
// hot paths that ask it must not allocate.
// `Hash` is a type with `static std::uint64_t of(const Key&)`.
template <typename Key, typename Value, typename Hash>
class ExactMemo {
public:
    explicit ExactMemo(std::size_t firstSlots) : firstSlots_(firstSlots) {}

    // The value stored under the key, or null.
    const Value* find(const Key& key) const {
        if (entries_.empty()) return nullptr;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = Hash::of(key) & mask;; slot = (slot + 1) & mask) {
            const std::uint32_t index = slots_[slot];
            if (index == 0) return nullptr;
            const Entry& entry = entries_[index - 1];
            if (entry.key == key) return &entry.value;
        }
    }

    // Stores the value under a key not stored yet.
    void put(const Key& key, const Value& value) {
        if (2 * (entries_.size() + 1) > slots_.size()) grow();
        entries_.push_back({key, value});
        place(entries_.size() - 1);
    }

    // Forgets every value; the memory stays.
    void clear() {
        if (entries_.empty()) return;
        entries_.clear();
        std::fill(slots_.begin(), slots_.end(), 0U);
    }

    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        Key key;
        Value value;
    };

    void grow() {
        slots_.assign(std::max(firstSlots_, 2 * slots_.size()), 0U);
        for (std::size_t i = 0; i < entries_.size(); ++i) place(i);
    }

    void place(std::size_t index) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = Hash::of(entries_[index].key) & mask;
        while (slots_[slot] != 0) slot = (slot + 1) & mask;
        slots_[slot] = static_cast<std::uint32_t>(index + 1);
    }

    std::size_t firstSlots_;
    std::vector<Entry> entries_;
    // Entry index + 1, 0 for a free slot.
    std::vector<std::uint32_t> slots_;
};

// Mixes 32-bit words into a 64-bit hash, for the memos' keys.
class MemoHashMix {
public:
    explicit MemoHashMix(std::uint64_t seed = 0x9e3779b97f4a7c15ULL) : h_(seed) {}
    MemoHashMix& add(std::int32_t word) {
        h_ ^= static_cast<std::uint32_t>(word);
        h_ *= 0xff51afd7ed558ccdULL;
        h_ ^= h_ >> 32;
        return *this;
    }
    MemoHashMix& add(std::initializer_list<std::int32_t> words) {
        for (const std::int32_t word : words) add(word);
        return *this;
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_;
};

} // namespace marrowick::board
