#pragma once

#include "router/routing/PushRoomMemo.h"
#include "router/board/DetourRoomMemo.h"
#include "router/board/ViaMoveMemo.h"
#include "router/routing/SearchCounters.h"
#include "router/routing/SearchFrontier.h"
#include "router/board/ItemCollections.h"
#include "router/geometry/RealLine.h"
#include "router/geometry/TreeStorable.h"

#include <vector>

namespace marrowick::routing {

class CellPortal;
class MaximalCell;
class ViaSiteTile;

// A passage that the trace shove check found through an obstacle cell: a
// section of one of its portals, and the line at which the path crosses it.
struct ShovePassage {
    // What the check's room must be for the passage to hold: unlimited
    // (over the far end), limited (along the piece through an overlap
    // portal) or any room.
    enum class Room { UNLIMITED, LIMITED, ANY };
    CellPortal* portal = nullptr;
    int section = 0;
    geometry::RealLine entryLine;
    Room room = Room::ANY;
    // The room along the piece that the passage needs.
    double needed = 0.0;
};

// A tree shape of a start item whose room is not grown yet.
struct PendingStart {
    board::BoardItemPtr item;
    int shapeIndex = 0;
};

// The memory of the cell path search that outlives one connection: the
// frontier and the buffers of the inner loops, kept by the connection router
// and lent to one search at a time, so that a search step allocates nothing
// once the buffers have grown.
struct SearchScratch {
    SearchFrontier frontier;
    SearchCounters counters;
    // Section lines of the portal being entered.
    std::vector<geometry::RealLine> sectionLines;
    // Section lines of the portals the shove check looks at.
    std::vector<geometry::RealLine> shoveLines;
    std::vector<ShovePassage> passages;
    std::vector<ViaSiteTile*> tiles;
    std::vector<MaximalCell*> completedCells;
    std::vector<PendingStart> pendingStarts;
    // The start items of the search, sorted.
    std::vector<const board::BoardItem*> startItems;
    std::vector<geometry::TreeSearchHit> hits;
    // The push rooms the shove check asked the board for in this search.
    PushRoomMemo pushRooms;
    // The via moves those push rooms asked the board for.
    board::ViaMoveMemo viaMoves;
    // The rooms of the detours those push rooms worked out.
    board::DetourRoomMemo detourRooms;

    // Empties everything for a new search; the memory stays.
    void clear();
};

} // namespace marrowick::routing
