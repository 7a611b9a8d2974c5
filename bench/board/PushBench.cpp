// Pushing on dense random boards (the generator of the board tests): the
// check and the push of one trace segment, a whole trace inserted with
// pushing, and the via checks of the path inserter and the route search.
#include "router/board/BorderPosition.h"
#include "router/board/CopperArea.h"
#include "router/board/InsertCheckResult.h"
#include "router/board/TracePushHelper.h"
#include "router/board/ViaInsertHelper.h"
#include "router/board/ViaMoveMemo.h"
#include "router/board/ViaPushHelper.h"
#include "router/board/ViaType.h"
#include "router/board/tests/RandomBoards.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/LinePiece.h"
#include "router/geometry/Random.h"

#include <benchmark/benchmark.h>

#include <vector>

using marrowick::board::AngleRule;
using marrowick::board::BorderPosition;
using marrowick::board::InsertCheckResult;
using marrowick::board::RouterBoard;
using marrowick::board::TracePushHelper;
using marrowick::board::ViaInsertHelper;
using marrowick::board::ViaType;
using marrowick::board::testing::RandomBoardLayout;
using marrowick::board::testing::TestBoard;
using marrowick::geometry::IntegerPoint;
using marrowick::geometry::LineChain;
using marrowick::geometry::Random;

namespace {

const std::vector<int> net1{1};
constexpr int halfWidth = 100;
constexpr int segmentCount = 256;

// 120 traces, 40 vias and 20 pins on 30000 x 30000 units of two layers.
RandomBoardLayout denseLayout(AngleRule rule) {
    RandomBoardLayout layout;
    layout.size = 15000;
    layout.traces = 120;
    layout.vias = 40;
    layout.pins = 20;
    layout.rule = rule;
    return layout;
}

struct Segment {
    IntegerPoint from;
    IntegerPoint to;
    int layer;
    marrowick::geometry::ConvexPolygonShapePtr shape;
    BorderPosition start;
};

std::vector<Segment> randomSegments(const TestBoard& b, std::uint64_t seed) {
    Random random(seed);
    std::vector<Segment> result;
    for (int i = 0; i < segmentCount; ++i) {
        Segment s;
        s.from = marrowick::board::testing::randomGridPoint(random, 14000);
        s.to = s.from.translateBy(marrowick::board::testing::randomStep(random, b->rules().angleRule(), 1000, 8000));
        s.layer = static_cast<int>(random.below(2));
        s.shape = LineChain(s.from, s.to).offsetShape(halfWidth, 0);
        s.start = BorderPosition::atPoint(*s.shape, marrowick::geometry::RealPoint(s.from));
        result.push_back(std::move(s));
    }
    return result;
}

AngleRule ruleOf(const benchmark::State& state) { return static_cast<AngleRule>(state.range(0)); }

// The check of one segment: counters give the checks it ran (nested ones
// included) and how many passed.
void BM_SegmentPushCheck(benchmark::State& state) {
    marrowick::geometry::DiagnosticsCapture quiet;
    TestBoard b = marrowick::board::testing::randomBoard(1, denseLayout(ruleOf(state)));
    const std::vector<Segment> segments = randomSegments(b, 17);
    TracePushHelper pusher(b.board());
    TracePushHelper::counts() = {};
    std::size_t i = 0;
    std::uint64_t passed = 0;
    for (auto _ : state) {
        const Segment& s = segments[i++ % segments.size()];
        const bool ok = pusher.canPushSegment(s.shape, s.start, std::nullopt, s.layer, net1, 1, 20, 5, 5, nullptr);
        passed += ok ? 1 : 0;
        benchmark::DoNotOptimize(ok);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["checks"] = benchmark::Counter(static_cast<double>(TracePushHelper::counts().checks),
                                                  benchmark::Counter::kAvgIterations);
    state.counters["passed"] =
        benchmark::Counter(static_cast<double>(passed), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SegmentPushCheck)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The push room of one trace piece, as the route search's shove check asks
// it: the room left when a trace along the piece pushes what lies on one
// side (the recursive check of the traces and vias it would push). A search
// asks it once per piece and side; counters give how many pieces have room.
void BM_PushRoomOfAPiece(benchmark::State& state) {
    marrowick::geometry::DiagnosticsCapture quiet;
    TestBoard b = marrowick::board::testing::randomBoard(1, denseLayout(ruleOf(state)));
    const std::vector<Segment> segments = randomSegments(b, 17);
    std::vector<marrowick::geometry::LinePiece> pieces;
    for (const Segment& s : segments)
        if (auto piece = marrowick::geometry::LinePiece::fromPolyline(LineChain(s.from, s.to), 1))
            pieces.push_back(*piece);
    std::size_t i = 0;
    std::uint64_t withRoom = 0;
    for (auto _ : state) {
        const std::size_t k = i++ % pieces.size();
        const double room = TracePushHelper::pushCost(b.board(), pieces[k], (i & 1) != 0,
                                                      segments[k].layer, net1, halfWidth, 1, 5, 5);
        withRoom += room > 0.0 ? 1 : 0;
        benchmark::DoNotOptimize(room);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["with room"] =
        benchmark::Counter(static_cast<double>(withRoom), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PushRoomOfAPiece)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The push rooms of all pieces, as one search asks them: many pieces meet
// the same vias, and with the via moves kept for the search (second
// argument 1) each move is checked once. Time per piece.
void BM_PushRoomsOfASearch(benchmark::State& state) {
    marrowick::geometry::DiagnosticsCapture quiet;
    TestBoard b = marrowick::board::testing::randomBoard(1, denseLayout(ruleOf(state)));
    const std::vector<Segment> segments = randomSegments(b, 17);
    std::vector<marrowick::geometry::LinePiece> pieces;
    std::vector<int> layers;
    for (const Segment& s : segments)
        if (auto piece = marrowick::geometry::LinePiece::fromPolyline(LineChain(s.from, s.to), 1)) {
            pieces.push_back(*piece);
            layers.push_back(s.layer);
        }
    const bool keep = state.range(1) != 0;
    marrowick::board::ViaMoveMemo memo;
    for (auto _ : state) {
        memo.clear();
        for (std::size_t k = 0; k < pieces.size(); ++k)
            for (const bool side : {false, true}) {
                const double room = TracePushHelper::pushCost(b.board(), pieces[k], side, layers[k], net1, halfWidth,
                                                              1, 5, 5, {keep ? &memo : nullptr});
                benchmark::DoNotOptimize(room);
            }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(2 * pieces.size()));
    state.counters["moves kept"] = static_cast<double>(memo.size());
}
BENCHMARK(BM_PushRoomsOfASearch)
    ->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Args({2, 0})->Args({2, 1})
    ->Unit(benchmark::kMillisecond);

// The push of one segment whose check passed; undo (not timed) restores the
// board for the next one.
void BM_SegmentPush(benchmark::State& state) {
    marrowick::geometry::DiagnosticsCapture quiet;
    TestBoard b = marrowick::board::testing::randomBoard(1, denseLayout(ruleOf(state)));
    std::vector<Segment> segments = randomSegments(b, 17);
    TracePushHelper pusher(b.board());
    std::erase_if(segments, [&](const Segment& s) {
        return !pusher.canPushSegment(s.shape, s.start, std::nullopt, s.layer, net1, 1, 20, 5, 5, nullptr);
    });
    TracePushHelper::counts() = {};
    std::size_t i = 0;
    for (auto _ : state) {
        const Segment& s = segments[i++ % segments.size()];
        state.PauseTiming();
        b->newSnapshot();
        state.ResumeTiming();
        const bool ok = pusher.pushSegment(s.shape, s.start, s.layer, net1, 1, nullptr, 20, 5, 5);
        benchmark::DoNotOptimize(ok);
        state.PauseTiming();
        b->undo(nullptr);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["pushes"] = benchmark::Counter(static_cast<double>(TracePushHelper::counts().pushes),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SegmentPush)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A two-segment trace laid with bending and pushing, as the path inserter
// lays each piece; undo not timed.
void BM_InsertTraceWithPush(benchmark::State& state) {
    marrowick::geometry::DiagnosticsCapture quiet;
    TestBoard b = marrowick::board::testing::randomBoard(1, denseLayout(ruleOf(state)));
    Random random(23);
    std::vector<std::shared_ptr<const LineChain>> polylines;
    for (int k = 0; k < segmentCount; ++k) {
        const IntegerPoint a = marrowick::board::testing::randomGridPoint(random, 12000);
        const IntegerPoint c = a.translateBy(marrowick::board::testing::randomStep(random, b->rules().angleRule(), 1000, 5000));
        const IntegerPoint d = c.translateBy(marrowick::board::testing::randomStep(random, b->rules().angleRule(), 1000, 5000));
        const std::vector<IntegerPoint> corners{a, c, d};
        auto polyline = LineChain::create(std::span<const IntegerPoint>(corners));
        if (!polyline->isEmpty()) polylines.push_back(std::move(polyline));
    }
    std::size_t i = 0;
    std::uint64_t complete = 0;
    for (auto _ : state) {
        const auto& polyline = polylines[i++ % polylines.size()];
        state.PauseTiming();
        b->newSnapshot();
        state.ResumeTiming();
        const auto reached = b->insertTraceWithPush(polyline, halfWidth, 0, net1, 1, marrowick::board::PushLimits{20, 5, 5},
                                                    marrowick::board::TidyOptions::none(), nullptr);
        complete += reached && *reached == polyline->lastCorner() ? 1 : 0;
        state.PauseTiming();
        b->undo(nullptr);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["complete"] =
        benchmark::Counter(static_cast<double>(complete), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_InsertTraceWithPush)->Arg(1)->Unit(benchmark::kMicrosecond);

// The path inserter's check of a via type at a point (items per second:
// via-placement checks per second).
void BM_ViaPlacementCheck(benchmark::State& state) {
    marrowick::geometry::DiagnosticsCapture quiet;
    TestBoard b = marrowick::board::testing::randomBoard(2, denseLayout(ruleOf(state)));
    const ViaType type("v", b.padstack(250), 1, false, b->rules().sharedClearanceTable());
    Random random(29);
    std::vector<IntegerPoint> points;
    for (int k = 0; k < segmentCount; ++k) points.push_back(marrowick::board::testing::randomGridPoint(random, 14000));
    std::size_t i = 0;
    std::uint64_t fits = 0;
    for (auto _ : state) {
        const bool ok = ViaInsertHelper::canPlaceVia(type, points[i++ % points.size()], net1, 20, 5, b.board());
        fits += ok ? 1 : 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["fits"] = benchmark::Counter(static_cast<double>(fits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ViaPlacementCheck)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The route search's via check: a round pad with a way out into a room,
// traces may be pushed, vias not.
void BM_CheckVia(benchmark::State& state) {
    marrowick::geometry::DiagnosticsCapture quiet;
    TestBoard b = marrowick::board::testing::randomBoard(2, denseLayout(ruleOf(state)));
    Random random(31);
    std::vector<IntegerPoint> points;
    for (int k = 0; k < segmentCount; ++k) points.push_back(marrowick::board::testing::randomGridPoint(random, 14000));
    const marrowick::geometry::AxisBox room(-20000, -20000, 20000, 20000);
    std::size_t i = 0;
    std::uint64_t fits = 0;
    for (auto _ : state) {
        const InsertCheckResult r =
            ViaInsertHelper::checkVia(250.0, 1, false, room, marrowick::geometry::Point(points[i++ % points.size()]),
                                      0, net1, 20, 0, b.board());
        fits += r != InsertCheckResult::BLOCKED ? 1 : 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["fits"] = benchmark::Counter(static_cast<double>(fits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CheckVia)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The items connected to the own pins taken out of a segment's candidates,
// for a net with a plane under the whole board: 0 by the whole walk of each
// pin's net, 1 by walks that end once no candidate is left to reach (the
// via push asks this for every via it pushes).
void BM_OwnPinConnectionsOutOfCandidates(benchmark::State& state) {
    marrowick::geometry::DiagnosticsCapture quiet;
    // Two nets: the plane's is half the board, as a ground net is.
    RandomBoardLayout layout = denseLayout(AngleRule::DIAGONAL_45);
    layout.nets = 3;
    TestBoard b = marrowick::board::testing::randomBoard(23, layout);
    b.copperArea(marrowick::geometry::AxisBox(-15000, -15000, 15000, 15000), 1, {2}, false)->setPouredApart(true);
    const std::vector<Segment> segments = randomSegments(b, 29);
    const std::vector<int> nets{2};
    const bool early = state.range(0) == 1;
    std::size_t i = 0;
    for (auto _ : state) {
        const Segment& s = segments[i++ % segments.size()];
        marrowick::board::ItemSet items = b->overlappingItems(*s.shape, s.layer, {}, 1);
        if (early) {
            TracePushHelper::takeOutConnectedToOwnPins(b.board(), *s.shape, s.layer, nets, items);
        } else {
            for (const auto& own : TracePushHelper::connectedToOwnPins(b.board(), *s.shape, s.layer, nets))
                items.erase(own);
        }
        benchmark::DoNotOptimize(items);
    }
}
BENCHMARK(BM_OwnPinConnectionsOutOfCandidates)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
