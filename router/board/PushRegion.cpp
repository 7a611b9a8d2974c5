#include "router/board/PushRegion.h"

#include "router/board/BoardContainer.h"
#include "router/board/CopperArea.h"
#include "router/board/ItemSearchTree.h"
#include "router/board/PinExitGeometry.h"
#include "router/board/RouterBoard.h"
#include "router/board/SearchTreeSet.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/Line.h"
#include "router/geometry/LinePiece.h"

#include <algorithm>
#include <string>

namespace marrowick::board {

namespace {

bool isPlaceholderKind(const BoardItem& item) {
    return item.type() == ItemType::PLACEMENT_KEEPOUT || item.type() == ItemType::COMPONENT_OUTLINE;
}

// The segment between the two points keeps more than a unit clear of the
// box on one side.
bool clearOfBox(const geometry::RealPoint& p, const geometry::RealPoint& q, const geometry::AxisBox& box) {
    constexpr double margin = 2.0;
    const geometry::IntegerPoint ll = box.lowerLeft(), ur = box.upperRight();
    return std::max(p.x, q.x) + margin < ll.x || std::min(p.x, q.x) - margin > ur.x ||
           std::max(p.y, q.y) + margin < ll.y || std::min(p.y, q.y) - margin > ur.y;
}

} // namespace

PushRegion::PushRegion(geometry::ConvexPolygonShapePtr region, int layer, std::span<const int> nets,
                       int clearanceClass, BorderPosition start, RouterBoard& board)
    : region_(std::move(region)), layer_(layer), nets_(nets.begin(), nets.end()), clearanceClass_(clearanceClass),
      startPosition_(std::move(start)), board_(&board) {}

bool PushRegion::sameNets(std::span<const int> a, std::span<const int> b) {
    if (a.size() != b.size()) return false;
    return std::all_of(a.begin(), a.end(), [b](int net) { return std::find(b.begin(), b.end(), net) != b.end(); });
}

bool PushRegion::ofSameNets(const BorderCrossing& a, const BorderCrossing& b) {
    return sameNets(a.trace->nets(), b.trace->nets()) && sameNets(b.trace->nets(), a.trace->nets());
}

// ---- obstacles

bool PushRegion::collectObstacles(const ItemSet& items, bool pushingVia, bool sameNetAllowed) {
    for (const BoardItemPtr& item : items) {
        if (!item || isPlaceholderKind(*item)) continue;
        if (item->type() == ItemType::VIA_KEEPOUT && !pushingVia) continue;
        const bool sharesNet = sharesPusherNet(*item);
        if (item->isCopperArea() && (sharesNet || !static_cast<const CopperArea&>(*item).isObstacle())) continue;
        if (item->isPushLocked() && !sharesNet) {
            blockingItem_ = item;
            return false;
        }
        if (item->isVia()) {
            if (!pushingVia && sharesNet) continue;
            viasToPush_.push_back(std::static_pointer_cast<Via>(item));
        } else if (item->isTrace()) {
            if (!addCrossings(std::static_pointer_cast<PathTrace>(item))) return false;
        } else {
            const bool blocks = !sharesNet || !sameNetAllowed ||
                                (pushingVia && item->isPin() && item->firstLayer() != item->lastLayer());
            if (blocks) {
                blockingItem_ = item;
                return false;
            }
        }
    }
    findStart();
    rotateToStart();
    return assignLevels();
}

geometry::ConvexPolygonShapePtr PushRegion::regionForTrace(const geometry::ConvexPolygonShape& region,
                                                           const Trace& trace, int clearanceClass,
                                                           const BoardContainer& board) {
    const ItemSearchTree& tree = board.searchTrees().defaultTree();
    double distance;
    if (tree.isCompensated()) {
        distance = trace.compensatedHalfWidth(tree) + 1.0;
    } else {
        distance = trace.getHalfWidth() +
                   board.clearanceValue(trace.getClearanceClass(), clearanceClass, trace.getLayer()) + 1.0;
    }
    auto grown = region.enlargeConvex(distance);
    // Crossings of different traces are compared by border index: the grown
    // border must keep the region's lines.
    if (!grown || grown->borderLineCount() != region.borderLineCount()) return nullptr;
    return grown;
}

bool PushRegion::addCrossings(const PathTracePtr& trace) {
    const geometry::ConvexPolygonShapePtr grown = regionForTrace(*region_, *trace, clearanceClass_, *board_);
    if (!grown) {
        blockingItem_ = trace;
        return false;
    }
    const std::size_t crossingsBefore = crossings_.size();
    const geometry::LineChain& polyline = *trace->getPolyline();
    const geometry::AxisBox bounds = grown->boundingBox();
    const std::vector<geometry::RealPoint>& corners = polyline.floatCorners();
    for (int i = 1; i + 1 < polyline.lineCount(); ++i) {
        // Most segments of a long trace lie well away from the region: they
        // cross no border line, and their exact ends are not worth working
        // out. The margin covers the float corners' rounding.
        if (clearOfBox(corners[static_cast<std::size_t>(i - 1)], corners[static_cast<std::size_t>(i)], bounds))
            continue;
        const std::optional<geometry::LinePiece> piece = geometry::LinePiece::fromPolyline(polyline, i);
        if (!piece) continue;
        for (int border : piece->borderIntersections(*grown))
            addCrossing(trace, i, border, piece->carrierLine().intersectionApprox(grown->borderLine(border)));
    }
    if (!checkEnd(trace, true, *grown) || !checkEnd(trace, false, *grown)) return false;
    // A trace of another net lying in the region without a crossing to detour
    // from could neither be pushed nor left where it is.
    if (crossings_.size() == crossingsBefore && !sharesPusherNet(*trace) &&
        !(grown->isOutside(trace->firstCorner()) && grown->isOutside(trace->lastCorner()))) {
        blockingItem_ = trace;
        return false;
    }
    return true;
}

bool PushRegion::checkEnd(const PathTracePtr& trace, bool atStart, const geometry::ConvexPolygonShape& grown) {
    const geometry::Point corner = atStart ? trace->firstCorner() : trace->lastCorner();
    if (grown.isOutside(corner)) return true;
    const ItemSet contacts = trace->contactsAt(corner, false);
    const ItemSearchTree& tree = board_->searchTrees().defaultTree();
    // The pusher's own traces are never detoured: what their ends touch
    // holds nothing up.
    const bool detoured = !hasPusherNets(*trace);
    for (const BoardItemPtr& contact : contacts) {
        if (!detoured) break;
        if (!contact->isPushable()) {
            // A plane of the trace's net lies everywhere round the end and
            // holds it only as a pin would: the trace is what is in the way.
            blockingItem_ = contact->isCopperArea() ? BoardItemPtr(trace) : contact;
            return false;
        }
        if (contact->isTrace() && contact->isPushLocked()) {
            const auto& other = static_cast<const Trace&>(*contact);
            const geometry::Point far = other.firstCorner() == corner ? other.lastCorner() : other.firstCorner();
            if (!grown.isOutside(far)) {
                blockingItem_ = contact;
                return false;
            }
        } else if (contact->isVia()) {
            // The pushed trace must still fit on the via's pad once the via has
            // moved out of the region.
            const auto& via = static_cast<const DrilledItem&>(*contact);
            const geometry::ConvexOutlinePtr pad = via.shapeOnBoardLayer(trace->getLayer());
            const double padHalf = pad ? 0.5 * pad->minExtent() : 0.0;
            const double room = padHalf - trace->getHalfWidth() +
                                tree.clearanceCompensation(via.getClearanceClass(), trace->getLayer()) -
                                tree.clearanceCompensation(trace->getClearanceClass(), trace->getLayer());
            if (room < 0.0) {
                blockingItem_ = contact;
                return false;
            }
        }
    }
    if (contacts.size() == 1) {
        const geometry::RealPoint point = corner.toFloat();
        const BorderPosition nearest = BorderPosition::atPoint(grown, point);
        if (!nearest.isNone()) {
            const int lineIndex = atStart ? 0 : trace->getPolyline()->lineCount() - 1;
            // The pusher's own traces get no detour: their crossings only
            // keep the others' apart until they are dropped.
            if (detoured &&
                !meetsBorderWithin(trace->getPolyline()->line(lineIndex), grown, nearest.borderIndex(),
                                   board_->getBoardBox())) {
                blockingItem_ = trace;
                return false;
            }
            addCrossing(trace, lineIndex, nearest.borderIndex(), point);
        }
    } else if (contacts.empty()) {
        danglingEnd_ = true;
    } else if (detoured && std::all_of(contacts.begin(), contacts.end(),
                                       [](const BoardItemPtr& contact) { return contact->isTrace(); })) {
        branchPoint_ = true;
    }
    return true;
}

bool PushRegion::meetsBorderWithin(const geometry::Line& line, const geometry::ConvexPolygonShape& grown,
                                   int borderIndex, const geometry::AxisBox& bounds) {
    const geometry::Line border = grown.borderLine(borderIndex);
    // A parallel border line drops out of the detour, which then starts on
    // the next one.
    if (line.isParallel(border)) return true;
    // The detour's first corner is where the two lines meet: on the board,
    // not far out where a line nearly parallel to the border reaches it.
    const geometry::RealPoint p = line.intersectionApprox(border);
    return p.x >= bounds.lowerLeft().x && p.x <= bounds.upperRight().x && p.y >= bounds.lowerLeft().y &&
           p.y <= bounds.upperRight().y;
}

// ---- the crossing list

double PushRegion::alongBorder(int borderIndex, const geometry::RealPoint& point) const {
    const int n = region_->borderLineCount();
    const int i = ((borderIndex % n) + n) % n;
    const geometry::Line line = region_->borderLine(i);
    const double dx = static_cast<double>(line.dx());
    const double dy = static_cast<double>(line.dy());
    const geometry::RealPoint from = region_->floatCorner(i);
    return (point.x - from.x) * dx + (point.y - from.y) * dy;
}

bool PushRegion::before(int borderIndexA, const geometry::RealPoint& a, int borderIndexB,
                        const geometry::RealPoint& b) const {
    if (borderIndexA != borderIndexB) return borderIndexA < borderIndexB;
    return alongBorder(borderIndexA, a) < alongBorder(borderIndexB, b);
}

void PushRegion::addCrossing(const PathTracePtr& trace, int lineIndex, int borderIndex,
                             const geometry::RealPoint& point) {
    auto position = std::find_if(crossings_.begin(), crossings_.end(), [&](const BorderCrossing& c) {
        return before(borderIndex, point, c.borderIndex, c.point);
    });
    crossings_.insert(position, BorderCrossing{trace, lineIndex, borderIndex, point});
}

void PushRegion::findStart() {
    if (startPosition_.borderIndex() >= 0) return;
    for (const BorderCrossing& c : crossings_) {
        if (c.trace->sharesNet(nets_)) {
            startPosition_ = BorderPosition(c.borderIndex, c.point);
            return;
        }
    }
    startPosition_ = BorderPosition(0, std::nullopt);
}

void PushRegion::rotateToStart() {
    const int n = region_->borderLineCount();
    const int start = startPosition_.borderIndex();
    if (start < 0 || start >= n) {
        geometry::Diagnostics::line("push: start position " + std::to_string(start) + " outside the " +
                                    std::to_string(n) + " border lines of the push region");
        return;
    }
    auto beforeStart = [&](const BorderCrossing& c) {
        if (c.borderIndex != start) return c.borderIndex < start;
        return startPosition_.point() && alongBorder(start, c.point) < alongBorder(start, *startPosition_.point());
    };
    auto firstAfter = std::find_if_not(crossings_.begin(), crossings_.end(), beforeStart);
    for (auto it = crossings_.begin(); it != firstAfter; ++it) it->borderIndex += n;
    std::rotate(crossings_.begin(), firstAfter, crossings_.end());
    // The pusher's own traces are never detoured. Their crossings go before
    // the runs below are merged: one between two crossings of another net
    // would keep a run of three apart, and its odd one would find no partner.
    std::erase_if(crossings_, [this](const BorderCrossing& c) { return hasPusherNets(*c.trace); });

    mergeRuns();
}

std::pair<int, double> PushRegion::alongTrace(const BorderCrossing& c) {
    const geometry::Line& line = c.trace->getPolyline()->line(c.lineIndex);
    const double along = (c.point.x - line.a().x) * static_cast<double>(line.dx()) +
                         (c.point.y - line.a().y) * static_cast<double>(line.dy());
    return {c.lineIndex, along};
}

// A run of crossings of one net pairs as one: its detour goes round the
// border from the run's first crossing to its last. The border is a ring, so
// a run of one trace may go on past the end of the list at its start (a
// trace leaving through a corner cut and coming back through the same cut
// lies on both sides of the start). A run of one trace keeps its first and
// last crossing along the trace: the detour must join the pieces where the
// trace comes from and where it goes on, whatever it does outside between.
void PushRegion::mergeRuns() {
    auto same = [this](std::size_t a, std::size_t b) { return ofSameNets(crossings_[a], crossings_[b]); };
    // Two traces of a net joined inside the region each end there with a
    // crossing at the joint: the two pair with each other and join nothing
    // (kept in a run, one of them would be left without a partner).
    for (std::size_t i = 0; i + 1 < crossings_.size();) {
        const BorderCrossing& a = crossings_[i];
        const BorderCrossing& b = crossings_[i + 1];
        if (a.trace != b.trace && a.point == b.point && same(i, i + 1))
            crossings_.erase(crossings_.begin() + static_cast<std::ptrdiff_t>(i),
                             crossings_.begin() + static_cast<std::ptrdiff_t>(i + 2));
        else
            ++i;
    }
    const std::size_t n = crossings_.size();
    if (n < 3) return;
    // Where the runs begin: at the list's start, unless one trace crosses
    // both before and after the start (the last run goes on into the first)
    // and nowhere else: its two kept crossings then pair with each other.
    // Runs of several traces of a net do not go on past the start: they may
    // be branches that meet in the region, and one detour would cut one off.
    std::size_t first = 0;
    std::size_t tail = n - 1;
    while (tail > 0 && same(tail - 1, n - 1)) --tail;
    if (tail > 0 && same(n - 1, 0)) {
        const PathTracePtr& trace = crossings_[0].trace;
        std::size_t head = 0;
        while (head < tail && same(head, 0)) ++head;
        bool oneTrace = true;
        for (std::size_t i = 0; i < n && oneTrace; ++i)
            oneTrace = (i >= head && i < tail) ? crossings_[i].trace != trace : crossings_[i].trace == trace;
        if (oneTrace) first = tail;
    }
    std::vector<bool> dropped(n, false);
    for (std::size_t k = 0; k < n;) {
        std::size_t length = 1;
        while (k + length < n && same((first + k) % n, (first + k + length) % n)) ++length;
        if (length >= 3) {
            auto at = [&](std::size_t j) { return (first + k + j) % n; };
            std::size_t keepA = at(0), keepB = at(length - 1);
            bool oneTrace = true;
            for (std::size_t j = 1; j < length && oneTrace; ++j)
                oneTrace = crossings_[at(j)].trace == crossings_[at(0)].trace;
            if (oneTrace) {
                for (std::size_t j = 1; j < length; ++j) {
                    if (alongTrace(crossings_[at(j)]) < alongTrace(crossings_[keepA])) keepA = at(j);
                    if (alongTrace(crossings_[keepB]) < alongTrace(crossings_[at(j)])) keepB = at(j);
                }
            }
            for (std::size_t j = 0; j < length; ++j)
                if (at(j) != keepA && at(j) != keepB) dropped[at(j)] = true;
        }
        k += length;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (dropped[i]) continue;
        if (kept != i) crossings_[kept] = std::move(crossings_[i]);
        ++kept;
    }
    crossings_.resize(kept);
}

bool PushRegion::isLone(std::size_t index) const {
    for (std::size_t j = 0; j < crossings_.size(); ++j)
        if (j != index && ofSameNets(crossings_[j], crossings_[index])) return false;
    return true;
}

// Pairs nest like brackets along the border: a crossing of the nets of the
// innermost open pair closes it, any other opens a deeper one. The pusher's
// own traces are never detoured, so their crossings take no part.
bool PushRegion::assignLevels() {
    std::erase_if(crossings_, [this](const BorderCrossing& c) { return hasPusherNets(*c.trace); });
    pairCount_ = 0;
    maxLevel_ = 0;
    std::vector<std::size_t> open;
    auto same = [this](std::size_t a, std::size_t b) { return ofSameNets(crossings_[a], crossings_[b]); };
    for (std::size_t i = 0; i < crossings_.size(); ++i) {
        BorderCrossing& c = crossings_[i];
        if (!open.empty() && same(open.back(), i)) {
            c.level = crossings_[open.back()].level;
            c.opensPair = false;
            open.pop_back();
            continue;
        }
        for (std::size_t k = 0; k + 1 < open.size(); ++k) {
            if (same(open[k], i)) {
                // Two pairs interleave: neither detour can go round the other.
                blockingItem_ = c.trace;
                return false;
            }
        }
        c.level = static_cast<int>(open.size()) + 1;
        c.opensPair = true;
        ++pairCount_;
        if (c.level > maxLevel_) {
            maxLevel_ = c.level;
            if (maxLevel_ > 1) blockingItem_ = c.trace;
        }
        if (!isLone(i)) open.push_back(i);
    }
    if (!open.empty()) {
        // Three branches of a net meeting in the region cross its border an
        // odd number of times: no detour can go round them, which is no fault.
        if (!branchPoint_)
            geometry::Diagnostics::line("push: " + std::to_string(open.size()) +
                                        " crossings of the push region border have no partner");
        blockingItem_ = crossings_[open.front()].trace;
        return false;
    }
    return true;
}

void PushRegion::recomputeMaxLevel() {
    maxLevel_ = 0;
    for (const BorderCrossing& c : crossings_) maxLevel_ = std::max(maxLevel_, c.level);
}

std::optional<PushRegion::CrossingPair> PushRegion::takeInnermostPair() {
    for (;;) {
        if (crossings_.empty()) {
            if (pairCount_ != 0)
                geometry::Diagnostics::line("push: " + std::to_string(pairCount_) + " crossing pairs were lost");
            return std::nullopt;
        }
        auto first = std::find_if(crossings_.begin(), crossings_.end(),
                                  [this](const BorderCrossing& c) { return c.level == maxLevel_; });
        if (first == crossings_.end()) {
            geometry::Diagnostics::line("push: no crossing at the deepest level " + std::to_string(maxLevel_));
            return std::nullopt;
        }
        auto last = first;
        while (last + 1 != crossings_.end() && (last + 1)->level == maxLevel_ && ofSameNets(*(last + 1), *first))
            ++last;
        CrossingPair pair{*first, *last};
        const auto opened = std::count_if(first, last + 1, [](const BorderCrossing& c) { return c.opensPair; });
        crossings_.erase(first, last + 1);
        pairCount_ -= static_cast<int>(opened);
        recomputeMaxLevel();
        if (hasPusherNets(*pair.first.trace)) continue;
        return pair;
    }
}

PathTracePtr PushRegion::nextDetour() {
    // A pair whose detour has no segment is skipped, not taken for the end:
    // the pairs after it still need theirs.
    while (std::optional<CrossingPair> pair = takeInnermostPair()) {
        // A lone crossing (a trace ending in the region) is only cut back.
        if (pair->first.trace == pair->second.trace && pair->first.lineIndex == pair->second.lineIndex &&
            pair->first.borderIndex == pair->second.borderIndex)
            continue;
        const PathTrace& trace = *pair->first.trace;
        const geometry::ConvexPolygonShapePtr grown = regionForTrace(*region_, trace, clearanceClass_, *board_);
        if (!grown) continue;
        const int n = grown->borderLineCount();
        std::vector<geometry::Line> lines;
        lines.reserve(static_cast<std::size_t>(pair->second.borderIndex - pair->first.borderIndex + 3));
        lines.push_back(trace.getPolyline()->line(pair->first.lineIndex));
        for (int b = pair->first.borderIndex; b <= pair->second.borderIndex; ++b) lines.push_back(grown->borderLine(b % n));
        lines.push_back(pair->second.trace->getPolyline()->line(pair->second.lineIndex));
        auto polyline = geometry::LineChain::create(std::move(lines));
        if (polyline->isEmpty()) continue;
        return std::make_shared<PathTrace>(polyline, trace.getLayer(), trace.getHalfWidth(), trace.nets(),
                                           trace.getClearanceClass(), 0, 0, trace.getLockLevel(), board_);
    }
    return nullptr;
}

// ---- cutting

void PushRegion::cutTraces(const ItemSet& items) {
    for (const BoardItemPtr& item : items) {
        if (!item->isTrace() || sharesPusherNet(*item) || !item->isOnBoard()) continue;
        cutTrace(std::static_pointer_cast<PathTrace>(item), *region_, clearanceClass_);
    }
}

std::vector<geometry::LineChainPtr> PushRegion::piecesOutside(const geometry::ConvexPolygonShape& shape,
                                                              const geometry::LineChainPtr& chainPtr) {
    std::vector<geometry::LineChainPtr> result;
    if (!chainPtr || chainPtr->isEmpty()) return result;
    const geometry::LineChain& chain = *chainPtr;
    const auto crossings = PinExitGeometry::borderCrossings(chain, shape);
    bool inside = shape.containsInside(chain.firstCorner());
    if (crossings.empty()) {
        if (!inside) result.push_back(chainPtr);
        return result;
    }
    const std::vector<geometry::Line>& lines = chain.lines();
    std::optional<geometry::Line> startLine;
    int from = 0;
    auto addPiece = [&](int to, const std::optional<geometry::Line>& endLine) {
        if (!inside) {
            std::vector<geometry::Line> pieceLines;
            if (startLine) pieceLines.push_back(*startLine);
            pieceLines.insert(pieceLines.end(), lines.begin() + from, lines.begin() + to + 1);
            if (endLine) pieceLines.push_back(*endLine);
            auto piece = geometry::LineChain::create(std::move(pieceLines));
            if (!piece->isEmpty() && !piece->isPoint()) result.push_back(std::move(piece));
        }
        inside = !inside;
    };
    for (const auto& crossing : crossings) {
        const geometry::Line border = shape.borderLine(crossing.borderIndex);
        addPiece(crossing.lineIndex, border);
        startLine = border;
        from = crossing.lineIndex;
    }
    addPiece(chain.lineCount() - 1, std::nullopt);
    return result;
}

void PushRegion::addPiece(const PathTracePtr& trace, const geometry::LineChainPtr& firstPiece,
                          const geometry::LineChainPtr& secondPiece) {
    BoardContainer& board = *trace->getBoard();
    board.removeItem(trace);
    for (const geometry::LineChainPtr& piece : {firstPiece, secondPiece})
        board.createPathTrace(piece, trace->getLayer(), trace->getHalfWidth(), trace->nets(),
                              trace->getClearanceClass(), LockLevel::NOT_LOCKED);
}

void PushRegion::cutTrace(const PathTracePtr& trace, const geometry::ConvexPolygonShape& region, int clearanceClass) {
    if (!trace->isOnBoard() || !trace->getBoard()) {
        geometry::Diagnostics::line("push: trace " + std::to_string(trace->getId()) + " to cut is not on the board");
        return;
    }
    BoardContainer& board = *trace->getBoard();
    const geometry::ConvexPolygonShapePtr grown = regionForTrace(region, *trace, clearanceClass, board);
    if (!grown) return;
    const geometry::LineChainPtr& polyline = trace->getPolyline();
    const std::vector<geometry::LineChainPtr> pieces = piecesOutside(*grown, polyline);
    if (pieces.size() == 1 && pieces.front() == polyline) return;
    if (pieces.size() == 2 && grown->isOutside(pieces[0]->firstCorner()) && grown->isOutside(pieces[1]->lastCorner())) {
        addPiece(trace, pieces[0], pieces[1]);
        return;
    }
    board.removeItem(trace);
    for (const geometry::LineChainPtr& piece : pieces)
        board.createPathTrace(piece, trace->getLayer(), trace->getHalfWidth(), trace->nets(),
                              trace->getClearanceClass(), LockLevel::NOT_LOCKED);
}

} // namespace marrowick::board
