/*
 * Packs a detour's lines and trace settings into a fixed-size key and hashes that key for the
 * memo's lookups.
 */
#include "router/board/DetourRoomMemo.h"

#include "router/geometry/LineChain.h"

namespace marrowick::board {

std::optional<DetourRoomMemo::Key> DetourRoomMemo::keyOf(const geometry::LineChain& polyline, int layer,
                                                         int halfWidth, std::span<const int> nets,
                                                         int clearanceClass, int tracePushDepth, int viaPushDepth) {
    const int count = polyline.lineCount();
    // The array has room for 16 lines and the key for one net, so longer detours and traces with
    // no net or several get no key.
    if (count > MAX_LINES || nets.size() != 1) return std::nullopt;
    Key key;
    for (int i = 0; i < count; ++i) {
        const geometry::Line& line = polyline.line(i);
        std::int32_t* out = key.lines.data() + 4 * i;
        out[0] = line.a().x;
        out[1] = line.a().y;
        out[2] = line.b().x;
        out[3] = line.b().y;
    }
    key.lineCount = count;
    key.layer = layer;
    key.halfWidth = halfWidth;
    key.net = nets.front();
    key.clearanceClass = clearanceClass;
    key.tracePushDepth = tracePushDepth;
    key.viaPushDepth = viaPushDepth;
    return key;
}

std::uint64_t DetourRoomKey::Hash::of(const DetourRoomKey& key) {
    MemoHashMix mix;
    // Hashing just the used slots is enough, as lineCount is mixed in too. Equality compares the
    // whole array, so the slots past lineCount must stay zero for equal detours to match.
    for (int i = 0; i < 4 * key.lineCount; ++i) mix.add(key.lines[static_cast<std::size_t>(i)]);
    return mix.add({key.lineCount, key.layer, key.halfWidth, key.net, key.clearanceClass, key.tracePushDepth,
                    key.viaPushDepth})
        .value();
}

} // namespace marrowick::board
