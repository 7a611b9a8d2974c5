/*
 * Names a line side in lower-case text; a value outside the three enumerators also reads as "on
 * line".
 */
#include "router/geometry/LineSide.h"

namespace marrowick::geometry {

std::string_view toString(LineSide s) {
    switch (s) {
    case LineSide::LEFT: return "left";
    case LineSide::RIGHT: return "right";
    case LineSide::ON_LINE: return "on line";
    }
    return "on line";
}

} // namespace marrowick::geometry
