/*
 * Decides whether a trace segment can be laid where foreign traces and vias lie, and makes the
 * room by shoving them aside. A check and a push take the same path: gather the items in the
 * segment's way, drop those that do not count as obstacles, deal with the vias, then let a
 * PushRegion hand out detours for the crossed traces and treat each detour's segments as new
 * segments one trace depth lower. The check cuts and inserts nothing itself; the push cuts the
 * crossed traces and inserts a detour once its segments have room. Both recursions share a stack
 * of claimed shapes, which keeps detours out of room that segments further up will take.
 */
#include "router/board/TracePushHelper.h"

#include "router/board/BoardBoundary.h"
#include "router/board/ClearanceBreach.h"
#include "router/board/ClearanceTable.h"
#include "router/board/ComponentPin.h"
#include "router/board/DirtyRegion.h"
#include "router/board/ItemSearchTree.h"
#include "router/board/PathTrace.h"
#include "router/board/PushRegion.h"
#include "router/board/PushTraceLineHelper.h"
#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/ViaPushHelper.h"
#include "router/geometry/ConvexOutline.h"
#include "router/geometry/LineBoundedShape.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/Point.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <unordered_set>
#include <vector>

namespace marrowick::board {

namespace {

// Compares bounding boxes, so this is about the extent of the board, not its outline. A shape with
// empty bounds passes.
bool insideBoardBox(const geometry::Shape& shape, const RouterBoard& board) {
    const geometry::AxisBox bounds = shape.boundingBox();
    return bounds.isEmpty() || bounds.isContainedIn(board.getBoardBox());
}

// Takes out of items what the walks of the nets from the own pins under the
// shape reach, walking only until every item of the nets on the layer in
// items is found: the full walk covered the whole net (a plane's net, for every
// pushed trace) to take out a few items near the shape. walk(pin, net,
// reached) follows the net from the pin, telling reached of each item it
// joins, until reached returns true.
template <class OnLayer, class Walk>
void takeOutReached(const OnLayer& itemsOnLayer, int layer, std::span<const int> nets, ItemSet& items,
                    const Walk& walk) {
    // What the walks can take out: the items on the layer of the nets (of
    // any net when a net is none, as the walk of none follows every contact).
    const bool anyNet = std::any_of(nets.begin(), nets.end(), [](int net) { return net <= 0; });
    // Counts what is still to be found, so that the walks can end early. The count must agree with
    // what reached erases: a walk that told of items outside its net could erase uncounted ones
    // and take the unsigned count below zero.
    std::size_t targets = 0;
    for (const BoardItemPtr& item : items)
        if (item->isOnLayer(layer) && (anyNet || item->sharesNet(nets))) ++targets;
    // Without a target neither the query for the pins nor a walk is needed.
    if (targets == 0) return;
    // Called for each item a walk joins. An item met twice is erased and counted once, since the
    // second erase finds nothing; items on other layers are passed through without being counted.
    const auto reached = [&](const BoardItemPtr& item) {
        if (item->isOnLayer(layer) && items.erase(item) > 0) --targets;
        return targets == 0;
    };
    // A pin with several of the nets is walked once for each of them, as the items joined differ
    // from net to net. With nets 3 and 7, a pin holding only 7 starts one walk.
    for (const BoardItemPtr& pin : itemsOnLayer()) {
        if (!pin->isPin() || !pin->sharesNet(nets)) continue;
        for (int net : nets) {
            if (!pin->containsNet(net)) continue;
            walk(pin, net, reached);
            if (targets == 0) return;
        }
    }
}

// The push-room check's walk: every contact of the net, an area's on all
// its pieces.
template <class OnLayer>
void eraseConnectedToOwnPins(const OnLayer& itemsOnLayer, int layer, std::span<const int> nets, ItemSet& items) {
    // A depth-first walk with its own stack instead of recursion, so a long net cannot exhaust the
    // call stack. It ends when no contact is left or reached reports that the last target is gone.
    takeOutReached(itemsOnLayer, layer, nets, items, [](const BoardItemPtr& pin, int net, const auto& reached) {
        std::unordered_set<const BoardItem*> seen{pin.get()}; // membership only
        if (reached(pin)) return;
        std::vector<BoardItemPtr> pending{pin};
        while (!pending.empty()) {
            // Moved out before the pop, so the item stays alive while its contacts are pushed on
            // the same vector.
            const BoardItemPtr item = std::move(pending.back());
            pending.pop_back();
            for (const BoardItemPtr& contact : item->normalContacts()) {
                // A contact of another net is left before it is marked as seen and is not walked
                // through. With a net of 0 or less the test falls away and the walk crosses nets.
                if (net > 0 && !contact->containsNet(net)) continue;
                if (!seen.insert(contact.get()).second) continue;
                if (reached(contact)) return;
                pending.push_back(contact);
            }
        }
    });
}

} // namespace

// Asks the board on the first call and keeps the answer, so later steps share one query. The
// answer does not follow later changes, so an instance must not be used across a change of the
// board.
const ItemSet& TracePushHelper::ItemsOnLayer::operator()() const {
    if (!items_) items_ = board_.overlappingItems(shape_, layer_);
    return *items_;
}

// Each thread counts for itself, so no locking is needed, and a reader sees only the work of its
// own thread.
TracePushHelper::Counts& TracePushHelper::counts() {
    thread_local Counts counts;
    return counts;
}

// Gathers the whole connection of each own pin under the shape, where takeOutConnectedToOwnPins
// stops as soon as its set has nothing more to lose. The layer filter applies to the result only:
// a connection that leaves the layer and comes back is still followed.
ItemSet TracePushHelper::connectedToOwnPins(const RouterBoard& board, const geometry::ConvexPolygonShape& shape,
                                            int layer, std::span<const int> nets) {
    ItemSet result;
    for (const BoardItemPtr& item : board.overlappingItems(shape, layer)) {
        if (!item->isPin() || !item->sharesNet(nets)) continue;
        for (int net : nets) {
            if (!item->containsNet(net)) continue;
            for (const BoardItemPtr& connected : item->connectedItems(net))
                if (connected->isOnLayer(layer)) result.insert(connected);
        }
    }
    return result;
}

void TracePushHelper::takeOutConnectedToOwnPins(const RouterBoard& board, const geometry::ConvexPolygonShape& shape,
                                                int layer, std::span<const int> nets, ItemSet& items) {
    // The pins are asked for inside the lambda, so the query is made only when items holds
    // something a walk could take out.
    takeOutReached([&] { return board.overlappingItems(shape, layer); }, layer, nets, items,
                   [](const BoardItemPtr& pin, int net, const auto& reached) {
                       // The std::function holds a copy of reached, but the copy captures the same
                       // count and set by reference, so what it erases is seen by the caller.
                       pin->connectedItems(net, false, std::function<bool(const BoardItemPtr&)>(reached));
                   });
}

// Returns the items that stand in the way of the shape, widened by the clearance of the class.
// Three excuses thin them out in turn: connected to an own pin, a foreign trace inside a shared
// pin's pad, and a foreign pin already too near an own pin. The check and the push both ask here,
// so a changed excuse changes both alike.
ItemSet TracePushHelper::candidateItems(const RouterBoard& board, const geometry::ConvexPolygonShape& shape,
                                        int layer, std::span<const int> nets, int clearanceClass, PushedLine line) {
    ItemSet items = board.overlappingItems(shape, layer, {}, clearanceClass);
    if (items.empty()) return items;
    // The three steps below ask the board the same question of the shape.
    const ItemsOnLayer itemsOnLayer(board, shape, layer);
    // The net walks come first because they can empty the set, and then the geometric tests have
    // nothing to do.
    eraseConnectedToOwnPins(itemsOnLayer, layer, nets, items);
    if (!items.empty()) excuseTracesAtSharedPins(board, itemsOnLayer(), shape, layer, nets, items);
    std::erase_if(items, [&](const BoardItemPtr& item) {
        return excusedByInputBreach(board, *item, shape, layer, nets, clearanceClass, line, itemsOnLayer);
    });
    return items;
}

// For a caller with a single item: it makes its own query of the layer instead of sharing one.
bool TracePushHelper::excusedByInputBreach(const RouterBoard& board, const BoardItem& item,
                                           const geometry::ConvexPolygonShape& shape, int layer,
                                           std::span<const int> nets, int clearanceClass, PushedLine line) {
    return excusedByInputBreach(board, item, shape, layer, nets, clearanceClass, line,
                                ItemsOnLayer(board, shape, layer));
}

// A foreign pin is excused when the shape meets its clearance room only within the clearance room
// of an own pin whose pad already stands too near it. The segment must also come no nearer to the
// foreign pad than the line's own end in that pin. A false result means only that the item stays
// an obstacle.
bool TracePushHelper::excusedByInputBreach(const RouterBoard& board, const BoardItem& item,
                                           const geometry::ConvexPolygonShape& shape, int layer,
                                           std::span<const int> nets, int clearanceClass, PushedLine line,
                                           const ItemsOnLayer& itemsOnLayer) {
    if (!item.isPin() || item.sharesNet(nets) || !item.isOnLayer(layer)) return false;
    // A chain of 4 corners has segments 0 to 2: segment 2 passes, as 3 is below 4, and segment 3
    // is refused. Without a line there is no end to measure from, so nothing is excused.
    if (line.polyline == nullptr || line.segment < 0 || line.segment + 1 >= line.polyline->cornerCount()) return false;
    const ItemSearchTree& tree = board.searchTrees().defaultTree();
    // Grown as the clearance query grows the shape, so that what the query
    // found overlaps here too.
    const int growth = tree.isCompensated() ? board.rules().clearanceTable().compensationValue(clearanceClass, layer)
                                            : board.clearanceValue(item.getClearanceClass(), clearanceClass, layer);
    const auto treeShape = [&](const BoardItem& pin) {
        return static_cast<const ComponentPin&>(pin).treeShapeOnBoardLayer(tree, layer);
    };
    // A null shape stays null and a growth of 0 returns the shape itself, so the callers need to
    // test only the result.
    const auto grown = [growth](const geometry::ConvexPolygonShapePtr& s) {
        return s && growth > 0 ? s->enlargeConvex(growth) : s;
    };
    const geometry::ConvexPolygonShapePtr foreignPad = treeShape(item);
    const geometry::ConvexPolygonShapePtr foreign = grown(foreignPad);
    // Past this test foreignPad is not null either, since growing a null pad gives null; the loop
    // below relies on that.
    if (!foreign || !foreign->overlaps(shape)) return false;
    const geometry::ConvexPolygonShapePtr common = foreign->intersection(shape);
    if (!common || common->isEmpty()) return false;
    const std::optional<geometry::LinePiece> piece =
        geometry::LinePiece::fromPolyline(*line.polyline, line.segment + 1);
    const geometry::ConvexPolygonShapePtr segment = piece ? piece->toConvexShape() : nullptr;
    if (!segment) return false;
    for (const BoardItemPtr& own : itemsOnLayer()) {
        if (!own->isPin() || !own->sharesNet(nets) || !own->isOnLayer(layer)) continue;
        // The tree shapes as stored overlap only for pads nearer than their
        // clearance: the breach the input has.
        const geometry::ConvexPolygonShapePtr ownPad = treeShape(*own);
        // Foreign pads are compared ungrown here and grown in the overlap with the shape above.
        // Growing them here as well would excuse pins that keep their clearance.
        if (!ownPad || !ownPad->overlaps(*foreignPad)) continue;
        const geometry::ConvexPolygonShapePtr pad = grown(ownPad);
        if (!pad || !pad->contains(*common)) continue;
        // The line's end in the pin. With both ends in it, the one farther
        // from the item: the trace may go on from the other (a path is laid
        // leg by leg), and the board counts from the end of the whole trace.
        const geometry::ConvexOutlinePtr copper = static_cast<const ComponentPin&>(*own).shapeOnBoardLayer(layer);
        if (!copper) continue;
        // Stays empty when neither end of the line lies in the pin's copper, for instance when the
        // line just passes over it; then this pin excuses nothing and the next is tried.
        std::optional<geometry::Point> end;
        for (const geometry::Point& corner : {line.polyline->firstCorner(), line.polyline->lastCorner()})
            if (copper->contains(corner) &&
                (!end || foreignPad->distance(corner.toFloat()) > foreignPad->distance(end->toFloat())))
                end = corner;
        if (end && !nearerThanOwnEnd({&segment, 1}, *end, *foreignPad)) return true;
    }
    return false;
}

// A pin of several nets may have a trace of another of its nets ending in the same pad. Such a
// trace is dropped from items when the shape meets it only inside the pad, where the pin joins
// both anyway. One meeting outside the pad keeps it as an obstacle.
void TracePushHelper::excuseTracesAtSharedPins(const RouterBoard& board, const ItemSet& itemsOnLayer,
                                               const geometry::ConvexPolygonShape& shape, int layer,
                                               std::span<const int> nets, ItemSet& items) {
    const ItemSearchTree& tree = board.searchTrees().defaultTree();
    for (const BoardItemPtr& item : itemsOnLayer) {
        // A pin of one net is passed over: its contacts share that net with the pushed trace and
        // were handled by the walks from the own pins.
        if (!item->isPin() || item->netCount() <= 1 || !item->sharesNet(nets)) continue;
        const geometry::ConvexPolygonShapePtr pad =
            static_cast<const ComponentPin&>(*item).treeShapeOnBoardLayer(tree, layer);
        if (!pad) continue;
        for (const BoardItemPtr& contact : item->normalContacts()) {
            if (!contact->isTrace() || !contact->isOnLayer(layer) || contact->sharesNet(nets) ||
                !items.contains(contact))
                continue;
            // Every piece of the trace that the shape meets lies in the pad.
            bool inPad = true;
            // The loop ends at the first piece that meets the shape outside the pad, as inPad
            // cannot become true again.
            const int count = contact->treeShapeCountIn(tree);
            for (int i = 0; i < count && inPad; ++i) {
                const geometry::ConvexPolygonShapePtr piece = contact->treeShapeIn(tree, i);
                if (!piece || !piece->overlaps(shape)) continue;
                const geometry::ConvexPolygonShapePtr common = piece->intersection(shape);
                inPad = !common || common->isEmpty() || pad->contains(*common);
            }
            if (inPad) items.erase(contact);
        }
    }
}

// A blocking item goes before the crossings, since it is what stopped the region. Null when the
// region holds neither.
BoardItemPtr TracePushHelper::obstacleOf(const PushRegion& region) {
    if (region.getBlockingItem()) return region.getBlockingItem();
    if (!region.crossings().empty()) return region.crossings().front().trace;
    return nullptr;
}

// ---- check

bool TracePushHelper::bendDetour(PathTracePtr& detour, int& bendBudget) {
    // With no bends left the detour is kept as it is, which counts as success; obstacles on its
    // way are then met by the recursive step.
    if (bendBudget <= 0) return true;
    const ItemSearchTree& tree = board_->searchTrees().defaultTree();
    const geometry::LineChainPtr bent =
        bendAroundObstacles(detour->getPolyline(), detour->compensatedHalfWidth(tree), detour->getLayer(),
                            detour->nets(), detour->getClearanceClass(), false, bendBudget, nullptr);
    if (!bent) return false;
    // The same pointer back means that no bend was needed, so neither a new trace is built nor the
    // budget charged.
    if (bent != detour->getPolyline()) {
        auto bentDetour = std::make_shared<PathTrace>(bent, detour->getLayer(), detour->getHalfWidth(), detour->nets(),
                                                      detour->getClearanceClass(), detour->getId(), 0,
                                                      detour->getLockLevel(), board_);
        // The bend goes round the obstacle on one side, whatever lies there:
        // it may lead the detour back into the shape that pushed it out.
        const int layer = detour->getLayer();
        // The last claim is the shape that pushed this detour out. A bend is refused only when it
        // causes the entry: a detour that was already in the shape is not judged here.
        if (!claimed_.empty() && entersClaim(*bentDetour, claimed_.back(), layer) &&
            !entersClaim(*detour, claimed_.back(), layer))
            return false;
        detour = std::move(bentDetour);
        // The budget is the caller's variable, so its later detours get less: with 2 bends and the
        // first detour bent, the next one and its recursion have 1. The caller's own caller passed
        // a copy and is not charged.
        --bendBudget;
    }
    return true;
}

// Each via of a foreign net must have a place to go to, and one that has none fails the whole
// segment. The places are tested one via at a time; no via is moved.
bool TracePushHelper::canMoveVias(const PushRegion& region, const geometry::ConvexPolygonShape& shape, int layer,
                                  std::span<const int> nets, int clearanceClass, int tracePushDepth, int viaPushDepth,
                                  const geometry::TimeBudget* timeBudget) {
    for (const ViaPtr& via : region.viasToPush()) {
        if (via->sharesNet(nets)) continue;
        if (viaPushDepth <= 0) {
            board_->setLastObstacle(via);
            return false;
        }
        const std::vector<geometry::IntegerPoint> candidates =
            ViaPushHelper::candidatePositions(shape, layer, *via, clearanceClass, true, *board_);
        if (candidates.empty()) {
            board_->setLastObstacle(via);
            return false;
        }
        const geometry::ConvexPolygonShapePtr viaShape = via->treeShapeOnBoardLayer(layer);
        // Half the via's extent plus half the shape's is about how far a via must go to get clear.
        // With extents of 800 and 3000 the reach is 400 + 1500 = 1900.
        const double reach = 0.5 * (viaShape ? viaShape->maxExtent() : 0.0) + 0.5 * shape.maxExtent();
        const geometry::IntegerPoint centre = via->getCentre();
        bool accepted = false;
        for (std::size_t k = 0; k < candidates.size() && !accepted; ++k) {
            const geometry::RealPoint candidate(candidates[k]);
            // The first candidate is tried at whatever distance. With a reach of 1900, a second
            // one 2000 away ends the search, and those after it are not looked at.
            if (k > 0 && candidate.distanceSquare(geometry::RealPoint(centre)) > reach * reach) break;
            // A fresh set for each candidate, so that items noted for a refused place do not count
            // for the next.
            ItemSet moved;
            accepted = ViaPushHelper::canMoveDrilledItem(*via, candidates[k].differenceBy(centre), tracePushDepth,
                                                         viaPushDepth - 1, &moved, *board_, timeBudget);
        }
        if (!accepted) return false;
    }
    return true;
}

// True when the segment has room or can get it within the depths given. It recurses over the
// detours of the crossed traces: with a trace depth of 2, the segment may push a trace whose
// detour pushes another, and the detour of that one must find its way free of traces.
bool TracePushHelper::canPushSegment(const geometry::ConvexPolygonShapePtr& segmentShape,
                                     const BorderPosition& fromPosition,
                                     const std::optional<geometry::Direction>& excludedDirection, int layer,
                                     std::span<const int> nets, int clearanceClass, int tracePushDepth,
                                     int viaPushDepth, int bendBudget, const geometry::TimeBudget* timeBudget,
                                     PushedLine line) {
    ++counts().checks;
    // Running out of time counts as no room, so a true result is not given for an unfinished
    // check.
    if (timeBudget && timeBudget->isExceeded()) return false;
    if (!segmentShape || segmentShape->isEmpty()) {
        geometry::Diagnostics::line("push: empty segment shape to check on layer " + std::to_string(layer));
        return true;
    }
    // The push repeats this test and the order of those below; a change here needs its counterpart
    // in pushSegment.
    if (!insideBoardBox(*segmentShape, *board_)) {
        board_->setLastObstacle(board_->getBoundary());
        return false;
    }
    const ItemSet items = candidateItems(*board_, *segmentShape, layer, nets, clearanceClass, line);
    PushRegion region(segmentShape, layer, nets, clearanceClass, fromPosition, *board_);
    if (!region.collectObstacles(items, false, true) || region.getMaxLevel() > 1) {
        board_->setLastObstacle(obstacleOf(region));
        return false;
    }
    if (!canMoveVias(region, *segmentShape, layer, nets, clearanceClass, tracePushDepth, viaPushDepth, timeBudget))
        return false;
    // Without a crossed trace the depth does not matter, so this must stand before the depth test.
    // Otherwise the deepest level would refuse free room.
    if (region.getPairCount() == 0) return true;
    if (tracePushDepth <= 0) {
        board_->setLastObstacle(obstacleOf(region));
        return false;
    }
    const ItemSearchTree& tree = board_->searchTrees().defaultTree();
    // Must stand before the first bendDetour, which takes the last claim for the shape that
    // pushes. Nested calls add theirs on top, so the stack mirrors the chain of pushes.
    const ClaimScope claim(claimed_, {segmentShape, nets, clearanceClass});
    while (PathTracePtr detour = region.nextDetour()) {
        if (!bendDetour(detour, bendBudget)) return false;
        if (entersClaimedShape(*detour, layer)) {
            board_->setLastObstacle(obstacleOf(region));
            return false;
        }
        // Read after bendDetour, which may have put another trace with another chain in place of
        // the detour.
        const geometry::LineChain& polyline = *detour->getPolyline();
        // The first and last lines only bound the ends. A chain of 5 lines gives i from 1 to 3,
        // handed on as segments 0 to 2.
        for (int i = 1; i + 1 < polyline.lineCount(); ++i) {
            // The excluded direction holds for the detours of this call only; the recursive call
            // passes none.
            if (excludedDirection && geometry::Direction(polyline.line(i).direction()) == *excludedDirection) continue;
            const std::optional<PushLineShape> lineShape = PushTraceLineHelper::lineShape(tree, i, *detour);
            if (!lineShape) continue;
            if (!canPushSegment(lineShape->shape, lineShape->start, std::nullopt, layer, detour->nets(),
                                detour->getClearanceClass(), tracePushDepth - 1, viaPushDepth, bendBudget, timeBudget,
                                PushedLine{&polyline, i - 1}))
                return false;
        }
    }
    return true;
}

bool TracePushHelper::entersClaimedShape(const PathTrace& detour, int layer) const {
    // A detour goes round the shape pushing it, the last claim; round the
    // end of that shape it may turn into the room of a segment further up,
    // which holds nothing yet that would stop it (a pushed trace looping
    // round the end of a new trace's segment, and the trace it pushes in
    // turn laid across that segment).
    if (claimed_.size() < 2) return false;
    // The last claim is left out, since a detour runs along it by design. With 3 claims, those at
    // 0 and 1 are tested.
    for (std::size_t c = 0; c + 1 < claimed_.size(); ++c)
        if (entersClaim(detour, claimed_[c], layer)) return true;
    return false;
}

// A claim of a common net is no obstacle, as the two may touch. Otherwise the detour's pieces are
// tested one by one against the claim, grown where the tree does not hold clearances already.
bool TracePushHelper::entersClaim(const PathTrace& detour, const Claim& claim, int layer) const {
    if (!claim.shape || detour.sharesNet(claim.nets)) return false;
    const ItemSearchTree& tree = board_->searchTrees().defaultTree();
    // Grown as the clearance query grows it; a detour laid at exactly the
    // clearance stays clear.
    const double growth =
        tree.isCompensated() ? 0.0 : board_->clearanceValue(detour.getClearanceClass(), claim.clearanceClass, layer) - 1.0;
    // With a clearance of 200 the claim grows by 199, so a detour 200 away keeps a gap of 1 and
    // does not count as entering.
    const geometry::ConvexPolygonShapePtr room = growth > 0.0 ? claim.shape->enlargeConvex(growth) : claim.shape;
    if (!room) return false;
    const int pieces = detour.treeShapeCountIn(tree);
    for (int k = 0; k < pieces; ++k) {
        const geometry::ConvexPolygonShapePtr piece = detour.treeShapeIn(tree, k);
        if (!piece || !piece->overlaps(*room)) continue;
        const geometry::ConvexPolygonShapePtr common = piece->intersection(*room);
        if (common && !common->isEmpty()) return true;
    }
    return false;
}

// ---- perform

bool TracePushHelper::removeDanglingAt(const geometry::Point& corner, int layer, std::span<const int> nets) {
    // Removes the connected set, not just the trace found, so a chain of pieces goes in one step.
    // The result tells the caller whether the net's traces need joining again.
    const std::shared_ptr<Trace> trace = board_->traceEndingAt(corner, layer, nets);
    if (!trace) return false;
    board_->removeItems(trace->connectedSet(ConnectionScope::STOP_AT_VIAS), false);
    return true;
}

// The push's counterpart to the loop in canPushSegment. The depth is used as given, since the
// caller has already taken one off. Segments pushed before a failing one stay pushed: nothing is
// undone here.
bool TracePushHelper::pushDetourSegments(const PathTrace& detour, const ItemSet* movedList, int tracePushDepth,
                                         int viaPushDepth, int bendBudget) {
    const ItemSearchTree& tree = board_->searchTrees().defaultTree();
    const geometry::LineChain& polyline = *detour.getPolyline();
    for (int i = 1; i + 1 < polyline.lineCount(); ++i) {
        const std::optional<PushLineShape> line = PushTraceLineHelper::lineShape(tree, i, detour);
        if (!line) continue;
        if (!pushSegment(line->shape, line->start, detour.getLayer(), detour.nets(), detour.getClearanceClass(),
                         movedList, tracePushDepth, viaPushDepth, bendBudget, PushedLine{&polyline, i - 1}))
            return false;
    }
    return true;
}

void TracePushHelper::insertDetour(const PathTracePtr& detour, bool cleanUp) {
    const int layer = detour->getLayer();
    // Held before the insertion, so that the cleanup below still has the corners the detour was
    // laid with, whatever normalize makes of the trace.
    const geometry::LineChainPtr polyline = detour->getPolyline();
    // The corners are marked before the changed area is read, so that the area given to normalize
    // takes in the new detour.
    for (const geometry::RealPoint& corner : polyline->floatCorners()) board_->markChanged(layer, corner);
    board_->insertItem(detour);
    if (const DirtyRegion* changed = board_->changedArea()) {
        const geometry::OctagonBox area = changed->octagonOf(layer);
        detour->normalize(&area);
    } else {
        detour->normalize(nullptr);
    }
    if (!cleanUp) return;
    bool removed = removeDanglingAt(polyline->firstCorner(), layer, detour->nets());
    // The call stands left of the or, so the second end is cleaned up even when the first removed
    // something.
    removed = removeDanglingAt(polyline->lastCorner(), layer, detour->nets()) || removed;
    if (removed)
        for (int net : detour->nets()) board_->combineTraces(net);
}

// Does on the board what canPushSegment checks. It can fail after vias were moved, traces cut or
// detours inserted, and it does not restore them, so a false result does not mean an unchanged
// board.
bool TracePushHelper::pushSegment(const geometry::ConvexPolygonShapePtr& segmentShape,
                                  const BorderPosition& fromPosition, int layer, std::span<const int> nets,
                                  int clearanceClass, const ItemSet* movedList, int tracePushDepth, int viaPushDepth,
                                  int bendBudget, PushedLine line) {
    ++counts().pushes;
    if (!segmentShape || segmentShape->isEmpty()) {
        geometry::Diagnostics::line("push: empty segment shape to push on layer " + std::to_string(layer));
        return true;
    }
    if (!insideBoardBox(*segmentShape, *board_)) {
        board_->setLastObstacle(board_->getBoundary());
        return false;
    }
    // Vias go first, because the items asked for next must show the board as it is after they
    // moved.
    if (!ViaPushHelper::pushViasOutOfShape(segmentShape, fromPosition, layer, nets, clearanceClass, movedList,
                                           tracePushDepth, viaPushDepth, true, *board_))
        return false;
    ItemSet items = candidateItems(*board_, *segmentShape, layer, nets, clearanceClass, line);
    // Items the caller is moving stay where they are until their move ends.
    if (movedList)
        for (const BoardItemPtr& moving : *movedList) items.erase(moving);
    PushRegion region(segmentShape, layer, nets, clearanceClass, fromPosition, *board_);
    const bool collected = region.collectObstacles(items, false, true);
    // A via still in the shape ends the push, since the steps below make room among traces only.
    // It is reported ahead of what stopped the region.
    if (!region.viasToPush().empty()) {
        board_->setLastObstacle(region.viasToPush().front());
        return false;
    }
    if (!collected) {
        board_->setLastObstacle(obstacleOf(region));
        return false;
    }
    if (region.getPairCount() == 0) return true;
    if (tracePushDepth <= 0) {
        board_->setLastObstacle(obstacleOf(region));
        return false;
    }
    // Asked before the cut, while items still shows the traces as they were. If a foreign trace
    // dangled already, the cleanup is left out for all detours of this call.
    const bool danglingForeign = RouterBoard::hasDanglingForeignTrace(items, nets);
    region.cutTraces(items);
    // The detours differ from the check's where traces were cut: checked
    // again here.
    const ClaimScope claim(claimed_, {segmentShape, nets, clearanceClass});
    while (PathTracePtr detour = region.nextDetour()) {
        // A detour that ends where it starts joins nothing, so it needs no room and is not
        // inserted.
        if (detour->firstCorner() == detour->lastCorner()) continue;
        if (!bendDetour(detour, bendBudget)) return false;
        if (entersClaimedShape(*detour, layer)) {
            board_->setLastObstacle(obstacleOf(region));
            return false;
        }
        // The detour's segments get their room before it is inserted. The other way round it would
        // lie on top of the traces it is meant to push.
        if (!pushDetourSegments(*detour, movedList, tracePushDepth - 1, viaPushDepth, bendBudget)) return false;
        insertDetour(detour, !danglingForeign);
    }
    return true;
}

} // namespace marrowick::board
