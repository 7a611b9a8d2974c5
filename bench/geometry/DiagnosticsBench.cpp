/*
 * Times one diagnostic line taken by a capture, which is cleared once its count passes 10000 to
 * bound its growth.
 */
#include "router/geometry/Diagnostics.h"

#include <benchmark/benchmark.h>

namespace {
void BM_CapturedDiagnosticLine(benchmark::State& state) {
    marrowick::geometry::DiagnosticsCapture capture;
    for (auto _ : state) {
        marrowick::geometry::Diagnostics::line("warning");
        if (capture.count() > 10000) capture.clear();
    }
}
BENCHMARK(BM_CapturedDiagnosticLine);
} // namespace
