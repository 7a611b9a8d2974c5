#include "router/routing/BoardPushQueries.h"

#include "router/board/BoardItem.h"
#include "router/board/ComponentPin.h"
#include "router/board/CopperArea.h"
#include "router/board/RouterBoard.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/Circle.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/IntegerMath.h"
#include "router/geometry/OctagonBox.h"

#include <algorithm>
#include <cmath>

namespace marrowick::routing {

namespace {

// Whether an item on the board keeps a new via of the nets away, following
// the board's obstacle rules for a via as the other item; a single-layer pin
// of the nets is reported through ownPin when the via may attach to it.
bool blocksVia(const board::BoardItem& item, std::span<const int> nets, bool attachAllowed, bool& ownPin) {
    const bool sharesNet = item.sharesNet(nets);
    switch (item.type()) {
    case board::ItemType::TRACE:
    case board::ItemType::KEEPOUT:
    case board::ItemType::VIA_KEEPOUT:
        return !sharesNet;
    case board::ItemType::VIA:
        return true;
    case board::ItemType::PIN:
        if (sharesNet && attachAllowed && static_cast<const board::ComponentPin&>(item).isSingleLayer()) {
            ownPin = true;
            return false;
        }
        return true;
    case board::ItemType::COPPER_AREA:
        return static_cast<const board::CopperArea&>(item).isObstacle() && !sharesNet;
    case board::ItemType::BOARD_OUTLINE:
        return true;
    case board::ItemType::PLACEMENT_KEEPOUT:
    case board::ItemType::COMPONENT_OUTLINE:
        return false;
    }
    return true;
}

} // namespace

bool BoardPushQueries::canInsertTrace(const std::shared_ptr<const geometry::LineChain>& polyline, int halfWidth,
                                      int layer, std::span<const int> nets, int clearanceClass, int, int, int) {
    return board_->canPlaceTrace(polyline, layer, halfWidth, nets, clearanceClass);
}

InsertCheckResult BoardPushQueries::checkVia(double radius, int clearanceClass, bool attachAllowed,
                                             const geometry::ConvexPolygonShape& room, geometry::IntegerPoint centre,
                                             int layer, std::span<const int> nets, int, int) {
    if (!(radius > 0.0)) return InsertCheckResult::FREE;
    std::int32_t r = geometry::IntegerMath::roundSaturating(radius);
    if (r < 0) {
        geometry::Diagnostics::line("via check: negative pad radius " + std::to_string(r) + " taken as positive");
        r = geometry::IntegerMath::wrapNeg(r);
    }
    const bool isBox = board_->rules().angleRule() == board::AngleRule::ORTHOGONAL_90;
    const geometry::Circle circle(centre, r);

    // A trace must be able to leave the pad into the room: some probe point
    // beyond the pad and its clearance lies in it.
    const double probe =
        r + 0.5 * board_->clearanceValue(clearanceClass, clearanceClass, layer) + board_->getValue10000();
    const double x = centre.x, y = centre.y;
    const geometry::RealPoint axisProbes[] = {{x, y - probe}, {x + probe, y}, {x, y + probe}, {x - probe, y}};
    const double d = probe / 1.4142135623730951;
    const geometry::RealPoint diagonalProbes[] = {{x + d, y - d}, {x + d, y + d}, {x - d, y + d}, {x - d, y - d}};
    auto inRoom = [&room](const geometry::RealPoint& p) { return room.distance(p) <= 0.0; };
    bool exit = std::any_of(std::begin(axisProbes), std::end(axisProbes), inRoom);
    if (!exit && !isBox) exit = std::any_of(std::begin(diagonalProbes), std::end(diagonalProbes), inRoom);
    if (!exit) return InsertCheckResult::BLOCKED;

    board::ItemSet found;
    if (isBox)
        found = board_->overlappingItems(circle.boundingBox(), layer, {}, clearanceClass);
    else
        found = board_->overlappingItems(circle.boundingOctagon(), layer, {}, clearanceClass);
    bool ownPin = false;
    for (const board::BoardItemPtr& item : found)
        if (blocksVia(*item, nets, attachAllowed, ownPin)) return InsertCheckResult::BLOCKED;
    return ownPin ? InsertCheckResult::ON_OWN_PIN : InsertCheckResult::FREE;
}

double BoardPushQueries::pushCost(const geometry::LinePiece&, bool, int, std::span<const int>, int, int, int, int) {
    return 0.0;
}

} // namespace marrowick::routing
