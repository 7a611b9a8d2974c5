#pragma once

// Builders shared by the rule book tests.

#include "router/board/core/LayerStructure.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace marrowick::board::testing {

// prefix followed by the number ("L3"); built by appending, which also keeps
// gcc 12 from a false -Wrestrict alarm on literal + string.
inline std::string numbered(std::string_view prefix, long number) {
    std::string text(prefix);
    text += std::to_string(number);
    return text;
}

// n layers named "L0", "L1", ...; the layers listed in planes are planes.
inline LayerStructurePtr layerStack(int n, std::vector<int> planes = {}) {
    std::vector<BoardLayer> layers;
    for (int i = 0; i < n; ++i) {
        bool plane = false;
        for (int p : planes) plane = plane || p == i;
        layers.push_back(BoardLayer{numbered("L", i), !plane});
    }
    return std::make_shared<const LayerStructure>(std::move(layers));
}

} // namespace marrowick::board::testing
