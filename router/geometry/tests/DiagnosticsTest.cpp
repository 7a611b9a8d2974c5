/*
 * Checks that a capture takes over diagnostic lines while it lives, gives way to the enclosing one
 * afterwards, and loses nothing under concurrent writers.
 */
#include "router/geometry/Diagnostics.h"

#include <gtest/gtest.h>

#include <thread>

using marrowick::geometry::Diagnostics;
using marrowick::geometry::DiagnosticsCapture;

TEST(Diagnostics, CaptureCollectsLinesAndRestoresPreviousSink) {
    DiagnosticsCapture outer;
    {
        DiagnosticsCapture inner;
        Diagnostics::line("inner");
        EXPECT_EQ(inner.lines(), std::vector<std::string>{"inner"});
    }
    Diagnostics::line("outer");
    EXPECT_EQ(outer.lines(), std::vector<std::string>{"outer"});
}

TEST(Diagnostics, LinesFromSeveralThreadsAreAllKept) {
    DiagnosticsCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 250; ++i) Diagnostics::line("x");
        });
    // All threads must finish before the count is read: 4 times 250 lines make 1000.
    for (auto& t : threads) t.join();
    EXPECT_EQ(capture.count(), 1000u);
}
