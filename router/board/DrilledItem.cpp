/*
 * Gives items that reach through several layers their geometry, their contacts and their movement
 * on the board. Shape lookups turn a board layer into an index relative to the first layer of a
 * range that is derived from the padstack and cached; the stored centre and that range sit in
 * atomics, the pad shapes behind a mutex. Contact search collects tree hits around the pads, then
 * confirms each by net, layer and a geometric test for its kind. The moving methods store the new
 * centre first and clear the caches afterwards, while translateBy() also reads the contacts before
 * the move so that it can lay traces from the old centre to the new one.
 */
#include "router/board/DrilledItem.h"

#include "router/board/BoardContainer.h"
#include "router/board/ConductorTexts.h"
#include "router/board/CopperArea.h"
#include "router/board/DrillShapeRecord.h"
#include "router/board/ItemSearchTree.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/Trace.h"
#include "router/board/output/DrawingContext.h"
#include "router/board/output/InfoOutput.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/Diagnostics.h"

#include <algorithm>
#include <limits>
#include <numbers>
#include <set>
#include <string>

namespace marrowick::board {

namespace {

// Both coordinates share one word so that a reader can't see the x of one centre with the y of
// another. The casts through uint32_t stop a negative y from being sign-extended over x: (1, -1)
// becomes 0x00000001FFFFFFFF.
constexpr std::uint64_t packPoint(geometry::IntegerPoint p) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.x)) << 32) | static_cast<std::uint32_t>(p.y);
}

constexpr geometry::IntegerPoint unpackPoint(std::uint64_t bits) {
    return geometry::IntegerPoint::unchecked(static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 32)),
                                             static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)));
}

// An empty range {0, -1} packs to 0x00000000FFFFFFFF, which differs from NO_RANGE and so can be
// cached like any other. Only {-1, -1} would collide with that marker.
constexpr std::uint64_t packRange(int first, int last) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(first)) << 32) | static_cast<std::uint32_t>(last);
}

void warnLayer(const BoardItem& item, int layer) {
    geometry::Diagnostics::line("Drilled item " + std::to_string(item.getId()) + ": layer " + std::to_string(layer) +
                                " outside " + std::to_string(item.firstLayer()) + ".." +
                                std::to_string(item.lastLayer()));
}

} // namespace

DrilledItem::DrilledItem(std::optional<geometry::IntegerPoint> centre, std::span<const int> nets, int clearanceClass,
                         int id, int componentNo, LockLevel lockLevel, BoardContainer* board)
    : BoardItem(nets, clearanceClass, id, componentNo, lockLevel, board) {
    // Without a centre the flag stays false, and storedCentre() reports none until one is
    // published.
    if (centre) setCentre(*centre);
}

// The centre and the caches are not taken over: the copy starts with no stored centre, no layer
// range and no pad shapes.
DrilledItem::DrilledItem(const DrilledItem& other, int id) : BoardItem(other, id) {}

// Falls back to a default-constructed point while no centre is stored, so code that must tell the
// two cases apart asks storedCentre() instead.
geometry::IntegerPoint DrilledItem::getCentre() const { return storedCentre().value_or(geometry::IntegerPoint()); }

void DrilledItem::setCentre(geometry::IntegerPoint centre) { publishCentre(centre); }

void DrilledItem::publishCentre(geometry::IntegerPoint centre) const {
    // The value goes in before the flag. The release store of the flag pairs with the acquire load
    // in storedCentre(), so a reader that sees the flag also sees this centre; swapping the two
    // stores would break that.
    centre_.store(packPoint(centre), std::memory_order_relaxed);
    centreSet_.store(true, std::memory_order_release);
}

std::optional<geometry::IntegerPoint> DrilledItem::storedCentre() const {
    if (!centreSet_.load(std::memory_order_acquire)) return std::nullopt;
    return unpackPoint(centre_.load(std::memory_order_relaxed));
}

std::pair<int, int> DrilledItem::layerRange() const {
    std::uint64_t bits = layerRange_.load(std::memory_order_acquire);
    // Two readers may both find the marker and compute the range; they derive it from the same
    // padstack and side, so the second store repeats the first and no lock is needed.
    if (bits == NO_RANGE) {
        const auto [first, last] = computeLayerRange();
        bits = packRange(first, last);
        layerRange_.store(bits, std::memory_order_release);
    }
    return {static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 32)),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(bits))};
}

std::pair<int, int> DrilledItem::computeLayerRange() const {
    const designfile::PadstackPtr padstack = getPadstack();
    // Without a padstack the range is empty, with last below first, so loops from first to last
    // don't run and isOnLayer() is false for any layer.
    if (!padstack) return {0, -1};
    if (isOnFrontSide() || padstack->layersFixed()) return {padstack->firstLayer(), padstack->lastLayer()};
    // Back-side pins mirror the range through the layer stack.
    const int n = padstack->layerCount();
    // First and last swap roles so that the result stays in ascending order. With 4 layers, a
    // padstack on 0..1 becomes 4 - 1 - 1 = 2 to 4 - 0 - 1 = 3.
    return {n - padstack->lastLayer() - 1, n - padstack->firstLayer() - 1};
}

void DrilledItem::dropLayerShapes() {
    // Takes the same mutex as cachedLayerShapes(). A caller that already holds the shared pointer
    // keeps its old shapes alive after the reset.
    std::lock_guard lock(cacheMutex());
    layerShapes_.reset();
}

bool DrilledItem::isOnLayer(int layer) const {
    const auto [first, last] = layerRange();
    return first <= layer && layer <= last;
}

int DrilledItem::shapeLayer(int index) const {
    const auto [first, last] = layerRange();
    return first + std::min(std::max(index, 0), last - first);
}

// Counts on the padstack's own range, without asking for the side: mirroring keeps the length, so
// the count is the same for both sides.
int DrilledItem::treeShapeCount() const {
    const designfile::PadstackPtr padstack = getPadstack();
    if (!padstack || padstack->firstLayer() > padstack->lastLayer()) return 0;
    return padstack->lastLayer() - padstack->firstLayer() + 1;
}

geometry::AxisBox DrilledItem::boundingBox() const {
    geometry::AxisBox box = geometry::AxisBox::EMPTY;
    const int count = lastLayer() - firstLayer() + 1;
    for (int i = 0; i < count; ++i)
        if (const geometry::ConvexOutlinePtr shape = shapeOnLayer(i)) box = box.unionWith(shape->boundingBox());
    return box;
}

TreeShapes DrilledItem::computeTreeShapes(const ItemSearchTree& tree) const {
    return tree.drilledItemTreeShapes(*this);
}

geometry::ConvexOutlinePtr DrilledItem::shapeOnBoardLayer(int layer) const {
    if (layer < firstLayer() || layer > lastLayer()) {
        warnLayer(*this, layer);
        return nullptr;
    }
    // Shapes are indexed from the item's first layer, not from the board's: in a range 2..3, board
    // layer 3 is index 1.
    return shapeOnLayer(layer - firstLayer());
}

geometry::ConvexPolygonShapePtr DrilledItem::treeShapeOnBoardLayer(int layer) const {
    if (layer < firstLayer() || layer > lastLayer()) {
        warnLayer(*this, layer);
        return nullptr;
    }
    return treeShape(layer - firstLayer());
}

geometry::ConvexPolygonShapePtr DrilledItem::treeShapeOnBoardLayer(const ItemSearchTree& tree, int layer) const {
    if (layer < firstLayer() || layer > lastLayer()) {
        warnLayer(*this, layer);
        return nullptr;
    }
    return treeShapeIn(tree, layer - firstLayer());
}

geometry::ConvexPolygonShapePtr DrilledItem::centreShape() const {
    return geometry::ConvexPolygonShape::fromPoint(getCentre());
}

double DrilledItem::minPadExtent() const {
    const double cached = minPadExtentCache_.load(std::memory_order_relaxed);
    // The cache starts at -1, and an extent can't be negative, so any value from 0 up means it has
    // been computed.
    if (cached >= 0.0) return cached;
    constexpr double NONE = 2147483647.0;
    if (firstLayer() > lastLayer()) return NONE;
    double result = NONE;
    const BoardContainer* board = getBoard();
    for (int layer = firstLayer(); layer <= lastLayer(); ++layer) {
        // The layer count is tested first, so the layer table isn't asked for an index past its
        // end. Without a board, each layer of the range counts.
        if (board && (layer >= board->layerCount() || !board->layers().layer(layer).isSignal)) continue;
        const geometry::ConvexOutlinePtr shape = shapeOnLayer(layer - firstLayer());
        if (!shape) continue;
        const geometry::AxisBox box = shape->boundingBox();
        result = std::min(result, static_cast<double>(std::min(box.width(), box.height())));
    }
    minPadExtentCache_.store(result, std::memory_order_relaxed);
    return result;
}

double DrilledItem::minShapeDistanceToCentre() const {
    double result = std::numeric_limits<double>::max();
    const geometry::RealPoint centre = getCentreApprox();
    const int count = lastLayer() - firstLayer() + 1;
    for (int i = 0; i < count; ++i)
        if (const geometry::ConvexOutlinePtr shape = shapeOnLayer(i))
            result = std::min(result, shape->borderDistance(centre));
    return result;
}

ItemSet DrilledItem::normalContacts() const {
    ItemSet result;
    BoardContainer* board = getBoard();
    if (!board) return result;
    const geometry::IntegerPoint centre = getCentre();
    const geometry::Point point(centre);
    // Pads reach beyond the centre: overlapping copper of the net joins too.
    geometry::AxisBox region = boundingBox();
    // An item without pads still searches at its drill point, where a trace end or another centre
    // may lie.
    if (region.isEmpty()) region = geometry::AxisBox(centre, centre);
    if (recallContacts(result, region)) return result;
    std::vector<geometry::TreeSearchHit> hits;
    board->searchTrees().defaultTree().itemHitsAt(region, -1, hits);
    const BoardItem* previous = nullptr;
    for (const geometry::TreeSearchHit& hit : hits) {
        auto* item = ItemSearchTree::itemOf(hit);
        // An item can have several shapes in the tree; this skips repeats that follow each other,
        // and the result set absorbs the rest.
        if (!item || item == this || item == previous) continue;
        previous = item;
        // The search looks at the region alone, so net and layer are checked here, before the
        // costlier geometric tests.
        if (!item->sharesNetWith(*this) || !item->sharesLayer(*this)) continue;
        bool touches = false;
        if (item->isTrace()) {
            touches = touchingEndOf(static_cast<const Trace&>(*item)).has_value();
        } else if (item->isDrilledItem()) {
            const auto& other = static_cast<const DrilledItem&>(*item);
            // Equal centres are enough on their own, even where one of the items has no pad on the
            // common layer.
            touches = other.getCentre() == centre || padsOverlap(other);
        } else if (item->isCopperArea()) {
            touches = touchesArea(static_cast<const CopperArea&>(*item));
        }
        if (touches) result.insert(item->sharedItem());
    }
    keepContacts(result);
    return result;
}

bool DrilledItem::padsOverlap(const DrilledItem& other) const {
    // Only the common layers are compared, each item using its own index. For ranges 0..3 and 2..5
    // these are layers 2 and 3; layer 2 is index 2 here and index 0 in an item starting at 2.
    const int first = std::max(firstLayer(), other.firstLayer());
    const int last = std::min(lastLayer(), other.lastLayer());
    for (int layer = first; layer <= last; ++layer) {
        const geometry::ConvexOutlinePtr own = shapeOnLayer(layer - firstLayer());
        const geometry::ConvexOutlinePtr theirs = other.shapeOnLayer(layer - other.firstLayer());
        if (own && theirs && own->overlaps(*theirs)) return true;
    }
    return false;
}

bool DrilledItem::touchesArea(const CopperArea& area) const {
    const int layer = area.getLayer();
    if (!isOnLayer(layer)) return false;
    const geometry::AreaPtr shape = area.getArea();
    if (!shape) return false;
    // The centre test needs no pad, so an item without a shape on this layer can still touch the
    // area. The bounding boxes then rule out distant pads before the area is split into convex
    // pieces.
    if (shape->contains(geometry::Point(getCentre()))) return true;
    const geometry::ConvexOutlinePtr pad = shapeOnLayer(layer - firstLayer());
    if (!pad || !pad->boundingBox().overlaps(shape->boundingBox())) return false;
    for (const geometry::ConvexPolygonShapePtr& piece : shape->convexPieces())
        if (piece && pad->overlaps(*piece)) return true;
    return false;
}

bool DrilledItem::touchesTraceEnd(const geometry::Point& end, int layer, int halfWidth) const {
    if (!isOnLayer(layer)) return false;
    if (end == geometry::Point(getCentre())) return true;
    const geometry::ConvexOutlinePtr pad = shapeOnLayer(layer - firstLayer());
    return pad && pad->distance(end.toFloat()) <= traceEndReach(halfWidth);
}

double DrilledItem::traceEndReach(int halfWidth) const {
    const BoardContainer* board = getBoard();
    const double slack =
        board ? HOST_ARC_SLACK_UM * board->designContext().resolutionIn(LengthUnit::MICROMETER) : 0.0;
    // At 10 board units per micrometre the slack is 50 units: a half width of 120 reaches 70,
    // while one of 30 is held at 0 and joins only at distance 0.
    return std::max(0.0, static_cast<double>(halfWidth) - slack);
}

std::optional<geometry::Point> DrilledItem::touchingEndOf(const Trace& trace) const {
    if (trace.cornerCount() < 2 || !isOnLayer(trace.getLayer())) return std::nullopt;
    const geometry::Point centre(getCentre());
    const geometry::Point first = trace.firstCorner();
    const geometry::Point last = trace.lastCorner();
    // An end exactly on the centre counts without a net check; the net is asked only for ends that
    // lie off it.
    if (first == centre || last == centre) return centre;
    if (!sharesNetWith(trace)) return std::nullopt;
    // Off the centre only an end that takes the pad as its contact.
    for (const geometry::Point& end : {first, last})
        if (touchesTraceEnd(end, trace.getLayer(), trace.getHalfWidth()) &&
            trace.padsTouchedAt(end).contains(sharedItem()))
            return end;
    return std::nullopt;
}

std::optional<geometry::Point> DrilledItem::contactPoint(const BoardItem& other) const {
    // Dispatches on the other item's type by calling back with this one.
    return other.contactPointWithDrilledItem(*this);
}

std::optional<geometry::Point> DrilledItem::contactPointWithTrace(const Trace& trace) const {
    return touchingEndOf(trace);
}

std::optional<geometry::Point> DrilledItem::contactPointWithDrilledItem(const DrilledItem& item) const {
    // Stricter than normalContacts(): pads that overlap with different centres are contacts there,
    // but have no common point to return here.
    if (!sharesLayer(item) || !(item.getCentre() == getCentre())) return std::nullopt;
    return geometry::Point(getCentre());
}

void DrilledItem::moveBy(geometry::IntegerVector vector) {
    // A centre not yet derived is left unset rather than shifted, so a later derivation isn't
    // overlaid by a moved default point.
    if (const std::optional<geometry::IntegerPoint> centre = storedCentre()) setCentre(centre->translateBy(vector));
    clearCaches();
}

void DrilledItem::rotate(int factor, geometry::IntegerPoint pole) {
    setCentre(getCentre().turn90Degree(factor, pole));
    clearCaches();
}

void DrilledItem::rotateByAngle(double degrees, geometry::IntegerPoint pole) {
    const double angle = degrees / 180.0 * std::numbers::pi;
    // The turned centre is rounded to the grid, so repeated turns can drift, unlike the quarter
    // turns in rotate().
    setCentre(getCentreApprox().rotate(angle, geometry::RealPoint(pole)).round());
    clearCaches();
}

void DrilledItem::changeSide(geometry::IntegerPoint pole) {
    setCentre(getCentre().mirrorAtYAxis(pole));
    clearCaches();
}

// Leaves the stored centre alone, since the moving methods call this right after setting it. The
// range has to go because a change of side can mirror it, and the shapes are indexed by that
// range.
void DrilledItem::clearCaches() {
    BoardItem::clearCaches();
    layerRange_.store(NO_RANGE, std::memory_order_release);
    dropLayerShapes();
}

void DrilledItem::translateBy(geometry::IntegerVector vector) {
    BoardContainer* board = getBoard();
    if (!board) {
        moveBy(vector);
        return;
    }
    // One record per layer on which a trace ends here (the first one found).
    std::set<DrillShapeRecord, DrillShapeRecord::Order> records;
    // The contacts are read before the move, because afterwards the search would run around the
    // new position. The set ignores a second record for the same layer, so the first trace found
    // there decides width and clearance class.
    for (const BoardItemPtr& contact : normalContacts()) {
        if (!contact->isTrace()) continue;
        const auto& trace = static_cast<const Trace&>(*contact);
        records.insert({trace.getLayer(), trace.getHalfWidth(), trace.getClearanceClass()});
    }
    const geometry::IntegerPoint from = getCentre();
    BoardItem::translateBy(vector);
    const geometry::IntegerPoint to = getCentre();
    // A move that leaves the centre in place would only produce traces of no length.
    if (from == to || records.empty()) return;

    std::vector<geometry::IntegerPoint> corners{from};
    std::optional<geometry::IntegerPoint> bend;
    // The angle rule decides whether a corner is put between the two centres; with ANY_ANGLE the
    // trace runs straight from old to new.
    switch (board->rules().angleRule()) {
    case AngleRule::ORTHOGONAL_90: bend = from.orthogonalCorner(to, true); break;
    case AngleRule::DIAGONAL_45: bend = from.octilinearCorner(to, true); break;
    case AngleRule::ANY_ANGLE: break;
    }
    if (bend) corners.push_back(*bend);
    corners.push_back(to);
    const std::vector<int> ownNets(nets().begin(), nets().end());
    for (const DrillShapeRecord& record : records)
        board->insertTraceFromCorners(corners, record.layer, record.halfWidth, ownNets, record.clearanceClass,
                                      LockLevel::NOT_LOCKED);
}

void DrilledItem::drawWithColours(Graphics* graphics, const ItemColourTable::Colours& colours, double intensity,
                                  const DrawingContext& context) const {
    if (!graphics || intensity <= 0.0) return;
    const int first = firstLayer();
    const int last = lastLayer();
    if (first > last) return;
    double visibilitySum = 0.0;
    for (int layer = first; layer <= last; ++layer) visibilitySum += context.getLayerFactor(layer);
    // Also keeps items whose layers are all practically hidden from being drawn.
    if (visibilitySum < 0.001) return;
    // The intensity is shared among the visible layers, so that overlapping pads don't add up.
    // Four layers of factor 1 at intensity 0.8 get 0.2 each; a single layer of factor 0.5 isn't
    // scaled up, because the divisor is at least 1, and gets 0.4.
    const double factor = intensity / std::max(visibilitySum, 1.0);
    for (int layer = first; layer <= last; ++layer) {
        // The colour table may have fewer entries than the item has layers; layers without a
        // colour are skipped.
        if (layer < 0 || static_cast<std::size_t>(layer) >= colours.size()) continue;
        const geometry::ConvexOutlinePtr shape = shapeOnLayer(layer - first);
        if (!shape) continue;
        context.fillArea(*shape, graphics, colours[static_cast<std::size_t>(layer)],
                         factor * context.getLayerFactor(layer));
    }
}

void DrilledItem::printPadstackAndCentre(InfoOutput& out, const Locale& locale) const {
    const MessageSet& texts = conductorTexts();
    out.appendSeparator();
    // Without a padstack the link is left out, but the position is still printed.
    if (const designfile::PadstackPtr padstack = getPadstack()) {
        out.append(Messages::join({texts.text(locale, "padstack"), " "}));
        out.appendObjectLink(padstack->name(), texts.text(locale, "padstack"), padstack);
    }
    out.append(Messages::join({" ", texts.text(locale, "at"), " "}));
    out.appendPoint(getCentreApprox());
}

} // namespace marrowick::board
