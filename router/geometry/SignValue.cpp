/*
 * Gives the lower-case word for a sign; a value outside the enum reads as zero.
 */
#include "router/geometry/SignValue.h"

namespace marrowick::geometry {

std::string_view toString(SignValue s) {
    switch (s) {
    case SignValue::POSITIVE: return "positive";
    case SignValue::NEGATIVE: return "negative";
    case SignValue::ZERO: return "zero";
    }
    return "zero";
}

} // namespace marrowick::geometry
