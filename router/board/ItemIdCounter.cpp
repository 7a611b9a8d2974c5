/*
 * Counts item ids upwards, with a warning at high values.
 */
#include "router/board/ItemIdCounter.h"

#include "router/board/output/Messages.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/IntegerMath.h"

#include <string>

namespace marrowick::board {

int ItemIdCounter::nextId() {
    // This looks at the previous id, so WARNING_LIMIT itself is still given out silently.
    if (lastId_ >= WARNING_LIMIT)
        geometry::Diagnostics::line(
            Messages::join({"Item ids: the id counter has passed ", std::to_string(WARNING_LIMIT)}));
    lastId_ = geometry::IntegerMath::wrapAdd(lastId_, 1);
    return lastId_;
}

} // namespace marrowick::board
