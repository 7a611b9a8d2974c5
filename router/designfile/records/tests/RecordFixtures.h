#pragma once

// Small libraries for the record tests: a four-layer stack and pads.

#include "router/board/core/LayerStructure.h"
#include "router/designfile/records/PartLibrary.h"
#include "router/geometry/AxisBox.h"

#include <memory>
#include <vector>

namespace marrowick::designfile::testing {

inline board::LayerStructurePtr fourLayers() {
    return std::make_shared<const board::LayerStructure>(
        std::vector<board::BoardLayer>{{"Top", true}, {"Inner1", true}, {"Inner2", true}, {"Bottom", true}});
}

inline geometry::ConvexOutlinePtr box(int width, int height) {
    return std::make_shared<const geometry::AxisBox>(-width / 2, -height / 2, width - width / 2, height - height / 2);
}

// A shape array of the layer count with the pad on first .. last.
inline std::vector<geometry::ConvexOutlinePtr> span(int layerCount, int first, int last,
                                                    geometry::ConvexOutlinePtr pad = box(100, 100)) {
    std::vector<geometry::ConvexOutlinePtr> shapes(static_cast<std::size_t>(layerCount));
    for (int i = first; i <= last; ++i) shapes[static_cast<std::size_t>(i)] = pad;
    return shapes;
}

} // namespace marrowick::designfile::testing
