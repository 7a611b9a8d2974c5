#pragma once

#include "router/board/KeepoutArea.h"

namespace marrowick::board {

// A region on one layer where vias of other nets may not be placed; traces
// pass.
class ViaKeepoutArea final : public KeepoutArea {
public:
    using KeepoutArea::KeepoutArea;

    ItemType type() const override { return ItemType::VIA_KEEPOUT; }
    std::shared_ptr<BoardItem> copy(int id) const override;
    bool isTraceObstacleForNet(int net) const override { return false; }
    ItemColourTable::ColoursPtr drawColours(const DrawingContext& context) const override;
    double drawIntensity(const DrawingContext& context) const override;

protected:
    ViaKeepoutArea(const ViaKeepoutArea& other, int id) : KeepoutArea(other, id) {}
    std::string_view className() const override { return "ViaKeepoutArea"; }
    std::string_view titleKey() const override { return "via_keepout"; }
};

} // namespace marrowick::board
