#pragma once

#include "router/board/output/BoardStatusBar.h"

#include <mutex>
#include <string>
#include <vector>

namespace marrowick::board {

// Keeps every call as one line of text ("message: ...", "routing: 4 1 3 0",
// "fanout: 2 7", "optimizer: 12 3.5"), for tests. Safe to write from a worker
// thread while another reads.
class RecordingStatusBar final : public BoardStatusBar {
public:
    void setMessage(std::string_view text) override;
    void showRoutingProgress(int items, int routed, int remaining, int failed) override;
    void showFanoutProgress(int pass, int count) override;
    void showOptimizerProgress(int count, double value) override;

    std::vector<std::string> lines() const;
    // The last message set, empty when none.
    std::string message() const;

private:
    void add(std::string line);

    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::string message_;
};

} // namespace marrowick::board
