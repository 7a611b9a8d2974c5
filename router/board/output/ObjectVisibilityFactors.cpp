/*
 * Holds one atomic factor per object kind, so painting can read while a window writes, without a
 * lock. Relaxed order is enough because each factor stands alone; a reader gets no consistent view
 * across several kinds. Integer kinds pass valid() before they are used as an index.
 */
#include "router/board/output/ObjectVisibilityFactors.h"

#include "router/board/output/Messages.h"
#include "router/geometry/Diagnostics.h"

#include <string>

namespace marrowick::board {

namespace {

// Follows the order of ObjectKind: index 7, COMPONENT_OUTLINES, has 1.0 and index 10,
// ROUTE_MARKERS, has 0.1.
constexpr std::array<double, OBJECT_KIND_COUNT> DEFAULTS{0.4, 0.6, 0.6, 0.2, 0.2, 0.2, 0.2, 1.0, 0.8, 1.0, 0.1};

bool valid(int kind, const char* operation) {
    if (kind >= 0 && kind < OBJECT_KIND_COUNT) return true;
    geometry::Diagnostics::line(
        Messages::join({"Visibility factors: ", operation, " of an unknown object kind ", std::to_string(kind)}));
    return false;
}

} // namespace

ObjectVisibilityFactors::ObjectVisibilityFactors() {
    for (std::size_t i = 0; i < factors_.size(); ++i) factors_[i].store(DEFAULTS[i]);
}

ObjectVisibilityFactors::ObjectVisibilityFactors(const ObjectVisibilityFactors& other) {
    for (std::size_t i = 0; i < factors_.size(); ++i) factors_[i].store(other.factors_[i].load());
}

double ObjectVisibilityFactors::get(int kind) const {
    if (!valid(kind, "get")) return 0.0;
    return factors_[static_cast<std::size_t>(kind)].load(std::memory_order_relaxed);
}

// The value is stored as given; keeping it within 0 to 1 is up to the caller.
void ObjectVisibilityFactors::set(int kind, double value) {
    if (!valid(kind, "set")) return;
    factors_[static_cast<std::size_t>(kind)].store(value, std::memory_order_relaxed);
}

} // namespace marrowick::board
