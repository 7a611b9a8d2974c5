/*
 * Edits existing connections: joins a point to a trace by a stub, drops nets that contacts do not
 * carry and removes dangling items. removeTraceTails settles on a stub before it touches the
 * board, then inserts it and removes the tails. removeUnsupportedNets drops one net at a time, as
 * chosen by unsupportedNetOf, until a whole pass drops none. removeDanglingItems collects its
 * items first, removes them together and then combines traces.
 */
#include "router/board/RouterBoard.h"

#include "router/board/PathTrace.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/LinePiece.h"

#include <algorithm>
#include <vector>

namespace marrowick::board {

bool RouterBoard::removeTraceTails(const geometry::IntegerPoint& point, Trace& trace, int halfWidth,
                                   int clearanceClass) {
    if (!trace.isTrace()) return false;
    auto& pathTrace = static_cast<PathTrace&>(trace);
    const geometry::LineChainPtr polyline = pathTrace.getPolyline();
    // A point already on the trace needs no stub, and no tails are removed in that case.
    if (polyline->contains(geometry::Point(point))) return true;
    const int layer = trace.getLayer();
    // Copied so that the nets stay usable while the insert and the removals below change the
    // board.
    const std::vector<int> nets(trace.nets().begin(), trace.nets().end());
    geometry::LineChainPtr stub;
    if (const std::optional<geometry::LinePiece> perpendicular = polyline->perpendicularFrom(point)) {
        stub = perpendicular->toLineChain();
        // A perpendicular that is not a single segment or has no room is dropped, which lets the
        // corner search below run.
        if (stub && (stub->segmentCount() != 1 || !canPlaceTrace(stub, layer, halfWidth, nets, clearanceClass)))
            stub.reset();
    }
    if (!stub) {
        // No foot on a segment (the point lies beyond an end or outside a
        // bend), or no room for the stub to it: a short stub to a corner of
        // the trace, nearest first. A point left unjoined beside the trace
        // would leave the connection open.
        const double reach = STUB_CORNER_REACH * std::max(halfWidth, trace.getHalfWidth());
        const AngleRule rule = rules().angleRule();
        std::vector<std::pair<double, geometry::IntegerPoint>> corners;
        for (int i = 0; i < polyline->cornerCount(); ++i) {
            const geometry::Point corner = polyline->corner(i);
            const geometry::IntegerPoint* at = corner.asInteger();
            // Only corners with integer coordinates can end a stub, and a corner at the point
            // itself would give it no length.
            if (!at || *at == point) continue;
            // The stub keeps to the angle rule like every trace.
            if (!allowsDirection(rule, at->difference(point))) continue;
            const double distance = geometry::RealPoint(*at).distance(geometry::RealPoint(point));
            // With half widths 10 and 15 the reach is 6 * 15 = 90, and a corner exactly 90 away
            // still counts.
            if (distance <= reach) corners.emplace_back(distance, *at);
        }
        std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) {
            // Equal distances are ordered by x, then y, so the choice does not depend on the
            // trace's direction. Around (0,0), the corner (0,5) comes before (5,0).
            if (a.first != b.first) return a.first < b.first;
            return a.second.x != b.second.x ? a.second.x < b.second.x : a.second.y < b.second.y;
        });
        for (const auto& [distance, corner] : corners) {
            geometry::LineChainPtr candidate = geometry::LineChain::create(point, corner);
            if (candidate && candidate->segmentCount() == 1 &&
                canPlaceTrace(candidate, layer, halfWidth, nets, clearanceClass)) {
                stub = std::move(candidate);
                break;
            }
        }
    }
    // Nothing on the board has changed up to here, so false leaves it as it was.
    if (!stub) return false;
    // Read before the insert, which may change the trace. The tails are then looked up by
    // position, not through the trace.
    const geometry::Point formerEnds[2] = {trace.firstCorner(), trace.lastCorner()};
    for (const geometry::RealPoint& corner : stub->floatCorners()) markChanged(layer, corner);
    insertTrace(stub, layer, halfWidth, nets, clearanceClass, LockLevel::NOT_LOCKED);
    for (const geometry::Point& end : formerEnds) {
        if (end == geometry::Point(point)) continue;
        std::shared_ptr<Trace> tail = traceEndingAt(end, layer, nets);
        if (tail && !tail->isUserLocked()) removeItem(tail);
    }
    return true;
}

int RouterBoard::unsupportedNetOf(const BoardItem& item) {
    const std::vector<int> nets(item.nets().begin(), item.nets().end());
    if (item.isVia()) {
        const ItemSet contacts = item.normalContacts();
        // Each contact must carry each net. For nets 1 and 2, a contact with only net 1 makes the
        // answer 2. A via without contacts keeps all its nets.
        for (int net : nets)
            for (const BoardItemPtr& contact : contacts)
                if (!contact->containsNet(net)) return net;
        return 0;
    }
    if (!item.isTrace()) return 0;
    const auto& trace = static_cast<const Trace&>(item);
    for (const ItemSet& contacts : {trace.contactsAtStart(), trace.contactsAtEnd()}) {
        // When a pin touches this end, only the pins there decide. Otherwise one contact without
        // the net is enough to drop it.
        const bool anyPin =
            std::any_of(contacts.begin(), contacts.end(), [](const BoardItemPtr& c) { return c->isPin(); });
        for (int net : nets) {
            const bool dropped = std::any_of(contacts.begin(), contacts.end(), [&](const BoardItemPtr& contact) {
                return (anyPin ? contact->isPin() : true) && !contact->containsNet(net);
            });
            if (dropped) return net;
        }
    }
    return 0;
}

void RouterBoard::removeUnsupportedNets() {
    bool restart = true;
    // Dropping a net can leave an item that was already passed without support, so the scan starts
    // again after each removal.
    while (restart) {
        restart = false;
        for (const BoardItemPtr& item : allItems()) {
            // Items with a single net are skipped, so an item never loses its last net here.
            if (item->netCount() <= 1 || item->getLockLevel() == LockLevel::SYSTEM_LOCKED) continue;
            const int net = unsupportedNetOf(*item);
            if (net != 0 && item->removeNet(net)) {
                restart = true;
                break;
            }
        }
    }
}

bool RouterBoard::removeDanglingItems(int net, ConnectionScope scope) {
    const ItemList candidates = net > 0 ? itemsOfNet(net) : allItems();
    ItemSet toRemove;
    for (const BoardItemPtr& item : candidates) {
        if (!item->isPushable() || item->netCount() != 1 || !item->isDangling()) continue;
        if (net > 0 && !item->containsNet(net)) continue;
        if (item->isVia()) {
            if (scope == ConnectionScope::STOP_AT_VIAS) continue;
            if (scope == ConnectionScope::STOP_AT_FANOUT_VIAS && item->isFanoutVia(nullptr)) continue;
        }
        // An item hanging on one contact takes its connected set with it, as far as the scope
        // reaches. With any other number of contacts only the item itself goes.
        if (item->normalContacts().size() == 1)
            toRemove.merge(item->connectedSet(scope));
        else
            toRemove.insert(item);
    }
    if (toRemove.empty()) return false;
    // Removal waits until the loop is over, because taking items away earlier would change the
    // contacts that the later tests look at.
    removeItems(toRemove, false);
    combineTraces(net > 0 ? net : -1);
    return true;
}

} // namespace marrowick::board
