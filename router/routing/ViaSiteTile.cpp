#include "router/routing/ViaSiteTile.h"

#include "router/routing/CellArena.h"
#include "router/routing/CellGrower.h"
#include "router/routing/CellHost.h"
#include "router/routing/ViaSite.h"
#include "router/board/BoardContainer.h"
#include "router/board/ComponentPin.h"
#include "router/board/ItemSearchTree.h"
#include "router/board/SearchTreeSet.h"
#include "router/geometry/AreaWithHoles.h"

#include <stdexcept>
#include <string>

namespace marrowick::routing {

namespace {

bool sameRegion(const geometry::ConvexPolygonShape& a, const geometry::ConvexPolygonShape& b) {
    return a.corners() == b.corners();
}

} // namespace

ViaSiteTile::ViaSiteTile(const geometry::AxisBox& box, board::BoardContainer& board)
    : Portal(PortalKind::VIA_SITE_TILE), sectionStates_(static_cast<std::size_t>(std::max(board.layerCount(), 0))),
      box_(box), board_(&board) {}

SectionSearchState& ViaSiteTile::sectionState(int section) {
    if (section < 0 || section >= sectionCount())
        throw std::out_of_range("via site tile section " + std::to_string(section));
    return sectionStates_[static_cast<std::size_t>(section)];
}

geometry::ConvexPolygonShapePtr ViaSiteTile::shape() const { return box_.sharedConvex(); }

void ViaSiteTile::clearSites() { sites_.reset(); }

void ViaSiteTile::resetSearchStates() {
    if (sites_ && arena_ && arena_->generation() == generation_) {
        for (ViaSite* site : *sites_) site->resetSearchStates();
    }
    for (SectionSearchState& s : sectionStates_) s.reset();
}

std::span<ViaSite* const> ViaSiteTile::viaSites(CellHost& host, bool attachAllowed) {
    const std::uint64_t generation = host.arena().generation();
    if (!sites_ || net_ != host.currentNet() || generation_ != generation) {
        net_ = host.currentNet();
        arena_ = &host.arena();
        generation_ = generation;
        computeSites(host, attachAllowed);
    }
    return *sites_;
}

void ViaSiteTile::computeSites(CellHost& host, bool attachAllowed) {
    sites_.emplace();
    if (box_.isEmpty()) return;
    board::ItemSearchTree& tree = board_->searchTrees().defaultTree();
    CellArena& arena = host.arena();
    CellArena::HitBuffer hits(arena);
    ++arena.counters().treeQueries;
    tree.hitsAt(box_, -1, *hits);

    std::vector<geometry::ShapePtr> holes;
    geometry::ConvexPolygonShapePtr previous;
    std::vector<const board::ComponentPin*> firstLayerPins, lastLayerPins;
    const int lastLayer = board_->layerCount() - 1;
    for (const geometry::TreeSearchHit& hit : *hits) {
        board::BoardItem* item = CellGrower::itemOf(hit);
        if (!item || item->isPassableForNet(net_)) continue;
        if (attachAllowed && item->isPin()) {
            const auto* pin = static_cast<const board::ComponentPin*>(item);
            if (pin->isSingleLayer()) {
                if (pin->firstLayer() == 0) firstLayerPins.push_back(pin);
                if (pin->firstLayer() == lastLayer) lastLayerPins.push_back(pin);
                continue;
            }
        }
        geometry::ConvexPolygonShapePtr s = item->treeShapeIn(tree, hit.shapeIndex);
        if (!s) continue;
        geometry::ConvexPolygonShapePtr clipped = s->intersection(box_);
        if (clipped->dimension() < 2) continue;
        if (previous && sameRegion(*previous, *clipped)) continue;
        previous = clipped;
        holes.push_back(clipped);
    }

    geometry::AreaWithHoles free(box_.sharedConvex(), std::move(holes));
    for (const geometry::ConvexPolygonShapePtr& piece : free.pieces()) {
        geometry::IntegerPoint location = piece->centreOfGravity().round();
        bool onPin = false;
        for (const auto* pins : {&firstLayerPins, &lastLayerPins}) {
            for (const board::ComponentPin* pin : *pins) {
                if (piece->contains(geometry::Point(pin->getCentre()))) {
                    location = pin->getCentre();
                    onPin = true;
                }
            }
            if (onPin) break;
        }
        ViaSite& site = arena.newViaSite(piece, location, 0, lastLayer);
        if (site.computeCells(host)) sites_->push_back(&site);
    }
}

} // namespace marrowick::routing
