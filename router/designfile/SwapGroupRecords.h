#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace marrowick::designfile {

// The components entry of a part swap group.
struct SwapGroupComponentsRecord {
    std::string name;
    std::set<std::string> componentNames;
    long line = 0;
};

// One pin of the pins entry of a part swap group.
struct SwapPinRecord {
    std::string pinName;
    std::string gateName;
    std::int32_t gateSwapCode = 0;
    std::string gatePinName;
    std::int32_t gatePinSwapCode = 0;
};

// The pins entry of a part swap group.
struct PinSwapGroupRecord {
    std::string name;
    std::vector<SwapPinRecord> pins;
    long line = 0;
};

} // namespace marrowick::designfile
