// Tracing and inserting the path of one connection across a dense region:
// two pins in opposite corners of a field of keepouts, the search run once
// outside the timing; then the tracer turns the hit into corners (timed
// alone, the search's cells kept), or the inserter lays the traced path on a
// fresh copy of the board (board and search outside the timing).
#include "router/routing/CellPathSearch.h"
#include "router/routing/ConnectionRouter.h"
#include "router/routing/PathInserter.h"
#include "router/routing/PathTracer.h"
#include "router/routing/RouteParameters.h"
#include "router/routing/RouteSettings.h"
#include "router/routing/tests/ObstacleField.h"
#include "router/board/RuleBook.h"
#include "router/geometry/Diagnostics.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace marrowick;

constexpr std::int32_t HALF = 40000;
// With HALF at 40000 the pins sit at (-38500, -38500) and (38500, 38500), each 1500 in from two
// board edges, so the path has to cross the whole field.
constexpr geometry::IntegerPoint FROM{-HALF + 1500, -HALF + 1500};
constexpr geometry::IntegerPoint TO{HALF - 1500, HALF - 1500};

// The field without the boxes near the two pins.
struct DenseField {
    board::testing::TestBoard b;
    board::ComponentPinPtr from;
    board::ComponentPinPtr to;

    DenseField(board::AngleRule rule, int count)
        : b(routing::testing::boardWithKeepouts(rule, HALF, nearPinsRemoved(count))) {
        // Set here because SearchedField builds its RouteParameters from this board only after the
        // field is complete.
        b->rules().defaultNetClass()->setHalfWidthAllLayers(100);
        from = b.pin(FROM, 300, {1});
        to = b.pin(TO, 300, {1});
    }

    // Static because the initialiser of b calls it before any member exists.
    static std::vector<geometry::AxisBox> nearPinsRemoved(int count) {
        std::vector<geometry::AxisBox> kept;
        // The seed is fixed at 7 and the angle rule plays no part, so for a given count the rules
        // are compared over the same boxes.
        for (const geometry::AxisBox& box : routing::testing::scatterBoxes(7, count, HALF, 300, 2500, 600)) {
            // The square around FROM runs from -40000 to -37000 on both axes, right up to the
            // board's corner. A box overlapping either square is dropped whole, so the board may
            // hold fewer keepouts than count.
            const geometry::AxisBox a(FROM.x - 1500, FROM.y - 1500, FROM.x + 1500, FROM.y + 1500);
            const geometry::AxisBox c(TO.x - 1500, TO.y - 1500, TO.x + 1500, TO.y + 1500);
            if (!box.overlaps(a) && !box.overlaps(c)) kept.push_back(box);
        }
        return kept;
    }
};

// The member order matters: each member is built from those above it, and destruction runs in
// reverse, so the search goes before the router and the router before the board.
struct SearchedField {
    DenseField field;
    std::unique_ptr<routing::ConnectionRouter> router;
    std::unique_ptr<routing::RouteParameters> parameters;
    std::unique_ptr<routing::CellPathSearch> search;
    std::optional<routing::SearchHit> hit;

    SearchedField(board::AngleRule rule, int count) : field(rule, count) {
        router = std::make_unique<routing::ConnectionRouter>(field.b.board(), 1, false);
        // Net 1 here and in the parameters is the net both pins were given.
        router->prepare(1, nullptr, std::nullopt);
        parameters = std::make_unique<routing::RouteParameters>(field.b.board(), 1,
                                                                routing::RouteSettings::forBoard(field.b.board()));
        search = routing::CellPathSearch::create({field.from}, {field.to}, *router, *parameters);
        // If create gives no search, hit stays empty, so callers need to test hit alone.
        if (search) hit = search->run();
    }

    // Dereferences hit unchecked, so call it only once hit is known to hold a value.
    std::unique_ptr<routing::PathTracer> trace(board::ItemSet& ripped) const {
        return routing::PathTracer::trace(&*hit, *parameters, router->tree(), field.b->rules().angleRule(), ripped,
                                          field.b->getTestLevel());
    }
};

void traceDenseField(benchmark::State& state, board::AngleRule rule) {
    geometry::DiagnosticsCapture quiet;
    const SearchedField s(rule, static_cast<int>(state.range(0)));
    if (!s.hit) {
        state.SkipWithError("no path through the field");
        return;
    }
    std::size_t corners = 0;
    for (auto _ : state) {
        // A new set for every round, so no trace starts with items collected by the one before.
        board::ItemSet ripped;
        const std::unique_ptr<routing::PathTracer> tracer = s.trace(ripped);
        // Cleared each round so that the counter reports the corners of one path and not a sum
        // over the iterations.
        corners = 0;
        for (const routing::PathSegment& segment : tracer->segments()) corners += segment.corners.size();
        benchmark::DoNotOptimize(corners);
    }
    state.counters["corners"] = static_cast<double>(corners);
}

void insertDenseField(benchmark::State& state, board::AngleRule rule) {
    geometry::DiagnosticsCapture quiet;
    std::size_t inserted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Inserting changes the board, so every round needs its own field and search, built while
        // the timer is paused.
        auto s = std::make_unique<SearchedField>(rule, static_cast<int>(state.range(0)));
        if (!s->hit) {
            state.SkipWithError("no path through the field");
            // SkipWithError does not leave a range-for loop by itself, hence the break.
            break;
        }
        board::ItemSet ripped;
        const std::unique_ptr<routing::PathTracer> tracer = s->trace(ripped);
        // The trace reads the hit, so it comes before the search is dropped. The insertion below
        // is handed only the tracer, the board and the parameters.
        s->search.reset();
        s->router->release();
        state.ResumeTiming();
        const std::unique_ptr<routing::PathInserter> inserter =
            routing::PathInserter::insert(tracer.get(), s->field.b.board(), *s->parameters);
        benchmark::DoNotOptimize(inserter.get());
        state.PauseTiming();
        if (inserter) ++inserted;
        // Freed by hand while the timer is paused; left to the end of the scope, the teardown of
        // board and router would be timed.
        s.reset();
        state.ResumeTiming();
    }
    // Averaged over the iterations: 1 means every round gave an inserter, 0.5 that half of them
    // returned null.
    state.counters["inserted"] = benchmark::Counter(static_cast<double>(inserted), benchmark::Counter::kAvgIterations);
}

void BM_TraceDenseField90(benchmark::State& s) { traceDenseField(s, board::AngleRule::ORTHOGONAL_90); }
void BM_TraceDenseField45(benchmark::State& s) { traceDenseField(s, board::AngleRule::DIAGONAL_45); }
void BM_TraceDenseFieldAnyAngle(benchmark::State& s) { traceDenseField(s, board::AngleRule::ANY_ANGLE); }
void BM_InsertDenseField45(benchmark::State& s) { insertDenseField(s, board::AngleRule::DIAGONAL_45); }

// The argument is the number of boxes asked for, before those near the pins are removed.
BENCHMARK(BM_TraceDenseField90)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TraceDenseField45)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TraceDenseFieldAnyAngle)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsertDenseField45)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
