/*
 * Hashes the five fields that equality compares, so equal keys hash alike.
 */
#include "router/board/ViaMoveMemo.h"

namespace marrowick::board {

std::uint64_t ViaMoveKey::Hash::of(const ViaMoveKey& key) {
    return MemoHashMix().add({key.viaId, key.dx, key.dy, key.tracePushDepth, key.viaPushDepth}).value();
}

} // namespace marrowick::board
