/*
 * Gathers the clearance violations of a set of items and paints them over the board. collect
 * replaces the earlier list and returns the overlay for chaining; draw only reads that list, so it
 * shows the state at the last collect.
 */
#include "router/interaction/ViolationOverlay.h"

#include "router/board/ClearanceBreach.h"
#include "router/board/output/DrawingContext.h"
#include "router/geometry/ConvexPolygonShape.h"

namespace marrowick::interaction {

ViolationOverlay& ViolationOverlay::collect(std::span<const board::BoardItemPtr> items) {
    violations_.clear();
    for (const board::BoardItemPtr& item : items) {
        board::ClearanceBreachList breaches = item->clearanceViolations();
        violations_.insert(violations_.end(), breaches.begin(), breaches.end());
    }
    return *this;
}

void ViolationOverlay::draw(board::Graphics* graphics, const board::DrawingContext& context,
                            double referenceWidth) const {
    if (graphics == nullptr) return;
    const board::Colour colour = context.getViolationColour();
    // For a reference width of 100 the radius is 500 and the third argument of drawCircle is 25, a
    // twentieth of the radius.
    const double radius = 5.0 * referenceWidth;
    for (const board::ClearanceBreachPtr& violation : violations_) {
        if (!violation || !violation->shape()) continue;
        context.fillArea(*violation->shape(), graphics, colour, 1.0);
        context.drawCircle(violation->shape()->centreOfGravity(), radius, 0.5 * 0.1 * radius, colour, graphics, 1.0);
    }
}

} // namespace marrowick::interaction
