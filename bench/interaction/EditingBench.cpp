// The interactive editing steps on the largest example board, each what one
// mouse move costs: a follow route extended (extendTo with its tightening),
// the largest component moved (copies, violations, the rats nest of the
// touched nets) and a shove-tool drag step. The goal is one frame (16 ms);
// the repetitions give a 95th percentile.
#include "bench/interaction/ExampleBoard.h"
#include "router/board/ComponentPin.h"
#include "router/board/ItemKindFilter.h"
#include "router/board/RouterBoard.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/DraggingState.h"
#include "router/interaction/ManualRouteState.h"
#include "router/interaction/MoveItemsState.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

using namespace marrowick;

// Works on a sorted copy and rounds the index down. For five repetitions 0.95 * 4 = 3.8 becomes 3,
// the second largest value; no values give 0.
double percentile95(const std::vector<double>& values) {
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    if (sorted.empty()) return 0.0;
    return sorted[static_cast<std::size_t>(0.95 * static_cast<double>(sorted.size() - 1))];
}

// The centre of the oldest pin of a net from which a follow route gets
// away by one step.
geometry::RealPoint routablePin(interaction::BoardController& c, double step) {
    c.selectLayer(c.getBoard()->layers().layerOfSignalLayer(0));
    const std::vector<board::ComponentPinPtr> pins = c.getBoard()->allPins();
    for (auto it = pins.rbegin(); it != pins.rend(); ++it) {
        if ((*it)->netCount() != 1) continue;
        const geometry::RealPoint pin((*it)->getCentre());
        // Each candidate is tried for real: a route is started at the pin and the mouse moved one
        // step. The pin passes if the end of the route has left the pin's rounded position.
        c.enterRouteMode();
        c.startRoute(c.toScreen(pin));
        c.mouseMoved(c.toScreen({pin.x + step, pin.y + 0.5 * step}));
        const auto* route = dynamic_cast<const interaction::ManualRouteState*>(c.getState().get());
        const bool away = route != nullptr && route->route()->getEnd() != pin.round();
        // Cancelled whether or not the pin passed, so that neither the next try nor the caller
        // meets a half-made route. The result is read before this, as route points into the state
        // being cancelled.
        c.cancelState();
        if (away) return pin;
    }
    return {};
}

// A pin of the component with the most pins.
geometry::RealPoint largestComponentPin(const board::RouterBoard& board) {
    // Needs a board with at least one pin, since the largest entry is dereferenced unchecked. On a
    // tie the lowest component number wins.
    std::map<int, int> counts;
    for (const board::ComponentPinPtr& pin : board.allPins()) ++counts[pin->getComponentNo()];
    const auto largest = std::max_element(counts.begin(), counts.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
    return geometry::RealPoint(board.pinsOfComponent(largest->first).front()->getCentre());
}

void BM_FollowRouteStep(benchmark::State& state) {
    bench::ExampleBoard example;
    interaction::BoardController& c = example.controller;
    // A step is 0.2% of the board's width, so the 19 steps of a round span 3.8% of it.
    const double step = 0.002 * (c.getBoard()->getBoardBox().upperRight().x - c.getBoard()->getBoardBox().lowerLeft().x);
    const geometry::RealPoint pin = routablePin(c, step);
    int i = 0;
    for (auto _ : state) {
        // A new route starts every 20 moves, off the clock, so its length stays bounded and the
        // cost of a step does not depend on the iteration count. The offsets run from 1 to 19
        // steps, and the twentieth move returns to the pin.
        if (i % 20 == 0) {
            state.PauseTiming();
            c.cancelState();
            c.enterRouteMode();
            c.startRoute(c.toScreen(pin));
            state.ResumeTiming();
        }
        ++i;
        c.mouseMoved(c.toScreen({pin.x + (i % 20) * step, pin.y + (i % 20) * step * 0.5}));
    }
    const auto* route = dynamic_cast<const interaction::ManualRouteState*>(c.getState().get());
    // Shows whether the loop ended while still routing: 0 means that another state was active, and
    // then the times are not those of a route.
    state.counters["routing"] = route != nullptr;
    state.counters["reach"] = route ? geometry::RealPoint(route->route()->getEnd()).distance(pin) : 0.0;
}
BENCHMARK(BM_FollowRouteStep)->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("p95", percentile95);

void BM_MoveStep(benchmark::State& state) {
    bench::ExampleBoard example;
    interaction::BoardController& c = example.controller;
    const geometry::RealPoint pin = largestComponentPin(*c.getBoard());
    c.enterSelectMode();
    c.selectItems(c.pickItemsWithFilter(pin, board::ItemKindFilter::pins()));
    c.mouseMoved(c.toScreen(pin));
    c.moveSelection(c.toScreen(pin));
    // Without this check the loop would time plain mouse moves when the move was refused. The
    // return is needed because SkipWithError does not leave the function.
    if (dynamic_cast<interaction::MoveItemsState*>(c.getState().get()) == nullptr) {
        state.SkipWithError("the component cannot move");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        ++i;
        // Alternates between an offset of 1000 and the start, so each step is a real move and the
        // component does not wander off over many iterations.
        c.mouseMoved(c.toScreen({pin.x + (i % 2) * 1000.0, pin.y + (i % 2) * 1000.0}));
    }
    c.cancelState();
}
BENCHMARK(BM_MoveStep)->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("p95", percentile95);

void BM_DragStep(benchmark::State& state) {
    bench::ExampleBoard example;
    interaction::BoardController& c = example.controller;
    const geometry::AxisBox& box = c.getBoard()->getBoardBox();
    const double step = 0.002 * (box.upperRight().x - box.lowerLeft().x);
    // Beside a pin that a route leaves: the probe runs past the pins there.
    const geometry::RealPoint pin = routablePin(c, step);
    // The drag runs one step above this point, so two steps below the pin, from 10 steps left of
    // it to 9 steps right, passing beneath it halfway.
    const geometry::RealPoint start{pin.x - 10.0 * step, pin.y - 3.0 * step};
    c.enterDragMode();
    int i = 0;
    for (auto _ : state) {
        if (i % 20 == 0) {
            state.PauseTiming();
            // Ends the drag of the round before, so that the press starts a new one from the left
            // end.
            c.mouseReleased();
            c.mousePressed(c.toScreen({start.x, start.y + step}));
            state.ResumeTiming();
        }
        ++i;
        c.mouseDragged(c.toScreen({start.x + (i % 20) * step, start.y + step}));
    }
    const auto* drag = dynamic_cast<const interaction::DraggingState*>(c.getState().get());
    // Tells a drag that really began from a press that took hold of nothing.
    state.counters["dragging"] = drag != nullptr && drag->isStarted();
    c.mouseReleased();
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("p95", percentile95);

} // namespace
