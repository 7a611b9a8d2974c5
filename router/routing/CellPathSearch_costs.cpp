/*
 * Prices the moves of the search and queues them: crossing into a portal section, reaching a via
 * site through its tile, leaving the site on another layer, and ripping up an item in the way. A
 * queued entry starts from the expansion value of the entry it came from, adds its own charges,
 * and is sorted by that sum plus the estimator's value for the rest. Via moves form a chain from
 * tile to site to other layers. Section occupation is read here but not set. The rip-up pricing
 * queues nothing, yet it may draw from the shared random generator, so the order of its calls
 * influences later costs.
 */
#include "router/routing/CellPathSearch.h"

#include "router/routing/ConnectionDetour.h"
#include "router/routing/ItemPortal.h"
#include "router/routing/ObstacleCell.h"
#include "router/routing/PushQueries.h"
#include "router/routing/RouteParameters.h"
#include "router/routing/SearchHost.h"
#include "router/routing/ViaSite.h"
#include "router/routing/ViaSiteTile.h"
#include "router/board/ComponentPin.h"
#include "router/board/PathTrace.h"
#include "router/board/RouterBoard.h"
#include "router/board/Via.h"
#include "router/board/ViaPolicy.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/ConvexOutline.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/IntegerMath.h"

#include <algorithm>
#include <array>

namespace marrowick::routing {

namespace {

double weightedDistance(const geometry::RealPoint& p, const geometry::RealPoint& q, const board::LayerTraceCosts& costs) {
    return p.weightedDistance(q, costs.horizontalCost, costs.verticalCost);
}

// An entry into the portal section reached from previous, on previous's
// entry line and rip-up mark until the caller says otherwise.
FrontierEntry following(const FrontierEntry& previous, Portal& portal, int section) {
    // Expansion value, sort value, next cell and shove side are not filled in here; a caller that
    // needs them must set them before pushing.
    FrontierEntry entry;
    entry.portal = &portal;
    entry.section = section;
    entry.backtrackPortal = previous.portal;
    entry.backtrackSection = previous.section;
    entry.entryLine = previous.entryLine;
    entry.ripped = previous.ripped;
    return entry;
}

} // namespace

bool CellPathSearch::addFrontierEntry(Portal& portal, int section, const std::optional<geometry::RealLine>& entryLine,
                                      const FrontierEntry& previous, double extraCost, ShoveSide side) {
    // A portal takes one winner per section, so an occupied section is refused before any cost is
    // computed.
    if (!entryLine || portal.sectionState(section).occupied) return false;
    RouteCell* next = portal.otherCell(*previous.nextCell);
    // The far side of a portal is complete once the near cell is expanded.
    if (next != nullptr && !next->isFixedShape()) return false;
    const int layer = previous.nextCell->layer();
    const geometry::RealPoint p1 = entryLine->midpoint(), p0 = previous.entryLine.midpoint();
    FrontierEntry entry = following(previous, portal, section);
    // Cost runs from midpoint to midpoint of the two entry lines, at the prices of the layer being
    // crossed. With both layer costs at 1, a previous value of 1000, an extra cost of 50 and a
    // straight move of 300 give 1350; an estimate of 400 then sorts the entry at 1750.
    entry.expansionValue =
        previous.expansionValue + extraCost + weightedDistance(p1, p0, parameters_->layerTraceCosts(layer));
    entry.sortValue = entry.expansionValue + estimator_.estimateAtPoint(p1, layer);
    entry.nextCell = next;
    entry.entryLine = *entryLine;
    // An extra cost without a shove means that something is ripped up, so the mark is set.
    // Otherwise the mark carries over only if the previous entry had both its rip-up accepted and
    // its own mark set; an extra cost paid while shoving does not set it.
    entry.ripped = extraCost > 0.0 && side == ShoveSide::NONE ? true : previous.ripupAccepted && previous.ripped;
    entry.shoveSide = side;
    push(entry);
    return true;
}

void CellPathSearch::addViaSiteTileEntry(ViaSiteTile& tile, const FrontierEntry& previous) {
    const int layer = previous.nextCell->layer();
    // A wide cell is entered again and again (through every via site the
    // search reaches in it from another layer) and would queue all its tiles
    // each time; a tile with nothing left to take there would only spend a
    // step of the search's effort.
    if (!tile.mayOfferSite(*host_, *previous.nextCell, layer)) return;
    const geometry::RealPoint q = previous.entryLine.midpoint();
    const geometry::RealPoint p = tile.box().nearestPointTo(q);
    // The section of a tile is the board layer itself, while the section of a via site counts from
    // the site's first layer. Mixing the two up would read the state of another layer.
    FrontierEntry entry = following(previous, tile, layer);
    entry.expansionValue =
        previous.expansionValue + parameters_->viaCost() + weightedDistance(p, q, parameters_->layerTraceCosts(layer));
    entry.sortValue = entry.expansionValue + estimator_.estimateAtPoint(p, layer);
    // The path stays in its cell while it is on the tile; expandViaSiteTile compares the cells of
    // the sites with this one.
    entry.nextCell = previous.nextCell;
    push(entry);
}

void CellPathSearch::expandViaSiteTile(const FrontierEntry& tileEntry) {
    auto& tile = static_cast<ViaSiteTile&>(*tileEntry.portal);
    const int layer = tileEntry.section;
    ++scratch().counters.treeQueries;
    for (ViaSite* site : tile.viaSites(*host_, parameters_->attachAllowed())) {
        // A tile can hold sites that lie in other cells of the same layer. Those cannot be reached
        // from here without crossing a portal, so only sites in the path's own cell go on.
        if (!site->spans(layer) || site->cell(layer) != tileEntry.nextCell) continue;
        if (site->sectionState(layer - site->firstLayer()).occupied) continue;
        addViaSiteEntry(*site, tileEntry, 0.0);
    }
}

void CellPathSearch::addViaSiteEntry(ViaSite& site, const FrontierEntry& previous, double extraCost) {
    const RouteCell& cell = *previous.nextCell;
    const int layer = cell.layer();
    if (!site.spans(layer) || site.sectionState(layer - site.firstLayer()).occupied) return;
    const double w = parameters_->compensatedHalfWidth(layer);
    const geometry::ConvexPolygonShapePtr& siteShape = site.shape();
    if (!siteShape) return;
    if (cell.shape()->minExtent() < 2.0 * w) {
        // A narrow cell gives a via only where the path came in.
        if (previous.backtrackPortal == nullptr) return;
        const geometry::ConvexPolygonShapePtr before = previous.backtrackPortal->shape();
        if (!before || !siteShape->overlaps(*before)) return;
    }

    // The distance to the via is measured from the middle of the entry line, which the tile entry
    // has kept unchanged. For a path starting at a pin, the pin's exit point towards the site
    // replaces it, if there is one.
    geometry::RealPoint target = previous.entryLine.midpoint();
    if (previous.portal->isViaSiteTile() && previous.backtrackPortal != nullptr &&
        previous.backtrackPortal->isItemPortal()) {
        const board::BoardItem& item = static_cast<ItemPortal*>(previous.backtrackPortal)->item();
        if (item.isPin()) {
            const std::optional<geometry::RealPoint> exit = static_cast<const board::ComponentPin&>(item).exitPoint(
                geometry::RealPoint(site.location()), static_cast<int>(w), layer);
            if (exit) target = *exit;
        }
    }

    // Shrinking the site's shape by the via radius leaves the places for the via's centre, and the
    // one closest to the target is taken. When the shrunk shape is empty, the centre of gravity
    // stands in, so the entry still gets a point.
    const geometry::ConvexOutlinePtr usable = siteShape->enlarge(-parameters_->viaRadius(layer));
    std::optional<geometry::RealPoint> nearest;
    if (usable && !usable->isEmpty()) nearest = usable->nearestPoint(target);
    const geometry::RealPoint p = nearest ? *nearest : siteShape->centreOfGravity();

    FrontierEntry entry = following(previous, site, layer - site.firstLayer());
    entry.expansionValue =
        previous.expansionValue + extraCost + weightedDistance(p, target, parameters_->layerTraceCosts(layer));
    if (previous.portal->isViaSiteTile()) {
        // The via was charged with the tile, which drops out of the path.
        entry.backtrackPortal = previous.backtrackPortal;
        entry.backtrackSection = previous.backtrackSection;
    } else {
        entry.expansionValue += parameters_->viaCost();
    }
    entry.sortValue = entry.expansionValue + estimator_.estimateAtPoint(p, layer);
    entry.entryLine = geometry::RealLine(p, p);
    // An arrival queued before at no greater value comes off first (equal
    // values in the order queued) and takes the site; this one would only
    // find it taken.
    const int section = layer - site.firstLayer();
    if (entry.sortValue >= site.queuedArrival(section)) return;
    // Only a strictly smaller sort value gets here: after 500 is noted, another 500 is dropped,
    // while 480 is noted and queued.
    site.noteQueuedArrival(section, entry.sortValue);
    push(entry);
}

void CellPathSearch::expandVia(const FrontierEntry& viaSiteEntry) {
    auto& site = static_cast<ViaSite&>(*viaSiteEntry.portal);
    // Back from the site's own numbering to board layers: section 2 of a site that starts at layer
    // 1 is layer 3.
    const int from = viaSiteEntry.section + site.firstLayer();
    const int lastBoardLayer = parameters_->layerCount() - 1;
    int lo;
    int hi;
    bool ripped = false;
    // Remembered for layer 0 and the last layer: the via fits there only
    // attached to a pad.
    bool attachedOnlyFirst = false;
    bool attachedOnlyLast = false;

    const RouteCell* fromCell = site.cell(from);
    if (fromCell != nullptr && fromCell->isObstacle()) {
        // The site of an existing via: usable only when the via may go.
        const board::BoardItem& item = static_cast<const ObstacleCell&>(*fromCell).item();
        if (!parameters_->ripupAllowed() || !item.isVia()) return;
        if (parameters_->spares(item)) return;
        const auto& via = static_cast<const board::Via&>(item);
        if (!via.getPadstack() || !parameters_->viaPolicy()->containsPadstack(*via.getPadstack())) return;
        if (via.getClearanceClass() != parameters_->viaClearanceClass()) return;
        // The existing via's layers set the range directly, so no layer is checked for insertion
        // and the attached-only marks stay false.
        lo = via.firstLayer();
        hi = via.lastLayer();
        ripped = true;
    } else {
        lo = std::max(site.firstLayer(), parameters_->firstViaLayer());
        hi = std::min(site.lastLayer(), parameters_->lastViaLayer());
        const int net = parameters_->net();
        PushQueries& queries = host_->pushQueries();
        auto check = [&](int layer) {
            const RouteCell* cell = site.cell(layer);
            // A layer without a cell or shape is blocked outright, and this answer is not stored
            // in the site. Results of real checks are stored, so a later arrival at the site on
            // another layer does not repeat the tree query.
            if (cell == nullptr || !cell->shape()) return board::InsertCheckResult::BLOCKED;
            if (const std::optional<board::InsertCheckResult> known = site.viaCheck(layer)) return *known;
            ++scratch().counters.treeQueries;
            const board::InsertCheckResult result =
                queries.checkVia(parameters_->viaRadius(layer), parameters_->viaClearanceClass(),
                                 parameters_->attachAllowed(), *cell->shape(), site.location(), layer,
                                 std::span<const int>(&net, 1), parameters_->tracePushDepth(), 0);
            site.noteViaCheck(layer, result);
            return result;
        };
        auto remember = [&](int layer, board::InsertCheckResult r) {
            if (r != board::InsertCheckResult::ON_OWN_PIN) return;
            if (layer == 0) attachedOnlyFirst = true;
            if (layer == lastBoardLayer) attachedOnlyLast = true;
        };
        // The arrival layer is tested in this downward scan, which is why the upward scan starts
        // one layer above it.
        for (int layer = from; layer >= lo; --layer) {
            const board::InsertCheckResult r = check(layer);
            if (r == board::InsertCheckResult::BLOCKED) {
                lo = layer + 1;
                break;
            }
            remember(layer, r);
        }
        for (int layer = from + 1; layer <= hi; ++layer) {
            const board::InsertCheckResult r = check(layer);
            if (r == board::InsertCheckResult::BLOCKED) {
                hi = layer - 1;
                break;
            }
            remember(layer, r);
        }
        if (lo > site.firstLayer() || hi < site.lastLayer()) return;
    }

    const geometry::RealPoint entryPoint = viaSiteEntry.entryLine.midpoint();
    for (int t = lo; t <= hi; ++t) {
        if (t == from) continue;
        const int low = std::min(from, t), high = std::max(from, t);
        // One available span must cover both the arrival and the target layer and stay within the
        // range. Going from layer 0 to 1 in the range 0 to 3, spans 0 to 1 and 0 to 3 both serve,
        // but 1 to 2 does not.
        const bool spanned = std::any_of(
            parameters_->viaSpans().begin(), parameters_->viaSpans().end(), [&](const ViaLayerSpan& span) {
                if (span.firstLayer < lo || span.firstLayer > low || span.lastLayer < high || span.lastLayer > hi)
                    return false;
                // This depends on where the span ends, not on the target layer: a via that reaches
                // an outer layer has to fit there even if the path leaves it on an inner one.
                if (span.firstLayer == 0 && attachedOnlyFirst && !span.attachAllowed) return false;
                if (span.lastLayer == lastBoardLayer && attachedOnlyLast && !span.attachAllowed) return false;
                return true;
            });
        if (!spanned) continue;
        if (!site.spans(t) || site.sectionState(t - site.firstLayer()).occupied) continue;
        // The new entry backtracks to the same site at the arrival section, which is how the layer
        // change is recorded.
        FrontierEntry entry = following(viaSiteEntry, site, t - site.firstLayer());
        entry.expansionValue = viaSiteEntry.expansionValue + parameters_->viaRowCost(from, t);
        entry.sortValue = entry.expansionValue + estimator_.estimateAtPoint(entryPoint, t);
        entry.nextCell = site.cell(t);
        // Overrides the inherited mark: it is true only when an existing via gives way.
        entry.ripped = ripped;
        push(entry);
    }
}

int CellPathSearch::ripupCost(const FrontierEntry& entry, board::BoardItem& item, bool portalTooNarrow) {
    if (!item.isPushable()) return -1;
    if (parameters_->spares(item)) return -1;
    if (portalTooNarrow && !crossingTouchesOnlyConnected(item, entry)) return -1;

    const board::BoardItem* previousItem = nullptr;
    if (entry.nextCell != nullptr) {
        const RouteCell* before = entry.portal->otherCell(*entry.nextCell);
        if (before != nullptr && before->isObstacle()) previousItem = &static_cast<const ObstacleCell&>(*before).item();
    }
    // Passing between two cells of one item must not charge its full price again. The result is 1
    // rather than 0 because addFrontierEntry marks an unshoved entry as ripped only for a positive
    // extra cost.
    if (entry.shoveSide == ShoveSide::NONE && previousItem == &item) return 1;
    if (entry.shoveSide != ShoveSide::NONE && previousItem != nullptr && previousItem != &item &&
        previousItem->sharesNetWith(item))
        return -1;

    double base;
    double penalty = 1.0;
    if (item.isTrace()) {
        const auto& trace = static_cast<const board::Trace&>(item);
        base = trace.getHalfWidth();
        if (!parameters_->noFanout()) penalty = traceEndPenalty(trace);
    } else {
        const board::ItemSet contacts = item.normalContacts();
        double halfWidth = 1.0;
        for (const board::BoardItemPtr& contact : contacts) {
            // An item that is not a trace can go only if everything touching it is a trace the
            // user has not locked; one other contact refuses the rip-up.
            if (!contact->isTrace() || contact->isUserLocked()) return -1;
            halfWidth = std::max(halfWidth, static_cast<double>(static_cast<const board::Trace&>(*contact).getHalfWidth()));
        }
        if (!parameters_->noFanout()) {
            for (const board::BoardItemPtr& contact : contacts) {
                const double p = traceEndPenalty(static_cast<const board::Trace&>(*contact));
                if (p > 1.0) {
                    penalty = p;
                    break;
                }
            }
        }
        const auto count = static_cast<double>(contacts.size());
        // With a widest half width of 100, three attached traces give 100, two give 50, and one or
        // none gives 0. A penalised contact uses the full half width whatever the count, so the
        // penalty never multiplies a zero.
        base = penalty > 1.0 ? halfWidth : halfWidth * 0.5 * std::max(count - 1.0, 0.0);
    }

    const double cost = base * parameters_->ripupCost();
    double ratio = 1.0;
    // The detour discount is withheld from penalised items. For others a ratio of 1.5 turns a cost
    // of 3000 into 2000.
    if (!(penalty > 1.0)) {
        if (const std::shared_ptr<ConnectionDetour> detour = ConnectionDetour::of(item)) ratio = detour->detourRatio();
    }
    const int pass = parameters_->ripupPass();
    // Passes 4, 5, 7 and 8 vary the cost, while 6 and 9 do not. For r from 0 to 1 the factor lies
    // between 0.5 and 1.5; r = 0.5 gives 0.75 and raises 3000 to 4000. Refused items have returned
    // earlier and leave the random sequence untouched.
    if (pass >= 4 && pass % 3 != 0) {
        const double r = random_.nextDouble();
        ratio *= r * r + 0.5;
    }
    const std::int32_t result = geometry::IntegerMath::saturatingInt(cost / ratio * penalty);
    // The lower bound turns a zero base into a cost of 1 and keeps the result apart from the -1 of
    // a refusal.
    return std::min(std::max(1, result), MAX_RIPUP_COST);
}

double CellPathSearch::traceEndPenalty(const board::Trace& trace) {
    for (const geometry::Point& end : {trace.firstCorner(), trace.lastCorner()}) {
        // An end with no contact or with several does not count, and the other end is then tried.
        const board::ItemSet contacts = trace.contactsAt(end, false);
        if (contacts.size() != 1) continue;
        const board::BoardItem& contact = **contacts.begin();
        bool qualifies = false;
        if (contact.isPin()) {
            qualifies = contact.firstLayer() == contact.lastLayer();
        } else if (contact.isTrace()) {
            const auto* other = dynamic_cast<const board::PathTrace*>(&contact);
            qualifies = other != nullptr && other->getLockLevel() == board::LockLevel::PUSH_LOCKED &&
                        other->segmentCount() == 1;
        }
        if (!qualifies) continue;
        const double ratio = trace.getHalfWidth() / trace.length();
        // The penalty grows as the trace gets shorter for its width: half width 100 and length
        // 2000 give 0.05 and a penalty of 50, while length 20000 gives 0.5, raised to 1.0. Both
        // ends would yield the same figure, so the first qualifying one decides.
        return std::max(1.0, 20000.0 * ratio * ratio);
    }
    return 1.0;
}

} // namespace marrowick::routing
