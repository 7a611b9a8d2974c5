#pragma once

namespace marrowick::board {

class DetourRoomMemo;
class ViaMoveMemo;

// The answers one search keeps of the push questions it asked the board as
// it stands; either may be missing. Their owner empties them when the board
// may change.
struct PushMemos {
    ViaMoveMemo* viaMoves = nullptr;
    DetourRoomMemo* detourRooms = nullptr;
};

} // namespace marrowick::board
