#pragma once

#include "router/board/PushMemos.h"
#include "router/routing/PushQueries.h"
#include "router/routing/SearchScratch.h"

#include <vector>

namespace marrowick::board {
class BoardItem;
class RouterBoard;
class Trace;
} // namespace marrowick::board

namespace marrowick::routing {

struct FrontierEntry;
class ObstacleCell;
class RouteParameters;
struct SearchHit;

// Decides whether an obstacle trace that lies across the search's way can
// be shoved to one side of the path instead of being ripped up, and where
// the path may then leave the obstacle's cell. Nothing is pushed here; the
// board pushes when the path is inserted.
class TraceShoveCheck {
public:
    // What a check needs besides the entry and the cell.
    struct Context {
        board::RouterBoard& board;
        const RouteParameters& parameters;
        PushQueries& pushQueries;
        // Buffer for section lines.
        std::vector<geometry::RealLine>& lines;
        // The push rooms asked in the search so far.
        PushRoomMemo& pushRooms;
        board::PushMemos memos;
    };

    // Adds to passages the passages found for the side that sideFlag
    // selects that the search can still take (the section not expanded, the
    // cell beyond complete); true when the rip-up of the obstacle may be
    // expanded at once, false when it is to be deferred.
    static bool check(const FrontierEntry& e, ObstacleCell& c, const Context& context, bool sideFlag,
                      std::vector<ShovePassage>& passages);
    // The item is the trace itself, or shares a net with it and touches one
    // of its end corners (a via or pin centred there, a trace ending there).
    static bool touchesAtEnd(const board::Trace& trace, const board::BoardItem& item);
    // The segments of other nets' traces that the path ending at the hit
    // crosses without ripping them up, that is, pushes aside; in path order
    // from the hit, each once.
    static std::vector<ShovedSegment> shovesOnPath(const SearchHit& hit);
};

} // namespace marrowick::routing
