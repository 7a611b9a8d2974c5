/*
 * Turns one question about a push room into a key of plain integers and into a hash over the same
 * fields. Equal lines and settings give equal keys, and equal keys give equal hashes, which an
 * exact lookup needs.
 */
#include "router/routing/PushRoomMemo.h"

#include "router/geometry/LinePiece.h"

namespace marrowick::routing {

namespace {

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

std::uint64_t PushRoomKey::Hash::of(const PushRoomKey& key) {
    // The side flag enters through the seed, so the two sides of one piece start the mix from
    // different values.
    board::MemoHashMix mix(key.sideFlag ? 0x9e3779b97f4a7c15ULL : 0x7f4a7c159e3779b9ULL);
    for (const std::int32_t word : key.lines) mix.add(word);
    return mix.add({key.layer, key.halfWidth, key.clearanceClass, key.net, key.tracePushDepth, key.viaPushDepth})
        .value();
}

} // namespace marrowick::routing
