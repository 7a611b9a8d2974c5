/*
 * Copies a via keepout region under a given id and takes its drawing colours and intensity from
 * the drawing context.
 */
#include "router/board/ViaKeepoutArea.h"

#include "router/board/output/DrawingContext.h"

namespace marrowick::board {

// The copying constructor is protected, so std::make_shared could not call it.
std::shared_ptr<BoardItem> ViaKeepoutArea::copy(int id) const {
    return std::shared_ptr<BoardItem>(new ViaKeepoutArea(*this, id));
}

ItemColourTable::ColoursPtr ViaKeepoutArea::drawColours(const DrawingContext& context) const {
    return context.getViaKeepoutColours();
}

double ViaKeepoutArea::drawIntensity(const DrawingContext& context) const { return context.getViaKeepoutFactor(); }

} // namespace marrowick::board
