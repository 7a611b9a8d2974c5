#include "router/board/PathTrace.h"

#include "router/board/BoardContainer.h"
#include "router/board/ComponentPin.h"
#include "router/board/CopperArea.h"
#include "router/board/ItemSearchTree.h"
#include "router/board/LoopTraceFinder.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/StopHandle.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/LinePiece.h"

#include <vector>

namespace marrowick::board {

namespace {

// The line through the point across the direction of the line.
geometry::Line crossLineAt(geometry::IntegerPoint point, const geometry::Line& line) {
    return geometry::Line(point, geometry::Direction(line.direction().turn45Degree(2)));
}

// Above this many loop checks after a split, the net's loops are found in
// one walk first.
constexpr std::size_t LOOP_FINDER_CHECKS = 16;

// A pin of the trace's nets holds p on the layer away from its centre.
bool holdsOffCentre(const ComponentPin& pin, const geometry::Point& p, int layer) {
    if (!pin.isOnLayer(layer) || p == geometry::Point(pin.getCentre())) return false;
    const geometry::ConvexOutlinePtr pad = pin.shapeOnLayer(layer - pin.firstLayer());
    return pad && pad->contains(p);
}

} // namespace

std::optional<PathTracePair> PathTrace::splitAt(const geometry::IntegerPoint& point) {
    for (int line = 1; line + 1 < polyline_->lineCount(); ++line) {
        const std::optional<geometry::LinePiece> piece = geometry::LinePiece::fromPolyline(*polyline_, line);
        if (!piece || !piece->contains(point)) continue;
        return splitAtLine(crossLineAt(point, polyline_->line(line)), line, *this);
    }
    return std::nullopt;
}

std::optional<PathTracePair> PathTrace::splitAtLine(const geometry::Line& cutLine, int lineIndex, PathTrace& trace) {
    BoardContainer* board = trace.getBoard();
    if (!board || !trace.isOnBoard()) return std::nullopt;
    const std::optional<std::array<geometry::LineChainPtr, 2>> pieces = trace.polyline_->split(cutLine, lineIndex);
    if (!pieces) return std::nullopt;
    if (isSplitBlocked(cutLine, lineIndex, trace)) return std::nullopt;
    const BoardItemPtr self = trace.sharedItem();
    board->removeItem(trace);
    PathTracePair result;
    for (std::size_t i = 0; i < 2; ++i)
        result[i] = board->createPathTrace((*pieces)[i], trace.getLayer(), trace.getHalfWidth(), trace.nets(),
                                           trace.getClearanceClass(), trace.getLockLevel());
    if (!result[0] || !result[1]) {
        geometry::Diagnostics::line("Trace: a part of the split trace " + std::to_string(trace.getId()) +
                                    " could not be made");
        return std::nullopt;
    }
    return result;
}

bool PathTrace::isSplitBlocked(const geometry::Line& cutLine, int lineIndex, const PathTrace& trace) {
    BoardContainer* board = trace.getBoard();
    if (!board || lineIndex < 0 || lineIndex >= trace.polyline_->lineCount()) return false;
    const geometry::Point p = trace.polyline_->line(lineIndex).intersection(cutLine);
    const int layer = trace.getLayer();
    bool blocked = false;
    for (const BoardItemPtr& item : board->overlappingItems(p.boundingBox(), layer)) {
        if (!item->sharesNetWith(trace)) continue;
        if (item->isPin()) {
            const auto& pin = static_cast<const ComponentPin&>(*item);
            if (p == geometry::Point(pin.getCentre())) return false;
            if (holdsOffCentre(pin, p, layer)) blocked = true;
        } else if (item->isTrace()) {
            const auto& other = static_cast<const Trace&>(*item);
            if (item.get() == &trace) {
                if (other.lastCorner() == p) return false;
            } else if (other.firstCorner() == p || other.lastCorner() == p) {
                return false;
            }
        }
    }
    return blocked;
}

std::vector<PathTracePtr> PathTrace::splitAtContacts(const geometry::OctagonBox* area) {
    const auto self = std::static_pointer_cast<PathTrace>(sharedItem());
    BoardContainer* board = getBoard();
    if (!board || !hasValidNets()) return {self};
    // The pieces still to look at, the next one last: a split's first part is
    // finished before its second, so the parts come out in the trace's order.
    // A list, not a recursion: a trace that meets hundreds of items of its
    // net splits as often, one level deeper each time.
    std::vector<PathTracePtr> pending{self};
    std::vector<PathTracePtr> result;
    // The other traces that the splits of this one touched.
    std::vector<BoardItemPtr> touched;
    bool split = false;
    bool stopped = false;
    while (!pending.empty()) {
        PathTracePtr piece = std::move(pending.back());
        pending.pop_back();
        stopped = stopped || StopHandle::currentStopRequested();
        // A piece another split took off the board, and every piece after a
        // stop, stays as it is.
        if (stopped || !piece->isOnBoard()) {
            result.push_back(std::move(piece));
            continue;
        }
        std::optional<PathTracePair> parts;
        if (!piece->splitAtFirstContact(area, parts, touched)) continue;
        if (!parts) {
            result.push_back(std::move(piece));
            continue;
        }
        split = true;
        pending.push_back((*parts)[1]);
        pending.push_back((*parts)[0]);
    }
    if (!split) return result;
    // Each loop check walks the net: once per trace at the end, not once per
    // trace and split (a trace of n contacts made n * n walks). For many
    // traces one walk finds those that cannot close a loop (again after each
    // removal). After a stop the loops stay: they only join what is joined.
    const bool many = touched.size() + result.size() > LOOP_FINDER_CHECKS;
    const int net = getNet(0);
    std::optional<LoopTraceFinder> loops;
    const auto removeIfRedundant = [&](Trace& trace) {
        if (stopped || (stopped = StopHandle::currentStopRequested())) return;
        if (many && net > 0) {
            if (!loops) loops.emplace(*board, net);
            if (!loops->mayCloseLoop(trace)) return;
        }
        if (board->removeRedundantTrace(trace)) loops.reset();
    };
    for (const BoardItemPtr& other : touched)
        if (other->isTrace()) removeIfRedundant(static_cast<Trace&>(*other));
    for (const PathTracePtr& part : result) removeIfRedundant(*part);
    if (result.size() > 1)
        for (const PathTracePtr& part : result) board->onItemChanged(*part);
    return result;
}

bool PathTrace::splitAtFirstContact(const geometry::OctagonBox* area, std::optional<PathTracePair>& parts,
                                    std::vector<BoardItemPtr>& touched) {
    BoardContainer* board = getBoard();
    if (!board || !hasValidNets()) return true;
    ItemSearchTree& tree = board->searchTrees().defaultTree();
    std::vector<geometry::TreeSearchHit> hits;
    for (int segment = 0; segment + 2 < polyline_->lineCount(); ++segment) {
        if (area && !polyline_->boundingBox(segment, segment + 1).overlapsOctagon(*area)) continue;
        const geometry::ConvexPolygonShapePtr shape = treeShape(segment);
        if (!shape) continue;
        const std::optional<geometry::LinePiece> piece = geometry::LinePiece::fromPolyline(*polyline_, segment + 1);
        if (!piece) continue;
        bool requery = true;
        while (requery) {
            requery = false;
            hits.clear();
            tree.itemHitsAt(*shape, getLayer(), hits);
            const std::vector<geometry::TreeSearchHit> found = hits;
            for (const geometry::TreeSearchHit& hit : found) {
                auto* item = ItemSearchTree::itemOf(hit);
                if (!item || !item->isOnBoard()) continue;
                const int t = hit.shapeIndex;
                if (item == this) {
                    // Neighbouring segments, and segments that meet this one
                    // at a common corner, do not cross it.
                    if (t >= segment - 1 && t <= segment + 1) continue;
                    if (t > segment + 1 && polyline_->corner(segment + 1) == polyline_->corner(t)) continue;
                    if (t < segment - 1 && polyline_->corner(t + 1) == polyline_->corner(segment)) continue;
                }
                if (!item->sharesNetWith(*this)) continue;
                std::optional<PathTracePair> ownParts;
                std::optional<PathTracePair> otherParts;
                BoardItemPtr other = item->sharedItem();
                if (item->isTrace()) {
                    auto& crossing = static_cast<PathTrace&>(*item);
                    const std::optional<geometry::LinePiece> otherPiece =
                        geometry::LinePiece::fromPolyline(*crossing.polyline_, t + 1);
                    if (!otherPiece) continue;
                    if (item != this)
                        for (const geometry::Line& cut : otherPiece->intersection(*piece))
                            if ((otherParts = splitAtLine(cut, t + 1, crossing))) break;
                    for (const geometry::Line& cut : piece->intersection(*otherPiece))
                        if ((ownParts = splitAtLine(cut, segment + 1, *this))) break;
                    if (item == this) other.reset();
                } else if (item->isDrilledItem()) {
                    const geometry::IntegerPoint centre = static_cast<const DrilledItem&>(*item).getCentre();
                    if (!piece->contains(centre)) continue;
                    ownParts = splitAtLine(crossLineAt(centre, polyline_->line(segment + 1)), segment + 1, *this);
                    other.reset();
                } else if (item->isCopperArea() && !isUserLocked()) {
                    if (contactSwitchOfFirstNet()) continue;
                    if (contactsAtStart().contains(other) && contactsAtEnd().contains(other) &&
                        endsShareAreaPiece(static_cast<const CopperArea&>(*item))) {
                        board->removeItem(*this);
                        return false;
                    }
                    continue;
                } else {
                    continue;
                }
                if (ownParts) {
                    // The other trace's loop check waits for the end of
                    // this trace's splits.
                    if (otherParts)
                        touched.insert(touched.end(), otherParts->begin(), otherParts->end());
                    else if (other && other->isTrace())
                        touched.push_back(std::move(other));
                    parts = std::move(ownParts);
                    return true;
                }
                if (!otherParts) continue;
                // Only the other trace was split: its parts take its place.
                for (const PathTracePtr& part : *otherParts) board->removeRedundantTrace(*part);
                // Each such split leaves a contact fewer; a stop ends the
                // look here all the same.
                if (StopHandle::currentStopRequested()) return true;
                requery = true;
                break;
            }
        }
    }
    return true;
}

} // namespace marrowick::board
