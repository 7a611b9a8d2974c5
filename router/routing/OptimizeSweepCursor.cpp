#include "router/routing/OptimizeSweepCursor.h"

#include "router/board/RouterBoard.h"
#include "router/board/Trace.h"
#include "router/board/Via.h"
#include "router/geometry/Point.h"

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

board::BoardItemPtr OptimizeSweepCursor::next() {
    SweepKey best{NONE, NONE, NO_LAYER};
    board::BoardItemPtr bestItem;
    board_->forEachItem([&](const board::BoardItemPtr& item) {
        if (!item->isVia() || item->isUserLocked()) return;
        const SweepKey k = keyOf(static_cast<const board::Via&>(*item));
        if (k > last_ && k < best) {
            best = k;
            bestItem = item;
        }
    });
    board_->forEachItem([&](const board::BoardItemPtr& item) {
        if (!item->isTrace() || item->isPushLocked()) return;
        const SweepKey k = keyOf(static_cast<const board::Trace&>(*item));
        if (!(k > last_ && k < best)) return;
        // Rerouted together with that via.
        for (const board::BoardItemPtr& contact : item->normalContacts())
            if (contact->isVia() && !contact->isUserLocked()) return;
        best = k;
        bestItem = item;
    });
    last_ = best;
    return bestItem;
}

} // namespace marrowick::routing
