#include "router/board/Trace.h"

#include "router/board/BoardContainer.h"
#include "router/board/ComponentPin.h"
#include "router/board/CopperArea.h"
#include "router/board/DrilledItem.h"
#include "router/board/ItemSearchTree.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/output/DrawingContext.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/RealPoint.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace marrowick::board {

namespace {

int clampedLayer(int layer, const BoardContainer* board) {
    layer = std::max(layer, 0);
    if (board) layer = std::max(std::min(layer, board->layerCount() - 1), 0);
    return layer;
}

// Whether item has an end corner (a trace) at the point.
bool traceEndsAt(const BoardItem& item, const geometry::Point& point) {
    const auto& trace = static_cast<const Trace&>(item);
    return trace.firstCorner() == point || trace.lastCorner() == point;
}

// The trace's copper touches two pieces of a poured area that is one of the
// contacts of an end: it joins them, whatever else may join them too, and is
// never redundant (the walk through the area would come back along the trace
// itself).
bool bridgesAreaPieces(const Trace& trace, const ItemSet& endContacts) {
    for (const BoardItemPtr& contact : endContacts)
        if (contact->isCopperArea() && static_cast<const CopperArea&>(*contact).piecesTouching(trace).size() >= 2)
            return true;
    return false;
}

// A pad that the trace's end at the point touches away from its centre.
bool offCentreAt(const BoardItem& contact, const geometry::Point& end) {
    return contact.isDrilledItem() && !(geometry::Point(static_cast<const DrilledItem&>(contact).getCentre()) == end);
}

// The contacts at the end without the pads it touches off their centre.
ItemSet centredContacts(const ItemSet& contacts, const geometry::Point& end) {
    ItemSet result;
    for (const BoardItemPtr& contact : contacts)
        if (!offCentreAt(*contact, end)) result.insert(result.end(), contact);
    return result;
}

// Every pad that the end touches off its centre also touches another of the
// end's contacts: without the trace it stays joined to them.
bool padsStayJoined(const ItemSet& contacts, const geometry::Point& end) {
    for (const BoardItemPtr& pad : contacts) {
        if (!offCentreAt(*pad, end)) continue;
        const ItemSet padContacts = pad->normalContacts();
        bool joined = false;
        for (const BoardItemPtr& other : contacts)
            if (other != pad && !offCentreAt(*other, end) && padContacts.contains(other)) {
                joined = true;
                break;
            }
        if (!joined) return false;
    }
    return true;
}

} // namespace

Trace::Trace(int layer, int halfWidth, std::span<const int> nets, int clearanceClass, int id, int componentNo,
             LockLevel lockLevel, BoardContainer* board)
    : BoardItem(nets, clearanceClass, id, componentNo, lockLevel, board), halfWidth_(halfWidth),
      layer_(clampedLayer(layer, board)) {}

Trace::Trace(const Trace& other, int id) : BoardItem(other, id), halfWidth_(other.halfWidth_), layer_(other.layer_) {}

int Trace::compensatedHalfWidth(const ItemSearchTree& tree) const {
    return halfWidth_ + tree.clearanceCompensation(getClearanceClass(), layer_);
}

ItemSet Trace::contactsAt(const geometry::Point& point, bool anyNet) const {
    ItemSet result;
    BoardContainer* board = getBoard();
    if (!board || cornerCount() < 2) return result;
    if (!(point == firstCorner()) && !(point == lastCorner())) return result;
    ItemSearchTree& tree = board->searchTrees().defaultTree();
    std::vector<geometry::TreeSearchHit> hits;
    tree.itemHitsAt(point.boundingBox(), layer_, hits);
    for (const geometry::TreeSearchHit& hit : hits) {
        auto* item = ItemSearchTree::itemOf(hit);
        if (!item || item == this || !item->sharesLayer(*this)) continue;
        if (!anyNet && !item->sharesNetWith(*this)) continue;
        bool touches = false;
        if (item->isTrace()) {
            touches = traceEndsAt(*item, point);
        } else if (item->isDrilledItem()) {
            touches = point == geometry::Point(static_cast<const DrilledItem&>(*item).getCentre());
        } else if (item->isCopperArea()) {
            const geometry::AreaPtr area = static_cast<const CopperArea&>(*item).getArea();
            touches = area && area->contains(point);
        }
        if (touches) result.insert(item->sharedItem());
    }
    return result;
}

namespace {

// A plane under a trace end does not hide the pad its copper overlaps: the
// host joins both, and a pour piece can be cut off from the pad's own.
bool onlyCopperAreas(const ItemSet& items) {
    return std::all_of(items.begin(), items.end(), [](const BoardItemPtr& item) { return item->isCopperArea(); });
}

} // namespace

ItemSet Trace::padsTouchedAt(const geometry::Point& point) const {
    if (!onlyCopperAreas(contactsAt(point, false))) return {};
    return overlappedPads(point);
}

ItemSet Trace::endContacts(const geometry::Point& point) const {
    ItemSet result = contactsAt(point, false);
    if (onlyCopperAreas(result)) {
        ItemSet pads = overlappedPads(point);
        result.merge(pads);
    }
    return result;
}

ItemSet Trace::overlappedPads(const geometry::Point& point) const {
    ItemSet result;
    BoardContainer* board = getBoard();
    if (!board || cornerCount() < 2) return result;
    if (!(point == firstCorner()) && !(point == lastCorner())) return result;
    std::vector<geometry::TreeSearchHit> hits;
    board->searchTrees().defaultTree().itemHitsAt(point.boundingBox().enlarged(halfWidth_), layer_, hits);
    for (const geometry::TreeSearchHit& hit : hits) {
        auto* item = ItemSearchTree::itemOf(hit);
        // Pins only: a via sits where the traces meet and moves with them.
        if (!item || !item->isPin() || !item->sharesNetWith(*this)) continue;
        if (static_cast<const DrilledItem&>(*item).touchesTraceEnd(point, layer_, halfWidth_))
            result.insert(item->sharedItem());
    }
    return result;
}

bool Trace::closesLoop() const {
    // An end in a plane's outline but off its pour (a pad the pour leaves
    // out) is not joined to the plane: a walk through the plane from there
    // would take a trace that joins such a pad to the pour for a loop
    // (only where the area says so: CopperArea::endsOnPourOnly).
    const ItemSet atStart = onPouredCopper(endContacts(firstCorner()), firstCorner());
    const ItemSet atEnd = onPouredCopper(endContacts(lastCorner()), lastCorner());
    // Loops are looked for through centred contacts only; a pad that an end
    // touches off its centre must stay joined without the trace.
    if (!padsStayJoined(atStart, firstCorner()) || !padsStayJoined(atEnd, lastCorner())) return false;
    ItemSet visited = centredContacts(atStart, firstCorner());
    if (sharesItemAtBothEnds(visited, centredContacts(atEnd, lastCorner()))) return true;
    if (bridgesAreaPieces(*this, atStart) || bridgesAreaPieces(*this, atEnd)) return false;
    const std::vector<BoardItemPtr> starts(visited.begin(), visited.end());
    const bool contactSwitch = contactSwitchOfFirstNet();
    for (const BoardItemPtr& contact : starts)
        if (contact->reaches(visited, *this, this, contactSwitch, true)) return true;
    return false;
}

bool Trace::contactSwitchOfFirstNet() const {
    if (netCount() == 0 || !getBoard()) return false;
    const Net* net = getBoard()->rules().netTable().getNet(getNet(0));
    return net && net->getNetClass() && net->getNetClass()->contactSwitch();
}

geometry::Point Trace::nearestEndCorner(const geometry::Point& point) const {
    const geometry::Point first = firstCorner();
    const geometry::Point last = lastCorner();
    const geometry::RealPoint p = point.toFloat();
    return p.distance(first.toFloat()) < p.distance(last.toFloat()) ? first : last;
}

ItemSet Trace::endPins() const {
    ItemSet result;
    BoardContainer* board = getBoard();
    if (!board || cornerCount() < 2) return result;
    for (const geometry::Point& corner : {firstCorner(), lastCorner()}) {
        const geometry::OctagonBox region = corner.boundingOctagon().enlarged(halfWidth_);
        for (const BoardItemPtr& item : board->overlappingItems(region, layer_, {}, getClearanceClass()))
            if (item->isPin() && item->sharesNetWith(*this)) result.insert(item);
    }
    return result;
}

ItemSet Trace::normalContacts() const {
    if (cornerCount() < 2) return {};
    ItemSet result = endContacts(firstCorner());
    ItemSet atEnd = endContacts(lastCorner());
    result.merge(atEnd);
    return result;
}

std::vector<geometry::IntegerPoint> Trace::attachPoints() const {
    std::vector<geometry::IntegerPoint> result;
    if (cornerCount() < 2) return result;
    for (const geometry::Point& corner : {firstCorner(), lastCorner()})
        if (const geometry::IntegerPoint* p = corner.asInteger(); p && endContacts(corner).empty())
            result.push_back(*p);
    return result;
}

bool Trace::hasLooseEnd() const { return contactsAtStart().empty() || contactsAtEnd().empty(); }

bool Trace::isDangling() const {
    return cornerCount() < 2 || endContacts(firstCorner()).empty() || endContacts(lastCorner()).empty();
}

bool Trace::touchesSameItemAtBothEnds() const {
    if (cornerCount() < 2) return false;
    return sharesItemAtBothEnds(centredContacts(contactsAtStart(), firstCorner()),
                                centredContacts(contactsAtEnd(), lastCorner()));
}

bool Trace::sharesItemAtBothEnds(const ItemSet& atStart, const ItemSet& atEnd) const {
    if (atStart.empty()) return false;
    for (const BoardItemPtr& item : atEnd) {
        if (!atStart.contains(item)) continue;
        // Both ends in one plane close a loop only on one piece of its pour.
        if (!item->isCopperArea() || endsShareAreaPiece(static_cast<const CopperArea&>(*item))) return true;
    }
    return false;
}

std::vector<int> Trace::piecesAtEnd(const CopperArea& area, const geometry::Point& end,
                                   const ItemSet& contacts) const {
    std::vector<int> pieces = area.piecesAtTraceEnd(end, halfWidth_);
    for (const BoardItemPtr& contact : contacts)
        if (contact->isDrilledItem())
            for (int p : area.piecesTouching(*contact)) pieces.push_back(p);
    std::sort(pieces.begin(), pieces.end());
    return pieces;
}

ItemSet Trace::onPouredCopper(ItemSet contacts, const geometry::Point& end) const {
    for (auto it = contacts.begin(); it != contacts.end();) {
        const BoardItem& item = **it;
        const auto* area = item.isCopperArea() ? static_cast<const CopperArea*>(&item) : nullptr;
        const bool offPour = area != nullptr && area->isPouredApart() && area->endsOnPourOnly() &&
                             piecesAtEnd(*area, end, contacts).empty();
        it = offPour ? contacts.erase(it) : std::next(it);
    }
    return contacts;
}

bool Trace::endsShareAreaPiece(const CopperArea& area) const {
    const std::vector<int> atStart = piecesAtEnd(area, firstCorner(), contactsAtStart());
    const std::vector<int> atEnd = piecesAtEnd(area, lastCorner(), contactsAtEnd());
    std::vector<int> common;
    std::set_intersection(atStart.begin(), atStart.end(), atEnd.begin(), atEnd.end(), std::back_inserter(common));
    return !common.empty();
}

bool Trace::isPushable() const { return !isUserLocked() && netCount() > 0; }

bool Trace::isPushLocked() const {
    if (BoardItem::isPushLocked()) return true;
    BoardContainer* board = getBoard();
    if (!board) return false;
    const NetTable& nets = board->rules().netTable();
    for (int netNo : this->nets()) {
        if (netNo < 1 || netNo > MAX_NET) continue;
        const Net* net = nets.getNet(netNo);
        if (net && net->getNetClass() && net->getNetClass()->pushLocked()) return true;
    }
    return false;
}

std::optional<geometry::Point> Trace::contactPoint(const BoardItem& other) const {
    return other.contactPointWithTrace(*this);
}

std::optional<geometry::Point> Trace::contactPointWithTrace(const Trace& trace) const {
    if (trace.layer_ != layer_ || cornerCount() < 2 || trace.cornerCount() < 2) return std::nullopt;
    const geometry::Point first = firstCorner();
    const geometry::Point last = lastCorner();
    const bool atFirst = traceEndsAt(trace, first);
    const bool atLast = traceEndsAt(trace, last);
    // Touching at both ends the two traces form a loop: no single point.
    if (atFirst == atLast) return std::nullopt;
    return atFirst ? first : last;
}

std::optional<geometry::Point> Trace::contactPointWithDrilledItem(const DrilledItem& item) const {
    return item.contactPointWithTrace(*this);
}

ItemColourTable::ColoursPtr Trace::drawColours(const DrawingContext& context) const {
    return context.getTraceColours(isUserLocked());
}

double Trace::drawIntensity(const DrawingContext& context) const { return context.getTraceFactor(); }

} // namespace marrowick::board
