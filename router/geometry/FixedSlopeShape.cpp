/*
 * Answers two questions by swapping the operands: the argument does the test, and a side result is
 * negated.
 */
#include "router/geometry/FixedSlopeShape.h"

namespace marrowick::geometry {

LineSide FixedSlopeShape::compareBorderLineReversed(const FixedSlopeShape& other, int i) const {
    return negate(other.compareBorderLine(*this, i));
}

bool FixedSlopeShape::isContainedIn(const FixedSlopeShape& region) const { return region.containsShape(*this); }

} // namespace marrowick::geometry
