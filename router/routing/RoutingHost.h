#pragma once

#include "router/routing/RouteSettings.h"
#include "router/board/StopHandle.h"

#include <atomic>
#include <memory>
#include <vector>

namespace marrowick::board {
class BoardStatusBar;
class RouterBoard;
} // namespace marrowick::board

namespace marrowick::routing {

// What the routing jobs need of the interaction control that runs them on
// its worker thread: the board, the thread as stop handle, the calling
// program's stop request, progress records and result exports for the
// calling program, repaints, the status bar and the user's settings. The
// board controller implements it; HeadlessRoutingHost serves tests and
// tools.
class RoutingHost {
public:
    virtual ~RoutingHost() = default;

    virtual board::RouterBoard& board() = 0;
    // The worker thread; null never asks for a stop.
    virtual const board::StopHandle* stopHandle() const = 0;
    // The calling program asked for a stop (only while it monitors the run).
    virtual bool isStopRequestedByHost() const = 0;
    // One progress record for the calling program: kind 0 for routing and
    // fanout passes, 1 for optimiser passes.
    virtual void reportRoutingProgress(int kind, int pass, int maxPass, int routed, int total, int ripped,
                                       int failed) = 0;
    // Writes the routing result after a pass.
    virtual void exportPassResult() = 0;
    // The board changed visibly.
    virtual void repaint() = 0;
    virtual board::BoardStatusBar& statusBar() = 0;
    // The user's settings as a search reads them.
    virtual const RouteSettings& routeSettings() const = 0;
    // The tightening parameter handed to the board after every inserted
    // connection.
    virtual int tighteningParameter() const = 0;

    // The worker thread or the calling program asks for a stop.
    bool isStopRequested() const;

protected:
    RoutingHost() = default;
    RoutingHost(const RoutingHost&) = default;
    RoutingHost& operator=(const RoutingHost&) = default;
};

// A stop handle that any thread may set; it never resets itself.
class StopFlag final : public board::StopHandle {
public:
    void request() { requested_.store(true, std::memory_order_release); }
    bool isStopRequested() const override { return requested_.load(std::memory_order_acquire); }

private:
    std::atomic<bool> requested_{false};
};

// A routing host without windows: a stop flag, a status bar given by the
// caller (none shows nothing), and records of what the jobs reported.
class HeadlessRoutingHost final : public RoutingHost {
public:
    struct ProgressRecord {
        int kind, pass, maxPass, routed, total, ripped, failed;
        friend bool operator==(const ProgressRecord&, const ProgressRecord&) = default;
    };

    // The settings default to RouteSettings::forBoard. statusBar may be null.
    explicit HeadlessRoutingHost(board::RouterBoard& board, board::BoardStatusBar* statusBar = nullptr);
    ~HeadlessRoutingHost() override;

    board::RouterBoard& board() override { return *board_; }
    const board::StopHandle* stopHandle() const override { return &stopFlag_; }
    bool isStopRequestedByHost() const override { return hostStop_.load(std::memory_order_acquire); }
    void reportRoutingProgress(int kind, int pass, int maxPass, int routed, int total, int ripped,
                               int failed) override;
    void exportPassResult() override { ++exports_; }
    void repaint() override { ++repaints_; }
    board::BoardStatusBar& statusBar() override { return *statusBar_; }
    const RouteSettings& routeSettings() const override { return settings_; }
    int tighteningParameter() const override { return tighteningParameter_; }

    StopFlag& stopFlag() { return stopFlag_; }
    void requestHostStop() { hostStop_.store(true, std::memory_order_release); }
    RouteSettings& settings() { return settings_; }
    void setTighteningParameter(int value) { tighteningParameter_ = value; }
    const std::vector<ProgressRecord>& progress() const { return progress_; }
    int exports() const { return exports_; }
    int repaints() const { return repaints_; }

private:
    board::RouterBoard* board_;
    StopFlag stopFlag_;
    std::atomic<bool> hostStop_{false};
    std::unique_ptr<board::BoardStatusBar> ownStatusBar_;
    board::BoardStatusBar* statusBar_;
    RouteSettings settings_;
    int tighteningParameter_ = 500;
    std::vector<ProgressRecord> progress_;
    int exports_ = 0;
    int repaints_ = 0;
};

} // namespace marrowick::routing
