#include "router/board/ViaMoveMemo.h"

#include <algorithm>

namespace marrowick::board {

namespace {

constexpr std::size_t FIRST_SLOTS = 64;

} // namespace

std::uint64_t ViaMoveMemo::hashOf(const Key& key) {
    std::uint64_t h = 0x9e3779b97f4a7c15ULL;
    for (const std::int32_t v : {key.viaId, key.dx, key.dy, key.tracePushDepth, key.viaPushDepth}) {
        h ^= static_cast<std::uint32_t>(v);
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 32;
    }
    return h;
}

const bool* ViaMoveMemo::find(const Key& key) const {
    if (entries_.empty()) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hashOf(key) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t index = slots_[slot];
        if (index == 0) return nullptr;
        const Entry& entry = entries_[index - 1];
        if (entry.key == key) return &entry.movable;
    }
}

void ViaMoveMemo::put(const Key& key, bool movable) {
    if (2 * (entries_.size() + 1) > slots_.size()) grow();
    entries_.push_back({key, movable});
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = hashOf(key) & mask;
    while (slots_[slot] != 0) slot = (slot + 1) & mask;
    slots_[slot] = static_cast<std::uint32_t>(entries_.size());
}

void ViaMoveMemo::clear() {
    if (entries_.empty()) return;
    entries_.clear();
    std::fill(slots_.begin(), slots_.end(), 0U);
}

void ViaMoveMemo::grow() {
    slots_.assign(std::max(FIRST_SLOTS, 2 * slots_.size()), 0U);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        std::size_t slot = hashOf(entries_[i].key) & mask;
        while (slots_[slot] != 0) slot = (slot + 1) & mask;
        slots_[slot] = static_cast<std::uint32_t>(i + 1);
    }
}

} // namespace marrowick::board
