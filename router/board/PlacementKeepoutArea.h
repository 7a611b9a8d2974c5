#pragma once

#include "router/board/KeepoutArea.h"

namespace marrowick::board {

// A region on one layer that the placement keepouts of other components may
// not overlap; traces and vias pass.
class PlacementKeepoutArea final : public KeepoutArea {
public:
    using KeepoutArea::KeepoutArea;

    ItemType type() const override { return ItemType::PLACEMENT_KEEPOUT; }
    std::shared_ptr<BoardItem> copy(int id) const override;
    bool isTraceObstacleForNet(int net) const override { return false; }
    ItemColourTable::ColoursPtr drawColours(const DrawingContext& context) const override;
    double drawIntensity(const DrawingContext& context) const override;

protected:
    PlacementKeepoutArea(const PlacementKeepoutArea& other, int id) : KeepoutArea(other, id) {}
    std::string_view className() const override { return "PlacementKeepoutArea"; }
    std::string_view titleKey() const override { return "placement_keepout"; }
};

} // namespace marrowick::board
