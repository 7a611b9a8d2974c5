#include "router/board/ViaMoveMemo.h"

namespace marrowick::board {

std::uint64_t ViaMoveMemo::Hash::of(const Key& key) {
    return MemoHashMix().add({key.viaId, key.dx, key.dy, key.tracePushDepth, key.viaPushDepth}).value();
}

} // namespace marrowick::board
