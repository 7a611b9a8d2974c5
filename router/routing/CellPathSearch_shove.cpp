#include "router/routing/CellPathSearch.h"

#include "router/routing/CellPortal.h"
#include "router/routing/ObstacleCell.h"
#include "router/routing/PushQueries.h"
#include "router/routing/SearchHost.h"
#include "router/routing/TraceShoveCheck.h"
#include "router/board/BoardItem.h"

namespace marrowick::routing {

bool CellPathSearch::tryShove(const FrontierEntry& entry, ObstacleCell& c) {
    // Only entries at an end of their portal start a shove.
    if (entry.section != 0 && entry.section != entry.portal->sectionCount() - 1) return true;
    // The board refused a path of this connection that pushed this segment:
    // ripped up or gone round, not pushed again.
    if (host_->pushQueries().shoveClosed(c.item().getId(), c.shapeIndex())) return true;
    SearchScratch& s = scratch();
    const TraceShoveCheck::Context context{board(), *parameters_, host_->pushQueries(), s.shoveLines,
                                               s.pushRooms, {&s.viaMoves, &s.detourRooms}};
    bool expandAtOnce = false;
    auto run = [&](bool sideFlag, ShoveSide areaSide) {
        s.passages.clear();
        ++s.counters.shoveChecks;
        if (TraceShoveCheck::check(entry, c, context, sideFlag, s.passages)) expandAtOnce = true;
        for (const ShovePassage& passage : s.passages) {
            const ShoveSide side = passage.portal->dimension() == 2 ? areaSide : ShoveSide::NONE;
            addFrontierEntry(*passage.portal, passage.section, passage.entryLine, entry, 0.0, side);
        }
    };
    if (entry.shoveSide != ShoveSide::FIRST_SIDE) run(false, ShoveSide::SECOND_SIDE);
    if (entry.shoveSide != ShoveSide::SECOND_SIDE) run(true, ShoveSide::FIRST_SIDE);
    return expandAtOnce;
}

} // namespace marrowick::routing
