#include "router/board/BoardContainer.h"

#include "router/board/ItemKindFilter.h"
#include "router/board/LoopTraceFinder.h"
#include "router/board/PathTrace.h"
#include "router/board/Trace.h"
#include "router/geometry/Diagnostics.h"

#include <iterator>
#include <optional>
#include <string>

namespace marrowick::board {

namespace {

// A normalisation that keeps reporting changes would never end; far more
// passes than any board needs stop it.
constexpr int MAX_NORMALIZE_PASSES = 10000;

// The traces of the net (every trace for net < 0), in id order.
std::vector<std::shared_ptr<Trace>> tracesOfNet(const BoardContainer& board, int net) {
    std::vector<std::shared_ptr<Trace>> result;
    if (net < 0) return board.allTraces();
    for (const BoardItemPtr& item : board.itemsOfNet(net))
        if (item->isTrace()) result.push_back(std::static_pointer_cast<Trace>(item));
    return result;
}

// A trace's chain to take out as redundant, without the vias where it meets
// another trace or a plane besides: such a via joins those, and taken with
// the chain it would leave them loose.
ItemSet chainWithoutJoints(const Trace& trace) {
    ItemSet chain = trace.connectedSet(ConnectionScope::THROUGH_VIAS);
    for (auto it = chain.begin(); it != chain.end();) {
        int beyond = 0;
        if ((*it)->isVia())
            for (const BoardItemPtr& contact : (*it)->normalContacts())
                if (!chain.contains(contact)) ++beyond;
        it = beyond > 1 ? chain.erase(it) : std::next(it);
    }
    return chain;
}

} // namespace

bool BoardContainer::combineTraces(int net) {
    bool combined = false;
    bool restart = true;
    while (restart) {
        restart = false;
        for (const std::shared_ptr<Trace>& trace : tracesOfNet(*this, net)) {
            if (!trace->isOnBoard()) continue;
            if (trace->combine()) {
                combined = true;
                restart = true;
                break;
            }
        }
    }
    return combined;
}

bool BoardContainer::normalizeTraces(int net, bool leadToPadCentres) {
    bool changed = false;
    for (int pass = 0; pass < MAX_NORMALIZE_PASSES; ++pass) {
        bool passChanged = false;
        // The traces that can close a loop, for the board as it is now: a
        // change makes it stale, the next trace that needs it rebuilds it.
        std::optional<LoopTraceFinder> loops;
        for (const std::shared_ptr<Trace>& trace : tracesOfNet(*this, net)) {
            if (!trace->isOnBoard()) continue;
            auto pathTrace = std::static_pointer_cast<PathTrace>(trace);
            if ((leadToPadCentres && pathTrace->extendEndsToPadCentres()) || pathTrace->normalize(nullptr)) {
                passChanged = true;
                loops.reset();
                continue;
            }
            if (pathTrace->isUserLocked()) continue;
            if (net > 0) {
                if (!loops) loops.emplace(*this, net);
                if (!loops->mayCloseLoop(*pathTrace)) continue;
            }
            if (removeRedundantTrace(*pathTrace)) {
                passChanged = true;
                loops.reset();
            }
        }
        if (!passChanged) return changed;
        changed = true;
    }
    geometry::Diagnostics::line("board: normalising the traces of net " + std::to_string(net) + " stopped after " +
                                std::to_string(MAX_NORMALIZE_PASSES) + " passes");
    return changed;
}

bool BoardContainer::joinLooseEndsToTraces(int net) {
    bool changed = false;
    for (const std::shared_ptr<Trace>& trace : tracesOfNet(*this, net)) {
        if (!trace->isOnBoard()) continue;
        if (std::static_pointer_cast<PathTrace>(trace)->extendEndsOntoTraces()) changed = true;
    }
    return changed;
}

bool BoardContainer::removeRedundantTrace(Trace& trace) {
    if (!trace.isOnBoard() || !trace.closesLoop()) return false;
    const int layer = trace.getLayer();
    const std::vector<int> nets(trace.nets().begin(), trace.nets().end());
    const geometry::Point ends[2] = {trace.firstCorner(), trace.lastCorner()};
    bool tracedBefore[2];
    for (int i = 0; i < 2; ++i) tracedBefore[i] = traceEndingAt(ends[i], layer, nets) != nullptr;
    removeItems(chainWithoutJoints(trace), false);
    for (int i = 0; i < 2; ++i) {
        if (tracedBefore[i]) continue;
        // A trace left dangling at that end goes too.
        if (std::shared_ptr<Trace> left = traceEndingAt(ends[i], layer, nets))
            removeItems(chainWithoutJoints(*left), false);
    }
    return true;
}

bool BoardContainer::splitTracesAt(const geometry::IntegerPoint& point, int layer, int net) {
    const ItemKindFilter traces(ItemKind::TRACES);
    const geometry::OctagonBox area = geometry::AxisBox(point, point).toOctagon();
    bool split = false;
    for (const BoardItemPtr& item : pickItems(point, layer, &traces)) {
        if (!item->containsNet(net) || !item->isOnBoard()) continue;
        auto trace = std::static_pointer_cast<Trace>(item);
        const std::vector<PathTracePtr> parts = trace->splitAtContacts(&area);
        if (parts.size() != 1 || parts.front().get() != trace.get()) split = true;
    }
    return split;
}

} // namespace marrowick::board
