/*
 * Joins traces end to end, leads loose ends on to pads or other traces, and repeats splitting and
 * joining until the net's traces are settled. A join keeps one trace, gives it the lines of both
 * and removes the other from the board. The extensions build a candidate line, have ledOn check it
 * and pass it to changePolyline, which normalises again. Nearly any step can take a trace off the
 * board, so the code holds a shared reference while it works and asks isOnBoard() after each such
 * step.
 */
#include "router/board/PathTrace.h"

#include "router/board/BoardContainer.h"
#include "router/board/DrilledItem.h"
#include "router/board/ItemSearchTree.h"
#include "router/geometry/LinePiece.h"
#include "router/board/SearchTreeSet.h"

#include <algorithm>
#include <vector>

namespace marrowick::board {

bool PathTrace::combine() {
    if (!isOnBoard()) return false;
    const BoardItemPtr self = sharedItem();
    // Each successful join takes a trace off the board, so the loop below comes to an end. The end
    // is tried only when the start has nothing to join.
    bool joined = false;
    // One join after another, so that a chain of joinable traces becomes one.
    while (isOnBoard() && (combineAtStart(true, *this) || combineAtEnd(true, *this))) joined = true;
    if (!joined) return false;
    // A join can leave nothing of this trace, and then there is no change to report. Otherwise the
    // observer hears once of the whole run of joins.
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
        // A second contact means that the traces branch here, and joining two of them would hide
        // the junction inside a trace.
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
    // A contact may also touch the joint with the middle of a segment. Then neither of its ends
    // matches and nothing is joined.
    if (!(otherNear == joint)) {
        if (!(otherFar == joint)) return false;
        otherLine = otherLine->reverse();
    }

    // Keeps the trace alive should it be removed from the board below.
    const BoardItemPtr self = trace.sharedItem();
    board->itemStore().saveForChange(trace);
    // These refer into the two chains: otherLine holds one, and polyline_ is not replaced until
    // the lines have been copied.
    const std::vector<geometry::Line>& own = trace.polyline_->lines();
    const std::vector<geometry::Line>& adjoining = otherLine->lines();
    const std::vector<geometry::Line>& first = atStart ? adjoining : own;
    const std::vector<geometry::Line>& second = atStart ? own : adjoining;
    // Both end lines at the joint drop out; where the lines meeting there are
    // the same line, one of them does too.
    std::vector<geometry::Line> lines(first.begin(), first.end() - 1);
    // Take x=0, y=0, x=5 followed by x=5, y=0, x=9: both x=5 lines go, the second y=0 is skipped,
    // and x=0, y=0, x=9 remains as one segment. If the second trace is y=0, x=5, y=3, the result
    // x=0, y=0, x=5, y=3 keeps the corner (5,0).
    auto rest = second.begin() + 1;
    if (!lines.empty() && rest != second.end() && lines.back() == *rest) ++rest;
    lines.insert(lines.end(), rest, second.end());
    // Counted before the lines are moved away. A smaller count in the finished chain shows that
    // create dropped some.
    const std::size_t given = lines.size();
    geometry::LineChainPtr joined = geometry::LineChain::create(std::move(lines));

    board->removeItem(*other);
    // Fewer than three lines hold no segment, so this trace goes as well.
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

// Does less than changePolyline: combineAt has already saved the trace, combine tells the
// observer, and no normalising starts from here.
void PathTrace::replaceJoinedPolyline(geometry::LineChainPtr polyline, bool linesDropped) {
    BoardContainer* board = getBoard();
    board->onItemChanged(*this);
    if (linesDropped) {
        // The old entries have to go while polyline_ still holds the old line, and the caches must
        // be clear before the new shapes are inserted.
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

// Needs a trace on a board with at least three lines; both callers test the board and the line
// count first.
geometry::LineChainPtr PathTrace::ledOn(bool atStart, std::vector<geometry::Line> lines,
                                       const geometry::Point& reached, int changedSegments) const {
    BoardContainer* board = getBoard();
    const geometry::LineChainPtr turned = atStart ? polyline_->reverse() : polyline_;
    const geometry::IntegerDirection along = turned->line(turned->lineCount() - 2).direction();
    auto result = geometry::LineChain::create(std::move(lines));
    if (result->lineCount() < 3) return nullptr;
    // The last segment must not turn back behind its start corner.
    const int corners = turned->cornerCount();
    if (corners >= 2) {
        const geometry::RealPoint before = turned->floatCorner(corners - 2);
        const geometry::RealPoint to = reached.toFloat();
        const geometry::IntegerVector v = along.getVector();
        // The product measures progress along the last segment from its start corner. From (0,0)
        // in direction (1,0), reaching (4,0) gives 4 and passes, (-2,0) gives -2 and fails, and
        // (0,0) is refused too as a segment without length. Shortening the segment is allowed.
        if ((to.x - before.x) * v.x + (to.y - before.y) * v.y <= 0.0) return nullptr;
    }
    const ItemSearchTree& tree = board->searchTrees().defaultTree();
    const std::vector<int> ownNets(nets().begin(), nets().end());
    const int segments = result->segmentCount();
    // Earlier segments keep their lines and corners, so only the changed tail is tested against
    // the board.
    for (int i = std::max(segments - changedSegments, 0); i < segments; ++i) {
        const geometry::ConvexPolygonShapePtr shape = tree.segmentTreeShape(i, getHalfWidth(), *result);
        if (!shape || !board->canPlaceShape(*shape, getLayer(), ownNets, getClearanceClass(), nullptr)) return nullptr;
    }
    // Turned back so that the trace keeps its first and last corner in their old roles.
    return atStart ? result->reverse() : result;
}

geometry::LineChainPtr PathTrace::extendedToPadCentre(bool atStart) const {
    if (!getBoard() || polyline_->lineCount() < 3) return nullptr;
    const geometry::Point end = atStart ? firstCorner() : lastCorner();
    const ItemSet pins = padsTouchedAt(end);
    // Without a pad there is no centre to aim at, and with several the choice would be open.
    if (pins.size() != 1) return nullptr;
    const geometry::IntegerPoint centre = static_cast<const DrilledItem&>(**pins.begin()).getCentre();

    // Turned so that the end to lead on is the last corner.
    const geometry::LineChainPtr turned = atStart ? polyline_->reverse() : polyline_;
    const std::vector<geometry::Line>& lines = turned->lines();
    const geometry::Line& last = lines[lines.size() - 2];
    const geometry::IntegerDirection along = last.direction();
    if (along.isNull()) return nullptr;
    // The old end line is left out; the line across takes its place as the bound of the last
    // segment.
    std::vector<geometry::Line> extended(lines.begin(), lines.end() - 1);
    const geometry::Line across(centre, geometry::Direction(along.turn45Degree(2)));
    extended.push_back(across);
    // Unless the centre lies on the last segment's line, a segment across to
    // it, ended by a line along the last segment.
    const geometry::Point foot = last.intersection(across);
    // For a last segment on y=0 and a centre at (14,3), the line across is x=14 and the foot
    // (14,0). A second segment then climbs to (14,3), bounded by y=3. A centre at (14,0) is its
    // own foot and needs one segment.
    const bool onLine = foot == geometry::Point(centre);
    if (!onLine) extended.push_back(geometry::Line(centre, geometry::Direction(along)));
    return ledOn(atStart, std::move(extended), foot, onLine ? 1 : 2);
}

geometry::LineChainPtr PathTrace::extendedOntoTrace(bool atStart) const {
    BoardContainer* board = getBoard();
    if (!board || polyline_->lineCount() < 3) return nullptr;
    const geometry::Point end = atStart ? firstCorner() : lastCorner();
    // An end that already has a contact needs no lead-on.
    if (!endContacts(end).empty()) return nullptr;
    const geometry::LineChainPtr turned = atStart ? polyline_->reverse() : polyline_;
    const std::vector<geometry::Line>& lines = turned->lines();
    const geometry::Line& last = lines[lines.size() - 2];
    const geometry::RealPoint at = end.toFloat();
    std::vector<geometry::TreeSearchHit> hits;
    board->searchTrees().defaultTree().itemHitsAt(end.boundingBox().enlarged(getHalfWidth()), getLayer(), hits);
    for (const geometry::TreeSearchHit& hit : hits) {
        auto* item = ItemSearchTree::itemOf(hit);
        if (!item || item == this || !item->isTrace() || !item->sharesNetWith(*this)) continue;
        const auto& other = static_cast<const PathTrace&>(*item);
        // As in segmentShape, shape i belongs to line i+1.
        const std::optional<geometry::LinePiece> piece =
            geometry::LinePiece::fromPolyline(*other.polyline_, hit.shapeIndex + 1);
        if (!piece) continue;
        // The end's copper must overlap the other trace's copper.
        const geometry::LineChain segment(std::vector<geometry::Line>{piece->startLine(), piece->carrierLine(),
                                                                     piece->endLine()});
        // The tree's shapes can be wider than the copper, so the true distance is tested. Half
        // widths of 100 and 150 allow up to 250 between the end and the other centre line.
        if (segment.distance(at) > other.getHalfWidth() + getHalfWidth()) continue;
        const geometry::Line& centreLine = piece->carrierLine();
        if (last.isParallel(centreLine)) continue;
        const geometry::Point reached = last.intersection(centreLine);
        // The lines may cross beyond the other segment's ends, where there is no copper to join.
        if (!piece->contains(reached)) continue;
        std::vector<geometry::Line> extended(lines.begin(), lines.end() - 1);
        // The other trace's centre line becomes the new end line, which puts the last corner
        // exactly on it.
        extended.push_back(centreLine);
        // The first hit that ledOn accepts wins; a refused one leaves the search running.
        if (geometry::LineChainPtr result = ledOn(atStart, std::move(extended), reached, 1)) return result;
    }
    return nullptr;
}

bool PathTrace::extendEnds(geometry::LineChainPtr (PathTrace::*extension)(bool) const) {
    if (!isOnBoard() || isUserLocked()) return false;
    bool changed = false;
    for (bool atStart : {true, false}) {
        // Changing the start normalises the trace, which may remove it. If it is still there, the
        // second round works from its new line.
        if (!isOnBoard()) break;
        if (geometry::LineChainPtr extended = (this->*extension)(atStart)) {
            changePolyline(std::move(extended));
            changed = true;
        }
    }
    return changed;
}

bool PathTrace::extendEndsOntoTraces() { return extendEnds(&PathTrace::extendedOntoTrace); }

bool PathTrace::extendEndsToPadCentres() { return extendEnds(&PathTrace::extendedToPadCentre); }

bool PathTrace::normalize(const geometry::OctagonBox* area) {
    bool depthExceeded = false;
    const bool changed = normalizeStep(0, area, depthExceeded);
    // False both when nothing changed and when some level ran too deep. The flag is passed by
    // reference, so even the deepest level reports here.
    return changed && !depthExceeded;
}

bool PathTrace::normalizeStep(int depth, const geometry::OctagonBox* area) {
    bool depthExceeded = false;
    return normalizeStep(depth, area, depthExceeded);
}

bool PathTrace::normalizeStep(int depth, const geometry::OctagonBox* area, bool& depthExceeded) {
    // Levels 0 to 50 do their work, and level 51 gives up.
    if (depth > MAX_NORMALIZE_DEPTH) {
        depthExceeded = true;
        return false;
    }
    BoardContainer* board = getBoard();
    if (!board) return false;
    const BoardItemPtr self = sharedItem();
    // Only the level that switched the observer on switches it off again, so nested steps and an
    // outer caller's activation are left alone.
    const bool activated = !board->observerActive();
    if (activated) board->activateObserver();
    const std::vector<PathTracePtr> parts = splitAtContacts(area);
    bool changed = parts.size() > 1;
    for (const PathTracePtr& part : parts) {
        // An earlier part's join may have swallowed this one.
        if (!part->isOnBoard()) continue;
        const bool joined = part->combine();
        if (!part->isOnBoard()) continue;
        // A lone segment that ends where it starts carries no connection and is removed.
        if (part->segmentCount() == 1 && part->firstCorner() == part->lastCorner()) {
            board->removeItem(*part);
            changed = true;
        } else if (joined) {
            // The longer trace can meet items that its parts did not, so it is split and joined
            // again one level deeper.
            part->normalizeStep(depth + 1, area, depthExceeded);
            changed = true;
        }
    }
    if (activated) board->deactivateObserver();
    return changed;
}

} // namespace marrowick::board
