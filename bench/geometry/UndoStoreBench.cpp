/*
 * Times the undo store's undo, redo, merging of the top level and reading of all objects. A Board
 * sets up a store with a base level and a changed level above it. The undo and redo benchmarks
 * step back and forth between the two, timing one direction and using the other to restore the
 * start state. The merge benchmark adds a level in each round and pops it again, so the depth
 * stays the same.
 */
#include "router/geometry/UndoStore.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

using marrowick::geometry::UndoStore;

namespace {

struct BenchItem {
    int id;
    int value;
    std::shared_ptr<BenchItem> clone() const { return std::make_shared<BenchItem>(*this); }
    // The order is reversed: id 5 compared with id 3 gives -1, so higher ids come first.
    int compareTo(const BenchItem& other) const { return other.id < id ? -1 : other.id > id ? 1 : 0; }
};

using Store = UndoStore<BenchItem>;

// A store of `count` objects at level 0 and one level above it in which
// `changed` of them (spread over the whole key range) were saved and changed
// and, with removals, every tenth of those removed instead.
struct Board {
    Store store;
    std::vector<std::shared_ptr<BenchItem>> items;

    // changed must be from 1 to count: zero would divide by zero, and more than count would make
    // the step 0 and pick the first item again and again.
    Board(int count, int changed, bool removals = true) {
        for (int id = 0; id < count; ++id) {
            items.push_back(std::make_shared<BenchItem>(BenchItem{id, 0}));
            store.insert(items.back());
        }
        store.newSnapshot();
        const int step = count / changed;
        for (int i = 0; i < changed; ++i) {
            auto& item = items[static_cast<std::size_t>(i * step)];
            // With 100 changes this removes 10 objects, at i = 9, 19 and so on, and changes the
            // other 90.
            if (removals && i % 10 == 9) {
                store.remove(*item);
            } else {
                // Saving has to come before the write, or the old value would be lost to undo.
                store.saveForChange(*item);
                item->value = 1;
            }
        }
    }
};

// Feeds SetIterationTime, so with UseManualTime only op counts and the steps around it in the loop
// are free.
template <class Op>
double seconds(Op op) {
    const auto start = std::chrono::steady_clock::now();
    op();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_UndoStoreUndo(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<std::shared_ptr<BenchItem>> cancelled, restored;
    for (auto _ : state) {
        cancelled.clear();
        restored.clear();
        state.SetIterationTime(seconds([&] { board.store.undo(&cancelled, &restored); }));
        // Brings the changed level back, so that the next round has the same work to undo.
        board.store.redo(nullptr, nullptr);
    }
    state.counters["restored"] = static_cast<double>(restored.size());
}

void BM_UndoStoreRedo(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<std::shared_ptr<BenchItem>> cancelled, restored;
    for (auto _ : state) {
        board.store.undo(nullptr, nullptr);
        cancelled.clear();
        restored.clear();
        state.SetIterationTime(seconds([&] { board.store.redo(&cancelled, &restored); }));
    }
    state.counters["restored"] = static_cast<double>(restored.size());
}

// The route optimiser's pattern: a new level, a few changes, merged down.
void BM_UndoStorePopSnapshot(benchmark::State& state) {
    // Without removals every item stays in the store, so the loop may save whichever one it
    // reaches.
    Board board(static_cast<int>(state.range(0)), 10, false);
    const int changed = static_cast<int>(state.range(1));
    const auto count = board.items.size();
    std::size_t next = 0;
    for (auto _ : state) {
        board.store.newSnapshot();
        for (int i = 0; i < changed; ++i) {
            auto& item = board.items[next];
            // 7919 shares no factor with 10,000 or 100,000, so the walk visits every item before
            // it repeats one, and the changes of a round are distinct and scattered. With 10,000
            // items it goes 0, 7919, 5838.
            next = (next + 7919) % count;
            board.store.saveForChange(*item);
            ++item->value;
        }
        state.SetIterationTime(seconds([&] { board.store.popSnapshot(); }));
    }
}

void BM_UndoStoreReadAll(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)), 100);
    for (auto _ : state) {
        auto cursor = board.store.startRead();
        std::size_t visible = 0;
        while (board.store.readNext(cursor)) ++visible;
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int count : {10'000, 50'000, 100'000}) {
        b->Args({count, 100});
        // The step becomes 1 here, so every object is changed or removed.
        b->Args({count, count});
    }
}

BENCHMARK(BM_UndoStoreUndo)->Apply(sizes)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoStoreRedo)->Apply(sizes)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoStorePopSnapshot)
    ->Args({10'000, 100})
    ->Args({100'000, 100})
    ->Args({100'000, 1000})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoStoreReadAll)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace
