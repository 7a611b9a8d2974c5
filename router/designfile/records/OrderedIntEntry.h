#pragma once

#include "router/geometry/IntegerMath.h"

#include <string>

namespace marrowick::designfile {

// One pin of a part swap group: the pin and its swap description, kept and
// written back unchanged; ordered by the pin index alone.
struct OrderedIntEntry {
    int pinIndex = 0; // the pin's index in the package the group was built for
    std::string pinName;
    std::string gateName;
    int gateSwapCode = 0; // 0 or less: the pin cannot be exchanged
    std::string gatePinName;
    int gatePinSwapCode = 0;

    OrderedIntEntry() = default;
    OrderedIntEntry(int pinIndex, std::string pinName, std::string gateName, int gateSwapCode,
                    std::string gatePinName, int gatePinSwapCode)
        : pinIndex(pinIndex), pinName(std::move(pinName)), gateName(std::move(gateName)),
          gateSwapCode(gateSwapCode), gatePinName(std::move(gatePinName)), gatePinSwapCode(gatePinSwapCode) {}

    // This pin index minus the other's, in 32-bit arithmetic.
    int compareTo(const OrderedIntEntry& other) const {
        return geometry::IntegerMath::wrapSub(pinIndex, other.pinIndex);
    }
};

} // namespace marrowick::designfile
