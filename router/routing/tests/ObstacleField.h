#pragma once

#include "router/board/tests/BoardBuilder.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/Random.h"

#include <memory>
#include <vector>

namespace marrowick::routing::testing {

// A shared box, as cells and obstacles take them.
inline std::shared_ptr<const geometry::AxisBox> box(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    return std::make_shared<const geometry::AxisBox>(x1, y1, x2, y2);
}

// Keepout boxes scattered over a square region, none touching another or
// the region's edge, so that the free space between them is connected.
inline std::vector<geometry::AxisBox> scatterBoxes(std::uint64_t seed, int count, std::int32_t half,
                                                   std::int32_t minSize, std::int32_t maxSize, std::int32_t gap) {
    geometry::Random random(seed);
    std::vector<geometry::AxisBox> boxes;
    for (int tries = 0; static_cast<int>(boxes.size()) < count && tries < count * 50; ++tries) {
        const auto w = static_cast<std::int32_t>(minSize + random.below(static_cast<std::uint64_t>(maxSize - minSize)));
        const auto h = static_cast<std::int32_t>(minSize + random.below(static_cast<std::uint64_t>(maxSize - minSize)));
        const std::int32_t span = 2 * half - 2 * gap;
        const auto x = static_cast<std::int32_t>(-half + gap + random.below(static_cast<std::uint64_t>(span - w)));
        const auto y = static_cast<std::int32_t>(-half + gap + random.below(static_cast<std::uint64_t>(span - h)));
        const geometry::AxisBox box(x, y, x + w, y + h);
        bool clear = true;
        for (const geometry::AxisBox& other : boxes) clear = clear && !box.enlarged(gap).overlaps(other);
        if (clear) boxes.push_back(box);
    }
    return boxes;
}

// A one-layer board of the rule with the boxes as keepouts.
inline board::testing::TestBoard boardWithKeepouts(board::AngleRule rule, std::int32_t half,
                                                   const std::vector<geometry::AxisBox>& boxes) {
    board::testing::TestBoard b = board::testing::BoardBuilder()
                                      .angleRule(rule)
                                      .layers(1)
                                      .nets(2)
                                      .box(geometry::AxisBox(-half, -half, half, half))
                                      .build();
    for (const geometry::AxisBox& box : boxes) b.keepout(box, 0);
    return b;
}

// A board of the rule with one layer per list, each list's boxes as keepouts
// on its layer.
inline board::testing::TestBoard boardWithLayeredKeepouts(board::AngleRule rule, std::int32_t half,
                                                          const std::vector<std::vector<geometry::AxisBox>>& layers) {
    board::testing::TestBoard b = board::testing::BoardBuilder()
                                      .angleRule(rule)
                                      .layers(static_cast<int>(layers.size()))
                                      .nets(2)
                                      .box(geometry::AxisBox(-half, -half, half, half))
                                      .build();
    for (std::size_t layer = 0; layer < layers.size(); ++layer)
        for (const geometry::AxisBox& box : layers[layer]) b.keepout(box, static_cast<int>(layer));
    return b;
}

} // namespace marrowick::routing::testing
