#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

namespace bench {

// Heap allocations of this thread so far (the benchmark program counts them).
std::uint64_t allocationCount();

// Reports the allocations per iteration since `before` as the "allocs" counter.
inline void reportAllocations(benchmark::State& state, std::uint64_t before) {
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocationCount() - before),
                                                  benchmark::Counter::kAvgIterations);
}

} // namespace bench
