#include "router/routing/MaximalCell.h"

#include "router/routing/CellArena.h"
#include "router/routing/CellDrawing.h"
#include "router/routing/CellGrower.h"
#include "router/routing/CellHost.h"
#include "router/routing/ItemPortal.h"
#include "router/board/BoardItem.h"
#include "router/board/DrilledItem.h"
#include "router/board/ItemSearchTree.h"
#include "router/board/output/DrawingContext.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/Diagnostics.h"

#include <algorithm>
#include <typeinfo>
#include <string>

namespace marrowick::routing {

MaximalCell::MaximalCell(geometry::ConvexPolygonShapePtr shape, int layer, int id)
    : SearchCell(CellKind::MAXIMAL, std::move(shape), layer), id_(id) {}

MaximalCell::~MaximalCell() { removeFromTree(); }

void MaximalCell::addItemPortalIfTouching(const geometry::TreeSearchHit& hit, int net, board::ItemSearchTree& tree,
                                          CellArena& arena) {
    markDependsOnNet();
    board::BoardItem* item = CellGrower::itemOf(hit);
    if (!item || !item->isNetMember() || !item->containsNet(net)) return;
    geometry::ConvexPolygonShapePtr itemShape = item->treeShapeIn(tree, hit.shapeIndex);
    if (!itemShape || !itemShape->overlaps(*shape())) return;
    // An orthogonal tree keeps a pin's box: for a pad turned off the axes
    // its far corners lie well away from the copper, and a door there leads
    // nowhere a trace can reach the pad from. A pad along the axes (a box,
    // an oval, a circle) fills most of its box, and every door to it stays.
    if (item->isPin() && itemShape->asAxisBox() != nullptr) {
        const auto& pin = static_cast<const board::DrilledItem&>(*item);
        const geometry::ConvexOutlinePtr pad = pin.shapeOnBoardLayer(layer());
        if (pad && board::ItemSearchTree::isTurnedOffTheAxes(*pad) &&
            !pad->enlarge(tree.clearanceCompensation(item->getClearanceClass(), layer()))->overlaps(*shape()))
            return;
    }
    addItemPortal(arena.newItemPortal(item->sharedItem(), hit.shapeIndex, this, itemShape));
}

void MaximalCell::removePortal(const Portal& portal) {
    if (portal.isItemPortal()) {
        auto it = std::find(itemPortals_.begin(), itemPortals_.end(), &portal);
        if (it != itemPortals_.end()) itemPortals_.erase(it);
        return;
    }
    SearchCell::removePortal(portal);
}

void MaximalCell::clearPortals() {
    SearchCell::clearPortals();
    itemPortals_.clear();
}

void MaximalCell::resetSearchStates() {
    SearchCell::resetSearchStates();
    for (ItemPortal* p : itemPortals_) p->resetSearchStates();
}

bool MaximalCell::validate(CellHost& host) const {
    board::ItemSearchTree* tree = host.tree();
    if (!tree) return true;
    CellArena::HitBuffer hits(host.arena());
    tree->hitsAt(*shape(), layer(), *hits);
    bool ok = true;
    const int net = host.currentNet();
    for (const geometry::TreeSearchHit& hit : *hits) {
        // Completed cells may overlap each other; only items must stay out.
        board::BoardItem* item = CellGrower::itemOf(hit);
        if (!item || !item->isTraceObstacleForNet(net) || item->shapeLayer(hit.shapeIndex) != layer()) continue;
        geometry::ConvexPolygonShapePtr s = item->treeShapeIn(*tree, hit.shapeIndex);
        if (!s || s->intersection(*shape())->dimension() < 2) continue;
        geometry::Diagnostics::line("MaximalCell.validate: cell " + std::to_string(id_) + " on layer " +
                                    std::to_string(layer()) + " overlaps item " + std::to_string(item->getId()));
        ok = false;
    }
    return ok;
}

void MaximalCell::insertIntoTree(board::ItemSearchTree& tree) {
    removeFromTree();
    tree_ = &tree;
    tree.insertObject(*this);
}

void MaximalCell::removeFromTree() {
    if (!tree_) return;
    tree_->removeLeaves(treeEntries_);
    treeEntries_.clear();
    tree_ = nullptr;
}

// The class is final: an exact type test finds it without walking the
// hierarchy (tree queries sort their hits with compareTo).
MaximalCell* MaximalCell::from(geometry::TreeStorable* object) {
    return object && typeid(*object) == typeid(MaximalCell) ? static_cast<MaximalCell*>(object) : nullptr;
}

const MaximalCell* MaximalCell::from(const geometry::TreeStorable* object) {
    return object && typeid(*object) == typeid(MaximalCell) ? static_cast<const MaximalCell*>(object) : nullptr;
}

int MaximalCell::compareTo(const geometry::TreeStorable& other) const {
    const MaximalCell* cell = from(&other);
    if (!cell) return -1;
    return id_ > cell->id_ ? 1 : id_ < cell->id_ ? -1 : 0;
}

geometry::ShapePtr MaximalCell::treeShape(const geometry::ShapeLookupTree&, int) { return shape(); }

void MaximalCell::storeTreeEntries(const geometry::ShapeLookupTree&, std::vector<geometry::ShapeTreeLeaf*> leaves) {
    treeEntries_ = std::move(leaves);
}

void MaximalCell::draw(board::Graphics* graphics, const board::DrawingContext& context, double intensity) const {
    fillRouteShape(graphics, context, shape(), layer(), context.getTraceColours(false), intensity);
}

} // namespace marrowick::routing
