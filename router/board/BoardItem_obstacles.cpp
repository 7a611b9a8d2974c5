#include "router/board/BoardItem.h"

#include "router/board/CopperArea.h"

namespace marrowick::board {

namespace {

bool isSingleLayerPin(const BoardItem& item) { return item.isPin() && item.firstLayer() == item.lastLayer(); }

// A copper area that keeps nothing away.
bool isPassiveCopper(const BoardItem& item) {
    return item.isCopperArea() && !static_cast<const CopperArea&>(item).isObstacle();
}

bool isTraceOrVia(const BoardItem& item) { return item.isTrace() || item.isVia(); }

} // namespace

// Whether this item must keep its clearance from other. Items of one net
// never block each other's traces, but two drilled items of one net keep
// their distance unless a via allows attaching onto a single-layer pin.
bool BoardItem::isObstacleFor(const BoardItem* other) const {
    if (other == this) return false;
    if (!other) return type() == ItemType::BOARD_OUTLINE;
    const bool sharesNet = other->sharesNetWith(*this);
    switch (type()) {
    case ItemType::TRACE:
        return other->type() != ItemType::VIA_KEEPOUT && other->type() != ItemType::PLACEMENT_KEEPOUT &&
               !isPassiveCopper(*other) && !sharesNet;
    case ItemType::PIN:
        if (other->isKeepoutFamily()) return false;
        if (!sharesNet) return true;
        return !other->isTrace() && !(other->isVia() && other->isAttachAllowed() && isSingleLayerPin(*this));
    case ItemType::VIA:
        if (other->type() == ItemType::PLACEMENT_KEEPOUT || isPassiveCopper(*other)) return false;
        if (!sharesNet) return true;
        return !other->isTrace() && !(isAttachAllowed() && isSingleLayerPin(*other));
    case ItemType::KEEPOUT: return !sharesNet && isTraceOrVia(*other);
    case ItemType::VIA_KEEPOUT: return !sharesNet && other->isVia();
    case ItemType::PLACEMENT_KEEPOUT:
        return other->type() == ItemType::PLACEMENT_KEEPOUT && other->getComponentNo() != getComponentNo();
    case ItemType::COPPER_AREA:
        return static_cast<const CopperArea&>(*this).isObstacle() && !sharesNet && isTraceOrVia(*other);
    case ItemType::BOARD_OUTLINE: return other->type() != ItemType::BOARD_OUTLINE && !other->isKeepoutFamily();
    case ItemType::COMPONENT_OUTLINE: return false;
    }
    return false;
}

} // namespace marrowick::board
