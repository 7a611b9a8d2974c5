#include "router/routing/PushRoomMemo.h"

#include "router/geometry/LinePiece.h"

#include <algorithm>

namespace marrowick::routing {

namespace {

constexpr std::size_t FIRST_SLOTS = 256;

void putLine(const geometry::Line& line, std::int32_t* out) {
    out[0] = line.a().x;
    out[1] = line.a().y;
    out[2] = line.b().x;
    out[3] = line.b().y;
}

} // namespace

PushRoomMemo::Key PushRoomMemo::keyOf(const geometry::LinePiece& piece, bool sideFlag, int layer, int net,
                                      int halfWidth, int clearanceClass, int tracePushDepth, int viaPushDepth) {
    Key key;
    putLine(piece.startLine(), key.lines.data());
    putLine(piece.carrierLine(), key.lines.data() + 4);
    putLine(piece.endLine(), key.lines.data() + 8);
    key.layer = layer;
    key.halfWidth = halfWidth;
    key.clearanceClass = clearanceClass;
    key.net = net;
    key.tracePushDepth = tracePushDepth;
    key.viaPushDepth = viaPushDepth;
    key.sideFlag = sideFlag;
    return key;
}

std::uint64_t PushRoomMemo::hashOf(const Key& key) {
    std::uint64_t h = key.sideFlag ? 0x9e3779b97f4a7c15ULL : 0x7f4a7c159e3779b9ULL;
    auto mix = [&h](std::int32_t v) {
        h ^= static_cast<std::uint32_t>(v);
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 32;
    };
    for (const std::int32_t v : key.lines) mix(v);
    mix(key.layer);
    mix(key.halfWidth);
    mix(key.clearanceClass);
    mix(key.net);
    mix(key.tracePushDepth);
    mix(key.viaPushDepth);
    return h;
}

const double* PushRoomMemo::find(const Key& key) const {
    if (entries_.empty()) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hashOf(key) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t index = slots_[slot];
        if (index == 0) return nullptr;
        const Entry& entry = entries_[index - 1];
        if (entry.key == key) return &entry.room;
    }
}

void PushRoomMemo::put(const Key& key, double room) {
    if (2 * (entries_.size() + 1) > slots_.size()) grow();
    entries_.push_back({key, room});
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = hashOf(key) & mask;
    while (slots_[slot] != 0) slot = (slot + 1) & mask;
    slots_[slot] = static_cast<std::uint32_t>(entries_.size());
}

void PushRoomMemo::clear() {
    if (entries_.empty()) return;
    entries_.clear();
    std::fill(slots_.begin(), slots_.end(), 0U);
}

void PushRoomMemo::grow() {
    slots_.assign(std::max(FIRST_SLOTS, 2 * slots_.size()), 0U);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        std::size_t slot = hashOf(entries_[i].key) & mask;
        while (slots_[slot] != 0) slot = (slot + 1) & mask;
        slots_[slot] = static_cast<std::uint32_t>(i + 1);
    }
}

} // namespace marrowick::routing
