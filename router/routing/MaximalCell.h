#pragma once

#include "router/routing/SearchCell.h"
#include "router/board/SearchTreeObject.h"
#include "router/geometry/TreeStorable.h"

#include <boost/container/small_vector.hpp>

#include <span>
#include <vector>

namespace marrowick::board {
class ItemSearchTree;
} // namespace marrowick::board

namespace marrowick::routing {

class CellArena;
class CellHost;

// A completed free-space cell: obstacle-free for the net being routed and
// stored in the router's search tree like a board item (one shape), where
// it stands in the way of every later cell. Ordered by id.
class MaximalCell final : public SearchCell, public board::SearchTreeObject {
public:
    using ItemPortalList = boost::container::small_vector<ItemPortal*, 4>;

    MaximalCell(geometry::ConvexPolygonShapePtr shape, int layer, int id);
    ~MaximalCell() override;

    // The object as a completed cell; null for anything else (board items).
    static MaximalCell* from(geometry::TreeStorable* object);
    static const MaximalCell* from(const geometry::TreeStorable* object);

    int id() const { return id_; }
    // The cell took an item door or an item of the net touched it: it must
    // go when the router's net changes.
    bool dependsOnNet() const { return dependsOnNet_; }
    void markDependsOnNet() { dependsOnNet_ = true; }

    std::span<ItemPortal* const> itemPortals() const override { return {itemPortals_.data(), itemPortals_.size()}; }
    void addItemPortal(ItemPortal& portal) { itemPortals_.push_back(&portal); }
    // Marks the cell as depending on the net; when the hit's object is a
    // board item carrying the net and its tree shape touches the cell, a door
    // into it is added.
    // On a tree that keeps boxes, a pin whose pad is turned off the axes
    // gets a door only where the cell meets the pad's copper grown by the
    // clearance.
    void addItemPortalIfTouching(const geometry::TreeSearchHit& hit, int net, board::ItemSearchTree& tree,
                                 CellArena& arena);

    void removePortal(const Portal& portal) override;
    void clearPortals() override;
    void resetSearchStates() override;

    // Every obstacle of the router's net on the cell's layer that the tree
    // finds over the cell meets it at most on its border; each violation
    // prints a diagnostic line.
    bool validate(CellHost& host) const;

    // Cells always stand in the way.
    bool isTraceObstacleForNet(int) const { return true; }

    // The search tree that holds the cell; null while it is in none.
    board::ItemSearchTree* storingTree() const { return tree_; }
    // Enters (leaves) the tree; a cell is in at most one tree.
    void insertIntoTree(board::ItemSearchTree& tree);
    void removeFromTree();
    std::span<geometry::ShapeTreeLeaf* const> treeEntries() const { return treeEntries_; }

    // TreeStorable
    // this.id - other.id for cells; -1 for other objects.
    int compareTo(const geometry::TreeStorable& other) const override;
    // The cell's id: below every board item's key (above 2^32), so that
    // tree hits sort on keys alone in compareTo's order.
    bool treeOrderKey(std::int64_t& key) const override {
        key = id_;
        return true;
    }
    geometry::ShapePtr treeShape(const geometry::ShapeLookupTree& tree, int index) override;
    void storeTreeEntries(const geometry::ShapeLookupTree& tree, std::vector<geometry::ShapeTreeLeaf*> leaves) override;
    int treeShapeCount(const geometry::ShapeLookupTree&) override { return 1; }
    // SearchTreeObject
    int shapeLayer(int) const override { return layer(); }
    int treeGroup(int) const override { return roomGroupOfLayer(layer()); }
    bool isViaObstacleForNet(int) const override { return true; }

    void draw(board::Graphics* graphics, const board::DrawingContext& context, double intensity) const override;

private:
    std::vector<geometry::ShapeTreeLeaf*> treeEntries_;
    board::ItemSearchTree* tree_ = nullptr;
    ItemPortalList itemPortals_;
    int id_;
    bool dependsOnNet_ = false;
};

} // namespace marrowick::routing
