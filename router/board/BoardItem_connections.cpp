/*
 * Walks the graph of touching board items, from one item's direct contacts out to the conductor it
 * belongs to. normalContacts supplies the edges and is empty here, so the walks lead beyond the
 * item itself only where a kind of item supplies its own contacts. connectedItems and reaches
 * flood through the graph, while connectedSet follows single chains and halts at branches.
 * unconnectedNetItems subtracts a flood from the items of the net. A contact list kept by
 * keepContacts is handed out again by recallContacts until copper of the item's nets changes in
 * the region asked about.
 */
#include "router/board/BoardItem.h"

#include "router/board/BoardContainer.h"
#include "router/board/CopperArea.h"
#include "router/board/DrilledItem.h"
#include "router/board/ItemSearchTree.h"
#include "router/board/PathTrace.h"
#include "router/board/SearchTreeSet.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/RealPoint.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace marrowick::board {

namespace {

bool isFreeCopperArea(const BoardItem& item) { return item.isCopperArea() && item.getComponentNo() <= 0; }

} // namespace

ItemSet BoardItem::normalContacts() const { return {}; }

// Gives back the kept list only if it was made on the same board and no copper of the item's nets
// changed in the region since. On false the caller's set is left as it was, and the contacts have
// to be worked out afresh. An item without nets is never served from the cache, since changes are
// tracked by net.
bool BoardItem::recallContacts(ItemSet& contacts, const geometry::AxisBox& region) const {
    if (!board_ || !onBoard_ || nets_.empty()) return false;
    std::lock_guard lock(cacheMutex_);
    // A stamp of 0 counts as nothing kept. These tests come before the loop below because it
    // follows raw pointers, which may be used only while the list is known to be current.
    if (keptContactsBoard_ != board_ || keptContactsStamp_ == 0 ||
        !board_->copperUnchangedSince(nets(), keptContactsStamp_, region))
        return false;
    contacts.clear();
    for (const BoardItem* contact : keptContacts_) contacts.insert(contacts.end(), contact->sharedItem());
    return true;
}

// The counterpart of recallContacts, with the same conditions on board and nets. The stamp marks
// the list as current from this moment, so the board must not change between working out the
// contacts and this call.
void BoardItem::keepContacts(const ItemSet& contacts) const {
    if (!board_ || !onBoard_ || nets_.empty()) return;
    const std::uint64_t stamp = BoardContainer::currentStamp();
    std::lock_guard lock(cacheMutex_);
    keptContacts_.clear();
    // Raw pointers, because two touching items that kept owning pointers to each other would form
    // a cycle and never be freed.
    for (const BoardItemPtr& contact : contacts) keptContacts_.push_back(contact.get());
    keptContactsStamp_ = stamp;
    keptContactsBoard_ = board_;
}

std::vector<geometry::IntegerPoint> BoardItem::attachPoints() const { return {}; }

// No point means no usable contact: connectedSet passes over such a neighbour, and walkConnection
// ends its walk there.
std::optional<geometry::Point> BoardItem::contactPoint(const BoardItem& other) const { return std::nullopt; }

std::optional<geometry::Point> BoardItem::contactPointWithTrace(const Trace& trace) const { return std::nullopt; }

std::optional<geometry::Point> BoardItem::contactPointWithDrilledItem(const DrilledItem& item) const {
    return std::nullopt;
}

// A net of 0 or less turns the net filter off, so contacts on all nets are returned.
ItemSet BoardItem::contacts(int net, bool skipCopperAreas) const {
    ItemSet result;
    for (const BoardItemPtr& contact : normalContacts()) {
        if (skipCopperAreas && contact->isCopperArea()) continue;
        if (net > 0 && !contact->containsNet(net)) continue;
        result.insert(result.end(), contact);
    }
    return result;
}

// The centre of the bounding box, rounded to the grid; an item with an empty box gets the origin.
geometry::IntegerPoint BoardItem::ratsNestPoint() const {
    const geometry::AxisBox box = boundingBox();
    if (box.isEmpty()) return geometry::IntegerPoint(0, 0);
    return box.centre().round();
}

ItemSet BoardItem::connectedItems(int net, bool skipFreeCopperAreas) const {
    return connectedItems(net, skipFreeCopperAreas, {});
}

// Flood fill from this item, which is itself part of the result. A net of 0 or less follows
// contacts of any net; a positive net the item does not carry gives an empty set. The optional
// callback sees items as they are taken, and an area again for each entry at new pieces. Once it
// returns true the walk ends early and the result is only partial.
ItemSet BoardItem::connectedItems(int net, bool skipFreeCopperAreas,
                                  const std::function<bool(const BoardItemPtr&)>& joined) const {
    ItemSet result;
    if (net > 0 && !containsNet(net)) return result;
    BoardItemPtr self = sharedItem();
    result.insert(self);
    bool done = joined && joined(self);
    // A copper area joins only the items on one piece of its pour: the walk
    // enters an area once per piece.
    std::unordered_map<const CopperArea*, std::vector<int>> enteredPieces; // looked up only
    struct Step {
        BoardItemPtr item;
        std::vector<int> pieces; // of an area: the pieces entered this time
    };
    std::vector<Step> pending;
    // An area entered again, at another piece, has the same contacts on the
    // same pieces: the board stands still during the walk, so each area's
    // contacts and their pieces are found once.
    std::unordered_map<const CopperArea*, std::vector<CopperArea::PieceContact>> areaContacts; // looked up only
    // The list found once is used only for an area poured in several parts and entered at known
    // pieces; otherwise the area is asked directly.
    const auto contactsInPieces = [&](const CopperArea& area, const std::vector<int>& pieces) {
        if (pieces.empty() || !area.isPouredApart()) return area.contactsInPieces(pieces);
        auto [found, fresh] = areaContacts.try_emplace(&area);
        if (fresh) found->second = area.pieceContacts();
        return CopperArea::contactsInPieces(found->second, pieces);
    };
    // Queues an area only for pieces not entered before, which is what makes the walk end. With
    // piece 0 entered and pieces {0, 2} given, only {2} is queued. If the item touches no piece,
    // the list is empty and the area does not join the result through it.
    const auto enterArea = [&](const BoardItemPtr& areaItem, const std::vector<int>& pieces) {
        const auto& area = static_cast<const CopperArea&>(*areaItem);
        std::vector<int>& entered = enteredPieces[&area];
        std::vector<int> fresh;
        for (int p : pieces)
            if (std::find(entered.begin(), entered.end(), p) == entered.end()) fresh.push_back(p);
        if (fresh.empty()) return;
        entered.insert(entered.end(), fresh.begin(), fresh.end());
        result.insert(areaItem);
        if (joined && joined(areaItem)) done = true;
        pending.push_back({areaItem, std::move(fresh)});
    };
    if (done) return result;
    if (isCopperArea()) {
        // From the area itself: its first piece.
        if (static_cast<const CopperArea&>(*this).pieceCount() > 0) enterArea(self, {0});
    } else {
        pending.push_back({self, {}});
    }
    // The last item queued is taken first. The order does not alter a full result, only which
    // items a walk cut short by the callback has gathered.
    while (!pending.empty() && !done) {
        Step step = std::move(pending.back());
        pending.pop_back();
        const ItemSet contacts = step.item->isCopperArea()
                                     ? contactsInPieces(static_cast<const CopperArea&>(*step.item), step.pieces)
                                     : step.item->normalContacts();
        for (const BoardItemPtr& contact : contacts) {
            if (skipFreeCopperAreas && isFreeCopperArea(*contact)) continue;
            if (net > 0 && !contact->containsNet(net)) continue;
            if (contact->isCopperArea()) {
                if (step.item->isCopperArea()) {
                    // Overlapping areas: every piece of the other.
                    const int count = static_cast<const CopperArea&>(*contact).pieceCount();
                    std::vector<int> all(static_cast<std::size_t>(count));
                    for (int p = 0; p < count; ++p) all[static_cast<std::size_t>(p)] = p;
                    enterArea(contact, all);
                } else {
                    enterArea(contact, static_cast<const CopperArea&>(*contact).piecesTouching(*step.item));
                }
                // Areas never reach the insert below: its one-visit rule would block a second
                // entry at another piece.
                continue;
            }
            // Inserting before queueing ensures that an item reached along two paths is expanded
            // once, so loops end.
            if (!result.insert(contact).second) continue;
            pending.push_back({contact, {}});
            if (joined && joined(contact)) return result;
        }
    }
    return result;
}

// True for a trace and a drilled item, in either order, when neither end of the trace lies exactly
// on the drilled item's centre. Other pairs, and traces of fewer than two corners, give false.
bool BoardItem::isOffCentreContact(const BoardItem& a, const BoardItem& b) {
    const BoardItem* trace = a.isTrace() ? &a : b.isTrace() ? &b : nullptr;
    const BoardItem* drilled = a.isDrilledItem() ? &a : b.isDrilledItem() ? &b : nullptr;
    if (!trace || !drilled) return false;
    const auto& t = static_cast<const Trace&>(*trace);
    if (t.cornerCount() < 2) return false;
    const geometry::Point centre(static_cast<const DrilledItem&>(*drilled).getCentre());
    return !(t.firstCorner() == centre) && !(t.lastCorner() == centre);
}

// Looks for the target by way of contacts, leaving out the neighbour given as from. Items already
// in visited are not expanded, so a set carried over from an earlier call prunes this search; the
// starting item is not added by itself. With skipFreeCopperAreas set, any copper area can still be
// found as the target but is not walked through.
bool BoardItem::reaches(ItemSet& visited, const BoardItem& target, const BoardItem* from, bool skipFreeCopperAreas,
                        bool centredOnly) const {
    if (skipFreeCopperAreas && isCopperArea()) return false;
    // Depth first with an explicit stack: chains of traces may be long.
    struct Frame {
        const BoardItem* item;
        const BoardItem* from;
        std::vector<BoardItemPtr> contacts;
        std::size_t next = 0;
    };
    // An area passes on only to the items on the pieces its caller touches.
    auto contactsOf = [centredOnly](const BoardItem& item, const BoardItem* caller) {
        ItemSet contacts = item.isCopperArea() && caller && !caller->isCopperArea()
                               ? static_cast<const CopperArea&>(item).contactsInPieces(
                                     static_cast<const CopperArea&>(item).piecesTouching(*caller))
                               : item.normalContacts();
        std::vector<BoardItemPtr> result;
        result.reserve(contacts.size());
        for (const BoardItemPtr& contact : contacts)
            if (!centredOnly || !isOffCentreContact(item, *contact)) result.push_back(contact);
        return result;
    };
    std::vector<Frame> stack;
    stack.push_back({this, from, contactsOf(*this, from)});
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.contacts.size()) {
            stack.pop_back();
            continue;
        }
        BoardItemPtr contact = frame.contacts[frame.next++];
        // Copied out because the push at the end of the loop may move the stack's storage, after
        // which the frame reference is dangling.
        const BoardItem* parent = frame.item;
        if (contact.get() == frame.from) continue;
        // Touching the outline of an area without touching a piece of its pour is no join, so this
        // is tested before the target is.
        if (contact->isCopperArea() && !parent->isCopperArea() &&
            static_cast<const CopperArea&>(*contact).piecesTouching(*parent).empty())
            continue;
        // Tested before the visited set, so a target that is already in the set is still found.
        if (contact.get() == &target) return true;
        if (!visited.insert(contact).second) continue;
        if (skipFreeCopperAreas && contact->isCopperArea()) continue;
        std::vector<BoardItemPtr> next = contactsOf(*contact, parent);
        stack.push_back({contact.get(), parent, std::move(next)});
    }
    return false;
}

ItemSet BoardItem::unconnectedNetItems(int net) const {
    if (net > 0 && !containsNet(net)) return {};
    if (!board_) return {};
    return unconnectedNetItems(net, connectedItems(net));
}

// For callers that already hold the connected set. A net of 0 or less gathers the items of each
// net this item carries; what remains after the subtraction is still to be joined.
ItemSet BoardItem::unconnectedNetItems(int net, const ItemSet& connected) const {
    ItemSet result;
    if (net > 0 && !containsNet(net)) return result;
    if (!board_) return result;
    auto addNet = [&](int n) {
        for (const BoardItemPtr& item : board_->itemsOfNet(n))
            if (item->isConnectable()) result.insert(item);
    };
    if (net > 0) {
        addNet(net);
    } else {
        for (int n : nets_) addNet(n);
    }
    for (const BoardItemPtr& item : connected) result.erase(item);
    return result;
}

// A negative layer stands for all layers. The item's own shapes are searched one by one, and the
// set removes items hit by more than one of them.
void BoardItem::collectOverlappingNetItems(int layer, ItemSet& result) const {
    if (!isNetMember() || !board_) return;
    ItemSearchTree& tree = board_->searchTrees().defaultTree();
    std::vector<geometry::TreeSearchHit> hits;
    const int count = treeShapeCountIn(tree);
    for (int i = 0; i < count; ++i) {
        const int shapeLayerOfI = shapeLayer(i);
        if (layer >= 0 && shapeLayerOfI != layer) continue;
        const geometry::ConvexPolygonShapePtr shape = treeShapeIn(tree, i);
        if (!shape) continue;
        hits.clear();
        tree.itemHitsAt(*shape, shapeLayerOfI, hits);
        for (const geometry::TreeSearchHit& hit : hits) {
            auto* item = ItemSearchTree::itemOf(hit);
            if (!item || item == this || !item->sharesNetWith(*this)) continue;
            result.insert(item->sharedItem());
        }
    }
}

ItemSet BoardItem::overlappingNetItems() const {
    ItemSet result;
    collectOverlappingNetItems(-1, result);
    return result;
}

ItemSet BoardItem::overlappingNetItemsOnLayer(int layer) const {
    ItemSet result;
    // The guard keeps a negative layer from being taken as all layers.
    if (layer >= 0) collectOverlappingNetItems(layer, result);
    return result;
}

// Starts one walk for each contact that has a contact point. An item that is not pushable is left
// out of the result, yet its neighbours are still walked. The walks share the result, so in a
// closed loop the second walk stops at once at items the first has taken.
ItemSet BoardItem::connectedSet(ConnectionScope scope) const {
    ItemSet result;
    if (isPushable()) result.insert(sharedItem());
    for (const BoardItemPtr& contact : normalContacts()) {
        const std::optional<geometry::Point> point = contactPoint(*contact);
        if (!point) continue;
        const int layer = firstCommonLayer(*contact);
        // A trace follows only an end without a branch.
        if (isTrace() && static_cast<const Trace&>(*this).contactsAt(*point, false).size() != 1) continue;
        walkConnection(*contact, *point, layer, scope, result);
    }
    return result;
}

// Goes on as long as exactly one contact lies beyond the point of entry. A trace entered at one
// end with a single contact at the other leads to that contact; with two there, the trace is still
// taken but the walk ends.
void BoardItem::walkConnection(const BoardItem& start, geometry::Point entryPoint, int entryLayer,
                               ConnectionScope scope, ItemSet& result) const {
    BoardItemPtr item = start.sharedItem();
    while (item) {
        if (!item->isPushable()) return;
        if (item->isVia()) {
            if (scope == ConnectionScope::STOP_AT_VIAS) return;
            // Passing the items taken so far keeps the trace the walk arrived on from making this
            // via count as a fanout via.
            if (scope == ConnectionScope::STOP_AT_FANOUT_VIAS && item->isFanoutVia(&result)) return;
        }
        // Back at an item already taken: the connection closes a loop.
        if (!result.insert(item).second) return;
        BoardItemPtr next;
        std::optional<geometry::Point> nextPoint;
        int nextLayer = -1;
        for (const BoardItemPtr& contact : item->normalContacts()) {
            const int layer = item->firstCommonLayer(*contact);
            if (layer < 0) continue;
            std::optional<geometry::Point> point = item->contactPoint(*contact);
            if (!point) return;
            // Point and layer must both match. A via entered on layer 0 may have its next trace at
            // the same point on layer 1, and that one must not be mistaken for the way back.
            if (layer == entryLayer && *point == entryPoint) continue; // where the walk came from
            if (next) return;                                          // a branch
            next = contact;
            nextPoint = std::move(point);
            nextLayer = layer;
        }
        if (!next) return;
        item = std::move(next);
        entryPoint = std::move(*nextPoint);
        entryLayer = nextLayer;
    }
}

// True when the via touches a single-layer pin having at most one contact, or when a short trace
// leads from it to a pin with at most one contact or to a push-locked trace whose polyline has
// three lines. Traces in the excluded set are not followed.
bool BoardItem::isFanoutVia(const ItemSet* excluded) const {
    for (const BoardItemPtr& contact : normalContacts()) {
        if (contact->isPin()) {
            if (contact->firstLayer() == contact->lastLayer() && contact->normalContacts().size() <= 1) return true;
            continue;
        }
        if (!contact->isTrace()) continue;
        if (excluded && excluded->contains(contact)) continue;
        const auto& trace = static_cast<const Trace&>(*contact);
        // The limit grows with the trace's width, and a trace exactly at the limit no longer
        // counts as short.
        if (!(trace.length() < fanoutTraceLengthFactor * trace.getHalfWidth())) continue;
        for (const BoardItemPtr& far : contact->normalContacts()) {
            if (far->isPin() && far->normalContacts().size() <= 1) return true;
            if (far->isTrace() && far->getLockLevel() == LockLevel::PUSH_LOCKED &&
                static_cast<const PathTrace&>(*far).getPolyline()->lineCount() == 3)
                return true;
        }
    }
    return false;
}

} // namespace marrowick::board
