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
#include "router/geometry/OctagonBox.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace marrowick::routing {

namespace {

bool sameRegion(const geometry::ConvexPolygonShape& a, const geometry::ConvexPolygonShape& b) {
    return a.corners() == b.corners();
}

// The free pieces of a tile depend on its box and its holes alone, and the
// connections of a pass ask for the same tiles with the same holes again and
// again (the nets of one region, a connection tried anew): the pieces are
// kept per thread, keyed by the values of box and holes. Only boxes and
// octagons are keyed, as their values are the whole shape; a tile with a
// hole of another form is split afresh.
class FreePiecesMemo {
public:
    using Pieces = std::vector<geometry::ConvexPolygonShapePtr>;

    static FreePiecesMemo& ofThread() {
        thread_local FreePiecesMemo memo;
        return memo;
    }

    // The pieces of the box less the holes.
    const Pieces& pieces(const geometry::AxisBox& box, std::vector<geometry::ShapePtr> holes) {
        if (!keyOf(box, holes, key_)) return split(box, std::move(holes));
        if (const auto found = kept_.find(key_); found != kept_.end()) return found->second;
        // Bounded: a long run visits far more tile states than come back.
        if (kept_.size() >= MAX_KEPT) kept_.clear();
        return kept_.emplace(key_, split(box, std::move(holes))).first->second;
    }

private:
    // A few megabytes per thread at most.
    static constexpr std::size_t MAX_KEPT = 4096;
    using Key = std::vector<std::int32_t>;
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            std::uint64_t h = 14695981039346656037ULL;
            for (const std::int32_t v : key) h = (h ^ static_cast<std::uint32_t>(v)) * 1099511628211ULL;
            return static_cast<std::size_t>(h);
        }
    };

    static void addBox(const geometry::AxisBox& box, Key& key) {
        key.insert(key.end(), {box.lowerLeft().x, box.lowerLeft().y, box.upperRight().x, box.upperRight().y});
    }
    // False when a hole is neither a box nor an octagon.
    static bool keyOf(const geometry::AxisBox& box, const std::vector<geometry::ShapePtr>& holes, Key& key) {
        key.clear();
        addBox(box, key);
        for (const geometry::ShapePtr& hole : holes) {
            if (const geometry::AxisBox* b = hole->asAxisBox()) {
                key.push_back(0);
                addBox(*b, key);
            } else if (const geometry::OctagonBox* o = hole->asOctagonBox()) {
                key.push_back(1);
                const std::array<std::int32_t, 8> bounds = o->bounds();
                key.insert(key.end(), bounds.begin(), bounds.end());
            } else {
                return false;
            }
        }
        return true;
    }
    const Pieces& split(const geometry::AxisBox& box, std::vector<geometry::ShapePtr> holes) {
        const geometry::AreaWithHoles free(box.sharedConvex(), std::move(holes));
        scratch_ = free.pieces();
        return scratch_;
    }

    Key key_;
    Pieces scratch_;
    std::unordered_map<Key, Pieces, KeyHash> kept_;
};

} // namespace

ViaSiteTile::ViaSiteTile(const geometry::AxisBox& box, board::BoardContainer& board,
                         std::span<SectionSearchState> states)
    : Portal(PortalKind::VIA_SITE_TILE), sectionStates_(states), box_(box), board_(&board) {}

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

bool ViaSiteTile::sitesCurrentFor(CellHost& host) const {
    return sites_ && net_ == host.currentNet() && generation_ == host.arena().generation();
}

bool ViaSiteTile::mayOfferSite(CellHost& host, const RouteCell& cell, int layer) const {
    if (!sitesCurrentFor(host)) return true;
    for (ViaSite* site : *sites_) {
        if (!site->spans(layer) || site->cell(layer) != &cell) continue;
        if (!site->sectionState(layer - site->firstLayer()).occupied) return true;
    }
    return false;
}

std::span<ViaSite* const> ViaSiteTile::viaSites(CellHost& host, bool attachAllowed) {
    if (!sitesCurrentFor(host)) {
        net_ = host.currentNet();
        arena_ = &host.arena();
        generation_ = host.arena().generation();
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
    // Only items make holes: the rooms need not be walked.
    tree.collectHits(box_, -1, {}, *hits, geometry::LeafOrder::SORTED, board::ItemSearchTree::StoredObjects::ITEMS);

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

    // A copy: growing the sites' cells may come back here for another tile.
    const FreePiecesMemo::Pieces pieces = FreePiecesMemo::ofThread().pieces(box_, std::move(holes));
    for (const geometry::ConvexPolygonShapePtr& piece : pieces) {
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
