/*
 * Works out which items a copper area joins, either through its whole outline or through the
 * separate pieces its pour leaves. The contact search queries the board's default search tree,
 * keeps what shares a net and touches the outline, and stores the result for a later call to
 * recall. The piece methods ask the fill object while the area is poured apart and otherwise treat
 * the outline as the single piece 0. Drawing, writing and printing add the area's own colours and
 * flags.
 */
#include "router/board/CopperArea.h"

#include "router/board/BoardContainer.h"
#include "router/board/DrilledItem.h"
#include "router/board/ItemOutputStream.h"
#include "router/board/ItemSearchTree.h"
#include "router/board/ItemTexts.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/Trace.h"
#include "router/board/output/DrawingContext.h"
#include "router/board/output/InfoOutput.h"
#include "router/geometry/ConvexPolygonShape.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace marrowick::board {

CopperArea::CopperArea(geometry::AreaPtr relativeArea, int layer, geometry::Vector translation, double rotation,
                       bool sideChanged, std::span<const int> nets, int clearanceClass, int id, int componentNo,
                       std::string name, bool isObstacle, LockLevel lockLevel, BoardContainer* board)
    : KeepoutArea(std::move(relativeArea), layer, std::move(translation), rotation, sideChanged, nets, clearanceClass,
                  id, componentNo, std::move(name), lockLevel, board),
      isObstacle_(isObstacle) {}

// The copying constructor is private, so make_shared could not call it. The copy takes over the
// flags but starts with a new fill of its own, not the original's pour.
std::shared_ptr<BoardItem> CopperArea::copy(int id) const {
    return std::shared_ptr<BoardItem>(new CopperArea(*this, id));
}

ItemSet CopperArea::normalContacts() const {
    ItemSet result;
    BoardContainer* board = getBoard();
    const geometry::AreaPtr area = getArea();
    if (!board || !area || netCount() == 0) return result;
    if (recallContacts(result, area->boundingBox())) return result;
    const int layer = getLayer();
    std::vector<geometry::TreeSearchHit> hits;
    for (const geometry::ConvexPolygonShapePtr& piece : convexPieces())
        if (piece) board->searchTrees().defaultTree().itemHitsAt(*piece, layer, hits);
    // An item can be hit through several of its shapes and by several convex pieces of the area,
    // so the set limits the touch tests below to one run per item.
    std::unordered_set<const BoardItem*> seen; // membership only
    for (const geometry::TreeSearchHit& hit : hits) {
        auto* item = ItemSearchTree::itemOf(hit);
        if (!item || item == this || !item->isOnLayer(layer) || !item->sharesNetWith(*this)) continue;
        if (!seen.insert(item).second) continue;
        bool touches = false;
        if (item->isTrace()) {
            const auto& trace = static_cast<const Trace&>(*item);
            // Only the ends count: a trace that crosses the area with both ends outside is no
            // contact.
            touches = trace.cornerCount() >= 2 &&
                      (area->contains(trace.firstCorner()) || area->contains(trace.lastCorner()));
        } else if (item->isDrilledItem()) {
            touches = static_cast<const DrilledItem&>(*item).touchesArea(*this);
        } else if (item->isCopperArea()) {
            touches = overlapsArea(static_cast<const CopperArea&>(*item));
        }
        if (touches) result.insert(item->sharedItem());
    }
    keepContacts(result);
    return result;
}

// An area not poured apart answers piece 0 without looking at the item, so that result does not
// prove a touch.
std::vector<int> CopperArea::piecesTouching(const BoardItem& item) const {
    if (!pouredApart_) return {0};
    return fill_->piecesTouching(*this, item);
}

std::vector<int> CopperArea::piecesAtTraceEnd(const geometry::Point& point, int halfWidth) const {
    if (!pouredApart_) return {0};
    return fill_->piecesTouchingDisc(*this, point, halfWidth);
}

int CopperArea::pieceCount() const { return pouredApart_ ? fill_->pieceCount(*this) : 1; }

// No pieces means no contacts, areas included. When the area is not poured apart, a non-empty list
// stands for the whole outline and its numbers are ignored.
ItemSet CopperArea::contactsInPieces(const std::vector<int>& pieces) const {
    if (pieces.empty()) return {};
    if (!pouredApart_) return normalContacts();
    return contactsInPieces(pieceContacts(), pieces);
}

std::vector<CopperArea::PieceContact> CopperArea::pieceContacts() const {
    std::vector<PieceContact> result;
    for (const BoardItemPtr& contact : normalContacts())
        result.push_back({contact, contact->isCopperArea() ? std::vector<int>{} : piecesTouching(*contact)});
    return result;
}

// The pieces must be ascending for the binary search. A contact on pieces {1, 3} is kept for {2,
// 3}, as 3 is in both, and dropped for {0, 2}. Contacts that are areas pass whatever the list
// holds, even when it is empty, unlike in the member function above.
ItemSet CopperArea::contactsInPieces(const std::vector<PieceContact>& contacts, const std::vector<int>& pieces) {
    ItemSet result;
    for (const PieceContact& contact : contacts)
        if (contact.item->isCopperArea() ||
            std::any_of(contact.pieces.begin(), contact.pieces.end(),
                        [&](int p) { return std::binary_search(pieces.begin(), pieces.end(), p); }))
            result.insert(result.end(), contact.item);
    return result;
}

// Its own pieces are fetched once, ahead of the loop; the first overlapping pair settles the
// answer.
bool CopperArea::overlapsArea(const CopperArea& other) const {
    if (other.getLayer() != getLayer()) return false;
    const std::vector<geometry::ConvexPolygonShapePtr> own = convexPieces();
    for (const geometry::ConvexPolygonShapePtr& theirs : other.convexPieces()) {
        if (!theirs) continue;
        for (const geometry::ConvexPolygonShapePtr& piece : own)
            if (piece && piece->overlaps(*theirs)) return true;
    }
    return false;
}

ItemColourTable::ColoursPtr CopperArea::drawColours(const DrawingContext& context) const {
    return context.getCopperAreaColours();
}

double CopperArea::drawIntensity(const DrawingContext& context) const { return context.getCopperAreaFactor(); }

// Whatever reads this back must take the three flags in this order after the keepout fields. The
// neck and trace-end switches and the pour itself are not written.
bool CopperArea::writeTo(ItemOutputStream& stream) const {
    stream.beginItem(className());
    writeKeepoutFields(stream);
    stream.writeBool(isPlane_);
    stream.writeBool(pouredApart_);
    stream.writeBool(isObstacle_);
    stream.endItem();
    return !stream.failed();
}

void CopperArea::printInfo(InfoOutput& out, const Locale& locale) const {
    printHeading(out, locale);
    if (isObstacle_) {
        out.appendSeparator();
        out.append(itemTexts().text(locale, "obstacle"));
    }
    printCommonInfo(out, locale);
    out.newLine();
}

} // namespace marrowick::board
