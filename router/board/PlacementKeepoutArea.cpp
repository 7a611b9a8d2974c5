/*
 * Clones a placement keepout under the given id and draws it with the colours and intensity the
 * drawing context holds for this kind.
 */
#include "router/board/PlacementKeepoutArea.h"

#include "router/board/output/DrawingContext.h"

namespace marrowick::board {

std::shared_ptr<BoardItem> PlacementKeepoutArea::copy(int id) const {
    // Plain new, because std::make_shared cannot reach the protected constructor.
    return std::shared_ptr<BoardItem>(new PlacementKeepoutArea(*this, id));
}

ItemColourTable::ColoursPtr PlacementKeepoutArea::drawColours(const DrawingContext& context) const {
    return context.getPlacementKeepoutColours();
}

double PlacementKeepoutArea::drawIntensity(const DrawingContext& context) const {
    return context.getPlacementKeepoutFactor();
}

} // namespace marrowick::board
