#pragma once

#include "router/board/ItemRouteData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace marrowick::board {
class BoardItem;
class DrawingContext;
class Graphics;
} // namespace marrowick::board

namespace marrowick::routing {

class CellHost;
class ConnectionDetour;
class ObstacleCell;
class ViaSite;

// The routing data of one board item: its obstacle cells (one per tree
// shape in the router's tree), the existing connection it belongs to, its
// via site when it is a via, and whether it is a start item of the current
// search. Made by the item on demand and dropped by the board when the item
// changes and between connections.
//
// The cells and the via site live in the router's cell arena; when the arena
// has been reset since they were made, they are made anew.
class ItemRouteData final : public board::ItemRouteData {
public:
    explicit ItemRouteData(board::BoardItem& item);
    ~ItemRouteData() override;

    // The item's data, made on first use.
    static ItemRouteData& of(board::BoardItem& item);
    // The item's data when it has some; null otherwise.
    static ItemRouteData* peek(const board::BoardItem& item);

    board::BoardItem& item() const { return *item_; }

    // The obstacle cell of the tree shape in the host's tree, made on first
    // use; null (with a diagnostic line) for an index outside the item's
    // shapes, null for a shape that is missing.
    ObstacleCell* obstacleCell(CellHost& host, int shapeIndex);
    // The via's site, made on first use: the via's centre, its layer range
    // and its obstacle cell on every layer. Null for items that are no vias.
    ViaSite* viaSite(CellHost& host);

    const std::shared_ptr<ConnectionDetour>& detour() const { return detour_; }
    void setDetour(std::shared_ptr<ConnectionDetour> detour) { detour_ = std::move(detour); }
    bool isStart() const { return isStart_; }
    void setStart(bool start) { isStart_ = start; }

    // Clears the search states of its obstacle cells and via site, when they
    // were made in the arena generation given.
    void resetSearchStates(std::uint64_t generation);
    // The obstacle cells made in the current arena generation.
    void draw(board::Graphics* graphics, const board::DrawingContext& context, double intensity,
              std::uint64_t generation) const;

private:
    // Drops cells and site made in another arena generation.
    void checkGeneration(std::uint64_t generation);

    board::BoardItem* item_;
    std::shared_ptr<ConnectionDetour> detour_;
    std::vector<ObstacleCell*> obstacleCells_;
    ViaSite* viaSite_ = nullptr;
    std::uint64_t generation_ = 0;
    bool isStart_ = false;
};

} // namespace marrowick::routing
