// Convex shapes: line-bounded normalisation, octagon intersection and
// cut-out, convex-shape intersection. "allocs" counts heap allocations per
// iteration.
#include "BenchAllocations.h"

#include "router/geometry/AxisBox.h"
#include "router/geometry/LineBoundedShape.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/Random.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace marrowick::geometry;

namespace {

// How many inputs a benchmark prepares before its timed loop. The loops cycle through them by
// index, so that making inputs is not timed.
constexpr int kCases = 256;

// Both ends are included: for -3 and 3 the bound passed to below() is 7, so the offsets 0 to 6
// give -3 to 3. high must not be less than low, since the bound is cast to unsigned.
int uniform(Random& random, int low, int high) {
    return low + static_cast<int>(random.below(static_cast<std::uint64_t>(high - low + 1)));
}

// Lines tangent to a circle about the origin at random angles, so that most
// of them bound the shape, given in random order.
std::vector<Line> tangentLines(Random& random, int count) {
    std::vector<Line> lines;
    const double radius = 100000.0;
    for (int i = 0; i < count; ++i) {
        double angle = random.nextDouble() * 2.0 * 3.141592653589793;
        IntegerPoint touch(static_cast<std::int32_t>(std::lround(radius * std::cos(angle))),
                           static_cast<std::int32_t>(std::lround(radius * std::sin(angle))));
        // (-y, x) is the radius turned by a quarter, so it runs along the circle, and dividing by
        // 1000 shortens it to about 100. The jitter of up to 3 per component tilts the line by a
        // few degrees at most: at touch (100000, 0) the direction is (0, 100), give or take 3.
        IntegerVector along(-touch.y / 1000 + uniform(random, -3, 3), touch.x / 1000 + uniform(random, -3, 3));
        if (along.isZero()) along = IntegerVector(1, 0);
        Line line(touch, along.addTo(touch));
        // Turned where needed so that no line has the origin on its left. The half-planes then
        // share the origin, and the shape they bound is not empty.
        lines.push_back(line.sideOf(IntegerPoint(0, 0)) == LineSide::LEFT ? line.opposite() : line);
    }
    return lines;
}

OctagonBox randomOctagon(Random& random) {
    int x = uniform(random, -1000, 1000), y = uniform(random, -1000, 1000);
    int w = uniform(random, 100, 1000), h = uniform(random, 100, 1000);
    OctagonBox o = AxisBox(x, y, x + w, y + h).toOctagon();
    // Moving a diagonal bound inwards by c cuts c off both sides that meet at that corner. With c
    // at most a third of the shorter side, two cuts leave at least a third of a side: for 100 by
    // 400 the limit is 33, so a short side keeps 34 or more.
    int cut = std::min(w, h) / 3;
    return OctagonBox(o.minX(), o.minY(), o.maxX(), o.maxY(), o.minDiff() + uniform(random, 0, cut),
                      o.maxDiff() - uniform(random, 0, cut), o.minSum() + uniform(random, 0, cut),
                      o.maxSum() - uniform(random, 0, cut))
        .normalize();
}

void BM_LineBoundedNormalise(benchmark::State& state) {
    Random random(1);
    std::vector<std::vector<Line>> sets;
    for (int i = 0; i < kCases; ++i) sets.push_back(tangentLines(random, static_cast<int>(state.range(0))));
    std::size_t i = 0;
    // Read after the inputs are built, so that their allocations stay out of the figure per
    // iteration.
    const std::uint64_t before = bench::allocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(LineBoundedShape::fromBorderLines(sets[i++ % sets.size()]));
    }
    bench::reportAllocations(state, before);
}
// The count changes more than the amount of work: n random directions fit in one half circle with
// probability n / 2^(n-1), and the shape is then open on one side. That is about half of the sets
// for 4 lines and one in 16 for 8.
BENCHMARK(BM_LineBoundedNormalise)->Arg(4)->Arg(8)->Arg(12)->Arg(16);

void BM_OctagonIntersection(benchmark::State& state) {
    Random random(2);
    std::vector<OctagonBox> octagons;
    for (int i = 0; i < kCases; ++i) octagons.push_back(randomOctagon(random));
    std::size_t i = 0;
    const std::uint64_t before = bench::allocationCount();
    for (auto _ : state) {
        // Each octagon meets its successor, and the last one the first. Positions are drawn
        // independently, so a pair can lie apart as well as overlap.
        const OctagonBox& a = octagons[i % octagons.size()];
        const OctagonBox& b = octagons[(i + 1) % octagons.size()];
        ++i;
        benchmark::DoNotOptimize(a.intersection(b));
    }
    bench::reportAllocations(state, before);
}
BENCHMARK(BM_OctagonIntersection);

void BM_OctagonCutoutPieces(benchmark::State& state) {
    Random random(3);
    std::vector<OctagonBox> shapes, cuts;
    for (int i = 0; i < kCases; ++i) {
        OctagonBox s = randomOctagon(random);
        shapes.push_back(s);
        // A cut inside the shape, so that every piece is made.
        cuts.push_back(s.enlarged(-40.0));
    }
    std::size_t i = 0;
    const std::uint64_t before = bench::allocationCount();
    for (auto _ : state) {
        std::size_t k = i++ % shapes.size();
        // The cut is the receiver and the shape the argument, the reverse of the call in
        // BM_OctagonCutout. The narrowest octagon is 100 across, so shrinking by 40 a side still
        // leaves a cut 20 wide.
        benchmark::DoNotOptimize(cuts[k].cutoutPieces(shapes[k]));
    }
    bench::reportAllocations(state, before);
}
BENCHMARK(BM_OctagonCutoutPieces);

// Shape and cut are drawn independently here, so a cut may miss its shape, overlap part of it or
// cover it.
void BM_OctagonCutout(benchmark::State& state) {
    Random random(4);
    std::vector<OctagonBox> shapes, cuts;
    for (int i = 0; i < kCases; ++i) {
        shapes.push_back(randomOctagon(random));
        cuts.push_back(randomOctagon(random));
    }
    std::size_t i = 0;
    const std::uint64_t before = bench::allocationCount();
    for (auto _ : state) {
        std::size_t k = i++ % shapes.size();
        benchmark::DoNotOptimize(shapes[k].cutout(cuts[k]));
    }
    bench::reportAllocations(state, before);
}
BENCHMARK(BM_OctagonCutout);

void BM_BoxIntersection(benchmark::State& state) {
    Random random(5);
    std::vector<AxisBox> boxes;
    for (int i = 0; i < kCases; ++i) boxes.push_back(randomOctagon(random).boundingBox());
    std::size_t i = 0;
    const std::uint64_t before = bench::allocationCount();
    for (auto _ : state) {
        const AxisBox& a = boxes[i % boxes.size()];
        const AxisBox& b = boxes[(i + 1) % boxes.size()];
        ++i;
        benchmark::DoNotOptimize(a.intersection(b));
    }
    bench::reportAllocations(state, before);
}
BENCHMARK(BM_BoxIntersection);

// Intersection of two general convex shapes of n lines each, through the
// generic entry (both operands line-bounded).
void BM_ConvexIntersection(benchmark::State& state) {
    Random random(6);
    std::vector<LineBoundedShapePtr> shapes;
    for (int i = 0; i < kCases; ++i)
        shapes.push_back(LineBoundedShape::fromBorderLines(tangentLines(random, static_cast<int>(state.range(0)))));
    std::size_t i = 0;
    const std::uint64_t before = bench::allocationCount();
    for (auto _ : state) {
        // Every shape contains the origin, so no pair has an empty intersection.
        const ConvexPolygonShape& a = *shapes[i % shapes.size()];
        const ConvexPolygonShape& b = *shapes[(i + 1) % shapes.size()];
        ++i;
        benchmark::DoNotOptimize(a.intersection(b));
    }
    bench::reportAllocations(state, before);
}
BENCHMARK(BM_ConvexIntersection)->Arg(4)->Arg(8)->Arg(16);

// The octagons stay within 2000 of both axes while the lines pass about 100000 from the origin, so
// each octagon lies wholly inside its shape and no line trims it.
void BM_ConvexIntersectionWithOctagon(benchmark::State& state) {
    Random random(7);
    std::vector<LineBoundedShapePtr> shapes;
    std::vector<OctagonBox> octagons;
    for (int i = 0; i < kCases; ++i) {
        shapes.push_back(LineBoundedShape::fromBorderLines(tangentLines(random, 8)));
        octagons.push_back(randomOctagon(random));
    }
    std::size_t i = 0;
    const std::uint64_t before = bench::allocationCount();
    for (auto _ : state) {
        std::size_t k = i++ % shapes.size();
        benchmark::DoNotOptimize(shapes[k]->intersection(octagons[k]));
    }
    bench::reportAllocations(state, before);
}
BENCHMARK(BM_ConvexIntersectionWithOctagon);

void BM_LineBoundedCutout(benchmark::State& state) {
    Random random(8);
    std::vector<LineBoundedShapePtr> shapes;
    std::vector<LineBoundedShapePtr> cuts;
    for (int i = 0; i < kCases; ++i) {
        shapes.push_back(LineBoundedShape::fromBorderLines(tangentLines(random, 8)));
        // Shrinking by 30000 brings the lines from about 100000 to about 70000 from the origin, so
        // the cut lies inside its shape. The cast gives null for another kind of shape and the
        // timed loop dereferences the result, so the shrunk shape has to stay line-bounded.
        cuts.push_back(std::dynamic_pointer_cast<const LineBoundedShape>(shapes.back()->enlarge(-30000.0)));
    }
    std::size_t i = 0;
    const std::uint64_t before = bench::allocationCount();
    for (auto _ : state) {
        std::size_t k = i++ % shapes.size();
        benchmark::DoNotOptimize(shapes[k]->cutout(*cuts[k]));
    }
    bench::reportAllocations(state, before);
}
BENCHMARK(BM_LineBoundedCutout);

} // namespace
