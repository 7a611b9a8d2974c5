#pragma once

#include "router/routing/ArenaPool.h"
#include "router/routing/CellPortal.h"
#include "router/routing/GrowingCell.h"
#include "router/routing/ItemPortal.h"
#include "router/routing/MaximalCell.h"
#include "router/routing/ObstacleCell.h"
#include "router/routing/ViaSite.h"
#include "router/geometry/TreeStorable.h"

#include <cstdint>
#include <vector>

namespace marrowick::routing {

// What the cell machinery did for one connection.
struct CellCounters {
    std::int64_t cellsGrown = 0;  // completed cells made by the growers
    std::int64_t treeQueries = 0; // search-tree queries of the growers, splits and via sites

    void clear() { *this = CellCounters{}; }
};

// The memory of the cells and portals of the connection router: every cell,
// portal and via site of a connection is made here and dropped at once by
// reset, which keeps the blocks for the next connection. Each reset starts a
// new generation (unique over all arenas), so that data kept elsewhere (an
// item's obstacle cells, a tile's via sites) can tell that it is stale.
//
// The arena also lends the hit buffers that growers and splits query the
// search tree with, so that a completion allocates no result lists.
class CellArena {
public:
    CellArena();
    CellArena(const CellArena&) = delete;
    CellArena& operator=(const CellArena&) = delete;
    ~CellArena();

    GrowingCell& newGrowingCell(geometry::ConvexPolygonShapePtr shape, int layer,
                                geometry::ConvexPolygonShapePtr containedShape) {
        return growingCells_.make(std::move(shape), layer, std::move(containedShape));
    }
    MaximalCell& newMaximalCell(geometry::ConvexPolygonShapePtr shape, int layer, int id) {
        return maximalCells_.make(std::move(shape), layer, id);
    }
    ObstacleCell& newObstacleCell(board::BoardItemPtr item, int shapeIndex, board::ItemSearchTree& tree) {
        return obstacleCells_.make(std::move(item), shapeIndex, tree);
    }
    // The dimension of the two shapes' intersection.
    CellPortal& newCellPortal(RouteCell& cellA, RouteCell& cellB) { return cellPortals_.make(cellA, cellB); }
    CellPortal& newCellPortal(RouteCell& cellA, RouteCell& cellB, int dimension) {
        return cellPortals_.make(cellA, cellB, dimension);
    }
    ItemPortal& newItemPortal(board::BoardItemPtr item, int shapeIndex, RouteCell* cell,
                              const geometry::ConvexPolygonShapePtr& itemShape) {
        return itemPortals_.make(std::move(item), shapeIndex, cell, itemShape);
    }
    ViaSite& newViaSite(geometry::ConvexPolygonShapePtr shape, geometry::IntegerPoint location, int firstLayer,
                        int lastLayer) {
        return viaSites_.make(std::move(shape), location, firstLayer, lastLayer);
    }

    // Early release of objects that nothing refers to any more (a growing
    // cell that was completed, the pieces of a split).
    void release(GrowingCell& cell) { growingCells_.release(cell); }
    void release(CellPortal& portal) { cellPortals_.release(portal); }

    // Drops every object and starts a new generation.
    void reset();
    std::uint64_t generation() const { return generation_; }

    CellCounters& counters() { return counters_; }
    const CellCounters& counters() const { return counters_; }

    // Objects alive now, for tests and statistics.
    std::size_t liveCells() const;
    std::size_t livePortals() const;

    // A hit buffer lent for the lifetime of the object (cleared), returned
    // for reuse afterwards.
    class HitBuffer {
    public:
        explicit HitBuffer(CellArena& arena);
        HitBuffer(const HitBuffer&) = delete;
        HitBuffer& operator=(const HitBuffer&) = delete;
        ~HitBuffer();
        std::vector<geometry::TreeSearchHit>& operator*() { return *hits_; }
        std::vector<geometry::TreeSearchHit>* operator->() { return hits_; }

    private:
        CellArena& arena_;
        std::vector<geometry::TreeSearchHit>* hits_;
    };

private:
    static std::uint64_t nextGeneration();

    ArenaPool<GrowingCell> growingCells_;
    ArenaPool<MaximalCell> maximalCells_;
    ArenaPool<ObstacleCell> obstacleCells_;
    ArenaPool<CellPortal> cellPortals_;
    ArenaPool<ItemPortal> itemPortals_;
    ArenaPool<ViaSite> viaSites_;
    std::uint64_t generation_;
    CellCounters counters_;
    std::vector<std::unique_ptr<std::vector<geometry::TreeSearchHit>>> hitBuffers_;
    std::vector<std::vector<geometry::TreeSearchHit>*> freeHitBuffers_;
};

} // namespace marrowick::routing
