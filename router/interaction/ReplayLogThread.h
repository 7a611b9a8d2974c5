#pragma once

#include "router/board/StopHandle.h"

#include <atomic>
#include <iosfwd>
#include <memory>
#include <string>

namespace marrowick::interaction {

class BoardController;

// What a replay did: the keywords read and replayed, those whose replay
// failed (each printed a line), and whether it ended before the end of the
// log (a stop, an unreadable record, an unknown keyword, a record out of
// range).
struct ReplayOutcome {
    bool opened = false;
    int replayed = 0;
    int failed = 0;
    bool stopped = false;
    bool endedEarly = false;
};

// The replay of an action log, keyword after keyword, through the
// controller's current state. The controller is busy while it runs and the
// status bar frozen; repaints happen at once.
//
// For now the controller runs the task on the calling thread; it is already
// the stop handle a worker thread will be, and the controller holds it only
// while it runs.
class ReplayLogThread final : public board::StopHandle {
public:
    ReplayLogThread(BoardController& controller, std::unique_ptr<std::istream> stream, std::string sourceName);
    ~ReplayLogThread() override;
    ReplayLogThread(const ReplayLogThread&) = delete;
    ReplayLogThread& operator=(const ReplayLogThread&) = delete;

    bool isStopRequested() const override { return stopRequested_.load(std::memory_order_acquire); }
    void requestStop() { stopRequested_.store(true, std::memory_order_release); }

    // The replay loop; the controller is idle again when it returns.
    ReplayOutcome runTask();

private:
    BoardController& controller_;
    std::unique_ptr<std::istream> stream_;
    std::string sourceName_;
    std::atomic<bool> stopRequested_{false};
};

} // namespace marrowick::interaction
