#pragma once

#include <string_view>

namespace marrowick::board {

// What the routing jobs write into the board window's status line. The
// window's status bar implements it; NullStatusBar and RecordingStatusBar
// serve headless runs and tests.
class BoardStatusBar {
public:
    virtual ~BoardStatusBar() = default;

    // Replaces the message field.
    virtual void setMessage(std::string_view text) = 0;
    // The counters of a routing pass: items of the pass, routed, remaining,
    // failed.
    virtual void showRoutingProgress(int items, int routed, int remaining, int failed) = 0;
    // The pin fanout pass number and the count of components still to fan out.
    virtual void showFanoutProgress(int pass, int count) = 0;
    // The optimiser's via count and total trace length (already in user units).
    virtual void showOptimizerProgress(int count, double value) = 0;

protected:
    BoardStatusBar() = default;
    BoardStatusBar(const BoardStatusBar&) = default;
    BoardStatusBar& operator=(const BoardStatusBar&) = default;
};

// Shows nothing.
class NullStatusBar final : public BoardStatusBar {
public:
    void setMessage(std::string_view) override {}
    void showRoutingProgress(int, int, int, int) override {}
    void showFanoutProgress(int, int) override {}
    void showOptimizerProgress(int, double) override {}
};

} // namespace marrowick::board
