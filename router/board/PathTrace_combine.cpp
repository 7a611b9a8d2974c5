#include "router/board/PathTrace.h"

#include "router/board/BoardContainer.h"
#include "router/board/SearchTreeSet.h"

#include <vector>

namespace marrowick::board {

bool PathTrace::combine() {
    if (!isOnBoard()) return false;
    const BoardItemPtr self = sharedItem();
    bool joined = false;
    // One join after another, so that a chain of joinable traces becomes one.
    while (isOnBoard() && (combineAtStart(true, *this) || combineAtEnd(true, *this))) joined = true;
    if (!joined) return false;
    if (BoardContainer* board = getBoard(); board && isOnBoard()) {
        board->designContext().observer().notifyChanged(*this);
        board->onItemChanged(*this);
    }
    return true;
}

bool PathTrace::combineAtStart(bool keepAreas, PathTrace& trace) { return combineAt(true, keepAreas, trace); }

bool PathTrace::combineAtEnd(bool keepAreas, PathTrace& trace) { return combineAt(false, keepAreas, trace); }

bool PathTrace::combineAt(bool atStart, bool keepAreas, PathTrace& trace) {
    BoardContainer* board = trace.getBoard();
    if (!board || !trace.isOnBoard() || trace.cornerCount() < 2) return false;
    const geometry::Point joint = atStart ? trace.firstCorner() : trace.lastCorner();
    BoardItemPtr only;
    for (const BoardItemPtr& contact : trace.contactsAt(joint, false)) {
        if (keepAreas && contact->isCopperArea()) continue;
        if (only) return false;
        only = contact;
    }
    if (!only || !only->isTrace()) return false;
    const auto other = std::static_pointer_cast<PathTrace>(only);
    if (other->getLayer() != trace.getLayer() || !other->hasSameNets(trace) ||
        other->getHalfWidth() != trace.getHalfWidth() || other->getLockLevel() != trace.getLockLevel())
        return false;
    // The other trace, turned so that it runs towards the joint (at the
    // start) or away from it (at the end).
    geometry::LineChainPtr otherLine = other->getPolyline();
    const geometry::Point otherNear = atStart ? otherLine->lastCorner() : otherLine->firstCorner();
    const geometry::Point otherFar = atStart ? otherLine->firstCorner() : otherLine->lastCorner();
    if (!(otherNear == joint)) {
        if (!(otherFar == joint)) return false;
        otherLine = otherLine->reverse();
    }

    const BoardItemPtr self = trace.sharedItem();
    board->itemStore().saveForChange(trace);
    const std::vector<geometry::Line>& own = trace.polyline_->lines();
    const std::vector<geometry::Line>& adjoining = otherLine->lines();
    const std::vector<geometry::Line>& first = atStart ? adjoining : own;
    const std::vector<geometry::Line>& second = atStart ? own : adjoining;
    // Both end lines at the joint drop out; where the lines meeting there are
    // the same line, one of them does too.
    std::vector<geometry::Line> lines(first.begin(), first.end() - 1);
    auto rest = second.begin() + 1;
    if (!lines.empty() && rest != second.end() && lines.back() == *rest) ++rest;
    lines.insert(lines.end(), rest, second.end());
    const std::size_t given = lines.size();
    geometry::LineChainPtr joined = geometry::LineChain::create(std::move(lines));

    board->removeItem(*other);
    if (joined->lineCount() < 3) {
        // Nothing of either trace is left.
        board->removeItem(trace);
        trace.polyline_ = joined;
    } else {
        trace.replaceJoinedPolyline(joined, static_cast<std::size_t>(joined->lineCount()) != given);
    }

    if (board->changedRegionOf(trace.getLayer()))
        for (const geometry::RealPoint& corner : joined->floatCorners()) board->markChanged(trace.getLayer(), corner);
    return true;
}

void PathTrace::replaceJoinedPolyline(geometry::LineChainPtr polyline, bool linesDropped) {
    BoardContainer* board = getBoard();
    board->onItemChanged(*this);
    if (linesDropped) {
        board->searchTrees().removeItem(*this);
        polyline_ = std::move(polyline);
        clearCaches();
        board->searchTrees().insertItem(*this);
        return;
    }
    const auto [keepFront, keepBack] = unchangedShapes(*polyline_, *polyline);
    const geometry::AxisBox before = boundingBox();
    polyline_ = std::move(polyline);
    clearConnectionCache();
    board->searchTrees().updateTraceEntries(*this, keepFront, keepBack, before);
}

bool PathTrace::normalize(const geometry::OctagonBox* area) {
    bool depthExceeded = false;
    const bool changed = normalizeStep(0, area, depthExceeded);
    return changed && !depthExceeded;
}

bool PathTrace::normalizeStep(int depth, const geometry::OctagonBox* area) {
    bool depthExceeded = false;
    return normalizeStep(depth, area, depthExceeded);
}

bool PathTrace::normalizeStep(int depth, const geometry::OctagonBox* area, bool& depthExceeded) {
    if (depth > MAX_NORMALIZE_DEPTH) {
        depthExceeded = true;
        return false;
    }
    BoardContainer* board = getBoard();
    if (!board) return false;
    const BoardItemPtr self = sharedItem();
    const bool activated = !board->observerActive();
    if (activated) board->activateObserver();
    const std::vector<PathTracePtr> parts = splitAtContacts(area);
    bool changed = parts.size() > 1;
    for (const PathTracePtr& part : parts) {
        if (!part->isOnBoard()) continue;
        const bool joined = part->combine();
        if (!part->isOnBoard()) continue;
        if (part->segmentCount() == 1 && part->firstCorner() == part->lastCorner()) {
            board->removeItem(*part);
            changed = true;
        } else if (joined) {
            part->normalizeStep(depth + 1, area, depthExceeded);
            changed = true;
        }
    }
    if (activated) board->deactivateObserver();
    return changed;
}

} // namespace marrowick::board
