/*
 * Walks a board's vias and traces in ascending key order from a sorted list that is built on
 * demand. The place in the sweep is held as the last key, not as an index into the list, so
 * boardChanged can discard the list and next goes on from the same place after the rebuild. Items
 * that turn up at or below that key are passed over.
 */
#include "router/routing/OptimizeSweepCursor.h"

#include "router/board/RouterBoard.h"
#include "router/board/Trace.h"
#include "router/board/Via.h"
#include "router/geometry/Point.h"

#include <algorithm>

namespace marrowick::routing {

namespace {

constexpr double START = -2147483648.0;
constexpr double NONE = 2147483647.0;
constexpr int NO_LAYER = 2147483647;

} // namespace

OptimizeSweepCursor::OptimizeSweepCursor(const board::RouterBoard& board) : board_(&board), last_{START, START, -1} {}

OptimizeSweepCursor::SweepKey OptimizeSweepCursor::keyOf(const board::Via& via) {
    const geometry::RealPoint c = via.getCentreApprox();
    const auto& padstack = via.getPadstack();
    return {c.x, c.y, padstack ? padstack->firstLayer() : via.firstLayer()};
}

OptimizeSweepCursor::SweepKey OptimizeSweepCursor::keyOf(const board::Trace& trace) {
    const geometry::RealPoint a = trace.firstCorner().toFloat();
    const geometry::RealPoint b = trace.lastCorner().toFloat();
    // The larger x decides and y only breaks a tie: corners (3, 9) and (5, 1) give (5, 1), while
    // (3, 2) and (3, 9) give (3, 9).
    bool takeB;
    if (b.x > a.x)
        takeB = true;
    else if (b.x < a.x)
        takeB = false;
    else
        takeB = a.y < b.y;
    const geometry::RealPoint& p = takeB ? b : a;
    return {p.x, p.y, trace.getLayer()};
}

void OptimizeSweepCursor::sortItems() {
    const SweepKey none{NONE, NONE, NO_LAYER};
    std::vector<Entry> entries;
    // Vias first, each group in board order: the stable sort keeps the
    // first of equal keys in front, the one the sweep takes.
    board_->forEachItem([&](const board::BoardItemPtr& item) {
        if (!item->isVia() || item->isUserLocked()) return;
        const SweepKey k = keyOf(static_cast<const board::Via&>(*item));
        if (k < none) entries.push_back({k, item});
    });
    board_->forEachItem([&](const board::BoardItemPtr& item) {
        if (!item->isTrace() || item->isPushLocked()) return;
        const SweepKey k = keyOf(static_cast<const board::Trace&>(*item));
        if (!(k < none)) return;
        // Rerouted together with that via.
        for (const board::BoardItemPtr& contact : item->normalContacts())
            if (contact->isVia() && !contact->isUserLocked()) return;
        entries.push_back({k, item});
    });
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    sorted_.clear();
    // A via and a trace both at (10, 20, 0) leave just the via, which the sort kept in front.
    for (Entry& entry : entries)
        if (sorted_.empty() || sorted_.back().key < entry.key) sorted_.push_back(std::move(entry));
    sortedValid_ = true;
}

board::BoardItemPtr OptimizeSweepCursor::next() {
    if (!sortedValid_) sortItems();
    const auto found = std::upper_bound(sorted_.begin(), sorted_.end(), last_,
                                        [](const SweepKey& key, const Entry& entry) { return key < entry.key; });
    if (found == sorted_.end()) {
        // Every stored key is below this one, so further calls return null as well, even after
        // boardChanged and a new sort.
        last_ = {NONE, NONE, NO_LAYER};
        return nullptr;
    }
    last_ = found->key;
    return found->item;
}

} // namespace marrowick::routing
