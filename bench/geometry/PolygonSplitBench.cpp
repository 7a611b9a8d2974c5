/*
 * Times how polygons and areas with holes are split into pieces. The first benchmark splits a comb
 * whose corner count grows with its teeth, the second a copper area with a grid of cut-outs. A new
 * shape is split in each iteration, so no split can reuse an earlier result.
 */
#include "router/geometry/AreaWithHoles.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/Random.h"
#include "router/geometry/SimplePolygonShape.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace marrowick::geometry;

namespace {

SimplePolygonShapePtr polygon(const std::vector<IntegerPoint>& points) {
    return SimplePolygonShape::fromPolygon(std::span<const IntegerPoint>(points));
}

// A comb: a base with `teeth` upward teeth, two reflex corners per gap.
std::vector<IntegerPoint> comb(int teeth, std::int32_t pitch) {
    // Corners run counterclockwise: the base first, then the teeth from right to left, each
    // filling the right half of its pitch. There are 2 + 4 * teeth corners, so 25 teeth give 102.
    // One tooth of pitch 1000 makes an L whose upright spans x 500 to 1000.
    std::vector<IntegerPoint> points{{0, 0}, {teeth * pitch, 0}};
    for (int i = teeth - 1; i >= 0; --i) {
        points.emplace_back((i + 1) * pitch, 10 * pitch);
        points.emplace_back(i * pitch + pitch / 2, 10 * pitch);
        points.emplace_back(i * pitch + pitch / 2, pitch);
        points.emplace_back(i * pitch, pitch);
    }
    return points;
}

void BM_SimplePolygonSplit(benchmark::State& state) {
    const std::vector<IntegerPoint> corners = comb(static_cast<int>(state.range(0)), 1000);
    std::size_t pieces = 0;
    for (auto _ : state) {
        // Building the polygon is part of the measured time here.
        SimplePolygonShapePtr p = polygon(corners);
        pieces = p->pieces().size();
    }
    state.counters["corners"] = static_cast<double>(corners.size());
    state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_SimplePolygonSplit)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

// A copper area: an outline with notches and `holes` cut-outs on a grid,
// boxes, octagons and L-shaped polygons in turn, as clearances around pads
// and vias leave them.
AreaWithHolesPtr copperArea(int holes) {
    const int perRow = 20;
    const std::int32_t pitch = 10'000;
    // Rounded up: 50 holes need 3 rows, the last one half filled.
    const int rows = (holes + perRow - 1) / perRow;
    const std::int32_t width = perRow * pitch, height = rows * pitch;
    // The left half rises one pitch above the right, which leaves a reflex corner at half the
    // width.
    std::vector<IntegerPoint> outline{{0, 0},          {width, 0},          {width, height},
                                      {width / 2, height}, {width / 2, height + pitch}, {0, height + pitch}};
    std::vector<ShapePtr> cutouts;
    Random random(17);
    for (int k = 0; k < holes; ++k) {
        // The offset stays below 4000 and the size below 5000, so a cut-out ends below 9000 in its
        // cell of 10000 and touches neither its neighbours nor the outline.
        const std::int32_t x = (k % perRow) * pitch + 1000 + static_cast<std::int32_t>(random.below(3000));
        const std::int32_t y = (k / perRow) * pitch + 1000 + static_cast<std::int32_t>(random.below(3000));
        const std::int32_t s = 2000 + static_cast<std::int32_t>(random.below(3000));
        switch (k % 3) {
        case 0: cutouts.push_back(std::make_shared<const AxisBox>(x, y, x + s, y + s)); break;
        case 1:
            // The last four values bound x - y and x + y, each drawn in by s / 3 to cut the
            // corners of the box: with s = 3000, each corner loses 1000 along both of its sides.
            cutouts.push_back(std::make_shared<const OctagonBox>(
                OctagonBox(x, y, x + s, y + s, x - y - s + s / 3, x - y + s - s / 3, x + y + s / 3, x + y + 2 * s - s / 3)
                    .normalize()));
            break;
        default:
            cutouts.push_back(polygon({{x, y}, {x + s, y}, {x + s, y + s / 2}, {x + s / 2, y + s / 2},
                                       {x + s / 2, y + s}, {x, y + s}}));
        }
    }
    return AreaWithHoles::create(polygon(outline), std::move(cutouts));
}

void BM_AreaWithHolesSplit(benchmark::State& state) {
    const int holes = static_cast<int>(state.range(0));
    std::size_t pieces = 0;
    for (auto _ : state) {
        // Generating the area is kept out of the timing; the split and the release of the area at
        // the end of the round count.
        state.PauseTiming();
        AreaWithHolesPtr area = copperArea(holes);
        state.ResumeTiming();
        pieces = area->pieces().size();
    }
    state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_AreaWithHolesSplit)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

} // namespace
