/*
 * Ties a possible via location to the routing cells that hold it, one per layer of its range, and
 * keeps what a search learns about each layer. Per-layer data sits in parallel vectors indexed by
 * layer minus first layer. computeCells fills the cells from the host's tree, growing one where
 * the lookup finds none, and the caller must heed its result before relying on them. Resetting for
 * a new search clears the notes but leaves the cells in place.
 */
#include "router/routing/ViaSite.h"

#include "router/routing/CellArena.h"
#include "router/routing/CellDrawing.h"
#include "router/routing/CellHost.h"
#include "router/routing/GrowingCell.h"
#include "router/routing/MaximalCell.h"
#include "router/board/DiagonalItemTree.h"
#include "router/board/ItemSearchTree.h"
#include "router/board/OrthogonalItemTree.h"
#include "router/board/output/DrawingContext.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/OctagonBox.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace marrowick::routing {

namespace {

// The completed cell of the tree that holds the point on the layer.
RouteCell* cellAt(board::ItemSearchTree& tree, CellArena& arena, const geometry::AxisBox& point, int layer) {
    CellArena::HitBuffer hits(arena);
    ++arena.counters().treeQueries;
    // Only rooms are looked for: the items at the point need not be walked.
    tree.collectHits(point, layer, {}, *hits, geometry::LeafOrder::SORTED, board::ItemSearchTree::StoredObjects::ROOMS);
    for (const geometry::TreeSearchHit& hit : *hits) {
        auto* cell = MaximalCell::from(hit.object);
        // The hit alone is not enough: the cell's own shape must contain the point. Where several
        // cells share a border through the point, the first in sorted order wins.
        if (cell && cell->shape()->contains(geometry::Point(point.lowerLeft()))) return cell;
    }
    return nullptr;
}

// A region around the site in the form the tree's cells take.
geometry::ConvexPolygonShapePtr growthRegion(const board::ItemSearchTree& tree,
                                             const geometry::ConvexPolygonShape& siteShape) {
    // The bounding box or octagon can be larger than the site's piece; only the third form uses
    // the piece unchanged.
    if (tree.form() == board::ItemSearchTree::Form::BOXES)
        return std::make_shared<const geometry::AxisBox>(siteShape.boundingBox());
    if (tree.form() == board::ItemSearchTree::Form::OCTAGONS)
        return std::make_shared<const geometry::OctagonBox>(siteShape.boundingOctagon());
    return siteShape.sharedConvex();
}

// The location as a shape without extent, in the same form as the growth region it is passed along
// with.
geometry::ConvexPolygonShapePtr pointShape(const board::ItemSearchTree& tree, geometry::IntegerPoint p) {
    if (tree.form() == board::ItemSearchTree::Form::OCTAGONS)
        return std::make_shared<const geometry::OctagonBox>(geometry::AxisBox(p, p).toOctagon());
    if (tree.form() == board::ItemSearchTree::Form::BOXES)
        return std::make_shared<const geometry::AxisBox>(p, p);
    return geometry::ConvexPolygonShape::fromPoint(p);
}

} // namespace

// The other vectors take their size from sectionStates_, so it must stay declared before them.
// Layers 0 to 3 give four sections; a last layer below the first gives none, and then spans() is
// false for every layer.
ViaSite::ViaSite(geometry::ConvexPolygonShapePtr shape, geometry::IntegerPoint location, int firstLayer,
                 int lastLayer)
    : Portal(PortalKind::VIA_SITE),
      sectionStates_(static_cast<std::size_t>(lastLayer >= firstLayer ? lastLayer - firstLayer + 1 : 0)),
      sections_(sectionStates_.size()), cells_(sectionStates_.size(), nullptr), shape_(std::move(shape)),
      location_(location), firstLayer_(firstLayer), lastLayer_(lastLayer) {}

RouteCell* ViaSite::cell(int layer) const {
    if (!spans(layer)) return nullptr;
    return cells_[static_cast<std::size_t>(layer - firstLayer_)];
}

// A layer outside the range is ignored without an error.
void ViaSite::setCell(int layer, RouteCell* cell) {
    if (spans(layer)) cells_[static_cast<std::size_t>(layer - firstLayer_)] = cell;
}

// An empty result means either that the layer is outside the range or that no check has been noted
// since the last reset.
std::optional<board::InsertCheckResult> ViaSite::viaCheck(int layer) const {
    if (!spans(layer)) return std::nullopt;
    return sections_[static_cast<std::size_t>(layer - firstLayer_)].viaCheck;
}

void ViaSite::noteViaCheck(int layer, board::InsertCheckResult result) {
    if (spans(layer)) sections_[static_cast<std::size_t>(layer - firstLayer_)].viaCheck = result;
}

// Stops at the first layer without a cell. Layers before it keep the cells just found, so after
// false the site is only partly filled.
bool ViaSite::computeCells(CellHost& host) {
    board::ItemSearchTree* tree = host.tree();
    if (!tree) return false;
    const geometry::AxisBox point(location_, location_);
    for (int layer = firstLayer_; layer <= lastLayer_; ++layer) {
        RouteCell* found = cellAt(*tree, host.arena(), point, layer);
        if (!found) {
            // No cell holds the site yet on this layer: grow one there, so that
            // a via can reach layers the search has not been on.
            GrowingCell& grown =
                host.createGrowingCell(growthRegion(*tree, *shape_), layer, pointShape(*tree, location_));
            // Completing one growing cell can yield several cells, so the one containing the
            // location is picked out.
            for (MaximalCell* cell : host.completeGrowingCell(grown)) {
                if (cell->shape()->contains(geometry::Point(location_))) {
                    found = cell;
                    break;
                }
            }
        }
        // Stored before the test, so that a failed lookup also overwrites an older cell with null.
        setCell(layer, found);
        if (!found) return false;
    }
    return true;
}

// Takes a section index, not a layer: with first layer 1, layer 3 is section 2. Unlike the layer
// accessors, it throws when out of range.
SectionSearchState& ViaSite::sectionState(int section) {
    if (section < 0 || section >= sectionCount())
        throw std::out_of_range("via site section " + std::to_string(section));
    return sectionStates_[static_cast<std::size_t>(section)];
}

// A fresh Section puts the queued arrival back to infinity and drops the via check, so the next
// search asks again.
void ViaSite::resetSearchStates() {
    for (SectionSearchState& s : sectionStates_) s.reset();
    std::fill(sections_.begin(), sections_.end(), Section{});
}

void ViaSite::draw(board::Graphics* graphics, const board::DrawingContext& context, double intensity) const {
    fillRouteShape(graphics, context, shape_, firstLayer_, context.getViaColours(false), intensity);
}

} // namespace marrowick::routing
