/*
 * Hands out the obstacle cells and via site of one item, making them in the host's arena on first
 * request and keeping plain pointers to them. The arena owns these objects, so the pointers are
 * tied to its generation number: the functions that make them first drop pointers of another
 * generation, while resetting and drawing simply do nothing when the number differs.
 */
#include "router/routing/ItemRouteData.h"

#include "router/routing/CellArena.h"
#include "router/routing/CellHost.h"
#include "router/routing/ConnectionDetour.h"
#include "router/routing/ObstacleCell.h"
#include "router/routing/ViaSite.h"
#include "router/board/BoardItem.h"
#include "router/board/DrilledItem.h"
#include "router/board/ItemSearchTree.h"
#include "router/geometry/Diagnostics.h"

#include <string>

namespace marrowick::routing {

ItemRouteData::ItemRouteData(board::BoardItem& item) : item_(&item) {}

ItemRouteData::~ItemRouteData() = default;

ItemRouteData& ItemRouteData::of(board::BoardItem& item) { return item.getConnectionInfo<ItemRouteData>(); }

// The cast gives null both when the item has no data and when its data is of another type.
ItemRouteData* ItemRouteData::peek(const board::BoardItem& item) {
    return dynamic_cast<ItemRouteData*>(item.peekConnectionInfo());
}

// The old pointers are forgotten, not deleted. This must run before a stored pointer is read,
// since the arena may have been reset since.
void ItemRouteData::checkGeneration(std::uint64_t generation) {
    if (generation_ == generation) return;
    obstacleCells_.clear();
    viaSite_ = nullptr;
    generation_ = generation;
}

ObstacleCell* ItemRouteData::obstacleCell(CellHost& host, int shapeIndex) {
    board::ItemSearchTree* tree = host.tree();
    if (!tree) return nullptr;
    CellArena& arena = host.arena();
    checkGeneration(arena.generation());
    // The list is sized once per generation from the item's shape count in this tree; a null slot
    // means no cell has been made for that shape yet.
    if (obstacleCells_.empty()) obstacleCells_.assign(static_cast<std::size_t>(item_->treeShapeCountIn(*tree)), nullptr);
    if (shapeIndex < 0 || shapeIndex >= static_cast<int>(obstacleCells_.size())) {
        geometry::Diagnostics::line("ItemRouteData.obstacleCell: shape index " + std::to_string(shapeIndex) +
                                    " outside the " + std::to_string(obstacleCells_.size()) + " shapes of item " +
                                    std::to_string(item_->getId()));
        return nullptr;
    }
    ObstacleCell*& cell = obstacleCells_[static_cast<std::size_t>(shapeIndex)];
    if (!cell && item_->treeShapeIn(*tree, shapeIndex))
        cell = &arena.newObstacleCell(item_->sharedItem(), shapeIndex, *tree);
    return cell;
}

ViaSite* ItemRouteData::viaSite(CellHost& host) {
    if (!item_->isVia() || !host.tree()) return nullptr;
    CellArena& arena = host.arena();
    checkGeneration(arena.generation());
    if (viaSite_) return viaSite_;
    const auto& via = static_cast<const board::DrilledItem&>(*item_);
    ViaSite& site = arena.newViaSite(via.centreShape(), via.getCentre(), via.firstLayer(), via.lastLayer());
    const int count = item_->treeShapeCountIn(*host.tree());
    // The nested calls see the same generation, so they drop nothing and share their cells with
    // direct callers of obstacleCell. A missing shape passes null for its layer.
    for (int i = 0; i < count; ++i) site.setCell(item_->shapeLayer(i), obstacleCell(host, i));
    viaSite_ = &site;
    return viaSite_;
}

void ItemRouteData::resetSearchStates(std::uint64_t generation) {
    // With another generation the pointers may refer to cells that are gone, so they are not
    // touched.
    if (generation != generation_) return;
    for (ObstacleCell* cell : obstacleCells_) {
        if (cell) cell->resetSearchStates();
    }
    if (viaSite_) viaSite_->resetSearchStates();
}

void ItemRouteData::draw(board::Graphics* graphics, const board::DrawingContext& context, double intensity,
                         std::uint64_t generation) const {
    if (generation != generation_) return;
    for (const ObstacleCell* cell : obstacleCells_) {
        if (cell) cell->draw(graphics, context, intensity);
    }
}

} // namespace marrowick::routing
