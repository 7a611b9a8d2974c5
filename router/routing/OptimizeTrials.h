#pragma once

#include "router/routing/RouteSettings.h"
#include "router/board/DiagnosticsLevel.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace marrowick::board {
class RouterBoard;
class StopHandle;
} // namespace marrowick::board

namespace marrowick::routing {

class BoardCopy;
class RoutingHost;

// The optimiser's trials: reroutings of single items, each on a fresh copy
// of the board as it stood when the trial was submitted (or on a board the
// caller keeps for the trial, see BoardSource), run on worker threads while
// the caller takes the outcomes in the order it submitted them. A trial sees nothing of the other trials nor of the real board, so
// its outcome depends only on the board state and the item, never on the
// number of threads or on timing (bar a stop).
//
// With one thread no worker is started: each trial runs on the caller's
// thread when its outcome is taken.
//
// Threads: every member function is for the thread that owns the object
// (the optimiser's); the workers share the queue of trials under one mutex
// and touch nothing else of the caller's. The destructor stops and joins
// them.
class OptimizeTrials {
public:
    struct Outcome {
        bool accepted = false;
        int openAfter = 0;
        int viasAfter = 0;
        double metric = 0.0;
    };
    // Reroutes the item of the given id on host.board(), a copy of the board
    // that is thrown away afterwards. Runs on a worker thread: it must only
    // read what it captured.
    using Work = std::function<Outcome(RoutingHost& host, int itemId)>;

    // The stop of the caller's host (its stop handle, read from the workers;
    // its other stop requests, polled by the caller while it waits) reaches
    // every trial. threads < 1 counts as 1.
    OptimizeTrials(RoutingHost& host, int threads);
    ~OptimizeTrials();
    OptimizeTrials(const OptimizeTrials&) = delete;
    OptimizeTrials& operator=(const OptimizeTrials&) = delete;

    int threads() const { return threads_; }

    // The board state and the work of the trials submitted from now on;
    // pending trials keep those they were submitted with.
    void setState(std::shared_ptr<const BoardCopy> copy, Work work);
    // The board of a trial: one the caller keeps, handed out for the trial's
    // key on the worker thread. The work must leave it as it found it.
    using BoardSource = std::function<board::RouterBoard&(int key)>;
    // The same with boards from the source instead of fresh copies.
    void setState(BoardSource boards, Work work);
    void submit(int itemId);
    int pending() const { return static_cast<int>(slots_.size()); }
    // The outcome of the oldest pending trial; waits for it. Rethrows what
    // the trial threw.
    Outcome takeNext();
    // Drops every pending trial; the running ones are told to stop and
    // waited for.
    void cancelAll();

    // The number of threads the machine offers (at least 1).
    static int machineThreads();

private:
    struct Slot;
    class TrialHost;
    class TrialStop;

    void workerLoop();
    void runSlot(Slot& slot, bool ownerThread);
    void pollHostStop();

    RoutingHost* host_;
    const board::StopHandle* hostStop_;
    int threads_;
    RouteSettings routeSettings_;
    int tighteningParameter_;
    board::DiagnosticsLevel level_;
    std::shared_ptr<const BoardCopy> copy_;
    std::shared_ptr<const BoardSource> boards_;
    std::shared_ptr<const Work> work_;
    // Set once the caller's host asks for a stop in a way the workers cannot
    // read themselves.
    std::atomic<bool> hostStopSeen_{false};

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    // Pending trials in submission order; workers start them in that order.
    std::deque<std::shared_ptr<Slot>> slots_;
    bool closing_ = false;
    std::vector<std::thread> workers_;
};

} // namespace marrowick::routing
