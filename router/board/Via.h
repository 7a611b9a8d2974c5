#pragma once

#include "router/board/DrilledItem.h"

namespace marrowick::board {

class Via;
using ViaPtr = std::shared_ptr<Via>;

// A via: a padstack placed at a point, connecting the traces of its nets on
// the layers the padstack spans. When attaching is allowed, traces of its
// nets may end on a single-layer pin that lies under it. The routing
// engine's site of the via lives in the via's route data, which is dropped
// with the connection cache.
class Via final : public DrilledItem {
public:
    Via(designfile::PadstackPtr padstack, geometry::IntegerPoint centre, std::span<const int> nets,
        int clearanceClass, int id, int componentNo, LockLevel lockLevel, bool attachAllowed, BoardContainer* board);

    // Stores without clearing caches; the caller re-enters the trees.
    void setPadstack(designfile::PadstackPtr padstack) { padstack_ = std::move(padstack); }

    // DrilledItem
    designfile::PadstackPtr getPadstack() const override { return padstack_; }
    geometry::ConvexOutlinePtr shapeOnLayer(int i) const override;

    // BoardItem
    ItemType type() const override { return ItemType::VIA; }
    bool isAttachAllowed() const override { return attachAllowed_; }
    std::shared_ptr<BoardItem> copy(int id) const override;
    // Only with a mirrored counterpart of the padstack in the library.
    void changeSide(geometry::IntegerPoint pole) override;
    bool isDangling() const override;
    bool isPushable() const override;
    ItemColourTable::ColoursPtr drawColours(const DrawingContext& context) const override;
    double drawIntensity(const DrawingContext& context) const override;
    bool writeTo(ItemOutputStream& stream) const override;
    void printInfo(InfoOutput& out, const Locale& locale) const override;

private:
    Via(const Via& other, int id);

    LayerShapesPtr layerShapes() const;

    designfile::PadstackPtr padstack_;
    bool attachAllowed_;
};

} // namespace marrowick::board
