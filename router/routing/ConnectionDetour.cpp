/*
 * Walks the chain of pushable items through a given item and measures how far its route strays
 * from the straight distance between its ends. The factory walks once into each contact of the
 * start item; the walks share one set of members and one pair of ends, so the second carries on
 * from what the first found. The finished detour is stored with every member, and a later call for
 * one of them returns it without walking again.
 */
#include "router/routing/ConnectionDetour.h"

#include "router/routing/ItemRouteData.h"
#include "router/board/BoardItem.h"
#include "router/board/Trace.h"
#include "router/geometry/RealPoint.h"

namespace marrowick::routing {

namespace {

// Where a walk along the chain ended: the first end found becomes end A, a
// later one at another place end B.
struct Ends {
    std::optional<geometry::Point> a;
    int aLayer = -1;
    std::optional<geometry::Point> b;
    int bLayer = -1;

    // A place equal to end A is ignored even on another layer, so two walks that end at one point
    // leave B missing. A third place would overwrite B.
    void record(const geometry::Point& p, int layer) {
        if (!a) {
            a = p;
            aLayer = layer;
        } else if (!(p == *a)) {
            b = p;
            bLayer = layer;
        }
    }
};

struct Step {
    board::BoardItemPtr item;
    geometry::Point point;
    int layer = -1;
};

// Walks from the item into its contact c, away from the item, adding the
// pushable items passed to items and recording where the chain ends.
void walk(const board::BoardItem& item, const board::BoardItemPtr& c, board::ItemSet& items, Ends& ends) {
    std::optional<geometry::Point> p0 = item.contactPoint(*c);
    if (!p0) return;
    geometry::Point p = *p0;
    int layer = item.firstCommonLayer(*c);
    // When the start item is a trace with several contacts at p, the chain forks there: the walk
    // records p as an end and takes no neighbour in.
    const bool atBranch = item.isTrace() && static_cast<const board::Trace&>(item).contactsAt(p, false).size() != 1;
    board::BoardItemPtr current = c;
    for (;;) {
        if (!current->isPushable() || atBranch) {
            ends.record(p, layer);
            return;
        }
        // A chain that closes on itself ends where it meets itself.
        if (!items.insert(current).second) return;
        // The way on is the single contact away from the place of entry. An item entered at p on
        // layer 0 may be left at the same p on layer 1, since a contact is skipped only when point
        // and layer both match. A second such contact is a fork, and its place becomes the end.
        std::optional<Step> candidate;
        for (const board::BoardItemPtr& d : current->normalContacts()) {
            const int l = current->firstCommonLayer(*d);
            if (l < 0) continue;
            std::optional<geometry::Point> q = current->contactPoint(*d);
            if (!q) {
                if (candidate) ends.record(candidate->point, candidate->layer);
                return;
            }
            if (l == layer && *q == p) continue;
            if (candidate) {
                ends.record(*q, l);
                return;
            }
            candidate = Step{d, *q, l};
        }
        if (!candidate) return; // a dangling end
        p = candidate->point;
        layer = candidate->layer;
        current = candidate->item;
    }
}

double tracesLength(const board::ItemSet& items) {
    double length = 0.0;
    for (const board::BoardItemPtr& item : items) {
        if (item->isTrace()) length += static_cast<const board::Trace&>(*item).length();
    }
    return length;
}

} // namespace

ConnectionDetour::ConnectionDetour(std::optional<geometry::Point> endA, int endALayer,
                                   std::optional<geometry::Point> endB, int endBLayer, const board::ItemSet& items)
    : endA_(std::move(endA)), routeLength_(tracesLength(items)), endALayer_(endALayer), endB_(std::move(endB)),
      endBLayer_(endBLayer) {
    // The length in the initialiser list is summed from the argument, because items_ is filled
    // only here.
    items_.reserve(items.size());
    for (const board::BoardItemPtr& item : items) items_.push_back(item);
}

std::shared_ptr<ConnectionDetour> ConnectionDetour::of(board::BoardItem& item) {
    if (!item.isPushable()) return nullptr;
    ItemRouteData& data = ItemRouteData::of(item);
    if (data.detour()) return data.detour();

    // The start item is a member from the outset, so a walk that comes round to it stops there.
    board::ItemSet items{item.sharedItem()};
    Ends ends;
    for (const board::BoardItemPtr& c : item.normalContacts()) walk(item, c, items, ends);

    auto detour = std::make_shared<ConnectionDetour>(ends.a, ends.aLayer, ends.b, ends.bLayer, items);
    for (const board::BoardItemPtr& member : items) ItemRouteData::of(*member).setDetour(detour);
    return detour;
}

board::ItemSet ConnectionDetour::items() const {
    board::ItemSet result;
    for (const std::weak_ptr<board::BoardItem>& weak : items_) {
        if (board::BoardItemPtr item = weak.lock()) result.insert(std::move(item));
    }
    return result;
}

double ConnectionDetour::routeLength() const { return routeLength_; }

double ConnectionDetour::detourRatio() const {
    if (!endA_ || !endB_) return NO_RATIO;
    const double distance = endA_->toFloat().distance(endB_->toFloat());
    // The added 100 damps the ratio of short connections: length 20 over distance 10 gives 120 /
    // 110, about 1.09, not 2. With length 900, distance 400 and three items it is 1000 / 500 + 0.2
    // = 2.2. Members that have since gone still count.
    return (routeLength_ + 100.0) / (distance + 100.0) + 0.1 * (static_cast<double>(items_.size()) - 1.0);
}

} // namespace marrowick::routing
