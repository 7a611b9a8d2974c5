#pragma once

#include "router/interaction/WorkerThread.h"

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
// controller's current state, on the worker thread. The controller is busy
// while it runs and the status bar frozen; the settings stay writable for
// the replayed setters. Each keyword is one step: it is replayed, and its
// state installed, under the board's write lock; the repaints after it are
// posted.
class ReplayLogThread final : public WorkerThread {
public:
    ReplayLogThread(BoardController& controller, std::unique_ptr<std::istream> stream, std::string sourceName);
    ~ReplayLogThread() override;

    // What the replay did; read after the thread was joined.
    const ReplayOutcome& outcome() const { return outcome_; }

protected:
    void runTask() override;

private:
    std::unique_ptr<std::istream> stream_;
    std::string sourceName_;
    ReplayOutcome outcome_;
};

} // namespace marrowick::interaction
